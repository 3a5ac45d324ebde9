// Platform outline tracing. Every draw is part of the room's identity: the
// order below is the order in which the columns are decided.
#include "map_trace.h"

#include "map_grid.h"

namespace {

// One trace: the platform, its columns and the back outline's row per column.
struct Trace {
    // Platform 0 takes its back outline from the edge mode; the other platforms follow the rim
    // above them and fall back on random slopes where there is none.
    u8 index;
    // The columns are left to right - 1, which is why the right-hand corners are written at right
    // - 1.
    s16 left, right;
    u8 mode;
    s32 z;
    // The back trace fills this and FrontType reads it to measure the platform's depth, so the
    // back outline has to be finished before the front one starts.
    s16 back[MAP_MAX_COLS];
};

// A column outside the array reads as row 0, and SetBackRow drops writes to it, so a trace may run
// past the grid's width.
s16 BackRow(const Trace& t, s16 x) { return x >= 0 && x < MAP_MAX_COLS ? t.back[x] : 0; }
void SetBackRow(Trace& t, s16 x, s16 y) {
    if (x >= 0 && x < MAP_MAX_COLS) t.back[x] = y;
}

s16 Third(const Trace& t) { return s16((t.right - t.left) / 3); }
// The middle column counts as the right half: with left 0 and right 10, column 4 is left (4 < 6)
// and column 5 is not (5 < 5).
bool Closer(const Trace& t, s16 x) { return x - t.left < t.right - x; }

// A cell off the grid is skipped without stopping the trace, so the outline can leave the grid and
// come back with its row still counted.
void WriteCell(const Trace& t, s16 x, s16 y, u8 type, bool corner) {
    MapCell* c = MapCellAt(x, y);
    if (!c) return;
    MapCellSetType(c, type, t.z);
    if (corner) c->flags |= MAP_CELL_FLAG_CORNER;
}

// A lower platform's back outline follows the rim of the platform behind it:
// the first rim up the column decides. 11 when there is none.
u8 GetTopEdgeTypeBelowLedge(s16 x, s16 y) {
    // The scan starts at row y itself and goes up, so the nearest rim wins. Cells of other types
    // are passed over, and a negative y gives UNSET at once.
    for (s16 row = y; row >= 0; row--) {
        const MapCell* c = MapCellAt(x, row);
        if (!c) continue;
        if (c->type == MAP_CELL_TYPE_BACK_WALL_TOP) return MAP_CELL_TYPE_BACK_WALL_BASE;
        if (c->type == MAP_CELL_TYPE_LEFT_WALL_TOP) return MAP_CELL_TYPE_LEFT_WALL_BASE;
        if (c->type == MAP_CELL_TYPE_RIGHT_WALL_TOP) return MAP_CELL_TYPE_RIGHT_WALL_BASE;
    }
    return MAP_CELL_TYPE_UNSET;
}

u8 PickEdgeTypeByHalf(const Trace& t, s16 x, u8 leftHalf, u8 rightHalf) { return Closer(t, x) ? leftHalf : rightHalf; }

// The third is rounded down and the middle takes the remainder: with left 2 and right 12 it is 3,
// so columns 2-4 are first, 5-8 middle and 9-11 last.
u8 PickEdgeTypeByThird(const Trace& t, s16 x, u8 first, u8 middle, u8 last) {
    if (x < t.left + Third(t)) return first;
    return x < t.right - Third(t) ? middle : last;
}

// With even draws, 10 of 15 columns slope away from the nearer end, 4 are flat and 1 slopes the
// opposite way. The first case uses one draw and the others two, so changing a test here shifts
// the random numbers of all later columns.
u8 PickRandomTopEdgeType(const Trace& t, s16 x) {
    if (MapRandom() % 3 != 0)
        return PickEdgeTypeByHalf(t, x, MAP_CELL_TYPE_LEFT_WALL_BASE, MAP_CELL_TYPE_RIGHT_WALL_BASE);
    if (MapRandom() % 5 != 0) return MAP_CELL_TYPE_BACK_WALL_BASE;
    return PickEdgeTypeByHalf(t, x, MAP_CELL_TYPE_RIGHT_WALL_BASE, MAP_CELL_TYPE_LEFT_WALL_BASE);
}

u8 PickRandomBottomEdgeType(const Trace& t, s16 x) {
    if (MapRandom() % 3 != 0)
        return PickEdgeTypeByHalf(t, x, MAP_CELL_TYPE_RIGHT_WALL_TOP, MAP_CELL_TYPE_LEFT_WALL_TOP);
    if (MapRandom() % 5 != 0) return MAP_CELL_TYPE_BACK_WALL_TOP;
    return PickEdgeTypeByHalf(t, x, MAP_CELL_TYPE_LEFT_WALL_TOP, MAP_CELL_TYPE_RIGHT_WALL_TOP);
}

// The back outline's type at (x, y); `nearTop` is the type for rows above 4
// (falling when tracing rightward, rising when tracing leftward).
u8 BackType(const Trace& t, s16 x, s16 y, u8 nearTop) {
    // y is still the row of the previous column. A rim found here, or a row near the top, decides
    // the type without using a random draw.
    if (t.index != 0 && y >= 0) {
        u8 rim = GetTopEdgeTypeBelowLedge(x, y);
        if (rim != MAP_CELL_TYPE_UNSET) return rim;
    }
    if (y < 4) return nearTop;
    if (t.index == 0 && t.mode == MAP_EDGE_MODE_THIRDS)
        return PickEdgeTypeByThird(t, x, MAP_CELL_TYPE_LEFT_WALL_BASE, MAP_CELL_TYPE_BACK_WALL_BASE,
                                   MAP_CELL_TYPE_RIGHT_WALL_BASE);
    if (t.index == 0 && t.mode == MAP_EDGE_MODE_HALVES)
        return PickEdgeTypeByHalf(t, x, MAP_CELL_TYPE_LEFT_WALL_BASE, MAP_CELL_TYPE_RIGHT_WALL_BASE);
    return PickRandomTopEdgeType(t, x);
}

// The front outline's type at column x for candidate row m and row budget j.
// Rightward a falling rim is 5 and a rising one 3; leftward the other way.
u8 FrontType(const Trace& t, s16 x, s16 m, s32 j, bool rightward) {
    u8 down = rightward ? MAP_CELL_TYPE_RIGHT_WALL_TOP : MAP_CELL_TYPE_LEFT_WALL_TOP;
    u8 up = rightward ? MAP_CELL_TYPE_LEFT_WALL_TOP : MAP_CELL_TYPE_RIGHT_WALL_TOP;
    // This is 2 rightward and 1 leftward in the last column before the corner, because right is
    // exclusive and left is not.
    s32 cl = rightward ? t.right - x : x - t.left;
    // The depth is taken against the back row of the next column in trace direction, one step
    // ahead of the cell being decided.
    s32 d = m - BackRow(t, s16(rightward ? x + 1 : x - 1));
    u8 type;
    // The budget steers the outline to the far front corner. With the far back corner on row 5 and
    // a width of 10, j starts at 15 and is 8 in the last column before the corner: m 6 falls, m 7
    // stays flat and m 8 rises. Away from the grid's last row, all three put the corner on row 6,
    // just below the back corner. The budget tests come before the depth tests so that closing the
    // outline wins over its depth.
    if (cl == (rightward ? 2 : 1) && j - m == 2) {
        type = down;
    } else if (j - m == 1) {
        type = MAP_CELL_TYPE_BACK_WALL_TOP;
    } else if (m >= j) {
        type = up;
    } else if (d < gMapForm.minDepth) {
        type = down;
    } else if (d > gMapForm.maxDepth) {
        type = up;
    } else if (d == gMapForm.minDepth || d == gMapForm.maxDepth) {
        // At either depth limit the front copies the slope of the back cell in its own column, so
        // both outlines run in parallel instead of crossing the limit.
        const MapCell* back = MapCellAt(x, BackRow(t, x));
        type = GetMatchingBottomEdgeType(back ? back->type : u8(MAP_CELL_TYPE_UNSET));
    } else if (t.mode == MAP_EDGE_MODE_THIRDS) {
        type = PickEdgeTypeByThird(t, x, MAP_CELL_TYPE_RIGHT_WALL_TOP, MAP_CELL_TYPE_BACK_WALL_TOP,
                                   MAP_CELL_TYPE_LEFT_WALL_TOP);
    } else if (t.mode == MAP_EDGE_MODE_HALVES) {
        type = PickEdgeTypeByHalf(t, x, MAP_CELL_TYPE_RIGHT_WALL_TOP, MAP_CELL_TYPE_LEFT_WALL_TOP);
    } else {
        type = PickRandomBottomEdgeType(t, x);
    }
    // The outline never drops past the last row.
    if (type == down && m >= MapGetRows() - 1) type = MAP_CELL_TYPE_BACK_WALL_TOP;
    return type;
}

// Front outline from the front-left corner rightward, then the front-right
// corner (steps shared by the left-to-right and outward traces).
void TraceFrontRightward(Trace& t, s16 startRow, s32 budget) {
    // The back rows must already be stored. The budget is the row of the back-right corner plus
    // the platform's width, and it shrinks by one per column.
    WriteCell(t, t.left, startRow, MAP_CELL_TYPE_RIGHT_WALL_TOP, true);
    s16 row = startRow;
    u8 p = MAP_CELL_TYPE_RIGHT_WALL_TOP;
    s32 j = budget;
    for (s16 x = s16(t.left + 1); x < t.right - 1; x++) {
        // After a falling rim the next cell sits one row lower unless it rises; m is that expected
        // row, while the real one comes from MapOutlineNextRowLeftToRight once the type is known.
        s16 m = p == MAP_CELL_TYPE_RIGHT_WALL_TOP ? s16(row + 1) : row;
        u8 type = FrontType(t, x, m, j, true);
        row = MapOutlineNextRowLeftToRight(p, type, row);
        WriteCell(t, x, row, type, false);
        j--;
        p = type;
    }
    // The corner is itself a rising rim, so it takes the same step as any rising cell: one row up
    // after a flat or rising cell, none after a falling one.
    bool rising = p == MAP_CELL_TYPE_BACK_WALL_TOP || p == MAP_CELL_TYPE_LEFT_WALL_TOP;
    WriteCell(t, s16(t.right - 1), rising ? s16(row - 1) : row, MAP_CELL_TYPE_LEFT_WALL_TOP, true);
}

void BeginTrace(Trace& t, u8 index, s16 left, s16 right, u8 mode) {
    t.index = index;
    t.left = left;
    t.right = right;
    t.mode = mode;
    // A platform that cannot be found is traced at height 0.
    const MapPlatform* p = GetMapPlatform(index);
    t.z = p ? p->z : 0;
    for (s16& b : t.back) b = 0;
}

}  // namespace

