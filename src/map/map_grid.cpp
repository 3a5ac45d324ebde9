// The generated room's cell grid: storage, lookups, wall masks, room forms
// and the current world's room definition.
#include "map_grid.h"

#include <cstring>

#include "game_state.h"
#include "gba/divide.h"
#include "gba/memory.h"
#include "heap.h"
#include "map/map_floor.h"
#include "port/port.h"
#include "random.h"

// Holds the generated room's cells, platforms and doors in EWRAM and answers lookups on them, next
// to the chosen room form and the current room definition. LoadMapForm fills gMapForm, from which
// GetRandomMapWidth draws a width; MapAllocGrid makes the storage. MapAllocGrid does not record
// the size, so MapSetGridSize must be given the same numbers before MapCellAt can find the right
// cells. A cell's type picks its mask table, which MapCellMaskBitAt follows down to a single
// pixel.
MapFormDef gMapForm;
u32 gMapDrawCount;

MapGridStore gMapGridStore;
static MapPlatform* sMapPlatforms;
static MapDoor* sMapDoors;
static void* sMapBgBuffer;
static u16 sMapTopRow, sMapBottomRow;
static const MapRoomDef* sMapRoomDef;

#define MASK_ROW_CLEAR 10
#define MASK_ROW_SET 11

u16 MapRandom() {
    gMapDrawCount++;
    return GetRandom();
}

MapPlatform* GetMapPlatform(u8 index) { return sMapPlatforms ? &sMapPlatforms[index] : nullptr; }
MapDoor* MapGetDoor(u8 side) { return sMapDoors ? &sMapDoors[side] : nullptr; }
u16 MapGetCols() { return gMapGridStore.cols; }
u16 MapGetRows() { return gMapGridStore.rows; }
u16 MapGetTopRow() { return sMapTopRow; }
u16 MapGetBottomRow() { return sMapBottomRow; }
const MapRoomDef* MapGetRoomDef() { return sMapRoomDef; }
void* GetMapBgBuffer() { return sMapBgBuffer; }

// The list of the room's world; in the halls, where no room is built, the
// current world's.
const u8* GetMapRoomEvent(u8 step) {
    const MapRoomDef* def = sMapRoomDef;
    if (!def) {
        u8 world = gMapFloorState.world;
        if (world >= MAP_WORLD_COUNT || !IsRomAddress(MapRoomDefAddr(world), sizeof(MapRoomDef), 4)) return nullptr;
        def = GBA_PTR(const MapRoomDef, MapRoomDefAddr(world));
    }
    u32 list = (gGameState.flags & GAME_FLAG_DORRAN) ? def->dorranEvents : def->keldanEvents;
    // Event records are 4 bytes long, so step 3 lies 12 bytes into the list. A step that leads
    // outside the cartridge gives null.
    u32 addr = list + 4u * step;
    if (!IsRomAddress(addr, 4)) return nullptr;
    return GBA_PTR(const u8, addr);
}

// Layouts 2 and 3 (and the larger values built as 3) need 8 columns for their
// first draw's divisor, layouts 4 and 5 need 10.
static u8 LayoutMinCols(u8 layout) {
    switch (layout) {
        case 0:
        case 1:
        case 6:
        case 7: return 1;
        case 4:
        case 5: return 10;
        default: return 8;
    }
}

u8 MapFormIsValid(const MapFormDef* f) {
    // Keeping each minimum at or below its maximum also keeps the divisor in GetRandomMapWidth at
    // 1 or more.
    return f->maxWidth <= MAP_MAX_COLS && f->minWidth <= f->maxWidth && f->minHeight <= f->maxHeight &&
           f->minDepth <= f->maxDepth && f->minWidth >= LayoutMinCols(f->layout);
}

