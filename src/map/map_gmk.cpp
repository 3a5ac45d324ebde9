// Gimmick placement: budgets, the spot finders over the cell grid, the order
// of placement and of draws (a room's gimmicks follow from its seed), the
// tasks made from the placements and the field pass that passes gimmick
// tasks over while the save menu is open.
#include "map/map_gmk.h"

#include <cstdlib>

#include "heap.h"
#include "map/fld_scene.h"
#include "map/map_fld_mode.h"
#include "map/map_floor.h"
#include "map/map_grid.h"
#include "map/map_room_state.h"
#include "port/port.h"

// Chooses which gimmicks stand in a room and where, and makes their tasks. MapGmkInitRoom runs the
// steps in a fixed order: the jump reserve, the fixtures, the random kinds, then the world's own
// kind. A placing step picks a definition, has a spot finder scan the grid and reserve cells, and
// records the result in gMapGmkPlacements. The count and the tile and palette totals are shared,
// so what an early step takes limits the later ones. MapGmkCreateTasks then turns the records into
// tasks, and runs alone when the field resumes with the records still held.
#define MAP_GMK_WALL_MIN_ROWS 9     // a wall gimmick stands at least this far above the floor
#define MAP_GMK_WALL_BASE_HEIGHT 3  // wall-base finders need walls above 48 pixels
#define MAP_GMK_NEAR_COLS 8
#define MAP_GMK_NEAR_ROWS 10
#define MAP_GMK_CROWD 3  // this many near placements refuse a spot

// Owned here and allocated on first use; entries below sMapGmkCount are filled. Gimmick tasks are
// handed pointers into it, so it has to outlive them.
MapGmkPlacement* gMapGmkPlacements;
static u8 sMapGmkCount;
static u16 sMapGmkTileCount;
static u8 sMapGmkPaletteCount;
static const TaskDesc* sPortKeptGmkDesc;
static s8 sGmkLog = -1;

u8 MapGmkGetCount() { return sMapGmkCount; }
u16 MapGmkGetTileCount() { return sMapGmkTileCount; }
u8 MapGmkGetPaletteCount() { return sMapGmkPaletteCount; }
u16 MapGmkGetFreeTiles() { return u16(MAP_GMK_TILE_BUDGET - sMapGmkTileCount); }

static bool GmkLog() {
    if (sGmkLog < 0) sGmkLog = getenv("TAVRO_GMKLOG") ? 1 : 0;
    return sGmkLog == 1;
}

void MapGmkSetLog(u8 on) { sGmkLog = on ? 1 : 0; }

// A 16-colour tile takes 32 bytes, so 640 bytes count as 20 tiles.
static u16 DefTiles(const MapGmkDef* def) { return u16(def->tilesSize / 32); }

void MapGmkChargeBudget(u16 tiles, u8 palettes) {
    sMapGmkTileCount = u16(sMapGmkTileCount + tiles);
    sMapGmkPaletteCount = u8(sMapGmkPaletteCount + palettes);
}

u8 MapGmkBeginPlacements() {
    if (!gMapGmkPlacements)
        gMapGmkPlacements = static_cast<MapGmkPlacement*>(
            EwramAlloc(MAP_GMK_PLACEMENT_COUNT * sizeof(MapGmkPlacement)));
    // The counters are cleared even when the allocation failed, so loops up to sMapGmkCount then
    // run zero times and do not touch the null array.
    sMapGmkCount = 0;
    sMapGmkPaletteCount = 0;
    sMapGmkTileCount = 0;
    if (gMapGmkPlacements) return 1;
    PortLog("gmk: no memory for the placements; the room has no gimmicks");
    return 0;
}

// Copies the position, so the caller's may be a local. Null means that the array is missing or
// full, or that no definition was given; otherwise the result points into the array.
MapGmkPlacement* MapGmkAddPlacement(const MapGmkDef* def, u16 flags, const FldPos* pos) {
    if (!gMapGmkPlacements || !def) return nullptr;
    if (sMapGmkCount >= MAP_GMK_PLACEMENT_COUNT) {
        PortLog("gmk: a 17th placement refused");
        return nullptr;
    }
    MapGmkPlacement* p = &gMapGmkPlacements[sMapGmkCount++];
    p->flags = flags;
    p->pos = *pos;
    p->def = def;
    return p;
}

// ---- Cell queries ----

const void* MapCellAtPos(s32 x, s32 y) { return MapCellAt(s16(x / FLD_CELL_W), s16(y / FLD_CELL_H)); }

// A cell off the grid, one whose lowerZ holds the none mark, or one carrying a blocking flag is
// not free, whatever its type.
u8 MapCellIsFreeOfType(s16 column, s16 row, u8 type) {
    const MapCell* c = MapCellAt(column, row);
    return c && c->lowerZ != MAP_Z_NONE_BELOW && c->type == type && !(c->flags & MAP_GMK_CELL_BLOCKED);
}

