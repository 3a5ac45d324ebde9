// The staff roll's text engine.
#include "sroll/sroll_text.h"

#include "engine_data.h"
#include "gba/memory.h"
#include "port/port.h"
#include "vtrans.h"

// Indexed by glyph width in pixels, 0 to 8, so a caller must limit the width first, as RowBlit
// does.
static SrollBlitFunc* const kBlit1bpp[9] = {SrollBlit1bppWidth0, SrollBlit1bppWidth1, SrollBlit1bppWidth2,
                                            SrollBlit1bppWidth3, SrollBlit1bppWidth4, SrollBlit1bppWidth5,
                                            SrollBlit1bppWidth6, SrollBlit1bppWidth7, SrollBlit1bppWidth8};
static SrollBlitFunc* const kBlit2bpp[9] = {SrollBlit2bppWidth0, SrollBlit2bppWidth1, SrollBlit2bppWidth2,
                                            SrollBlit2bppWidth3, SrollBlit2bppWidth4, SrollBlit2bppWidth5,
                                            SrollBlit2bppWidth6, SrollBlit2bppWidth7, SrollBlit2bppWidth8};

// The blitter the cartridge table names for a width; only one of the 18
// routines is accepted, anything else falls back to the program's own.
static SrollBlitFunc* BlitterFor(u32 bpp, u32 width) {
    SrollBlitFunc* const* own = bpp == 2 ? kBlit2bpp : kBlit1bpp;
    // Table entries are four bytes each, so width 5 is read 20 bytes past the table's start.
    u32 word = *GbaPtrFrom<const u32>((bpp == 2 ? SROLL_BLIT_2BPP_ADDR : SROLL_BLIT_1BPP_ADDR) + 4 * width);
    // All nine routines of this depth are compared, not just own[width], so a table entry that
    // names another width's routine is still followed.
    for (u32 i = 0; i < 9; i++)
        if (word == GbaAddr(reinterpret_cast<const void*>(own[i]))) return own[i];
    // One flag serves both depths, so at most one mismatch is logged per run.
    static u8 sLogged;
    if (!sLogged) PortLog("sroll: blitter word 0x%08x is not relocated", unsigned(word));
    sLogged = 1;
    return own[width];
}

static const SrollMask* Masks() { return GbaPtrFrom<const SrollMask>(SROLL_BLIT_MASKS_ADDR); }

// '0' to '9' give 0 to 9, and 'a' (97) gives 10. Other codes are not rejected: 0 yields -87, so
// callers have to cope with values outside 0 to 15.
s32 ParseLowercaseHexDigit(u32 code) { return code >= 48 && code <= 57 ? s32(code) - 48 : s32(code) - 87; }

u16 SrollTextMapSingleByteChar(u8 byte) { return GbaPtrFrom<const u16>(SROLL_CHAR_MAP_ADDR)[byte]; }

// ---- Glyph lookups -------------------------------------------------------------------

u32 SrollTextGetGlyphIndex(u32 code, const u8* pages) {
    if (!pages) return 0;
    // Dropping the top bit of the lead byte leaves 128 pages: code 0x8140 uses page 1. At four
    // bytes per entry they fill the 512 bytes that SrollTextSelectFont checks.
    u32 page = (code >> 8) & 0x7F;
    const u8* entry = pages + 4 * page;
    u16 index = u16(entry[0] | entry[1] << 8);
    u16 base = u16(entry[2] | entry[3] << 8);
    // 0xFFFF marks a page the font lacks; its characters become glyph 0.
    if (index == 0xFFFF) return 0;
    // The index counts bytes from the start of pages, and low bytes start at 64. With index 512,
    // code 0x8140 reads byte 512 and 0x8141 reads byte 513.
    s32 at = s32(index) + s32(code & 0xFF) - 64;
    if (at < 0 || !IsGameDataRange(pages + at, 1)) {
        PortLog("sroll: page offset %d of code 0x%04x is outside the font", int(at), unsigned(code));
        return 0;
    }
    u8 offset = pages[at];
    // 255 marks a gap within a page. Otherwise the byte is relative to the page's base: offset 3
    // with base 200 is glyph 203.
    return offset == 255 ? 0 : u32(offset) + base;
}

