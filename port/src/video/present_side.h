#pragma once
// Painters of the margins beside a GBA-sized picture: the blurred reflection,
// the side bars by side style and the style-9 ground fill, plus the marks the
// game sets for them.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "video/present_direct.h"
#include "video/present_layout.h"

// Fills a rectangle of the output with an opaque 0xRRGGBB colour (nothing
// when it is empty).
void PortFillRect(SDL_Renderer* r, float x, float y, float w, float h, uint32_t colour);

int PortSideStyleMark();
// Drops the edge bands' frame-to-frame history (a test's fresh start).
void PortEdgeBandsForget();
// 1 while the picture covers the window after the last cover intro.
bool PortCoverActive(uint32_t frame);
// Ends a cover intro at once (a test's fresh start).
void PortCoverForget();

// The rows of the window the edge bands fill straight, one span a side, and
// the picture's rectangle: the reflection leaves out a margin's rows they
// cover whole, and the bands can be filled row by row beside the picture's.
struct PortBandRows {
    struct Span {
        int x0, x1;  // x0 == x1: none
        uint32_t colour;
    };
    std::vector<Span> side[2];  // per window row
    SDL_Rect picture;           // empty: not known
};
// Columns [x0, x1) of row y are covered by a band or the picture.
bool PortBandRowsCover(const PortBandRows& b, int y, int x0, int x1);
// The bands' pixels of window row y.
void PortBandRowFill(const PortDirect& t, const PortBandRows& b, int y);

// The reflection over an outW x outH output, drawn only where the opaque
// picture placed at `picture` leaves it visible and, written straight into
// the window, where `later` (may be null) leaves it.
void DrawBlurredReflection(SDL_Renderer* r, const uint32_t* canvas, int stride, const SDL_Rect& src, int outW, int outH,
                           const PortRectF& picture, const PortBandRows* later = nullptr);
// Paints the window band [x0, x1) at the picture's height beside the picture.
void SideBar(SDL_Renderer* r, SDL_Texture* frame, const uint32_t* canvas, int stride, int sx, int sy, int side,
             float dy, float scale, float x0, float x1, int edgeColumn);
// Carries flat colour bands at the picture's edges into the margins. With
// `covered`, the margins at the picture's height are painted over later: the
// bands are followed but not drawn there.
void DrawEdgeBands(SDL_Renderer* r, const uint32_t* canvas, int stride, const SDL_Rect& src, const PortRectF& dst,
                   int outW, int minBlock, bool covered = false);
// DrawEdgeBands in two steps, so that what the bands will cover is known
// before the margins are drawn: the band lines of this frame (once a frame,
// they follow the last frame's), then their fill.
void FindEdgeBands(const uint32_t* canvas, int stride, const SDL_Rect& src, int minBlock);
void FillEdgeBands(SDL_Renderer* r, const SDL_Rect& src, const PortRectF& dst, int outW, bool covered = false);
// The rows FillEdgeBands would fill straight into `t`, beside the picture at
// `picture` (whole pixels, or empty).
void EdgeBandRows(const PortDirect& t, const SDL_Rect& src, const PortRectF& dst, bool covered, const SDL_Rect& picture,
                  PortBandRows* out);
void DrawHeaderLeft(SDL_Renderer* r, const SDL_Rect& src, const PortRectF& dst);
// Style 9: margins in the picture's ground colour, long edge runs carried over.
void DrawGroundFill(SDL_Renderer* r, const uint32_t* canvas, int stride, const SDL_Rect& src, const PortRectF& dst,
                    int outW);
