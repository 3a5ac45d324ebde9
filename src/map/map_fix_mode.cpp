// The fixed-hall mode: the entrance hall, the exit hall and the tutorial
// room, their room task (layers, camera, stairs, colliders) and the stairs
// that lead into the world, to world select or to the next or previous floor.
#include <cstring>

#include "asset_addresses.h"
#include "bg.h"
#include "btl/btl_collider.h"
#include "engine_math.h"
#include "engine_regs.h"
#include "fade.h"
#include "fade_mosaic.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "gba/memory.h"
#include "heap.h"
#include "key.h"
#include "lib/m4a.h"
#include "main.h"
#include "map/fld_lockon.h"
#include "map/fld_player.h"
#include "map/fld_scene.h"
#include "map/map_fix.h"
#include "map/map_fld_mode.h"
#include "map/map_floor.h"
#include "map/map_generate.h"
#include "map/map_gmk.h"
#include "map/map_grid.h"
#include "map/map_hall_chara.h"
#include "map/map_menu.h"
#include "map/map_story.h"
#include "mode_table.h"
#include "msg/msgwin.h"
#include "msg/text.h"
#include "port/bot.h"
#include "port/port.h"
#include "random.h"
#include "sprite.h"

// Runs a fixed hall from its setup to the hand-over to the next mode. Mode_MapFix_0 allocates the
// shared field and room state and creates the room task, which builds layers, grid, colliders and
// stairs from the hall's record. Stairs only raise flags in gMapRoomState; MapFixMain reads them
// each frame, starts a fade and switches to a leaving sub-state. That state waits for the fade,
// settles the floor's progress and requests the next mode, after which MapFixHandedOver just
// draws. The field tasks use the shared states, so Mode_MapFix_2 destroys the tasks before it
// frees the memory.
#define STAIR_TILE_BYTES 224
#define STAIR_STEP_ON_LIMIT 2048     // distance at most 2047
#define STAIR_APPROACH_LIMIT 0x3000  // distance at most 0x2FFF
#define STAIR_AXIS_LIMIT 0x8000
#define COLLIDER_HEIGHT 160
#define SAVED_FRIEND_BITS 0x7C

static u8 sMapFixEventDelay;

// Indexed by world; 255 is MAP_FIX_NO_EVENT. World 1 starts event 107, world 0 none.
const u8 gWorldEntryEvents[14] = {255, 107, 101, 120, 94, 74, 87, 115, 127, 53, 2, 44, 61, 133};
// These two are indexed by floor, again with 255 for no event.
const u8 gKeldanFloorEvents[13] = {12, 14, 17, 20, 23, 28, 32, 35, 38, 42, 50, 255, 68};
const u8 gDorranFloorEvents[12] = {155, 157, 255, 160, 163, 165, 166, 167, 173, 182, 189, 255};

static bool IsDorran() { return (gGameState.flags & GAME_FLAG_DORRAN) != 0; }

// ---- Sub-state bookkeeping ----

static void MapFixHandedOver();

static const MapSubStateName kSubStates[] = {
    {MapFixMain, "main"},
    {MapFixWaitWalkOut, "walkout"},
    {MapFixLeaveEntranceHall, "leaveentrance"},
    {MapFixLeaveExitHall, "leaveexit"},
    {MapFixEnterMapFld, "enterworld"},
    {MapFixWaitWorldEvent, "worldevent"},
    {MapFixWaitMenu, "menu"},
    {MapFixWaitRoomCreate, "roomcreate"},
    {MapFixHandedOver, "handedover"},
};

static MapSubState sMapFix = {nullptr, "hall state", kSubStates, u8(sizeof kSubStates / sizeof kSubStates[0])};

void MapFixSetUpdate(ModeFunc f) { MapSubStateSet(&sMapFix, f); }

void MapFixSetUpdateAndRun(ModeFunc f) { MapSubStateSetAndRun(&sMapFix, f); }

ModeFunc MapFixGetUpdate() { return sMapFix.update; }

// After a hand-over the mode only waits for the next mode to start.
static void MapFixHandedOver() { DrawMapField(); }

// ---- Events ----

static u8 WorldEntryEvent(u8 world) {
    if (!IsDorran()) return world < 14 ? gWorldEntryEvents[world] : MAP_FIX_NO_EVENT;
    switch (world) {
        case 8: return 149;
        case 9: return 175;
        case 11: return 184;
        case 12: return 190;
        default: return MAP_FIX_NO_EVENT;
    }
}

u8 GetWorldEntryEventId() {
    // An entry event that has been played is not offered again, whatever the table holds.
    if (gMapFloorState.flags & FLOOR_FLAG_ENTRY_EVENT_DONE) return MAP_FIX_NO_EVENT;
    return WorldEntryEvent(gMapFloorState.world);
}