u32 SrollTextGetGlyphWidth(u32 code, const u8* pages, const u8* widths, u32 count) {
    u32 g = SrollTextGetGlyphIndex(code, pages);
    // The count and range tests must precede widths[g]. A missing or zero width becomes 8, so the
    // cursor moves on after each drawn glyph.
    if (!widths || g >= count || !IsGameDataRange(widths + g, 1) || widths[g] == 0) return 8;
    return widths[g];
}

const u8* SrollTextGetGlyphAddress(u32 code, const u8* pages, const u8* glyphs, u32 bpp, u32 height) {
    if (!glyphs) return nullptr;
    // Each tile row of a glyph takes eight bytes per bit of depth: height 2 at depth 2 is 32
    // bytes.
    u32 size = height * bpp * 8;
    const u8* at = glyphs + SrollTextGetGlyphIndex(code, pages) * size;
    // A glyph outside the game data is replaced by glyph 0, and if that is out of range too, the
    // null result makes BlitCode draw nothing.
    if (IsGameDataRange(at, size)) return at;
    return IsGameDataRange(glyphs, size) ? glyphs : nullptr;
}

// ---- Set-up ----------------------------------------------------------------------------

void SrollTextSetCursorTile(SrollWork* w, u32 column, u32 row) {
    w->x = u16(column < w->textWidth ? column * 8 : 0);
    // x is in pixels but y is in tile rows. A row is accepted only if the whole glyph fits: with
    // textHeight 4 and glyphHeight 2, row 2 is kept and row 3 becomes 0.
    w->y = u16(row + w->glyphHeight > w->textHeight ? 0 : row);
}

void SrollTextSetCursorPixelX(SrollWork* w, u32 x) { w->x = u16(x >= u32(w->textWidth) * 8 ? 0 : x); }

void SrollTextSelectFont(SrollWork* w, u32 font) {
    // Also catches a bad digit from an escape sequence, since a negative value cast to u32 is very
    // large.
    if (font >= SROLL_FONT_COUNT) font = 0;
    const SrollFont* f = GbaPtrFrom<const SrollFont>(SROLL_FONTS_ADDR) + font;
    // Everything is checked before any field is written, so a refused font leaves the previous one
    // in place.
    if ((f->bpp != 1 && f->bpp != 2) || f->height == 0 || f->height > w->textHeight ||
        !IsGameDataRange(GbaPtrFrom<const void>(f->pages), 512) ||
        !IsGameDataRange(GbaPtrFrom<const void>(f->glyphs), u32(f->bpp) * f->height * 8)) {
        PortLog("sroll: font %u refused (depth %u, height %u)", unsigned(font), unsigned(f->bpp), unsigned(f->height));
        // A depth of 0 means no font was ever selected, as during SrollTextInit. The size 1 by 1
        // keeps later arithmetic valid, while the null glyph pointer keeps anything from being
        // drawn.
        if (!w->glyphBpp) {
            w->glyphBpp = 1;
            w->glyphHeight = 1;
        }
        return;
    }
    w->glyphBpp = f->bpp;
    w->glyphHeight = f->height;
    w->fontPages = GbaPtrFrom<const u8>(f->pages);
    w->fontGlyphs = GbaPtrFrom<const u8>(f->glyphs);
    // Widths are optional: without a usable table the pointer is null and the drawing code
    // advances 8 pixels per character.
    bool widths = f->widths && IsGameDataRange(GbaPtrFrom<const void>(f->widths), f->widthCount);
    w->fontWidths = widths ? GbaPtrFrom<const u8>(f->widths) : nullptr;
    w->fontGlyphCount = widths ? f->widthCount : 0;
    w->unk_44 = f->unk_14;
    SrollTextSetCursorPixelX(w, w->x);
    // The new font may be taller than the old one, so the current row is tested again.
    if (w->y + w->glyphHeight > w->textHeight) w->y = 0;
}

void SrollTextSetColors(SrollWork* w, u16 fg, u16 shadow, u16 bg, u16 edge) {
    w->fgColor = fg;
    w->shadowColor = shadow;
    w->bgColor = bg;
    w->edgeColor = edge;
}

