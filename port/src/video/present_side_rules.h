#pragma once
// Colour and geometry rules of the margins beside a GBA-sized picture: the
// blurred reflection, the dominant edge colour, the ground colour and the
// fitted scale. Pure functions, so they can be tested without a window.
#include <cstdint>

#include "port/present_hooks.h"
#include "video/present_layout.h"

// The darkened, blurred 320x180 reflection of the source region (sx, sy, sw,
// sh) of a canvas, shaped to an output of outW x outH.
void PortReflectionPixels(const uint32_t* canvas, int stride, int sx, int sy, int sw, int sh, int outW, int outH,
                          uint32_t* out);
// Its two steps: the 24x14 grid of darkened cell averages, and the grid
// smoothly enlarged to the 320x180 picture.
struct PortReflectionGrid {
    float c[14][24][3];
};
void PortReflectionAverages(const uint32_t* canvas, int stride, int sx, int sy, int sw, int sh, int outW, int outH,
                            PortReflectionGrid* grid);
void PortReflectionEnlarge(const PortReflectionGrid& grid, uint32_t* out);
// Source index of output index i when n source pixels are stretched nearest
// over outN, as SDL's software stretch picks them.
int PortStretchSource(int i, int n, int outN);
// The window pixels left visible around a picture placed at `picture` in an
// outW x outH output: up to four rectangles (top, bottom, left, right),
// leaving out only pixels the picture surely covers. Returns their count.
int PortMarginRects(const PortRectF& picture, int outW, int outH, PortRectI out[4]);

// The most frequent colour of the 16 columns at both edges of the 240x160
// picture at (ox, oy); on equal counts the first to reach the count wins.
uint32_t PortEdgeDominantColour(const uint32_t* canvas, int stride, int ox, int oy);

// The most frequent colour of columns 0-7 and 232-239 of lines 16-151.
uint32_t PortGroundColour(const uint32_t* canvas, int stride, int ox, int oy);

// Run of pixels equal to the first, walking `step` (1 or -1) from `edge`, at most 120.
int PortEdgeRun(const uint32_t* line, int edge, int step);

// Scale of the fitted picture: contained, or covering the window while the
// cover intro runs.
float PortFitPictureScale(float W, float H, float srcH, bool cover);

// 1 while `frame` lies within the 180 frames from `from`.
bool PortCoverWindow(uint32_t frame, uint32_t from);

// Placement of a fitted source of 240 x srcH at scale s in a W x H viewport.
PortRectF PortFitDest(float W, float H, float srcH, float s);

// Edge bands: per side (0 left, 1 right) and picture line, whether the line's
// edge colour is carried into the margin, with the previous frame kept.
struct PortEdgeBands {
    uint8_t band[2][160];
    uint32_t colour[2][160];
    uint8_t prevBand[2][160];
    uint32_t prevColour[2][160];
    int hasPrev;
};
// 1 when D is a uniform shading of E.
bool PortIsShading(uint32_t e, uint32_t d);
// Finds the band lines of the 240x160 picture at (ox, oy). `mask` (canvas
// sized, may be null) marks sprite pixels; `edgeKind` gives a line's
// narrow-scene edge kind (negative when the scene is not narrow). Only lines
// in runs of at least `minBlock` band lines stay set.
void PortEdgeBandLines(PortEdgeBands* b, const uint32_t* canvas, int stride, int ox, int oy, const uint8_t* mask,
                       int (*edgeKind)(int side, int y), int style, uint32_t ground, int minBlock);

// Column strip of a menu margin (styles 0, 4 and 5): fw columns x 160 lines,
// row-major, the column next to the picture last on the left side and first
// on the right. `bg` is the picture without sprites, `frame` the rendered
// canvas, `shown` the presented copy (the style-5 source).
struct PortMenuStripSource {
    const uint32_t* bg;
    const uint32_t* frame;
    const uint32_t* shown;
    int stride, ox, oy;
};
void PortMenuColumns(const PortMenuStripSource& s, int side, int fw, int style, int panelSide, bool sliding,
                     uint32_t* out);

// Column strip of styles 6, 7 and 11, laid out as PortMenuColumns: style 6
// repeats the menu background's 16 edge columns and dissolves them into the
// colour of its line 16 with an ordered dither; 7 and 11 take the narrow
// scene's strips.
void PortStripColumns(const uint32_t* menuBg, int stride, int ox, int oy, int side, int fw, int style,
                      uint32_t (*narrowPixel)(int side, int y, int distance), uint32_t* out);

// Window x range [x0, x1) of strip column i of fw on a side (-1 left, 1 right)
// of a picture at x drawn at the given scale.
void PortMarginColumnSpan(int i, int fw, int side, float x, float scale, int* x0, int* x1);

// Style 2: for each 8-line block row of the 16 edge columns of a side (-1
// left, 1 right), the nearest block with the calmest score, to be tiled.
void PortCalmBlocks(const uint32_t* canvas, int stride, int ox, int oy, int side, int chosen[20]);
