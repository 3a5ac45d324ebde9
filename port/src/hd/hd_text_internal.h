#pragma once
// The redrawn text's fonts and glyph cache (hd_text_font.cpp) as its drawing
// side (hd_text.cpp) and the tests see them.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "port/ppu.h"

// One cached glyph. left/top place the bitmap from the pen; top counts
// upwards from the baseline. Besides the white texture it keeps its coverage
// and copies already in the two colours last drawn: SDL's software renderer
// blends an untinted texture about three times faster.
struct HdGlyph {
    SDL_Texture* tex;
    int ready;
    int w, h;
    int left, top;
    int advance;
    uint8_t* coverage;  // w x h, malloc'd
    SDL_Texture* tinted[2];
    uint32_t tint[2];
    int tintNext;
};

// A rendered glyph: 8-bit coverage, w x h, row by row (empty for a blank).
struct HdBitmap {
    std::vector<uint8_t> a;
    int w, h, left, top, advance;
};

struct HdFont;

// The font of a style at a scale, made on first use; null when none can be
// made. A font stays valid until HdFontForScale makes another.
HdFont* HdFontForScale(float scale, int style);
// Cached glyphs: a Latin code (Windows-1252) or a Shift-JIS code.
HdGlyph* HdGlyphLatin(SDL_Renderer* r, HdFont* font, int code);
HdGlyph* HdGlyphJp(SDL_Renderer* r, HdFont* font, uint16_t sjis);
// The glyph's texture in a colour (0xRRGGBB), made on first use; null when
// the glyph has nothing to draw.
SDL_Texture* HdGlyphTinted(SDL_Renderer* r, HdGlyph* g, uint32_t colour);
// The coverage a Latin glyph is made from (composed, turned or plain).
bool HdRenderLatin(HdFont* font, int code, HdBitmap* out);
// The game's advance of a Latin code (0 without the game's table).
int HdGameAdvance(int code);

// Tests: how many fonts have been made since start, and code points the
// main fonts are made to lack (null, 0 for none).
int HdTextFontBuilds();
void HdTextHideFromMain(const uint32_t* cps, int n);

// One glyph as drawn: its destination and colours.
struct HdPlacement {
    SDL_Rect dst;
    int code;
    int run;
    uint32_t face, shadow;
    uint8_t alpha;
};
// Draws a glyph list of one layer as PortHdTextDraw does; when `record` is
// set, every drawn glyph is also appended there (tests).
void HdTextDrawList(SDL_Renderer* r, int layer, const PortTextGlyph* glyphs, int n, float originX, float originY,
                    float scale);
void HdTextRecord(HdPlacement* out, int max, int* count);