u8 GetMatchingBottomEdgeType(u8 type) {
    switch (type) {
        case MAP_CELL_TYPE_BACK_WALL_BASE: return MAP_CELL_TYPE_BACK_WALL_TOP;
        case MAP_CELL_TYPE_LEFT_WALL_BASE: return MAP_CELL_TYPE_LEFT_WALL_TOP;
        case MAP_CELL_TYPE_RIGHT_WALL_BASE: return MAP_CELL_TYPE_RIGHT_WALL_TOP;
        default: return MAP_CELL_TYPE_UNSET;
    }
}

// The step depends on both neighbours, because a slope joins the next cell at its far end. After a
// falling rim on row 6 a flat cell lands on 7 and a rising one stays on 6; after a flat cell on 6
// a rising one lands on 5. An unset previous type keeps the row.
s16 MapOutlineNextRowLeftToRight(u8 prev, u8 type, s16 y) {
    switch (prev) {
        case MAP_CELL_TYPE_BACK_WALL_TOP:
        case MAP_CELL_TYPE_LEFT_WALL_TOP: return type == MAP_CELL_TYPE_LEFT_WALL_TOP ? s16(y - 1) : y;
        case MAP_CELL_TYPE_BACK_WALL_BASE:
        case MAP_CELL_TYPE_RIGHT_WALL_BASE: return type == MAP_CELL_TYPE_RIGHT_WALL_BASE ? s16(y + 1) : y;
        case MAP_CELL_TYPE_LEFT_WALL_BASE: return type == MAP_CELL_TYPE_RIGHT_WALL_BASE ? y : s16(y - 1);
        case MAP_CELL_TYPE_RIGHT_WALL_TOP: return type == MAP_CELL_TYPE_LEFT_WALL_TOP ? y : s16(y + 1);
        default: return y;
    }
}