u8 MapAreaIsFreeOfType(s16 column, s16 row, u8 w, u8 h, u8 type) {
    for (u8 j = 0; j < h; j++)
        for (u8 i = 0; i < w; i++)
            if (!MapCellIsFreeOfType(s16(column + i), s16(row + j), type)) return 0;
    return 1;
}

u8 MapCellHeightExceeds(s16 column, s16 row, u16 n) {
    const MapCell* c = MapCellAt(column, row);
    if (!c) return 0;
    // Heights carry 8 fraction bits and a row is 16 pixels: for n = 3 a wall of 48 pixels fails
    // and one of 49 passes.
    return u16((c->lowerZ - c->upperZ) >> 8) > u32(n) * 16;
}

void MapReserveArea(s16 column, s16 row, u8 w, u8 h) {
    for (u8 j = 0; j < h; j++)
        for (u8 i = 0; i < w; i++)
            if (MapCell* c = MapCellAt(s16(column + i), s16(row + j))) c->flags |= MAP_CELL_FLAG_GMK_RESERVED;
}

// Floor counts as a base too, so the walk down a column also ends where a wall meets the floor
// without a base cell.
static bool IsBaseType(u8 t) {
    return t == MAP_CELL_TYPE_FLOOR || t == MAP_CELL_TYPE_BACK_WALL_BASE || t == MAP_CELL_TYPE_LEFT_WALL_BASE ||
           t == MAP_CELL_TYPE_RIGHT_WALL_BASE;
}

static bool IsFaceType(u8 t) {
    return t == MAP_CELL_TYPE_BACK_WALL_FACE || t == MAP_CELL_TYPE_LEFT_WALL_FACE || t == MAP_CELL_TYPE_RIGHT_WALL_FACE;
}

// Counts rows downward to the first base or floor cell: from row 5 to a base at row 16 gives 11. A
// reserved cell or a missing base gives 0, which is also the answer when the start itself is a
// base; SameLift refuses them alike.
u16 MapRowsToWallBase(s16 column, s16 row) {
    s32 limit = s32(MapGetRows()) - row;
    for (s32 i = 0; i < limit; i++) {
        const MapCell* c = MapCellAt(column, s16(row + i));
        if (!c) return 0;
        if (c->flags & MAP_CELL_FLAG_GMK_RESERVED) return 0;  // something hangs on this wall already
        if (IsBaseType(c->type)) return u16(i);
    }
    return 0;
}

u8 MapWallFaceIsUnreserved(s16 column, s16 row, u8 w) {
    s32 limit = s32(MapGetRows()) - row;
    for (u8 k = 0; k < w; k++)
        for (s32 i = 0; i < limit; i++) {
            const MapCell* c = MapCellAt(s16(column + k), s16(row - i));
            if (!c || !IsFaceType(c->type)) break;
            if (c->flags & MAP_CELL_FLAG_GMK_RESERVED) return 0;
        }
    return 1;
}

u8 MapGmkIsAreaSparse(s16 column, s16 row) {
    u8 near = 0;
    for (u8 i = 0; i < sMapGmkCount; i++) {
        const FldPos& p = gMapGmkPlacements[i].pos;
        // y + z gives the row where a raised gimmick is seen, so a wall gimmick counts near its
        // wall cells and not at the foot of the wall. A placement 7 columns and 9 rows away is
        // near, one 8 columns away is not; with three near ones the spot is refused.
        s32 c = p.x / FLD_CELL_W, r = (p.y + p.z) / FLD_CELL_H;
        if (abs(c - column) < MAP_GMK_NEAR_COLS && abs(r - row) < MAP_GMK_NEAR_ROWS) near++;
    }
    return near < MAP_GMK_CROWD;
}

u8 MapGmkIsPaletteUnused(u32 palette) {
    for (u8 i = 0; i < sMapGmkCount; i++)
        if (gMapGmkPlacements[i].def->palette == palette) return 0;
    return 1;
}

// A definition with ownTiles pays on each placement; another pays when no placement so far has the
// same tiles value.
u8 MapGmkNeedsTiles(u8 ownTiles, u32 tiles) {
    if (ownTiles) return 1;
    for (u8 i = 0; i < sMapGmkCount; i++)
        if (gMapGmkPlacements[i].def->tiles == tiles) return 0;
    return 1;
}

// ---- Spot finders ----

// One candidate's shape test: 1 when it fits; `lift` the rows the gimmick
// stands above the block's base line (wall gimmicks), else 0.
typedef bool SpotMatch(s16 x, s16 f, u16* lift);

static u16 SpanRows() { return gMapRoomState ? u16(gMapRoomState->bottomRow - gMapRoomState->topRow) : 0; }

