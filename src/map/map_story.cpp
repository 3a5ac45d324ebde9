// The floor's story steps, the entry into a floor's world and its halls, and
// the world set-up of every field entry.
//
// A step list is read only up to its end step; a read past it, a list with no
// end within MAP_STORY_STEP_LIMIT steps, a door the floor does not have and a
// world outside 0-13 are refused with one log line and change nothing.
#include "map/map_story.h"

#include <cstdarg>
#include <cstdio>

#include "card/deck.h"
#include "game_state.h"
#include "map/fld_scene.h"
#include "map/map_grid.h"
#include "mode_table.h"
#include "player_progression.h"
#include "port/harness.h"
#include "port/port.h"

#define HALL_WORLD 0
#define HALL_BATTLE_STAGE 12
#define TUTORIAL_ROOM_WORLD 10
#define TUTORIAL_ROOM_BATTLE_STAGE 11
#define KELDAN_LAST_FLOOR 12
#define DORRAN_FINAL_WORLD_FLOOR 10
#define FRIENDS_OF_WORLDS 0x7C     // the friends of worlds 1, 2, 6, 7 and 8
#define DORRAN_FRIEND_MASK 0xFF80  // the second story keeps no party or world friend
#define MAX_JOURNAL_FLAGS 8

const u8 gWorldBattleStages[MAP_WORLD_NAME_COUNT] = {12, 3, 4, 6, 1, 5, 7, 8, 10, 9, 11, 13, 12, 0};

static const u8 sKeldanWorldExitEvents[GAME_FLOOR_COUNT] = {10, 13, 16, 19, 22, 25, 30, 33, 37, 40, 47, 58, 66};
static const u8 sDorranWorldExitEvents[DORRAN_FLOOR_COUNT] = {153, 255, 158, 255, 161, 255,
                                                              255, 255, 169, 255, 188, 191};

// The first story keeps only the friends allowed in the world.
static const u16 sWorldFriendMasks[MAP_WORLD_NAME_COUNT] = {0xFFFF, 0xFF07, 0xFF0B, 0xFF03, 0xFF03, 0xFF03, 0xFF13,
                                                            0xFF23, 0xFF43, 0xFF03, 0xFF03, 0xFF03, 0xFF03, 0xFF03};
static const u16 sWorldFriendBits[MAP_WORLD_NAME_COUNT] = {0, 0x04, 0x08, 0, 0, 0, 0x10, 0x20, 0x40, 0, 0, 0, 0, 0};

// Journal flags set when a world's story or a floor is complete.
struct JournalFlags {
    u8 key;  // world or floor
    u8 count;
    u16 flags[MAX_JOURNAL_FLAGS];
};

// clang-format off
static const JournalFlags sKeldanWorldJournal[] = {
    {1, 8, {7, 51, 52, 53, 54, 55, 56, 57}}, {2, 6, {10, 64, 65, 66, 67, 68}}, {3, 5, {6, 32, 48, 49, 50}},
    {4, 7, {5, 42, 43, 44, 45, 46, 47}},     {5, 3, {9, 62, 63}},              {6, 5, {8, 58, 59, 60, 61}},
    {7, 5, {11, 69, 70, 71, 72}},            {8, 5, {12, 73, 74, 75, 76}},     {9, 4, {15, 33, 34, 35}},
    {10, 5, {4, 28, 29, 30, 31}},            {11, 1, {14}},
};
// clang-format on
static const JournalFlags sDorranWorldJournal[] = {
    {1, 1, {57}}, {2, 1, {67}}, {3, 1, {50}}, {6, 1, {61}}, {7, 1, {72}}, {8, 1, {75}},
};
static const JournalFlags sKeldanFloorJournal[] = {
    {0, 2, {0, 38}}, {5, 2, {1, 39}}, {8, 1, {2}}, {9, 1, {40}}, {11, 3, {3, 36, 37}},
};
static const JournalFlags sDorranFloorJournal[] = {
    {0, 1, {1}},      {2, 1, {40}},       {4, 2, {2, 238}},
    {8, 2, {3, 240}}, {9, 2, {235, 241}}, {10, 6, {236, 36, 38, 41, 39, 242}},
};

