#pragma once
// Simple art for the screens before a game starts, on the test cartridge:
// the language screen, the notices and the title (with its press-start line),
// each a shaded panel in a three-line frame over a lattice, its words drawn
// from the test typeface with a shadow.
#include <cstdint>
#include <string>
#include <vector>

#include "synthetic_cart.h"

// A 256x256 picture of 4-bit colour indices (0 clear).
struct TextCanvas {
    std::vector<uint8_t> px = std::vector<uint8_t>(256 * 256, 0);
    void Fill(int x0, int y0, int x1, int y1, uint8_t colour);
    // A filled panel with a one-pixel frame.
    void Panel(int x0, int y0, int x1, int y1, uint8_t fill, uint8_t frame);
    // Text in colour `ink` (anti-aliased edges in `edge`, and a shadow down
    // and right in `shadow` unless 0) with its top at `y`, centred on `cx`;
    // false when the typeface cannot be opened.
    bool Text(const std::string& utf8, int pixels, int cx, int y, uint8_t ink, uint8_t edge, uint8_t shadow = 0);
};

// The canvas cut into 8x8 4-bit tiles (identical ones shared; tile 0 the
// clear one, unless `tiles` already holds some) and a 32x32 map in palette
// bank `bank`; `tiles` grows by the new tiles.
std::vector<uint16_t> TileCanvas(const TextCanvas& c, std::vector<uint8_t>& tiles, uint16_t firstTile, uint8_t bank);

// The notices' lines: the first notice's two pages, then the second notice.
extern const std::vector<std::string> kNoticeLines[3];

void PutScreenArt(SyntheticCart& cart);
