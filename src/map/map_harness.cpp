// Test-harness commands of the field, handed to the platform through the
// game record: a floor fixture ("room", "roomdorran"), the progress line, a
// battle won ("battlewin": a boss is dealt his defeat) and a field battle
// started as an enemy's touch starts one ("fieldbattle"), the enemies frozen
// ("fieldfreeze"), a save point beside the player ("crystal") and the save
// points counted ("gmkcount", "crystalview"), the save-point menu opened
// ("mapsave"), the floor graph's walk ("roomgraph", "roomgoto"), the way from
// the entrance hall into the world ("roomtransition"), and the doors: the
// player posed before one ("doorpose"), the selection's tutorials again
// ("doortutorial"), the selection opened in place ("doorselect"), the
// spotlight ("spotlight") and a new game's entrance hall ("castle").
#include "map/map_harness.h"

#include <cstring>

#include "asset_addresses.h"
#include "bg.h"
#include "btl/btl_obj.h"
#include "btl/btl_work.h"
#include "card/card_name_display.h"
#include "card/map_card.h"
#include "map/map_select.h"
#include "fade.h"
#include "game_state.h"
#include "gba/memory.h"
#include "map/fld_scene.h"
#include "map/map_door.h"
#include "map/map_event_keys.h"
#include "map/map_fix.h"
#include "map/map_fld_mode.h"
#include "map/map_floor.h"
#include "map/map_gmk.h"
#include "map/map_menu.h"
#include "map/map_story.h"
#include "mode.h"
#include "mode_table.h"
#include "port/bot.h"
#include "port/port.h"

#define ROOM_FIXTURE_TUTORIALS 0x0778

static const char* ModeNameOrNone() {
    const char* name = GetModeName();
    return name ? name : "none";
}

static int RoomFixture(bool dorran, int arg) {
    int mode = arg / 10000, row = (arg / 100) % 100, floor = arg % 100;
    int floors = dorran ? DORRAN_FLOOR_COUNT : GAME_FLOOR_COUNT;
    if (arg < 10000 || arg > 39999 || row > 12 || floor >= floors) {
        PortLog("harness: room %d refused: mode 1-3, world row 0-12, floor 0-%d", arg, floors - 1);
        return 0;
    }
    ResetGameState();
    if (dorran)
        SetupDorranNewGame();
    else
        SetupKeldanNewGame();
    InitMapCardInventory();
    gGameState.progression.tutorialFlags |= ROOM_FIXTURE_TUTORIALS;
    gMapChkUseParams = 0;
    u8 world = u8(*GBA_PTR(const u32, AssetAddr(ASSET_MAPCHK_WORLD_NAMES) + 8u * u32(row)));
    gGameState.floors[floor].world = mode == 2 ? 0 : world;
    MapChkSetFloorProgress(u8(floor), mode == 3);
    GoToFloor(u8(floor));
    if (mode == 1) {
        SetFloorWorld(world);
        gMapFloorState.flags |= FLOOR_FLAG_LOGO_SHOWN;
        EnterFloorWorld();
        // The fixture starts at the room's spawn point, not walking in from the hall.
        gMapFloorState.entrySide = MAP_DOOR_SIDE_NONE;
    } else {
        gMapFloorState.room = mode == 2 ? MAP_ROOM_ENTRANCE_HALL : MAP_ROOM_EXIT_HALL;
        gMapFloorState.entrySide = MAP_DOOR_SIDE_NONE;
    }
    PortLog("harness: room fixture actor=%s mode=%d world=%d floor=%d room=%d", dorran ? "dorran" : "keldan", mode,
            int(gMapFloorState.world), floor, int(gMapFloorState.room));
    RequestMapMode();
    return 1;
}

static u8 PlacedBossBattle(const MapEventDoor* door, int world) {
    return door && door->kind == EVENT_DOOR_BOSS_ROOM ? GetWorldBossBattle(u8(world)) : 0;
}

