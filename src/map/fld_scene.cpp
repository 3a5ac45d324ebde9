// The field scene: its records, the room task's creation, the player's start,
// the per-frame update, draw and teardown of the five pools, and the choice
// of the field mode for the current room.
#include "bg.h"
#include "card/world_select.h"
#include "lib/m4a.h"
#include "map/fld_player.h"
#include "map/fld_scene.h"
#include "map/map_fld_mode.h"
#include "map/map_floor.h"
#include "map/map_gmk.h"
#include "mode_table.h"
#include "port/harness.h"
#include "port/port.h"
#include "random.h"

// Runs the life of a field scene through two shared records, gFieldState and gMapRoomState, both
// of which must exist before InitFieldState. That call empties the flags and pools, so
// CreateMapRndTask and SpawnMapPlayer have to come after it, the room first because the player's
// start depends on its doors and cells. Each update then moves the pools in a fixed order that
// decides who sees whose results in the same frame.
FieldState* gFieldState;

// BG3 and BG2 share priority 3, where the hardware puts the lower number in front, so BG2 covers
// BG3.
void SetupFieldBgs(u8 bg1CharBase) {
    SetBgMode0();
    SetupBg(3, 0, FLD_BG3_SCREEN, 0);
    SetupBg(2, 0, FLD_BG2_SCREEN, 0);
    SetupBg(1, bg1CharBase, FLD_BG1_SCREEN, 0);
    SetupBg(0, 3, 31, 14);
    SetBgPriority(3, 3);
    SetBgPriority(2, 3);
    SetBgPriority(1, 1);
    SetBgPriority(0, 0);
}

void InitFieldState() {
    FieldState* f = gFieldState;
    f->x = f->y = f->x2 = f->y2 = 0;
    f->tileCols = f->tileRows = 32;
    f->lockonTarget = nullptr;
    // Counted down by UpdateMapField: lock-on stays barred for 60 updates and is released on the
    // 61st.
    f->lockonDelay = 60;
    f->flags = 0;
    TaskPoolInit(&f->tasks, 50);
    TaskPoolInit(&f->tasks2, 1);
    TaskPoolInit(&f->tasks3, 25);
    TaskPoolInit(&f->tasks5, 1);
    TaskPoolInit(&f->tasks4, 8);
    ListPoolInit(&f->actor.pool);
    MapRoomState* r = gMapRoomState;
    r->flags = 0;
    r->jumpGmkAngle = 0;
    r->jumpGmkHeight = 0;
    r->attackActive = 0;
    TaskPoolInit(&r->tasks, 1);
}

ListPool* FldObjGetList() { return gFieldState ? &gFieldState->actor.pool : nullptr; }

void GetWorldSelCamera(s32* x, s32* y) {
    *x = gFieldState ? gFieldState->x : 0;
    *y = gFieldState ? gFieldState->y : 0;
}

void CreateMapRndTask() {
    u8 room = gMapFloorState.room;
    if (room < MAP_FLOOR_ROOM_COUNT) {
        LoadMapRoomState(gMapRoomState, room);
    } else {
        PortLog("field: room %u is not a generated room; no room built", room);
        gMapForm = MapFormDef{};
    }
    // Set before the room task is created, so the flag is in place from the task's start.
    if (gMapRoomState->roomType == ROOM_TYPE_SLEEPING_ENEMIES) gFieldState->flags |= FIELD_FLAG_NO_ENEMY_SPAWN;
    TaskCreate(&gFieldState->tasks, &gTaskDescMapRnd, nullptr);
}

static const u8 kEntryAngles[4] = {173, 45, 211, 83};
// Pixels from the door cell's top-left corner, by side. For side 0 and a door at cell (5, 3) the
// start is pixel (164, 66), which lies in row 4, one below the door.
static const s8 kEntryOffsets[4][2] = {{4, 18}, {28, 2}, {4, 2}, {28, 18}};

