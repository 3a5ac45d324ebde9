// Cell completion of a traced room grid.
#include "map_complete.h"

#include "map_grid.h"

// Turns a grid in which only the wall outlines are traced into a complete one: it fills the cells
// between them, spreads heights along each column, finds the rows in use, and sets flags for seams
// and floor variants. Rims are the upper outlines of walls and bases the lower ones, and both must
// already hold their height in upperZ. Cell types have to be filled first, since the other steps
// read them. Heights and row bounds must both be ready before MapMarkFloorVariants.
static bool IsRim(u8 type) {
    return type == MAP_CELL_TYPE_BACK_WALL_TOP || type == MAP_CELL_TYPE_LEFT_WALL_TOP ||
           type == MAP_CELL_TYPE_RIGHT_WALL_TOP;
}
static bool IsBase(u8 type) {
    return type == MAP_CELL_TYPE_BACK_WALL_BASE || type == MAP_CELL_TYPE_LEFT_WALL_BASE ||
           type == MAP_CELL_TYPE_RIGHT_WALL_BASE;
}

// Below a rim lies its wall face, below a base floor (top-down pass).
static u8 FillBelow(u8 type, u8 fill) {
    // Types other than outlines hand the fill on unchanged, so it carries down the column until
    // the next outline.
    switch (type) {
        case MAP_CELL_TYPE_BACK_WALL_TOP: return MAP_CELL_TYPE_BACK_WALL_FACE;
        case MAP_CELL_TYPE_LEFT_WALL_TOP: return MAP_CELL_TYPE_LEFT_WALL_FACE;
        case MAP_CELL_TYPE_RIGHT_WALL_TOP: return MAP_CELL_TYPE_RIGHT_WALL_FACE;
        case MAP_CELL_TYPE_BACK_WALL_BASE:
        case MAP_CELL_TYPE_LEFT_WALL_BASE:
        case MAP_CELL_TYPE_RIGHT_WALL_BASE: return MAP_CELL_TYPE_FLOOR;
        default: return fill;
    }
}

// Above a base rises the back wall's face (bottom-up pass).
static u8 FillAbove(u8 type, u8 fill) {
    switch (type) {
        case MAP_CELL_TYPE_BACK_WALL_BASE: return MAP_CELL_TYPE_BACK_WALL_FACE;
        case MAP_CELL_TYPE_LEFT_WALL_BASE: return MAP_CELL_TYPE_LEFT_WALL_FACE;
        case MAP_CELL_TYPE_RIGHT_WALL_BASE: return MAP_CELL_TYPE_RIGHT_WALL_FACE;
        default: return fill;
    }
}

static void FillCell(MapCell* c, u8 fill) {
    // Outline cells and cells filled earlier are never overwritten. A fill of MAP_CELL_TYPE_NONE
    // means no outline has been met yet, and the cell stays unset.
    if (c->type == MAP_CELL_TYPE_UNSET && fill != MAP_CELL_TYPE_NONE) MapCellSetType(c, fill, 0);
}

void MapFillOutlineCells() {
    s16 cols = s16(MapGetCols()), rows = s16(MapGetRows());
    for (s16 x = 0; x < cols; x++) {
        u8 fill = MAP_CELL_TYPE_NONE;
        for (s16 y = 0; y < rows; y++) {
            MapCell* c = MapCellAt(x, y);
            if (!c) return;
            FillCell(c, fill);
            // Taken from the cell's type after filling, so an outline changes the fill only for
            // the cells beyond it.
            fill = FillBelow(c->type, fill);
        }
        fill = MAP_CELL_TYPE_NONE;
        // The upward pass reaches what the first could not: cells above a column's topmost
        // outline, which become wall face if a base lies below them. No null check is needed, as
        // the first pass has already visited every cell of this column.
        for (s16 y = s16(rows - 1); y >= 0; y--) {
            MapCell* c = MapCellAt(x, y);
            FillCell(c, fill);
            fill = FillAbove(c->type, fill);
        }
    }
}

