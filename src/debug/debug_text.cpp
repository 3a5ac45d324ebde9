// The debug text layer: lines are queued during the frame and drawn into the
// character block by the CPU, 4-bit glyph rows shifted into place so that a
// line may start at any pixel.
#include "debug_text.h"

#include <cstring>

#include "asset_addresses.h"
#include "bg.h"
#include "gba/memory.h"
#include "heap.h"
#include "pallet.h"
#include "port/port.h"
#include "vtrans.h"

// Keeps a queue of up to 20 text lines in heap memory and paints them into background tiles.
// Printing turns each two-byte character into a glyph number of the line's font; drawing looks up
// the glyph's pixel rows in the cartridge and shifts them into the cells they cover. DebugTextInit
// comes first and a palette load after it, since it resets the bank; then lines are printed, drawn
// and cleared each frame. If the queue could not be allocated, printing and drawing do nothing.
#define DEBUG_TEXT_FONT1_LOWER_ROWS 1024  // rows 8-9 lie one tile row of the sheet further on
#define GLYPH_BYTES 32

static DebugTextLine* sDebugTextLines;
static u8 sDebugTextLineCount;
static u8 sDebugTextPaletteBank;
// Nonzero lets the first glyph of a shifted line keep the pixels to its left; DebugTextInit sets
// it back to 0.
static s32 sDebugTextMergeFirstGlyph;
static u32* sDebugTextTileDest;

// Symbols shared by the 8- and 10-pixel fonts; they replace the 0x81 rule.
struct GlyphSymbol {
    u16 code;
    u16 glyph;
};
static constexpr GlyphSymbol sGlyphSymbols[] = {
    {0x8140, 0},  {0x8141, 28}, {0x8142, 29}, {0x8144, 4},  {0x8148, 7},  {0x8149, 6},  {0x8151, 3},
    {0x815B, 2},  {0x815C, 2},  {0x815D, 2},  {0x815E, 1},  {0x8160, 20}, {0x8162, 21}, {0x8165, 23},
    {0x8166, 16}, {0x8168, 13}, {0x8169, 17}, {0x816A, 18}, {0x816F, 26}, {0x8170, 27}, {0x8175, 24},
    {0x8176, 25}, {0x817B, 5},  {0x8181, 19}, {0x8183, 30}, {0x8184, 31}, {0x818B, 11}, {0x818D, 10},
    {0x8190, 14}, {0x8193, 9},  {0x8194, 8},  {0x8195, 15}, {0x8196, 12}, {0x8197, 22},
};

// Code ranges of the 8- and 10-pixel fonts: first glyph in font 1, in font 0.
struct GlyphRange {
    u16 first, last;
    u16 font1, font0;
};
// Font 1 numbers jump by 64 from one band of 32 characters to the next, because the 32 tiles after
// a band hold the lower rows of its glyphs: 0x829F gives 320 and 0x82BF gives 384. Font 0 has no
// lower rows and packs these bands 32 apart; there 0x829F and 0x8340 share glyph 160.
static constexpr GlyphRange sGlyphRanges[] = {
    {0x8340, 0x835F, 512, 160}, {0x8360, 0x837E, 576, 192}, {0x8380, 0x8380, 607, 207}, {0x8381, 0x8396, 640, 224},
    {0x83BF, 0x83C0, 64, 32},   {0x824F, 0x8258, 128, 64},  {0x8260, 0x8279, 192, 96},  {0x8281, 0x829A, 256, 128},
    {0x829F, 0x82BE, 320, 160}, {0x82BF, 0x82DE, 384, 192}, {0x82DF, 0x82FE, 448, 224},
};

// In the full-width font bit 0x400 picks the second sheet, which GlyphRows tests: A, 0x8260, gives
// 0x420, while the colon, 0x8146, gives 6. A code that no rule covers gives glyph 0, the same as
// the space.
u16 DebugTextGlyph(u32 font, u16 code) {
    if (font == DEBUG_TEXT_FONT_FULL_WIDTH) {
        if ((code >> 8) == 0x82) return u16((code - 0x8240) | 0x400);
        if ((code >> 8) == 0x81) return u16(code - 0x8140);
        return 0;
    }
    bool font1 = font == DEBUG_TEXT_FONT_10PX;
    // The symbols come first, as many of them would also match the 0x81 rule below and get another
    // glyph.
    for (const GlyphSymbol& s : sGlyphSymbols)
        if (s.code == code) return s.glyph;
    for (const GlyphRange& r : sGlyphRanges)
        if (code >= r.first && code <= r.last) return u16((font1 ? r.font1 : r.font0) + (code - r.first));
    if (code >= 0x8147 && (code >> 8) == 0x81) return u16((font1 ? 66 : 33) + (code - 0x8146));
    return 0;
}