// The order matters: the text size, cursor and zeroed depth must be set before SrollTextSelectFont
// reads them, and mapWidth before SrollTextResetWindow, because SetCell multiplies by it.
void SrollTextInit(SrollWork* w, const SrollInit* in) {
    w->clearTile = in->clearTile;
    w->frameTileBase = in->frameTileBase;
    w->textTileBase = in->textTileBase;
    w->unk_48 = in->unk_10;
    w->tilemapBuffer = in->tilemapBuffer;
    w->tileData = in->tileData;
    w->tilemap = in->tilemap;
    SrollTextSetColors(w, in->fgColor, in->shadowColor, in->bgColor, in->edgeColor);
    w->frameStyle = in->frameStyle;
    w->windowX = in->windowX;
    w->windowY = in->windowY;
    w->windowWidth = in->windowWidth;
    w->windowHeight = in->windowHeight;
    w->textX = in->textX;
    w->textY = in->textY;
    w->textWidth = in->textWidth;
    w->textHeight = in->textHeight;
    w->x = w->y = 0;
    w->glyphBpp = 0;
    w->fontPages = w->fontGlyphs = w->fontWidths = nullptr;
    w->fontGlyphCount = 0;
    SrollTextSelectFont(w, in->font);
    w->mapWidth = SROLL_MAP_WIDTH;
    w->flags = 0;
    SrollTextClearQueue(w);
    SrollTextResetWindow(w, 1);
}

// ---- The queue -------------------------------------------------------------------------

void SrollTextClearQueue(SrollWork* w) { w->writeIdx = w->readIdx = 0; }

// Equal indexes mean empty, so one slot always stays unused and the queue holds SROLL_QUEUE_SIZE -
// 1 codes.
bool SrollTextQueueIsEmpty(const SrollWork* w) { return w->writeIdx == w->readIdx; }

// A full queue refuses the code with a line rather than run over the unread ones.
u8 SrollTextEnqueueChar(SrollWork* w, u16 code) {
    u16 next = u16((w->writeIdx + 1) % SROLL_QUEUE_SIZE);
    if (next == w->readIdx) {
        PortLog("sroll: character queue full, code 0x%04x dropped", unsigned(code));
        return 0;
    }
    w->charQueue[w->writeIdx % SROLL_QUEUE_SIZE] = code;
    w->writeIdx = next;
    return 1;
}

// Returns 0 on an empty queue, which looks the same as a queued 0; callers that care test
// SrollTextQueueIsEmpty first.
u16 SrollTextDequeueChar(SrollWork* w) {
    if (SrollTextQueueIsEmpty(w)) return 0;
    u16 code = w->charQueue[w->readIdx % SROLL_QUEUE_SIZE];
    w->readIdx = u16((w->readIdx + 1) % SROLL_QUEUE_SIZE);
    return code;
}

// The next character of a string and the byte after it.
static const u8* NextCode(const u8* s, u16* code) {
    // Bytes below 0x80 go through the character map. Others form a pair with the lead byte high:
    // 0x82, 0x60 gives 0x8260.
    if (s[0] < 0x80) {
        *code = SrollTextMapSingleByteChar(s[0]);
        return s + 1;
    }
    if (!s[1]) {  // a lead byte at the end: taken alone
        *code = u16(s[0] << 8);
        // Steps onto the terminator, not past it, so the caller's loop still sees the end of the
        // string.
        return s + 1;
    }
    *code = u16(s[0] << 8 | s[1]);
    return s + 2;
}

// Returns the address just after the terminator, so strings stored back to back can be queued in
// turn. Codes refused by a full queue are skipped, but the scan still reaches the end.
const char* SrollTextEnqueueString(SrollWork* w, const char* string) {
    const u8* s = reinterpret_cast<const u8*>(string);
    while (*s) {
        u16 code;
        s = NextCode(s, &code);
        SrollTextEnqueueChar(w, code);
    }
    return reinterpret_cast<const char*>(s + 1);
}

// Adds up advances without interpreting newlines or escapes, so the result describes a plain,
// single-line string.
u32 SrollTextMeasureWidth(const SrollWork* w, const char* string) {
    u32 width = 0;
    const u8* s = reinterpret_cast<const u8*>(string);
    while (*s) {
        u16 code;
        s = NextCode(s, &code);
        width += w->fontWidths ? SrollTextGetGlyphWidth(code, w->fontPages, w->fontWidths, w->fontGlyphCount) : 8;
    }
    return width;
}

