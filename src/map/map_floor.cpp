// The floor: graph queries on the cartridge's floor tables, room records,
// moves between floors and the field's slice of the save record.
//
// Every value read from the floor tables is checked before it indexes
// anything: a floor outside the story, a link other than 0-31 or 253-255 and
// an event-door list with no end within MAP_EVENT_DOOR_LIMIT entries are
// refused with one log line and read as "no door".
#include "map_floor.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "card/deck.h"
#include "card/map_card.h"
#include "game_state.h"
#include "gba/memory.h"
#include "main.h"
#include "map/fld_scene.h"
#include "map/map_story.h"
#include "map_grid.h"
#include "map_room_state.h"
#include "map_tables.h"
#include "map_world_names.h"
#include "msg/engine_calls.h"
#include "msg/text.h"
#include "port/harness.h"
#include "port/port.h"
#include "random.h"

// Keeps the live record of the current floor and answers questions about its rooms and doors by
// combining that record with the cartridge graph. A door query goes from room and side to a link,
// then to the target's room record and the floor's event doors. A room is first made with
// CreateMapRoom, which fixes its type and seed, and LoadMapRoomState then replays that record when
// the room is entered. Floor moves set gGameState.floor first and then reload the live record from
// gGameState.floors, so changes to flags, world or event step must be stored before a move to
// survive it.
MapFloorState gMapFloorState;
// While this is nonzero, LoadMapRoomState still copies name and type and seeds the generator, but
// leaves the room effect and the form alone.
u8 gMapChkUseParams;

// The last refusal logged, so that a bad record read every frame logs once.
static u32 sLastReport;

// Packs one refusal into a number: kind, floor and index take a byte each from the top.
// REPORT_LINKS on floor 3 for room 7 gives 0x01030701. The low 1 keeps a key from being 0, the
// value sLastReport holds when nothing has been logged.
#define REPORT_KEY(what, floor, index) ((u32(what) << 24) | (u32(floor) << 16) | (u32(index) << 8) | 1u)

// The value becomes the top byte of the key, so two different refusals about the same floor and
// room count as different.
enum FloorReport : u8 {
    REPORT_FLOOR,
    REPORT_LINKS,
    REPORT_LINK_ROOM,
    REPORT_EVENT_DOORS,
    REPORT_ROOM,
    REPORT_ROOM_CODE,
    REPORT_ROOM_SHAPE,
};

static void Report(u32 key, const char* fmt, ...) PORT_PRINTF(2, 3);
static void Report(u32 key, const char* fmt, ...) {
    // Only the latest key is compared; a different refusal in between lets the earlier one be
    // logged again.
    if (key == sLastReport) return;
    sLastReport = key;
    char line[160];
    va_list args;
    va_start(args, fmt);
    vsnprintf(line, sizeof line, fmt, args);
    va_end(args);
    PortLog("floor: %s", line);
}

// Developer trace (TAVRO_TRACE_FIELD) of the floor after a move or a load.
static void TraceFloor(const char* how) {
    if (!PortHarnessTraceField()) return;
    const MapFloorState& f = gMapFloorState;
    PortLog("trace: floor %s: floor %d world %u room %u side %u step %u progress %u flags 0x%04X", how,
            int(gGameState.floor), f.world, f.room, f.entrySide, f.eventStep, f.progress, f.flags);
}

// Stands in for a refused link record, so callers can index four sides without a null test and
// find no door on any of them.
static const u8 kNoLinks[4] = {MAP_ROOM_NONE, MAP_ROOM_NONE, MAP_ROOM_NONE, MAP_ROOM_NONE};

static bool IsDorranStory() { return (gGameState.flags & GAME_FLAG_DORRAN) != 0; }
static u8 StoryFloorCount() { return IsDorranStory() ? DORRAN_FLOOR_COUNT : GAME_FLOOR_COUNT; }
// A negative floor turns into 128 or more here, so the plain upper-bound checks on the result
// refuse it too.
static u8 CurrentFloor() { return u8(gGameState.floor); }

// Accepts 0-31 and 253-255. The tutorial room, 252, is not a valid link in the graph.
static bool IsLink(u8 link) { return link < MAP_FLOOR_ROOM_COUNT || link >= MAP_ROOM_EXIT_HALL; }

// ---- Graph ----