u8 GetFloorEventId() {
    if (gMapFloorState.flags & FLOOR_FLAG_CLEARED) return MAP_FIX_NO_EVENT;
    // The floor is signed; the cast turns a negative one into a large index, such as -1 into 255,
    // which fails both range checks below and gives no event.
    u32 floor = u8(gGameState.floor);
    if (IsDorran()) return floor < 12 ? gDorranFloorEvents[floor] : MAP_FIX_NO_EVENT;
    return floor < 13 ? gKeldanFloorEvents[floor] : MAP_FIX_NO_EVENT;
}

// ---- Hall characters ----

void MapFixCreateCharaTasks() {
    if (gMapFloorState.room == MAP_ROOM_TUTORIAL || !gFieldState) return;
    TaskPool* pool = &gFieldState->tasks;
    u8 progress = gMapFloorState.progress;
    if (IsDorran()) {
        if (progress == 20 || progress == 22 || progress == 23 || progress == 24)
            TaskCreate(pool, &gTaskDescMapCorvin, nullptr);
        return;
    }
    // These two depend on their friend bits alone and stand in both halls; the pair further down
    // is for the exit hall only.
    u16 friends = gGameState.progression.friendFlags;
    if (friends & 0x02) TaskCreate(pool, &gTaskDescMapQuillan, nullptr);
    if (friends & 0x01) TaskCreate(pool, &gTaskDescMapTumbrel, nullptr);
    if (gMapFloorState.room != MAP_ROOM_EXIT_HALL) return;
    s8 floor = gGameState.floor;
    // On floor 11 the pair stays through progress 23 and 24, then through 25 and 26 only while
    // that floor's stored eventStep is 0. On floor 12 it needs progress 27.
    bool pair = (floor == 11 && (progress == 23 || progress == 24)) ||
                (floor == 11 && (progress == 25 || progress == 26) && gGameState.floors[11].eventStep == 0) ||
                (floor == 12 && progress == 27);
    if (pair) {
        TaskCreate(pool, &gTaskDescMapElowen, nullptr);
        TaskCreate(pool, &gTaskDescMapMirdorran, nullptr);
    }
}

// ---- Room task ----

static void LoadTiles(s32 bg, u32 src, u16 size, u8 raw) {
    // Raw tiles are tested over their full size. For a compressed stream only the first word is
    // tested. An unreadable source is skipped without a log line.
    if (raw) {
        if (IsRomAddress(src, size)) LoadBgTiles(bg, GBA_PTR(const void, src), size);
    } else if (IsRomAddress(src, 4, 4)) {
        LoadBgTilesLz77(bg, GBA_PTR(const void, src));
    }
}

static void LoadPalette(s32 bg, const MapFixedDef* d) {
    if (IsRomAddress(d->palette, d->paletteSize)) LoadBgPalette(bg, GBA_PTR(const void, d->palette), d->paletteSize);
}

static void LayerOff(s32 bg) {
    SetBgMapBlocks(bg, nullptr, 0, 0);
    DisableBg(bg);
}

// Where the player starts: beside the stair it came by, else the hall's point.
static void PlaceSpawn(const MapFixedDef* d) {
    FieldState* f = gFieldState;
    u8 side = gMapFloorState.entrySide;
    // A second stair at (0, 0) means the hall has none, so its coordinates must not be used for
    // the spawn.
    bool second = d->stair2X != 0 || d->stair2Y != 0;
    if (side == 0) {
        // A first stair at pixel 256 puts the player at pixel 244, 12 to the left and 8 down. The
        // spawn angle is the other stair's, 128 steps away.
        f->spawnX = d->stairX - MAP_FIX_SPAWN_DX;
        f->spawnY = d->stairY + MAP_FIX_SPAWN_DY;
        f->spawnAngle = MAP_FIX_STAIR2_ANGLE;
        return;
    }
    // Mirrored for the second stair: 12 pixels to the right and 8 up.
    if (side == 1 && second) {
        f->spawnX = d->stair2X + MAP_FIX_SPAWN_DX;
        f->spawnY = d->stair2Y - MAP_FIX_SPAWN_DY;
        f->spawnAngle = MAP_FIX_STAIR_ANGLE;
        return;
    }
    if (side == 1) PortLog("field: hall entered by its second stair, which it lacks; the hall's point is taken");
    f->spawnX = d->spawnX;
    f->spawnY = d->spawnY;
    f->spawnAngle = MAP_FIX_STAIR_ANGLE;
}

static void CreateStair(MapFixWork* w, s32 x, s32 y, u8 angle) {
    // The argument lives only in this call; Task_MapStair_0 copies its fields and keeps no pointer
    // to it.
    MapStairArg arg = {x, y, angle};
    TaskCreate(&w->tasks, &gTaskDescMapStair, &arg);
}