// The cells reserved start at row f, but the position is set on the base line lift rows below and
// then raised by as many rows. With f 4 and lift 11 the gimmick is based on row 15 and hangs at
// row 4.
static void PlaceFound(FldPos* pos, s16 x, s16 f, u8 w, u8 h, u16 lift) {
    MapReserveArea(x, f, w, h);
    FldPosPlaceAtCell(pos, x, s16(f + lift), w, h);
    pos->z -= s32(lift) * MAP_Z_ROW;
}

// The common scan: two draws for the start, rows downward from y0 and
// columns onward from x0, both wrapping; the column is not reset per row.
static u8 ScanSpots(FldPos* pos, u8 w, u8 h, SpotMatch* match) {
    // Both draws come before any refusal, so a search takes two draws whether or not it finds a
    // spot.
    u16 r1 = MapRandom();
    u16 r2 = MapRandom();
    if (!gMapRoomState) return 0;
    s32 cols = MapGetCols(), span = SpanRows();
    // A room not larger than the footprint has no candidate.
    if (cols <= w || span <= h) return 0;
    // Start columns run from 0 to cols - w - 1: 20 columns and w 2 give 18 starts, and a draw of
    // 40 begins at column 4.
    u16 nx = u16(cols - w), ny = u16(span - h);
    u16 x = r1 % nx, y = r2 % ny;
    u16 top = gMapRoomState->topRow;
    for (u16 i = 0; i < ny; i++) {
        s16 f = s16(top + y);
        for (u16 j = 0; j < nx; j++) {
            u16 lift = 0;
            if (MapGmkIsAreaSparse(s16(x), f) && match(s16(x), f, &lift)) {
                PlaceFound(pos, s16(x), f, w, h, lift);
                return 1;
            }
            x = u16((x + 1) % nx);
        }
        y = y == 0 ? u16(ny - 1) : u16(y - 1);
    }
    return 0;
}

template <u8 N>
static bool FloorN(s16 x, s16 f, u16*) {
    return MapAreaIsFreeOfType(x, f, N, N, MAP_CELL_TYPE_FLOOR);
}

// Offset from the block's top left cell, and the type the free cell there must have.
struct CellNeed {
    s8 dx, dy;
    u8 type;
};

template <size_t N>
static bool CellsFree(s16 x, s16 f, const CellNeed (&need)[N]) {
    for (const CellNeed& n : need)
        if (!MapCellIsFreeOfType(s16(x + n.dx), s16(f + n.dy), n.type)) return false;
    return true;
}

// The base steps up one row to the right, with floor below it. The height test is made on the face
// cell above the left column's base.
static bool LeftWallBase2x3(s16 x, s16 f, u16*) {
    static constexpr CellNeed need[] = {{0, 0, MAP_CELL_TYPE_LEFT_WALL_FACE}, {0, 1, MAP_CELL_TYPE_LEFT_WALL_BASE},
                                        {0, 2, MAP_CELL_TYPE_FLOOR},          {1, 0, MAP_CELL_TYPE_LEFT_WALL_BASE},
                                        {1, 1, MAP_CELL_TYPE_FLOOR},          {1, 2, MAP_CELL_TYPE_FLOOR}};
    return CellsFree(x, f, need) && MapCellHeightExceeds(x, f, MAP_GMK_WALL_BASE_HEIGHT);
}

static bool RightWallBase2x3(s16 x, s16 f, u16*) {
    static constexpr CellNeed need[] = {{0, 0, MAP_CELL_TYPE_RIGHT_WALL_BASE}, {0, 1, MAP_CELL_TYPE_FLOOR},
                                        {0, 2, MAP_CELL_TYPE_FLOOR},           {1, 0, MAP_CELL_TYPE_RIGHT_WALL_FACE},
                                        {1, 1, MAP_CELL_TYPE_RIGHT_WALL_BASE}, {1, 2, MAP_CELL_TYPE_FLOOR}};
    return CellsFree(x, f, need) && MapCellHeightExceeds(x, f, MAP_GMK_WALL_BASE_HEIGHT);
}

static bool BackWallBase2x3(s16 x, s16 f, u16*) {
    static constexpr CellNeed need[] = {{0, 0, MAP_CELL_TYPE_BACK_WALL_BASE}, {0, 1, MAP_CELL_TYPE_FLOOR},
                                        {0, 2, MAP_CELL_TYPE_FLOOR},          {1, 0, MAP_CELL_TYPE_BACK_WALL_BASE},
                                        {1, 1, MAP_CELL_TYPE_FLOOR},          {1, 2, MAP_CELL_TYPE_FLOOR}};
    return CellsFree(x, f, need) && MapCellHeightExceeds(x, f, MAP_GMK_WALL_BASE_HEIGHT);
}