// ---- Blitting --------------------------------------------------------------------------

static u32 RowBlit(SrollBlit* b, u32 bpp) {
    // x is reduced to the position within the tile and width is capped at 8, which keeps both the
    // mask index and the blitter index in range.
    u32 x = u32(b->x) & 7, width = u32(b->width) > 8 ? 8 : u32(b->width);
    // Eight entries, one per x, for each width: width 5 at x 6 uses entry 46.
    const SrollMask m = Masks()[width * 8 + x];
    u32* dst = b->dst;
    // Width 5 at x 6 ends at pixel 11, so three pixels fall into the next tile.
    bool spill = x + width > 8;
    // The blitter works on a copy: buf[0..7] is this tile and buf[8..15] the next one. The masks
    // first clear the pixels the glyph will cover and keep its neighbours.
    for (int i = 0; i < 8; i++) b->buf[i] = dst[i] & (m.keepLeft | m.keepRight);
    if (spill)
        for (int i = 0; i < 8; i++) b->buf[8 + i] = dst[8 + i] & m.keepNext;
    else
        for (int i = 0; i < 8; i++) b->buf[8 + i] = 0;
    BlitterFor(bpp, width)(b);
    for (int i = 0; i < 8; i++) dst[i] = b->buf[i];
    // The result is the number of tiles written. Without a spill, the next tile is neither read
    // nor changed.
    if (!spill) return 1;
    for (int i = 0; i < 8; i++) dst[8 + i] = b->buf[8 + i];
    return 2;
}

u32 SrollTextBlit1bpp(SrollBlit* b) { return RowBlit(b, 1); }
u32 SrollTextBlit2bpp(SrollBlit* b) { return RowBlit(b, 2); }

u32 SrollTextBlitGlyph(SrollWork* w, u32* dst, const u8* glyph, u32 width) {
    // The blit record keeps 32-bit pointers: the table lives in static storage.
    static u32 sColors[4];
    u32* colors = sColors;
    // A 4-bit tile pixel holds 0 to 15, so each colour is masked here; the setters and escapes
    // store it unmasked. The table is rewritten on every call, so colour changes apply from the
    // next glyph.
    colors[0] = w->bgColor & 15;
    colors[1] = w->fgColor & 15;
    colors[2] = w->shadowColor & 15;
    colors[3] = w->edgeColor & 15;
    SrollBlit b;
    b.x = s32(w->x & 7);
    b.width = s32(width > 8 ? 8 : width);
    b.colors = colors;
    u32 touched = 1;
    const u8* src = glyph;
    for (u32 row = 0; row < w->glyphHeight; row++) {
        // A glyph that starts a tile clears it first, or old pixels would remain to the right of a
        // narrow glyph. The multiplication repeats the colour in all eight pixels: 3 becomes
        // 0x33333333. At any other x the tile already holds the preceding glyph and is kept.
        if (b.x == 0)
            for (int i = 0; i < 8; i++) dst[i] = colors[0] * 0x11111111u;
        b.src = src;
        b.dst = dst;
        touched = w->glyphBpp == 2 ? SrollTextBlit2bpp(&b) : SrollTextBlit1bpp(&b);
        src += w->glyphBpp * 8;
        // A tile is eight words, so this moves one text row down in the same column: 160 words for
        // a textWidth of 20.
        dst += u32(w->textWidth) * 8;
    }
    // x and width are the same for each row, so the last row's count holds for the whole glyph.
    return touched;
}

static u32* TileAt(SrollWork* w, u32 column, u32 row) {
    // Tiles lie row by row at 32 bytes each: column 3 of row 2 with textWidth 20 is tile 43, byte
    // 1376.
    return reinterpret_cast<u32*>(w->tileData.get() + (row * w->textWidth + column) * 32);
}

static void SetCell(SrollWork* w, u32 column, u32 row, u16 value) {
    // Cells off the map are dropped, which lets the fill and frame routines pass positions without
    // clipping to the map.
    if (column >= SROLL_MAP_WIDTH || row >= SROLL_MAP_HEIGHT) return;
    SrollTextGetTilemap(w)[row * w->mapWidth + column] = value;
}

