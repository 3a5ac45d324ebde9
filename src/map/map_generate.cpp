// The room generation pipeline and the platform layouts.
#include "map_generate.h"

#include "game_state.h"
#include "gba/divide.h"
#include "gba/memory.h"
#include "map/map_floor.h"
#include "map/map_room_state.h"
#include "map_complete.h"
#include "map_doors.h"
#include "map_grid.h"
#include "map_pieces.h"
#include "map_trace.h"
#include "port/port.h"

// Builds a room into the shared cell grid from a sequence of random draws. MapGenerateRoom checks
// the world's definition and the size, gets the memory, lets MapGenerateLayout set the platforms
// and trace their outlines, and then runs the passes that fill, measure and dress the cells. Side
// and lower platforms hang from rims found by reading the grid back, so platform 0 has to be
// traced before them. Moving, adding or dropping a draw shifts the ones after it and changes the
// rooms that follow from a seed.
#define LAYOUT4_EXTRA_ROWS 10
#define SIDE_FIRST_CHANCE 50  // percent: the right side platform is made first

// A slot already in use keeps its first values, so the first call for an index wins. The height
// comes in rows, and larger values lie lower.
void MapSetPlatform(u8 index, u16 left, u16 right, s16 zRows) {
    MapPlatform* p = GetMapPlatform(index);
    if (p->z != MAP_PLATFORM_UNUSED) return;
    p->left = left;
    p->right = right;
    p->z = zRows * MAP_Z_ROW;
}

// The lowest outline cell of a column (walking up past unset cells).
static const MapCell* LowestCell(s16 x, s16* row) {
    for (s16 y = s16(MapGetRows() - 1); y >= 0; y--) {
        const MapCell* c = MapCellAt(x, y);
        if (c && c->type != MAP_CELL_TYPE_UNSET) {
            *row = y;
            return c;
        }
    }
    return nullptr;
}

// Visits each column from lo to hi - 1 once, from a random start and wrapping at both ends. With
// lo 0, hi 10 and a draw of 23 the rightward search looks at 3 to 9, then 0 to 2. Without a match
// the outputs stay as the caller set them.
static void FindLowestEdge(u8 type, s16* x, s16* y, s16* z, s16 lo, s16 hi, s32 step) {
    // Drawn before the range test, so an empty range moves the random sequence on by as much as a
    // full one.
    u16 r = MapRandom();
    if (lo >= hi) return;
    s32 span = hi - lo;
    s32 col = lo + s32(r % u32(span));
    for (s32 n = 0; n < span; n++) {
        s16 row = 0;
        const MapCell* c = LowestCell(s16(col), &row);
        if (c && c->type == type) {
            *x = s16(col);
            *y = row;
            *z = s16(DivS32(c->upperZ, MAP_Z_ROW));
            return;
        }
        col += step;
        if (col >= hi) col = lo;
        if (col < lo) col = hi - 1;
    }
}

void MapFindLowestEdgeRightward(u8 type, s16* x, s16* y, s16* z, s16 lo, s16 hi) {
    FindLowestEdge(type, x, y, z, lo, hi, 1);
}

void MapFindLowestEdgeLeftward(u8 type, s16* x, s16* y, s16* z, s16 lo, s16 hi) {
    FindLowestEdge(type, x, y, z, lo, hi, -1);
}

// Both ends of the range can come up: with heights 3 to 5 a draw of 7 gives 7 % 3 = 1 and so 4
// rows. maxHeight must not be below minHeight, or the divisor is no longer positive.
static s16 HeightOffset() {
    u16 o = MapRandom();
    return s16(gMapForm.minHeight + ModS32(o, s32(gMapForm.maxHeight) - gMapForm.minHeight + 1));
}