// Equal distances to the base line one or two columns apart put the spot on a
// wall whose base climbs or falls a row per column; at least nine rows up.
static bool SameLift(u16 g, u16 r, u16* lift) {
    // A distance of 0, which MapRowsToWallBase gives when it finds no usable base, fails the
    // minimum as well.
    if (g != r || g < MAP_GMK_WALL_MIN_ROWS) return false;
    *lift = g;
    return true;
}

// The outer columns are measured from rows f + 2 and f to allow for the slope. With f 4 and the
// base at row 20 in column x and row 18 in column x + 2, both distances are 14.
static bool LeftWallFace3x3(s16 x, s16 f, u16* lift) {
    return MapAreaIsFreeOfType(x, f, 3, 3, MAP_CELL_TYPE_LEFT_WALL_FACE) && MapWallFaceIsUnreserved(x, f, 3) &&
           SameLift(MapRowsToWallBase(x, s16(f + 2)), MapRowsToWallBase(s16(x + 2), f), lift);
}

static bool RightWallFace3x3(s16 x, s16 f, u16* lift) {
    return MapAreaIsFreeOfType(x, f, 3, 3, MAP_CELL_TYPE_RIGHT_WALL_FACE) && MapWallFaceIsUnreserved(x, f, 3) &&
           SameLift(MapRowsToWallBase(x, f), MapRowsToWallBase(s16(x + 2), s16(f + 2)), lift);
}

static bool LeftWallTop2x2(s16 x, s16 f, u16* lift) {
    static constexpr CellNeed need[] = {{0, 0, MAP_CELL_TYPE_FLOOR},
                                        {0, 1, MAP_CELL_TYPE_LEFT_WALL_TOP},
                                        {1, 0, MAP_CELL_TYPE_LEFT_WALL_TOP},
                                        {1, 1, MAP_CELL_TYPE_LEFT_WALL_FACE}};
    return CellsFree(x, f, need) && SameLift(MapRowsToWallBase(x, s16(f + 1)), MapRowsToWallBase(s16(x + 1), f), lift);
}

static bool BackWallTop1x2(s16 x, s16 f, u16* lift) {
    static constexpr CellNeed need[] = {{0, 0, MAP_CELL_TYPE_BACK_WALL_TOP}, {0, 1, MAP_CELL_TYPE_BACK_WALL_FACE}};
    if (!CellsFree(x, f, need)) return false;
    // One column has no slope to compare, so the distance is matched with itself and the nine-row
    // minimum alone decides.
    u16 g = MapRowsToWallBase(x, f);
    return SameLift(g, g, lift);
}

static bool RightWallTop2x2(s16 x, s16 f, u16* lift) {
    static constexpr CellNeed need[] = {{0, 0, MAP_CELL_TYPE_RIGHT_WALL_TOP},
                                        {0, 1, MAP_CELL_TYPE_RIGHT_WALL_FACE},
                                        {1, 0, MAP_CELL_TYPE_FLOOR},
                                        {1, 1, MAP_CELL_TYPE_RIGHT_WALL_TOP}};
    return CellsFree(x, f, need) && SameLift(MapRowsToWallBase(x, f), MapRowsToWallBase(s16(x + 1), s16(f + 1)), lift);
}

static bool LeftWallBase1x4(s16 x, s16 f, u16*) {
    static constexpr CellNeed need[] = {{0, 0, MAP_CELL_TYPE_LEFT_WALL_BASE},
                                        {0, 1, MAP_CELL_TYPE_FLOOR},
                                        {0, 2, MAP_CELL_TYPE_FLOOR},
                                        {0, 3, MAP_CELL_TYPE_FLOOR}};
    return CellsFree(x, f, need) && MapCellHeightExceeds(x, f, MAP_GMK_WALL_BASE_HEIGHT);
}

// The footprint given here is what ScanSpots reserves, so it has to agree with the cells the match
// function tests.
static u8 MapGmkFindFloor2x2(FldPos* p) { return ScanSpots(p, 2, 2, FloorN<2>); }
static u8 MapGmkFindLeftWallBase2x3(FldPos* p) { return ScanSpots(p, 2, 3, LeftWallBase2x3); }
static u8 MapGmkFindRightWallBase2x3(FldPos* p) { return ScanSpots(p, 2, 3, RightWallBase2x3); }
static u8 MapGmkFindBackWallBase2x3(FldPos* p) { return ScanSpots(p, 2, 3, BackWallBase2x3); }
static u8 MapGmkFindLeftWallFace3x3(FldPos* p) { return ScanSpots(p, 3, 3, LeftWallFace3x3); }
static u8 MapGmkFindRightWallFace3x3(FldPos* p) { return ScanSpots(p, 3, 3, RightWallFace3x3); }
static u8 MapGmkFindLeftWallTop2x2(FldPos* p) { return ScanSpots(p, 2, 2, LeftWallTop2x2); }
static u8 MapGmkFindBackWallTop1x2(FldPos* p) { return ScanSpots(p, 1, 2, BackWallTop1x2); }
static u8 MapGmkFindRightWallTop2x2(FldPos* p) { return ScanSpots(p, 2, 2, RightWallTop2x2); }
static u8 MapGmkFindFloor3x3(FldPos* p) { return ScanSpots(p, 3, 3, FloorN<3>); }
static u8 MapGmkFindLeftWallBase1x4(FldPos* p) { return ScanSpots(p, 1, 4, LeftWallBase1x4); }
static u8 MapGmkFindFloor4x4(FldPos* p) { return ScanSpots(p, 4, 4, FloorN<4>); }
static u8 MapGmkFindFloor5x5(FldPos* p) { return ScanSpots(p, 5, 5, FloorN<5>); }

