#pragma once
// The cell grid of a generated room, its platforms and doors, the room forms
// and the per-world room definitions read from the cartridge.
//
// A room is cols x rows cells (rows is always 64, cols at most 48), row-major,
// in one EWRAM block sized for MAP_GRID_CELLS cells. While no grid exists
// every query answers "outside the room".
#include <cstddef>

#include "gba/ptr.h"
#include "gba/types.h"
#include "map/map_floor.h"
#include "map_tables.h"  // gCellMasks, gMapRoomDefs

#define MAP_GRID_CELLS 3072
#define MAP_ROOM_ROWS 64
#define MAP_MAX_COLS (MAP_GRID_CELLS / MAP_ROOM_ROWS)
#define MAP_PLATFORM_COUNT 12
#define MAP_DOOR_COUNT 4
#define MAP_BG_BUFFER_SIZE 6144  // three 32 x 32 tilemaps
#define MAP_WORLD_COUNT 14

// Heights (8.8, larger is lower): nothing above, nothing below.
#define MAP_Z_NONE_ABOVE (-0x100000)
#define MAP_Z_NONE_BELOW 0x100000
#define MAP_Z_ROW 4096  // one cell row of height
#define MAP_PLATFORM_UNUSED 0x100000

enum MapCellType : u8 {
    MAP_CELL_TYPE_FLOOR = 0,
    MAP_CELL_TYPE_BACK_WALL_TOP = 1,
    MAP_CELL_TYPE_BACK_WALL_BASE = 2,
    MAP_CELL_TYPE_LEFT_WALL_TOP = 3,
    MAP_CELL_TYPE_LEFT_WALL_BASE = 4,
    MAP_CELL_TYPE_RIGHT_WALL_TOP = 5,
    MAP_CELL_TYPE_RIGHT_WALL_BASE = 6,
    MAP_CELL_TYPE_BACK_WALL_FACE = 7,
    MAP_CELL_TYPE_LEFT_WALL_FACE = 8,
    MAP_CELL_TYPE_RIGHT_WALL_FACE = 9,
    MAP_CELL_TYPE_NONE = 10,
    MAP_CELL_TYPE_UNSET = 11,
};

enum MapCellFlag : u16 {
    MAP_CELL_FLOOR_MARK_MASK = 0x3,  // 1 = second floor look, 2 = third
    MAP_CELL_FLAG_EDGE_LEFT = 0x4,
    MAP_CELL_FLAG_EDGE_RIGHT = 0x8,
    MAP_CELL_FLAG_CORNER = 0x10,
    MAP_CELL_FLAG_STAIRS = 0x20,
    MAP_CELL_FLAG_JUMP_PAD = 0x40,
    MAP_CELL_FLAG_CHEST = 0x80,
    MAP_CELL_FLAG_GMK_RESERVED = 0x100,
    MAP_CELL_FLAG_OCCUPIED = 0x200,  // counts as taken for the free-floor searches
    MAP_CELL_FLAG_DOOR_WALL = 0x400,
    MAP_CELL_FLAG_KEEP_CLEAR = 0x800,
};

#define MAP_BG3_PIECE_UNSET 7

typedef u8 MapCellMask[8];  // one byte per pixel row of an 8 x 8 tile, bit 7 leftmost

struct MapCell {
    u16 flags;
    u8 type;
    u8 bg3Piece, bg2Piece, bg1Piece;
    s32 upperZ, lowerZ;
    GbaPtr<const u8> maskTable;                // 8 indices into gCellMasks, one per tile of the cell
    GbaPtr<const u16> bg3Map, bg2Map, bg1Map;  // first entry of the cell's piece in each sheet
};
static_assert(sizeof(MapCell) == 32);
static_assert(offsetof(MapCell, type) == 2);
static_assert(offsetof(MapCell, bg1Piece) == 5);
static_assert(offsetof(MapCell, upperZ) == 8);
static_assert(offsetof(MapCell, lowerZ) == 12);
static_assert(offsetof(MapCell, maskTable) == 16);
static_assert(offsetof(MapCell, bg1Map) == 28);

struct MapPlatform {
    u16 left, right;  // first column and one past the last of the outline
    s32 z;            // MAP_PLATFORM_UNUSED while the record is free
    u8 hasStairs;
    u16 x, y;  // stair cell, or the jump spot once marked
    u8 spotType;
    s32 spotUpperZ, spotLowerZ;
};
static_assert(sizeof(MapPlatform) == 24);
static_assert(offsetof(MapPlatform, z) == 4);
static_assert(offsetof(MapPlatform, x) == 10);
static_assert(offsetof(MapPlatform, spotType) == 14);
static_assert(offsetof(MapPlatform, spotUpperZ) == 16);