// A side platform beside the lowest rim of type 3 (right of it) or type 5
// (left of it), `extraRows` lower than the height step drawn for it.
static void AddSidePlatform(u8 index, bool rightOfEdge, u8 edgeMode, s16 extraRows) {
    s16 cols = s16(MapGetCols());
    s16 col = 0, row = 0, h = 0;
    if (rightOfEdge)
        MapFindLowestEdgeRightward(MAP_CELL_TYPE_LEFT_WALL_TOP, &col, &row, &h, 0, cols);
    else
        MapFindLowestEdgeLeftward(MAP_CELL_TYPE_RIGHT_WALL_TOP, &col, &row, &h, 0, cols);
    // The same offset goes into the height and into the starting row of the trace, which keeps the
    // platform's z and its cells in step.
    s16 offset = s16(HeightOffset() + extraRows);
    if (rightOfEdge) {
        MapSetPlatform(index, u16(col), u16(cols), s16(h + offset));
        MapTracePlatformLeftToRight(index, col, cols, s16(row + offset), edgeMode);
    } else {
        MapSetPlatform(index, 0, u16(col + 1), s16(h + offset));
        MapTracePlatformRightToLeft(index, 0, s16(col + 1), s16(row + offset), edgeMode);
    }
}

static void MainPlatform(s16 left, s16 right, u8 edgeMode) {
    MapSetPlatform(0, u16(left), u16(right), 0);
    MapTracePlatformLeftToRight(0, left, right, s16(MapGetRows() / 4), edgeMode);
}

// Two side platforms, the right one first on an even chance.
static void AddSidePlatforms(u8 edgeMode, s16 firstExtraRows) {
    bool rightFirst = MapRandom() % 100 < SIDE_FIRST_CHANCE;
    AddSidePlatform(1, rightFirst, edgeMode, firstExtraRows);
    AddSidePlatform(2, !rightFirst, edgeMode, 0);
}

static void MapGenerateLayout1() {
    s16 cols = s16(MapGetCols());
    MainPlatform(s16(cols - cols / 2), cols, MAP_EDGE_MODE_HALVES);
    AddSidePlatform(1, false, MAP_EDGE_MODE_RANDOM, 0);
}

static void MapGenerateLayout2() {
    s32 cols = MapGetCols();
    // For 20 columns w is 0 to 12 and s is 0 to 12 - w, so the platform is w + 4 wide and leaves
    // at least two columns free on either side. With fewer than 8 columns a divisor would be zero
    // or negative; LayoutFits refuses those rooms.
    s32 w = ModS32(MapRandom(), cols - 7);
    s32 s = ModS32(MapRandom(), cols - w - 7);
    MainPlatform(s16(s + 2), s16(s + w + 6), MAP_EDGE_MODE_RANDOM);
    AddSidePlatforms(MAP_EDGE_MODE_RANDOM, 0);
}

static void MapGenerateLayout4(u8 edgeMode, s16 extraRows) {
    s32 cols = MapGetCols();
    s32 w = ModS32(MapRandom(), cols - 9) + 6;
    s32 left = (cols - w) / 2;
    MainPlatform(s16(left), s16(left + w), edgeMode);
    AddSidePlatforms(edgeMode, extraRows);
}

static void MapGenerateLayout6() {
    s16 cols = s16(MapGetCols());
    // 0xA000 / 0x10000 is five eighths, rounded down: 24 columns give a width of 15 and a left
    // bound of 4.
    s16 w = s16((u32(cols) * 0xA000u) >> 16);
    s16 left = s16((cols - w) / 2);
    MainPlatform(left, s16(left + w), MAP_EDGE_MODE_THIRDS);
    s16 col = 0, row = 0, h = 0;
    MapFindLowestEdgeRightward(MAP_CELL_TYPE_LEFT_WALL_TOP, &col, &row, &h, 0, cols);
    s16 offset = HeightOffset();
    MapSetPlatform(1, 0, u16(cols), s16(h + offset));
    MapTracePlatformOutward(1, 0, cols, col, s16(row + offset), MAP_EDGE_MODE_THIRDS);
}