const MapFloorDef* GetMapFloorDef(u8 floor) {
    if (floor >= StoryFloorCount()) {
        Report(REPORT_KEY(REPORT_FLOOR, floor, 0), "floor %u is not in the story's floor table; no graph", floor);
        return nullptr;
    }
    // The index was checked against the same story's floor count, so floor 12 is readable in the
    // first story and refused in the second, whose last floor is 11.
    u32 table = IsDorranStory() ? DORRAN_MAP_FLOOR_DEFS_ADDR : MAP_FLOOR_DEFS_ADDR;
    return GBA_PTR(const MapFloorDef, table + sizeof(MapFloorDef) * floor);
}

const u8* GetMapRoomLinks(u8 room) {
    if (room >= MAP_FLOOR_ROOM_COUNT) {
        Report(REPORT_KEY(REPORT_LINKS, CurrentFloor(), room), "room %u is not a generated room; no links", room);
        return kNoLinks;
    }
    const MapFloorDef* def = GetMapFloorDef(CurrentFloor());
    if (!def) return kNoLinks;
    u32 addr = def->links.addr + 4u * room;
    if (!IsRomAddress(addr, 4)) {
        Report(REPORT_KEY(REPORT_LINKS, CurrentFloor(), room),
               "floor %u: links of room %u at 0x%08X are outside the cartridge", CurrentFloor(), room, addr);
        return kNoLinks;
    }
    const u8* links = GBA_PTR(const u8, addr);
    // One bad link discards all four. Callers can therefore use any returned link below 32 as an
    // index into the room records.
    for (int side = 0; side < 4; side++) {
        if (IsLink(links[side])) continue;
        Report(REPORT_KEY(REPORT_LINK_ROOM, CurrentFloor(), room), "floor %u: room %u links to room %u; no doors",
               CurrentFloor(), room, links[side]);
        return kNoLinks;
    }
    return links;
}

// A side of 4 or more, such as MAP_DOOR_SIDE_NONE, reads as no door.
u8 GetMapRoomLink(u8 room, u8 side) { return side < 4 ? GetMapRoomLinks(room)[side] : u8(MAP_ROOM_NONE); }

// The floor's event doors up to their end, or none when the list is unusable.
static const MapEventDoor* EventDoors(u8* count) {
    *count = 0;
    const MapFloorDef* def = GetMapFloorDef(CurrentFloor());
    if (!def || !def->eventDoors) return nullptr;
    u32 addr = def->eventDoors.addr;
    // Looks for the end marker before handing out the list, checking each entry's address before
    // reading it. The marker must be among the first 32 entries, so a usable list has at most 31
    // doors.
    for (u8 i = 0; i < MAP_EVENT_DOOR_LIMIT; i++) {
        u32 entry = addr + sizeof(MapEventDoor) * i;
        if (!IsRomAddress(entry, sizeof(MapEventDoor))) break;
        if (GBA_PTR(const MapEventDoor, entry)->kind == EVENT_DOOR_END) {
            *count = i;
            return GBA_PTR(const MapEventDoor, addr);
        }
    }
    Report(REPORT_KEY(REPORT_EVENT_DOORS, CurrentFloor(), 0),
           "floor %u: event-door list at 0x%08X has no end within %d entries; no event doors", CurrentFloor(), addr,
           MAP_EVENT_DOOR_LIMIT);
    return nullptr;
}

const MapEventDoor* GetMapEventDoor(u8 index) {
    u8 count;
    const MapEventDoor* doors = EventDoors(&count);
    // An unusable list has count 0, so the null pointer that comes with it is not indexed.
    return index < count ? &doors[index] : nullptr;
}

// The first event door of the floor behind which `room` lies, or null.
static const MapEventDoor* FindEventDoor(u8 room) {
    u8 count;
    const MapEventDoor* doors = EventDoors(&count);
    for (u8 i = 0; i < count; i++)
        if (doors[i].room == room) return &doors[i];
    return nullptr;
}

u8 GetEventRoomKind(u8 room) {
    const MapEventDoor* door = FindEventDoor(room);
    return door ? door->kind : u8(EVENT_DOOR_NONE);
}

// Sides are numbered in opposite pairs, so flipping the lowest bit swaps 0 with 1 and 2 with 3.
// MAP_DOOR_SIDE_NONE comes back unchanged.
u8 GetOppositeDoorSide(u8 side) { return side < 4 ? u8(side ^ 1) : side; }