void MapComputeCellHeights() {
    s16 cols = s16(MapGetCols()), rows = s16(MapGetRows());
    for (s16 x = 0; x < cols; x++) {
        // The height of the last rim met on the way up, which is the level of the floor behind it.
        // With rims at 100 and, further up, 40, the floor between them gets 100, the upper rim
        // gets lowerZ 100, and the floor beyond it gets 40.
        s32 z = MAP_Z_NONE_BELOW;
        for (s16 y = s16(rows - 1); y >= 0; y--) {
            MapCell* c = MapCellAt(x, y);
            if (!c) return;
            if (IsRim(c->type)) {
                c->lowerZ = z;
                z = c->upperZ;
            } else if (IsBase(c->type)) {
                // Saves the base's own height before the downward pass can replace upperZ with the
                // height of the rim above. A base at 100 under a rim at 40 ends with lowerZ 100
                // and upperZ 40.
                c->lowerZ = c->upperZ;
            } else if (c->type == MAP_CELL_TYPE_FLOOR) {
                c->upperZ = c->lowerZ = z;
            } else {
                c->lowerZ = z;
            }
        }
        // Going down, wall cells take the height of the nearest rim above them. Those above the
        // first rim keep MAP_Z_NONE_ABOVE, a wall with no upper end.
        z = MAP_Z_NONE_ABOVE;
        for (s16 y = 0; y < rows; y++) {
            MapCell* c = MapCellAt(x, y);
            if (IsRim(c->type))
                z = c->upperZ;
            else if (c->type != MAP_CELL_TYPE_FLOOR && c->type < MAP_CELL_TYPE_NONE)
                c->upperZ = z;
        }
    }
}

void MapComputeRowBounds() {
    u16 cols = MapGetCols(), rows = MapGetRows();
    // Start values that any find improves on. Bases in rows 4 and 7 and rims in rows 9 and 12 give
    // 4 and 12. With neither present, top stays at rows and bottom at 0, an empty range.
    u16 top = rows, bottom = 0;
    for (s16 x = 0; x < cols; x++) {
        for (s16 y = 0; y < rows; y++) {
            const MapCell* c = MapCellAt(x, y);
            if (!c) break;
            if (IsBase(c->type) && y < top) top = u16(y);
            if (IsRim(c->type) && y > bottom) bottom = u16(y);
        }
    }
    MapSetRowBounds(top, bottom);
}

// Whether a cell of type a and its right neighbour of type b join with a seam.
static bool HasSeam(u8 a, u8 b) {
    // Straight wall parts join only their own type. For sloping ones the accepted neighbour is
    // what the slope itself puts there: a left base at (5,5) climbs to (6,4), so (6,5) lies below
    // the outline and is floor, without a seam. The test is not symmetric: a must be the left
    // cell.
    switch (a) {
        case MAP_CELL_TYPE_FLOOR: return !(b == 0 || (b >= 3 && b <= 6));
        case MAP_CELL_TYPE_BACK_WALL_TOP:
        case MAP_CELL_TYPE_BACK_WALL_BASE:
        case MAP_CELL_TYPE_BACK_WALL_FACE: return b != a;
        case MAP_CELL_TYPE_LEFT_WALL_TOP: return b != MAP_CELL_TYPE_LEFT_WALL_FACE;
        case MAP_CELL_TYPE_LEFT_WALL_BASE:
        case MAP_CELL_TYPE_RIGHT_WALL_TOP: return b != MAP_CELL_TYPE_FLOOR;
        case MAP_CELL_TYPE_RIGHT_WALL_BASE: return b != MAP_CELL_TYPE_RIGHT_WALL_FACE;
        case MAP_CELL_TYPE_LEFT_WALL_FACE:
            return b != MAP_CELL_TYPE_LEFT_WALL_BASE && b != MAP_CELL_TYPE_LEFT_WALL_FACE;
        case MAP_CELL_TYPE_RIGHT_WALL_FACE:
            return b != MAP_CELL_TYPE_RIGHT_WALL_TOP && b != MAP_CELL_TYPE_RIGHT_WALL_FACE;
        default: return false;
    }
}