// The last refusal logged, so that a bad record read again logs once.
static u32 sLastReport;

static void Report(u32 key, const char* fmt, ...) PORT_PRINTF(2, 3);
static void Report(u32 key, const char* fmt, ...) {
    if (key == sLastReport) return;
    sLastReport = key;
    char line[160];
    va_list args;
    va_start(args, fmt);
    vsnprintf(line, sizeof line, fmt, args);
    va_end(args);
    PortLog("story: %s", line);
}

#define REPORT_KEY(what, a, b) ((u32(what) << 24) | (u32(u8(a)) << 16) | (u32(u8(b)) << 8) | 1u)
enum StoryReport : u8 { REPORT_NO_END, REPORT_PAST_END, REPORT_DOOR, REPORT_RETURN_ROOM, REPORT_WORLD, REPORT_FLOOR };

static void Trace(const char* how) {
    if (!PortHarnessTraceField()) return;
    const MapFloorState& f = gMapFloorState;
    PortLog("trace: story %s: floor %d world %u room %u side %u step %u progress %u flags 0x%04X", how,
            int(gGameState.floor), f.world, f.room, f.entrySide, f.eventStep, f.progress, f.flags);
}

static bool IsDorranStory() { return (gGameState.flags & GAME_FLAG_DORRAN) != 0; }
static bool IsHall(u8 room) { return room == MAP_ROOM_EXIT_HALL || room == MAP_ROOM_ENTRANCE_HALL; }
static bool IsMarkedKind(u8 kind) { return kind == EVENT_DOOR_EVENT_ROOM || kind == EVENT_DOOR_BOSS_ROOM; }

static void SetJournalFlags(const JournalFlags* rows, u32 count, s32 key) {
    for (u32 i = 0; i < count; i++) {
        if (rows[i].key != key) continue;
        for (u8 j = 0; j < rows[i].count; j++) SetPipwickFlag(rows[i].flags[j]);
    }
}

// ---- Story steps ----

// The index of the list's end step, or -1 when it has none that can be read.
static s32 StoryListEnd() {
    for (u8 i = 0; i < MAP_STORY_STEP_LIMIT; i++) {
        const u8* step = GetMapRoomEvent(i);
        if (!step) break;
        if (step[0] == MAP_STORY_NO_DOOR) return i;
    }
    return -1;
}

const u8* GetMapStoryStep(u8 step) {
    s32 end = StoryListEnd();
    if (end < 0) {
        Report(REPORT_KEY(REPORT_NO_END, gMapFloorState.world, 0),
               "world %u: the story's step list has no end step within %d steps; step %u refused", gMapFloorState.world,
               MAP_STORY_STEP_LIMIT, step);
        return nullptr;
    }
    if (step > end) {
        Report(REPORT_KEY(REPORT_PAST_END, gMapFloorState.world, step),
               "world %u: step %u is past the step list's end (step %d); refused", gMapFloorState.world, step,
               int(end));
        return nullptr;
    }
    return GetMapRoomEvent(step);
}

// The story door of a step, or null (logged) when the floor has no such door.
static const MapEventDoor* StepDoor(u8 step, const u8* record) {
    const MapEventDoor* door = GetMapEventDoor(record[0]);
    if (!door)
        Report(REPORT_KEY(REPORT_DOOR, step, record[0]),
               "floor %d: step %u leads through event door %u, which the floor does not have; refused",
               int(gGameState.floor), step, record[0]);
    return door;
}

void MarkEventRoomDone(u8 room) {
    MapFloorRoom* r = GetMapFloorRoom(room);
    if (!r) return;
    r->flags |= FLOOR_ROOM_FLAG_EVENT_DONE;
    r->nameId = ROOM_NAME_UNKNOWN_PLACE;
    r->roomType = ROOM_TYPE_PLAIN;
    r->cardValue = 0;
}

// Room records are cleared when a floor is left: the story rooms of the steps
// already played are marked done again.
void MarkPastEventRoomsDone() {
    u8 count = gMapFloorState.eventStep;
    if (count == 0) return;
    if (!GetMapStoryStep(u8(count - 1))) return;
    for (u8 step = 0; step < count; step++) {
        const u8* record = GetMapRoomEvent(step);
        const MapEventDoor* door = StepDoor(step, record);
        if (door && IsMarkedKind(door->kind)) MarkEventRoomDone(door->room);
    }
}

