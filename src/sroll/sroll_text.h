/*
 * Lays out the records and declares the calls of a text printer built around one SrollWork block,
 * which holds the colours, the window and text rectangles, the cursor, the font tables, the output
 * buffers and the ring of codes. A SrollInit record carries the starting values, and SrollFont
 * records on the cartridge describe the fonts. The enqueue calls and the draw calls meet in the
 * ring, so both sides depend on its two indices. The static asserts hold the byte layouts fixed,
 * with pointers four bytes wide.
 */
#pragma once
// The staff roll's text engine: proportional 1- or 2-bit glyphs from the
// cartridge fonts blitted into the 4-bit tiles of a text window, fed through a
// ring of 256 character codes with inline font and colour escapes.
#include <cstddef>

#include "gba/ptr.h"
#include "gba/types.h"
#include "sroll/sroll_blit.h"

#define SROLL_FLAG_TILEMAP_DIRTY 1
// At most 255 of the 256 entries are in use, so a full ring cannot end with equal indices and look
// like an empty one.
#define SROLL_QUEUE_SIZE 256
#define SROLL_FONT_COUNT 2
#define SROLL_MAP_WIDTH 32
#define SROLL_MAP_HEIGHT 32

// The 48 bytes from here to the character map hold exactly SROLL_FONT_COUNT records of 24 bytes.
// The masks have room for 72 records of 12 bytes before the shifts begin, and the shifts for 8
// records of 8 bytes.
#define SROLL_FONTS_ADDR 0x09AB9188u
#define SROLL_CHAR_MAP_ADDR 0x09AB91B8u
#define SROLL_BLIT_MASKS_ADDR 0x09AB2660u
#define SROLL_BLIT_SHIFTS_ADDR 0x09AB29C0u
#define SROLL_BLIT_1BPP_ADDR 0x09AB2A00u
#define SROLL_BLIT_2BPP_ADDR 0x09AB2A24u

// Queue codes.
#define SROLL_CODE_NEWLINE 10
#define SROLL_CODE_ESCAPE 64
// Above 255, so no single byte of a string can equal it; the ring's u16 entries leave room for
// such codes.
#define SROLL_CODE_CLEAR_GLYPH 0x0140
// The escape letters are ASCII and their case matters: 70 is 'F' for the font, while 102 is 'f'
// for the foreground colour.
#define SROLL_ESC_FONT 70
#define SROLL_ESC_BG 98
#define SROLL_ESC_EDGE 101
#define SROLL_ESC_FG 102
#define SROLL_ESC_SHADOW 115

struct SrollWork {
    u16 flags;
    u16 fgColor, shadowColor, bgColor, edgeColor;
    u16 mapWidth;
    u32 frameStyle;
    u16 windowX, windowY, windowWidth, windowHeight;
    u16 textX, textY, textWidth, textHeight;
    u16 x;  // pixels from the text area's left
    u16 y;  // tile rows from its top
    u16 glyphHeight;
    u16 glyphBpp;
    u16 writeIdx, readIdx;
    u16 clearTile;
    u16 frameTileBase;
    u16 textTileBase;
    GbaPtr<const u8> fontPages;
    GbaPtr<const u8> fontGlyphs;
    GbaPtr<const u8> fontWidths;
    u32 fontGlyphCount;
    u8 unk_44;
    GbaPtr<const void> unk_48;
    GbaPtr<u16> tilemapBuffer;
    GbaPtr<u8> tileData;
    GbaPtr<u16> tilemap;
    u16 charQueue[SROLL_QUEUE_SIZE];
};
// The layout has hidden gaps: two bytes of padding before fontPages and three after unk_44. A new
// field changes the offsets unless it fits in one of them.
static_assert(offsetof(SrollWork, frameStyle) == 12);
static_assert(offsetof(SrollWork, fontPages) == 52);
static_assert(offsetof(SrollWork, unk_44) == 0x44);
static_assert(offsetof(SrollWork, unk_48) == 0x48);
// 88 bytes of state and 256 codes of two bytes make the 600 checked below.
static_assert(offsetof(SrollWork, charQueue) == 88);
static_assert(sizeof(SrollWork) == 600);