void DebugTextInit(u8 bg, u32 charBytes, u32 screenBytes) {
    u8* chars = GetBgCharBase(bg);
    u16* screen = GetBgScreenBase(bg);
    // The two areas are cleared at once: the text is drawn with the CPU.
    if (chars && IsGbaRamRange(chars, charBytes)) memset(chars, 0, charBytes);
    if (screen && IsGbaRamRange(screen, screenBytes)) memset(screen, 0, screenBytes);
    // A second call keeps the block it already has and only empties it.
    if (!sDebugTextLines) {
        sDebugTextLines = static_cast<DebugTextLine*>(EwramAlloc(sizeof(DebugTextLine) * DEBUG_TEXT_LINE_MAX));
        if (!sDebugTextLines) PortLog("debugtext: no memory for the text lines; nothing will be shown");
    }
    if (sDebugTextLines) memset(sDebugTextLines, 0, sizeof(DebugTextLine) * DEBUG_TEXT_LINE_MAX);
    sDebugTextLineCount = 0;
    sDebugTextPaletteBank = 0;
    sDebugTextMergeFirstGlyph = 0;
    EnableBg(bg);
}

// The background and size arguments are ignored: a palette is taken as 32 bytes, one bank of 16
// colours. The bank is remembered even when the palette is null, and SetCellEntry puts it into the
// screen entries.
void DebugTextLoadPalette(u8, const void* palette, u32, u8 bank) {
    if (palette) LoadPalette(palette, GbaPtrFrom(BG_PLTT + 32u * (bank & 15)), 32);
    sDebugTextPaletteBank = bank & 15;
}

static DebugTextLine* NextLine(u8 x, u8 y, u32 font) {
    // A twenty-first line is dropped silently until the count is cleared.
    if (!sDebugTextLines || sDebugTextLineCount >= DEBUG_TEXT_LINE_MAX) return nullptr;
    DebugTextLine* line = &sDebugTextLines[sDebugTextLineCount++];
    line->x = x;
    line->y = y;
    line->font = font;
    line->length = 0;
    return line;
}

// Two-byte characters up to one whose first byte is 0, at most 60.
static void QueueGlyphs(DebugTextLine* line, const char* text) {
    if (!text) return;
    u32 n = 0;
    for (; n < DEBUG_TEXT_GLYPH_MAX && text[2 * n]; n++) {
        // The u8 casts matter where char is signed: the sign bits of a byte such as 0x82 would
        // otherwise spread over the code.
        u16 code = u16(u8(text[2 * n]) << 8 | u8(text[2 * n + 1]));
        line->glyphs[n] = DebugTextGlyph(line->font, code);
        if (!text[2 * n + 1]) {  // a lone first byte ends the text
            n++;
            break;
        }
    }
    line->length = u8(n);
}

void DebugTextPrint(u8 x, u8 y, u32 font, const char* text) {
    if (font > DEBUG_TEXT_FONT_FULL_WIDTH) return;
    if (DebugTextLine* line = NextLine(x, y, font)) QueueGlyphs(line, text);
}

void DebugTextPrintFont2(u8 x, u8 y, const char* text) { DebugTextPrint(x, y, DEBUG_TEXT_FONT_FULL_WIDTH, text); }

void DebugTextPrintNumber(u8 x, u8 y, u32 font, s32 value) {
    if (value < 0) value = 0;
    if (value > 999) value = 999;
    char text[7];
    for (u32 i = 0; i < 3; i++) {
        // 42 becomes 0, 4, 2, stored as 0x824F, 0x8253, 0x8251; leading zeros are kept, so the
        // width stays three glyphs.
        s32 digit = i == 0 ? value / 100 : i == 1 ? value / 10 % 10 : value % 10;
        text[2 * i] = char(0x82);
        text[2 * i + 1] = char(0x4F + digit);
    }
    text[6] = 0;
    DebugTextPrint(x, y, font, text);
}

void DebugTextPrintXNumber(u8 x, u8 y, u32 font, s32 value) {
    if (value < 0) value = 0;
    if (value > 99) value = 99;
    char text[7] = {char(0x82), char(0x98), char(0x82), char(0x4F + value / 10), char(0x82), char(0x4F + value % 10),
                    0};
    DebugTextPrint(x, y, font, text);
}