// DoorFlag and MapDoorSide: map/map_floor.h (the floor graph gives them).
struct MapDoor {
    u16 flags;
    u16 cellX, cellY;  // the wall cell that holds the door
    u8 side;
    u8 room;  // the room behind it, 255 none
};
static_assert(sizeof(MapDoor) == 8);
static_assert(offsetof(MapDoor, side) == 6);

// A room form: the ranges the generator draws from (cartridge record).
struct MapFormDef {
    u8 layout;  // 0-7; larger values build as layout 3
    u8 minWidth, maxWidth;
    u8 minHeight, maxHeight;  // height step from one platform to the next, rows
    u8 minDepth, maxDepth;    // rows from a platform's back outline to its front
    u8 unused;
};
static_assert(sizeof(MapFormDef) == 8);
#define MAP_FORM_DEFS_ADDR 0x09829BC8u
#define MAP_FORM_COUNT 28   // forms 0-27: the room shapes' forms and the launcher's 15-27
#define MAP_FORM_RANDOM 16  // picks one of forms 0-14

// A world's room definition (cartridge record; every field an address into
// the cartridge, or 0 where the text allows none).
struct MapRoomDef {
    u32 palette;
    u16 paletteSize;
    u16 pad_06;
    u32 tiles;
    u16 tilesSize;
    u16 pad_0e;
    u32 tiles2;
    u16 tilesSize2;
    u16 pad_16;
    u32 map3;  // BG3 piece sheet
    u32 map2;  // BG2 piece sheet
    u32 map;   // BG1 piece sheet
    u32 layer1DecorRules;
    u32 layer2DecorRules;
    u32 tileAnims;
    u32 keldanEvents;  // 4-byte event-step records of each story
    u32 dorranEvents;
    u16 song;
    u16 pad_3a;
};
static_assert(sizeof(MapRoomDef) == 60);

// The cartridge address of a world's room definition: the cartridge's own
// table's entry when it was found, else the data layer's; 0 for no world.
u32 MapRoomDefAddr(u8 world);
extern const struct RomTableShape gMapRoomDefTableShape;
static_assert(offsetof(MapRoomDef, tiles2) == 16);
static_assert(offsetof(MapRoomDef, map3) == 24);
static_assert(offsetof(MapRoomDef, map) == 32);
static_assert(offsetof(MapRoomDef, tileAnims) == 44);
static_assert(offsetof(MapRoomDef, dorranEvents) == 52);
static_assert(offsetof(MapRoomDef, song) == 56);

extern MapFormDef gMapForm;

// The grid's storage (map_grid.cpp owns it); read through the lookups.
struct MapGridStore {
    MapCell* cells;  // null while no grid exists
    u16 cols, rows;
};
extern MapGridStore gMapGridStore;

// The cell, or null outside the grid or while none exists.
inline MapCell* MapCellAt(s16 x, s16 y) {
    const MapGridStore& g = gMapGridStore;
    if (!g.cells || x < 0 || y < 0 || x >= g.cols || y >= g.rows) return nullptr;
    return &g.cells[y * g.cols + x];
}
inline MapCell* MapGetCell(s16 x, s16 y) { return MapCellAt(x, y); }
MapPlatform* GetMapPlatform(u8 index);  // 0-11
MapDoor* MapGetDoor(u8 side);           // 0-3
u16 MapGetCols();
u16 MapGetRows();
u16 MapGetTopRow();
u16 MapGetBottomRow();
const MapRoomDef* MapGetRoomDef();  // null while no room is loaded
const u8* GetMapRoomEvent(u8 step);
void* GetMapBgBuffer();

// Loads gMapForm; form 16 draws one of forms 0-14. A form the grid cannot
// hold is refused (logged): gMapForm is cleared and the result is 0.
u8 LoadMapForm(u8 form);
// 1 when the form can build a room: widths within the grid, no maximum below
// its minimum, enough columns for its layout.
u8 MapFormIsValid(const MapFormDef* form);
u16 GetRandomMapWidth();

const u8* GetCellMaskTable(u8 type);
const u8* GetCellMaskBlock(const u8* maskTable, u16 px, u16 py);
u8 MapCellMaskBitAt(const MapCell* cell, s32 x, s32 y);
void MapCellSetType(MapCell* cell, u8 type, s32 upperZ);
u8 MapCellIsUnbounded(s16 x, s16 y);
u8 MapCellHasType(s16 x, s16 y, u8 type);

// The generator's side: storage, the room's size and row bounds, and the
// draw every generation step takes (counted for developer checks).
u8 MapAllocGrid(u16 cols, u16 rows);  // cells and platforms reset; 0 when refused or out of memory
void MapFreeGrid();
u8 MapAllocBgBuffer();
void MapFreeBgBuffer();
void MapSetGridSize(u16 cols, u16 rows);
void MapSetRowBounds(u16 top, u16 bottom);
void MapSetRoomDef(const MapRoomDef* def);
void MapInitCell(MapCell* cell);
void MapInitPlatform(MapPlatform* p);
extern u32 gMapDrawCount;
u16 MapRandom();
