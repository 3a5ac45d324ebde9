// Test-harness commands of the field, handed to the platform through the
// game record: a floor fixture ("room", "roomdorran"), the progress line, a
// battle won at once ("battlewin") and a field battle started as an enemy's
// touch starts one ("fieldbattle"), the enemies frozen ("fieldfreeze") and a
// new game's entrance hall ("castle").
#include "map/map_harness.h"

#include <cstring>

#include "asset_addresses.h"
#include "btl/btl_obj.h"
#include "btl/btl_work.h"
#include "card/map_card.h"
#include "debug/mapchk.h"
#include "debug/field_standin.h"
#include "game_state.h"
#include "gba/memory.h"
#include "map/fld_scene.h"
#include "map/map_fld_mode.h"
#include "map/map_floor.h"
#include "mode.h"
#include "mode_table.h"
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
    } else {
        gMapFloorState.room = mode == 2 ? MAP_ROOM_ENTRANCE_HALL : MAP_ROOM_EXIT_HALL;
        gMapFloorState.entrySide = MAP_DOOR_SIDE_NONE;
    }
    PortLog("harness: room fixture actor=%s mode=%d world=%d floor=%d room=%d", dorran ? "dorran" : "keldan", mode,
            int(gMapFloorState.world), floor, int(gMapFloorState.room));
    RequestMapMode();
    return 1;
}

static int BattleWin() {
    if (!gBtlWork || gCurrentMode != &gModeBattle) return 0;
    gBtlWork->pendingEnemies = 0;
    for (BtlObj* e = static_cast<BtlObj*>(ListPoolFirst(&gBtlWork->pool)); e;
         e = static_cast<BtlObj*>(ListPoolNext(&e->node))) {
        e->flags |= BTLOBJ_FLAG_WARP_PENDING;
        e->hitFlags = 0;
    }
    return 1;
}

// An enemy's touch: the room's battle flag with the given battle id.
static int FieldBattle(int arg) {
    if (!gMapRoomState || !gFieldState || gCurrentMode != &gModeMapFld) return 0;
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
    if (strcmp(name, "castle") == 0) return Castle();
    return -1;
}