u8 LoadMapForm(u8 form) {
    u8 chosen = form;
    if (form == MAP_FORM_RANDOM) chosen = u8(MapRandom() % 15);
    if (chosen >= MAP_FORM_COUNT) {
        PortLog("map: form %d is not in the form table; refused", chosen);
        gMapForm = MapFormDef{};
        return 0;
    }
    // Records are 8 bytes apart, so form 3 starts at offset 24. The copy is made first and checked
    // in place, which is why a refusal has to clear gMapForm again.
    memcpy(&gMapForm, GBA_PTR(const void, MAP_FORM_DEFS_ADDR + 8u * chosen), sizeof gMapForm);
    if (!MapFormIsValid(&gMapForm)) {
        PortLog("map: form %d (layout %d, width %d-%d, height %d-%d, depth %d-%d) does not fit the grid; refused",
                chosen, gMapForm.layout, gMapForm.minWidth, gMapForm.maxWidth, gMapForm.minHeight, gMapForm.maxHeight,
                gMapForm.minDepth, gMapForm.maxDepth);
        gMapForm = MapFormDef{};
        return 0;
    }
    return 1;
}

u16 GetRandomMapWidth() {
    u16 r = MapRandom();
    // Both ends of the range can come up: with widths 20-30 the divisor is 11, so a draw of 25
    // leaves 3 and gives 23.
    return u16(gMapForm.minWidth + ModS32(r, s32(gMapForm.maxWidth) - gMapForm.minWidth + 1));
}

const u8* GetCellMaskTable(u8 type) {
    switch (type) {
        case MAP_CELL_TYPE_BACK_WALL_TOP:
        case MAP_CELL_TYPE_BACK_WALL_BASE:
        case MAP_CELL_TYPE_BACK_WALL_FACE:
        case MAP_CELL_TYPE_LEFT_WALL_FACE:
        case MAP_CELL_TYPE_RIGHT_WALL_FACE: return gCellMasks[MASK_ROW_SET];
        case MAP_CELL_TYPE_LEFT_WALL_TOP: return gCellMasks[12];
        case MAP_CELL_TYPE_LEFT_WALL_BASE: return gCellMasks[14];
        case MAP_CELL_TYPE_RIGHT_WALL_TOP: return gCellMasks[13];
        case MAP_CELL_TYPE_RIGHT_WALL_BASE: return gCellMasks[15];
        default: return gCellMasks[MASK_ROW_CLEAR];
    }
}

const u8* GetCellMaskBlock(const u8* maskTable, u16 px, u16 py) {
    // A cell is 32 x 16 pixels, or 4 x 2 tiles. Pixel (20, 9) is in tile column 2 of tile row 1,
    // so it reads entry 6.
    u8 t = maskTable[(px & 31) / 8 + ((py & 15) / 8) * 4];
    // Rows 10-15 of gCellMasks are index tables, not pixel patterns, so an index of 10 or more
    // falls back to pattern 0.
    return gCellMasks[t < MASK_ROW_CLEAR ? t : 0];
}

u8 MapCellMaskBitAt(const MapCell* cell, s32 x, s32 y) {
    // Outside the grid the pixel reads as set, as it does in a wall face cell.
    if (!cell) return 1;
    // The pixel inside its cell; masking keeps negative scene points in range.
    u32 px = u32(x >> 8) & 31;
    u32 py = u32(y >> 8) & 15;
    const u8* block = GetCellMaskBlock(cell->maskTable, u16(px), u16(py));
    // Bit 7 is the leftmost pixel, so px 10 is pixel 2 of its tile and is shifted down by 5.
    return (block[py % 8] >> (7 - px % 8)) & 1;
}

void MapCellSetType(MapCell* cell, u8 type, s32 upperZ) {
    if (!cell) return;
    cell->type = type;
    // The mask table is derived from the type, so change types through here or the two will
    // disagree. lowerZ is left as it was.
    cell->maskTable = GetCellMaskTable(type);
    cell->upperZ = upperZ;
}

u8 MapCellIsUnbounded(s16 x, s16 y) {
    const MapCell* c = MapCellAt(x, y);
    // A place outside the grid counts as unbounded, whereas MapCellHasType answers no there for
    // every type.
    return !c || c->upperZ == MAP_Z_NONE_ABOVE || c->lowerZ == MAP_Z_NONE_BELOW;
}

u8 MapCellHasType(s16 x, s16 y, u8 type) {
    const MapCell* c = MapCellAt(x, y);
    return c && c->type == type;
}

