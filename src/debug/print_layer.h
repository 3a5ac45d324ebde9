#pragma once
// The print layer of the developer viewers: ASCII strings as whole tiles on
// the 8-pixel grid of one background, one tile per character code, sent by
// queued tilemap copies. A print task owns it and empties it every frame.
#include <cstddef>

#include "gba/types.h"
#include "taskpool.h"

#define PRINT_LINE_MAX 32    // lines per frame
#define PRINT_LINE_CELLS 32  // cells per line
#define PRINT_FONT_TILE_BYTES 7168
#define PRINT_FONT_MAP_BYTES 2048
#define PRINT_FONT_PALETTE_BYTES 128

struct PrintLine {
    u8 length;   // cells, 0-32
    u8 x, y;     // cell column and row
    u8 palette;  // 0-15
    u16 tilemap[PRINT_LINE_CELLS];
};
static_assert(offsetof(PrintLine, tilemap) == 4);
static_assert(sizeof(PrintLine) == 68);

extern const TaskDesc gTaskDescPrint;

void InitPrintLayer(u8 bg);
void FreePrintLayer();
void PrintString(u8 x, u8 y, u8 color, const char* text);
void PrintNumber(u8 x, u8 y, u8 color, s32 value);
void PrintHex32(u8 x, u8 y, u8 color, u32 value);
void PrintBinary16(u8 x, u8 y, u8 color, u16 bits);
void ResetPrintLines();
void ClearPrintLines();
// 0 for null, 1 for an empty string, else the bytes before the 0 (mod 256).
u8 GetStringLength(const char* text);

// The lines queued this frame (tests and the viewers' own checks).
u8 GetPrintLineCount();
const PrintLine* GetPrintLine(u8 index);
