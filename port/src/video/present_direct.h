#pragma once
// The window's own pixels, written straight on SDL's software renderer: its
// fills of many small rectangles are slow, and a texture of ours copied 1:1
// is one more pass over the window. Whatever SDL has queued is drawn first,
// so straight writes and SDL's draws keep their order.
#include <SDL.h>

#include <cstdint>

struct PortDirect {
    SDL_Renderer* renderer;
    uint32_t* px;  // the viewport's top left pixel
    int pitch;     // in pixels
    int w, h;      // the viewport
};

// The viewport's pixels when the output is an XRGB window surface of SDL's
// software renderer drawn at scale 1 without clipping or a render target.
bool PortDirectBegin(SDL_Renderer* r, PortDirect* d);
// The target the present's painters use, or null when they go through SDL.
void PortDirectSet(const PortDirect* d);
const PortDirect* PortDirectCurrent();
// The viewport's row y, after SDL's queue is drawn.
uint32_t* PortDirectRow(const PortDirect& d, int y);
// SDL's fill of a rectangle in viewport coordinates: edges truncated, at
// least one pixel each way, clipped to the viewport; `colour` is 0xRRGGBB.
void PortDirectFill(const PortDirect& d, float x, float y, float w, float h, uint32_t colour);
// The pixels that fill covers; false when none.
bool PortDirectFillArea(const PortDirect& d, float x, float y, float w, float h, SDL_Rect* area);
// n pixels of one colour (the compiler's fill stores one pixel at a time).
void PortFillPixels(uint32_t* p, int n, uint32_t colour);
// n pixels copied past the caches: a window's worth is written once and
// read by the display, not by us.
void PortStreamPixels(uint32_t* to, const uint32_t* from, int n);