int MapHarnessPlaceStory(int event, int floor, int world) {
    bool dorran = (gGameState.flags & GAME_FLAG_DORRAN) != 0;
    int floors = dorran ? DORRAN_FLOOR_COUNT : GAME_FLOOR_COUNT;
    if (floor < 0 || floor >= floors || world < 1 || world > MAP_WORLD_MAX) {
        PortLog("harness: story placement refused: floor 0-%d, world 1-%d; event %d plays in a new game", floors - 1,
                MAP_WORLD_MAX, event);
        return 0;
    }
    InitMapCardInventory();
    gGameState.floors[floor].world = u8(world);
    MapChkSetFloorProgress(u8(floor), 0);
    GoToFloor(u8(floor));
    SetFloorWorld(u8(world));
    MapFloorState& f = gMapFloorState;
    f.flags |= FLOOR_FLAG_LOGO_SHOWN | FLOOR_FLAG_ENTRY_EVENT_DONE;
    // The step whose door starts the event, else the list's end step (the
    // exit-hall event, played on the way out of the exit room).
    s32 found = -1, end = -1;
    for (u8 i = 0; i < MAP_STORY_STEP_LIMIT && found < 0 && end < 0; i++) {
        const u8* step = GetMapRoomEvent(i);
        if (!step) break;
        if (step[0] == MAP_STORY_NO_DOOR)
            end = i;
        else if (step[1] == event)
            found = i;
    }
    if (found < 0 && end < 0) {
        PortLog("harness: story placement refused: world %d has no readable step list; event %d plays in a new game",
                world, event);
        return 0;
    }
    // No event named: the step must be a boss door whose battle plays instead.
    const u8 bossBattle = event == MAP_STORY_NO_EVENT && found >= 0
                              ? PlacedBossBattle(GetMapEventDoor(GetMapRoomEvent(u8(found))[0]), world)
                              : 0;
    if (event == MAP_STORY_NO_EVENT && !bossBattle) {
        PortLog("harness: story placement refused: world %d has no boss door step with a battle", world);
        return 0;
    }
    f.eventStep = u8(found >= 0 ? found : end);
    if (found < 0) f.flags |= FLOOR_FLAG_EXIT_UNLOCKED;
    EnterFloorWorld();
    // The doors of the steps played so far (the placed one's event plays now)
    // had their keys paid on the way.
    for (u8 i = 0; i <= f.eventStep; i++) {
        const u8* step = GetMapRoomEvent(i);
        if (!step || step[0] == MAP_STORY_NO_DOOR) break;
        MarkEventKeysPaid(step[0]);
    }
    const MapFloorDef* def = GetMapFloorDef(u8(floor));
    const MapEventDoor* door = found >= 0 ? GetMapEventDoor(GetMapRoomEvent(f.eventStep)[0]) : nullptr;
    u8 room = door ? door->returnRoom : def ? def->exitRoom : f.room;
    if (room < MAP_FLOOR_ROOM_COUNT && room != f.room) {
        CreateMapRoom(room, nullptr);
        f.room = room;
    }
    f.entrySide = MAP_DOOR_SIDE_NONE;
    PortLog("harness: story placed: %s floor %d world %d step %u room %u, event %d", dorran ? "dorran" : "keldan",
            floor, world, unsigned(f.eventStep), unsigned(f.room), event);
    if (bossBattle) {
        // As the boss door starts it, from the field's set-up of the world.
        UpdateGameWorld();
        ModeRequestHeapReset(&gModeBattle, bossBattle);
        return 2;
    }
    return 1;
}

static int BattleWin() {
    if (!gBtlWork || gCurrentMode != &gModeBattle) return 0;
    gBtlWork->pendingEnemies = 0;
    for (BtlObj* e = static_cast<BtlObj*>(ListPoolFirst(&gBtlWork->pool)); e;
         e = static_cast<BtlObj*>(ListPoolNext(&e->node))) {
        if (e->flags & BTLOBJ_FLAG_BOSS) {
            // Bosses do not warp: they take a blow of all their hit points.
            e->damage = e->hp;
            e->flags |= BTLOBJ_FLAG_DAMAGE_PENDING;
        } else {
            e->flags |= BTLOBJ_FLAG_WARP_PENDING;
        }
        e->hitFlags = 0;
    }
    return 1;
}

// An enemy's touch: the room's battle flag with the given battle id.
static int FieldBattle(int arg) {
    if (!gMapRoomState || !gFieldState || (gCurrentMode != &gModeMapFld && gCurrentMode != &gModeMapDbg)) return 0;
    if (arg < 0 || arg > 255) {
        PortLog("harness: fieldbattle %d refused: battle ids are 0-255", arg);
        return 0;
    }
    gMapRoomState->battleId = u8(arg);
    gMapRoomState->flags |= ROOM_FLAG_START_BATTLE;
    return 1;
}

// Enemies stand still and no more appear in the current scene.
static int FieldFreeze() {
    if (!gFieldState) return 0;
    gFieldState->flags |= FIELD_FLAG_FREEZE_ENEMIES | FIELD_FLAG_NO_ENEMY_SPAWN;
    PortLog("harness: fieldfreeze applied");
    return 1;
}

