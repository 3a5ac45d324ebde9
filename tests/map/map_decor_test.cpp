// Room decor: the two pattern tests, where and how a chosen decor is laid,
// the draws a rule takes, and the bounds of its anchor loops.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gba/memory.h"
#include "map/map_decor.h"
#include "map_fixture.h"
#include "random_draws.h"

namespace {

// Records of these tests in the cartridge's free placeholder range.
constexpr u32 kPattern = 0x09FA8000u;
constexpr u32 kPattern2 = 0x09FA8100u;
constexpr u32 kChoices = 0x09FA8200u;
constexpr u32 kRules = 0x09FA8300u;
constexpr u32 kSheet = 0x09FA9000u;

// The test range is empty on the field cartridge; each test clears it after.
constexpr u32 kRangeStart = 0x09FA8000u, kRangeEnd = 0x09FAA000u;

struct DecorTest : MapTest {
    void TearDown() override {
        memset(GBA_PTR(u8, kRangeStart), 0, kRangeEnd - kRangeStart);
        MapTest::TearDown();
    }
    void SetUp() override {
        MapTest::SetUp();
        MakeGrid(8, 16);
        roomState.cols = 8;
        roomState.rows = 16;
        roomState.topRow = 8;
        roomState.bottomRow = 12;
    }
    void Put(u32 at, const void* data, size_t n) { memcpy(GBA_PTR(u8, at), data, n); }
    void PutPattern(std::vector<MapCellPattern> cells) {
        cells.push_back({0, 0, 255, 0, 0, 0, 0});
        Put(kPattern, cells.data(), cells.size() * sizeof(MapCellPattern));
    }
    void PutChoices(std::vector<MapDecorChoice> c) {
        memset(GBA_PTR(u8, kChoices), 0, MAP_DECOR_CHOICE_LIMIT * sizeof(MapDecorChoice));
        Put(kChoices, c.data(), c.size() * sizeof(MapDecorChoice));
    }
    MapDecorRule Rule(u8 width, u8 chance, u8 height = 1) {
        return {kPattern, width, height, chance, 0, kChoices, kSheet};
    }
    // Cells that a pattern of bg2Piece 5 matches on row y, columns x0..x1.
    void Matchable(s16 y, s16 x0, s16 x1) {
        for (s16 x = x0; x <= x1; x++) MapCellAt(x, y)->bg2Piece = 5;
    }
    const u16* SheetAt(int col, int row) { return GBA_PTR(const u16, kSheet + 2u * u32(row * 64 + col * 4)); }
};

TEST_F(DecorTest, Layer1PatternTest) {
    // Two cells: the anchor needs BG3 3, BG2 5 and no edge (its left edge
    // ignored); its right neighbour any BG3, BG2 5 and the left edge, with the
    // right edge ignored.
    PutPattern({{0, 0, 3, 5, 0, MAP_CELL_FLAG_EDGE_LEFT, 0},
                {1, 0, 7, 5, MAP_CELL_FLAG_EDGE_LEFT, MAP_CELL_FLAG_EDGE_RIGHT, 0}});
    struct Case {
        const char* what;
        void (*shape)(MapCell* anchor, MapCell* right);
        s16 x;
        bool fits;
    };
    const Case cases[] = {
        {"both cells match", [](MapCell*, MapCell*) {}, 2, true},
        {"any BG3 on the second cell", [](MapCell*, MapCell* r) { r->bg3Piece = 12; }, 2, true},
        {"ignored edge flag", [](MapCell*, MapCell* r) { r->flags |= MAP_CELL_FLAG_EDGE_RIGHT; }, 2, true},
        {"BG3 differs", [](MapCell* a, MapCell*) { a->bg3Piece = 4; }, 2, false},
        {"BG2 differs", [](MapCell*, MapCell* r) { r->bg2Piece = 50; }, 2, false},
        {"edge flag missing", [](MapCell*, MapCell* r) { r->flags = 0; }, 2, false},
        {"stairs", [](MapCell* a, MapCell*) { a->flags |= MAP_CELL_FLAG_STAIRS; }, 2, false},
        {"reserved for a gimmick", [](MapCell* a, MapCell*) { a->flags |= MAP_CELL_FLAG_GMK_RESERVED; }, 2, false},
        {"door wall", [](MapCell*, MapCell* r) { r->flags |= MAP_CELL_FLAG_DOOR_WALL; }, 2, false},
        {"nothing below", [](MapCell* a, MapCell*) { a->lowerZ = MAP_Z_NONE_BELOW; }, 2, false},
        {"second cell outside the grid", [](MapCell*, MapCell*) {}, 7, false},
    };
    for (const Case& c : cases) {
        for (s16 x = 0; x < 8; x++) {
            MapInitCell(MapCellAt(x, 4));
            MapCellAt(x, 4)->bg3Piece = 3;
            MapCellAt(x, 4)->bg2Piece = 5;
            MapCellAt(x, 4)->flags = MAP_CELL_FLAG_EDGE_LEFT;
        }
        c.shape(MapCellAt(c.x, 4), MapCellAt(s16(c.x + 1), 4));
        EXPECT_EQ(MapPatternFits(c.x, 4, GBA_PTR(const MapCellPattern, kPattern)), c.fits ? 1 : 0) << c.what;
    }
}

TEST_F(DecorTest, Layer2PatternTest) {
    const u8 pattern[] = {0, 0, 9, 0, 1, 2, 10, 0, 255, 0, 0, 0};
    Put(kPattern2, pattern, sizeof pattern);
    MapCellAt(3, 5)->bg1Piece = 9;
    MapCellAt(4, 7)->bg1Piece = 10;
    const u8* p = GBA_PTR(const u8, kPattern2);
    EXPECT_EQ(MapDecorCheckFits(3, 5, p), 1);
    EXPECT_EQ(MapDecorCheckFits(2, 5, p), 0) << "first cell differs";
    MapCellAt(4, 7)->bg1Piece = MAP_DECOR_BG1_MARK;
    EXPECT_EQ(MapDecorCheckFits(3, 5, p), 0) << "covered by earlier decor";
    MapCellAt(7, 14)->bg1Piece = 9;
    EXPECT_EQ(MapDecorCheckFits(7, 14, p), 0) << "second cell outside the grid";
}

TEST_F(DecorTest, ShapesLayTheSheetBlockOverTheirCells) {
    // A 3 x 2 decor from sheet column 4, row 1, at anchor (2, 5).
    struct Case {
        u8 shape;
        int rowOfColumn[3];  // row of the top cell in columns 2, 3, 4
    };
    const Case cases[] = {
        {MAP_DECOR_SHAPE_RECT, {5, 5, 5}}, {MAP_DECOR_SHAPE_RISING, {7, 6, 5}}, {MAP_DECOR_SHAPE_FALLING, {5, 6, 7}}};
    for (const Case& c : cases) {
        for (s16 y = 0; y < 16; y++)
            for (s16 x = 0; x < 8; x++) MapInitCell(MapCellAt(x, y));
        PutChoices({{100, 4, 1, 3, 2, c.shape, {0, 0}}});
        RandomScript draws({0});
        MapPlaceLayer1DecorPiece(2, 5, kChoices, kSheet);
        EXPECT_EQ(draws.Left(), 0u);
        int marked = 0;
        for (s16 y = 0; y < 16; y++)
            for (s16 x = 0; x < 8; x++) marked += MapCellAt(x, y)->bg2Piece == MAP_DECOR_BG2_MARK;
        EXPECT_EQ(marked, 6) << "shape " << int(c.shape);
        for (int j = 0; j < 3; j++)
            for (int i = 0; i < 2; i++) {
                const MapCell* cell = MapCellAt(s16(2 + j), s16(c.rowOfColumn[j] + i));
                EXPECT_EQ(cell->bg2Piece, MAP_DECOR_BG2_MARK) << "shape " << int(c.shape) << " j " << j << " i " << i;
                EXPECT_EQ(cell->bg2Map.get(), SheetAt(4 + j, 1 + i)) << "shape " << int(c.shape) << " j " << j;
            }
    }
}

TEST_F(DecorTest, ChoiceIsTheFirstThresholdAboveTheDrawnPercent) {
    PutChoices({{30, 0, 0, 1, 1, 0, {0, 0}}, {70, 1, 0, 1, 1, 0, {0, 0}}, {100, 2, 0, 1, 1, 0, {0, 0}}});
    struct Case {
        u16 draw;
        int col;
    };
    for (const Case& c : {Case{29, 0}, Case{130, 1}, Case{30, 1}, Case{69, 1}, Case{70, 2}, Case{199, 2}}) {
        RandomScript draws({c.draw});
        MapPlaceLayer2DecorPiece(1, 1, kChoices, kSheet);
        EXPECT_EQ(MapCellAt(1, 1)->bg1Map.get(), SheetAt(c.col, 0)) << "draw " << c.draw;
        EXPECT_EQ(MapCellAt(1, 1)->bg1Piece, MAP_DECOR_BG1_MARK);
    }
    // A list that never passes the percent lays nothing (and ends at its cap).
    PutChoices({{40, 0, 0, 1, 1, 0, {0, 0}}, {50, 1, 0, 1, 1, 0, {0, 0}}});
    MapInitCell(MapCellAt(2, 2));
    RandomScript draws({60});
    MapPlaceLayer2DecorPiece(2, 2, kChoices, kSheet);
    EXPECT_EQ(MapCellAt(2, 2)->bg1Piece, 0);
}

TEST_F(DecorTest, Layer1RuleDrawsPerFittingAnchorAndSeesItsOwnMarks) {
    PutPattern({{0, 0, 7, 5, 0, 0, 0}});
    struct Case {
        const char* what;
        u8 chance;
        u8 threshold;  // of the one 2 x 1 choice
        u32 expectDraws;
        std::vector<int> markedColumns;
    };
    const Case cases[] = {
        // Columns 0-4 fit; width 2 leaves anchors 0-6.
        {"chance 0: one draw an anchor, nothing laid", 0, 100, 5, {}},
        // Each decor covers its anchor and the next column, so that column no longer fits.
        {"chance 100: every other anchor", 100, 100, 6, {0, 1, 2, 3, 4, 5}},
        {"no choice passes: anchor skipped", 100, 0, 10, {}},
    };
    for (const Case& c : cases) {
        for (s16 x = 0; x < 8; x++) MapInitCell(MapCellAt(x, 10));
        Matchable(10, 0, 4);
        PutChoices({{c.threshold, 0, 0, 2, 1, 0, {0, 0}}});
        RandomDrawCounter counter;
        MapDecorRule rule = Rule(2, c.chance);
        MapApplyLayer1DecorRule(&rule);
        EXPECT_EQ(counter.Count(), c.expectDraws) << c.what;
        std::vector<int> marked;
        for (s16 x = 0; x < 8; x++)
            if (MapCellAt(x, 10)->bg2Piece == MAP_DECOR_BG2_MARK) marked.push_back(x);
        EXPECT_EQ(marked, c.markedColumns) << c.what;
    }
}

TEST_F(DecorTest, Layer1AnchorsStartSevenRowsAboveTheTopAndRunSigned) {
    // A pattern cell 9 rows below its anchor: anchor row topRow - 7 = -4 reaches row 5.
    PutPattern({{0, 9, 7, 5, 0, 0, 0}});
    PutChoices({{100, 0, 0, 1, 12, 0, {0, 0}}});
    roomState.topRow = 3;
    roomState.bottomRow = 4;
    Matchable(5, 1, 1);
    RandomDrawCounter counter;
    MapDecorRule rule = Rule(1, 100);
    MapApplyLayer1DecorRule(&rule);
    EXPECT_EQ(counter.Count(), 2u) << "the anchor at row -4 fits";
    // The decor hangs from row -4: rows 0-7 of column 1 are covered, the rows above the grid skipped.
    for (s16 y = 0; y < 8; y++) EXPECT_EQ(MapCellAt(1, y)->bg2Piece, MAP_DECOR_BG2_MARK) << "row " << y;
    EXPECT_NE(MapCellAt(1, 8)->bg2Piece, MAP_DECOR_BG2_MARK);

    // A decor wider than the room has no anchor column at all.
    RandomDrawCounter none;
    MapDecorRule wide = Rule(9, 100);
    MapApplyLayer1DecorRule(&wide);
    MapDecorRule wide2 = Rule(9, 100, 20);
    MapApplyLayer2DecorRule(&wide2);
    EXPECT_EQ(none.Count(), 0u);
}

TEST_F(DecorTest, RoomDecorRunsTheWorldsListsOnceAndNotWhenResuming) {
    PutPattern({{0, 0, 7, 5, 0, 0, 0}});
    PutChoices({{100, 0, 0, 1, 1, 0, {0, 0}}});
    const MapDecorRule rules[3] = {Rule(1, 100), Rule(1, 0), {}};
    Put(kRules, rules, sizeof rules);
    const u32 empty = kRules + 2 * sizeof(MapDecorRule);
    MapRoomDef def = *MapGetRoomDef();
    MapSetRoomDef(&def);
    struct Case {
        const char* what;
        u32 list;
        u8 resume;
        u32 draws;
    };
    // Row 10, columns 0-4 fit: the first rule draws twice an anchor (and covers
    // them), the second sees only marks.
    const Case cases[] = {{"two rules", kRules, 0, 10},
                          {"empty list", empty, 0, 0},
                          {"resumed room", kRules, 1, 0},
                          {"no list", 0, 0, 0}};
    for (const Case& c : cases) {
        for (s16 x = 0; x < 8; x++) MapInitCell(MapCellAt(x, 10));
        Matchable(10, 0, 4);
        def.layer1DecorRules = c.list;
        def.layer2DecorRules = 0;
        gGameState.fieldResume = c.resume;
        RandomDrawCounter counter;
        MapApplyRoomDecor();
        EXPECT_EQ(counter.Count(), c.draws) << c.what;
    }
    gGameState.fieldResume = 0;
}

}  // namespace