// MapAddLowerPlatforms starts at the first slot the base layout left unused: 3 after a main and
// two side platforms, 1 after a main platform alone. Its end is exclusive, so layouts 4 and 5 get
// at most one more platform and layout 3 at most nine.
void MapGenerateLayout() {
    s16 cols = s16(MapGetCols());
    switch (gMapForm.layout) {
        case 0: MainPlatform(0, cols, MAP_EDGE_MODE_RANDOM); break;
        case 1: MapGenerateLayout1(); break;
        case 2: MapGenerateLayout2(); break;
        case 4:
            MapGenerateLayout4(MAP_EDGE_MODE_HALVES, LAYOUT4_EXTRA_ROWS);
            MapAddLowerPlatforms(3, 4);
            break;
        case 5:
            MapGenerateLayout4(MAP_EDGE_MODE_THIRDS, 0);
            MapAddLowerPlatforms(3, 4);
            break;
        case 6: MapGenerateLayout6(); break;
        case 7:
            MainPlatform(0, cols, MAP_EDGE_MODE_THIRDS);
            MapAddLowerPlatforms(1, 12);
            break;
        default:  // 3, and any larger value
            MapGenerateLayout2();
            MapAddLowerPlatforms(3, 12);
            break;
    }
}

// The lowest rim of type `type` in column x, or none.
static bool ColumnEndsIn(s16 x, u8 type, s16* row, s32* z) {
    s16 y = 0;
    const MapCell* c = LowestCell(x, &y);
    if (!c || c->type != type) return false;
    *row = y;
    *z = c->upperZ;
    return true;
}

// Spans from the leftmost column ending in a left rim to the rightmost one ending in a right rim.
// The result names the rim to trace from: 1 for the left when it lies lower, 2 for the right, also
// when both are level.
u8 MapFindSpanBelowPlatforms(s16* left, s16* right, s16* row, s16* z) {
    s16 cols = s16(MapGetCols()), rows = s16(MapGetRows());
    s16 lx = 0, lrow = 0, rEnd = 0, rrow = 0;
    s32 lz = 0, rz = 0;
    for (s16 x = 0; x < cols; x++)
        if (ColumnEndsIn(x, MAP_CELL_TYPE_LEFT_WALL_TOP, &lrow, &lz)) {
            lx = x;
            break;
        }
    for (s16 x = s16(cols - 1); x >= 0; x--)
        if (ColumnEndsIn(x, MAP_CELL_TYPE_RIGHT_WALL_TOP, &rrow, &rz)) {
            rEnd = s16(x + 1);
            break;
        }
    // Refused when a rim lies in about the bottom quarter, past row 30 of 40, or the span is under
    // five columns. With no rim on either side both bounds are 0, so this test covers that case
    // too.
    s16 limit = s16(rows - rows / 4);
    if (lrow > limit || rrow > limit || rEnd - lx < 5) return 0;
    *left = lx;
    *right = rEnd;
    if (rz < lz) {
        *row = lrow;
        *z = s16(DivS32(lz, MAP_Z_ROW));
        return 1;
    }
    *row = rrow;
    *z = s16(DivS32(rz, MAP_Z_ROW));
    return 2;
}

void MapAddLowerPlatforms(u8 start, u8 end) {
    for (u8 i = start; i < end; i++) {
        s16 left = 0, right = 0, row = 0, z = 0;
        u8 found = MapFindSpanBelowPlatforms(&left, &right, &row, &z);
        if (!found) return;
        // Drawn after the search succeeds, so a failed search takes nothing from the sequence. The
        // next round searches the grid with this platform in it.
        s16 offset = HeightOffset();
        MapSetPlatform(i, u16(left), u16(right), s16(z + offset));
        if (found == 1)
            MapTracePlatformLeftToRight(i, left, right, s16(row + offset), MAP_EDGE_MODE_RANDOM);
        else
            MapTracePlatformRightToLeft(i, left, right, s16(row + offset), MAP_EDGE_MODE_RANDOM);
    }
}