static MapGmkPlacement sHarnessCrystal;

// A save point `arg` pixels (40 without one) right of the player.
static int Crystal(int arg) {
    if (!gFieldState) return 0;
    sHarnessCrystal.pos = gFieldState->actor.fieldPosition;
    sHarnessCrystal.pos.x += (arg != 0 ? arg : 40) * 256;
    sHarnessCrystal.def = &gMapGmk04Def;
    PortMapKeepGmkDesc(&gTaskDescMapGmk04);
    return TaskCreate(&gFieldState->tasks, &gTaskDescMapGmk04, &sHarnessCrystal) ? 1 : 0;
}

// The save points of the field's pool; with `view` the player stands below
// each in turn, the camera with it.
static int CountCrystals(bool view) {
    if (!gFieldState) return 0;
    int n = 0;
    for (Task* t = static_cast<Task*>(ListPoolFirst(&gFieldState->tasks.head)); t;
         t = static_cast<Task*>(ListPoolNext(&t->node))) {
        if (t->desc.get() != &gTaskDescMapGmk04) continue;
        n++;
        const MapGmkPlacement* p = *static_cast<const GbaPtr<MapGmkPlacement>*>(t->work.get());
        if (!view || !p) continue;
        FldPos& pos = gFieldState->actor.fieldPosition;
        pos.x = p->pos.x - 0x1200;
        pos.y = p->pos.y + 0x1C00;
        MapSetCameraTarget(pos.x, pos.y);
    }
    PortLog("harness: save crystals %d", n);
    return 1;
}

static int MapSave() {
    if (!gFieldState) return 0;
    gFieldState->flags |= FIELD_FLAG_FREEZE_PLAYER;
    return TaskCreate(&gFieldState->tasks, &gTaskDescMapSave, nullptr) ? 1 : 0;
}

// ---- Doors ----

static const s8 kDoorPoseDx[4] = {-14, 14, -14, 14};
static const s8 kDoorPoseDy[4] = {8, -8, -8, 8};
static const u8 kDoorPoseAngle[4] = {45, 173, 83, 211};

int PortHarnessDoorPose(int eventDoor) {
    const PortBotRecords* bot = PortBotGetRecords();
    for (int side = 0; side < 4 && gFieldState; side++) {
        const MapDoor* d = GetMapDoor(u8(side));
        const FldPos* pos = bot->doorPos[side];
        if (!d || !pos) continue;
        if (!(d->flags & DOOR_FLAG_PRESENT)) continue;
        if (eventDoor == HARNESS_DOOR_POSE_EXIT_HALL) {
            if (d->room != MAP_ROOM_EXIT_HALL) continue;
        } else if ((d->flags & DOOR_FLAG_OPEN) || ((d->flags & DOOR_FLAG_EVENT) != 0) != (eventDoor != 0)) {
            continue;
        }
        FldPos& p = gFieldState->actor.fieldPosition;
        p = *pos;
        p.x += kDoorPoseDx[side] * 256;
        p.y += kDoorPoseDy[side] * 256;
        gFieldState->actor.angle = kDoorPoseAngle[side];
        MapSetCameraTarget(p.x, p.y);
        for (u16 i = 0; i < 27; i++) AddMapCard(u16(i * 10));
        PortLog("harness: door pose side=%d event=%d room=%d", side, eventDoor, d->room);
        return 1;
    }
    PortLog("harness: door pose unavailable event=%d", eventDoor);
    return 0;
}

static u8 sHarnessSelectStatus;

static int DoorSelect() {
    if (!gFieldState || !gMapRoomState) return 0;
    gFieldState->flags |= FIELD_FLAG_FREEZE_PLAYER | FIELD_FLAG_ROOM_CREATE;
    MapFreezeBg1();
    CreateMapCardSelection(&gFieldState->tasks, &sHarnessSelectStatus);
    SetBgPriority(1, 1);
    return 1;
}

static int Spotlight() {
    if (!gFieldState) return 0;
    SetBgPriority(0, 2);
    SetBgPriority(1, 2);
    return TaskCreate(&gFieldState->tasks, &gTaskDescSpotLight, nullptr) ? 1 : 0;
}

// ---- Floor graph ----