// The pointer leads into the live floor record, so writes through it take effect at once and are
// wiped by the next floor move. Halls and the tutorial room have no record and give null.
MapFloorRoom* GetMapFloorRoom(u8 room) {
    if (room < MAP_FLOOR_ROOM_COUNT) return &gMapFloorState.rooms[room];
    Report(REPORT_KEY(REPORT_ROOM, room, 0), "room %u has no room record", room);
    return nullptr;
}

// The event door the current story step leads through, or null.
static const MapEventDoor* StepEventDoor() {
    // The first byte of the step's event record is used as an index into the floor's event-door
    // list.
    const u8* step = GetMapRoomEvent(gMapFloorState.eventStep);
    return step ? GetMapEventDoor(step[0]) : nullptr;
}

// Describes the door by the state of the room behind it, not of the room it stands in. An ordinary
// door to a created room gives 0x3, present and open; if that room is also locked, the result is
// 0xB.
u16 GetMapDoorFlags(u8 room, u8 side) {
    u8 target = GetMapRoomLink(room, side);
    if (target == MAP_ROOM_NONE) return 0;
    if (target == MAP_ROOM_EXIT_HALL || target == MAP_ROOM_ENTRANCE_HALL) return DOOR_FLAG_PRESENT | DOOR_FLAG_OPEN;
    const MapFloorRoom* r = &gMapFloorState.rooms[target];
    u16 open = (r->flags & FLOOR_ROOM_FLAG_CREATED) ? u16(DOOR_FLAG_OPEN) : 0;
    u16 flags = DOOR_FLAG_PRESENT | open;
    if (r->flags & (FLOOR_ROOM_FLAG_LOCKED | FLOOR_ROOM_FLAG_EVENT_DONE)) flags |= DOOR_FLAG_SEALED;
    const MapEventDoor* door = FindEventDoor(target);
    // Walk-in doors are left out of this test and keep the flags of an ordinary door.
    if (door && (door->kind == EVENT_DOOR_EVENT_ROOM || door->kind == EVENT_DOOR_HIDDEN_CHAMBER ||
                 door->kind == EVENT_DOOR_BOSS_ROOM)) {
        flags |= DOOR_FLAG_EVENT;
        // A story room is only entered through its story door.
        if (door->side != side) flags = DOOR_FLAG_PRESENT | open | DOOR_FLAG_SEALED | DOOR_FLAG_EVENT;
    }
    // Runs last so that the current step's door opens even when its target has not been created.
    // It only adds the open bit; a sealed bit set above stays.
    if (gMapFloorState.flags & FLOOR_FLAG_EVENT_ROOM_OPEN) {
        const MapEventDoor* step = StepEventDoor();
        if (step && step->room == target && step->side == side) flags |= DOOR_FLAG_OPEN;
    }
    return flags;
}

s32 GetMapRoomCardValue(u8 room) {
    // In a fixed room the value is 0 whatever room number is passed in, as the generated-room
    // records do not describe it.
    if (gMapRoomState && (gMapRoomState->flags & ROOM_FLAG_FIXED_ROOM)) return 0;
    const MapFloorRoom* r = GetMapFloorRoom(room);
    return r ? r->cardValue : 0;
}

// Highest floor reached by story progress; progress 25 and more is the last row.
static constexpr u8 kProgressFloors[2][26] = {
    {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 11, 12},
    {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 10, 11, 11, 11},
};

u8 GetProgressFloor() {
    // Clamps to the last column: progress 30 reads entry 25, which is floor 12 in the first story
    // and floor 11 in the second.
    u8 p = gMapFloorState.progress < 25 ? gMapFloorState.progress : 25;
    return kProgressFloors[IsDorranStory() ? 1 : 0][p];
}

const u8* GetMapWorldName(u8 world) {
    static const u8 kNoName[1] = {0};
    if (world > MAP_WORLD_MAX) {
        PortLog("floor: world %u has no name; refused", world);
        // An empty string rather than null, so the result can be read as text without a check.
        return kNoName;
    }
    return GetLocalizedString(&gMapWorldNames[world]);
}

// ---- Room records ----