static void UnlockExit() {
    const MapFloorDef* def = GetMapFloorDef(u8(gGameState.floor));
    MapFloorRoom* exit = def ? GetMapFloorRoom(def->exitRoom) : nullptr;
    if (exit) exit->flags &= u16(~FLOOR_ROOM_FLAG_LOCKED);
    gMapFloorState.flags |= FLOOR_FLAG_EXIT_UNLOCKED;
    SetWorldPipwickFlags();
}

// ---- Story moves ----

static u8 StoryFloorCount() { return IsDorranStory() ? DORRAN_FLOOR_COUNT : GAME_FLOOR_COUNT; }

// The exit hall was left upward after its event: the floor is cleared and the
// player stands in the next floor's entrance hall. The last floor has no next.
static void ClearFloorAndGoUp() {
    MapFloorState& f = gMapFloorState;
    f.flags |= FLOOR_FLAG_CLEARED;
    SetFloorPipwickFlags();
    f.progress++;
    StoreMapFloorState();
    if (gGameState.floor + 1 >= StoryFloorCount()) {
        Report(REPORT_KEY(REPORT_FLOOR, gGameState.floor, 1), "floor %d is the story's last; no next floor",
               int(gGameState.floor));
        return;
    }
    gGameState.floor++;
    InitMapFloorState(MAP_ROOM_ENTRANCE_HALL, MAP_DOOR_SIDE_DOWN_LEFT);
    SetHallDefaultSpawn();
    UpdateWorldFriendFlags();
}

// The entrance hall's event ended: into the world (floor 0 of the first story
// first goes through the fixed tutorial room).
static void LeaveEntranceHall() {
    MapFloorState& f = gMapFloorState;
    f.flags |= FLOOR_FLAG_ENTRY_EVENT_DONE;
    bool dorran = IsDorranStory();
    if (!dorran && gGameState.floor == 0) {
        f.room = MAP_ROOM_TUTORIAL;
        f.entrySide = MAP_DOOR_SIDE_NONE;
        return;
    }
    if ((!dorran && gGameState.floor == KELDAN_LAST_FLOOR) || (dorran && gGameState.floor == DORRAN_FINAL_WORLD_FLOOR))
        f.progress++;
    EnterFloorWorld();
}

// A story step's event or battle ended: back to the step's return room and on
// to the next step, or, with no story door left, to the exit hall.
static void EndStoryStep() {
    MapFloorState& f = gMapFloorState;
    u8 stepIndex = f.eventStep;
    const u8* step = GetMapStoryStep(stepIndex);
    if (!step) return;
    if (step[0] == MAP_STORY_NO_DOOR) {
        f.flags |= FLOOR_FLAG_EXIT_EVENT_DONE;
        f.progress++;
        f.room = MAP_ROOM_EXIT_HALL;
        f.entrySide = MAP_DOOR_SIDE_NONE;
        UpdateWorldFriendFlags();
        return;
    }
    const MapEventDoor* door = StepDoor(stepIndex, step);
    if (!door) return;
    if (door->returnRoom >= MAP_FLOOR_ROOM_COUNT) {
        Report(REPORT_KEY(REPORT_RETURN_ROOM, stepIndex, door->returnRoom),
               "floor %d: step %u returns to room %u, which is not a generated room; refused", int(gGameState.floor),
               stepIndex, door->returnRoom);
        return;
    }
    f.flags &= u16(~FLOOR_FLAG_EVENT_ROOM_OPEN);
    if (IsMarkedKind(door->kind)) MarkEventRoomDone(door->room);
    CreateMapRoom(door->returnRoom, nullptr);
    f.room = door->returnRoom;
    f.entrySide = GetOppositeDoorSide(door->returnSide);
    UpdateWorldFriendFlags();
    f.eventStep++;
    const u8* next = GetMapStoryStep(f.eventStep);
    if (next && next[0] == MAP_STORY_NO_DOOR) UnlockExit();
}

