// Background pieces, stairs and jump spots on hand-made grids, with the
// draws each step spends. Sheet positions are entry offsets into world 1's
// sheets of the field cartridge (piece p of BG3 on sheet row p, of BG2 on
// row p, or p + 1 from 13 on; BG2 face edges 4-6 on BG3 rows 6-8).
#include "gba/memory.h"
#include "map/map_pieces.h"
#include "map_fixture.h"
#include "random.h"

namespace {

constexpr s32 R = MAP_Z_ROW;
constexpr int kWorld = 1;

u32 Entry(int row, int col) { return u32(row * 64 + col * 4); }
s32 Offset(GbaPtr<const u16> p, u32 sheet) { return p ? s32((p.addr - sheet) / 2) : -1; }
s32 Bg3(const MapCell* c) { return Offset(c->bg3Map, FieldCartMap3(kWorld)); }
s32 Bg2(const MapCell* c, bool onBg3Sheet = false) {
    return Offset(c->bg2Map, onBg3Sheet ? FieldCartMap3(kWorld) : FieldCartMap2(kWorld));
}
s32 Bg1(const MapCell* c) { return Offset(c->bg1Map, FieldCartMap1(kWorld)); }

// The first draws after seeding with `seed`.
std::vector<u16> FirstDraws(u32 seed, int n) {
    SeedRandom(seed);
    std::vector<u16> v;
    for (int i = 0; i < n; i++) v.push_back(GetRandom());
    SeedRandom(seed);
    return v;
}

using MapPiecesTest = MapTest;

TEST_F(MapPiecesTest, FloorLooksFollowTheFloorMarks) {
    struct Case {
        u16 flags;
        u8 piece, variants;
    };
    const Case cases[] = {{0, 0, 3}, {1, 1, 2}, {2, 2, 2}, {3, 1, 2}};
    for (const Case& c : cases) {
        MakeGrid(1, 1);
        MapCell* cell = MapCellAt(0, 0);
        MapCellSetType(cell, MAP_CELL_TYPE_FLOOR, 0);
        cell->flags = c.flags;
        u16 r = FirstDraws(40 + c.flags, 1)[0];
        RandomDrawCounter draws;
        MapAssignCellPieces();
        EXPECT_EQ(draws.Count(), 1u) << c.flags;
        EXPECT_EQ(cell->bg3Piece, c.piece) << c.flags;
        EXPECT_EQ(Bg3(cell), s32(Entry(c.piece, r % c.variants))) << c.flags;
        MapFreeGrid();
    }
}

// A wall face takes its BG3 face always, and BG2 edge tiles only where a
// seam runs beside it: one draw without edge flags, two with them.
TEST_F(MapPiecesTest, FacesDrawTheirEdgeTilesOnlyAtSeams) {
    struct Case {
        u8 type;
        u16 edges;
        u32 draws;
        s32 shift;  // piece columns right of the plain edge tiles
    };
    const Case cases[] = {
        {7, 0, 1, -1},
        {8, 0, 1, -1},
        {9, 0, 1, -1},
        {7, MAP_CELL_FLAG_EDGE_LEFT, 2, 0},
        {8, MAP_CELL_FLAG_EDGE_RIGHT, 2, 1},
        {9, MAP_CELL_FLAG_EDGE_LEFT | MAP_CELL_FLAG_EDGE_RIGHT, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " edges " << c.edges);
        MakeGrid(1, 1);
        MapCell* cell = MapCellAt(0, 0);
        MapCellSetType(cell, c.type, 0);
        cell->flags = c.edges;
        FirstDraws(7, 0);
        RandomDrawCounter draws;
        MapAssignCellPieces();
        EXPECT_EQ(draws.Count(), c.draws);
        u8 k = u8(c.type - 7);
        EXPECT_EQ(cell->bg3Piece, 3 + k);
        EXPECT_EQ(cell->bg2Piece, 4 + k);
        EXPECT_EQ(Bg2(cell, true), c.shift < 0 ? -1 : s32(Entry(6 + k, c.shift)));
        MapFreeGrid();
    }
}

// Behind a back-wall base, a wall of exactly 48 pixels is low (piece 12);
// a taller one takes piece 10 and dresses the face above it.
TEST_F(MapPiecesTest, AWallOfExactlyFortyEightPixelsIsLow) {
    struct Case {
        s32 height;
        u8 bg2;
        u32 draws;
        bool faceAbove;
    };
    const Case cases[] = {{0x3000, 12, 3, false}, {0x3100, 10, 4, true}};
    for (const Case& c : cases) {
        MakeGrid(1, 3);
        PaintGrid({"-", "2", "0"});
        MapCellAt(0, 1)->lowerZ = c.height;
        RandomDrawCounter draws;
        MapAssignCellPieces();
        EXPECT_EQ(draws.Count(), c.draws) << c.height;
        EXPECT_EQ(MapCellAt(0, 1)->bg2Piece, c.bg2) << c.height;
        EXPECT_EQ(MapCellAt(0, 0)->bg3Piece, c.faceAbove ? 3 : 7) << c.height;
        EXPECT_EQ(MapCellAt(0, 0)->bg2Piece, c.faceAbove ? 11 : 0) << c.height;
        MapFreeGrid();
    }
}

// Platform 1 below a left wall `height` rows high in column 1 (five by
// default): rim (3) at row 7 - height, faces (8), base (4) at row 7.
struct MapStairsTest : MapTest {
    MapPlatform* p = nullptr;
    void Build(u16 edgeFlagsOnBase, s16 height = 5) {
        MakeGrid(4, 12);
        for (s16 y = s16(7 - height); y <= 7; y++) {
            MapCell* c = MapCellAt(1, y);
            MapCellSetType(c, y == 7 - height ? 3 : y == 7 ? 4 : 8, 0);
            c->lowerZ = height * R;
        }
        MapCellAt(1, 7)->flags = edgeFlagsOnBase;
        p = GetMapPlatform(1);
        p->left = 0;
        p->right = 4;
        p->z = height * R;
        MapSetRowBounds(0, 11);
    }
};

// Stairs and jump spots need a wall of more than 48 pixels.
TEST_F(MapStairsTest, AWallOfFortyEightPixelsGetsNeither) {
    Build(0, 3);
    RandomDrawCounter draws;
    MapPlacePlatformStairs();
    EXPECT_EQ(draws.Count(), 0u);
    EXPECT_EQ(p->hasStairs, 0);
    EXPECT_EQ(p->spotType, 11);
    for (s16 y = 0; y < 12; y++) EXPECT_EQ(MapCellAt(1, y)->flags, 0) << "row " << y;
}

TEST_F(MapStairsTest, APlainTallWallGetsStairs) {
    Build(0);
    RandomDrawCounter draws;
    MapPlacePlatformStairs();
    EXPECT_EQ(draws.Count(), 5u);  // one per piece pair: 38/39, 37, 37, 37, 40/41
    EXPECT_EQ(p->hasStairs, 1);
    EXPECT_EQ(p->x, 1);
    EXPECT_EQ(p->y, 2);
    EXPECT_EQ(p->spotType, 3);
    EXPECT_EQ(p->spotUpperZ, 0);
    const u8 pieces[12] = {0, 0, 38, 39, 37, 37, 41, 40, 0, 0, 0, 0};
    for (s16 y = 0; y < 12; y++) {
        EXPECT_EQ(MapCellAt(1, y)->bg2Piece, pieces[y]) << "row " << y;
        EXPECT_EQ((MapCellAt(1, y)->flags & MAP_CELL_FLAG_STAIRS) != 0, pieces[y] != 0) << "row " << y;
    }
    for (auto [x, y] : {std::pair{1, 1}, {0, 2}, {0, 1}, {1, 8}, {2, 7}, {2, 8}})
        EXPECT_TRUE(MapCellAt(s16(x), s16(y))->flags & MAP_CELL_FLAG_KEEP_CLEAR) << x << ", " << y;
    for (s16 y = 0; y < 12; y++) EXPECT_FALSE(MapCellAt(1, y)->flags & MAP_CELL_FLAG_JUMP_PAD);
}

TEST_F(MapStairsTest, AWallWithSeamsGetsAJumpSpotInstead) {
    Build(MAP_CELL_FLAG_EDGE_LEFT);
    RandomDrawCounter draws;
    MapPlacePlatformStairs();
    EXPECT_EQ(draws.Count(), 0u);
    EXPECT_EQ(p->hasStairs, 0);
    EXPECT_EQ(p->spotType, 3);
    EXPECT_EQ(p->spotLowerZ, 5 * R);
    // The 2 x 2 block at the base, toward the right of a rising wall.
    for (s16 x = 0; x < 4; x++)
        for (s16 y = 0; y < 12; y++)
            EXPECT_EQ((MapCellAt(x, y)->flags & MAP_CELL_FLAG_JUMP_PAD) != 0, (x == 1 || x == 2) && (y == 7 || y == 8))
                << x << ", " << y;
    EXPECT_EQ(p->x, 2);
    EXPECT_EQ(p->y, 8);
    for (s16 y = 0; y < 12; y++) EXPECT_EQ(MapCellAt(1, y)->bg2Piece, 0) << "row " << y;
}

// A jump spot whose column has no sloping base below stops at the last row.
TEST_F(MapStairsTest, AJumpSpotWithoutABaseBelowMarksNothing) {
    MakeGrid(3, 6);
    MapPlatform* q = GetMapPlatform(0);
    q->x = 1;
    q->y = 2;
    testing::internal::CaptureStderr();
    MapMarkJumpSpot(q);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "map: no wall base below the jump spot at (1, 2); not marked\n");
    EXPECT_EQ(q->x, 1);
    EXPECT_EQ(q->y, 2);
    for (s16 x = 0; x < 3; x++)
        for (s16 y = 0; y < 6; y++) EXPECT_EQ(MapCellAt(x, y)->flags, 0);
}

