// The small font: 45 codes (digits, letters, a few signs) and the number
// formatters that produce them.
#include <cstdint>
#include <cstring>

#include "gba/memory.h"
#include "text.h"

// Turns numbers and plain strings into one-byte glyph codes and draws those codes as a row of
// sprites, 8 pixels apart. The signed, hex and 16-bit hex formatters build text on the stack and
// pass it to EncodeSmallFontString. The codes carry no terminator, so callers keep the returned
// count and give it to the drawing function, along with tiles and a palette that must stay loaded
// while they are drawn.
ObjTiles* LoadSmallFontTiles() {
    return LoadObjTiles(GBA_PTR(const void, ROM_SMALL_FONT_TILES), SMALL_FONT_TILES_SIZE);
}

ObjPalette* LoadSmallFontPalette() { return LoadObjPalette(GBA_PTR(const void, ROM_COMMON_OBJ_PALETTE), 32); }

void FreeSmallFontResources(ObjTiles* tiles, ObjPalette* palette) {
    ReleaseObjTiles(tiles);
    ReleaseObjPalette(palette);
}

// -1 for a character the small font does not have.
static s8 SmallFontCode(char c) {
    if (c >= '0' && c <= '9') return s8(c - '0');
    if (c >= 'A' && c <= 'Z') return s8(10 + c - 'A');
    if (c >= 'a' && c <= 'z') return s8(10 + c - 'a');
    switch (c) {
        case '/': return 36;
        case '-': return 37;
        case '_': return 38;
        case '.': return 39;
        case '+': return 40;
        case '!': return 41;
        case '?': return 42;
        case '#': return 43;
        case '%': return 44;
        default: return -1;
    }
}

u8 EncodeSmallFontString(const char* text, u8* out) {
    if (!out || !text) return 0;
    // With nothing before it to repeat, a leading unknown character becomes code 0: " 7" gives 0,
    // 7.
    u8 n = 0, last = 0;
    for (; *text && n < 255; text++) {
        s8 code = SmallFontCode(*text);
        if (code >= 0) last = u8(code);  // unknown characters repeat the previous code
        out[n++] = last;
    }
    return n;
}

u8 FormatSmallFontDecimal(s32 value, u8* out) {
    char text[12];
    u8 n = 0;
    // Negating as unsigned keeps the lowest s32 valid: -2147483648 becomes 2147483648, whose sign,
    // ten digits and terminator exactly fill the 12 bytes of text.
    u32 magnitude = value < 0 ? 0u - u32(value) : u32(value);
    char digits[10];
    u8 d = 0;
    do {
        digits[d++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0) text[n++] = '-';
    while (d) text[n++] = digits[--d];
    text[n] = 0;
    return EncodeSmallFontString(text, out);
}

static constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

u8 FormatSmallFontHex(u32 value, u8* out) {
    // The prefix is encoded too, the x as letter code 33, so out needs room for ten codes.
    char text[11] = "0x";
    for (int i = 0; i < 8; i++) text[2 + i] = HEX_DIGITS[(value >> (28 - 4 * i)) & 0xF];
    text[10] = 0;
    return EncodeSmallFontString(text, out);
}

u8 FormatSmallFontHex16(u16 value, u8* out) {
    char text[5];
    for (int i = 0; i < 4; i++) text[i] = HEX_DIGITS[(value >> (12 - 4 * i)) & 0xF];
    text[4] = 0;
    return EncodeSmallFontString(text, out);
}

void DrawSmallFontString(s16 x, s16 y, const u8* codes, ObjTiles* tiles, ObjPalette* palette, u16 priority, u8 n) {
    if (!codes) return;
    for (int i = 0; i < n; i++) {
        // A skipped code still uses up its 8-pixel column, because x comes from the index.
        if (codes[i] >= SMALL_FONT_CODE_COUNT) continue;
        u32 frame;
        memcpy(&frame, GBA_PTR(const u8, ROM_SMALL_FONT_FRAMES + 4u * codes[i]), 4);
        if (frame < ROM_START || frame >= ROM_END) continue;
        DrawSprite(s16(x + 8 * i), y, GBA_PTR(const u16, frame), tiles, palette, nullptr, 0, priority);
    }
}

u16 SplitFourDigits(u16 value, u8* out) {
    // With the top bit set, out is left untouched. Otherwise 1234 gives 1, 2, 3, 4; above 9999 the
    // first entry is no longer a single digit.
    if (value & 0x8000) return value;
    out[0] = u8(value / 1000);
    out[1] = u8(value / 100 % 10);
    out[2] = u8(value / 10 % 10);
    out[3] = u8(value % 10);
    return value;
}
