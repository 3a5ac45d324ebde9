#pragma once
// The Latin message font of the test cartridge drawn from a real typeface:
// each code of the game's code page (Windows-1252 from 0x20) and the
// overlay's arrows and circle (codes 10-14) rendered with FreeType into the
// cartridge's 16x16 glyph tiles, squeezed into the width the game's advance
// table gives it, in colour 1 with a colour-2 shadow.
#include <cstdint>
#include <string>
#include <vector>

#include "synthetic_cart.h"

// The typeface used when none is named.
extern const char* const kTestFontPath;

// Writes the glyph frames and tiles and the six text palettes (colour 1 the
// face, 2 the shadow); false (the cartridge unchanged) when the
// typeface cannot be opened.
bool PutTypefaceFont(SyntheticCart& cart, const std::string& path = kTestFontPath);

// Places in a picture (w x h, 0xRRGGBB in the low bits) where the options
// overlay drew glyph `code` of the cartridge's font: every face pixel of the
// glyph's cell rows 3-12 (what the overlay draws) in colour `face`.
int GlyphsInPicture(const SyntheticCart& cart, uint32_t code, const std::vector<uint32_t>& px, int w, int h,
                    uint32_t face);
