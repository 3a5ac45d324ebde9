// The staff roll's text engine on the synthetic fonts: tile words bit for bit,
// lookups, escapes, cursor rules, frames and flushing.
#include "sroll/sroll_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine_reset.h"
#include "gba/memory.h"
#include "heap.h"
#include "port/memory.h"
#include "sroll_cart.h"
#include "synthetic_cart.h"
#include "vtrans.h"

namespace {

// Drives the text engine on made-up fonts and compares tile pixels and map cells with values
// computed from the font's own pixels. SetUp allocates the work area, loads the cartridge, clears
// video memory and fills in the settings; a test adjusts init and then calls Init. Characters pass
// through a queue and are drawn at the cursor, which sets cells either in the map itself or in a
// buffer. A buffer reaches the map in two stages: a flush queues the copy and
// FlushDma3QueueWithCpu carries it out.
#define TILES_ADDR 0x06000800u
#define MAP_ADDR 0x0600E000u

// Built once and loaded afresh by every SetUp, so a test may overwrite words of the loaded image
// without affecting the next.
const SyntheticCart& TextCart() {
    static const SyntheticCart cart = [] {
        SyntheticCart c;
        PutSrollText(c);
        return c;
    }();
    return cart;
}

struct SrollText : ::testing::Test {
    SrollWork* w = nullptr;
    u16* buffer = nullptr;
    SrollInit init{};