// Cells of the side columns without an overhang take the frame; overhangs
// that meet the edge are replaced by their framed versions.
TEST_F(MapPiecesTest, TheSideColumnsDrawTheRoomsFrame) {
    const u8 left[][2] = {{0, 2}, {6, 14}, {7, 2}, {10, 16}, {11, 2}, {18, 2}, {19, 2}, {22, 2}, {23, 2}, {5, 5}};
    const u8 right[][2] = {{0, 3}, {8, 15}, {9, 3}, {12, 17}, {13, 3}, {20, 3}, {21, 3}, {24, 3}, {25, 3}, {5, 5}};
    const int rows = int(std::size(left));
    MakeGrid(3, u16(rows));
    for (s16 y = 0; y < rows; y++) {
        for (s16 x = 0; x < 3; x++) {
            MapCellSetType(MapCellAt(x, y), MAP_CELL_TYPE_FLOOR, 0);
            MapCellAt(x, y)->lowerZ = 0;
        }
        MapCellAt(0, y)->bg1Piece = left[y][0];
        MapCellAt(2, y)->bg1Piece = right[y][0];
    }
    RandomDrawCounter draws;
    MapAssignBg1Pieces();
    EXPECT_EQ(draws.Count(), 0u);
    for (s16 y = 0; y < rows; y++) {
        EXPECT_EQ(MapCellAt(0, y)->bg1Piece, left[y][1]) << "left row " << y;
        EXPECT_EQ(MapCellAt(2, y)->bg1Piece, right[y][1]) << "right row " << y;
        EXPECT_EQ(MapCellAt(1, y)->bg1Piece, 0) << "middle row " << y;
    }
    // The replacement takes the new piece's own place in the BG1 sheet.
    EXPECT_EQ(Bg1(MapCellAt(0, 0)), s32(Entry(0, 2)));
    EXPECT_EQ(Bg1(MapCellAt(0, 1)), s32(Entry(3, 2)));
    EXPECT_EQ(Bg1(MapCellAt(2, 0)), s32(Entry(0, 3)));
}