// A sloping cell also meets a straight outline on a slant.
static void MarkSlant(MapCell* c, s16 x, s16 y) {
    // HasSeam compares cells of one row only, so the bend where a slope meets a straight outline,
    // one cell away diagonally, has to be looked up here. The flag goes on the side facing the
    // bend.
    switch (c->type) {
        case MAP_CELL_TYPE_LEFT_WALL_TOP:
            if (MapCellHasType(s16(x - 1), s16(y + 1), MAP_CELL_TYPE_BACK_WALL_TOP))
                c->flags |= MAP_CELL_FLAG_EDGE_LEFT;
            break;
        case MAP_CELL_TYPE_LEFT_WALL_BASE:
            if (MapCellHasType(s16(x + 1), s16(y - 1), MAP_CELL_TYPE_BACK_WALL_BASE))
                c->flags |= MAP_CELL_FLAG_EDGE_RIGHT;
            break;
        case MAP_CELL_TYPE_RIGHT_WALL_TOP:
            if (MapCellHasType(s16(x + 1), s16(y + 1), MAP_CELL_TYPE_BACK_WALL_TOP))
                c->flags |= MAP_CELL_FLAG_EDGE_RIGHT;
            break;
        case MAP_CELL_TYPE_RIGHT_WALL_BASE:
            if (MapCellHasType(s16(x - 1), s16(y - 1), MAP_CELL_TYPE_BACK_WALL_BASE))
                c->flags |= MAP_CELL_FLAG_EDGE_LEFT;
            break;
        default: break;
    }
}

void MapMarkCellEdges() {
    s16 cols = s16(MapGetCols()), rows = s16(MapGetRows());
    for (s16 y = 0; y < rows; y++) {
        // Stops one short, as each step needs a right neighbour. Flags are added with OR because a
        // cell is first b and then a, and must keep its left edge.
        for (s16 x = 0; x < cols - 1; x++) {
            MapCell* a = MapCellAt(x, y);
            MapCell* b = MapCellAt(s16(x + 1), y);
            if (!a || !b) return;
            if (HasSeam(a->type, b->type)) {
                a->flags |= MAP_CELL_FLAG_EDGE_RIGHT;
                b->flags |= MAP_CELL_FLAG_EDGE_LEFT;
            }
            MarkSlant(a, x, y);
        }
    }
}

// The floor mark of floor at height f: 1 or 2 by the parity of the last
// platform at that height, 0 (plain) when none is, or it is the last in use.
static u16 FloorMark(s32 f) {
    // Searching from the end finds the last platform at this height when several share it.
    s32 k = MAP_PLATFORM_COUNT - 1;
    while (k >= 0 && GetMapPlatform(u8(k))->z != f) k--;
    if (k < 0) return 0;
    // With three platforms in use at heights 0, 40 and 80, floor at 0 gets 1, floor at 40 gets 2,
    // and floor at 80 gets 0 since no later platform is in use.
    for (s32 i = k + 1; i < MAP_PLATFORM_COUNT; i++)
        if (GetMapPlatform(u8(i))->z != MAP_PLATFORM_UNUSED) return (k % 2 == 0) ? 1 : 2;
    return 0;
}

void MapMarkFloorVariants() {
    s16 cols = s16(MapGetCols());
    s32 top = MapGetTopRow();
    s32 lastF = MAP_Z_NONE_BELOW;
    u16 lastMark = 0;  // neighbouring cells mostly share a height
    for (s32 y = MapGetBottomRow(); y >= top; y--) {
        for (s16 x = 0; x < cols; x++) {
            MapCell* c = MapCellAt(x, s16(y));
            // Compares type numbers, so the order of the cell types matters here.
            if (!c || c->type > MAP_CELL_TYPE_RIGHT_WALL_BASE) continue;
            // A base meets its floor at lowerZ, while its upperZ may hold the rim above; rims and
            // floor carry their level in upperZ.
            s32 f = IsBase(c->type) ? c->lowerZ : c->upperZ;
            // No rim was found below this cell, so there is no level to look up. The skip also
            // keeps this value from matching the initial lastF, so the first real height is always
            // looked up.
            if (f == MAP_Z_NONE_BELOW) continue;
            if (f != lastF) {
                lastF = f;
                lastMark = FloorMark(f);
            }
            // Added to the edge flags already there. An earlier mark is not cleared, so a second
            // run with other platforms would mix the two.
            c->flags |= lastMark;
        }
    }
}
