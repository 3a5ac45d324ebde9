#pragma once
// What the options overlay draws with of the game: the Latin font's records
// in the cartridge, the advances the game's text uses (src/msg/text_common.cpp)
// and the menu picture's cartridge addresses (data/menu_art.cpp).
#include <cstdint>

#define ROM_MSG_LATIN_FONT_FRAMES 0x09F77318u
#define ROM_MSG_LATIN_FONT_TILES 0x0919B63Au

struct GlyphWidthTable {
    uint16_t widths[256];
};
const GlyphWidthTable* PortLatinGlyphWidths();

struct PortMenuArtSource {
    uint32_t tiles;    // LZ77, 8-bit tiles
    uint32_t map;      // LZ77, 32x32 16-bit entries
    uint32_t palette;  // 15-bit colours
};
extern const PortMenuArtSource gPortMenuArtSource;