static const MapRoomShape* RoomShape(u8 roomType) {
    // Each shape is 8 bytes. ROOM_TYPE_RANDOM is 25 and has no shape, so it must be replaced by a
    // real type before this lookup.
    if (roomType < MAP_ROOM_SHAPE_COUNT) return GBA_PTR(const MapRoomShape, MAP_ROOM_SHAPES_ADDR + 8u * roomType);
    Report(REPORT_KEY(REPORT_ROOM_SHAPE, roomType, 0), "room type %u has no room shape", roomType);
    return nullptr;
}

u8 GetRandomRoomType() {
    u16 r = GetRandom();
    if (IsDorranStory()) return gDorranRoomTypes[r % MAP_DORRAN_ROOM_TYPE_COUNT];
    // Gives 1-21: a draw of 20 makes type 21, a draw of 21 wraps to type 1. The plain,
    // hidden-chamber and exit types cannot come up.
    return u8(1 + r % 21);
}

// Chooses name and type from the room's place on the floor. A hidden chamber wins over the exit
// room, which wins over the plain unknown place.
void SetCardlessRoomType(u8 room) {
    MapFloorRoom* r = GetMapFloorRoom(room);
    if (!r) return;
    r->cardValue = 0;
    u8 count;
    const MapEventDoor* doors = EventDoors(&count);
    for (u8 i = 0; i < count; i++) {
        if (doors[i].room != room) continue;
        if (doors[i].kind == EVENT_DOOR_HIDDEN_CHAMBER) {
            r->nameId = ROOM_NAME_HIDDEN_CHAMBER;
            r->roomType = ROOM_TYPE_HIDDEN_CHAMBER;
            return;
        }
        // Any other event door leading to this room sets the flag, which lets GetMapDoorFlags open
        // the door of the current story step. The loop goes on, as a later entry may still make
        // the room a hidden chamber.
        gMapFloorState.flags |= FLOOR_FLAG_EVENT_ROOM_OPEN;
    }
    const MapFloorDef* def = GetMapFloorDef(CurrentFloor());
    if (def && room == def->exitRoom) {
        r->nameId = ROOM_NAME_EXIT_ROOM;
        r->roomType = ROOM_TYPE_EXIT_ROOM;
    } else {
        r->nameId = ROOM_NAME_UNKNOWN_PLACE;
        r->roomType = ROOM_TYPE_PLAIN;
    }
}

// A new layout: the seed a room is rebuilt from until the floor is left.
static void StartRoomRecord(MapFloorRoom* r) {
    // Chest and shop start afresh with the new layout, while the visited, locked and event-done
    // bits are kept.
    r->flags = u16(
        (r->flags & ~(FLOOR_ROOM_FLAG_CREATED | FLOOR_ROOM_FLAG_CHEST_OPENED | FLOOR_ROOM_FLAG_SHOP_VISITED)) |
        FLOOR_ROOM_FLAG_CREATED);
    const u32 frame = FrameSeedValue();
    // The square wraps at 32 bits, which is well defined for unsigned values; frame value 300
    // gives seed 90000.
    r->seed = frame * frame;
}

// With a card the room is made anew even if it already exists; without one an existing room is
// left untouched.
void CreateMapRoom(u8 room, const MapCardAttributes* card) {
    MapFloorRoom* r = GetMapFloorRoom(room);
    if (!r) return;
    if (card) {
        // Checked before the record is started, so a refused card leaves the old room as it was.
        if (card->kind >= MAP_ROOM_CODE_COUNT) {
            Report(REPORT_KEY(REPORT_ROOM_CODE, card->kind, 0), "map card kind %u has no room code; no room made",
                   card->kind);
            return;
        }
        const MapRoomCode* code = GBA_PTR(const MapRoomCode, gMapRoomCodesAddr + sizeof(MapRoomCode) * card->kind);
        StartRoomRecord(r);
        r->cardValue = u8(card->value);
        r->nameId = code->nameId;
        // A random type is drawn once and stored, so later visits find the same type instead of
        // drawing again.
        r->roomType = code->roomType == ROOM_TYPE_RANDOM ? GetRandomRoomType() : code->roomType;
    } else {
        if (r->flags & FLOOR_ROOM_FLAG_CREATED) return;
        StartRoomRecord(r);
        SetCardlessRoomType(room);
    }
    int type;
    u32 seed;
    // The test override comes before the shape lookup so that the enemy and prize counts match the
    // type finally used.
    if (PortHarnessRoomSeed(CurrentFloor(), room, &type, &seed)) {
        r->roomType = u8(type);
        r->seed = seed;
        PortLog("harness: floor %u room %u made of type %d from seed %u (TAVRO_ROOM_SEED)", CurrentFloor(), room, type,
                unsigned(seed));
    }
    const MapRoomShape* shape = RoomShape(r->roomType);
    r->enemiesLeft = shape ? shape->enemies : 0;
    r->przCardsLeft = shape ? shape->przCards : 0;
    if (PortHarnessTraceField())
        PortLog("trace: floor room %u made: type %u name %u value %u enemies %u", room, r->roomType, r->nameId,
                r->cardValue, r->enemiesLeft);
}