// One glyph's pixel rows (32-bit words of eight 4-bit pixels), or null when
// the font does not reach that far into the cartridge.
static const u32* GlyphRows(u32 font, u16 glyph, u32 row) {
    u32 addr;
    if (font == DEBUG_TEXT_FONT_FULL_WIDTH)
        addr = AssetAddr(glyph & 0x400 ? ASSET_DEBUG_FONT2_BANK1 : ASSET_DEBUG_FONT2_BANK0) +
               (glyph & 0x3FF) * GLYPH_BYTES;
    else
        addr = AssetAddr(font == DEBUG_TEXT_FONT_10PX ? ASSET_DEBUG_FONT_10PX : ASSET_DEBUG_FONT_8PX) +
               glyph * GLYPH_BYTES;
    // At row 8, row * 4 already adds one tile of 32 bytes, so that is taken off the 1024-byte
    // step.
    if (row >= 8) addr += DEBUG_TEXT_FONT1_LOWER_ROWS - GLYPH_BYTES;
    addr += row * 4;
    if (addr < ROM_START || addr + 4 > ROM_END) return nullptr;
    return GBA_PTR(const u32, addr);
}

static bool CellOnScreen(s32 cx, s32 cy) {
    return cx >= 0 && cx < DEBUG_TEXT_COLUMNS && cy >= 0 && cy < DEBUG_TEXT_ROWS;
}

// Tile 0 is left empty so that cleared screen entries show nothing. The last cell, (31, 19), owns
// tile 640, which ends at byte 20512 of the 21504 in DEBUG_TEXT_CHAR_BYTES.
static u32* TileRow(u8* chars, s32 cx, s32 cy, u32 row) {
    return reinterpret_cast<u32*>(chars + (1 + cx + DEBUG_TEXT_COLUMNS * cy) * GLYPH_BYTES + row * 4);
}

static void SetCellEntry(u16* screen, s32 cx, s32 cy) {
    if (CellOnScreen(cx, cy))
        screen[cx + DEBUG_TEXT_COLUMNS * cy] = u16((1 + cx + DEBUG_TEXT_COLUMNS * cy) | sDebugTextPaletteBank << 12);
}

static void DrawLine(u8* chars, u16* screen, const DebugTextLine* line) {
    u32 rows = line->font == DEBUG_TEXT_FONT_10PX ? 10 : 8;
    // Four bits per pixel: x 13 gives a shift of 20, so three pixels land in cell 1 and five in
    // cell 2.
    u32 shift = (line->x & 7) * 4;
    for (u32 i = 0; i < line->length && i < DEBUG_TEXT_GLYPH_MAX; i++) {
        s32 cx = line->x / 8 + s32(i);
        for (u32 r = 0; r < rows; r++) {
            // At y 12, rows 0 to 3 fall into cell row 1 and rows 4 to 7 into cell row 2.
            u32 py = (line->y & 7) + r;
            s32 cy = line->y / 8 + s32(py / 8);
            u32 ty = py & 7;
            const u32* src = GlyphRows(line->font, line->glyphs[i], r);
            u32 word = src ? *src : 0;
            if (CellOnScreen(cx, cy)) {
                u32* dst = TileRow(chars, cx, cy, ty);
                sDebugTextTileDest = dst;
                // An unshifted row replaces the old pixels. In a shifted line the first glyph does
                // so too unless merging is on; later glyphs must OR, since the cell already holds
                // the end of the glyph before.
                if (!shift)
                    *dst = word;
                else if (i == 0 && !sDebugTextMergeFirstGlyph)
                    *dst = word << shift;
                else
                    *dst |= word << shift;
            }
            // The pixels pushed out on the right start the next cell's row;
            // the next glyph ORs onto them.
            if (shift && CellOnScreen(cx + 1, cy)) *TileRow(chars, cx + 1, cy, ty) = word >> (32 - shift);
            SetCellEntry(screen, cx, cy);
            SetCellEntry(screen, cx + 1, cy);
        }
    }
}

void DebugTextDraw(u8 bg) {
    if (!sDebugTextLines) return;
    u8* chars = GetBgCharBase(bg);
    u16* screen = GetBgScreenBase(bg);
    // Cells reach tile 640 and screen entry 639: both areas must be mapped.
    if (!chars || !screen || !IsGbaRamRange(chars, DEBUG_TEXT_CHAR_BYTES) ||
        !IsGbaRamRange(screen, DEBUG_TEXT_SCREEN_BYTES))
        return;
    for (u32 n = 0; n < sDebugTextLineCount && n < DEBUG_TEXT_LINE_MAX; n++)
        DrawLine(chars, screen, &sDebugTextLines[n]);
    // Blanks the glyphs but not the count; the caller resets that with DebugTextClear.
    DebugTextClearLines();
}

void DebugTextClear() { sDebugTextLineCount = 0; }

void DebugTextClearLines() {
    if (!sDebugTextLines) return;
    for (u32 n = 0; n < DEBUG_TEXT_LINE_MAX; n++)
        memset(sDebugTextLines[n].glyphs, 0, sizeof sDebugTextLines[n].glyphs);
}