static void AddColliders(MapFixWork* w, u32 list) {
    w->colliderCount = 0;
    if (!list) return;
    for (u32 i = 0;; i++) {
        u32 at = list + i * sizeof(MapFixedCollider);
        // The list has no length, so each entry is tested before it is read; an unreadable one
        // ends the list like a zero radius.
        if (!IsRomAddress(at, sizeof(MapFixedCollider), 4)) return;
        const MapFixedCollider* c = GBA_PTR(const MapFixedCollider, at);
        if (c->radius == 0) return;
        // Tested after the end mark, so exactly five colliders pass without a log line.
        if (i >= MAP_FIX_COLLIDER_LIMIT) {
            PortLog("field: hall colliders beyond %d cut", MAP_FIX_COLLIDER_LIMIT);
            return;
        }
        Collider* col = &w->colliders[w->colliderCount++];
        ColliderInit(col, COLLIDER_TYPE_SOLID, c->radius, COLLIDER_HEIGHT);
        ColliderSetPosition(col, c->x, c->y, 0);
    }
}

static void Task_MapFix_0(void* work, const void* arg) {
    MapFixWork* w = static_cast<MapFixWork*>(work);
    const MapFixedDef* d = static_cast<const MapFixedDef*>(arg);
    memset(w, 0, sizeof *w);
    // Two slots, one for each possible stair. The pool is set up before the record is tested
    // because update, draw and destroy also run for an empty hall.
    TaskPoolInit(&w->tasks, 2);
    if (!d) {
        PortLog("field: hall record %u unreadable; an empty hall", GetMapFixedDefIndex());
        for (s32 bg = 1; bg <= 3; bg++) LayerOff(bg);
        // With no cells the grid is never built and every cell lookup gives null.
        gMapRoomState->cols = gMapRoomState->rows = 0;
        return;
    }
    PlaceSpawn(d);
    // BG3 and BG2 draw from the same tile data, which is loaded for each of them; BG1 has its own.
    LoadTiles(3, d->tiles, d->tilesSize, d->rawTiles);
    LoadPalette(3, d);
    // The result is kept so that the task's end frees only the maps that were really decompressed.
    w->bg3MapLoaded = MapFixLoadLayer(3, d->map3, d->mapWidth, d->mapHeight);
    if (d->map2) {
        LoadTiles(2, d->tiles, d->tilesSize, d->rawTiles);
        LoadPalette(2, d);
        w->bg2MapLoaded = MapFixLoadLayer(2, d->map2, d->mapWidth, d->mapHeight);
    } else {
        LayerOff(2);
    }
    if (d->map) {
        LoadTiles(1, d->tiles2, d->tilesSize2, d->rawTiles);
        LoadPalette(1, d);
        w->bg1MapLoaded = MapFixLoadLayer(1, d->map, d->mapWidth, d->mapHeight);
    } else {
        LayerOff(1);
    }
    FieldState* f = gFieldState;
    // A block is 256 pixels, so 32 tiles. Cells are 32 pixels wide and 16 high: a hall of 2 x 2
    // blocks has 64 x 64 tiles and 16 cols x 32 rows, 512 cells.
    f->tileCols = u16(d->mapWidth * 32);
    f->tileRows = u16(d->mapHeight * 32);
    gMapRoomState->cols = u16(d->mapWidth * 8);
    gMapRoomState->rows = u16(f->tileRows / 2);
    // Must follow cols and rows, which give the number of cells to read.
    MapFixInitCells(d);
    CreateStair(w, d->stairX, d->stairY, MAP_FIX_STAIR_ANGLE);
    if (d->stair2X != 0 || d->stair2Y != 0) CreateStair(w, d->stair2X, d->stair2Y, MAP_FIX_STAIR2_ANGLE);
    AddColliders(w, d->colliders);
    FldTrace("hall built: floor %d room %u record %u side %u spawn (%d, %d) cols %u rows %u", int(gGameState.floor),
             gMapFloorState.room, GetMapFixedDefIndex(), gMapFloorState.entrySide, int(f->spawnX >> 8),
             int(f->spawnY >> 8), gMapRoomState->cols, gMapRoomState->rows);
}

// The upper bound first: a hall smaller than the view keeps the camera at 0.
static s32 ClampCamera(s32 v, s32 hi) {
    if (v > hi) v = hi;
    return v < 0 ? 0 : v;
}

static u8 Task_MapFix_1(void* work, Task*) {
    FieldState* f = gFieldState;
    // The camera closes an eighth of the gap each update: 800 units off, it moves 100. The
    // division drops the rest, so it halts once less than 8 units away.
    f->x += (f->x2 - f->x - FLD_VIEW_OFFSET_X) / 8;
    f->y += (f->y2 - f->y - FLD_VIEW_OFFSET_Y) / 8;
    // 61440 and 40960 are 240 and 160 pixels in 1/256 units, the size of the screen, so the view
    // stops at the hall's right and lower edges.
    f->x = ClampCamera(f->x, s32(f->tileCols) * FLD_TILE_UNITS - 61440);
    f->y = ClampCamera(f->y, s32(f->tileRows) * FLD_TILE_UNITS - 40960);
    TaskPoolUpdate(&static_cast<MapFixWork*>(work)->tasks);
    return 1;
}