// Needs a record already filled by CreateMapRoom. It copies name and type to the room state and
// applies the effect and form that belong to the type.
void LoadMapRoomState(MapRoomState* state, u8 room) {
    MapFloorRoom* r = GetMapFloorRoom(room);
    if (!r || !state) return;
    r->flags |= FLOOR_ROOM_FLAG_VISITED;
    if (PortHarnessTraceField())
        PortLog("trace: floor room %u loaded: type %u seed 0x%08X", room, r->roomType, unsigned(r->seed));
    // Restarting the generator from the stored seed makes the draws that follow begin from the
    // same point on each visit to this record.
    SeedRandom(r->seed);
    state->nameId = r->nameId;
    state->roomType = r->roomType;
    if (gMapChkUseParams) return;  // the map launcher supplies its own form
    const MapRoomShape* shape = RoomShape(r->roomType);
    if (!shape) return;
    gGameState.roomEffect = shape->roomEffect;
    LoadMapForm(shape->form);
}

void SetCurrentMapRoom(u8 room, u8 side) {
    gMapFloorState.room = room;
    // `side` is the door the player left by, so the entry side is its opposite: leaving down-right
    // (2) means arriving up-left (3).
    gMapFloorState.entrySide = GetOppositeDoorSide(side);
    UpdateWorldFriendFlags();
}

// ---- Floor moves ----

static bool IsStoryFloor(s32 floor, const char* move) {
    if (floor >= 0 && floor < StoryFloorCount()) return true;
    PortLog("floor: %s to floor %d refused; the story has floors 0-%d", move, int(floor), StoryFloorCount() - 1);
    return false;
}

// Keeps flags, world and event step only. Room records and key payments exist just in the live
// state and end with the floor.
void StoreMapFloorState() {
    if (CurrentFloor() >= GAME_FLOOR_COUNT) {
        PortLog("floor: floor %d has no floor record; not stored", int(gGameState.floor));
        return;
    }
    GameFloor* stored = &gGameState.floors[CurrentFloor()];
    stored->flags = gMapFloorState.flags;
    stored->world = gMapFloorState.world;
    stored->eventStep = gMapFloorState.eventStep;
}

// Every floor move: the rooms of the floor left are gone, its story kept.
static void ClearFloorRooms() {
    memset(gMapFloorState.eventKeyProgress, 0, sizeof gMapFloorState.eventKeyProgress);
    memset(gMapFloorState.rooms, 0, sizeof gMapFloorState.rooms);
    gGameState.mapMenuCursor = 255;
    // Forgets the last refusal, so a bad record on the newly loaded floor is logged even if its
    // key matches the previous one.
    sLastReport = 0;
}

// Reads the floor from gGameState.floor, which must already be the destination. Progress is left
// alone because it belongs to the whole play-through.
void InitMapFloorState(u8 room, u8 entrySide) {
    if (CurrentFloor() >= GAME_FLOOR_COUNT) {
        PortLog("floor: floor %d has no floor record; not loaded", int(gGameState.floor));
        return;
    }
    const GameFloor* stored = &gGameState.floors[CurrentFloor()];
    ClearFloorRooms();
    gMapFloorState.world = stored->world;
    gMapFloorState.eventStep = stored->eventStep;
    gMapFloorState.room = room;
    gMapFloorState.entrySide = entrySide;
    gMapFloorState.flags = u16(stored->flags | FLOOR_FLAG_SHOW_FLOOR_NAME);
}

// The floor being left is not stored here, nor in the moves up and down; a caller that wants its
// latest story state kept calls StoreMapFloorState first.
void GoToFloor(u8 floor) {
    if (!IsStoryFloor(floor, "move")) return;
    gGameState.floor = s8(floor);
    InitMapFloorState(MAP_ROOM_ENTRANCE_HALL, MAP_DOOR_SIDE_UP_RIGHT);
    TraceFloor("go to");
}

