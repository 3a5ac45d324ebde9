// Straight writes into the software renderer's window (see present_direct.h).
#include "video/present_direct.h"

#include <algorithm>
#include <cstdint>

#ifdef __SSE2__
#include <immintrin.h>
#endif

// Lets drawing code write straight into the window surface of SDL's software renderer.
// PortDirectBegin checks the renderer's state and fills in a target, and PortDirectSet publishes
// it by pointer, not by copy, so the target must outlive its use. Rows are reached through
// PortDirectRow, which flushes SDL's queue first, and fills are built on that.
static const PortDirect* sCurrent;

bool PortDirectBegin(SDL_Renderer* r, PortDirect* d) {
    SDL_RendererInfo info;
    if (!r || SDL_GetRendererInfo(r, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE)) return false;
    if (SDL_GetRenderTarget(r) || SDL_RenderIsClipEnabled(r)) return false;
    float sx, sy;
    SDL_RenderGetScale(r, &sx, &sy);
    if (sx != 1.0f || sy != 1.0f) return false;
    // The renderer draws into the window's surface: the same one it is given here.
    SDL_Window* win = SDL_RenderGetWindow(r);
    SDL_Surface* s = win ? SDL_GetWindowSurface(win) : nullptr;
    if (!s || !s->pixels || s->format->format != SDL_PIXELFORMAT_RGB888 || SDL_MUSTLOCK(s)) return false;
    int outW, outH;
    if (SDL_GetRendererOutputSize(r, &outW, &outH) != 0 || outW != s->w || outH != s->h) return false;
    SDL_Rect vp;
    SDL_RenderGetViewport(r, &vp);
    // px is a plain offset into the surface, so a viewport reaching outside it would put writes
    // out of bounds.
    if (vp.x < 0 || vp.y < 0 || vp.w <= 0 || vp.h <= 0 || vp.x + vp.w > s->w || vp.y + vp.h > s->h) return false;
    d->renderer = r;
    d->pitch = s->pitch / 4;
    d->px = static_cast<uint32_t*>(s->pixels) + size_t(vp.y) * d->pitch + vp.x;
    d->w = vp.w;
    d->h = vp.h;
    return true;
}

void PortFillPixels(uint32_t* p, int n, uint32_t colour) {
    int i = 0;
#ifdef __SSE2__
    const __m128i c = _mm_set1_epi32(int(colour));
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), c);
#endif
    for (; i < n; i++) p[i] = colour;
}

void PortStreamPixels(uint32_t* to, const uint32_t* from, int n) {
    int i = 0;
#ifdef __SSE2__
    // Streaming stores need a 16-byte aligned address, so up to three pixels are copied singly
    // first.
    for (; i < n && (reinterpret_cast<uintptr_t>(to + i) & 15) != 0; i++) to[i] = from[i];
    for (; i + 4 <= n; i += 4)
        _mm_stream_si128(reinterpret_cast<__m128i*>(to + i),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
    // Streamed stores are weakly ordered; the fence makes them visible before any later store.
    _mm_sfence();
#endif
    for (; i < n; i++) to[i] = from[i];
}

void PortDirectSet(const PortDirect* d) { sCurrent = d; }
const PortDirect* PortDirectCurrent() { return sCurrent; }

uint32_t* PortDirectRow(const PortDirect& d, int y) {
    SDL_RenderFlush(d.renderer);
    return d.px + size_t(y) * d.pitch;
}

bool PortDirectFillArea(const PortDirect& d, float x, float y, float w, float h, SDL_Rect* area) {
    const int x0 = int(x), y0 = int(y);
    // The far edge comes from the unclipped start: x = -2.5, w = 10 gives x0 = -2, x1 = 8, so
    // columns 0 to 7 remain.
    const int x1 = std::min(x0 + std::max(int(w), 1), d.w), y1 = std::min(y0 + std::max(int(h), 1), d.h);
    *area = {std::max(x0, 0), std::max(y0, 0), 0, 0};
    area->w = x1 - area->x;
    area->h = y1 - area->y;
    return area->w > 0 && area->h > 0;
}

void PortDirectFill(const PortDirect& d, float x, float y, float w, float h, uint32_t colour) {
    SDL_Rect a;
    if (!PortDirectFillArea(d, x, y, w, h, &a)) return;
    for (int row = a.y; row < a.y + a.h; row++) PortFillPixels(PortDirectRow(d, row) + a.x, a.w, colour & 0xFFFFFFu);
}