static void Task_MapFix_2(void* work) {
    FieldState* f = gFieldState;
    s32 x = f->x >> 8, y = f->y >> 8;
    ScrollBgMapTo(3, x, y);
    ScrollBgMapTo(2, x, y);
    // While the flag is set BG1 stays where it is and only the two back layers follow the camera.
    if (!(gMapRoomState->flags & ROOM_FLAG_BG1_FROZEN)) ScrollBgMapTo(1, x, y);
    TaskPoolDraw(&static_cast<MapFixWork*>(work)->tasks);
}

static void Task_MapFix_3(void* work) {
    MapFixWork* w = static_cast<MapFixWork*>(work);
    // The colliders lie inside this work block, so they must leave the collider pools before its
    // memory goes away.
    for (u8 i = 0; i < w->colliderCount; i++) ColliderUnregister(&w->colliders[i]);
    w->colliderCount = 0;
    if (w->bg3MapLoaded) FreeBgDecompressedMap(3);
    if (w->bg2MapLoaded) FreeBgDecompressedMap(2);
    if (w->bg1MapLoaded) FreeBgDecompressedMap(1);
    w->bg3MapLoaded = w->bg2MapLoaded = w->bg1MapLoaded = 0;
    TaskPoolDestroy(&w->tasks);
    MapFixFreeCells();
}

const TaskDesc gTaskDescMapFix = {"Task_MapFix", Task_MapFix_0, Task_MapFix_1,
                                  Task_MapFix_2, Task_MapFix_3, sizeof(MapFixWork)};

// ---- Stairs ----

u8 IsPlayerWithin(const FldPos* pos, s32 limit) {
    if (!gFieldState) return 0;
    const FldPos& me = gFieldState->actor.fieldPosition;
    s32 dx = pos->x - me.x, dy = pos->y - me.y;
    // Far players are refused before squaring. At the limit 0x8000 squared is 2^30, which still
    // fits in 32 signed bits; larger distances could overflow.
    if (dx < -STAIR_AXIS_LIMIT || dx > STAIR_AXIS_LIMIT || dy < -STAIR_AXIS_LIMIT || dy > STAIR_AXIS_LIMIT) return 0;
    // Height plays no part in the distance, which is why the step-on states also ask for
    // PlayerOnGround.
    return Sqrt8(((dx * dx) >> 8) + ((dy * dy) >> 8)) < limit;
}

static bool PlayerOnGround() {
    const FldPos& me = gFieldState->actor.fieldPosition;
    return me.z == me.ground;
}

static void SetStairState(MapStairWork* w, MapStairFunc f) { w->update = f; }

static bool InEntranceHall() { return gMapFloorState.room == MAP_ROOM_ENTRANCE_HALL; }

static void RaiseRoomFlag(u32 flag, const char* what) {
    // The stair raises its flag on every update while the player stands on it; only the first is
    // traced.
    if (!(gMapRoomState->flags & flag)) FldTrace("stair stepped on: %s", what);
    gMapRoomState->flags |= flag;
}

void MapStairWaitStepOn(MapStairWork* w) {
    // The distance test must come first: it fails without a field state, which PlayerOnGround
    // reads unchecked.
    if (!IsPlayerWithin(&w->obj.fieldPosition, STAIR_STEP_ON_LIMIT) || !PlayerOnGround()) return;
    // The first stair walks the player out of the entrance hall and leads to the next floor from
    // other rooms. The tutorial room treats every exit flag alike and goes to the world.
    if (InEntranceHall())
        RaiseRoomFlag(ROOM_FLAG_WALK_OUT, "walk out");
    else
        RaiseRoomFlag(ROOM_FLAG_EXIT_NEXT_FLOOR, "next floor");
}

void MapStairWaitStepOn2(MapStairWork* w) {
    if (!IsPlayerWithin(&w->obj.fieldPosition, STAIR_STEP_ON_LIMIT) || !PlayerOnGround()) return;
    // The second stair leads back a floor from the entrance hall and down into the world from
    // elsewhere.
    if (InEntranceHall())
        RaiseRoomFlag(ROOM_FLAG_EXIT_PREV_FLOOR, "previous floor");
    else
        RaiseRoomFlag(ROOM_FLAG_ENTER_WORLD, "world");
}

void MapStairWaitApproach(MapStairWork* w) {
    if (!IsPlayerWithin(&w->obj.fieldPosition, STAIR_APPROACH_LIMIT)) return;
    // Both flags stay set until MapStairWaitMessage sees the window closed, so the player cannot
    // reach the stair while the message is up.
    gFieldState->flags |= FIELD_FLAG_FREEZE_PLAYER;
    gMapRoomState->flags |= ROOM_FLAG_TUTORIAL_ACTIVE;
    CreateCardMessageTask(&w->tasks, 0, MAP_FIX_STAIR_MESSAGE);
    FldTrace("stair message %d", MAP_FIX_STAIR_MESSAGE);
    SetStairState(w, MapStairWaitMessage);
}

