#pragma once
// Painters of the margins beside a GBA-sized picture: the blurred reflection,
// the side bars by side style and the style-9 ground fill, plus the marks the
// game sets for them.
#include <SDL.h>

#include <cstdint>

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

// The reflection over an outW x outH output, drawn only where the opaque
// picture placed at `picture` leaves it visible.
void DrawBlurredReflection(SDL_Renderer* r, const uint32_t* canvas, int stride, const SDL_Rect& src, int outW, int outH,
                           const PortRectF& picture);
// Paints the window band [x0, x1) at the picture's height beside the picture.
void SideBar(SDL_Renderer* r, SDL_Texture* frame, const uint32_t* canvas, int stride, int sx, int sy, int side,
             float dy, float scale, float x0, float x1, int edgeColumn);
// Carries flat colour bands at the picture's edges into the margins. With
// `covered`, the margins at the picture's height are painted over later: the
// bands are followed but not drawn there.
void DrawEdgeBands(SDL_Renderer* r, const uint32_t* canvas, int stride, const SDL_Rect& src, const PortRectF& dst,
                   int outW, int minBlock, bool covered = false);
void DrawHeaderLeft(SDL_Renderer* r, const SDL_Rect& src, const PortRectF& dst);
// Style 9: margins in the picture's ground colour, long edge runs carried over.
void DrawGroundFill(SDL_Renderer* r, const uint32_t* canvas, int stride, const SDL_Rect& src, const PortRectF& dst,
                    int outW);
