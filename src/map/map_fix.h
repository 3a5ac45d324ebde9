#pragma once
// The fixed halls: the entrance hall (254), the exit hall (253) and the
// tutorial room (252) are drawn from ready-made block maps of a cartridge
// record instead of being generated. This header holds the record, its
// walkable cell grid, its camera, its placed gimmicks and the hall mode with
// its stairs.
#include <cstddef>

#include "btl/btl_collider.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "mode.h"
#include "sprite.h"
#include "taskpool.h"

struct MapCell;

#define MAP_FIXED_DEF_COUNT 6
#define MAP_FIX_CELL_LIMIT 3072  // the grid's room
#define MAP_FIX_COLLIDER_LIMIT 5
#define MAP_FIX_GMK_LIMIT 14      // placements left beside the save point and the warp
#define MAP_FIX_STAIR_ANGLE 45    // the first stair
#define MAP_FIX_STAIR2_ANGLE 173  // the second stair
#define MAP_FIX_SPAWN_DX 3072     // spawn beside a stair: 12 pixels across,
#define MAP_FIX_SPAWN_DY 2048     // 8 pixels down (up from the second)
#define MAP_FIX_EVENT_DELAY 59
#define MAP_FIX_NO_EVENT 255
#define MAP_FIX_STAIR_MESSAGE 167

// Cartridge addresses of the six hall records.
// clang-format off
#define MAP_FIXED_DEF_ADDRS \
    { 0x09833664u, 0x0983370Cu, 0x098337C0u, 0x09833868u, 0x098338F8u, 0x0983394Cu }
// clang-format on

// A hall record (cartridge, 84 bytes). Addresses are GBA addresses, 0 = none.
struct MapFixedDef {
    u32 palette;
    u16 paletteSize;
    u16 pad_06;
    u32 tiles;  // BG3 and BG2
    u16 tilesSize;
    u16 pad_0e;
    u32 tiles2;  // BG1
    u16 tilesSize2;
    u16 pad_16;
    u32 map3;                // block table of LZ77 blocks, always present
    u32 map2;                // 0: BG2 off
    u32 map;                 // 0: BG1 off
    u8 mapWidth, mapHeight;  // in 256-pixel blocks
    u16 pad_26;
    u32 cellTypes;  // one MapCellType byte per cell, row-major
    u32 gimmicks;   // MapFixedGmk list
    u32 colliders;  // MapFixedCollider list
    u16 song;
    u16 pad_36;
    s32 stairX, stairY;
    s32 stair2X, stair2Y;  // both 0: no second stair
    s32 spawnX, spawnY;
    u8 rawTiles;  // non-zero: tiles stored raw, else LZ77
    u8 pad_51[3];
};
static_assert(offsetof(MapFixedDef, tiles2) == 16);
static_assert(offsetof(MapFixedDef, map3) == 24);
static_assert(offsetof(MapFixedDef, mapWidth) == 36);
static_assert(offsetof(MapFixedDef, cellTypes) == 40);
static_assert(offsetof(MapFixedDef, colliders) == 48);
static_assert(offsetof(MapFixedDef, song) == 52);
static_assert(offsetof(MapFixedDef, stairX) == 56);
static_assert(offsetof(MapFixedDef, spawnX) == 72);
static_assert(offsetof(MapFixedDef, rawTiles) == 80);
static_assert(sizeof(MapFixedDef) == 84);

#define MAP_FIXED_GMK_END 255
struct MapFixedGmk {
    u8 defIndex;  // into gMapGmkDefs; 255 ends the list
    u8 unused[3];
    s32 x, y;
};
static_assert(sizeof(MapFixedGmk) == 12);

struct MapFixedCollider {
    u16 radius;  // 0 ends the list
    u16 unused;
    s32 x, y;
};
static_assert(sizeof(MapFixedCollider) == 12);

// ---- Cells, camera, gimmicks ----

// The current hall's record, or null when the cartridge holds none there.
const MapFixedDef* GetMapFixedDef();
// The record of table entry `index` (0-5), null when unreadable.
const MapFixedDef* GetMapFixedDefAt(u8 index);
// Table entry of the current room (rules by room, story and floor).
u8 GetMapFixedDefIndex();

// Builds the grid from the record's cell types (gMapRoomState cols x rows);
// refused (no grid) for a hall above the grid's room or without types.
u8 MapFixInitCells(const MapFixedDef* def);
void MapFixFreeCells();
MapCell* MapFixCellAt(s16 x, s16 y);
MapCell* MapFixGetCell(s16 x, s16 y);
void MapFixLoadCellTypes(const u8* src);
void MapFixSnapCamera();
void MapFixCreateGimmicks(const MapFixedGmk* list);
void MapFixRestoreBg1();
// One block-map layer of a hall record: attached to `bg` decompressed, or
// 0 (one log line) when it does not decode.
u8 MapFixLoadLayer(s32 bg, u32 map, u8 width, u8 height);

// ---- The hall mode and its stairs ----

struct MapFixWork {
    u8 colliderCount;
    Collider colliders[MAP_FIX_COLLIDER_LIMIT];
    TaskPool tasks;  // the stairs
    u8 bg3MapLoaded, bg2MapLoaded, bg1MapLoaded;
};

struct MapStairArg {
    s32 x, y;
    u8 angle;
};

struct MapStairWork;
typedef void (*MapStairFunc)(MapStairWork*);
struct MapStairWork {
    FldObj obj;
    GbaPtr<ObjPalette> palette;
    GbaPtr<ObjTiles> tiles;
    u8 visible;
    GbaPtr<void(MapStairWork*)> update;
    TaskPool tasks;  // its message
};

extern const TaskDesc gTaskDescMapFix;
extern const TaskDesc gTaskDescMapStair;
extern const u8 gWorldEntryEvents[14];
extern const u8 gKeldanFloorEvents[13];
extern const u8 gDorranFloorEvents[12];

void MapFixSetUpdate(ModeFunc f);
void MapFixSetUpdateAndRun(ModeFunc f);
ModeFunc MapFixGetUpdate();
u8 GetWorldEntryEventId();
u8 GetFloorEventId();
void MapFixCreateCharaTasks();
u8 IsPlayerWithin(const FldPos* pos, s32 limit);

// Sub-states (exposed for the harness and tests).
void MapFixMain();
void MapFixWaitWalkOut();
void MapFixLeaveEntranceHall();
void MapFixLeaveExitHall();
void MapFixEnterMapFld();
void MapFixWaitWorldEvent();
void MapFixWaitMenu();
void MapFixWaitRoomCreate();

// Stair states.
void MapStairWaitStepOn(MapStairWork* w);
void MapStairWaitStepOn2(MapStairWork* w);
void MapStairWaitApproach(MapStairWork* w);
void MapStairWaitMessage(MapStairWork* w);