// With writeCells false only tile pixels change, which suits padding inside tiles that the text
// itself maps.
static void BlitCode(SrollWork* w, u32 code, u32 width, bool writeCells) {
    const u8* glyph = SrollTextGetGlyphAddress(code, w->fontPages, w->fontGlyphs, w->glyphBpp, w->glyphHeight);
    if (!glyph || !w->tileData) return;
    u32 column = w->x / 8;
    u32 touched = SrollTextBlitGlyph(w, TileAt(w, column, w->y), glyph, width);
    if (!writeCells) return;
    for (u32 r = 0; r < w->glyphHeight; r++) {
        // The same row-by-row numbering as TileAt, offset by textTileBase, so each cell shows the
        // tile just drawn.
        u16 tile = u16(w->textTileBase + (w->y + r) * w->textWidth + column);
        SetCell(w, w->textX + column, w->textY + w->y + r, tile);
        if (touched == 2) SetCell(w, w->textX + column + 1, w->textY + w->y + r, u16(tile + 1));
    }
}

// Returns 1 only after a character above 255 was handled; control codes and an empty queue return
// 0. SrollTextDrawNextGlyph uses this to stop after one character.
u8 SrollTextProcessNextChar(SrollWork* w) {
    // Running past the right edge returns to the left of the same row; only a newline code moves
    // down.
    if (w->x >= u32(w->textWidth) * 8) w->x = 0;
    if (SrollTextQueueIsEmpty(w)) return 0;
    u16 code = SrollTextDequeueChar(w);
    if (code > 255) {
        u32 advance = w->fontWidths ? SrollTextGetGlyphWidth(code, w->fontPages, w->fontWidths, w->fontGlyphCount) : 8;
        BlitCode(w, code, advance, true);
        w->x = u16(w->x + advance);
        w->flags |= SROLL_FLAG_TILEMAP_DIRTY;
        return 1;
    }
    if (code == SROLL_CODE_NEWLINE) {
        w->x = 0;
        // The next line must fit completely. With textHeight 4 and glyphHeight 2, y goes from 0 to
        // 2, and the newline after that returns to 0.
        w->y = u16(w->y + 2 * w->glyphHeight > w->textHeight ? 0 : w->y + w->glyphHeight);
    } else if (code == SROLL_CODE_ESCAPE && !SrollTextQueueIsEmpty(w)) {
        u16 command = SrollTextDequeueChar(w);
        // The digit is taken even when the command is unknown, so it is never treated as text.
        u16 digitCode = SrollTextDequeueChar(w);  // 0 when none is queued
        s32 digit = ParseLowercaseHexDigit(digitCode);
        switch (command) {
            case SROLL_ESC_FONT: SrollTextSelectFont(w, u32(digit)); break;
            case SROLL_ESC_BG: w->bgColor = u16(digit); break;
            case SROLL_ESC_EDGE: w->edgeColor = u16(digit); break;
            case SROLL_ESC_FG: w->fgColor = u16(digit); break;
            case SROLL_ESC_SHADOW: w->shadowColor = u16(digit); break;
            default: break;
        }
    }
    return 0;
}

static void FlushIfDirty(SrollWork* w, u32 flush) {
    if (flush == 1 && (w->flags & SROLL_FLAG_TILEMAP_DIRTY)) SrollTextFlushTilemap(w);
}

// Control codes ahead of the next character are carried out in the same call, so each call shows
// one character unless the queue runs out.
void SrollTextDrawNextGlyph(SrollWork* w, u32 flush) {
    while (!SrollTextQueueIsEmpty(w))
        if (SrollTextProcessNextChar(w)) break;
    FlushIfDirty(w, flush);
}

void SrollTextDrawQueued(SrollWork* w, u32 flush) {
    while (!SrollTextQueueIsEmpty(w)) SrollTextProcessNextChar(w);
    FlushIfDirty(w, flush);
}

void SrollTextDrawString(SrollWork* w, const char* string, u32 flush) {
    // Codes queued earlier are drawn first, at the cursor and colours they were meant for; this
    // also empties the queue for the new string.
    SrollTextDrawQueued(w, 0);
    SrollTextEnqueueString(w, string);
    SrollTextDrawQueued(w, flush);
}

void SrollTextDrawStringAtTile(SrollWork* w, u32 column, u32 row, const char* string, u32 flush) {
    SrollTextDrawQueued(w, 0);
    SrollTextSetCursorTile(w, column, row);
    SrollTextDrawString(w, string, flush);
}