// The mirror of the rightward table with left and right types swapped, since a wall that rises
// rightward falls when walked leftward.
s16 MapOutlineNextRowRightToLeft(u8 prev, u8 type, s16 y) {
    switch (prev) {
        case MAP_CELL_TYPE_BACK_WALL_TOP:
        case MAP_CELL_TYPE_RIGHT_WALL_TOP: return type == MAP_CELL_TYPE_RIGHT_WALL_TOP ? s16(y - 1) : y;
        case MAP_CELL_TYPE_BACK_WALL_BASE:
        case MAP_CELL_TYPE_LEFT_WALL_BASE: return type == MAP_CELL_TYPE_LEFT_WALL_BASE ? s16(y + 1) : y;
        case MAP_CELL_TYPE_LEFT_WALL_TOP: return type == MAP_CELL_TYPE_RIGHT_WALL_TOP ? y : s16(y + 1);
        case MAP_CELL_TYPE_RIGHT_WALL_BASE: return type == MAP_CELL_TYPE_LEFT_WALL_BASE ? y : s16(y - 1);
        default: return y;
    }
}

void MapTracePlatformLeftToRight(u8 index, s16 left, s16 right, s16 startY, u8 edgeMode) {
    Trace t;
    BeginTrace(t, index, left, right, edgeMode);
    WriteCell(t, left, startY, MAP_CELL_TYPE_LEFT_WALL_BASE, true);
    SetBackRow(t, left, startY);
    s16 y = startY;
    u8 p = MAP_CELL_TYPE_LEFT_WALL_BASE;
    for (s16 x = s16(left + 1); x < right - 1; x++) {
        u8 type = BackType(t, x, y, MAP_CELL_TYPE_RIGHT_WALL_BASE);
        y = MapOutlineNextRowLeftToRight(p, type, y);
        WriteCell(t, x, y, type, false);
        SetBackRow(t, x, y);
        p = type;
    }
    // Same step as MapOutlineNextRowLeftToRight with a right wall base: down one row unless the
    // last cell was still rising.
    s16 yR = p != MAP_CELL_TYPE_LEFT_WALL_BASE ? s16(y + 1) : y;
    WriteCell(t, s16(right - 1), yR, MAP_CELL_TYPE_RIGHT_WALL_BASE, true);
    SetBackRow(t, s16(right - 1), yR);
    // The front starts directly below the back-left corner.
    TraceFrontRightward(t, s16(startY + 1), yR + (right - left));
}