void SpawnMapPlayer() {
    FieldState* f = gFieldState;
    u8 side = gMapFloorState.entrySide;
    // A door the room was built without (no wall cell fitted it) is no way in.
    const MapDoor* door = side < 4 ? GetMapDoor(side) : nullptr;
    if (door && (door->flags & DOOR_FLAG_PRESENT)) {
        f->spawnX = (door->cellX * 32 + kEntryOffsets[side][0]) * 256;
        f->spawnY = (door->cellY * 16 + kEntryOffsets[side][1]) * 256;
        f->spawnAngle = kEntryAngles[side];
    } else {
        // MAP_DOOR_SIDE_NONE is an ordinary start without a door, so only other sides are logged.
        if (side != MAP_DOOR_SIDE_NONE)
            PortLog("field: entry side %u is not a door; the room's free floor is taken", side);
        FldPos p{};
        s32 y = 0;
        MapPickFreeFloorPos(&p, &y);
        f->spawnX = p.x;
        f->spawnY = y;
        f->spawnAngle = 128;
    }
    bool dorran = (gGameState.flags & GAME_FLAG_DORRAN) != 0;
    // The spawn fields are filled by now, and the pool holds a single task, so one character
    // exists at a time.
    TaskCreate(&f->tasks2, dorran ? &gTaskDescFldDorran : &gTaskDescFldKeldan, nullptr);
}

// Must run once per frame, since the lock-on delay counts calls.
void UpdateMapField() {
    FieldState* f = gFieldState;
    MapRoomState* r = gMapRoomState;
    if (f->lockonDelay > 0) {
        f->flags |= FIELD_FLAG_NO_LOCKON;
        f->lockonDelay--;
    } else {
        f->flags &= ~u32(FIELD_FLAG_NO_LOCKON);
    }
    // Cleared ahead of the field tasks, so a height set by one of them reaches the player below
    // and does not outlast the next update.
    r->jumpGmkHeight = 0;
    PortMapUpdateFieldTasks();
    // Cleared after the field tasks but before the player, so a box set in the player's update is
    // there for the enemies in the same frame.
    r->attackActive = 0;
    if (!(f->flags & FIELD_FLAG_FREEZE_PLAYER) && !(r->flags & ROOM_FLAG_ENEMY_STRUCK)) TaskPoolUpdate(&f->tasks2);
    if (!(f->flags & FIELD_FLAG_FREEZE_ENEMIES)) TaskPoolUpdate(&f->tasks4);
    TaskPoolUpdate(&f->tasks3);
    TaskPoolUpdate(&f->tasks5);
}

// Hiding is separate from freezing: a hidden pool still updates, and a frozen one is still drawn.
void DrawMapField() {
    FieldState* f = gFieldState;
    TaskPoolDraw(&f->tasks);
    if (!(gMapRoomState->flags & ROOM_FLAG_HIDE_PLAYER)) TaskPoolDraw(&f->tasks2);
    if (!(f->flags & FIELD_FLAG_HIDE_ENEMIES)) TaskPoolDraw(&f->tasks4);
    TaskPoolDraw(&f->tasks3);
    TaskPoolDraw(&f->tasks5);
}

void DestroyMapField() {
    FieldState* f = gFieldState;
    TaskPoolDestroy(&f->tasks);
    TaskPoolDestroy(&f->tasks2);
    TaskPoolDestroy(&f->tasks3);
    TaskPoolDestroy(&f->tasks5);
    TaskPoolDestroy(&f->tasks4);
    // This pool lives in the room state, which must therefore still exist here.
    TaskPoolDestroy(&gMapRoomState->tasks);
}

void RequestMapMode() {
    u8 room = gMapFloorState.room;
    u8 world = gMapFloorState.world;
    // The room is tested first, so a fixed room wins even when the world is 13.
    if (room >= MAP_ROOM_TUTORIAL)
        ModeRequest(&gModeMapFix, 0);
    else if (world == 13)
        ModeRequest(&gModeBramble, 1);
    else
        ModeRequest(&gModeMapFld, 0);
}

void ReturnToMap(s32 returnToMenu) {
    // A value of 1 keeps the menu cursor and the music volume; any other resets the cursor and
    // puts the music back to full volume, which is 256.
    if (returnToMenu != 1) {
        gGameState.mapMenuCursor = 255;
        m4aMPlayVolumeControl(&gMPlayInfo_BGM, 0xFF, 256);
    }
    RequestMapMode();
}