// Platform 0 only: rows upward in index from y0, no crowding test.
static u8 MapGmkFindBaseFloor2x2(FldPos* pos) {
    u16 r1 = MapRandom();
    u16 r2 = MapRandom();
    const MapPlatform* p0 = GetMapPlatform(0);
    if (!p0 || !gMapRoomState) return 0;
    // Platform bounds 4 and 14 give width 8, so starts run from column 4 to 11 and the 2 x 2 block
    // stays inside the platform.
    s32 width = s32(p0->right) - p0->left - 2, span = s32(SpanRows()) - 2;
    if (width <= 0 || span <= 0) return 0;
    u16 nx = u16(width), ny = u16(span);
    u16 x = r1 % nx, y = r2 % ny;
    for (u16 i = 0; i < ny; i++) {
        s16 f = s16(gMapRoomState->topRow + y);
        for (u16 j = 0; j < nx; j++) {
            s16 c = s16(p0->left + x);
            const MapCell* cell = MapCellAt(c, f);
            // The cell is read after the area test has shown that it exists. Comparing its lowerZ
            // with platform 0 rules out floor in the same columns at another height.
            if (MapAreaIsFreeOfType(c, f, 2, 2, MAP_CELL_TYPE_FLOOR) && cell->lowerZ == p0->z) {
                PlaceFound(pos, c, f, 2, 2, 0);
                return 1;
            }
            x = u16((x + 1) % nx);
        }
        y = u16((y + 1) % ny);
    }
    return 0;
}

// A definition's spotFinder is an index into this table, so reordering the entries would send
// gimmicks to the wrong kind of spot.
MapGmkSpotFunc* const gMapGmkSpotFuncs[MAP_GMK_FINDER_COUNT] = {
    MapGmkFindFloor2x2,        MapGmkFindLeftWallBase2x3,  MapGmkFindRightWallBase2x3, MapGmkFindBackWallBase2x3,
    MapGmkFindLeftWallFace3x3, MapGmkFindRightWallFace3x3, MapGmkFindLeftWallTop2x2,   MapGmkFindBackWallTop1x2,
    MapGmkFindRightWallTop2x2, MapGmkFindFloor3x3,         MapGmkFindLeftWallBase1x4,  MapGmkFindFloor4x4,
    MapGmkFindFloor5x5,        MapGmkFindBaseFloor2x2,
};

u8 MapGmkFindSpot(FldPos* pos, u8 finder) {
    if (finder >= MAP_GMK_FINDER_COUNT) {
        PortLog("gmk: spot finder %u refused", finder);
        return 0;
    }
    return gMapGmkSpotFuncs[finder](pos);
}

// ---- Furnishing ----

static bool HasJumpSpot(const MapPlatform* p) { return p && !p->hasStairs && p->spotLowerZ != MAP_Z_NONE_BELOW; }

// Charged once however many platforms have a jump spot, and ahead of the other steps so that the
// random kinds cannot use up its tiles.
void MapGmkReserveJump() {
    for (u8 i = 0; i < MAP_PLATFORM_COUNT; i++)
        if (HasJumpSpot(GetMapPlatform(i))) {
            MapGmkChargeBudget(MAP_GMK_JUMP_TILES, 1);
            return;
        }
}

// Where a chest, save point or shop stands when the base floor has no free
// 2 x 2 block: platform 0's middle column, at the middle of its floor there.
static void PlaceOnBaseCentre(FldPos* pos, const char* what) {
    const MapPlatform* p0 = GetMapPlatform(0);
    s16 col = p0 ? s16((p0->left + p0->right) / 2) : 0;
    s16 first = -1, last = -1;
    u16 top = gMapRoomState ? gMapRoomState->topRow : 0, bottom = gMapRoomState ? gMapRoomState->bottomRow : 0;
    for (u16 r = top; r <= bottom; r++) {
        const MapCell* c = MapCellAt(col, s16(r));
        if (c && p0 && c->type == MAP_CELL_TYPE_FLOOR && c->lowerZ == p0->z) {
            if (first < 0) first = s16(r);
            last = s16(r);
        }
    }
    // Floor at rows 10 to 17 gives row 13; with no base floor in that column the middle of the
    // room's row bounds is taken.
    s16 row = first >= 0 ? s16((first + last) / 2) : s16((top + bottom) / 2);
    FldPosPlaceAtCell(pos, col, row, 1, 1);
    PortLog("gmk: no spot on the base floor for the %s; placed at its centre cell (%d, %d)", what, col, row);
}