// Starts text at any pixel by padding the partly covered tiles at both ends with the clear glyph.
void SrollTextDrawStringAtPixelX(SrollWork* w, u32 x, u32 row, const char* string, u32 flush) {
    SrollTextDrawQueued(w, 0);
    // The cursor first goes to the start of the tile. For x 13 it is set to 8, five pixels are
    // padded, and then it moves to 13. Without this, the first glyph would keep old pixels to its
    // left.
    w->x = u16(x / 8 >= w->textWidth ? 0 : x & ~7u);
    w->y = u16(row + w->glyphHeight > w->textHeight ? 0 : row);
    if (x % 8) BlitCode(w, SROLL_CODE_CLEAR_GLYPH, x % 8, false);
    SrollTextSetCursorPixelX(w, x);
    SrollTextEnqueueString(w, string);
    SrollTextDrawQueued(w, 0);
    // Fills the rest of the last tile: text ending at x 21 leaves pixel 5 of its tile next, so
    // three more are cleared.
    if (w->x % 8 && w->x < u32(w->textWidth) * 8) BlitCode(w, SROLL_CODE_CLEAR_GLYPH, 8 - w->x % 8, false);
    FlushIfDirty(w, flush);
}

// ---- Tilemap ---------------------------------------------------------------------------

u16* SrollTextGetTilemap(SrollWork* w) { return w->tilemapBuffer ? w->tilemapBuffer.get() : w->tilemap.get(); }

void SrollTextFlushTilemap(SrollWork* w) {
    // A copy is needed only when cells were written to a separate buffer. With no buffer, SetCell
    // has already written to the tilemap itself.
    if (w->tilemapBuffer && w->tilemap && w->windowY < SROLL_MAP_HEIGHT) {
        // Only the window's rows are copied, though at full map width, and they are cut off at the
        // bottom of the map.
        u32 rows = w->windowHeight;
        if (w->windowY + rows > SROLL_MAP_HEIGHT) rows = SROLL_MAP_HEIGHT - w->windowY;
        u32 at = u32(w->windowY) * w->mapWidth;
        // The offset counts cells, but the size is in bytes, hence two per cell.
        RequestDma3Copy(w->tilemapBuffer.get() + at, w->tilemap.get() + at, rows * w->mapWidth * 2);
    }
    w->flags &= u16(~SROLL_FLAG_TILEMAP_DIRTY);
}

// After a change of cells: flush with 1, else mark the map dirty.
static void AfterCells(SrollWork* w, u32 flush) {
    if (flush == 1)
        SrollTextFlushTilemap(w);
    else
        w->flags |= SROLL_FLAG_TILEMAP_DIRTY;
}

static void FillCells(SrollWork* w, u32 x0, u32 y0, u32 width, u32 height, u16 value) {
    for (u32 r = 0; r < height; r++)
        for (u32 c = 0; c < width; c++) SetCell(w, x0 + c, y0 + r, value);
}

void SrollTextClearTextArea(SrollWork* w) {
    // Only the cells change, to the frame's middle tile; the drawn pixels stay in tileData until
    // new glyphs replace them. Nothing is flushed or marked dirty here, which is left to the
    // caller.
    FillCells(w, w->textX, w->textY, w->textWidth, w->textHeight, u16(w->frameTileBase + 1));
}

void SrollTextClearRect(SrollWork* w, u32 column, u32 row, u32 width, u32 height, u32 flush) {
    if (column >= w->textWidth || row >= w->textHeight) return;
    // Clips to the text area so the frame is not overwritten: column 18 with width 5 in a
    // textWidth of 20 is cut to 2.
    if (column + width > w->textWidth) width = w->textWidth - column;
    if (row + height > w->textHeight) height = w->textHeight - row;
    FillCells(w, w->textX + column, w->textY + row, width, height, u16(w->frameTileBase + 1));
    AfterCells(w, flush);
}

// Covers the whole window, frame included, with clearTile, unlike SrollTextClearRect, which blanks
// the text area with the frame's middle tile.
void SrollTextClearWindow(SrollWork* w, u32 flush) {
    FillCells(w, w->windowX, w->windowY, w->windowWidth, w->windowHeight, w->clearTile);
    AfterCells(w, flush);
}

