// Gimmick placement: the spot finders on hand-made grids, the crowding rule,
// the budgets, the kinds by world and slot, the fixtures every room type
// gets, and the tasks made from the list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fld_fixture.h"
#include "gmk_rooms.h"
#include "heap.h"
#include "map/map_generate.h"
#include "map/map_gmk.h"
#include "map/map_room_state.h"
#include "map_golden.h"
#include "random.h"
#include "random_draws.h"

namespace {

// Heights go up as z falls and carry 8 fraction bits: 0x8000 is 32768, or 128 pixels times 256.
constexpr s32 kWallTop = -0x8000;  // walls 128 pixels high: above every finder's 48

struct GmkTest : FieldTest {
    void SetUp() override {
        FieldTest::SetUp();
        // Some tests, such as KindsByWorldAndSlot, never start a placement list. The null set here
        // is then what the free in TearDown meets.
        gMapGmkPlacements = nullptr;
    }
    void TearDown() override {
        // Tests that loop over cases have already freed their last list when this runs, so the
        // free has to stand a second call in a row.
        MapGmkFreePlacements();
        FieldTest::TearDown();
    }
    // A grid of the painted rows (row bounds 0 and the last row), every cell
    // with floor height 0 and its top 128 pixels up.
    void Room(const std::vector<std::string>& rows) {
        // The width comes from the first row alone, so the painted rows must all have the same
        // length.
        MakeGrid(u16(rows[0].size()), u16(rows.size()));
        PaintGrid(rows, kWallTop);
        for (s16 y = 0; y < s16(rows.size()); y++)
            for (s16 x = 0; x < s16(rows[0].size()); x++) MapCellAt(x, y)->lowerZ = 0;
        roomState.cols = u16(rows[0].size());
        roomState.rows = u16(rows.size());
        // Both bounds are inclusive: 12 painted rows give 0 to 11. The same pair goes into
        // roomState below, and the two must agree.
        MapSetRowBounds(0, u16(rows.size() - 1));
        roomState.topRow = 0;
        roomState.bottomRow = u16(rows.size() - 1);
        // A failed ASSERT leaves this helper but not the test that called it, which carries on
        // with the failure recorded.
        ASSERT_TRUE(MapGmkBeginPlacements());
    }
    // Gives the position a finder should report for a block whose top left cell is (x, y). For a
    // block up on a wall, lift is the number of rows down to the wall's base: with y = 1 and lift
    // = 11 the spot is placed from row 12, then z is moved by 11 row heights, so that y + z still
    // points at the wall face.
    static FldPos At(s16 x, s16 y, u8 w, u8 h, s32 lift = 0) {
        FldPos p{};
        FldPosPlaceAtCell(&p, x, s16(y + lift), w, h);
        p.z -= lift * MAP_Z_ROW;
        return p;
    }
};

bool Reserved(s16 x, s16 y) { return MapCellAt(x, y)->flags & MAP_CELL_FLAG_GMK_RESERVED; }

// A grid of `cols` x 16 cells of no type with the given columns painted from row 0.
std::vector<std::string> Columns(int cols, std::initializer_list<std::pair<int, std::string>> painted) {
    // Each string runs downwards: {5, "---600"} puts '6' in row 3 of column 5 and '0' in rows 4
    // and 5, and the rows below keep '-'. The row index is not checked, so a string may have at
    // most 16 characters.
    std::vector<std::string> rows(16, std::string(size_t(cols), '-'));
    for (const auto& [x, col] : painted)
        for (size_t y = 0; y < col.size(); y++) rows[y][size_t(x)] = col[y];
    return rows;
}

// Right wall: faces from row 1 down to a base that falls a row per column.
std::vector<std::string> RightWall(int baseRow) {
    // RightWall(12) has its bases at rows 12, 13 and 14 in columns 2 to 4. The lowest base is
    // baseRow + 2, so baseRow can be 13 at most in these 16 rows.
    std::vector<std::string> rows(16, std::string(8, '-'));
    for (int c = 2; c <= 4; c++) {
        int base = baseRow + (c - 2);
        for (int r = 1; r < base; r++) rows[r][c] = '9';
        rows[base][c] = '6';
        for (int r = base + 1; r < 16; r++) rows[r][c] = '0';
    }
    return rows;
}

// Left wall: faces from row 1 down to a base that rises a row per column.
std::vector<std::string> LeftWall(int baseRow) {
    // LeftWall(14) has its bases at rows 14, 13 and 12 in columns 2 to 4, the mirror of RightWall.
    // Here the first column has the lowest base, so baseRow may go up to 15.
    std::vector<std::string> rows(16, std::string(8, '-'));
    for (int c = 2; c <= 4; c++) {
        int base = baseRow - (c - 2);
        for (int r = 1; r < base; r++) rows[r][c] = '8';
        rows[base][c] = '4';
        for (int r = base + 1; r < 16; r++) rows[r][c] = '0';
    }
    return rows;
}

TEST_F(GmkTest, FindersFindTheirShapeAndReserveTheFootprint) {
    struct Case {
        const char* name;
        u8 finder;
        std::vector<std::string> rows;
        // The cell where the search starts. It need not be the answer: the 2x3 left wall base
        // starts at (3, 9) and is found at (6, 3), so the search has to come round to rows above
        // its start.
        std::vector<u16> draws;  // x0, y0
        bool found;
        s16 x, y;
        u8 w, h;
        // Rows from the block up on the wall down to the wall's base, 0 for blocks that stand on
        // the floor. At() needs it to work out y and z.
        s32 lift;
    };
    // Each hand-made grid holds a single match among untyped cells, so a finder that accepts a
    // wrong shape or stops early gives another position.
    std::vector<std::string> floor2(12, std::string(10, '-'));
    floor2[5].replace(4, 2, "00");
    floor2[6].replace(4, 2, "00");
    std::vector<std::string> base2x3(12, std::string(10, '-'));
    base2x3[3].replace(6, 2, "84");
    base2x3[4].replace(6, 2, "40");
    base2x3[5].replace(6, 2, "00");
    std::vector<std::string> back1x4(12, std::string(10, '-'));
    for (int r = 2; r <= 5; r++) back1x4[r][3] = r == 2 ? '4' : '0';
    // G and R are the rows from two opposite corners of the block down to the base of their
    // columns. For LeftWall(14) and a 3x3 block at (2, 1), the bottom left corner (2, 3) gives 14
    // - 3 = 11 and the top right corner (4, 1) gives 12 - 1 = 11. LeftWall(11) gives 8 for both
    // and is refused. Where found is false, the position and size fields are not read.
    const Case cases[] = {
        {"floor 2x2", 0, floor2, {0, 0}, true, 4, 5, 2, 2, 0},
        {"left wall base 2x3", 1, base2x3, {3, 9}, true, 6, 3, 2, 3, 0},
        {"left wall base 1x4", 10, back1x4, {0, 0}, true, 3, 2, 1, 4, 0},
        {"left wall face: G = R = 11", 4, LeftWall(14), {2, 1}, true, 2, 1, 3, 3, 11},
        {"left wall face: G = R = 8 is too low", 4, LeftWall(11), {2, 1}, false, 0, 0, 0, 0, 0},
        {"right wall base 2x3", 2, Columns(10, {{5, "---600"}, {6, "---960"}}), {5, 3}, true, 5, 3, 2, 3, 0},
        {"back wall base 2x3", 3, Columns(10, {{1, "-200"}, {2, "-200"}}), {1, 1}, true, 1, 1, 2, 3, 0},
        {"right wall face: G = R = 11", 5, RightWall(12), {2, 1}, true, 2, 1, 3, 3, 11},
        {"left wall top 2x2: G = R = 10",
         6,
         Columns(10, {{2, "-03888888888400"}, {3, "-38888888884000"}}),
         {2, 1},
         true,
         2,
         1,
         2,
         2,
         10},
        {"back wall top 1x2: G = 10", 7, Columns(10, {{3, "-17777777772000"}}), {3, 1}, true, 3, 1, 1, 2, 10},
        {"back wall top 1x2: G = 8 is too low", 7, Columns(10, {{3, "-17777777200000"}}), {3, 1}, false, 0, 0, 0, 0, 0},
        {"right wall top 2x2: G = R = 10",
         8,
         Columns(10, {{2, "-59999999996000"}, {3, "-05999999999600"}}),
         {2, 1},
         true,
         2,
         1,
         2,
         2,
         10},
        {"floor 4x4",
         11,
         Columns(10, {{3, "--0000"}, {4, "--0000"}, {5, "--0000"}, {6, "--0000"}}),
         {3, 2},
         true,
         3,
         2,
         4,
         4,
         0},
        {"floor 5x5 wants five columns",
         12,
         Columns(10, {{3, "--00000"}, {4, "--00000"}, {5, "--00000"}, {6, "--00000"}}),
         {3, 2},
         false,
         0,
         0,
         0,
         0,
         0},
        {"a room as wide as the footprint", 0, {"00", "00", "00", "00"}, {0, 0}, false, 0, 0, 0, 0, 0},
        {"a room as high as the footprint", 9, {"0000", "0000", "0000", "0000"}, {0, 0}, false, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Room(c.rows);
        RandomScript script(c.draws);
        // Values no finder would be expected to give, so that a write on the failing path shows
        // up.
        FldPos pos{1, 2, 3, 4};
        EXPECT_EQ(MapGmkFindSpot(&pos, c.finder), c.found ? 1 : 0);
        // The rooms too small for the footprint must use both draws as well. A refusal then leaves
        // the random sequence at the same point as a success.
        EXPECT_EQ(script.Left(), 0u) << "two draws, whatever the outcome";
        if (c.found) {
            FldPos want = At(c.x, c.y, c.w, c.h, c.lift);
            EXPECT_EQ(pos.x, want.x);
            EXPECT_EQ(pos.y, want.y);
            EXPECT_EQ(pos.z, want.z);
            // The whole footprint must be reserved, not just the corner cell, or a later gimmick
            // could overlap this one.
            for (s16 j = 0; j < c.h; j++)
                for (s16 i = 0; i < c.w; i++) EXPECT_TRUE(Reserved(s16(c.x + i), s16(c.y + j)));
        } else {
            EXPECT_EQ(pos.x, 1) << "the position stays untouched";
        }
        // The next case calls Room again, which makes a new grid and a new list, so both are
        // released here.
        MapGmkFreePlacements();
        MapFreeRoom();
    }
}

// Two things would mislead an ordinary floor finder here: rows 0 to 5 are floor at another height,
// and three gimmicks stand at (3, 7). The answer is still the block at (2, 6), which even covers
// their cell.
TEST_F(GmkTest, TheBaseFloorFinderKeepsToPlatformZeroAndIgnoresCrowding) {
    Room(std::vector<std::string>(16, std::string(10, '0')));
    MapPlatform* p0 = GetMapPlatform(0);
    // The left bound is inclusive and the right one exclusive: the platform covers columns 2 to 7.
    p0->left = 2;
    p0->right = 8;
    p0->z = 0;
    for (s16 y = 0; y < 6; y++)
        for (s16 x = 0; x < 10; x++) MapCellAt(x, y)->lowerZ = 0x1000;  // another platform's floor
    FldPos near = At(3, 7, 1, 1);
    for (int i = 0; i < 3; i++) MapGmkAddPlacement(&gMapGmkDefs[0], 0, &near);
    RandomScript script({0, 0});
    FldPos pos{};
    ASSERT_EQ(MapGmkFindSpot(&pos, MAP_GMK_FIND_BASE_FLOOR_2X2), 1);
    EXPECT_EQ(pos.x, At(2, 6, 2, 2).x) << "rows onward from the start, from the platform's left column";
    EXPECT_EQ(pos.y, At(2, 6, 2, 2).y);
}

TEST_F(GmkTest, AReservedCellEndsTheWalkToTheWallBase) {
    Room(LeftWall(14));
    // Column 2 has its base at row 14, so row 3 is 11 rows above it. Column 4 has its base at row
    // 12, and row 1 is again 11 above.
    EXPECT_EQ(MapRowsToWallBase(2, 3), 11);
    EXPECT_EQ(MapRowsToWallBase(4, 1), 11);
    EXPECT_EQ(MapRowsToWallBase(0, 3), 0) << "no base below";
    // Row 8 lies on the face between row 3 and the base at row 14. The walk down meets it and
    // returns 0, the same answer as for a column without a base.
    MapCellAt(2, 8)->flags |= MAP_CELL_FLAG_GMK_RESERVED;
    EXPECT_EQ(MapRowsToWallBase(2, 3), 0);
    // The same wall and start cell succeed in the finder table above, so the reserved cell alone
    // causes the refusal.
    RandomScript script({2, 1});
    FldPos pos{};
    EXPECT_EQ(MapGmkFindSpot(&pos, MAP_GMK_FIND_LEFT_WALL_FACE_3X3), 0);
    // A reserved face above the block refuses it too.
    MapCellAt(2, 8)->flags = 0;
    // The mark is in column 3, so the check fails for that column and still passes for column 4.
    MapCellAt(3, 1)->flags |= MAP_CELL_FLAG_GMK_RESERVED;
    EXPECT_EQ(MapWallFaceIsUnreserved(3, 3, 1), 0);
    EXPECT_EQ(MapWallFaceIsUnreserved(4, 3, 1), 1);
}

TEST_F(GmkTest, ABlockWithThreeNeighboursIsPassedOverWithTwoItIsTaken) {
    std::vector<std::string> rows(20, std::string(30, '0'));
    for (int n : {2, 3}) {
        SCOPED_TRACE(n);
        Room(rows);
        FldPos near = At(12, 10, 1, 1);
        // Adding to the list is enough to crowd an area; no cells are reserved for these records.
        for (int i = 0; i < n; i++) MapGmkAddPlacement(&gMapGmkDefs[0], 0, &near);
        EXPECT_EQ(MapGmkIsAreaSparse(10, 8), n < 3 ? 1 : 0);
        EXPECT_EQ(MapGmkIsAreaSparse(19, 17), n < 3 ? 1 : 0) << "7 columns and 9 rows off: near";
        EXPECT_EQ(MapGmkIsAreaSparse(20, 8), 1) << "8 columns off: not near";
        EXPECT_EQ(MapGmkIsAreaSparse(12, 0), 1) << "10 rows off: not near";
        // The finder walks on from a crowded start to the next column that is not.
        RandomScript script({10, 8});
        FldPos pos{};
        ASSERT_EQ(MapGmkFindSpot(&pos, MAP_GMK_FIND_FLOOR_2X2), 1);
        // A 2-wide block is centred one column right of its left edge, so a block at column 10
        // reports 11. With three neighbours at column 12, columns 10 to 19 are at most 7 away and
        // are passed over; column 20 is 8 away, and its block reports 21.
        EXPECT_EQ(pos.x / FLD_CELL_W, n < 3 ? 11 : 21);
        MapGmkFreePlacements();
        MapFreeRoom();
    }
}

TEST_F(GmkTest, RandomGimmicksShareTilesAndPalettesWithinTheBudgets) {
    gMapFloorState.world = 2;  // kinds 0 (64 shared tiles, palette group 1) and 1 (91 tiles, group 2)
    std::vector<std::string> rows(60, std::string(48, '0'));
    struct Case {
        const char* name;
        u16 tiles;
        u8 palettes;
        int kind1;       // placements of kind 1: -1 any number
        u16 tilesAfter;  // 0: not checked
    };
    const Case cases[] = {
        {"a sixth palette is taken", 0, 5, -1, 0},
        {"a seventh palette is refused, the palette in use is shared", 0, 6, 0, 0},
        {"new tiles past 512 are refused, shared tiles cost nothing", 512 - 90, 1, 0, 512 - 90},
        {"new tiles up to 512 are taken, then shared", 512 - 91, 1, -1, 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Room(rows);
        // The far corner of the 48 x 60 room, out of the way of the random gimmicks.
        FldPos far = At(46, 58, 1, 1);
        // Kind 0 must be in the list before the random placing starts: its tiles and palette then
        // count as loaded, and more of the same kind cost nothing. The budget itself is set
        // separately by the charge on the next line.
        MapGmkAddPlacement(&gMapGmkDefs[0], 0, &far);
        MapGmkChargeBudget(c.tiles, c.palettes);
        MapGmkPlaceRandomGimmicks();
        int kind0 = 0, kind1 = 0;
        // Counting starts at 1 to leave out the record added by hand above.
        for (u8 i = 1; i < MapGmkGetCount(); i++) (gMapGmkPlacements[i].def.get() == &gMapGmkDefs[1] ? kind1 : kind0)++;
        EXPECT_GT(kind0, 0);
        // The draws are not scripted here, so where kind 1 is allowed the test asks for at least
        // one of it and not for an exact number. With 422 tiles used, 91 more would make 513 and
        // are refused; with 421 they make exactly 512 and fit.
        if (c.kind1 >= 0) {
            EXPECT_EQ(kind1, c.kind1);
        } else {
            EXPECT_GT(kind1, 0);
        }
        if (c.tilesAfter) {
            EXPECT_EQ(MapGmkGetTileCount(), c.tilesAfter);
        }
        // However many of kind 1 are placed, they add one palette between them.
        EXPECT_EQ(MapGmkGetPaletteCount(), c.palettes + (kind1 ? 1 : 0));
        MapGmkFreePlacements();
        MapFreeRoom();
    }
}

TEST_F(GmkTest, KindsByWorldAndSlot) {
    struct Case {
        u8 world, slot;
        // World 6 takes two draws in slots 0 and 7 but one in slots 8 and 15. The other worlds
        // listed take one.
        std::vector<u16> draws;
        u8 kind;
    };
    const Case cases[] = {
        {1, 0, {11}, 13}, {2, 3, {3}, 1},     {3, 0, {9}, 39},    {5, 0, {4}, 21},    {6, 8, {6}, 28},
        {6, 15, {7}, 22}, {6, 0, {0, 3}, 33}, {6, 7, {2, 1}, 31}, {6, 0, {4, 2}, 29}, {6, 0, {9, 0}, 32},
        {7, 0, {6}, 51},  {8, 0, {4}, 44},    {9, 0, {4}, 56},    {10, 0, {1}, 58},   {11, 0, {2}, 61},
        {12, 0, {1}, 64}, {0, 0, {0}, 59},    {13, 0, {1}, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "world " << int(c.world) << " slot " << int(c.slot));
        gMapFloorState.world = c.world;
        RandomScript script(c.draws);
        EXPECT_EQ(GetRandomMapGmkIndex(c.slot), c.kind);
        // Catches a kind that is right by chance after fewer draws than expected, which would
        // shift every later random result.
        EXPECT_EQ(script.Left(), 0u);
    }
}

// The list is compared index by index, so the order in which the fixtures are placed matters as
// well as their number.
struct Fixtures {
    u8 roomType;
    std::vector<const MapGmkDef*> defs;  // in list order, before the random gimmicks
};

TEST_F(GmkTest, RoomTypesGetTheirChestsSavePointShopAndWorldGimmicks) {
    gMapFloorState.world = 3;  // barrels
    std::vector<std::string> rows(24, std::string(30, '0'));
    // clang-format off
    const Fixtures cases[] = {
        {10, {&gMapGmk01Def, &gMapGmk01Def, &gMapGmk01Def}}, {3, {&gMapGmk01Def}},  {9, {&gMapGmk01Def}},
        {22, {&gMapGmk01Def}}, {23, {&gMapGmk04Def}}, {6, {&gMapGmk04Def}}, {11, {&gMapGmk05Def}}, {0, {}},
    };
    // clang-format on
    for (const Fixtures& c : cases) {
        SCOPED_TRACE(int(c.roomType));
        Room(rows);
        GetMapPlatform(0)->left = 0;
        GetMapPlatform(0)->right = 30;
        GetMapPlatform(0)->z = 0;
        roomState.roomType = c.roomType;
        // The room's chest is marked as opened, which is why each chest below is expected to carry
        // GMK_FLAG_USED.
        gMapFloorState.rooms[0].flags = FLOOR_ROOM_FLAG_CHEST_OPENED;
        // All three run for every room type and each decides for itself whether the type concerns
        // it. Type 0 therefore ends with an empty list.
        MapGmkPlaceGmk01();
        MapGmkPlaceGmk04();
        MapGmkPlacePomkin();
        ASSERT_EQ(MapGmkGetCount(), c.defs.size());
        u8 chests = 0;
        for (u8 i = 0; i < MapGmkGetCount(); i++) {
            const MapGmkPlacement& p = gMapGmkPlacements[i];
            EXPECT_EQ(p.def.get(), c.defs[i]);
            if (p.def.get() != &gMapGmk01Def) continue;
            chests++;
            // Of the three chests in type 10, the first two hold an enemy and the third does not.
            bool trapped = c.roomType == 10 && i < 2;
            EXPECT_EQ(p.flags, GMK_FLAG_USED | (trapped ? GMK_FLAG_HAS_ENEMY : 0)) << "opened chests stay open";
            // The cell row comes from y + z, since y alone is the ground position and leaves out
            // the height.
            const MapCell* cell = MapCellAt(s16(p.pos.x / FLD_CELL_W), s16((p.pos.y + p.pos.z) / FLD_CELL_H));
            EXPECT_EQ((cell->flags & MAP_CELL_FLAG_CHEST) != 0, !trapped) << "the guard's mark";
        }
        // Fixtures are charged in full each time, unlike the random gimmicks, which share: three
        // chests cost three times their tiles. tilesSize is in bytes, and a 4-bit 8 x 8 tile takes
        // 32.
        EXPECT_EQ(MapGmkGetTileCount(), c.defs.empty() ? 0 : c.defs.size() * (c.defs[0]->tilesSize / 32));
        EXPECT_EQ(MapGmkGetPaletteCount(), c.defs.size()) << "each counts a palette";
        u8 before = MapGmkGetCount();
        MapGmkPlaceWorldGimmicks();
        // Of the types listed, 10, 3 and 0 are left to receive world gimmicks. In world 3 each one
        // added must be a barrel.
        bool none = c.roomType == 6 || c.roomType == 9 || c.roomType == 11 || c.roomType == 22 || c.roomType == 23;
        if (none) {
            EXPECT_EQ(MapGmkGetCount(), before);
        } else {
            EXPECT_GT(MapGmkGetCount(), before);
        }
        for (u8 i = before; i < MapGmkGetCount(); i++) EXPECT_EQ(gMapGmkPlacements[i].def.get(), &gMapGmkBarrelDef);
        (void)chests;
        MapGmkFreePlacements();
        MapFreeRoom();
    }
}

TEST_F(GmkTest, AChestWithoutASpotStandsAtTheBaseFloorsCentre) {
    std::vector<std::string> rows(12, std::string(20, '-'));
    for (int r = 3; r <= 8; r++) rows[r].replace(4, 9, std::string(9, '0'));
    Room(rows);
    GetMapPlatform(0)->left = 4;
    GetMapPlatform(0)->right = 13;
    GetMapPlatform(0)->z = 0;
    // The floor keeps its type and height and just the flag blocks it, so the fallback can still
    // measure the floor rows in the middle column.
    for (s16 r = 3; r <= 8; r++)  // every floor cell taken: finder 13 finds nothing
        for (s16 c = 4; c < 13; c++) MapCellAt(c, r)->flags |= MAP_CELL_FLAG_KEEP_CLEAR;
    roomState.roomType = 3;
    MapGmkPlaceGmk01();
    ASSERT_EQ(MapGmkGetCount(), 1);
    // Column (4 + 13) / 2, the middle of its floor rows 3-8.
    EXPECT_EQ(gMapGmkPlacements[0].pos.x, At(8, 5, 1, 1).x);
    // Both halves round down: (4 + 13) / 2 = 8 for the column and (3 + 8) / 2 = 5 for the row.
    EXPECT_EQ(gMapGmkPlacements[0].pos.y, At(8, 5, 1, 1).y);
}

TEST_F(GmkTest, TheArrayNeverTakesASeventeenthRecord) {
    Room({"0000", "0000", "0000"});
    FldPos p{};
    for (int i = 0; i < MAP_GMK_PLACEMENT_COUNT; i++) ASSERT_NE(MapGmkAddPlacement(&gMapGmkDefs[0], 0, &p), nullptr);
    // A full list is reported by a null return, so callers have to check the result before they
    // write to the record.
    EXPECT_EQ(MapGmkAddPlacement(&gMapGmkDefs[0], 0, &p), nullptr);
    EXPECT_EQ(MapGmkGetCount(), MAP_GMK_PLACEMENT_COUNT);
    // The placers must also cope with a full list and leave the count as it is.
    MapGmkPlaceRandomGimmicks();
    MapGmkPlaceWorldGimmicks();
    EXPECT_EQ(MapGmkGetCount(), MAP_GMK_PLACEMENT_COUNT);
}

}  // namespace

namespace {

std::string GoldenGimmicks() {
    // Opened in binary, as is the writer below, so line endings are not translated and the
    // comparison is byte for byte. If the file cannot be opened the result is an empty string, and
    // the golden test fails.
    std::ifstream f(std::string(VL_TEST_SOURCE_DIR) + "/map/golden/gimmicks.txt", std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

using GmkRoomTest = MapTest;

// The golden rooms furnished: kinds, flags, positions and the draws they took.
TEST_F(GmkRoomTest, GoldenRoomsGetTheirGoldenGimmicks) {
    // All rooms go into one text, with a name line before each so that a difference can be traced
    // to its room.
    std::string text;
    for (const MapGoldenRoom& r : kMapGoldenRooms) {
        text += "room " + MapGoldenName(r) + "\n";
        text += FurnishRoomText(r.world, r.roomType, r.seed);
    }
    // It is enough that the variable exists; its value is not looked at, so 0 also rewrites the
    // file. That run compares nothing.
    if (getenv("VL_UPDATE_GOLDEN")) {
        std::ofstream(std::string(VL_TEST_SOURCE_DIR) + "/map/golden/gimmicks.txt", std::ios::binary) << text;
        return;
    }
    EXPECT_EQ(text, GoldenGimmicks()) << "VL_UPDATE_GOLDEN=1 rewrites it";
}

// The test cartridge's rooms of the guarded chest, the three chests, the
// hidden chamber and the save point (types 3, 10, 22, 6) have a free 2 x 2
// block on their base floor for each fixture: none falls back to the centre
// cell (three chests on one spot). Layouts 2 and 3 (types 9 and 23, and the
// shop's random form) can leave a narrow main platform that side platforms
// overlap, as those layouts allow.
TEST_F(GmkRoomTest, FixturesFindTheirSpotOnTheBaseFloor) {
    for (int type : {3, 6, 10, 22})
        for (uint32_t seed = 1; seed <= 8; seed++) {
            // The capture has to start before the room is furnished, and it must be ended in each
            // pass because gtest allows one stderr capture at a time.
            testing::internal::CaptureStderr();
            const std::string text = FurnishRoomText(2, type, 7000 + seed);
            const std::string log = testing::internal::GetCapturedStderr();
            // Without this check, a room that failed to build would log no fallback and pass the
            // test below.
            EXPECT_FALSE(text.empty()) << type << " " << seed;
            // This looks for the exact wording of the log message. If the message is reworded, the
            // search finds nothing and the test passes without testing anything, so change both
            // together.
            EXPECT_EQ(log.find("no spot on the base floor"), std::string::npos) << type << " " << seed << "\n" << log;
        }
}

TEST_F(GmkRoomTest, TheSameSeedFurnishesTheSameWay) {
    for (int world : {1, 6, 8}) {
        SCOPED_TRACE(world);
        const std::string a = FurnishRoomText(world, 3, 4242);
        // Two empty texts would be equal, so a room that could not be made must fail here first.
        ASSERT_FALSE(a.empty());
        EXPECT_EQ(FurnishRoomText(world, 3, 4242), a);
        // The neighbouring seed must give another text, or the equality above could come from
        // output that ignores the seed.
        EXPECT_NE(FurnishRoomText(world, 3, 4243), a);
    }
}

}  // namespace
