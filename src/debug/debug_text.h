#pragma once
// The debug text layer of the developer screens: Shift-JIS text at any pixel
// position, drawn glyph by glyph into a background whose cells each own a
// tile (cell (c, r) shows tile 1 + c + 32 r), so the character block works as
// a 32-column bitmap.
#include <cstddef>

#include "gba/types.h"

#define DEBUG_TEXT_LINE_MAX 20   // lines per frame
#define DEBUG_TEXT_GLYPH_MAX 60  // glyphs per line
#define DEBUG_TEXT_COLUMNS 32
#define DEBUG_TEXT_ROWS 20  // cell rows of the 160-pixel screen
#define DEBUG_TEXT_CHAR_BYTES 0x5400
#define DEBUG_TEXT_SCREEN_BYTES 1280
#define DEBUG_TEXT_ALIGNED_FIRST_TILE 64  // 2048 bytes into the character block
#define DEBUG_TEXT_ALIGNED_PALETTE 1

enum DebugTextFont : u32 {
    DEBUG_TEXT_FONT_8PX = 0,
    DEBUG_TEXT_FONT_10PX = 1,
    DEBUG_TEXT_FONT_FULL_WIDTH = 2,
};

struct DebugTextLine {
    u16 glyphs[DEBUG_TEXT_GLYPH_MAX + 1];
    u8 x, y;  // pixel position of the top-left corner
    u8 spare;
    u8 length;  // glyphs, 0-60
    u32 font;   // DebugTextFont
};
static_assert(offsetof(DebugTextLine, x) == 122);
static_assert(offsetof(DebugTextLine, length) == 125);
static_assert(offsetof(DebugTextLine, font) == 128);
static_assert(sizeof(DebugTextLine) == 132);

void DebugTextInit(u8 bg, u32 charBytes, u32 screenBytes);
void DebugTextLoadPalette(u8 bg, const void* palette, u32 size, u8 bank);
void DebugTextPrint(u8 x, u8 y, u32 font, const char* text);
void DebugTextPrintFont2(u8 x, u8 y, const char* text);
void DebugTextPrintNumber(u8 x, u8 y, u32 font, s32 value);
void DebugTextPrintXNumber(u8 x, u8 y, u32 font, s32 value);
void DebugTextDraw(u8 bg);
void DebugTextClear();
void DebugTextClearLines();
void DebugTextDestroy();
void DebugTextFree();
void DebugTextSetMergeFirstGlyph(s32 on);
u32 DebugTextGetPixelShift(u32 x);
void DebugTextClearBg();
void DebugTextClearScreen();
// Moves the pixel rows of a rectangle of cells up by one row (the bottom row
// of the rectangle becomes empty).
void DebugTextScrollUp(u8 bg, u8 x, u8 y, u8 width, u8 height);
// Draws the queued lines on the 8-pixel grid with the 10-pixel font, each
// glyph in two fresh tiles from DEBUG_TEXT_ALIGNED_FIRST_TILE, palette 1.
void DebugTextDrawAligned(u8 bg);

// The glyph a font shows for one Shift-JIS character.
u16 DebugTextGlyph(u32 font, u16 code);
u8 GetDebugTextLineCount();
const DebugTextLine* GetDebugTextLine(u8 index);

// Full-width Shift-JIS text written as ASCII in the source: letters, digits,
// space and a few signs become their two-byte forms at compile time.
constexpr u16 FullWidthCode(char c) {
    if (c >= 'A' && c <= 'Z') return u16(0x8260 + (c - 'A'));
    if (c >= 'a' && c <= 'z') return u16(0x8281 + (c - 'a'));
    if (c >= '0' && c <= '9') return u16(0x824F + (c - '0'));
    switch (c) {
        case ' ': return 0x8140;
        case ':': return 0x8146;
        case '-': return 0x817C;
        case '>': return 0x8184;
        case '(': return 0x8169;
        case ')': return 0x816A;
        case '/': return 0x815E;
        case '_': return 0x815C;  // the long dash
        case '.': return 0x8144;
        default: return 0x8140;
    }
}

template <size_t N>
struct FullWidthText {
    char bytes[2 * (N - 1) + 2];
    constexpr const char* c_str() const { return bytes; }
    constexpr operator const char*() const { return bytes; }
};

template <size_t N>
constexpr FullWidthText<N> FullWidth(const char (&ascii)[N]) {
    FullWidthText<N> t{};
    for (size_t i = 0; i + 1 < N; i++) {
        u16 code = FullWidthCode(ascii[i]);
        t.bytes[2 * i] = char(code >> 8);
        t.bytes[2 * i + 1] = char(code & 0xFF);
    }
    return t;
}
