/*
 * Computes the overlay's font and menu picture and writes them straight into the cartridge. The
 * font loop gives each of 256 character codes a frame pointer, a one-piece frame and four 4-bit
 * tiles, taking advances from PortLatinGlyphWidths so that boxes match the text spacing. The
 * picture is built in plain vectors first, because tiles and map must be compressed whole before
 * they are put at their asset addresses.
 */
#include "overlay_cart.h"

#include <vector>

#include "asset_addresses.h"
#include "gba_compress.h"
#include "msg/text.h"

static constexpr uint32_t kFrameBase = 0x09E20000u;

// Gives a pixel's colour: 0 clear, 1 face, 2 edge. With advance 8, columns 0 to 6 are drawn, 0 and
// 6 as edge, and column 7 stays clear as the gap to the next glyph.
static int GlyphPixel(int code, int advance, int cx, int cy) {
    if (cx >= advance - 1 || cy < 4 || cy > 11) return 0;
    if (cx == 0 || cx == advance - 2 || cy == 4 || cy == 11) return 2;
    return (cx + cy + code) % 4 == 0 ? 0 : 1;
}

void PutOverlayFont(SyntheticCart& cart) {
    const GlyphWidthTable* widths = PortLatinGlyphWidths();
    for (uint32_t c = 0; c < 256; c++) {
        uint32_t frame = kFrameBase + 8 * c;
        cart.Put32(ROM_MSG_LATIN_FONT_FRAMES + 4 * c, frame);
        cart.PutSpriteFrame(frame, {{0, 0, 0, 1, int(4 * c)}});
        uint8_t tiles[128] = {};
        for (int cy = 0; cy < 16; cy++) {
            for (int cx = 0; cx < 16; cx++) {
                int v = GlyphPixel(int(c), widths->widths[c], cx, cy);
                // Tiles are stored one after another and the left pixel is the low nibble: pixel
                // (9, 10) is in tile 3, byte 96 + 8 + 0 = 104, high nibble.
                uint8_t& byte = tiles[((cy / 8) * 2 + cx / 8) * 32 + (cy % 8) * 4 + (cx % 8) / 2];
                byte |= uint8_t((cx & 1) ? v << 4 : v);
            }
        }
        cart.PutBytes(ROM_MSG_LATIN_FONT_TILES + 128 * c, tiles, sizeof tiles);
    }
}

void PutMenuArt(SyntheticCart& cart) {
    // Tile 0 empty, tile 1 colour 1, tile 2 a diagonal of colour 2 on 3.
    std::vector<uint8_t> tiles(3 * 64, 0);
    for (int i = 0; i < 64; i++) {
        tiles[64 + i] = 1;
        tiles[128 + i] = (i % 8) <= (i / 8) ? 2 : 3;
    }
    std::vector<uint8_t> map(2048, 0);
    for (int ty = 0; ty < 32; ty++) {
        for (int tx = 0; tx < 32; tx++) {
            uint16_t e = uint16_t((tx + ty) % 3);
            // Bits 0x400 and 0x800 flip the tile across and down, so the diagonal tile shows a
            // wrong flip.
            if (tx % 2) e |= 0x400;
            if (ty % 2) e |= 0x800;
            map[2 * (ty * 32 + tx)] = uint8_t(e);
            map[2 * (ty * 32 + tx) + 1] = uint8_t(e >> 8);
        }
    }
    std::vector<uint8_t> t = EncodeLz77(tiles), m = EncodeLz77(map);
    cart.PutBytes(AssetAddr(ASSET_DEBUG_MENU_BG_TILES), t.data(), t.size());
    cart.PutBytes(AssetAddr(ASSET_DEBUG_MENU_BG_MAP), m.data(), m.size());
    static constexpr uint16_t kColours[4] = {0x7FFF, 0x001F, 0x03E0, 0x7C00};
    for (int i = 0; i < 256; i++) cart.Put16(AssetAddr(ASSET_DEBUG_MENU_BG_PALETTE) + 2 * i, kColours[i % 4]);
}
