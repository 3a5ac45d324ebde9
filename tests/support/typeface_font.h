#pragma once
// The Latin message font of the test cartridge drawn from a real typeface:
// each code of the game's code page (Windows-1252 from 0x20) and the
// overlay's arrows and circle (codes 10-14) rendered with FreeType into the
// cartridge's 16x16 glyph tiles, condensed into the width the game's advance
// table gives it, in colour 1 with a colour-2 shadow.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <string>
#include <vector>

#include "synthetic_cart.h"

// The typeface used when none is named.
extern const char* const kTestFontPath;

// A one-bit glyph: `width` x `rows` pixels (1 ink), its first column `left`
// pixels right of the pen and its top row `top` pixels above the baseline.
struct TypefaceBitmap {
    int width = 0, rows = 0, left = 0, top = 0;
    std::vector<uint8_t> ink;
    bool At(int x, int y) const { return ink[size_t(y * width + x)] != 0; }
};

// Character `ch` of `face` at `pixels` in at most `maxWidth` columns: hinted,
// condensed to fit with its upright strokes kept as wide, and thresholded at
// the sub-pixel position and level that keep the letter's strokes and holes
// and come nearest its grey rendering (or drawn by hand, for the few letters
// that would read as another at that size); false when the face has no
// outline for it.
bool RenderTypefaceGlyph(FT_Face face, uint32_t ch, int pixels, int maxWidth, TypefaceBitmap* out);

// Writes the glyph frames and tiles and the six text palettes (colour 1 the
// face, 2 the shadow); false (the cartridge unchanged) when the
// typeface cannot be opened.
bool PutTypefaceFont(SyntheticCart& cart, const std::string& path = kTestFontPath);

// Places in a picture (w x h, 0xRRGGBB in the low bits) where the options
// overlay drew glyph `code` of the cartridge's font: every face pixel of the
// glyph's cell rows 3-12 (what the overlay draws) in colour `face`.
int GlyphsInPicture(const SyntheticCart& cart, uint32_t code, const std::vector<uint32_t>& px, int w, int h,
                    uint32_t face);

// Where the overlay drew a line of glyph codes (its texts' codes: the arrows
// as 10-14): every face pixel of every glyph, laid out by the game's
// advances, in colour `face`, and with `shadowed` their shadow pixels (those
// no face covers) in another colour, so that no solid area of the face colour
// matches. Each place is the pen's start (x) and the top of the drawn rows
// (y, ten rows), with the advances' sum.
struct TextPlace {
    int x, y, width;
};
std::vector<TextPlace> TextInPicture(const SyntheticCart& cart, const std::vector<uint32_t>& codes,
                                     const std::vector<uint32_t>& px, int w, int h, uint32_t face,
                                     bool shadowed = true);
