#pragma once
// Gimmicks of a generated room: the kinds, the list of placements that is
// their lasting record (tasks end on every interruption and are made again
// from it), the budgets, the fourteen spot finders over the cell grid, the
// order of placement and draws, and the field pass that keeps gimmick tasks
// alive while the save menu is open.
#include <cstddef>

#include "game_state.h"  // FldPos
#include "gba/ptr.h"
#include "gba/types.h"
#include "taskpool.h"

#define MAP_GMK_PLACEMENT_COUNT 16
#define MAP_GMK_TILE_BUDGET 512
#define MAP_GMK_PALETTE_LIMIT 5  // a new palette only while the count is at most this
#define MAP_GMK_KIND_COUNT 67
#define MAP_GMK_WORLD_KIND_COUNT 7
#define MAP_GMK_FINDER_COUNT 14
#define MAP_GMK_JUMP_TILES 76
#define MAP_GMK_CELL_BLOCKED 0x960  // stairs, jump pad, reserved, keep clear

enum GmkFlag : u16 {
    GMK_FLAG_DESTROYED = 1,
    GMK_FLAG_USED = 2,
    GMK_FLAG_TOGGLED = 4,
    GMK_FLAG_HAS_ENEMY = 8,
};

enum MapGmkFinder : u8 {
    MAP_GMK_FIND_FLOOR_2X2 = 0,
    MAP_GMK_FIND_LEFT_WALL_BASE_2X3 = 1,
    MAP_GMK_FIND_RIGHT_WALL_BASE_2X3 = 2,
    MAP_GMK_FIND_BACK_WALL_BASE_2X3 = 3,
    MAP_GMK_FIND_LEFT_WALL_FACE_3X3 = 4,
    MAP_GMK_FIND_RIGHT_WALL_FACE_3X3 = 5,
    MAP_GMK_FIND_LEFT_WALL_TOP_2X2 = 6,
    MAP_GMK_FIND_BACK_WALL_TOP_1X2 = 7,
    MAP_GMK_FIND_RIGHT_WALL_TOP_2X2 = 8,
    MAP_GMK_FIND_FLOOR_3X3 = 9,
    MAP_GMK_FIND_LEFT_WALL_BASE_1X4 = 10,
    MAP_GMK_FIND_FLOOR_4X4 = 11,
    MAP_GMK_FIND_FLOOR_5X5 = 12,
    MAP_GMK_FIND_BASE_FLOOR_2X2 = 13,
};

// One gimmick kind (program data; cartridge references as addresses).
struct MapGmkDef {
    u32 palette;  // 32 bytes
    u32 tiles;
    u16 tilesSize;  // bytes; tilesSize / 32 sprite tiles
    u32 gfxTable;
    u32 anims;
    u8 ownTiles;  // 0: instances with the same tiles share one block
    u8 spotFinder;
    s16 offsetX, offsetY, offsetZ;  // pixels
    u16 radius, height;             // pixels
    u16 hitSong;
    const TaskDesc* desc;
};

// One placed gimmick (EWRAM).
struct MapGmkPlacement {
    u16 flags;  // GmkFlag
    FldPos pos;
    GbaPtr<const MapGmkDef> def;
};
static_assert(offsetof(MapGmkPlacement, pos) == 4);
static_assert(offsetof(MapGmkPlacement, def) == 20);
static_assert(sizeof(MapGmkPlacement) == 24);

extern const MapGmkDef gMapGmkDefs[MAP_GMK_KIND_COUNT];
// Kind `kind`'s record (the cartridge's when its table was found), null past the kinds.
const MapGmkDef* MapGmkKindDef(u32 kind);
// The kind a record of either table is, or -1.
int MapGmkKindOf(const MapGmkDef* def);
extern const struct RomTableShape gMapGmkKindTableShape;
extern const MapGmkDef gWorldMapGmkDefs[MAP_GMK_WORLD_KIND_COUNT];
extern const MapGmkDef gMapGmk01Def, gMapGmkBarrelDef, gMapGmk04Def, gMapGmk05Def, gMapGmk06Def;

// The array of 16 (null while no room is furnished); the fixed halls fill it too.
extern MapGmkPlacement* gMapGmkPlacements;
u8 MapGmkGetCount();
u16 MapGmkGetTileCount();
u8 MapGmkGetPaletteCount();
// Takes the array (once) and empties the list and the budgets; 0 without memory.
u8 MapGmkBeginPlacements();
// Appends a placement; null once 16 are in use (logged).
MapGmkPlacement* MapGmkAddPlacement(const MapGmkDef* def, u16 flags, const FldPos* pos);
// Sprite tiles and palettes promised to gimmicks.
void MapGmkChargeBudget(u16 tiles, u8 palettes);

// Field modes.
void MapGmkInitRoom();
void MapGmkCreateTasks();
void MapGmkFree();
void MapGmkFreePlacements();
u16 MapGmkGetFreeTiles();
u8 GetRandomMapGmkIndex(u8 slot);

// Furnishing steps (each also on its own for tests and the fixed halls).
void MapGmkReserveJump();
void MapGmkPlaceGmk01();
void MapGmkPlaceGmk04();
void MapGmkPlacePomkin();
void MapGmkPlaceRandomGimmicks();
void MapGmkPlaceWorldGimmicks();

// Spot finders: 1 and the position written (footprint reserved), else 0.
typedef u8 MapGmkSpotFunc(FldPos* pos);
extern MapGmkSpotFunc* const gMapGmkSpotFuncs[MAP_GMK_FINDER_COUNT];
u8 MapGmkFindSpot(FldPos* pos, u8 finder);

// Cell queries of the finders.
const void* MapCellAtPos(s32 x, s32 y);
u8 MapCellIsFreeOfType(s16 column, s16 row, u8 type);
u8 MapAreaIsFreeOfType(s16 column, s16 row, u8 w, u8 h, u8 type);
u8 MapCellHeightExceeds(s16 column, s16 row, u16 n);
void MapReserveArea(s16 column, s16 row, u8 w, u8 h);
u16 MapRowsToWallBase(s16 column, s16 row);
u8 MapWallFaceIsUnreserved(s16 column, s16 row, u8 w);
u8 MapGmkIsAreaSparse(s16 column, s16 row);
u8 MapGmkIsPaletteUnused(u32 palette);
u8 MapGmkNeedsTiles(u8 ownTiles, u32 tiles);

// "gmk: replace" lines: TAVRO_GMKLOG, read on first use; tests switch it here.
void MapGmkSetLog(u8 on);

// The platform layer's hooks.
const TaskDesc* PortMapKeepGmkDesc(const TaskDesc* desc);
void PortMapUpdateFieldTasks();
void PortMapReplaceFixedGimmicks();

// Task descriptors of the gimmicks.
extern const TaskDesc gTaskDescMapGmkGP00, gTaskDescMapGmkGP01, gTaskDescMapGmkGP02, gTaskDescMapGmkGP03,
    gTaskDescMapGmkGP04, gTaskDescMapGmkGP05, gTaskDescMapGmkGP06, gTaskDescMapGmkGP07, gTaskDescMapGmkGP08,
    gTaskDescMapGmkGP09, gTaskDescMapGmk00, gTaskDescMapGmk01, gTaskDescMapGmkBarrel, gTaskDescMapGmk04,
    gTaskDescMapGmk05, gTaskDescMapGmk06, gTaskDescMapGmkJump, gTaskDescMapGmkDmy;
// The tutorial room's door (made by the fixed-hall mode, no argument).
extern const TaskDesc gTaskDescMapGmkTutorial;