void AdvanceFloorStory() {
    switch (gMapFloorState.room) {
        case MAP_ROOM_EXIT_HALL: ClearFloorAndGoUp(); break;
        case MAP_ROOM_ENTRANCE_HALL: LeaveEntranceHall(); break;
        default: EndStoryStep(); break;
    }
    Trace("advance");
}

void RequestMapModeAfterStoryStep() {
    AdvanceFloorStory();
    RequestMapMode();
}

void EnterFloorWorld() {
    MapFloorState& f = gMapFloorState;
    // Past the last floor the story starts over at the first.
    if (gGameState.floor == GAME_FLOOR_COUNT) gGameState.floor = 0;
    const MapFloorDef* def = GetMapFloorDef(u8(gGameState.floor));
    if (!def) return;
    bool fromExit = f.room == MAP_ROOM_EXIT_HALL;
    u8 room = fromExit ? def->exitRoom : def->entryRoom;
    if (room >= MAP_FLOOR_ROOM_COUNT) {
        Report(REPORT_KEY(REPORT_RETURN_ROOM, gGameState.floor, room),
               "floor %d: the world is entered at room %u, which is not a generated room; refused",
               int(gGameState.floor), room);
        return;
    }
    f.room = room;
    f.entrySide = fromExit ? MAP_DOOR_SIDE_UP_RIGHT : MAP_DOOR_SIDE_DOWN_LEFT;
    UpdateWorldFriendFlags();
    MarkPastEventRoomsDone();
    if (!(f.flags & FLOOR_FLAG_EXIT_UNLOCKED)) {
        MapFloorRoom* exit = GetMapFloorRoom(def->exitRoom);
        if (exit) exit->flags |= FLOOR_ROOM_FLAG_LOCKED;
    }
    CreateMapRoom(room, nullptr);
    Trace("enter world");
}

void AdvanceToExitHall() {
    gMapFloorState.progress++;
    gMapFloorState.room = MAP_ROOM_EXIT_HALL;
    gMapFloorState.entrySide = MAP_DOOR_SIDE_NONE;
    UpdateWorldFriendFlags();
    Trace("to exit hall");
}

void EnterEntranceHall() {
    gMapFloorState.room = MAP_ROOM_ENTRANCE_HALL;
    gMapFloorState.entrySide = MAP_DOOR_SIDE_UP_RIGHT;
    UpdateWorldFriendFlags();
    Trace("entrance hall");
    RequestMapMode();
}

u8 GetExitHallEvent() {
    s32 floor = gGameState.floor;
    if (floor < 0 || floor >= StoryFloorCount()) {
        Report(REPORT_KEY(REPORT_FLOOR, floor, 0), "floor %d has no exit-hall event; none played", int(floor));
        return MAP_STORY_NO_EVENT;
    }
    return IsDorranStory() ? sDorranWorldExitEvents[floor] : sKeldanWorldExitEvents[floor];
}

static void InExitHall() {
    gMapFloorState.room = MAP_ROOM_EXIT_HALL;
    gMapFloorState.entrySide = MAP_DOOR_SIDE_DOWN_LEFT;
    UpdateWorldFriendFlags();
    Trace("exit hall");
    RequestMapMode();
}

void EnterExitHall() {
    MapFloorState& f = gMapFloorState;
    if (f.flags & FLOOR_FLAG_EXIT_EVENT_DONE) {
        InExitHall();
        return;
    }
    u8 event = GetExitHallEvent();
    if (event != MAP_STORY_NO_EVENT) {
        gGameState.world = HALL_WORLD;
        gGameState.battleStage = HALL_BATTLE_STAGE;
        gGameState.roomEffect = 0;
        if (IsDorranStory()) InitDorranDeckForWorld(HALL_WORLD);
        RequestEventMode(event);
        return;
    }
    f.flags |= FLOOR_FLAG_EXIT_EVENT_DONE;
    f.progress++;
    InExitHall();
}

// ---- World set-up ----