void DebugTextDestroy() {
    if (sDebugTextLines) EwramFree(sDebugTextLines);
    // Null lets a later DebugTextInit allocate again, and until then printing and drawing do
    // nothing.
    sDebugTextLines = nullptr;
    sDebugTextLineCount = 0;
}

void DebugTextFree() { DebugTextDestroy(); }

void DebugTextSetMergeFirstGlyph(s32 on) { sDebugTextMergeFirstGlyph = on ? 1 : 0; }

// The same shift in bits that DrawLine uses: x 13 gives 52 & 0x1C, which is 20.
u32 DebugTextGetPixelShift(u32 x) { return (x * 4) & 0x1C; }

void DebugTextClearBg() {
    if (u8* chars = GetBgCharBase(0)) memset(chars, 0, DEBUG_TEXT_CHAR_BYTES);
}

void DebugTextClearScreen() {
    if (u16* screen = GetBgScreenBase(0)) memset(screen, 0, DEBUG_TEXT_SCREEN_BYTES);
}

void DebugTextScrollUp(u8 bg, u8 x, u8 y, u8 width, u8 height) {
    u8* chars = GetBgCharBase(bg);
    if (!chars || !IsGbaRamRange(chars, DEBUG_TEXT_CHAR_BYTES)) return;
    for (s32 cx = x; cx < x + width; cx++) {
        if (!CellOnScreen(cx, 0)) continue;
        // The column's pixel rows as one strip: each row takes the one below it.
        for (s32 cy = y; cy < y + height; cy++) {
            if (!CellOnScreen(cx, cy)) break;
            // Going downwards reads each source row before it is overwritten.
            for (u32 r = 0; r < 8; r++) {
                // Row 7 takes row 0 of the cell below; at the bottom of the rectangle or of the
                // screen there is none to take, so it is cleared. With y 18 and height 4 that
                // happens in cell row 19.
                const bool last = r == 7 && (cy + 1 >= y + height || !CellOnScreen(cx, cy + 1));
                *TileRow(chars, cx, cy, r) = last    ? 0
                                             : r < 7 ? *TileRow(chars, cx, cy, r + 1)
                                                     : *TileRow(chars, cx, cy + 1, 0);
            }
        }
    }
}

// Glyph numbers were fixed when the line was printed, so lines meant for this must be queued with
// the 10-pixel font. Each call starts again at the first tile, and the queue is left as it is.
void DebugTextDrawAligned(u8 bg) {
    if (!sDebugTextLines) return;
    u8* chars = GetBgCharBase(bg);
    u16* screen = GetBgScreenBase(bg);
    if (!chars || !screen || !IsGbaRamRange(chars, DEBUG_TEXT_CHAR_BYTES) ||
        !IsGbaRamRange(screen, DEBUG_TEXT_SCREEN_BYTES))
        return;
    u32 tile = DEBUG_TEXT_ALIGNED_FIRST_TILE;
    for (u32 n = 0; n < sDebugTextLineCount && n < DEBUG_TEXT_LINE_MAX; n++) {
        const DebugTextLine* line = &sDebugTextLines[n];
        for (u32 i = 0; i < line->length && i < DEBUG_TEXT_GLYPH_MAX; i++) {
            const s32 cx = line->x / 8 + s32(i), cy = line->y / 8;
            // The block has 672 tiles, so from tile 64 on there is room for 304 glyphs.
            if (tile + 2 > DEBUG_TEXT_CHAR_BYTES / GLYPH_BYTES) return;  // the block is full
            if (!CellOnScreen(cx, cy)) continue;
            // Two tiles a glyph: rows 0-7 of the font sheet, then the sheet's next tile row.
            for (u32 half = 0; half < 2; half++) {
                u32* dst = reinterpret_cast<u32*>(chars + (tile + half) * GLYPH_BYTES);
                for (u32 r = 0; r < 8; r++) {
                    const u32* src = GlyphRows(DEBUG_TEXT_FONT_10PX, line->glyphs[i], 8 * half + r);
                    dst[r] = src ? *src : 0;
                }
                // On cell row 19 the lower half has no screen entry, yet its tile is still filled
                // and used up.
                if (CellOnScreen(cx, cy + s32(half)))
                    screen[cx + DEBUG_TEXT_COLUMNS * (cy + s32(half))] = u16((tile + half) | DEBUG_TEXT_ALIGNED_PALETTE
                                                                                                 << 12);
            }
            tile += 2;
        }
    }
}

u8 GetDebugTextLineCount() { return sDebugTextLineCount; }
// The pointer leads into the queue itself: DebugTextDestroy ends its life, and a later line may
// reuse the slot once the count is cleared.
const DebugTextLine* GetDebugTextLine(u8 index) {
    return sDebugTextLines && index < sDebugTextLineCount ? &sDebugTextLines[index] : nullptr;
}
