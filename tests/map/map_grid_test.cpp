// The cell grid: lookups and their bounds, per-pixel wall masks, room forms
// and their refusals, the room definition's event lists.
#include <string>

#include "gba/memory.h"
#include "heap.h"
#include "map/map_generate.h"
#include "map_fixture.h"
#include "random.h"

namespace {

// The mask of a cell as 16 rows of 32 characters ('#' set).
std::vector<std::string> MaskRows(u8 type) {
    MapCell cell{};
    MapCellSetType(&cell, type, 0);
    std::vector<std::string> rows;
    for (s32 py = 0; py < 16; py++) {
        std::string row;
        // Coordinates carry 256 units to a pixel, so a cell spans 8192 units across (32 pixels)
        // and 4096 down (16 pixels). The points lie in column 5, row 3, so the lookup has to
        // reduce them to a place inside the cell: pixel 31 is read at 5 * 8192 + 31 * 256 = 48896.
        for (s32 px = 0; px < 32; px++)
            row += MapCellMaskBitAt(&cell, 5 * 8192 + px * 256, 3 * 4096 + py * 256) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST(MapCellMask, SlopesCrossTheCellCornerToCornerTwoPixelsARow) {
    // Set pixels of row r: type 3 from 31 - 2r to 31, type 5 from 0 to 2r;
    // 4 and 6 are their complements.
    for (s32 r = 0; r < 16; r++) {
        // At r = 3, for example, rising has pixels 25 to 31 set and falling has pixels 0 to 6.
        std::string rising, falling;
        for (s32 px = 0; px < 32; px++) {
            rising += px >= 31 - 2 * r ? '#' : '.';
            falling += px <= 2 * r ? '#' : '.';
        }
        auto flip = [](std::string s) {
            for (char& c : s) c = c == '#' ? '.' : '#';
            return s;
        };
        EXPECT_EQ(MaskRows(MAP_CELL_TYPE_LEFT_WALL_TOP)[r], rising) << "type 3 row " << r;
        EXPECT_EQ(MaskRows(MAP_CELL_TYPE_LEFT_WALL_BASE)[r], flip(rising)) << "type 4 row " << r;
        EXPECT_EQ(MaskRows(MAP_CELL_TYPE_RIGHT_WALL_TOP)[r], falling) << "type 5 row " << r;
        EXPECT_EQ(MaskRows(MAP_CELL_TYPE_RIGHT_WALL_BASE)[r], flip(falling)) << "type 6 row " << r;
    }
    // The end rows are spelled out without the formula: row 0 has pixel 31 alone, and row 15
    // starts at 31 - 30 = 1, so pixel 0 stays clear even in the widest row.
    EXPECT_EQ(MaskRows(MAP_CELL_TYPE_LEFT_WALL_TOP)[0], std::string(31, '.') + "#");
    EXPECT_EQ(MaskRows(MAP_CELL_TYPE_LEFT_WALL_TOP)[15], "." + std::string(31, '#'));
    const std::vector<std::string> clear(16, std::string(32, '.')), set(16, std::string(32, '#'));
    // These types have no slope, so one value fills the whole mask.
    for (u8 t : {0, 10, 11}) EXPECT_EQ(MaskRows(t), clear) << "type " << int(t);
    for (u8 t : {1, 2, 7, 8, 9}) EXPECT_EQ(MaskRows(t), set) << "type " << int(t);
}

// A negative scene point takes the pixel inside its cell (x = -1 pixel is
// pixel 31 of the cell to the left), never a negative table index.
TEST(MapCellMask, NegativePointsTakeThePixelInsideTheirCell) {
    // Of the types tested above, just 3 to 6 have masks that differ from pixel to pixel, so they
    // alone can show that a wrong pixel was read.
    for (u8 type = 3; type <= 6; type++) {
        MapCell cell{};
        MapCellSetType(&cell, type, 0);
        for (s32 k = 1; k <= 40; k += 3) {
            // The remainder finds the matching pixel from the cell's left or top edge: k = 1 gives
            // px 31 and py 15, k = 40 gives 24 and 8. The outer remainder turns 16 back into 0
            // when k = 16, where py would otherwise lie below the cell.
            s32 px = (32 - k % 32) % 32, py = (16 - k % 16) % 16;
            EXPECT_EQ(MapCellMaskBitAt(&cell, -k * 256, -k * 256), MapCellMaskBitAt(&cell, px * 256, py * 256))
                << "type " << int(type) << " point -" << k;
        }
    }
    // Without a cell the mask bit counts as set, the same answer a solid type gives.
    EXPECT_EQ(MapCellMaskBitAt(nullptr, 0, 0), 1);
}

TEST_F(MapTest, CellLookupsAnswerOutsideBeyondTheGridAndWithoutOne) {
    // No grid exists yet: the lookup gives null and the position counts as unbounded.
    EXPECT_EQ(MapCellAt(0, 0), nullptr);
    EXPECT_EQ(MapCellIsUnbounded(0, 0), 1);
    MakeGrid(5, 7);
    struct Case {
        s16 x, y;
        bool inside;
    };
    // The first and last cells of a 5 x 7 grid, one step past each side, both far sides at once,
    // and the lowest s16 value.
    const Case cases[] = {{0, 0, true},  {4, 6, true},  {-1, 0, false}, {0, -1, false},
                          {5, 0, false}, {0, 7, false}, {5, 7, false},  {-32768, 3, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(MapCellAt(c.x, c.y) != nullptr, c.inside) << c.x << ", " << c.y;
        // Outside the grid there is no type to match, so the answer is 0 even for the unset type
        // that fresh cells hold.
        EXPECT_EQ(MapCellHasType(c.x, c.y, MAP_CELL_TYPE_UNSET), c.inside) << c.x << ", " << c.y;
    }
    EXPECT_EQ(MapCellAt(4, 6) - MapCellAt(0, 0), 6 * 5 + 4);  // row-major
}

TEST_F(MapTest, NewCellsAndPlatformsHoldTheirStartValues) {
    MakeGrid(3, 2);
    const MapCell* c = MapCellAt(2, 1);
    EXPECT_EQ(c->flags, 0);
    EXPECT_EQ(c->type, MAP_CELL_TYPE_UNSET);
    EXPECT_EQ(c->bg3Piece, 7);
    // An OR is 0 only when all its fields are 0, so one check covers them together.
    EXPECT_EQ(c->bg2Piece | c->bg1Piece, 0);
    EXPECT_FALSE(c->bg3Map || c->bg2Map || c->bg1Map);
    for (u8 i = 0; i < MAP_PLATFORM_COUNT; i++) {
        const MapPlatform* p = GetMapPlatform(i);
        EXPECT_EQ(p->z, MAP_PLATFORM_UNUSED);
        EXPECT_EQ(p->left | p->right | p->hasStairs | p->x | p->y, 0);
        EXPECT_EQ(p->spotType, 11);
        EXPECT_EQ(p->spotUpperZ, MAP_Z_NONE_ABOVE);
        EXPECT_EQ(p->spotLowerZ, MAP_Z_NONE_BELOW);
    }
}

TEST_F(MapTest, FortyEightColumnsFillTheGridAndMoreAreRefused) {
    // 48 x 64 cells use up all of MAP_GRID_CELLS (3072), so the last cell has index 3071.
    ASSERT_TRUE(MapAllocGrid(48, 64));
    MapSetGridSize(48, 64);
    EXPECT_NE(MapCellAt(47, 63), nullptr);
    EXPECT_EQ(MapCellAt(47, 63) - MapCellAt(0, 0), MAP_GRID_CELLS - 1);
    testing::internal::CaptureStderr();
    // The refusal also drops the 48 x 64 grid made above: lookups give null and the width is 0
    // afterwards, so no old cells remain to be taken for the new room's.
    EXPECT_FALSE(MapGenerateRoom(49, 64));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "map: a room of 49 x 64 cells does not fit the grid; not built\n");
    EXPECT_EQ(MapCellAt(0, 0), nullptr);
    EXPECT_EQ(MapGetCols(), 0);
}

TEST_F(MapTest, RandomFormNeverGivesFormFifteen) {
    const u8 odd[8] = {99, 12, 12, 3, 3, 3, 3, 0};
    // Records are 8 bytes, so form 15 starts 120 bytes into the table. Its layout 99 would show up
    // at once if a random load picked it.
    RomPatch patch(MAP_FORM_DEFS_ADDR + 8 * 15, odd, 8);
    bool seen[15] = {};
    for (u32 seed = 0; seed < 400; seed++) {
        SeedRandom(seed);
        // The first number after seeding is taken here, then the seed is set again so that
        // LoadMapForm draws the same one. The form is that number modulo 15: a draw of 31 picks
        // form 1.
        u16 r = GetRandom();
        SeedRandom(seed);
        RandomDrawCounter draws;
        ASSERT_TRUE(LoadMapForm(MAP_FORM_RANDOM)) << seed;
        EXPECT_EQ(draws.Count(), 1u);
        const FieldCartForm& f = kFieldCartForms[r % 15];
        EXPECT_EQ(gMapForm.layout, f.layout) << seed;
        EXPECT_EQ(gMapForm.maxDepth, f.maxDepth) << seed;
        seen[r % 15] = true;
    }
    // The seeds must between them reach each of the forms 0 to 14.
    for (int f = 0; f < 15; f++) EXPECT_TRUE(seen[f]) << "form " << f;
    RandomDrawCounter draws;
    ASSERT_TRUE(LoadMapForm(15));  // asked for by number, the record is read
    EXPECT_EQ(gMapForm.layout, 99);
    EXPECT_EQ(draws.Count(), 0u);
}

TEST_F(MapTest, FormsTheGridCannotBuildAreRefusedWithOneLine) {
    struct Case {
        const char* what;
        FieldCartForm form;
        bool accepted;
    };
    // The minimum width decides, since a width may be drawn from anywhere in the range: layout 2
    // with 7 to 20 columns is refused although 20 would fit. Layouts 2 and 3 accept a minimum of
    // 8, layout 4 one of 10, and layout 6 a single column.
    const Case cases[] = {
        {"widest", {3, 8, 48, 3, 6, 4, 12}, true},
        {"width above 48", {0, 12, 49, 3, 6, 4, 12}, false},
        {"width maximum below minimum", {0, 20, 12, 3, 6, 4, 12}, false},
        {"height maximum below minimum", {0, 12, 20, 6, 3, 4, 12}, false},
        {"depth maximum below minimum", {0, 12, 20, 3, 6, 12, 4}, false},
        {"layout 2 with 7 columns", {2, 7, 20, 3, 6, 4, 12}, false},
        {"layout 2 with 8 columns", {2, 8, 20, 3, 6, 4, 12}, true},
        {"layout 3 with 7 columns", {3, 7, 20, 3, 6, 4, 12}, false},
        {"layout 9 (as 3) with 7 columns", {9, 7, 20, 3, 6, 4, 12}, false},
        {"layout 4 with 9 columns", {4, 9, 20, 3, 6, 4, 12}, false},
        {"layout 5 with 9 columns", {5, 9, 20, 3, 6, 4, 12}, false},
        {"layout 4 with 10 columns", {4, 10, 10, 3, 6, 4, 12}, true},
        {"layout 6 with one column", {6, 1, 1, 3, 6, 4, 12}, true},
    };
    for (const Case& c : cases) {
        const FieldCartForm& f = c.form;
        const u8 rec[8] = {f.layout, f.minWidth, f.maxWidth, f.minHeight, f.maxHeight, f.minDepth, f.maxDepth, 7};
        RomPatch patch(MAP_FORM_DEFS_ADDR + 8 * 27, rec, 8);
        // Nonzero values go in first, so the zeros checked after a refusal show that LoadMapForm
        // cleared the form.
        gMapForm = MapFormDef{1, 2, 3, 4, 5, 6, 7, 8};
        testing::internal::CaptureStderr();
        EXPECT_EQ(LoadMapForm(27), c.accepted) << c.what;
        std::string log = testing::internal::GetCapturedStderr();
        if (c.accepted) {
            EXPECT_EQ(log, "") << c.what;
            EXPECT_EQ(gMapForm.maxDepth, f.maxDepth) << c.what;
        } else {
            EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << c.what << ": " << log;
            EXPECT_NE(log.find("refused"), std::string::npos) << c.what;
            EXPECT_EQ(gMapForm.layout | gMapForm.maxWidth | gMapForm.maxDepth, 0) << c.what;
        }
    }
    testing::internal::CaptureStderr();
    // Form 27 is the last in the table, so MAP_FORM_COUNT is the first number past its end.
    EXPECT_FALSE(LoadMapForm(MAP_FORM_COUNT));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "map: form 28 is not in the form table; refused\n");
}

TEST_F(MapTest, WidthIsOneDrawWithinTheFormsRange) {
    gMapForm = MapFormDef{0, 10, 14, 3, 3, 3, 3, 0};
    for (u32 seed = 0; seed < 50; seed++) {
        SeedRandom(seed);
        u16 r = GetRandom();
        SeedRandom(seed);
        RandomDrawCounter draws;
        // Both ends of the range count: 14 - 10 + 1 = 5 widths, so a draw of 7 gives 10 + 7 % 5 =
        // 12.
        EXPECT_EQ(GetRandomMapWidth(), 10 + r % 5) << seed;
        EXPECT_EQ(draws.Count(), 1u);
    }
    gMapForm = MapFormDef{0, 17, 17, 3, 3, 3, 3, 0};
    EXPECT_EQ(GetRandomMapWidth(), 17);
}

TEST_F(MapTest, BadWorldsSheetsAndFullHeapsBuildNoRoom) {
    std::vector<void*> blocks;
    struct Case {
        const char* what;
        u8 world;
        bool badSheet, fullHeap;
        const char* log;
    };
    const Case cases[] = {
        {"world 14", 14, false, false, "map: world 14 has no room definition; room not built\n"},
        {"BG2 sheet past the cartridge", 2, true, false,
         "map: piece sheet 0x0A000000 of world 2 is outside the cartridge; room not built\n"},
        {"no memory for the grid", 2, false, true, "map: no memory for the room grid; not built\n"},
    };
    for (const Case& c : cases) {
        gMapFloorState.world = c.world;
        gMapForm = MapFormDef{0, 10, 10, 3, 3, 3, 3, 0};
        // Nonzero beforehand, so the check below proves that a failed build resets both rows.
        roomState.topRow = roomState.bottomRow = 9;
        const u32 sheetField = gMapRoomDefs[2] + offsetof(MapRoomDef, map2);
        // 0x0A000000 is the first address after the 32 MB cartridge window that begins at
        // 0x08000000. The other cases write back the value already there, so the same patch line
        // serves them all.
        const u32 sheet = c.badSheet ? 0x0A000000u : RomRead32(sheetField);
        RomPatch patch(sheetField, &sheet, 4);
        if (c.fullHeap) {
            // Leave room for the work buffer but not for the cells.
            while (void* b = EwramAlloc(16 * 1024)) blocks.push_back(b);
            while (void* b = EwramAlloc(1024)) blocks.push_back(b);
            // The last eight blocks go back so that the failure comes from the cells and gives the
            // grid's log line, not from the work buffer.
            for (int i = 0; i < 8 && !blocks.empty(); i++) {
                EwramFree(blocks.back());
                blocks.pop_back();
            }
        }
        testing::internal::CaptureStderr();
        EXPECT_FALSE(MapGenerateRoom(10, 64)) << c.what;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.log) << c.what;
        // Each failure must look like having no room at all: no cells, unbounded positions, no BG
        // buffer.
        EXPECT_EQ(MapCellAt(0, 0), nullptr) << c.what;
        EXPECT_EQ(MapCellIsUnbounded(0, 0), 1) << c.what;
        EXPECT_EQ(GetMapBgBuffer(), nullptr) << c.what;
        EXPECT_EQ(roomState.topRow | roomState.bottomRow, 0) << c.what;
        for (void* b : blocks) EwramFree(b);
        blocks.clear();
    }
}

TEST_F(MapTest, RoomEventsComeFromTheRoomsWorldOrInHallsTheCurrentOne) {
    gMapFloorState.world = 3;  // no room built: the halls ask too
    const MapRoomDef* def = GBA_PTR(const MapRoomDef, gMapRoomDefs[3]);
    // List entries take 4 bytes each, so event 3 stands 12 bytes in.
    EXPECT_EQ(GbaAddr(GetMapRoomEvent(3)), def->keldanEvents + 12);
    // The flag switches the lookup to the other list. It stays set, so the later checks compare
    // with dorranEvents too.
    gGameState.flags |= GAME_FLAG_DORRAN;
    EXPECT_EQ(GbaAddr(GetMapRoomEvent(3)), def->dorranEvents + 12);
    gMapFloorState.world = 14;
    EXPECT_EQ(GetMapRoomEvent(0), nullptr);
    // A built room answers with its own world's list until it is freed.
    gMapFloorState.world = 2;
    gMapForm = MapFormDef{0, 10, 10, 3, 3, 3, 3, 0};
    ASSERT_TRUE(MapGenerateRoom(10, 64));
    // The current world moves on while the room built in world 2 still stands, so the two worlds
    // give different addresses and show which one was asked.
    gMapFloorState.world = 5;
    EXPECT_EQ(GbaAddr(GetMapRoomEvent(1)), GBA_PTR(const MapRoomDef, gMapRoomDefs[2])->dorranEvents + 4);
    MapFreeRoom();
    EXPECT_EQ(GbaAddr(GetMapRoomEvent(1)), GBA_PTR(const MapRoomDef, gMapRoomDefs[5])->dorranEvents + 4);
}

}  // namespace
