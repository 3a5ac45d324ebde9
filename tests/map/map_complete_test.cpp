// Cell completion on hand-painted outlines: fills, heights, row bounds, the
// seam table with its slant checks, floor looks by platform parity.
#include <algorithm>

#include "map/map_complete.h"
#include "map_fixture.h"

namespace {

constexpr s32 R = MAP_Z_ROW;
constexpr s32 UP = MAP_Z_NONE_ABOVE, DOWN = MAP_Z_NONE_BELOW;

struct MapCompleteTest : MapTest {
    // Two platforms: the main one (rows 2-6) and one five rows lower (8-10);
    // the last column has no outline.
    void PaintTwoPlatforms() {
        MakeGrid(5, 12);
        PaintGrid({"", "", "4226", "", "", "", "5113"}, 0);
        PaintGrid({"", "", "", "", "", "", "", "", "4226", "", "5113"}, 5 * R);
        for (s16 y = 0; y < 12; y++) MapCellAt(4, y)->upperZ = 777;
    }
};

TEST_F(MapCompleteTest, FillPutsFloorBehindRimsFacesBelowThemAndBackWallsOnTop) {
    PaintTwoPlatforms();
    RandomDrawCounter draws;
    MapFillOutlineCells();
    // clang-format off
    const std::vector<std::string> expected = {
        "8779.", "8779.", "4226.", "0000.", "0000.", "0000.", "5113.",
        "9778.", "4226.", "0000.", "5113.", "9778.",
    };
    // clang-format on
    EXPECT_EQ(GridTypes(), expected);
    EXPECT_EQ(draws.Count(), 0u);
}

TEST_F(MapCompleteTest, HeightsGiveEachCellTheSurfacesAboveAndBelowIt) {
    PaintTwoPlatforms();
    MapFillOutlineCells();
    MapComputeCellHeights();
    struct Expect {
        s32 upper, lower;
    };
    // Column 1 from the top: back wall, base, floor, rim, face, the lower
    // platform's base under the upper rim, floor, rim over the void, face.
    const Expect column[12] = {{UP, 0},    {UP, 0},    {UP, 0},    {0, 0},         {0, 0},        {0, 0},
                               {0, 5 * R}, {0, 5 * R}, {0, 5 * R}, {5 * R, 5 * R}, {5 * R, DOWN}, {5 * R, DOWN}};
    for (s16 y = 0; y < 12; y++) {
        EXPECT_EQ(MapCellAt(1, y)->upperZ, column[y].upper) << "row " << y;
        EXPECT_EQ(MapCellAt(1, y)->lowerZ, column[y].lower) << "row " << y;
    }
    // A column without an outline: nothing below, upperZ as it was.
    for (s16 y = 0; y < 12; y++) {
        EXPECT_EQ(MapCellAt(4, y)->lowerZ, DOWN) << "row " << y;
        EXPECT_EQ(MapCellAt(4, y)->upperZ, 777) << "row " << y;
    }
    MapComputeRowBounds();
    EXPECT_EQ(MapGetTopRow(), 2);
    EXPECT_EQ(MapGetBottomRow(), 10);
}

TEST_F(MapCompleteTest, SeamsFollowTheTypePairTable) {
    // Right neighbours that join a cell of each type without a seam.
    const std::vector<std::vector<u8>> joins = {
        {0, 3, 4, 5, 6}, {1}, {2}, {8}, {0}, {0}, {9}, {7}, {4, 8}, {5, 9}, {}, {},
    };
    for (u8 a = 0; a < 12; a++) {
        for (u8 b = 0; b < 12; b++) {
            MakeGrid(2, 1);
            MapCellSetType(MapCellAt(0, 0), a, 0);
            MapCellSetType(MapCellAt(1, 0), b, 0);
            MapMarkCellEdges();
            bool seam = a < 10 && std::find(joins[a].begin(), joins[a].end(), b) == joins[a].end();
            EXPECT_EQ(MapCellAt(0, 0)->flags, seam ? MAP_CELL_FLAG_EDGE_RIGHT : 0) << int(a) << " | " << int(b);
            EXPECT_EQ(MapCellAt(1, 0)->flags, seam ? MAP_CELL_FLAG_EDGE_LEFT : 0) << int(a) << " | " << int(b);
            MapFreeGrid();
        }
    }
}

TEST_F(MapCompleteTest, SlopesAlsoMeetStraightOutlinesOnASlant) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        s16 x;
        u16 flags;
    };
    const Case cases[] = {
        {"3 over a straight rim down-left", {"...", ".38", "1.."}, 1, MAP_CELL_FLAG_EDGE_LEFT},
        {"4 under a straight base up-right", {"..2", ".40", "..."}, 1, MAP_CELL_FLAG_EDGE_RIGHT},
        {"5 over a straight rim down-right", {"...", ".50", "..1"}, 1, MAP_CELL_FLAG_EDGE_RIGHT},
        {"6 under a straight base up-left", {"2..", ".69", "..."}, 1, MAP_CELL_FLAG_EDGE_LEFT},
        {"3 beside another rim", {"...", ".38", "..1"}, 1, 0},
        {"6 in the last column is not checked", {".2.", "..6", "..."}, 2, 0},
    };
    for (const Case& c : cases) {
        MakeGrid(3, 3);
        PaintGrid(c.rows);
        MapMarkCellEdges();
        EXPECT_EQ(MapCellAt(c.x, 1)->flags, c.flags) << c.what;
        MapFreeGrid();
    }
}