void MapInitCell(MapCell* cell) {
    cell->flags = 0;
    cell->bg3Piece = MAP_BG3_PIECE_UNSET;
    cell->bg2Piece = 0;
    cell->bg1Piece = 0;
    cell->lowerZ = 0;
    MapCellSetType(cell, MAP_CELL_TYPE_UNSET, 0);
    cell->bg3Map = nullptr;
    cell->bg2Map = nullptr;
    cell->bg1Map = nullptr;
}

void MapInitPlatform(MapPlatform* p) {
    *p = MapPlatform{};
    p->z = MAP_PLATFORM_UNUSED;
    p->spotType = MAP_CELL_TYPE_UNSET;
    p->spotUpperZ = MAP_Z_NONE_ABOVE;
    p->spotLowerZ = MAP_Z_NONE_BELOW;
}

void MapFreeGrid() {
    if (gMapGridStore.cells) EwramFree(gMapGridStore.cells);
    if (sMapPlatforms) EwramFree(sMapPlatforms);
    if (sMapDoors) EwramFree(sMapDoors);
    // Clearing the pointers makes a second call harmless and lets the lookups return null. The
    // column and row counts keep their old values.
    gMapGridStore.cells = nullptr;
    sMapPlatforms = nullptr;
    sMapDoors = nullptr;
}

u8 MapAllocGrid(u16 cols, u16 rows) {
    // The old grid goes before the size is checked, so a refused request leaves no grid at all.
    MapFreeGrid();
    // The product is taken in 32 bits so that large sizes cannot wrap past the test. 48 x 64 is
    // 3072 and just fits; 49 x 64 is refused.
    if (cols == 0 || rows == 0 || u32(cols) * rows > MAP_GRID_CELLS) {
        PortLog("map: a room of %d x %d cells does not fit the grid; not built", cols, rows);
        return 0;
    }
    gMapGridStore.cells = static_cast<MapCell*>(EwramAlloc(MAP_GRID_CELLS * sizeof(MapCell)));
    sMapPlatforms = static_cast<MapPlatform*>(EwramAlloc(MAP_PLATFORM_COUNT * sizeof(MapPlatform)));
    sMapDoors = static_cast<MapDoor*>(EwramAlloc(MAP_DOOR_COUNT * sizeof(MapDoor)));
    if (!gMapGridStore.cells || !sMapPlatforms || !sMapDoors) {
        PortLog("map: no memory for the room grid; not built");
        // One or two of the blocks may have been obtained; this gives those back.
        MapFreeGrid();
        return 0;
    }
    // Cells past cols x rows are not initialised, so MapSetGridSize must not be given a larger
    // size than this.
    for (u32 i = 0; i < u32(cols) * rows; i++) MapInitCell(&gMapGridStore.cells[i]);
    for (u32 i = 0; i < MAP_PLATFORM_COUNT; i++) MapInitPlatform(&sMapPlatforms[i]);
    return 1;
}

u8 MapAllocBgBuffer() {
    // An existing buffer is kept with its contents, so repeated calls do not allocate again. Its
    // lifetime is separate from the grid's.
    if (!sMapBgBuffer) sMapBgBuffer = EwramAlloc(MAP_BG_BUFFER_SIZE);
    if (!sMapBgBuffer) PortLog("map: no memory for the background work buffer");
    return sMapBgBuffer != nullptr;
}

void MapFreeBgBuffer() {
    if (sMapBgBuffer) EwramFree(sMapBgBuffer);
    sMapBgBuffer = nullptr;
}

void MapSetGridSize(u16 cols, u16 rows) {
    // MapCellAt uses cols as the row stride, so changing it under a filled grid would make the
    // lookups land on other cells.
    gMapGridStore.cols = cols;
    gMapGridStore.rows = rows;
}

void MapSetRowBounds(u16 top, u16 bottom) {
    sMapTopRow = top;
    sMapBottomRow = bottom;
}

// The pointer itself is kept, so the definition must outlive its use here. Null sends
// GetMapRoomEvent to the current world's definition.
void MapSetRoomDef(const MapRoomDef* def) { sMapRoomDef = def; }