void MapStairWaitMessage(MapStairWork* w) {
    if (IsMessageWindowOpen()) return;
    gFieldState->flags &= ~u32(FIELD_FLAG_FREEZE_PLAYER);
    gMapRoomState->flags &= ~u32(ROOM_FLAG_TUTORIAL_ACTIVE);
    // Marks the message as seen, so stairs created later start straight in MapStairWaitStepOn.
    gGameState.progression.tutorialFlags |= TUTORIAL_FLAG_MAP_STAIR;
    SetStairState(w, MapStairWaitStepOn);
}

static void Task_MapStair_0(void* work, const void* arg) {
    MapStairWork* w = static_cast<MapStairWork*>(work);
    const MapStairArg* a = static_cast<const MapStairArg*>(arg);
    memset(w, 0, sizeof *w);
    w->obj.fieldPosition = FldPos{a->x, a->y, 0, 0};
    w->obj.angle = a->angle;
    TaskPoolInit(&w->tasks, 1);
    const u32 palette = AssetAddr(ASSET_COMMON_OBJ_PALETTE);
    if (IsRomAddress(palette, 32)) w->palette = LoadObjPalette(GBA_PTR(const void, palette), 32);
    w->tiles = AllocObjTiles(STAIR_TILE_BYTES, nullptr);
    u32 tiles = AssetAddr(ASSET_BTL_AREA_TILES);
    if (w->tiles && IsRomAddress(tiles, STAIR_TILE_BYTES)) SetObjTileSource(w->tiles, GBA_PTR(const void, tiles));
    w->visible = 0;
    // The angle also tells the stairs apart: 173 marks the second. Only the first stair of the
    // exit hall shows the message, and only until its tutorial flag is set.
    if (a->angle == MAP_FIX_STAIR2_ANGLE)
        SetStairState(w, MapStairWaitStepOn2);
    else if (gMapFloorState.room == MAP_ROOM_EXIT_HALL &&
             !(gGameState.progression.tutorialFlags & TUTORIAL_FLAG_MAP_STAIR))
        SetStairState(w, MapStairWaitApproach);
    else
        SetStairState(w, MapStairWaitStepOn);
    // The position handed over lies in this work block, so Task_MapStair_3 replaces it with null
    // before the block goes.
    PortBotStair(a->angle, &w->obj.fieldPosition);
}

static u8 Task_MapStair_1(void* work, Task*) {
    MapStairWork* w = static_cast<MapStairWork*>(work);
    // The message task is updated before the state function, so it has had a turn before
    // MapStairWaitMessage first asks whether its window is open.
    TaskPoolUpdate(&w->tasks);
    if (MapStairFunc f = w->update) f(w);
    return 1;
}

static void Task_MapStair_2(void* work) { TaskPoolDraw(&static_cast<MapStairWork*>(work)->tasks); }

static void Task_MapStair_3(void* work) {
    MapStairWork* w = static_cast<MapStairWork*>(work);
    PortBotStair(w->obj.angle, nullptr);
    ReleaseObjGfx(&w->tiles, &w->palette);
    TaskPoolDestroy(&w->tasks);
}

const TaskDesc gTaskDescMapStair = {"Task_MapStair", Task_MapStair_0, Task_MapStair_1,
                                    Task_MapStair_2, Task_MapStair_3, sizeof(MapStairWork)};

// ---- Mode ----

static void FreePlacements() {
    if (gMapGmkPlacements) EwramFree(gMapGmkPlacements);
    gMapGmkPlacements = nullptr;
}

// A field room handed over to a battle keeps its grid and placements for the
// way back (halls keep no grid). When the battle's event takes the story to
// a hall instead, there is no way back: what the room kept is freed, and the
// hall starts from its own spawn.
static void DropFieldRoomResume() {
    if (!gGameState.fieldResume || !gMapGridStore.cells) return;
    // Clearing the resume first makes Mode_MapFix_0 take the hall's spawn instead of the position
    // saved in the field room.
    ClearFieldResume();
    MapFreeRoom();
    if (gMapGmkPlacements) MapGmkFreePlacements();
}