void SrollTextClearWindowImmediate(SrollWork* w) { SrollTextClearWindow(w, 1); }

// One frame row: `left` at the first column, `mid` across, `right` at `last`.
static void FrameRow(SrollWork* w, u32 row, u32 first, u32 last, u16 left, u16 mid, u16 right) {
    // Columns are relative to the window. If first equals last, only the left tile is drawn.
    if (first > last) return;
    u16 base = w->frameTileBase;
    SetCell(w, w->windowX + first, w->windowY + row, u16(base + left));
    for (u32 c = first + 1; c < last; c++) SetCell(w, w->windowX + c, w->windowY + row, u16(base + mid));
    if (last > first) SetCell(w, w->windowX + last, w->windowY + row, u16(base + right));
}

void SrollTextDrawFrame(SrollWork* w) {
    u32 h = w->windowHeight, last = w->windowWidth ? w->windowWidth - 1u : 0;
    if (!h || !w->windowWidth) return;
    FrameRow(w, 0, 0, last, 2, 3, 4);
    // Writing r + 1 < h avoids subtracting from an unsigned height. For height 5 it covers rows 1
    // to 3, leaving row 4 for the bottom edge.
    for (u32 r = 1; r + 1 < h; r++) FrameRow(w, r, 0, last, 5, 1, 6);
    if (h > 1) FrameRow(w, h - 1, 0, last, 7, 8, 9);
}

// The box starts at column 1, and column 0 gets a single tail tile on the second-to-last row. For
// height 5, rows 1 and 2 are plain, row 3 has the tail and row 4 is the bottom edge. Other cells
// of column 0 are left as they were.
void SrollTextDrawFrameTailLeft(SrollWork* w) {
    u32 h = w->windowHeight, last = w->windowWidth ? w->windowWidth - 1u : 0;
    if (!h || w->windowWidth < 3) return;
    u16 base = w->frameTileBase;
    FrameRow(w, 0, 1, last, 2, 3, 4);
    for (u32 r = 1; r + 2 < h; r++) FrameRow(w, r, 1, last, 5, 1, 6);
    if (h >= 3) {
        u32 r = h - 2;
        SetCell(w, w->windowX, w->windowY + r, u16(base + 11));
        // Tile 12 replaces the usual left edge 5 so that the border opens into the tail beside it.
        FrameRow(w, r, 1, last, 12, 1, 6);
    }
    if (h > 1) FrameRow(w, h - 1, 1, last, 7, 8, 9);
}

// Mirror of the left version: the box ends one column early and the last column holds only the
// tail.
void SrollTextDrawFrameTailRight(SrollWork* w) {
    u32 h = w->windowHeight, width = w->windowWidth;
    if (!h || width < 3) return;
    u16 base = w->frameTileBase;
    u32 inner = width - 2;  // the second-to-last column
    FrameRow(w, 0, 0, inner, 2, 3, 4);
    for (u32 r = 1; r + 2 < h; r++) FrameRow(w, r, 0, inner, 5, 1, 6);
    if (h >= 3) {
        u32 r = h - 2;
        // The right edge is only a filler here, as the next line overwrites that cell with the
        // tail joint.
        FrameRow(w, r, 0, inner, 5, 1, 1);
        // Bit 0x400 is the horizontal flip of a GBA map entry, so the left tail's tiles 11 and 12
        // serve this side too.
        SetCell(w, w->windowX + inner, w->windowY + r, u16((base + 12) | 0x400));
        SetCell(w, w->windowX + width - 1, w->windowY + r, u16((base + 11) | 0x400));
    }
    if (h > 1) FrameRow(w, h - 1, 0, inner, 7, 8, 9);
}

// The drawing routines only set cells, so AfterCells must follow to flush them or mark them dirty.
// The cursor returns to the top left, while queued codes, font and colours are kept.
void SrollTextResetWindow(SrollWork* w, u32 flush) {
    switch (w->frameStyle) {
        case 1: SrollTextDrawFrame(w); break;
        case 2: SrollTextDrawFrameTailLeft(w); break;
        case 3: SrollTextDrawFrameTailRight(w); break;
        default: SrollTextClearTextArea(w); break;
    }
    w->x = w->y = 0;
    AfterCells(w, flush);
}