void MapTracePlatformRightToLeft(u8 index, s16 left, s16 right, s16 startY, u8 edgeMode) {
    Trace t;
    BeginTrace(t, index, left, right, edgeMode);
    WriteCell(t, s16(right - 1), startY, MAP_CELL_TYPE_RIGHT_WALL_BASE, true);
    SetBackRow(t, s16(right - 1), startY);
    s16 y = startY;
    u8 p = MAP_CELL_TYPE_RIGHT_WALL_BASE;
    for (s16 x = s16(right - 2); x > left; x--) {
        u8 type = BackType(t, x, y, MAP_CELL_TYPE_LEFT_WALL_BASE);
        y = MapOutlineNextRowRightToLeft(p, type, y);
        WriteCell(t, x, y, type, false);
        SetBackRow(t, x, y);
        p = type;
    }
    s16 yL = p != MAP_CELL_TYPE_RIGHT_WALL_BASE ? s16(y + 1) : y;
    WriteCell(t, left, yL, MAP_CELL_TYPE_LEFT_WALL_BASE, true);
    SetBackRow(t, left, yL);

    WriteCell(t, s16(right - 1), s16(startY + 1), MAP_CELL_TYPE_LEFT_WALL_TOP, true);
    s16 row = s16(startY + 1);
    p = MAP_CELL_TYPE_LEFT_WALL_TOP;
    // The front runs leftward here, so the budget is built on the back-left corner it has to meet.
    s32 j = yL + (right - left);
    for (s16 x = s16(right - 2); x > left; x--) {
        s16 m = p == MAP_CELL_TYPE_LEFT_WALL_TOP ? s16(row + 1) : row;
        u8 type = FrontType(t, x, m, j, false);
        row = MapOutlineNextRowRightToLeft(p, type, row);
        WriteCell(t, x, row, type, false);
        j--;
        p = type;
    }
    bool rising = p == MAP_CELL_TYPE_BACK_WALL_TOP || p == MAP_CELL_TYPE_RIGHT_WALL_TOP;
    WriteCell(t, left, rising ? s16(row - 1) : row, MAP_CELL_TYPE_RIGHT_WALL_TOP, true);
}