void GoToNextFloor() {
    if (!IsStoryFloor(gGameState.floor + 1, "move up")) return;
    gGameState.floor++;
    InitMapFloorState(MAP_ROOM_ENTRANCE_HALL, MAP_DOOR_SIDE_DOWN_LEFT);
    TraceFloor("next");
}

// Going down arrives in the exit hall of the lower floor, while going up arrives in the entrance
// hall of the higher one.
void GoToPreviousFloor() {
    if (!IsStoryFloor(gGameState.floor - 1, "move down")) return;
    gGameState.floor--;
    InitMapFloorState(MAP_ROOM_EXIT_HALL, MAP_DOOR_SIDE_UP_RIGHT);
    TraceFloor("previous");
}

void WarpToFloor(u8 floor) {
    if (!IsStoryFloor(floor, "warp")) return;
    ClearFieldResume();
    // Must run before the floor number changes, or the old floor's state would be written into the
    // destination's record. It also keeps the story state when warping to the current floor.
    StoreMapFloorState();
    gGameState.floor = s8(floor);
    InitMapFloorState(MAP_ROOM_ENTRANCE_HALL, MAP_DOOR_SIDE_NONE);
    // Set after the load, which replaces all the flags.
    gMapFloorState.flags |= FLOOR_FLAG_WARP_IN;
    TraceFloor("warp");
    RequestMapMode();
}

void SetFloorWorld(u8 world) {
    if (world > MAP_WORLD_MAX) {
        PortLog("floor: world %u refused; worlds are 0-%d", world, MAP_WORLD_MAX);
        return;
    }
    gMapFloorState.world = world;
    // Writes the stored copy as well, so reloading this floor does not bring back the earlier
    // world.
    if (CurrentFloor() < GAME_FLOOR_COUNT) gGameState.floors[CurrentFloor()].world = world;
}

void InitStartFloor(u8 floor, u8 world) {
    if (!IsStoryFloor(floor, "start")) return;
    gGameState.floor = s8(floor);
    InitMapFloorState(MAP_ROOM_ENTRANCE_HALL, MAP_DOOR_SIDE_UP_RIGHT);
    // Follows InitMapFloorState, which would otherwise overwrite the chosen world with the stored
    // one.
    SetFloorWorld(world);
    // Starting on floor 0 also restarts story progress and suppresses the floor name that the load
    // has just switched on.
    if (floor == 0) {
        gMapFloorState.progress = 0;
        gMapFloorState.flags &= u16(~FLOOR_FLAG_SHOW_FLOOR_NAME);
    }
    TraceFloor("start");
}

// Clears the stored floors of both stories' shared array and sets the live record by hand. The
// story flag must be set before the call, since it decides whether the decks are initialised.
void ResetMapFloors() {
    memset(gGameState.floors, 0, sizeof gGameState.floors);
    gMapFloorState.progress = 0;
    if (!IsDorranStory()) InitKeldanDecks();
    gGameState.floor = 0;
    ClearFloorRooms();
    gMapFloorState.world = 0;
    gMapFloorState.eventStep = 0;
    gMapFloorState.room = MAP_ROOM_ENTRANCE_HALL;
    gMapFloorState.entrySide = MAP_DOOR_SIDE_UP_RIGHT;
    gMapFloorState.flags = FLOOR_FLAG_SHOW_FLOOR_NAME;
    TraceFloor("reset");
}

// ---- Save slice ----

void CopyMapProgress(MapProgress* out) {
    out->world = gGameState.world;
    out->floor = u8(gGameState.floor);
    memcpy(&out->floorState, &gMapFloorState, sizeof gMapFloorState);
    memcpy(out->floors, gGameState.floors, sizeof out->floors);
}

// The story flag is not part of this slice and has to be restored separately, because graph
// lookups use it to choose the floor table.
void RestoreMapProgress(const MapProgress* in) {
    gGameState.world = in->world;
    gGameState.floor = s8(in->floor);
    memcpy(&gMapFloorState, &in->floorState, sizeof gMapFloorState);
    memcpy(gGameState.floors, in->floors, sizeof gGameState.floors);
    sLastReport = 0;
    TraceFloor("load");
}
