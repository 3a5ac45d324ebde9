/*
 * Paints a set of six 4-bit tiles and lays them out as a bordered box. The right and bottom sides
 * reuse the left and top pieces, flipped. Both functions need the same `first`, and neither checks
 * that its vector is large enough.
 */
#include "box_art.h"

#include <cstddef>

void PaintBoxTiles(std::vector<uint8_t>& tiles, uint16_t first, BoxInks inks) {
    auto pixel = [&](int tile, int x, int y, int v) {
        uint8_t& b = tiles[size_t(first + tile) * 32 + y * 4 + x / 2];
        // The left pixel of a pair is the low nibble. Values are ORed in, so the tiles must start
        // out zero.
        b |= uint8_t((x & 1) ? v << 4 : v);
    };
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) {
            pixel(BOX_BACK_A, x, y, inks.backA);
            pixel(BOX_BACK_B, x, y, inks.backB);
            pixel(BOX_FILL, x, y, inks.fill);
            pixel(BOX_EDGE_TOP, x, y, y < 2 ? inks.border : inks.fill);
            pixel(BOX_EDGE_LEFT, x, y, x < 2 ? inks.border : inks.fill);
            pixel(BOX_CORNER, x, y, x < 2 || y < 2 ? inks.border : inks.fill);
        }
}

void DrawBox(std::vector<uint16_t>& map, uint16_t first, int x0, int y0, int x1, int y1, int bank) {
    constexpr uint16_t kHFlip = 0x400, kVFlip = 0x800;
    for (int ty = y0; ty <= y1; ty++)
        for (int tx = x0; tx <= x1; tx++) {
            const bool side = tx == x0 || tx == x1, edge = ty == y0 || ty == y1;
            const int piece = side && edge ? BOX_CORNER : side ? BOX_EDGE_LEFT : edge ? BOX_EDGE_TOP : BOX_FILL;
            const uint16_t flips = uint16_t((tx == x1 ? kHFlip : 0) | (ty == y1 ? kVFlip : 0));
            // With `first` 10 and bank 2, the bottom right corner is tile 15 with both flips:
            // 0x2C0F.
            map[size_t(ty) * 32 + tx] = uint16_t((first + piece) | flips | bank << 12);
        }
}