void MapTracePlatformOutward(u8 index, s16 left, s16 right, s16 startX, s16 startY, u8 edgeMode) {
    Trace t;
    BeginTrace(t, index, left, right, edgeMode);
    // The start cell stays unset on platform 0 or without a rim above; its neighbours on both
    // sides then begin on startY, as an unset type makes no step.
    u8 t0 = MAP_CELL_TYPE_UNSET;
    if (index != 0 && startY >= 0) t0 = GetTopEdgeTypeBelowLedge(startX, startY);
    WriteCell(t, startX, startY, t0, false);
    SetBackRow(t, startX, startY);

    s16 y = startY;
    u8 p = t0;
    for (s16 x = s16(startX + 1); x < right - 1; x++) {
        u8 type = BackType(t, x, y, MAP_CELL_TYPE_RIGHT_WALL_BASE);
        y = MapOutlineNextRowLeftToRight(p, type, y);
        WriteCell(t, x, y, type, false);
        SetBackRow(t, x, y);
        p = type;
    }
    if (p == MAP_CELL_TYPE_BACK_WALL_BASE || p == MAP_CELL_TYPE_RIGHT_WALL_BASE) y++;
    WriteCell(t, s16(right - 1), y, MAP_CELL_TYPE_RIGHT_WALL_BASE, true);
    SetBackRow(t, s16(right - 1), y);

    // The left half starts again from the start cell. It draws its random types after the whole
    // right half.
    p = t0;
    y = startY;
    for (s16 x = s16(startX - 1); x > left; x--) {
        u8 type = BackType(t, x, y, MAP_CELL_TYPE_LEFT_WALL_BASE);
        y = MapOutlineNextRowRightToLeft(p, type, y);
        WriteCell(t, x, y, type, false);
        SetBackRow(t, x, y);
        p = type;
    }
    if (p == MAP_CELL_TYPE_BACK_WALL_BASE || p == MAP_CELL_TYPE_LEFT_WALL_BASE) y++;
    // This row is not stored: the front trace reads back rows from left + 1 on.
    WriteCell(t, left, y, MAP_CELL_TYPE_LEFT_WALL_BASE, true);

    TraceFrontRightward(t, s16(y + 1), BackRow(t, s16(right - 1)) + (right - left));
}