static void Mode_MapFix_0(s32 arg) {
    PortLog("mode: %s arg %d", gModeMapFix.name, int(arg));
    // Must come before the allocations, which overwrite gMapGmkPlacements and would lose the
    // placements the field room kept.
    DropFieldRoomResume();
    // If the setup stops early for lack of memory, a null sub-state lets Mode_MapFix_1 idle.
    sMapFix.update = nullptr;
    sMapFixEventDelay = 0;
    gFieldState = static_cast<FieldState*>(EwramAlloc(sizeof(FieldState)));
    gMapRoomState = static_cast<MapRoomState*>(EwramAlloc(sizeof(MapRoomState)));
    gMapGmkPlacements = static_cast<MapGmkPlacement*>(EwramAlloc(MAP_GMK_PLACEMENT_COUNT * sizeof(MapGmkPlacement)));
    if (!gFieldState || !gMapRoomState) {
        PortLog("field: no memory for the hall");
        return;
    }
    *gFieldState = FieldState{};
    *gMapRoomState = MapRoomState{};
    // Missing placements alone do not stop the hall; NextPlacement then gives null and no gimmick
    // is created.
    if (gMapGmkPlacements) memset(gMapGmkPlacements, 0, MAP_GMK_PLACEMENT_COUNT * sizeof(MapGmkPlacement));
    UpdateGameWorld();

    u8 room = gMapFloorState.room;
    SetupFieldBgs(room == MAP_ROOM_ENTRANCE_HALL ? 0 : 2);
    SetBackdropColor(0, 0, 0);

    InitFieldState();
    ColliderPoolsInit();
    MapRoomState* r = gMapRoomState;
    r->flags |= ROOM_FLAG_FIXED_ROOM;
    r->nameId = ROOM_NAME_UNKNOWN_PLACE;
    r->roomType = ROOM_TYPE_PLAIN;

    FieldState* f = gFieldState;
    const MapFixedDef* d = GetMapFixedDef();
    // The room task goes first because it sets the spawn, the layers and the grid that the rest of
    // the setup relies on.
    TaskCreate(&f->tasks, &gTaskDescMapFix, d);
    MapFixCreateGimmicks(d && d->gimmicks ? GBA_PTR(const MapFixedGmk, d->gimmicks) : nullptr);
    TaskCreate(&f->tasks2, IsDorran() ? &gTaskDescFldDorran : &gTaskDescFldKeldan, nullptr);
    TaskCreate(&f->tasks, &gTaskDescLockon, nullptr);
    if (gMapFloorState.flags & FLOOR_FLAG_SHOW_FLOOR_NAME) {
        // The flag is used up here, so the floor name shows once and not at every return to the
        // hall.
        gMapFloorState.flags &= u16(~FLOOR_FLAG_SHOW_FLOOR_NAME);
        TaskCreate(&f->tasks, &gTaskDescMapFloor, nullptr);
    }
    if (room == MAP_ROOM_TUTORIAL) TaskCreate(&f->tasks, &gTaskDescMapGmkTutorial, nullptr);
    MapFixCreateCharaTasks();

    if (gGameState.fieldResume) {
        // Back from another mode, the camera aims at the saved position, raised or lowered by its
        // height, rather than at the spawn. A menu cursor other than 255 means the map menu is to
        // be opened again.
        const FldPos& p = gGameState.fieldPosition;
        MapSetCameraTarget(p.x, p.y + p.z);
        if (gGameState.mapMenuCursor != 255) {
            // Bit 0x1000 of the display control register switches the sprite layer; it is off
            // while the menu comes up.
            gDispCnt &= u16(~0x1000);
            TaskCreate(&f->tasks, &gTaskDescMapMenu, nullptr);
            MapFixSetUpdate(MapFixWaitMenu);
        } else {
            MapFixSetUpdate(MapFixMain);
        }
    } else {
        MapSetCameraTarget(f->spawnX, f->spawnY);
        MapFixSetUpdate(MapFixMain);
    }
    // Needs both the target set above and the layers loaded by the room task. Without the jump the
    // view would glide in from the old camera position.
    MapFixSnapCamera();
    // Only now, since the branch above still reads the resume data.
    ClearFieldResume();
    SeedRandom(gFrameCounter);
    if (d) m4aSongNumStartOrContinue(d->song);
    if (gMapFloorState.flags & FLOOR_FLAG_WARP_IN) {
        gMapFloorState.flags &= u16(~FLOOR_FLAG_WARP_IN);
        MosaicStartIn(16, 15);
    }
    FadeStartIn(FADE_MODE_BLACK, 16);
}

static void Mode_MapFix_1() {
    if (sMapFix.update) sMapFix.update();
    UpdatePlayTime();
}

static void Mode_MapFix_2() {
    // Tasks end before anything is freed: gimmick tasks were given pointers into the placements,
    // and the room task's end frees the cells. After a failed setup there is nothing to destroy,
    // and only what was allocated is freed.
    if (gFieldState && gMapRoomState) DestroyMapField();
    FreePlacements();
    if (gFieldState) EwramFree(gFieldState);
    if (gMapRoomState) EwramFree(gMapRoomState);
    gFieldState = nullptr;
    gMapRoomState = nullptr;
    sMapFix.update = nullptr;
}

const Mode gModeMapFix = {"Mode_MapFix", Mode_MapFix_0, Mode_MapFix_1, Mode_MapFix_2};

// ---- Sub-states ----

static const MapFixedGmk* CurrentGimmicks() {
    const MapFixedDef* d = GetMapFixedDef();
    return d && d->gimmicks ? GBA_PTR(const MapFixedGmk, d->gimmicks) : nullptr;
}