// BG1 overhangs: a ledge over the void and the wall top seven rows above a
// back wall rising to the top of the room, by what lies beside them.
TEST_F(MapPiecesTest, OverhangsFollowTheirNeighbours) {
    struct Paint {
        s16 x, y;
        u8 type;
        s32 upper, lower;
    };
    struct Case {
        const char* what;
        std::vector<Paint> cells;
        std::vector<std::pair<std::pair<int, int>, u8>> bg1;  // inner columns 1-3
    };
    constexpr s32 UP = MAP_Z_NONE_ABOVE, DOWN = MAP_Z_NONE_BELOW;
    const Case cases[] = {
        {"straight rim over the void between floors",
         {{2, 5, 1, 0, DOWN}},
         {{{2, 5}, 1}, {{2, 4}, 5}, {{1, 5}, 3}, {{1, 4}, 37}, {{3, 5}, 2}, {{3, 4}, 36}}},
        {"face over the void between two slopes",
         {{2, 5, 7, 0, DOWN}, {1, 6, 3, 0, 0}, {3, 6, 5, 0, 0}},
         {{{2, 5}, 1}, {{1, 5}, 3}, {{1, 6}, 17}, {{3, 5}, 2}, {{3, 6}, 16}}},
        {"back wall to the top, bounded on the right", {{2, 8, 2, UP, 0}}, {{{2, 1}, 2}, {{2, 2}, 34}}},
        {"back wall to the top, bounded on the left only",
         {{2, 8, 2, UP, 0}, {3, 8, 11, UP, 0}},
         {{{2, 1}, 3}, {{2, 2}, 35}}},
        {"back wall to the top, alone",
         {{2, 8, 2, UP, 0}, {3, 8, 11, UP, 0}, {1, 8, 11, UP, 0}},
         {{{2, 1}, 1}, {{2, 2}, 4}}},
    };
    for (const Case& c : cases) {
        MakeGrid(5, 12);
        for (const Paint& p : c.cells) {
            MapCell* cell = MapCellAt(p.x, p.y);
            MapCellSetType(cell, p.type, p.upper);
            cell->lowerZ = p.lower;
        }
        RandomDrawCounter draws;
        MapAssignBg1Pieces();
        EXPECT_EQ(draws.Count(), 0u) << c.what;
        for (s16 x = 1; x <= 3; x++) {
            for (s16 y = 0; y < 12; y++) {
                u8 expected = 0;
                for (const auto& [at, piece] : c.bg1)
                    if (at.first == x && at.second == y) expected = piece;
                EXPECT_EQ(MapCellAt(x, y)->bg1Piece, expected) << c.what << ": " << x << ", " << y;
            }
        }
        MapFreeGrid();
    }
}

// A piece table row with no variants gives no tiles (one log line for the
// room) but keeps the draw, so the rest of the room is unchanged.
TEST_F(MapPiecesTest, APieceWithoutVariantsGetsNoTiles) {
    const u8 none[4] = {0, 0, 0, 0};
    RomPatch patch(MAP_BG3_PIECES_ADDR, none, 4);
    MakeGrid(2, 3);
    PaintGrid({"00", "00", "00"});
    RandomDrawCounter draws;
    testing::internal::CaptureStderr();
    MapAssignCellPieces();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("has no variants"), std::string::npos) << log;
    EXPECT_EQ(draws.Count(), 6u);
    EXPECT_EQ(MapCellAt(1, 2)->bg3Piece, 0);
    EXPECT_EQ(Bg3(MapCellAt(1, 2)), -1);
}

}  // namespace