// Chests, the save point and the shop are always placed, outside the budgets.
static MapGmkPlacement* PlaceFixture(const MapGmkDef* def, u16 flags, const char* what) {
    // Each fixture is charged its full tile count and one palette, even a repeated one, so a room
    // with chests leaves less for the random kinds.
    FldPos pos{};
    if (!MapGmkFindSpot(&pos, def->spotFinder)) PlaceOnBaseCentre(&pos, what);
    MapGmkPlacement* p = MapGmkAddPlacement(def, flags, &pos);
    MapGmkChargeBudget(DefTiles(def), 1);
    return p;
}

// Room type 10 gets three chests: two with the enemy flag, then one without it whose cell is
// marked. If the floor room's chest was opened before, all three start as used.
void MapGmkPlaceGmk01() {
    u8 type = gMapRoomState->roomType;
    const MapFloorRoom* r = GetMapFloorRoom(gMapFloorState.room);
    u16 used = (r && (r->flags & FLOOR_ROOM_FLAG_CHEST_OPENED)) ? GMK_FLAG_USED : 0;
    if (type == 10)
        for (int i = 0; i < 2; i++) PlaceFixture(&gMapGmk01Def, u16(GMK_FLAG_HAS_ENEMY | used), "chest");
    if (type == 3 || type == 9 || type == 10 || type == ROOM_TYPE_HIDDEN_CHAMBER) {
        MapGmkPlacement* p = PlaceFixture(&gMapGmk01Def, used, "chest");
        if (!p) return;
        // The enemy placement puts a guard above this cell.
        if (MapCell* c = MapCellAt(s16(p->pos.x / FLD_CELL_W), s16((p->pos.y + p->pos.z) / FLD_CELL_H)))
            c->flags |= MAP_CELL_FLAG_CHEST;
    }
}

void MapGmkPlaceGmk04() {
    u8 type = gMapRoomState->roomType;
    if (type == ROOM_TYPE_EXIT_ROOM || type == 6) PlaceFixture(&gMapGmk04Def, 0, "save point");
}

void MapGmkPlacePomkin() {
    if (gMapRoomState->roomType == 11) PlaceFixture(&gMapGmk05Def, 0, "shop keeper");
}

// World 1 gives kinds 2 to 13, world 3 kinds 35 to 39, and worlds without a case share 59 to 61.
// The number of draws matters as much as the result, since the spot search draws next.
u8 GetRandomMapGmkIndex(u8 slot) {
    u16 r = MapRandom();
    switch (gMapFloorState.world) {
        case 1: return u8(2 + r % 12);
        case 2: return u8(r % 2);
        case 3: return u8(35 + r % 5);
        case 4: return u8(14 + r % 3);
        case 5: return u8(17 + r % 5);
        case 6: {
            if (slot > 7) return u8(22 + r % 7);
            // The first eight slots of world 6 take a second draw. A first draw of 7 gives a = 2
            // and base 31; a second draw of 9 divides by 3 and makes it 34. The outcomes are 29 to
            // 34.
            u8 a = u8(r % 5);
            u16 r2 = MapRandom();
            u8 k = a <= 1 ? 30 : a <= 3 ? 31 : 29;
            return u8(k + (r2 % 3 == 0 ? 3 : 0));
        }
        case 7: return u8(45 + r % 7);
        case 8: return u8(40 + r % 5);
        case 9: return u8(52 + r % 5);
        case 10: return u8(57 + r % 2);
        case 12: return u8(63 + r % 2);
        default: return u8(59 + r % 3);
    }
}

void MapGmkPlaceRandomGimmicks() {
    // Each slot is one attempt, not one placement: with room for 16 records and two fixtures
    // placed there are 14 attempts, and a refused kind uses up its own.
    for (u8 slot = sMapGmkCount; slot < MAP_GMK_PLACEMENT_COUNT; slot++) {
        u8 kind = GetRandomMapGmkIndex(slot);
        if (kind >= MAP_GMK_KIND_COUNT) {
            PortLog("gmk: kind %u refused", kind);
            continue;
        }
        const MapGmkDef* def = MapGmkKindDef(kind);
        bool needTiles = MapGmkNeedsTiles(def->ownTiles, def->tiles);
        // Shared tiles cost nothing, so a kind whose tiles are already in the room can still be
        // placed when the tile budget is full.
        if (needTiles && sMapGmkTileCount + DefTiles(def) > MAP_GMK_TILE_BUDGET) continue;
        bool newPalette = MapGmkIsPaletteUnused(def->palette);
        if (newPalette && sMapGmkPaletteCount > MAP_GMK_PALETTE_LIMIT) continue;
        FldPos pos{};
        // The search comes after the budget tests because it draws and reserves cells; a kind
        // refused earlier does neither.
        if (!MapGmkFindSpot(&pos, def->spotFinder)) continue;
        if (!MapGmkAddPlacement(def, 0, &pos)) return;
        MapGmkChargeBudget(needTiles ? DefTiles(def) : 0, newPalette ? 1 : 0);
    }
}