    void SetUp() override {
        ResetDisplayEngineForTest();
        w = static_cast<SrollWork*>(EwramAlloc(sizeof(SrollWork)));
        buffer = static_cast<u16*>(EwramAlloc(2048));
        TextCart().LoadIntoRom();
        PortRomApplyRelocs(gPortRomRelocs);
        // Covers both the tiles and the map, so nothing an earlier test drew can satisfy a check.
        memset(GbaPtrFrom<void>(0x06000000), 0, 0x10000);
        // Must agree with TILES_ADDR: 64 tiles of 32 bytes are 0x800.
        init.textTileBase = 64;
        init.tileData = GbaPtrFrom<u8>(TILES_ADDR);
        init.tilemap = GbaPtrFrom<u16>(MAP_ADDR);
        // The four colours differ, so a pixel shows which glyph value it came from.
        init.fgColor = 15;
        init.shadowColor = 13;
        init.bgColor = 0;
        init.edgeColor = 14;
        init.windowWidth = init.textWidth = 30;
        init.windowHeight = init.textHeight = 32;
    }
    void TearDown() override {
        EwramFree(buffer);
        EwramFree(w);
    }
    void Init() { SrollTextInit(w, &init); }
    // Tiles are numbered row by row across the text width, not across the 32 columns of the map. A
    // tile is eight words, one per pixel row.
    u32* Tile(u32 column, u32 row) { return GbaPtrFrom<u32>(TILES_ADDR + (row * w->textWidth + column) * 32); }
    u16 Cell(u32 column, u32 row) { return GbaPtrFrom<u16>(MAP_ADDR)[row * 32 + column]; }
    // The 4-bit colour of pixel (px, py) of the text area, tile row `trow`.
    u32 Pixel(u32 px, u32 trow, u32 py) { return (Tile(px / 8, trow)[py] >> (4 * (px % 8))) & 15; }
    // Maps a glyph's 2-bit value to the colours SetUp chose: background, foreground, shadow, edge.
    u32 Colour(u32 v) const { return v == 0 ? 0 : v == 1 ? 15 : v == 2 ? 13 : 14; }
};

TEST_F(SrollText, GlyphAtPixelSixSpillsIntoTheNextTile) {
    Init();
    // "D" runs past pixel 7; tiles 0 and 1 hold old pixels 0x9.
    for (int i = 0; i < 16; i++) Tile(0, 0)[i] = 0x99999999u;
    const u32 wide = SrollCartWidth('D');
    // Without this the glyph might fit into the first tile and the spill would go untested.
    ASSERT_GT(6 + wide, 8u);
    // The cursor is moved after Init, which sets up the work area.
    w->x = 6;
    SrollTextEnqueueChar(w, SrollCartCode('D'));
    EXPECT_EQ(SrollTextProcessNextChar(w), 1);
    for (u32 py = 0; py < 8; py++) {
        for (u32 px = 0; px < 16; px++) {
            // Old pixels survive on both sides of the glyph, but within its width even its
            // background pixels replace them.
            u32 want = px < 6 || px >= 6 + wide ? 9 : Colour(SrollCartPixel(0, 'D', py, px - 6));
            ASSERT_EQ(Pixel(px, 0, py), want) << px << "," << py;
        }
    }
    EXPECT_EQ(Cell(0, 0), 64);
    EXPECT_EQ(Cell(1, 0), 65);
    EXPECT_EQ(w->x, 6 + wide);
    EXPECT_TRUE(w->flags & SROLL_FLAG_TILEMAP_DIRTY);
}

TEST_F(SrollText, StringAtPixelHundredClearsAroundItsText) {
    Init();
    // Filled after Init. Columns 12 and 13 will be drawn on, and the ones after them show whether
    // clearing goes too far.
    for (u32 c = 12; c < 16; c++)
        for (int i = 0; i < 8; i++) Tile(c, 3)[i] = 0x77777777u;
    const char* text = "Hi";  // ends inside tile column 13
    SrollTextDrawStringAtPixelX(w, 100, 3, text, 1);
    u32 end = 100 + SrollCartWidth('H') + SrollCartWidth('i');
    // Pixel 100 is the fifth of tile column 12. Ending before 112 keeps the text within column 13,
    // so column 14 must stay as it was.
    ASSERT_LT(end, 112u);
    for (u32 py = 0; py < 8; py++)
        for (u32 px = 96; px < 120; px++) {
            u32 want;
            if (px < 100)
                want = 0;
            else if (px < 100 + SrollCartWidth('H'))
                want = Colour(SrollCartPixel(0, 'H', py, px - 100));
            else if (px < end)
                want = Colour(SrollCartPixel(0, 'i', py, px - 100 - SrollCartWidth('H')));
            else if (px < 112)
                want = 0;  // the rest of the last tile
            else
                want = 7;
            ASSERT_EQ(Pixel(px, 3, py), want) << px << "," << py;
        }
    EXPECT_EQ(Cell(12, 3), 64 + 3 * 30 + 12);
    EXPECT_EQ(Cell(13, 3), 64 + 3 * 30 + 13);
    EXPECT_EQ(Cell(14, 3), 1);  // untouched: the cleared text area
}

TEST_F(SrollText, OneBitFontTakesForegroundAndTwoRows) {
    // The font is chosen at Init, so it has to be set first.
    init.font = 1;
    Init();
    EXPECT_EQ(w->glyphBpp, 1);
    EXPECT_EQ(w->glyphHeight, 2);
    SrollTextDrawStringAtTile(w, 2, 4, "B", 0);
    // Tile column 2 starts at pixel 16, and the glyph's 16 pixel rows are split over two tile
    // rows.
    for (u32 trow = 0; trow < 2; trow++)
        for (u32 py = 0; py < 8; py++)
            for (u32 px = 0; px < 8; px++)
                ASSERT_EQ(Pixel(16 + px, 4 + trow, py), SrollCartPixel(1, 'B', trow * 8 + py, px) ? 15u : 0u);
    EXPECT_EQ(Cell(2, 4), 64 + 4 * 30 + 2);
    EXPECT_EQ(Cell(2, 5), 64 + 5 * 30 + 2);
}

TEST_F(SrollText, LookupsFallBackToGlyphZeroAndWidthEight) {
    Init();
    const u8* pages = w->fontPages;
    const u8* widths = w->fontWidths;
    u32 count = w->fontGlyphCount;
    EXPECT_EQ(SrollTextGetGlyphIndex(SrollCartCode('A'), pages), SrollCartGlyph('A'));
    EXPECT_EQ(SrollTextGetGlyphIndex(0x0541, pages), 0u);              // empty page
    EXPECT_EQ(SrollTextGetGlyphIndex(SrollCartCode('|'), pages), 0u);  // no glyph
    EXPECT_EQ(SrollTextGetGlyphWidth(SrollCartCode('D'), pages, widths, count), SrollCartWidth('D'));
    EXPECT_EQ(SrollTextGetGlyphWidth(SrollCartCode('^'), pages, widths, count), 8u);  // zero width
    EXPECT_EQ(SrollTextGetGlyphWidth(SrollCartCode('A'), pages, nullptr, count), 8u);
    // With a count of 2 the glyph's index lies outside the width table, which must not be read
    // there.
    EXPECT_EQ(SrollTextGetGlyphWidth(SrollCartCode('A'), pages, widths, 2), 8u);  // beyond the count
    // An 8x8 glyph at 2 bits per pixel takes 16 bytes, hence the factor.
    EXPECT_EQ(SrollTextGetGlyphAddress(SrollCartCode('A'), pages, w->fontGlyphs, 2, 1),
              w->fontGlyphs.get() + SrollCartGlyph('A') * 16);
    EXPECT_EQ(SrollTextMeasureWidth(w, "DB ^"), SrollCartWidth('D') + SrollCartWidth('B') + SrollCartWidth(' ') + 8u);
    EXPECT_EQ(SrollTextMeasureWidth(w, ""), 0u);
    EXPECT_EQ(ParseLowercaseHexDigit('7'), 7);
    EXPECT_EQ(ParseLowercaseHexDigit('c'), 12);
    // Whatever isn't a decimal digit is treated as a letter and has 87 subtracted: 'c' is 99 - 87
    // = 12, and 0 gives -87.
    EXPECT_EQ(ParseLowercaseHexDigit(0), -87);
}

TEST_F(SrollText, EscapesSetFontAndColours) {
    Init();
    // An escape is three queued codes: the marker, a command and a hex digit. The cases run on one
    // work area, so font '5' is tried while font 1 is active, and height 1 shows that it switched
    // back to font 0.
    struct Case {
        u16 command, digit;
        u16 SrollWork::*field;
        u16 want;
    } cases[] = {
        {SROLL_ESC_FG, 'a', &SrollWork::fgColor, 10},      {SROLL_ESC_SHADOW, '3', &SrollWork::shadowColor, 3},
        {SROLL_ESC_BG, 'f', &SrollWork::bgColor, 15},      {SROLL_ESC_EDGE, '9', &SrollWork::edgeColor, 9},
        {SROLL_ESC_FONT, '1', &SrollWork::glyphHeight, 2}, {SROLL_ESC_FONT, '5', &SrollWork::glyphHeight, 1},
    };
    for (const Case& c : cases) {
        SrollTextEnqueueChar(w, SROLL_CODE_ESCAPE);
        SrollTextEnqueueChar(w, c.command);
        SrollTextEnqueueChar(w, c.digit);
        SrollTextDrawQueued(w, 0);
        EXPECT_EQ(w->*c.field, c.want) << c.command << " " << c.digit;
    }
    // A missing digit counts as code 0: font "0 - 87" means font 0.
    SrollTextEnqueueChar(w, SROLL_CODE_ESCAPE);
    SrollTextEnqueueChar(w, SROLL_ESC_FONT);
    SrollTextDrawQueued(w, 0);
    EXPECT_EQ(w->glyphBpp, 2);
    EXPECT_TRUE(SrollTextQueueIsEmpty(w));
}

TEST_F(SrollText, NewLinesAndWraps) {
    // Font 1 is two tiles high, so a new line needs two rows for itself and two for the next
    // glyph.
    init.textHeight = 3;
    init.font = 1;
    Init();
    w->x = 40;
    SrollTextEnqueueChar(w, SROLL_CODE_NEWLINE);
    SrollTextProcessNextChar(w);
    EXPECT_EQ(w->x, 0);
    EXPECT_EQ(w->y, 0);  // 0 + 2 * 2 exceeds 3 rows
    init.textHeight = 32;
    Init();
    w->y = 4;
    SrollTextEnqueueChar(w, SROLL_CODE_NEWLINE);
    SrollTextProcessNextChar(w);
    EXPECT_EQ(w->y, 6);
    // Past the text width the line wraps onto its own row.
    w->x = 30 * 8;
    SrollTextEnqueueChar(w, SrollCartCode('A'));
    SrollTextProcessNextChar(w);
    EXPECT_EQ(w->x, 8);
    EXPECT_EQ(w->y, 6);
    // Column 30 is past the last one, 29, and a glyph two rows high at row 31 would need 33 rows.
    // Both coordinates go back to 0.
    SrollTextSetCursorTile(w, 30, 31);
    EXPECT_EQ(w->x, 0);
    EXPECT_EQ(w->y, 0);
    // Pixel 300 is beyond the 240 of the text width.
    SrollTextSetCursorPixelX(w, 300);
    EXPECT_EQ(w->x, 0);
}

TEST_F(SrollText, FullQueueRefusesTheCode) {
    Init();
    // The queue holds 255 codes, and the next one is refused without disturbing those waiting.
    for (int i = 0; i < 255; i++) ASSERT_EQ(SrollTextEnqueueChar(w, u16(0x141 + i % 10)), 1);
    EXPECT_EQ(SrollTextEnqueueChar(w, 0x141), 0);
    EXPECT_FALSE(SrollTextQueueIsEmpty(w));
    int drawn = 0;
    while (!SrollTextQueueIsEmpty(w)) drawn += SrollTextProcessNextChar(w);
    EXPECT_EQ(drawn, 255);
    // An empty queue yields code 0, which is what an unfinished escape reads as its digit.
    EXPECT_EQ(SrollTextDequeueChar(w), 0);
}

// Frame styles by their cell offsets from frameTileBase (-1: untouched).
TEST_F(SrollText, FrameStyles) {
    struct Case {
        u32 style;
        u16 height;
        // A 1 is the fill of the text area, frameTileBase + 1, which is why cleared cells hold 1
        // in tests that leave the base at 0. Styles 2 and 3 add a pair of cells just above the
        // bottom edge, on the left or mirrored on the right.
        std::vector<std::string> rows;  // one char per column: offset in hex, "." untouched, "L"/"R" +11/+12 flipped
    } cases[] = {
        {0, 4, {".....", ".111.", ".111.", "....."}},
        {1, 4, {"23334", "51116", "51116", "78889"}},
        {1, 2, {"23334", "78889"}},
        {2, 5, {".2334", ".5116", ".5116", "bc116", ".7889"}},
        {2, 3, {".2334", "bc116", ".7889"}},
        {3, 5, {"2334.", "5116.", "5116.", "511RL", "7889."}},
        {3, 3, {"2334.", "511RL", "7889."}},
    };
    for (const Case& c : cases) {
        // No expected cell equals 0xFFFF, so cells the frame leaves alone can be recognised.
        memset(GbaPtrFrom<void>(MAP_ADDR), 0xFF, 2048);
        init.frameStyle = c.style;
        init.frameTileBase = 0x20;
        init.windowX = 2;
        init.windowY = 1;
        init.windowWidth = 5;
        // At height 2 the bottom edge falls on the first text row, and the edge is expected there:
        // the frame wins over the fill.
        init.windowHeight = c.height;
        init.textX = 3;
        init.textY = 2;
        init.textWidth = 3;
        init.textHeight = 2;
        Init();
        for (u32 r = 0; r < c.height; r++)
            for (u32 col = 0; col < 5; col++) {
                char ch = c.rows[r][col];
                // Bit 0x400 is the map entry's horizontal flip: 'L' gives 0x42B, while an
                // unflipped 'b' gives 0x2B.
                u16 want = ch == '.'   ? 0xFFFF
                           : ch == 'L' ? u16(0x20 + 11) | 0x400
                           : ch == 'R' ? u16(0x20 + 12) | 0x400
                                       : u16(0x20 + std::stoi(std::string(1, ch), nullptr, 16));
                EXPECT_EQ(Cell(2 + col, 1 + r), want)
                    << "style " << c.style << " h " << c.height << " " << r << "," << col;
            }
    }
}

TEST_F(SrollText, FlushCopiesTheBufferOnlyWhenDirty) {
    init.tilemapBuffer = buffer;
    init.windowY = init.textY = 2;
    init.windowHeight = init.textHeight = 3;
    memset(buffer, 0, 2048);
    Init();  // resets the window with a flush
    EXPECT_FALSE(w->flags & SROLL_FLAG_TILEMAP_DIRTY);
    // Until this runs, a flush has merely queued its copy and the map is unchanged.
    FlushDma3QueueWithCpu();
    EXPECT_EQ(Cell(0, 2), 1);
    EXPECT_EQ(Cell(0, 5), 0);  // outside the window's rows
    // Text row 0 is map row 2 here, because textY is 2.
    SrollTextDrawStringAtTile(w, 0, 0, "A", 0);
    EXPECT_TRUE(w->flags & SROLL_FLAG_TILEMAP_DIRTY);
    FlushDma3QueueWithCpu();
    EXPECT_EQ(buffer[2 * 32], 64);
    EXPECT_EQ(Cell(0, 2), 1);  // drawn into the buffer, not yet copied
    // Nothing is left to draw, so the call's effect is the flush asked for by its last argument.
    SrollTextDrawQueued(w, 1);
    FlushDma3QueueWithCpu();
    EXPECT_FALSE(w->flags & SROLL_FLAG_TILEMAP_DIRTY);
    EXPECT_EQ(Cell(0, 2), 64);
    // 40 by 9 is cut to 30 by 3, so map rows 2 to 4 and columns 0 to 29 change, and the cells just
    // outside keep their 0.
    SrollTextClearRect(w, 0, 0, 40, 9, 0);  // clipped to the text area
    EXPECT_TRUE(w->flags & SROLL_FLAG_TILEMAP_DIRTY);
    EXPECT_EQ(buffer[2 * 32 + 29], 1);
    EXPECT_EQ(buffer[2 * 32 + 30], 0);
    EXPECT_EQ(buffer[5 * 32], 0);
    // A flush is requested, yet the flag stays set: a rectangle wholly outside returns before
    // flushing.
    SrollTextClearRect(w, 30, 0, 1, 1, 1);  // outside: nothing
    EXPECT_TRUE(w->flags & SROLL_FLAG_TILEMAP_DIRTY);
}

TEST_F(SrollText, WithoutBufferAFlushOnlyClearsTheFlag) {
    Init();
    SrollTextDrawStringAtTile(w, 0, 0, "A", 0);
    EXPECT_EQ(Cell(0, 0), 64);  // drawn straight into the map
    EXPECT_TRUE(w->flags & SROLL_FLAG_TILEMAP_DIRTY);
    SrollTextFlushTilemap(w);
    EXPECT_FALSE(w->flags & SROLL_FLAG_TILEMAP_DIRTY);
}

TEST_F(SrollText, BlittersAreReachedThroughTheRelocatedWords) {
    Init();
    // The table is indexed by glyph width, one 4-byte word per routine.
    EXPECT_EQ(*GbaPtrFrom<u32>(SROLL_BLIT_1BPP_ADDR + 4 * 5),
              GbaAddr(reinterpret_cast<const void*>(SrollBlit1bppWidth5)));
    EXPECT_EQ(*GbaPtrFrom<u32>(SROLL_BLIT_2BPP_ADDR + 4 * 8),
              GbaAddr(reinterpret_cast<const void*>(SrollBlit2bppWidth8)));
    // A bad word (not one of the 18 routines) falls back to the program's own.
    static const u8 row[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    static const u32 colors[4] = {0, 15, 13, 14};
    SrollBlit b{};
    // Pixels 2 to 4 of a solid row take colour 15, giving 0x000FFF00. The return value is the
    // number of tiles touched.
    b.x = 2;
    b.width = 3;
    b.src = row;
    b.dst = Tile(0, 0);
    b.colors = colors;
    EXPECT_EQ(SrollTextBlit1bpp(&b), 1u);
    EXPECT_EQ(Tile(0, 0)[0], 0x000FFF00u);
    *GbaPtrFrom<u32>(SROLL_BLIT_1BPP_ADDR + 4 * 3) = 0x08000000;
    // Cleared so that the old pixels can't pass for the fallback's output.
    Tile(0, 0)[0] = 0;
    EXPECT_EQ(SrollTextBlit1bpp(&b), 1u);
    EXPECT_EQ(Tile(0, 0)[0], 0x000FFF00u);
    // Pixels 6 to 8 now cross the tile edge: two land in the top byte of tile 0 and one in the
    // lowest bits of tile 1.
    b.x = 6;
    EXPECT_EQ(SrollTextBlit1bpp(&b), 2u);
    EXPECT_EQ(Tile(0, 0)[0] >> 24, 0xFFu);
    EXPECT_EQ(Tile(1, 0)[0], 0xFu);
}

}  // namespace
