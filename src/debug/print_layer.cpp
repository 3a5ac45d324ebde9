// The print layer: each string becomes one row of tilemap entries (character
// code | palette << 12) copied to its cell at the next VBlank.
#include "print_layer.h"

#include "asset_addresses.h"
#include "bg.h"
#include "gba/memory.h"
#include "heap.h"
#include "port/port.h"
#include "vtrans.h"

// Writes text to one background as rows of tilemap entries and requests a copy for each row.
// InitPrintLayer loads the font and allocates the line store, which must exist before anything is
// printed. The number, hex and binary printers build their text on the stack and pass it to
// PrintString, which fills the next free line. ResetPrintLines rewinds the count so the lines can
// be used again.
static PrintLine* sPrintLines;
static u8 sPrintLineCount;
static u8 sPrintBg;
// Stays set after the first bad cell, so a viewer that prints there every frame logs it once.
static u8 sPrintLoggedBadCell;

// Gives null unless the whole block lies inside the cartridge; InitPrintLayer then skips that part
// and loads the others.
static const void* RomAsset(AssetId id, u32 size) {
    u32 addr = AssetAddr(id);
    return addr >= ROM_START && addr + size <= ROM_END ? GBA_PTR(const void, addr) : nullptr;
}

void InitPrintLayer(u8 bg) {
    SetBgScroll(bg, 0, 0);
    SetBackdropColor(0, 0, 0);
    if (const void* tiles = RomAsset(ASSET_PRINT_FONT_TILES, PRINT_FONT_TILE_BYTES))
        LoadBgTiles(bg, tiles, PRINT_FONT_TILE_BYTES);
    if (const void* map = RomAsset(ASSET_PRINT_FONT_MAP, PRINT_FONT_MAP_BYTES))
        LoadBgMap(bg, map, PRINT_FONT_MAP_BYTES);
    if (const void* palette = RomAsset(ASSET_PRINT_FONT_PALETTE, PRINT_FONT_PALETTE_BYTES))
        LoadBgPalette(bg, palette, PRINT_FONT_PALETTE_BYTES);
    EnableBg(bg);
    sPrintBg = bg & 3;
    sPrintLineCount = 0;
    // A second call keeps the store it already has instead of allocating another.
    if (!sPrintLines) {
        sPrintLines = static_cast<PrintLine*>(EwramAlloc(sizeof(PrintLine) * PRINT_LINE_MAX));
        if (!sPrintLines) PortLog("print: no memory for the print lines; nothing will be printed");
    }
}

void FreePrintLayer() {
    if (sPrintLines) EwramFree(sPrintLines);
    sPrintLines = nullptr;
    sPrintLineCount = 0;
}

u8 GetStringLength(const char* text) {
    if (!text) return 0;
    // An empty string counts as one cell, so PrintString writes a single entry with character code
    // 0.
    if (!text[0]) return 1;
    u32 n = 0;
    while (text[n]) n++;
    return u8(n);
}

void PrintString(u8 x, u8 y, u8 color, const char* text) {
    if (!sPrintLines || sPrintLineCount >= PRINT_LINE_MAX) return;
    // Cells outside the 32x32 map would wrap onto other rows: refuse them.
    if (x >= PRINT_LINE_CELLS || y >= PRINT_LINE_CELLS) {
        if (!sPrintLoggedBadCell) {
            sPrintLoggedBadCell = 1;
            PortLog("print: cell (%u, %u) is outside the map; string dropped", x, y);
        }
        return;
    }
    PrintLine* line = &sPrintLines[sPrintLineCount];
    u8 length = GetStringLength(text);
    if (length > PRINT_LINE_CELLS) length = PRINT_LINE_CELLS;
    line->length = length;
    line->x = x;
    line->y = y;
    line->palette = color & 15;
    // The cast to u8 keeps bytes above 127 from spilling into the upper bits. Only the low four
    // bits of color survive the shift: 'A' in color 2 gives 0x2041.
    for (u32 i = 0; i < length; i++) line->tilemap[i] = u16(u8(text[i]) | (color << 12));
    // A line that runs past the right edge is cut there.
    u32 width = length < PRINT_LINE_CELLS - x ? length : PRINT_LINE_CELLS - x;
    // At x 30 a string of five cells copies two, though line->length stays 5. A null text has
    // width 0: no copy is requested, but it still uses up a line.
    if (width) RequestTilemapRectCopy(line->tilemap, GetBgScreenBase(sPrintBg), 0, 0, x, y, s8(width), 1);
    sPrintLineCount++;
}

// Digits are written from the end of the buffer backwards. Twelve bytes hold the sign, ten digits
// and the closing 0.
void PrintNumber(u8 x, u8 y, u8 color, s32 value) {
    char text[12];
    char* p = &text[sizeof text - 1];
    *p = 0;
    // Negating as unsigned also works for -2147483648, which has no positive s32 counterpart.
    u32 magnitude = value < 0 ? 0u - u32(value) : u32(value);
    do {
        *--p = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0) *--p = '-';
    PrintString(x, y, color, p);
}

void PrintHex32(u8 x, u8 y, u8 color, u32 value) {
    char text[11] = {'0', 'x'};
    // Starts at the top four bits, shift 28, and always writes eight digits.
    for (u32 i = 0; i < 8; i++) text[2 + i] = "0123456789ABCDEF"[(value >> (28 - 4 * i)) & 15];
    text[10] = 0;
    PrintString(x, y, color, text);
}

void PrintBinary16(u8 x, u8 y, u8 color, u16 bits) {
    char text[17];
    for (u32 i = 0; i < 16; i++) text[i] = bits & (0x8000 >> i) ? '1' : '0';
    text[16] = 0;
    PrintString(x, y, color, text);
}

void ResetPrintLines() { sPrintLineCount = 0; }

// Also sets the used lines' lengths to 0, where ResetPrintLines leaves their contents alone.
void ClearPrintLines() {
    if (sPrintLines)
        for (u32 i = 0; i < sPrintLineCount; i++) sPrintLines[i].length = 0;
    sPrintLineCount = 0;
}

u8 GetPrintLineCount() { return sPrintLineCount; }
const PrintLine* GetPrintLine(u8 index) {
    return sPrintLines && index < sPrintLineCount ? &sPrintLines[index] : nullptr;
}

static void task_print_0(void*, const void*) { InitPrintLayer(0); }
static u8 task_print_1(void*, Task*) { return 1; }
static void task_print_2(void*) { ResetPrintLines(); }
static void task_print_3(void*) { FreePrintLayer(); }

// The work size is 0 because the state is in the statics above, so two print tasks would share one
// layer.
const TaskDesc gTaskDescPrint = {"task_print", task_print_0, task_print_1, task_print_2, task_print_3, 0};