static const MapGmkDef* WorldGimmickDef() {
    switch (gMapFloorState.world) {
        case 2: return &gWorldMapGmkDefs[2];
        case 4: return &gWorldMapGmkDefs[1];
        case 6: return &gWorldMapGmkDefs[3];
        // World 8 takes a draw on each call to choose between two definitions; the other worlds
        // take none.
        case 8: return (MapRandom() & 1) ? &gWorldMapGmkDefs[4] : &gWorldMapGmkDefs[5];
        case 10: return &gWorldMapGmkDefs[0];
        case 12: return &gWorldMapGmkDefs[6];
        default: return &gMapGmkBarrelDef;
    }
}

// Unlike with the random kinds, the first refusal ends the step, and the full tile count is
// charged for each placement even when the tiles repeat.
void MapGmkPlaceWorldGimmicks() {
    u8 type = gMapRoomState->roomType;
    if (type == 6 || type == 9 || type == 11 || type == ROOM_TYPE_HIDDEN_CHAMBER || type == ROOM_TYPE_EXIT_ROOM) return;
    for (u8 slot = sMapGmkCount; slot < MAP_GMK_PLACEMENT_COUNT; slot++) {
        const MapGmkDef* def = WorldGimmickDef();
        if (sMapGmkTileCount + DefTiles(def) > MAP_GMK_TILE_BUDGET) return;
        bool newPalette = MapGmkIsPaletteUnused(def->palette);
        if (newPalette && sMapGmkPaletteCount > MAP_GMK_PALETTE_LIMIT) return;
        FldPos pos{};
        if (!MapGmkFindSpot(&pos, def->spotFinder)) return;
        if (!MapGmkAddPlacement(def, 0, &pos)) return;
        MapGmkChargeBudget(DefTiles(def), newPalette ? 1 : 0);
    }
}

static const char* KindName(const MapGmkDef* def) {
    if (MapGmkKindOf(def) >= 0) return "kind";
    if (def >= gWorldMapGmkDefs && def < gWorldMapGmkDefs + MAP_GMK_WORLD_KIND_COUNT) return "world";
    if (def == &gMapGmk01Def) return "chest";
    if (def == &gMapGmkBarrelDef) return "barrel";
    if (def == &gMapGmk04Def) return "save";
    if (def == &gMapGmk05Def) return "shop";
    return "warp";
}

static int KindIndex(const MapGmkDef* def) {
    if (MapGmkKindOf(def) >= 0) return MapGmkKindOf(def);
    if (def >= gWorldMapGmkDefs && def < gWorldMapGmkDefs + MAP_GMK_WORLD_KIND_COUNT)
        return int(def - gWorldMapGmkDefs);
    return 0;
}

void MapGmkInitRoom() {
    // The kept records still hold their positions and destroyed marks, so no draw is made and the
    // tasks alone are rebuilt.
    if (gGameState.fieldResume && gMapGmkPlacements) {
        MapGmkCreateTasks();
        return;
    }
    if (!MapGmkBeginPlacements()) return;
    // No grid (a refused room): nothing to furnish.
    if (!gMapRoomState || !MapGetCols()) return;
    u32 draws0 = gMapDrawCount;
    // The order of these steps settles both the draws and who gets the budget; swapping two could
    // furnish the same seed differently.
    MapGmkReserveJump();
    MapGmkPlaceGmk01();
    MapGmkPlaceGmk04();
    MapGmkPlacePomkin();
    MapGmkPlaceRandomGimmicks();
    MapGmkPlaceWorldGimmicks();
    FldTrace("gimmicks placed: %u, tiles %u, palettes %u, draws %u", sMapGmkCount, sMapGmkTileCount,
             sMapGmkPaletteCount, unsigned(gMapDrawCount - draws0));
    for (u8 i = 0; i < sMapGmkCount; i++) {
        const MapGmkPlacement& p = gMapGmkPlacements[i];
        FldTrace("gimmick %u: %s %d flags %u at (%d, %d, %d)", i, KindName(p.def), KindIndex(p.def), p.flags,
                 int(p.pos.x), int(p.pos.y), int(p.pos.z));
    }
    MapGmkCreateTasks();
}