void UpdateGameWorld() {
    u8 room = gMapFloorState.room;
    u8 world, stage;
    if (IsHall(room)) {
        world = HALL_WORLD;
        stage = HALL_BATTLE_STAGE;
    } else if (room == MAP_ROOM_TUTORIAL) {
        world = TUTORIAL_ROOM_WORLD;
        stage = TUTORIAL_ROOM_BATTLE_STAGE;
    } else {
        world = gMapFloorState.world;
        if (world > MAP_WORLD_MAX) {
            Report(REPORT_KEY(REPORT_WORLD, world, 0), "world %u refused; worlds are 0-%d (set up as world 0)", world,
                   MAP_WORLD_MAX);
            world = HALL_WORLD;
        }
        stage = gWorldBattleStages[world];
    }
    gGameState.world = world;
    gGameState.battleStage = stage;
    u16& friends = gGameState.progression.friendFlags;
    if (IsDorranStory()) {
        InitDorranDeckForWorld(world);
        friends &= DORRAN_FRIEND_MASK;
    } else {
        friends &= sWorldFriendMasks[world];
    }
}

// Away (a hall, or a floor below the highest reached) the first story keeps
// only the world's own friend; the others are held in savedFriendFlags.
void UpdateWorldFriendFlags() {
    PlayerProgression& p = gGameState.progression;
    bool hall = IsHall(gMapFloorState.room);
    bool away = hall || u8(gGameState.floor) != GetProgressFloor();
    if (!away) {
        if (!(gGameState.flags & GAME_FLAG_FRIENDS_SAVED)) return;
        gGameState.flags &= ~u32(GAME_FLAG_FRIENDS_SAVED);
        p.friendFlags = u16((p.friendFlags & ~FRIENDS_OF_WORLDS) | (p.savedFriendFlags & FRIENDS_OF_WORLDS));
        return;
    }
    if (!(gGameState.flags & GAME_FLAG_FRIENDS_SAVED)) {
        gGameState.flags |= GAME_FLAG_FRIENDS_SAVED;
        p.savedFriendFlags = u16(p.friendFlags & FRIENDS_OF_WORLDS);
    }
    if (IsDorranStory()) return;
    p.friendFlags &= u16(~FRIENDS_OF_WORLDS);
    u8 world = gMapFloorState.world;
    if (!hall && world <= MAP_WORLD_MAX) p.friendFlags |= sWorldFriendBits[world];
}

void SetWorldPipwickFlags() {
    s32 world = gMapFloorState.world;
    if (IsDorranStory())
        SetJournalFlags(sDorranWorldJournal, sizeof sDorranWorldJournal / sizeof *sDorranWorldJournal, world);
    else
        SetJournalFlags(sKeldanWorldJournal, sizeof sKeldanWorldJournal / sizeof *sKeldanWorldJournal, world);
}

void SetFloorPipwickFlags() {
    s32 floor = gGameState.floor;
    if (IsDorranStory())
        SetJournalFlags(sDorranFloorJournal, sizeof sDorranFloorJournal / sizeof *sDorranFloorJournal, floor);
    else
        SetJournalFlags(sKeldanFloorJournal, sizeof sKeldanFloorJournal / sizeof *sKeldanFloorJournal, floor);
}

// The entrance halls of these floors have a spawn point of their own.
void SetHallDefaultSpawn() {
    s32 floor = gGameState.floor;
    bool spawn;
    if (IsDorranStory())
        spawn = floor == 1 || floor == 5 || floor == 8 || floor == 9 || floor == 10 || floor == 11;
    else
        spawn = floor != KELDAN_LAST_FLOOR;
    if (spawn) gMapFloorState.entrySide = MAP_DOOR_SIDE_NONE;
}

// Story progress by floor: reached, cleared; first story 13 floors, second 12.
static constexpr u8 sFloorProgressKeldan[2][13] = {
    {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 25},
    {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 27},
};
static constexpr u8 sFloorProgressDorran[2][12] = {
    {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 23},
    {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 22, 24},
};

void MapChkSetFloorProgress(u8 floor, u8 cleared) {
    u8 c = cleared ? 1 : 0;
    if (gGameState.flags & GAME_FLAG_DORRAN) {
        if (floor < 12) gMapFloorState.progress = sFloorProgressDorran[c][floor];
    } else if (floor < 13) {
        gMapFloorState.progress = sFloorProgressKeldan[c][floor];
    }
}
