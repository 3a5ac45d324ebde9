// The browsing rules both card screens share: grid moves and scrolling over a
// tab's entries, stepping back after a removal, the tab ring, the scroll
// marker, and the value cursor.
#include <gtest/gtest.h>

#include <vector>

#include "gba/io_reg.h"
#include "menu/card_grid.h"

namespace {

// Checks the grid functions directly on a CardGrid, with no screen, cart or frame loop. A test
// sets the cursor, calls one function and compares the cursor and the returned flags. The selected
// entry is the tab's start plus (scroll + row) * 3 + col, with four rows visible, and a value from
// 0 to 9 is valueCol * 5 + valueRow. The CardGrid points into the arrays of the Grid around it, so
// a copied Grid would still read the first one's arrays.
struct Grid {
    s16 start[4] = {0, 0, 0, 0};
    s16 count[4] = {0, 0, 0, 0};
    CardGrid g{};
    // `n` entries in category 0, seen under tab 0.
    explicit Grid(s16 n) {
        count[0] = n;
        g.categoryStart = start;
        g.categoryEntryCount = count;
    }
    void At(s16 scroll, s16 row, s16 col) { g.scroll = scroll, g.row = row, g.col = col; }
};

TEST(CardGrid, TabStartsAndCounts) {
    Grid t(0);
    // Category 1 is empty and therefore shares its start, 3, with category 2.
    const s16 starts[4] = {0, 3, 3, 7}, counts[4] = {3, 0, 4, 2};
    for (int c = 0; c < 4; c++) t.start[c] = starts[c], t.count[c] = counts[c];
    EXPECT_EQ(CardGridTabStart(&t.g, 2), 3);
    // Tab 4 gathers all four categories, so it starts at 0 and counts 3 + 0 + 4 + 2 = 9. Tabs
    // beyond it give 0 for both.
    EXPECT_EQ(CardGridTabStart(&t.g, 4), 0);
    EXPECT_EQ(CardGridTabStart(&t.g, 9), 0);
    EXPECT_EQ(CardGridTabCount(&t.g, 3), 2);
    EXPECT_EQ(CardGridTabCount(&t.g, 4), 9);
    EXPECT_EQ(CardGridTabCount(&t.g, 5), 0);
    t.g.tab = 3;
    t.At(0, 0, 1);
    // Tab 3 starts at entry 7, and row 0, column 1 adds one.
    EXPECT_EQ(CardGridSelectedIndex(&t.g), 8);
}

TEST(CardGrid, DirectionMoves) {
    struct Case {
        const char* what;
        // The limits follow from the entry index. With 5 entries, row 1, column 1 is index 4, the
        // last, so right is refused. With 13 entries, down from index 11 would need 14; the grid
        // scrolls and takes index 12, at column 0. That fallback belongs to the scrolling move:
        // with 11 entries, down from index 8 to the missing 11 stays put, although row 3 holds two
        // cells.
        s16 entries;
        s16 scroll, row, col;
        u16 key;
        u8 result;
        s16 endScroll, endRow, endCol;
    } cases[] = {
        {"up a row", 20, 0, 2, 1, DPAD_UP, CARD_GRID_MOVED, 0, 1, 1},
        {"up from row 0 scrolls back", 20, 2, 0, 1, DPAD_UP, CARD_GRID_MOVED | CARD_GRID_SCROLLED, 1, 0, 1},
        {"up at the top goes to the tabs", 20, 0, 0, 2, DPAD_UP, CARD_GRID_TO_TAB, 0, 0, 2},
        {"down a row", 20, 0, 1, 2, DPAD_DOWN, CARD_GRID_MOVED, 0, 2, 2},
        {"down on row 3 scrolls", 20, 0, 3, 0, DPAD_DOWN, CARD_GRID_MOVED | CARD_GRID_SCROLLED, 1, 3, 0},
        {"down into a short row takes its last cell", 13, 0, 3, 2, DPAD_DOWN, CARD_GRID_MOVED | CARD_GRID_SCROLLED, 1,
         3, 0},
        {"down with nothing below", 11, 0, 2, 2, DPAD_DOWN, 0, 0, 2, 2},
        {"down past the last row", 12, 0, 3, 0, DPAD_DOWN, 0, 0, 3, 0},
        {"left", 5, 0, 0, 1, DPAD_LEFT, CARD_GRID_MOVED, 0, 0, 0},
        {"left at column 0", 5, 0, 0, 0, DPAD_LEFT, 0, 0, 0, 0},
        {"right", 5, 0, 1, 0, DPAD_RIGHT, CARD_GRID_MOVED, 0, 1, 1},
        {"right onto an empty cell", 5, 0, 1, 1, DPAD_RIGHT, 0, 0, 1, 1},
        {"right at column 2", 9, 0, 0, 2, DPAD_RIGHT, 0, 0, 0, 2},
    };
    for (const Case& c : cases) {
        Grid t(c.entries);
        t.At(c.scroll, c.row, c.col);
        EXPECT_EQ(CardGridHandleDirection(&t.g, c.key), c.result) << c.what;
        EXPECT_EQ(t.g.scroll, c.endScroll) << c.what;
        EXPECT_EQ(t.g.row, c.endRow) << c.what;
        EXPECT_EQ(t.g.col, c.endCol) << c.what;
    }
}

TEST(CardGrid, StepBackAfterARemoval) {
    // clang-format off
    struct Case {
        const char* what;
        // The count is the one after the removal, so the cursor steps back only when its index
        // equals it. With 6 left, scroll 2, row 0, column 0 is index 6, and the step ends on index
        // 5: scroll 1, column 2.
        s16 entriesLeft;
        s16 scroll, row, col;
        s16 endScroll, endRow, endCol;
    } cases[] = {
        {"an entry still under the cursor", 5, 0, 1, 1, 0, 1, 1},
        {"one column back", 4, 0, 1, 1, 0, 1, 0},
        {"column 0 goes to column 2 a row up", 3, 0, 1, 0, 0, 0, 2},
        {"row 0 scrolls back", 6, 2, 0, 0, 1, 0, 2},
        {"the last entry gone: top-left", 0, 0, 0, 0, 0, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        Grid t(c.entriesLeft);
        t.At(c.scroll, c.row, c.col);
        // This is value 8, so the return to value 0 is visible even in the cases where the cell
        // cursor stays.
        t.g.valueCol = 1, t.g.valueRow = 3;
        CardGridStepBack(&t.g);
        EXPECT_EQ(t.g.scroll, c.endScroll) << c.what;
        EXPECT_EQ(t.g.row, c.endRow) << c.what;
        EXPECT_EQ(t.g.col, c.endCol) << c.what;
        EXPECT_EQ(CardGridSelectedValue(&t.g), 0) << c.what;
    }
}

TEST(CardGrid, TabRingKeepsATabWithoutNeighbour) {
    // Each pair holds the left and right neighbour of the tab with that index, and -1 means there
    // is none: the call then returns 0 and keeps the tab.
    const CardGridTabRing ring = {{4, 1}, {0, 2}, {1, 3}, {2, -1}, {-1, 0}};
    Grid t(0);
    t.g.tab = 4;
    EXPECT_EQ(CardGridStepTab(&t.g, ring, DPAD_LEFT), 0);
    EXPECT_EQ(t.g.tab, 4);
    EXPECT_EQ(CardGridStepTab(&t.g, ring, DPAD_RIGHT), 1);
    EXPECT_EQ(t.g.tab, 0);
    EXPECT_EQ(CardGridStepTab(&t.g, ring, DPAD_LEFT), 1);
    EXPECT_EQ(t.g.tab, 4);
    t.g.tab = 3;
    EXPECT_EQ(CardGridStepTab(&t.g, ring, DPAD_RIGHT), 0);
    EXPECT_EQ(CardGridStepTab(&t.g, ring, DPAD_UP), 0);
}

TEST(CardGrid, ScrollMarker) {
    struct Case {
        // The marker runs from y 40 to 124 over the scrollable rows. 20 entries fill 7 rows, 3
        // more than fit, so scroll 1 gives 40 + 84 / 3 = 68. When everything fits, or the scroll
        // is past the last position, it stays at 40.
        s32 count, scroll, y;
    } cases[] = {{10, 0, 40}, {12, 0, 40}, {13, 0, 40}, {13, 1, 124}, {20, 1, 68}, {20, 3, 124}, {20, 4, 40}};
    for (const Case& c : cases)
        EXPECT_EQ(CardGridScrollMarkerY(c.count, c.scroll), c.y) << c.count << " entries, scroll " << c.scroll;
}

TEST(CardGrid, ValueCursor) {
    CardGrid g{};
    const s16 some[10] = {0, 0, 3, 0, 0, 1, 0, 0, 0, 2};
    CardGridSelectFirstValue(&g, some);
    EXPECT_EQ(CardGridSelectedValue(&g), 2);
    CardGridSelectFirstValue(&g, nullptr);
    EXPECT_EQ(CardGridSelectedValue(&g), 0) << "an empty entry";

    // A column change from row 2 tries rows 2, 1, 3, 0, 4.
    // clang-format off
    struct Case {
        // The held values have one card each, and from and to are values, while col is the column
        // moved to. In the sixth case column 1 holds nothing, so the cursor stays on 2.
        std::vector<int> held;
        int from, col, to;
    } cases[] = {
        {{2, 7}, 2, 1, 7},      {{2, 6, 8}, 2, 1, 6}, {{2, 8, 5}, 2, 1, 8},
        {{2, 5, 9}, 2, 1, 5},   {{2, 9}, 2, 1, 9},    {{2, 3}, 2, 1, 2},
        {{6, 0, 4}, 6, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        s16 counts[10] = {};
        for (int v : c.held) counts[v] = 1;
        // Splits the value into its cursor position: 7 would be column 1, row 2.
        g.valueCol = s16(c.from / 5), g.valueRow = s16(c.from % 5);
        CardGridSelectValueInColumn(&g, counts, c.col);
        EXPECT_EQ(CardGridSelectedValue(&g), c.to) << "from " << c.from << " to column " << c.col;
    }

    // Up and down wrap within the column and skip empty values; none: stay.
    s16 col0[10] = {1, 0, 0, 1, 0, 1, 0, 0, 0, 0};
    g.valueCol = 0, g.valueRow = 0;
    // Up from row 0 wraps to row 4, which is empty, and goes on to row 3.
    EXPECT_EQ(CardGridHandleValueDirection(&g, col0, DPAD_UP), 1);
    EXPECT_EQ(CardGridSelectedValue(&g), 3);
    EXPECT_EQ(CardGridHandleValueDirection(&g, col0, DPAD_DOWN), 1);
    EXPECT_EQ(CardGridSelectedValue(&g), 0);
    g.valueCol = 1, g.valueRow = 0;
    // Value 5 is the only one held in column 1, so the search comes round without a move and
    // returns 0.
    EXPECT_EQ(CardGridHandleValueDirection(&g, col0, DPAD_DOWN), 0);
    EXPECT_EQ(CardGridSelectedValue(&g), 5);

    // The next value after one runs out wraps from 9 to 0.
    s16 run[10] = {4, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    g.valueCol = 1, g.valueRow = 4;
    CardGridSelectNextValue(&g, run);
    EXPECT_EQ(CardGridSelectedValue(&g), 0);
}

TEST(CardGrid, ConfirmCursor) {
    s16 cursor = 1;
    // The two answers do not wrap: right from 1 is refused, and the return value tells whether the
    // cursor moved.
    EXPECT_EQ(CardGridConfirmStep(&cursor, DPAD_RIGHT), 0);
    EXPECT_EQ(CardGridConfirmStep(&cursor, DPAD_LEFT), 1);
    EXPECT_EQ(cursor, 0);
}

}  // namespace