static int RoomGraph(bool go, int arg) {
    if (!gFieldState) return 0;
    bool dorran = (gGameState.flags & GAME_FLAG_DORRAN) != 0;
    int floor = u8(gGameState.floor);
    if (floor >= (dorran ? DORRAN_FLOOR_COUNT : GAME_FLOOR_COUNT)) return 0;
    const MapFloorDef* def = GetMapFloorDef(u8(floor));
    if (!def || def->entryRoom >= MAP_FLOOR_ROOM_COUNT) return 0;
    u8 from[MAP_FLOOR_ROOM_COUNT];
    bool reached[MAP_FLOOR_ROOM_COUNT] = {};
    u8 queue[MAP_FLOOR_ROOM_COUNT * 4 + 2];
    int head = 0, tail = 0;
    queue[tail++] = def->entryRoom;
    reached[def->entryRoom] = true;
    from[def->entryRoom] = 0;
    if (def->exitRoom < MAP_FLOOR_ROOM_COUNT && def->exitRoom != def->entryRoom) {
        queue[tail++] = def->exitRoom;
        reached[def->exitRoom] = true;
        from[def->exitRoom] = 0;
    }
    // Rooms are queued once each (the walk records the first way in).
    while (head < tail) {
        u8 room = queue[head++];
        for (u8 side = 0; side < 4; side++) {
            u8 to = GetMapRoomLink(room, side);
            if (to >= MAP_FLOOR_ROOM_COUNT || reached[to]) continue;
            reached[to] = true;
            from[to] = side;  // the door of the room it was reached from
            queue[tail++] = to;
        }
        PortLog("harness: roomgraph floor=%u world=%u room=%d", unsigned(floor), gMapFloorState.world, room);
    }
    if (!go) return 1;
    if (arg < 0 || arg >= MAP_FLOOR_ROOM_COUNT || !reached[arg]) return 0;
    CreateMapRoom(u8(arg), nullptr);
    SetCurrentMapRoom(u8(arg), from[arg]);
    RequestMapMode();
    return 1;
}

static int RoomTransition() {
    if (!gFieldState || !gMapRoomState) return 0;
    gMapRoomState->flags |= ROOM_FLAG_ENTER_WORLD;
    gMapFloorState.flags |= FLOOR_FLAG_ENTRY_EVENT_DONE;
    gMapFloorState.world = 10;
    MapFixSetUpdate(MapFixLeaveEntranceHall);
    FadeStartOut(FADE_MODE_WHITE, 16);
    return 1;
}

// A new game of the first story in floor 0's entrance hall, on fresh heaps.
static int Castle() {
    ResetGameState();
    SetupKeldanNewGame();
    gMapFloorState.room = MAP_ROOM_ENTRANCE_HALL;
    ModeRequestHeapReset(&gModeMapFix, 0);
    return 1;
}

int MapHarnessCommand(const char* name, int arg) {
    if (!name) return -1;
    if (strcmp(name, "room") == 0) return RoomFixture(false, arg);
    if (strcmp(name, "roomdorran") == 0) return RoomFixture(true, arg);
    if (strcmp(name, "progress") == 0) {
        PortLog("harness: progress flags=%u floor=%u world=%u room=%u story=%u level=%u mode=%s",
                unsigned(gGameState.flags), unsigned(u8(gGameState.floor)), gMapFloorState.world, gMapFloorState.room,
                gMapFloorState.progress, gGameState.progression.level, ModeNameOrNone());
        return 1;
    }
    if (strcmp(name, "battlewin") == 0) return BattleWin();
    if (strcmp(name, "fieldbattle") == 0) return FieldBattle(arg);
    if (strcmp(name, "fieldfreeze") == 0) return FieldFreeze();
    if (strcmp(name, "gmkcount") == 0) return CountCrystals(false);
    if (strcmp(name, "crystalview") == 0) return CountCrystals(true);
    if (strcmp(name, "crystal") == 0) return Crystal(arg);
    if (strcmp(name, "mapsave") == 0) return MapSave();
    if (strcmp(name, "doorpose") == 0) return gFieldState ? PortHarnessDoorPose(arg) : 0;
    if (strcmp(name, "doortutorial") == 0) {
        gGameState.progression.tutorialFlags &= u16(~(TUTORIAL_FLAG_MAP_SELECT | TUTORIAL_FLAG_MAP_SELECT_EVENT_DOOR));
        return 1;
    }
    if (strcmp(name, "doorselect") == 0) return DoorSelect();
    if (strcmp(name, "spotlight") == 0) return Spotlight();
    if (strcmp(name, "roomgraph") == 0) return RoomGraph(false, arg);
    if (strcmp(name, "roomgoto") == 0) return RoomGraph(true, arg);
    if (strcmp(name, "roomtransition") == 0) return RoomTransition();
    if (strcmp(name, "castle") == 0) return Castle();
    return -1;
}
