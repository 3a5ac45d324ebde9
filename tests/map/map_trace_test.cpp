// Platform outline tracing on hand-sized grids: corners, the fixed edge
// modes, depth limits, the rim of the platform behind and the last row.
#include "map/map_trace.h"
#include "map_fixture.h"

namespace {

struct Outline {
    std::vector<int> rows;
    std::string types;
};

// The outline cells of columns lo to hi - 1 whose type is in `types`, the
// uppermost of each column.
Outline Read(s16 lo, s16 hi, const std::string& types) {
    static const char kChars[] = "0123456789-.";
    Outline o;
    for (s16 x = lo; x < hi; x++) {
        for (s16 y = 0; y < MapGetRows(); y++) {
            char c = kChars[MapCellAt(x, y)->type];
            if (types.find(c) == std::string::npos) continue;
            o.rows.push_back(y);
            o.types += c;
            break;
        }
    }
    return o;
}

struct MapTraceTest : MapTest {
    void Platform(u8 i, s32 zRows) { GetMapPlatform(i)->z = zRows * MAP_Z_ROW; }
};

TEST_F(MapTraceTest, ATwoColumnTraceWritesOnlyItsFourCorners) {
    for (bool rightward : {true, false}) {
        SCOPED_TRACE(rightward ? "left to right" : "right to left");
        MakeGrid(6, 30);
        Platform(0, 0);
        RandomDrawCounter draws;
        if (rightward)
            MapTracePlatformLeftToRight(0, 2, 4, 16, MAP_EDGE_MODE_RANDOM);
        else
            MapTracePlatformRightToLeft(0, 2, 4, 16, MAP_EDGE_MODE_RANDOM);
        EXPECT_EQ(draws.Count(), 0u);
        std::vector<std::string> expected(30, "......");
        expected[16] = "..46..";
        expected[17] = "..53..";
        EXPECT_EQ(GridTypes(), expected);
        for (s16 x : {2, 3})
            for (s16 y : {16, 17}) EXPECT_TRUE(MapCellAt(x, y)->flags & MAP_CELL_FLAG_CORNER) << x << ", " << y;
        MapFreeGrid();
    }
}

// Edge mode 2 on the main platform: rising over the left half, falling over
// the right, without draws; a column reached above row 4 falls.
TEST_F(MapTraceTest, EdgeModeTwoRaisesARoofWithoutDraws) {
    struct Case {
        s16 startY;
        std::vector<int> rows;
        std::string types;
    };
    const Case cases[] = {
        {16, {16, 15, 14, 13, 12, 11, 11, 12, 13, 14, 15, 16}, "444444666666"},
        {6, {6, 5, 4, 3, 3, 4, 5, 6, 7, 8, 9, 10}, "444466666666"},
    };
    for (const Case& c : cases) {
        MakeGrid(12, 30, MapFormDef{0, 12, 12, 3, 3, 1, 60, 0});
        Platform(0, 0);
        RandomDrawCounter draws;
        MapTracePlatformLeftToRight(0, 0, 12, c.startY, MAP_EDGE_MODE_HALVES);
        EXPECT_EQ(draws.Count(), 0u) << c.startY;
        Outline back = Read(0, 12, "246");
        EXPECT_EQ(back.rows, c.rows) << c.startY;
        EXPECT_EQ(back.types, c.types) << c.startY;
        MapFreeGrid();
    }
}

// Edge mode 3: the front falls over the left third, runs straight in the
// middle and rises over the right third, meeting the front-right corner.
TEST_F(MapTraceTest, EdgeModeThreeGivesAFixedFront) {
    MakeGrid(15, 40, MapFormDef{0, 15, 15, 3, 3, 1, 60, 0});
    Platform(0, 0);
    RandomDrawCounter draws;
    MapTracePlatformLeftToRight(0, 0, 15, 16, MAP_EDGE_MODE_THIRDS);
    EXPECT_EQ(draws.Count(), 0u);
    Outline back = Read(0, 15, "246");
    EXPECT_EQ(back.types, "444442222266666");
    EXPECT_EQ(back.rows, (std::vector<int>{16, 15, 14, 13, 12, 11, 11, 11, 11, 11, 12, 13, 14, 15, 16}));
    Outline front = Read(0, 15, "135");
    EXPECT_EQ(front.types, "555551111133333");
    EXPECT_EQ(front.rows, (std::vector<int>{17, 18, 19, 20, 21, 22, 22, 22, 22, 22, 21, 20, 19, 18, 17}));
}

// Depth held at its limits: where the depth to the next column's back row
// equals it, the front copies the back's slope (3 under 4), elsewhere the
// limits force a fall or a rise; nothing is drawn.
TEST_F(MapTraceTest, DepthAtItsLimitsCopiesTheBackSlope) {
    MakeGrid(16, 40, MapFormDef{0, 16, 16, 3, 3, 4, 4, 0});
    Platform(0, 0);
    RandomDrawCounter draws;
    MapTracePlatformLeftToRight(0, 0, 16, 16, MAP_EDGE_MODE_HALVES);
    EXPECT_EQ(draws.Count(), 0u);
    Outline back = Read(0, 16, "246"), front = Read(0, 16, "135");
    EXPECT_EQ(back.types, "4444444466666666");
    // Columns 1-6 copy the rising back (d = 4); from column 7 the back falls
    // away one row ahead (d = 3 < 4): the front falls until the row budget
    // turns it up into the front-right corner.
    EXPECT_EQ(front.types, "5333333555555533");
    EXPECT_EQ(front.rows, (std::vector<int>{17, 17, 16, 15, 14, 13, 12, 12, 13, 14, 15, 16, 17, 18, 18, 17}));
}

// A platform traced below another follows that platform's rim: its back
// outline copies the rim's types column by column with no draws.
TEST_F(MapTraceTest, ALowerPlatformFollowsTheRimAboveIt) {
    for (bool rightward : {true, false}) {
        SCOPED_TRACE(rightward ? "left to right" : "right to left");
        MakeGrid(10, 40, MapFormDef{0, 10, 10, 3, 3, 1, 60, 0});
        PaintGrid({"", "", "", "", "", "", "", "", "", "", "1135511311"});
        Platform(1, 12);
        RandomDrawCounter draws;
        if (rightward)
            MapTracePlatformLeftToRight(1, 0, 10, 20, MAP_EDGE_MODE_HALVES);
        else
            MapTracePlatformRightToLeft(1, 0, 10, 20, MAP_EDGE_MODE_HALVES);
        EXPECT_EQ(draws.Count(), 0u);
        Outline back = Read(0, 10, "246");
        // Inner columns copy; the corners stay 4 and 6.
        EXPECT_EQ(back.types.substr(1, 8), "24662242");  // under 1 3 5 5 1 1 3 1
        EXPECT_EQ(back.types.front(), '4');
        EXPECT_EQ(back.types.back(), '6');
        EXPECT_EQ(MapCellAt(1, s16(back.rows[1]))->upperZ, 12 * MAP_Z_ROW);
        MapFreeGrid();
    }
}

// Near the bottom a falling front becomes straight: the outline stays on
// the last row.
TEST_F(MapTraceTest, TheFrontNeverDropsPastTheLastRow) {
    MakeGrid(8, 20, MapFormDef{0, 8, 8, 3, 3, 1, 60, 0});
    Platform(0, 0);
    MapTracePlatformLeftToRight(0, 0, 8, 17, MAP_EDGE_MODE_HALVES);
    Outline front = Read(0, 8, "135");
    EXPECT_EQ(front.types.substr(0, 4), "5111");
    EXPECT_EQ(front.rows[1], 19);
    EXPECT_EQ(front.rows[2], 19);
    EXPECT_EQ(front.rows[3], 19);
}

// The outward trace: the start cell follows the rim above; the back outline
// spreads to both corners, then the front is traced from the left corner.
TEST_F(MapTraceTest, TheOutwardTraceSpreadsFromItsStartColumn) {
    MakeGrid(9, 40, MapFormDef{6, 9, 9, 3, 3, 1, 60, 0});
    PaintGrid({"", "", "", "", "", "", "", "", "", "", "111111111"});
    Platform(1, 10);
    RandomDrawCounter draws;
    MapTracePlatformOutward(1, 0, 9, 4, 20, MAP_EDGE_MODE_HALVES);
    EXPECT_EQ(draws.Count(), 0u);
    Outline back = Read(0, 9, "246");
    EXPECT_EQ(back.types, "422222226");
    EXPECT_EQ(back.rows, (std::vector<int>{21, 20, 20, 20, 20, 20, 20, 20, 21}));
    EXPECT_FALSE(MapCellAt(4, 20)->flags & MAP_CELL_FLAG_CORNER);
    EXPECT_TRUE(MapCellAt(0, 21)->flags & MAP_CELL_FLAG_CORNER);
    EXPECT_TRUE(MapCellAt(8, 21)->flags & MAP_CELL_FLAG_CORNER);
    EXPECT_EQ(MapCellAt(0, 22)->type, MAP_CELL_TYPE_RIGHT_WALL_TOP);
    EXPECT_TRUE(MapCellAt(0, 22)->flags & MAP_CELL_FLAG_CORNER);
}

TEST(MapOutlineRows, NextRowTables) {
    struct Case {
        bool rightward;
        u8 prev, type;
        int dy;
    };
    const Case cases[] = {
        {true, 1, 3, -1}, {true, 3, 1, 0},  {true, 2, 6, 1},  {true, 6, 2, 0},   {true, 4, 6, 0},   {true, 4, 2, -1},
        {true, 5, 3, 0},  {true, 5, 1, 1},  {true, 11, 6, 0}, {false, 1, 5, -1}, {false, 5, 1, 0},  {false, 2, 4, 1},
        {false, 4, 2, 0}, {false, 3, 5, 0}, {false, 3, 1, 1}, {false, 6, 4, 0},  {false, 6, 2, -1},
    };
    for (const Case& c : cases) {
        s16 y = c.rightward ? MapOutlineNextRowLeftToRight(c.prev, c.type, 10)
                            : MapOutlineNextRowRightToLeft(c.prev, c.type, 10);
        EXPECT_EQ(y - 10, c.dy) << (c.rightward ? "rightward " : "leftward ") << int(c.prev) << " -> " << int(c.type);
    }
    EXPECT_EQ(GetMatchingBottomEdgeType(2), 1);
    EXPECT_EQ(GetMatchingBottomEdgeType(4), 3);
    EXPECT_EQ(GetMatchingBottomEdgeType(6), 5);
    EXPECT_EQ(GetMatchingBottomEdgeType(1), 11);
}

}  // namespace