// The world's room definition, or null (logged) when the world or any of
// its addresses lies outside what the cartridge can hold.
static const MapRoomDef* LoadRoomDef(u8 world) {
    // The checks build on each other: the world before its address is looked up, that address
    // before the definition is read, and then the sheet addresses found inside it.
    if (world >= MAP_WORLD_COUNT) {
        PortLog("map: world %d has no room definition; room not built", world);
        return nullptr;
    }
    u32 addr = MapRoomDefAddr(world);
    if (!IsRomAddress(addr, sizeof(MapRoomDef), 4)) {
        PortLog("map: room definition of world %d at 0x%08X is outside the cartridge; room not built", world, addr);
        return nullptr;
    }
    const MapRoomDef* def = GBA_PTR(const MapRoomDef, addr);
    const u32 sheets[3] = {def->map3, def->map2, def->map};
    for (u32 sheet : sheets) {
        if (!IsRomAddress(sheet, 2, 2)) {
            PortLog("map: piece sheet 0x%08X of world %d is outside the cartridge; room not built", sheet, world);
            return nullptr;
        }
    }
    return def;
}

static u8 LayoutFits(u16 cols) {
    u8 layout = gMapForm.layout;
    // The limits keep the random divisors at 1 or more: layouts 4 and 5 divide by cols - 9,
    // layouts 2, 3 and those above 7 by cols - 7.
    u16 need = (layout == 4 || layout == 5) ? 10 : (layout == 2 || layout == 3 || layout > 7) ? 8 : 1;
    if (cols >= need) return 1;
    PortLog("map: layout %d needs %d columns, the room has %d; room not built", layout, need, cols);
    return 0;
}

static void WriteRowBounds() {
    if (!gMapRoomState) return;
    gMapRoomState->topRow = MapGetTopRow();
    gMapRoomState->bottomRow = MapGetBottomRow();
}

// The refused room: nothing kept, every lookup answers "outside the room".
static u8 RefuseRoom() {
    MapFreeGrid();
    MapFreeBgBuffer();
    MapSetGridSize(0, 0);
    MapSetRowBounds(0, 0);
    MapSetRoomDef(nullptr);
    WriteRowBounds();
    return 0;
}

u8 MapGenerateRoom(u16 cols, u16 rows) {
    const MapRoomDef* def = LoadRoomDef(gMapFloorState.world);
    if (!def) return RefuseRoom();
    if (cols == 0 || rows == 0 || cols > MAP_MAX_COLS || u32(cols) * rows > MAP_GRID_CELLS) {
        PortLog("map: a room of %d x %d cells does not fit the grid; not built", cols, rows);
        return RefuseRoom();
    }
    MapSetRoomDef(def);
    MapSetGridSize(cols, rows);
    if (!MapAllocBgBuffer()) return RefuseRoom();
    if (gGameState.fieldResume) {
        // Back from a battle: the grid of the room as it was is still there.
        WriteRowBounds();
        return 1;
    }
    if (!LayoutFits(cols) || !MapAllocGrid(cols, rows)) return RefuseRoom();
    MapGenerateLayout();
    MapFillOutlineCells();
    MapComputeCellHeights();
    MapComputeRowBounds();
    MapMarkCellEdges();
    MapMarkFloorVariants();
    MapAssignCellPieces();
    MapAssignBg1Pieces();
    MapPlacePlatformStairs();
    MapPlaceDoors();
    WriteRowBounds();
    return 1;
}

void MapFreeRoom() {
    // The buffer goes even with the resume mark set, because MapGenerateRoom allocates it again on
    // that path; the grid it expects to find is kept.
    MapFreeBgBuffer();
    if (gGameState.fieldResume) return;
    MapFreeGrid();
    MapSetRoomDef(nullptr);
}
