// The debug text layer: Shift-JIS to glyphs, and glyph rows drawn into the
// cells' own tiles at any pixel position, with clipping and the line limit.
#include <gtest/gtest.h>

#include <cstring>

#include "asset_addresses.h"
#include "bg.h"
#include "debug/debug_text.h"
#include "engine_reset.h"
#include "synthetic_cart.h"

namespace {

// Glyph rows: the row number in every pixel of A's rows, 8 + row in B's.
constexpr u32 RowA(u32 r) { return 0x11111111u * (r + 1); }
// Row r of B holds colour r + 9 in all eight pixels: row 0 is 0x99999999 and row 6 is 0xFFFFFFFF.
// At row 7 the sum is 16, which the mask turns into 0, so B's bottom row is blank.
constexpr u32 RowB(u32 r) { return 0x11111111u * ((r + 9) & 15); }
constexpr u16 GLYPH_A = 0x420;  // full-width A: (0x8260 - 0x8240) | 0x400
constexpr u16 GLYPH_B = 0x421;

// The glyph sheets go into the cartridge once for the whole suite, while the display engine and
// the text layer are set up afresh before each test and the layer is destroyed after it. Tests
// queue lines with the print calls, draw them, then read tiles and map entries straight out of
// background 0.
struct DebugTextTest : testing::Test {
    static void SetUpTestSuite() {
        SyntheticCart cart;
        // The six entries of `lower` without a value are zero, which the aligned-draw test relies
        // on when it expects row 2 of the lower tile to be empty.
        u32 a[8], b[8], lower[8] = {0xAAAAAAAAu, 0xBBBBBBBBu};
        for (u32 r = 0; r < 8; r++) a[r] = RowA(r), b[r] = RowB(r);
        // The mask drops the 0x400 bit, leaving 0x20 and 0x21 as the glyph's place inside this
        // bank's own sheet.
        cart.PutDebugGlyph(AssetAddr(ASSET_DEBUG_FONT2_BANK1), GLYPH_A & 0x3FF, a);
        cart.PutDebugGlyph(AssetAddr(ASSET_DEBUG_FONT2_BANK1), GLYPH_B & 0x3FF, b);
        // 10-pixel font glyph 192 (full-width A): rows 8-9 one tile row further on.
        cart.PutDebugGlyph(AssetAddr(ASSET_DEBUG_FONT_10PX), 192, a);
        // 1024 bytes are 32 tiles of 32 bytes, which is one row of tiles in the sheet.
        cart.PutDebugGlyph(AssetAddr(ASSET_DEBUG_FONT_10PX) + 1024, 192, lower);
        cart.LoadIntoRom();
    }
    void SetUp() override {
        ResetDisplayEngineForTest();
        SetupBg(0, 0, 30, 0);
        DebugTextInit(0, DEBUG_TEXT_CHAR_BYTES, DEBUG_TEXT_SCREEN_BYTES);
        DebugTextLoadPalette(0, nullptr, 32, 15);
    }
    void TearDown() override { DebugTextDestroy(); }
    // Each cell draws into a tile of its own, numbered from 1 along the rows: cell (2, 1) is tile
    // 1 + 2 + 32 = 35, at byte 1120. One pixel row is 4 bytes with the leftmost pixel in the
    // lowest four bits, so moving text right means shifting left.
    static u32 TileRow(int cx, int cy, int row) {
        u32 v;
        memcpy(&v, GetBgCharBase(0) + 32 * (1 + cx + 32 * cy) + 4 * row, 4);
        return v;
    }
    static u16 Entry(int cx, int cy) { return GetBgScreenBase(0)[cx + 32 * cy]; }
};

// Codes without a glyph in the chosen font give 0. In font 1 the glyphs lie 32 to a row and each
// row is two tile rows high. 0x8380 is 64 codes after 0x8340, but Shift-JIS has no second byte
// 0x7F, so it is number 63: row 1, column 31, or 512 + 64 + 31 = 607.
TEST(DebugTextGlyphs, ShiftJisCodesPickTheirGlyphs) {
    struct Case {
        u32 font;
        u16 code, glyph;
    };
    const Case cases[] = {
        {2, 0x8260, 0x420}, {2, 0x824F, 0x40F}, {2, 0x8140, 0},   {2, 0x8184, 0x44}, {2, 0x8340, 0},
        {1, 0x8340, 512},   {0, 0x8340, 160},   {1, 0x8380, 607}, {0, 0x8380, 207},  {1, 0x8396, 661},
        {0, 0x83C0, 33},    {1, 0x824F, 128},   {0, 0x82FE, 255}, {0, 0x8148, 7},    {1, 0x815C, 2},
        {0, 0x8150, 43},    {1, 0x8150, 76},    {0, 0x8400, 0},   {1, 0x8100, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DebugTextGlyph(c.font, c.code), c.glyph) << "font " << c.font << " code 0x" << std::hex << c.code;
}

// Pixel (16, 8) is the corner of cell (2, 1), so no shifting is needed and each glyph fills
// exactly one tile.
TEST_F(DebugTextTest, AlignedLineFillsItsCellsAndEntries) {
    DebugTextPrint(16, 8, DEBUG_TEXT_FONT_FULL_WIDTH, "\x82\x60\x82\x61");
    DebugTextDraw(0);
    for (int r = 0; r < 8; r++) {
        EXPECT_EQ(TileRow(2, 1, r), RowA(r)) << r;
        EXPECT_EQ(TileRow(3, 1, r), RowB(r)) << r;
    }
    // The top four bits select palette 15 and the rest is the cell's own tile, here 35, giving
    // 0xF023.
    EXPECT_EQ(Entry(2, 1), 0xF000 | (1 + 2 + 32));
    EXPECT_EQ(Entry(3, 1), 0xF000 | (1 + 3 + 32));
    EXPECT_EQ(GetDebugTextLineCount(), 1) << "the count stays until the clear";
    EXPECT_EQ(GetDebugTextLine(0)->glyphs[0], 0) << "the drawn glyphs are emptied";
    DebugTextClear();
    EXPECT_EQ(GetDebugTextLineCount(), 0);
}

// Three pixels at four bits each make a shift of 12. In row 0, cell 0 becomes 0x11111000, its low
// bits cleared of the old pixels, and cell 1 becomes 0x99999111: A's last three pixels, kept by
// the OR, followed by B's first five.
TEST_F(DebugTextTest, UnalignedLineOverwritesItsFirstCellAndOrsTheRest) {
    for (int r = 0; r < 8; r++) memset(GetBgCharBase(0) + 32 * 1 + 4 * r, 0xFF, 4);  // old pixels in cell (0, 0)
    DebugTextPrint(3, 0, DEBUG_TEXT_FONT_FULL_WIDTH, "\x82\x60\x82\x61");
    DebugTextDraw(0);
    for (int r = 0; r < 8; r++) {
        EXPECT_EQ(TileRow(0, 0, r), RowA(r) << 12) << r;
        EXPECT_EQ(TileRow(1, 0, r), (RowA(r) >> 20) | (RowB(r) << 12)) << r;
        EXPECT_EQ(TileRow(2, 0, r), RowB(r) >> 20) << r;
    }
}

TEST_F(DebugTextTest, RowsCrossIntoTheNextCellRow) {
    DebugTextPrint(0, 13, DEBUG_TEXT_FONT_FULL_WIDTH, "\x82\x60");  // y 13: rows 5-7 of cell row 1
    DebugTextDraw(0);
    for (int r = 0; r < 8; r++) {
        // py counts pixel rows from the top of cell row 1, so glyph row 3 gives 8, which is row 0
        // of cell row 2.
        int py = 5 + r;
        EXPECT_EQ(TileRow(0, 1 + py / 8, py % 8), RowA(r)) << r;
    }
    // The lower cell needs its own map entry as well, or the rows that crossed over would sit in a
    // tile that nothing displays.
    EXPECT_EQ(Entry(0, 2), 0xF000 | (1 + 64));
}

// A glyph of this font is taller than a cell, so even a line at y 0 spills into the cell below.
TEST_F(DebugTextTest, TenPixelFontTakesItsLowerRowsFromTheNextSheetRow) {
    DebugTextPrint(0, 0, DEBUG_TEXT_FONT_10PX, "\x82\x60");
    DebugTextDraw(0);
    EXPECT_EQ(TileRow(0, 0, 7), RowA(7));
    EXPECT_EQ(TileRow(0, 1, 0), 0xAAAAAAAAu);
    EXPECT_EQ(TileRow(0, 1, 1), 0xBBBBBBBBu);
}

TEST_F(DebugTextTest, TextOffTheScreenIsClipped) {
    // From x 251 the first glyph takes column 31 and its spill has nowhere to go.
    DebugTextPrint(251, 0, DEBUG_TEXT_FONT_FULL_WIDTH, "\x82\x60\x82\x61");
    DebugTextPrint(0, 156, DEBUG_TEXT_FONT_FULL_WIDTH, "\x82\x60");  // rows 4-7 below the 20 cell rows
    DebugTextDraw(0);
    // 251 is 31 * 8 + 3, so five of the glyph's eight pixels fit in the last column.
    EXPECT_EQ(TileRow(31, 0, 0), RowA(0) << 12);
    // Tile 33 of this cell directly follows tile 32 of cell (31, 0), so a spill written without a
    // column check would show up here.
    EXPECT_EQ(TileRow(0, 1, 0), 0u) << "column 32 is not the next row's column 0";
    EXPECT_EQ(TileRow(0, 19, 4), RowA(0));
    // 156 is 19 * 8 + 4, so glyph row 3 is the last to fit, in row 7 of the bottom cell row.
    EXPECT_EQ(TileRow(0, 19, 7), RowA(3));
    // Nothing beyond the 20 cell rows: tiles 641 on and entries 640 on stay clear.
    for (u32 i = 32 * 641; i < DEBUG_TEXT_CHAR_BYTES; i++) ASSERT_EQ(GetBgCharBase(0)[i], 0) << i;
    for (u32 i = 640; i < 1024; i++) ASSERT_EQ(GetBgScreenBase(0)[i], 0) << i;
}

// The 21st line is dropped without disturbing the others. An unknown font takes no line at all,
// whereas a null text takes one of length 0, and a cut-off character still counts as one glyph.
TEST_F(DebugTextTest, TwentyLinesAFrameAndBadInputDropped) {
    for (int i = 0; i < 21; i++) DebugTextPrint(0, u8(8 * (i % 20)), DEBUG_TEXT_FONT_FULL_WIDTH, "\x82\x60");
    EXPECT_EQ(GetDebugTextLineCount(), DEBUG_TEXT_LINE_MAX);
    DebugTextClear();
    DebugTextPrint(0, 0, 7, "\x82\x60");  // no such font
    EXPECT_EQ(GetDebugTextLineCount(), 0);
    DebugTextPrint(0, 0, DEBUG_TEXT_FONT_FULL_WIDTH, nullptr);
    DebugTextPrint(0, 0, DEBUG_TEXT_FONT_FULL_WIDTH, "\x82");  // a lone first byte ends the text
    ASSERT_EQ(GetDebugTextLineCount(), 2);
    EXPECT_EQ(GetDebugTextLine(0)->length, 0);
    EXPECT_EQ(GetDebugTextLine(1)->length, 1);
    std::string longText;
    for (int i = 0; i < 70; i++) longText += "\x82\x60";
    // 70 glyphs are more than a line holds, so the length stops at the limit.
    DebugTextPrint(0, 0, DEBUG_TEXT_FONT_FULL_WIDTH, longText.c_str());
    EXPECT_EQ(GetDebugTextLine(2)->length, DEBUG_TEXT_GLYPH_MAX);
}

// Short numbers are padded with zeros: 5 is queued as 005. Digit d has glyph 0x40F + d, so 5 is
// 0x414, and 987 starts with 0x418 and ends with 0x416.
TEST_F(DebugTextTest, NumbersAreThreeFullWidthDigits) {
    DebugTextPrintNumber(0, 0, DEBUG_TEXT_FONT_FULL_WIDTH, 5);
    DebugTextPrintNumber(0, 0, DEBUG_TEXT_FONT_FULL_WIDTH, 987);
    const DebugTextLine* a = GetDebugTextLine(0);
    const DebugTextLine* b = GetDebugTextLine(1);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->length, 3);
    EXPECT_EQ(a->glyphs[0], 0x40F);
    EXPECT_EQ(a->glyphs[2], 0x414);
    EXPECT_EQ(b->glyphs[0], 0x418);
    EXPECT_EQ(b->glyphs[2], 0x416);
}

// The constexpr variable makes the conversion run at compile time. Building a std::string from
// c_str() also relies on the result ending in a zero byte.
TEST(DebugTextFullWidth, AsciiBecomesTwoByteCodes) {
    constexpr auto t = FullWidth("A1 :>");
    EXPECT_EQ(std::string(t.c_str()), std::string("\x82\x60\x82\x50\x81\x40\x81\x46\x81\x84"));
}

TEST_F(DebugTextTest, ScrollUpMovesARectanglesRowsUpByOne) {
    DebugTextPrint(0, 0, DEBUG_TEXT_FONT_FULL_WIDTH, "\x82\x60\x82\x61");
    DebugTextPrint(0, 8, DEBUG_TEXT_FONT_FULL_WIDTH, "\x82\x61");
    DebugTextDraw(0);
    // The move is by one pixel row, not one cell, so rows pass from one cell's tile into the tile
    // of the cell above.
    DebugTextScrollUp(0, 0, 0, 1, 2);  // column 0, cell rows 0-1
    for (int r = 0; r < 7; r++) {
        EXPECT_EQ(TileRow(0, 0, r), RowA(r + 1)) << r;
        EXPECT_EQ(TileRow(0, 1, r), RowB(r + 1)) << r;
    }
    EXPECT_EQ(TileRow(0, 0, 7), RowB(0)) << "the row below the cell moves up into it";
    EXPECT_EQ(TileRow(0, 1, 7), 0u) << "the rectangle's bottom row empties";
    for (int r = 0; r < 8; r++) EXPECT_EQ(TileRow(1, 0, r), RowB(r)) << "outside the rectangle";
}

// This draw drops the pixel remainder: 20 / 8 and 17 / 8 both give cell 2. Tiles are handed out in
// order, two per glyph, upper then lower, instead of belonging to fixed cells, and the entries use
// palette 1.
TEST_F(DebugTextTest, AlignedDrawPutsTenPixelGlyphsInTwoTilesFromTile64) {
    DebugTextPrint(20, 17, DEBUG_TEXT_FONT_10PX, "\x82\x60\x82\x60");  // cells (2, 2) and (3, 2)
    DebugTextDrawAligned(0);
    // Takes a plain tile number, because the fixture's TileRow assumes the one-tile-per-cell
    // layout that this draw does not use.
    auto tileRow = [](int tile, int row) {
        u32 v;
        memcpy(&v, GetBgCharBase(0) + 32 * tile + 4 * row, 4);
        return v;
    };
    for (int glyph = 0; glyph < 2; glyph++) {
        const int top = DEBUG_TEXT_ALIGNED_FIRST_TILE + 2 * glyph;
        for (int r = 0; r < 8; r++) EXPECT_EQ(tileRow(top, r), RowA(r)) << glyph << ":" << r;
        EXPECT_EQ(tileRow(top + 1, 0), 0xAAAAAAAAu);
        EXPECT_EQ(tileRow(top + 1, 1), 0xBBBBBBBBu);
        EXPECT_EQ(tileRow(top + 1, 2), 0u);
        EXPECT_EQ(Entry(2 + glyph, 2), 0x1000 | top);
        EXPECT_EQ(Entry(2 + glyph, 3), 0x1000 | (top + 1));
    }
    EXPECT_EQ(Entry(4, 2), 0) << "nothing past the line";
}

TEST_F(DebugTextTest, TheOperationsNothingCalls) {
    // "x" and two digits, full width; the font-2 queueing alone.
    DebugTextPrintXNumber(0, 0, DEBUG_TEXT_FONT_FULL_WIDTH, 7);
    DebugTextPrintFont2(0, 16, "\x82\x60");
    ASSERT_EQ(GetDebugTextLineCount(), 2);
    const DebugTextLine* x = GetDebugTextLine(0);
    ASSERT_EQ(x->length, 3);
    EXPECT_EQ(x->glyphs[0], 0x458);
    EXPECT_EQ(x->glyphs[1], 0x40F);
    // The digits are 0 and 7: 0x40F + 7 is 0x416.
    EXPECT_EQ(x->glyphs[2], 0x416);
    EXPECT_EQ(GetDebugTextLine(1)->font, u32(DEBUG_TEXT_FONT_FULL_WIDTH));
    EXPECT_EQ(GetDebugTextLine(1)->glyphs[0], GLYPH_A);
    DebugTextClearLines();
    EXPECT_EQ(GetDebugTextLine(1)->glyphs[0], 0) << "glyphs emptied";
    EXPECT_EQ(GetDebugTextLineCount(), 2) << "the count stays";
    // Resets the count, so the line printed for the merge check below is the only one queued.
    DebugTextClear();

    // With the first glyph merged, an unaligned line ORs into the old pixels.
    for (int r = 0; r < 8; r++) memset(GetBgCharBase(0) + 32 * 1 + 4 * r, 0x0F, 4);
    DebugTextSetMergeFirstGlyph(1);
    DebugTextPrint(3, 0, DEBUG_TEXT_FONT_FULL_WIDTH, "\x82\x60");
    DebugTextDraw(0);
    // Switched off again at once, since the unaligned test above expects the first cell to be
    // overwritten.
    DebugTextSetMergeFirstGlyph(0);
    // The shift binds tighter than the OR, so row 0 is 0x11111000 | 0x0F0F0F0F = 0x1F1F1F0F.
    for (int r = 0; r < 8; r++) EXPECT_EQ(TileRow(0, 0, r), 0x0F0F0F0Fu | RowA(r) << 12) << r;

    // Four bits per pixel, wrapping every eight pixels: 13 gives 52 & 0x1C = 20, the same as pixel
    // 5. The result stays below 32, so it is a valid shift for a 32-bit row.
    for (u32 px : {0u, 1u, 7u, 8u, 13u}) EXPECT_EQ(DebugTextGetPixelShift(px), (px * 4) & 0x1C) << px;
    DebugTextClearBg();
    DebugTextClearScreen();
    for (u32 i = 0; i < DEBUG_TEXT_CHAR_BYTES; i++) ASSERT_EQ(GetBgCharBase(0)[i], 0) << i;
    // The size is in bytes and each entry takes two.
    for (u32 i = 0; i < DEBUG_TEXT_SCREEN_BYTES / 2; i++) ASSERT_EQ(GetBgScreenBase(0)[i], 0) << i;
}

}  // namespace
