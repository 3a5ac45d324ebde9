#pragma once
// What the developer screens share: the debug text layer on BG0 with palette
// bank 15, full-width text built at run time, and the way back to the menu.
#include "debug_text.h"
#include "gba/types.h"

#define DEBUG_SCREEN_BG 0
#define DEBUG_SCREEN_PALETTE_BANK 15
#define DEBUG_SCREEN_FONT DEBUG_TEXT_FONT_FULL_WIDTH

// Logs a developer mode's start, as every screen's start is logged.
void DebugScreenLogStart(s32 arg);
// BG mode 0, BG0 on character block 0 and screen block 30, cleared, with the
// developer font palette in bank 15.
void DebugScreenInit();
// Loads the developer font palette into bank 15 (again, after a screen's
// own palettes).
void DebugScreenLoadPalette();
// Draws the lines queued this frame, then empties the queue.
void DebugScreenFlush();
// ASCII as full-width Shift-JIS, padded with full-width spaces to `pad`
// glyphs; `out` holds at least 2 * max(pad, length) + 1 bytes within `size`.
const char* DebugFullWidth(char* out, u32 size, const char* ascii, u32 pad = 0);
// A full-width text at pixel (x, y).
void DebugPrint(u8 x, u8 y, const char* sjis);
// ASCII printed full-width and padded.
void DebugPrintAscii(u8 x, u8 y, const char* ascii, u32 pad = 0);

// Steps a value within [min, max], wrapping at both ends.
constexpr s32 DebugWrap(s32 value, s32 step, s32 min, s32 max) {
    value += step;
    if (value > max) return min;
    if (value < min) return max;
    return value;
}

// Appends `value` in decimal with at least `digits` digits to the ASCII text
// `out` (size bytes in all); returns out.
char* DebugAppendNumber(char* out, u32 size, s32 value, u32 digits = 1);
// Appends `text` to `out` (size bytes in all); returns out.
char* DebugAppend(char* out, u32 size, const char* text);

// True while `lines` more debug text lines fit into this frame.
bool DebugTextHasRoom(u32 lines);