TEST_F(MapCompleteTest, FloorLooksAlternateByThePlatformAtTheirHeight) {
    struct Case {
        const char* what;
        u8 type;
        s32 upper, lower;
        u16 mark;
    };
    const Case cases[] = {
        {"floor of platform 0", 0, 0, 0, 1},
        {"floor of platform 1", 0, 3 * R, 3 * R, 2},
        {"floor at the last platform's height (2 and 3)", 0, 6 * R, 6 * R, 0},
        {"floor of no platform", 0, 9 * R, 9 * R, 0},
        {"back base takes its floor below", 2, UP, 0, 1},
        {"sloping base", 4, 0, 3 * R, 2},
        {"rim takes its own height", 1, 3 * R, 6 * R, 2},
        {"sloping rim", 5, 0, DOWN, 1},
        {"floor over nothing", 0, DOWN, DOWN, 0},
        {"wall face", 7, 0, 0, 0},
    };
    MakeGrid(1, int(std::size(cases)) + 2);
    const s32 z[4] = {0, 3 * R, 6 * R, 6 * R};
    for (u8 i = 0; i < 4; i++) GetMapPlatform(i)->z = z[i];
    for (size_t i = 0; i < std::size(cases); i++) {
        MapCell* c = MapCellAt(0, s16(i + 1));
        MapCellSetType(c, cases[i].type, cases[i].upper);
        c->lowerZ = cases[i].lower;
    }
    // Rows 0 and the last lie outside the bounds and stay plain.
    for (s16 y : {s16(0), s16(std::size(cases) + 1)}) {
        MapCellSetType(MapCellAt(0, y), 0, 0);
        MapCellAt(0, y)->lowerZ = 0;
    }
    MapSetRowBounds(1, u16(std::size(cases)));
    MapMarkFloorVariants();
    for (size_t i = 0; i < std::size(cases); i++)
        EXPECT_EQ(MapCellAt(0, s16(i + 1))->flags, cases[i].mark) << cases[i].what;
    EXPECT_EQ(MapCellAt(0, 0)->flags, 0);
    EXPECT_EQ(MapCellAt(0, s16(std::size(cases) + 1))->flags, 0);

    // With only the main platform every floor keeps the plain look.
    for (u8 i = 1; i < 4; i++) GetMapPlatform(i)->z = MAP_PLATFORM_UNUSED;
    for (s16 y = 0; y < MapGetRows(); y++) MapCellAt(0, y)->flags = 0;
    MapMarkFloorVariants();
    for (s16 y = 0; y < MapGetRows(); y++) EXPECT_EQ(MapCellAt(0, y)->flags, 0) << "row " << y;
}

}  // namespace