void MapGmkFreePlacements() {
    EwramFree(gMapGmkPlacements);
    gMapGmkPlacements = nullptr;
    // With the count at 0 the loops over placements do not reach into the freed array.
    sMapGmkCount = 0;
}

void MapGmkFree() {
    if (!gGameState.fieldResume) MapGmkFreePlacements();
}

// ---- Tasks ----

static bool IsFixedHall() { return gMapRoomState && (gMapRoomState->flags & ROOM_FLAG_FIXED_ROOM); }

// A gimmick task of the room: one that MapGmkCreateTasks makes again.
static bool IsGimmickDesc(const TaskDesc* d) {
    if (!d) return false;
    if (IsFixedHall()) return d == &gTaskDescMapGmk06 || d == &gTaskDescMapGmk00 || d == &gTaskDescMapGmk04;
    if (d == &gTaskDescMapGmkJump || d == &gTaskDescMapGmkDmy) return true;
    for (u8 i = 0; gMapGmkPlacements && i < sMapGmkCount; i++)
        if (gMapGmkPlacements[i].def->desc == d) return true;
    return false;
}

static void DestroyGimmickTasks(bool (*match)(const TaskDesc*)) {
    TaskPool* pool = &gFieldState->tasks;
    Task* t = static_cast<Task*>(ListPoolFirst(&pool->head));
    while (t) {
        Task* next = static_cast<Task*>(ListPoolNext(&t->node));
        const TaskDesc* d = t->desc;
        if (match(d)) {
            if (GmkLog()) PortLog("gmk: replace %s", d->name);
            // After a destroy the walk continues from what TaskDestroy returns; the successor read
            // above serves for tasks left in place.
            next = TaskDestroy(pool, t);
        }
        t = next;
    }
}

void MapGmkCreateTasks() {
    if (!gFieldState) return;
    // Old gimmick tasks go first, so a repeated call does not leave two tasks for one placement.
    DestroyGimmickTasks(IsGimmickDesc);
    TaskPool* pool = &gFieldState->tasks;
    for (u8 i = 0; i < MAP_PLATFORM_COUNT; i++) {
        MapPlatform* p = GetMapPlatform(i);
        if (HasJumpSpot(p)) TaskCreate(pool, &gTaskDescMapGmkJump, p);
    }
    for (u8 i = 0; gMapGmkPlacements && i < sMapGmkCount; i++) {
        MapGmkPlacement* p = &gMapGmkPlacements[i];
        // A destroyed gimmick keeps its record but gets no task, so it stays gone after a battle.
        if (!(p->flags & GMK_FLAG_DESTROYED) && p->def->desc) TaskCreate(pool, p->def->desc, p);
    }
    TaskCreate(pool, &gTaskDescMapGmkDmy, nullptr);
}

static bool IsFixedGimmickDesc(const TaskDesc* d) {
    return d == &gTaskDescMapGmk06 || d == &gTaskDescMapGmk00 || d == &gTaskDescMapGmk04;
}

void PortMapReplaceFixedGimmicks() {
    if (gFieldState) DestroyGimmickTasks(IsFixedGimmickDesc);
}

const TaskDesc* PortMapKeepGmkDesc(const TaskDesc* desc) {
    // One description is remembered and a later call replaces it. PortMapUpdateFieldTasks holds
    // its tasks still along with the gimmicks.
    sPortKeptGmkDesc = desc;
    return desc;
}

static u8 PassOver(void*, Task*) { return 1; }

void PortMapUpdateFieldTasks() {
    TaskPool* pool = &gFieldState->tasks;
    if (!gMapRoomState || !(gMapRoomState->flags & ROOM_FLAG_SAVE_MENU_OPEN)) {
        TaskPoolUpdate(pool);
        return;
    }
    // The gimmick tasks stand still for the pass: their update is swapped for
    // one that keeps them, and put back afterwards where the slot still holds it.
    struct Held {
        Task* task;
        TaskUpdateFunc update;
    } held[64];
    u32 n = 0;
    for (Task* t = static_cast<Task*>(ListPoolFirst(&pool->head)); t && n < 64;
         t = static_cast<Task*>(ListPoolNext(&t->node))) {
        const TaskDesc* d = t->desc;
        // A task without an update has nothing to swap. The others are noted with their own
        // function first, up to 64 of them, so that it can be put back.
        if (!t->update || !(IsGimmickDesc(d) || (d && d == sPortKeptGmkDesc))) continue;
        held[n++] = {t, t->update.get()};
        t->update = PassOver;
    }
    TaskPoolUpdate(pool);
    // During the pass a task can end or be given another update; writing the old function back
    // would undo that, so both are checked first.
    for (u32 i = 0; i < n; i++)
        if (IsTaskActive(held[i].task) && held[i].task->update.get() == PassOver) held[i].task->update = held[i].update;
}
