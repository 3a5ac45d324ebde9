// Set-up and text helpers shared by the developer screens.
#include "debug_screen.h"

#include "asset_addresses.h"
#include "bg.h"
#include "gba/memory.h"
#include "mode.h"
#include "port/port.h"

// Sets up the text layer that developer screens share and builds strings for it. A screen calls
// DebugScreenInit, prints its lines and then flushes, which draws them; the string helpers work in
// the caller's buffer and cut the text to its size.
void DebugScreenLogStart(s32 arg) { PortLog("mode: %s arg %d", GetModeName(), int(arg)); }

void DebugScreenInit() {
    SetBgMode0();
    SetupBg(DEBUG_SCREEN_BG, 0, 30, DEBUG_SCREEN_PALETTE_BANK);
    SetBgPriority(DEBUG_SCREEN_BG, 0);
    DebugTextInit(DEBUG_SCREEN_BG, DEBUG_TEXT_CHAR_BYTES, DEBUG_TEXT_SCREEN_BYTES);
    // Has to follow DebugTextInit, which sets the palette bank for drawing back to 0.
    DebugScreenLoadPalette();
}

void DebugScreenLoadPalette() {
    DebugTextLoadPalette(DEBUG_SCREEN_BG, GBA_PTR(const void, AssetAddr(ASSET_DEBUG_FONT_PALETTE)), 32,
                         DEBUG_SCREEN_PALETTE_BANK);
}

void DebugScreenFlush() {
    DebugTextDraw(DEBUG_SCREEN_BG);
    // Drawing leaves the line count as it was, so without this the queue would fill up after 20
    // lines.
    DebugTextClear();
}

const char* DebugFullWidth(char* out, u32 size, const char* ascii, u32 pad) {
    u32 n = 0;
    // Leaves room for a pair and the terminator: 122 bytes hold 60 glyphs.
    for (; ascii && ascii[n] && 2 * n + 2 < size; n++) {
        u16 code = FullWidthCode(ascii[n]);
        out[2 * n] = char(code >> 8);
        out[2 * n + 1] = char(code & 0xFF);
    }
    for (; n < pad && 2 * n + 2 < size; n++) {
        out[2 * n] = char(0x81);
        out[2 * n + 1] = char(0x40);
    }
    out[2 * n] = 0;
    return out;
}

void DebugPrint(u8 x, u8 y, const char* sjis) { DebugTextPrint(x, y, DEBUG_SCREEN_FONT, sjis); }

void DebugPrintAscii(u8 x, u8 y, const char* ascii, u32 pad) {
    char text[2 * DEBUG_TEXT_GLYPH_MAX + 2];
    DebugPrint(x, y, DebugFullWidth(text, sizeof text, ascii, pad));
}

char* DebugAppend(char* out, u32 size, const char* text) {
    u32 n = 0;
    while (n < size && out[n]) n++;
    while (text && *text && n + 1 < size) out[n++] = *text++;
    if (n < size) out[n] = 0;
    return out;
}

char* DebugAppendNumber(char* out, u32 size, s32 value, u32 digits) {
    char buf[12];
    char* p = &buf[sizeof buf - 1];
    *p = 0;
    // Negating as unsigned also works for -2147483648, which has no positive s32.
    u32 magnitude = value < 0 ? 0u - u32(value) : u32(value);
    u32 count = 0;
    // Runs at least once, so 0 gives one digit; 7 with three digits gives 007.
    do {
        *--p = char('0' + magnitude % 10);
        magnitude /= 10;
        count++;
    } while ((magnitude || count < digits) && p > buf + 1);
    if (value < 0) *--p = '-';
    return DebugAppend(out, size, p);
}

bool DebugTextHasRoom(u32 lines) { return GetDebugTextLineCount() + lines <= DEBUG_TEXT_LINE_MAX; }