void MapFixMain() {
    FieldState* f = gFieldState;
    MapRoomState* r = gMapRoomState;
    // Walking out comes before the other exits. The field keeps updating without a fade, so the
    // player can still move out of view.
    if (r->flags & ROOM_FLAG_WALK_OUT) {
        MapFixSetUpdate(MapFixWaitWalkOut);
        UpdateMapField();
        DrawMapField();
        return;
    }
    // The leaving state runs at once but only draws until the fade has ended. The room, not the
    // flag, chooses the state; that state then looks at ROOM_FLAG_ENTER_WORLD.
    if (r->flags & (ROOM_FLAG_ENTER_WORLD | ROOM_FLAG_EXIT_NEXT_FLOOR | ROOM_FLAG_EXIT_PREV_FLOOR)) {
        FadeStartOut(FADE_MODE_BLACK, 16);
        switch (gMapFloorState.room) {
            case MAP_ROOM_EXIT_HALL: MapFixSetUpdateAndRun(MapFixLeaveExitHall); return;
            case MAP_ROOM_ENTRANCE_HALL: MapFixSetUpdateAndRun(MapFixLeaveEntranceHall); return;
            default: MapFixSetUpdateAndRun(MapFixEnterMapFld); return;
        }
    }
    if (f->flags & FIELD_FLAG_ROOM_CREATE) {
        MapFixSetUpdateAndRun(MapFixWaitRoomCreate);
        return;
    }
    if (r->flags & ROOM_FLAG_SAVE_MENU_OPEN) {
        MapFixSetUpdateAndRun(MapFixWaitMenu);
        return;
    }
    // START opens the map menu only after the room-creation tutorial, and not during a fade, while
    // the player is frozen or once an enemy was struck.
    if (!FadeIsActive() && (gGameState.progression.tutorialFlags & TUTORIAL_FLAG_ROOM_CREATE) &&
        !(f->flags & (FIELD_FLAG_FREEZE_PLAYER | FIELD_FLAG_ROOM_CREATE)) && !(r->flags & ROOM_FLAG_ENEMY_STRUCK) &&
        (GetKeysPressed() & START_BUTTON)) {
        TaskCreate(&f->tasks, &gTaskDescMapMenu, nullptr);
        MapFixSetUpdateAndRun(MapFixWaitMenu);
        return;
    }
    UpdateMapField();
    DrawMapField();
    ColliderUpdateAll();
}

void MapFixWaitWalkOut() {
    // The hall keeps running until the flag is cleared, which marks the end of the walk.
    if (gMapRoomState->flags & ROOM_FLAG_WALK_OUT) {
        UpdateMapField();
        DrawMapField();
        return;
    }
    FadeStartOut(FADE_MODE_ADD_WHITE, 60);
    FadeLock();
    // Without this flag MapFixLeaveEntranceHall would take the walk for the stair to the previous
    // floor.
    gMapRoomState->flags |= ROOM_FLAG_ENTER_WORLD;
    MapFixSetUpdateAndRun(MapFixLeaveEntranceHall);
}

// A stair to a floor the story does not have keeps the player in the hall,
// at its own point.
static void RefuseFloorMove(int floor) {
    PortLog("field: the stair leads to floor %d, which the story lacks; the hall is shown again", floor);
    // With no entry side PlaceSpawn takes the hall's own point, away from the stair that was
    // refused.
    gMapFloorState.entrySide = MAP_DOOR_SIDE_NONE;
    MapFixSetUpdate(MapFixHandedOver);
    RequestMapMode();
}

static bool FloorExists(int floor) {
    // Takes an int so that the floor below 0 arrives as -1 and is refused.
    return floor >= 0 && floor < (IsDorran() ? DORRAN_FLOOR_COUNT : GAME_FLOOR_COUNT);
}

void MapFixLeaveEntranceHall() {
    DrawMapField();
    // Until the fade ends the field is drawn but not updated, so nothing moves and no flag changes
    // here.
    if (FadeIsActive()) return;
    MapRoomState* r = gMapRoomState;
    if (!(r->flags & ROOM_FLAG_ENTER_WORLD)) {
        int to = gGameState.floor - 1;
        if (!FloorExists(to)) return RefuseFloorMove(to);
        FldTrace("stair to the previous floor %d", to);
        MapFixSetUpdate(MapFixHandedOver);
        // Stored before the move, while the current floor is still the one being left.
        StoreMapFloorState();
        GoToPreviousFloor();
        RequestMapMode();
        return;
    }
    if (u8(gGameState.floor) == GetProgressFloor()) {
        gGameState.flags &= ~u32(GAME_FLAG_FRIENDS_SAVED);
        u16& friends = gGameState.progression.friendFlags;
        // Bits 2 to 6 come from the saved flags and the others stay: 0x43 with saved 0x14 gives
        // 0x17. This happens only on the floor the story has reached.
        friends = u16((friends & ~SAVED_FRIEND_BITS) | (gGameState.progression.savedFriendFlags & SAVED_FRIEND_BITS));
    }
    u8 world = gMapFloorState.world;
    // World 13 starts its event on every visit, as the entry-done flag is not asked.
    if (world == 13) {
        MapFixSetUpdate(MapFixHandedOver);
        RequestEventMode(133);
        return;
    }
    if (world == 0) {
        FldTrace("stair to world select");
        // On the way back the player appears beside the first stair.
        gMapFloorState.entrySide = 0;
        MapFixSetUpdate(MapFixHandedOver);
        ModeRequest(&gModeWorldselect, 0);
        return;
    }
    if (!(gMapFloorState.flags & FLOOR_FLAG_ENTRY_EVENT_DONE) && WorldEntryEvent(world) != MAP_FIX_NO_EVENT) {
        // The wait counts 59 frames down to 0, and the next frame requests the event.
        sMapFixEventDelay = MAP_FIX_EVENT_DELAY;
        MapFixSetUpdate(MapFixWaitWorldEvent);
        return;
    }
    FldTrace("stair into world %u", world);
    MapFixSetUpdate(MapFixHandedOver);
    EnterFloorWorld();
    RequestMapMode();
}