// Shares many fields with SrollWork but in another order, so the values have to be copied field by
// field, not as one block.
struct SrollInit {
    u32 unk_00;
    u32 font;
    u16 clearTile, frameTileBase, textTileBase;
    GbaPtr<const void> unk_10;
    GbaPtr<u16> tilemapBuffer;
    GbaPtr<u8> tileData;
    GbaPtr<u16> tilemap;
    u16 fgColor, shadowColor, bgColor, edgeColor;
    u32 frameStyle;
    u16 windowX, windowY, windowWidth, windowHeight;
    u16 textX, textY, textWidth, textHeight;
};
static_assert(offsetof(SrollInit, unk_10) == 16);
static_assert(offsetof(SrollInit, fgColor) == 32);
static_assert(offsetof(SrollInit, frameStyle) == 40);
static_assert(sizeof(SrollInit) == 60);

// Cartridge font record.
struct SrollFont {
    u16 bpp;
    u16 height;
    u32 pages, glyphs, widths;
    u32 widthCount;
    u8 unk_14;
};
static_assert(sizeof(SrollFont) == 24);

struct SrollMask {
    u32 keepLeft, keepNext, keepRight;
};
static_assert(sizeof(SrollMask) == 12);
struct SrollShift {
    u32 shift, spillShift;
};
static_assert(sizeof(SrollShift) == 8);

void SrollTextInit(SrollWork* work, const SrollInit* init);
void SrollTextSelectFont(SrollWork* work, u32 font);
void SrollTextSetColors(SrollWork* work, u16 fg, u16 shadow, u16 bg, u16 edge);
void SrollTextSetCursorTile(SrollWork* work, u32 column, u32 row);
void SrollTextSetCursorPixelX(SrollWork* work, u32 x);
u32 SrollTextMeasureWidth(const SrollWork* work, const char* string);

u32 SrollTextGetGlyphIndex(u32 code, const u8* pages);
u32 SrollTextGetGlyphWidth(u32 code, const u8* pages, const u8* widths, u32 count);
const u8* SrollTextGetGlyphAddress(u32 code, const u8* pages, const u8* glyphs, u32 bpp, u32 height);
u16 SrollTextMapSingleByteChar(u8 byte);

void SrollTextClearQueue(SrollWork* work);
bool SrollTextQueueIsEmpty(const SrollWork* work);
// 0 (logged) when 255 codes are already pending.
u8 SrollTextEnqueueChar(SrollWork* work, u16 code);
u16 SrollTextDequeueChar(SrollWork* work);
const char* SrollTextEnqueueString(SrollWork* work, const char* string);
u8 SrollTextProcessNextChar(SrollWork* work);
void SrollTextDrawNextGlyph(SrollWork* work, u32 flush);
void SrollTextDrawQueued(SrollWork* work, u32 flush);
void SrollTextDrawString(SrollWork* work, const char* string, u32 flush);
void SrollTextDrawStringAtTile(SrollWork* work, u32 column, u32 row, const char* string, u32 flush);
void SrollTextDrawStringAtPixelX(SrollWork* work, u32 x, u32 row, const char* string, u32 flush);

void SrollTextResetWindow(SrollWork* work, u32 flush);
void SrollTextDrawFrame(SrollWork* work);
void SrollTextDrawFrameTailLeft(SrollWork* work);
void SrollTextDrawFrameTailRight(SrollWork* work);
void SrollTextClearWindow(SrollWork* work, u32 flush);
void SrollTextClearWindowImmediate(SrollWork* work);
void SrollTextClearTextArea(SrollWork* work);
void SrollTextClearRect(SrollWork* work, u32 column, u32 row, u32 width, u32 height, u32 flush);
u16* SrollTextGetTilemap(SrollWork* work);
void SrollTextFlushTilemap(SrollWork* work);

u32 SrollTextBlitGlyph(SrollWork* work, u32* dst, const u8* glyph, u32 width);
u32 SrollTextBlit1bpp(SrollBlit* blit);
u32 SrollTextBlit2bpp(SrollBlit* blit);
s32 ParseLowercaseHexDigit(u32 code);