void MapFixWaitWorldEvent() {
    if (sMapFixEventDelay > 0) {
        sMapFixEventDelay--;
        return;
    }
    u8 event = GetWorldEntryEventId();
    FldTrace("world entry event %u", event);
    MapFixSetUpdate(MapFixHandedOver);
    RequestEventMode(event);
}

void MapFixLeaveExitHall() {
    DrawMapField();
    if (FadeIsActive()) return;
    if (gMapRoomState->flags & ROOM_FLAG_ENTER_WORLD) {
        MapFixSetUpdate(MapFixHandedOver);
        if (gMapFloorState.world == 13) {
            FldTrace("stair down to the mini-game");
            // On the way back the player appears beside the second stair, the one just taken.
            gMapFloorState.entrySide = 1;
            ModeRequest(&gModeBramble, 2);
            return;
        }
        FldTrace("stair down into world %u", gMapFloorState.world);
        EnterFloorWorld();
        ModeRequest(&gModeMapFld, 0);
        return;
    }
    bool cleared = (gMapFloorState.flags & FLOOR_FLAG_CLEARED) != 0;
    u8 e = GetFloorEventId();
    // A floor with a leaving event is left through that event the first time; the stair itself
    // moves on only for cleared floors and those without an event.
    if (!cleared && e != MAP_FIX_NO_EVENT) {
        FldTrace("floor-leaving event %u", e);
        MapFixSetUpdate(MapFixHandedOver);
        RequestEventMode(e);  // its end clears the floor
        return;
    }
    int to = gGameState.floor + 1;
    // Tested before the floor is marked cleared, so a refused move leaves the flag and the
    // progress unchanged.
    if (!FloorExists(to)) return RefuseFloorMove(to);
    if (!cleared) {
        // Done once for each floor: on later visits the flag is set and progress does not advance
        // again.
        gMapFloorState.flags |= FLOOR_FLAG_CLEARED;
        SetFloorPipwickFlags();
        gMapFloorState.progress++;
    }
    FldTrace("stair to the next floor %d", to);
    MapFixSetUpdate(MapFixHandedOver);
    // Must follow the changes above, so that the stored state holds the cleared flag and the new
    // progress.
    StoreMapFloorState();
    GoToNextFloor();
    RequestMapMode();
}

void MapFixEnterMapFld() {
    DrawMapField();
    if (FadeIsActive()) return;
    FldTrace("into the floor's world from room %u", gMapFloorState.room);
    MapFixSetUpdate(MapFixHandedOver);
    EnterFloorWorld();
    ModeRequest(&gModeMapFld, 0);
}

void MapFixWaitMenu() {
    if (MapRunFieldWhile(MapMenuOpen())) return;
    MapRestoreBg0();
    // The hall's gimmicks are placed again from the record once the menu has closed, before normal
    // play goes on.
    MapFixCreateGimmicks(CurrentGimmicks());
    MapFixSetUpdateAndRun(MapFixMain);
}

void MapFixWaitRoomCreate() {
    FieldState* f = gFieldState;
    // Asked first, so leaving wins even if the room-creation flag is still set.
    if (f->flags & FIELD_FLAG_EXIT_ROOM) {
        FadeStartOut(FADE_MODE_BLACK, 16);
        MapFixSetUpdateAndRun(MapFixEnterMapFld);
        return;
    }
    if (f->flags & FIELD_FLAG_ROOM_CREATE) {
        UpdateMapField();
        DrawMapField();
        ColliderUpdateAll();
        return;
    }
    // Blending goes off and BG0 gets priority 0, the front, before the gimmicks return and
    // MapFixMain takes over.
    gBldCnt = 0;
    SetBgPriority(0, 0);
    MapFixCreateGimmicks(CurrentGimmicks());
    MapFixSetUpdateAndRun(MapFixMain);
}
