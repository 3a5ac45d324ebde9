// Mostly clear layers on SDL's software renderer without its slow scaled blend.
#include "video/present_hud.h"

#include <algorithm>
#include <vector>

#ifdef __SSE2__
#include <immintrin.h>
#endif

#include "port/ppu.h"
#include "video/present_direct.h"
#include "video/present_scale.h"

// One layer row into a band's column marks: `cols` ORs the pixels (an
// occupied column has an alpha), `soft` marks a half-clear one.
static void MarkColumns(const uint32_t* row, int w, uint32_t* cols, uint32_t* soft) {
    int x = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128(), opaque = _mm_set1_epi32(255);
    for (; x + 4 <= w; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        const __m128i a = _mm_srli_epi32(p, 24);
        const __m128i whole = _mm_or_si128(_mm_cmpeq_epi32(a, zero), _mm_cmpeq_epi32(a, opaque));
        auto* c = reinterpret_cast<__m128i*>(cols + x);
        auto* h = reinterpret_cast<__m128i*>(soft + x);
        _mm_storeu_si128(c, _mm_or_si128(_mm_loadu_si128(c), p));
        _mm_storeu_si128(h, _mm_or_si128(_mm_loadu_si128(h), _mm_andnot_si128(whole, _mm_set1_epi32(1))));
    }
#endif
    for (; x < w; x++) {
        cols[x] |= row[x];
        soft[x] |= uint32_t((row[x] >> 24) - 1 < 0xFE);
    }
}

// Span rows [y0, y0 + h) x [x0, x0 + w) of the layer scaled by s straight
// into the window at `to`: an opaque pixel's colour, a clear one nothing, as
// SDL's blended 1:1 copy gives.
static void WriteSpan(const PortDirect& t, const uint32_t* buf, int lw, const SDL_Rect& span, int s, int toX, int toY) {
    SDL_RenderFlush(t.renderer);
    // The window's rows were streamed past the caches: all the span's lines
    // asked for at once rather than missed one by one.
    const int n = span.w * s;
    for (int y = 0; y < span.h * s; y++) {
        const uint32_t* to = t.px + size_t(toY + y) * t.pitch + toX;
        for (int x = 0; x < n + 15; x += 16) __builtin_prefetch(to + std::min(x, n - 1), 1);
    }
    for (int y = span.y; y < span.y + span.h; y++) {
        const uint32_t* row = buf + size_t(y) * lw + span.x;
        uint32_t* to = t.px + size_t(toY + (y - span.y) * s) * t.pitch + toX;
        if (s == 2) {
            // Both window rows in one pass over the layer row.
            uint32_t* below = to + t.pitch;
            for (int x = 0; x < span.w; x++)
                if (const uint32_t p = row[x]; p >> 24) {
                    to[2 * x] = to[2 * x + 1] = p;
                    below[2 * x] = below[2 * x + 1] = p;
                }
            continue;
        }
        for (int i = 0; i < s; i++, to += t.pitch)
            for (int x = 0; x < span.w; x++)
                if (const uint32_t p = row[x]; p >> 24)
                    for (int k = 0; k < s; k++) to[x * s + k] = p;
    }
}

// The layer's texture scaled by `s` to `d`. Most of the layer is clear, and SDL's
// software renderer blends a scaled copy pixel by pixel, so there only the
// occupied spans of each band of rows are drawn; a clear pixel leaves the
// window as it was, and a span maps its pixels exactly as the whole copy does
// while nothing is clipped. A span of clear and opaque pixels only is scaled
// by our own repeat into a staging texture and copied at its size, which SDL
// does quickly; SDL rounds a half-clear pixel differently there, so a span
// holding one keeps the scaled copy.
void PortDrawLayerSpans(SDL_Renderer* r, PortLayerStaging* st, SDL_Texture* tex, const uint32_t* buf, int hw, int hh,
                        int s, const SDL_Rect& d, int W, int H, const int* rows, const uint64_t* groupsOf) {
    SDL_RendererInfo info;
    const bool software = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    const PortDirect* t = PortDirectCurrent();
    const bool straight = t && t->renderer == r && t->w == W && t->h == H;
    if (software && !straight && (!st->tex || st->w != d.w || st->h != d.h)) {
        if (st->tex) SDL_DestroyTexture(st->tex);
        st->tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, d.w, d.h);
        st->w = d.w;
        st->h = d.h;
        if (st->tex) SDL_SetTextureBlendMode(st->tex, SDL_BLENDMODE_BLEND);
    }
    SDL_Texture* staging = st->tex;
    void* pixels = nullptr;
    int pitch = 0;
    if (!software || d.x < 0 || d.y < 0 || d.x + d.w > W || d.y + d.h > H ||
        (!straight && (!staging || SDL_LockTexture(staging, nullptr, &pixels, &pitch) != 0))) {
        SDL_UpdateTexture(tex, nullptr, buf, hw * 4);
        SDL_RenderCopy(r, tex, nullptr, &d);
        return;
    }
    constexpr int kBand = 8, kGap = 16;
    struct Span {
        SDL_Rect src;
        bool soft;  // holds a half-clear pixel
    };
    static std::vector<uint32_t> cols;
    static std::vector<uint32_t> soft;
    static std::vector<Span> spans;
    cols.resize(size_t(hw));
    soft.resize(size_t(hw));
    spans.clear();
    for (int y0 = 0; y0 < hh; y0 += kBand) {
        const int bh = std::min(kBand, hh - y0);
        // The band's columns that may hold pixels: all clear beside them.
        int x0 = 0, x1 = hw;
        if (rows) {
            x0 = hw;
            x1 = 0;
            for (int y = y0; y < y0 + bh; y++) {
                x0 = std::min(x0, std::max(rows[2 * y], 0));
                x1 = std::max(x1, std::min(rows[2 * y + 1], hw));
            }
            if (x0 >= x1) continue;
        }
        // Within those, only the groups of columns the layer drew in.
        uint64_t groups = ~0ull;
        if (rows && groupsOf) {
            groups = 0;
            for (int y = y0; y < y0 + bh; y++) groups |= groupsOf[y];
        }
        for (int g = 0; g < 64 && groups >> g;) {
            if (!(groups >> g & 1)) {
                g++;
                continue;
            }
            int e = g;
            while (e < 64 && (groups >> e & 1)) e++;
            const int a = std::max(x0, groupsOf ? g * kPortHudGroup : x0);
            const int b = std::min(x1, groupsOf && e < 64 ? e * kPortHudGroup : x1);
            g = e;
            if (a >= b) continue;
            std::fill(cols.begin() + a, cols.begin() + b, 0u);
            std::fill(soft.begin() + a, soft.begin() + b, 0u);
            for (int y = y0; y < y0 + bh; y++)
                MarkColumns(buf + size_t(y) * hw + a, b - a, cols.data() + a, soft.data() + a);
            int x = a;
            while (x < b) {
                while (x < b && !(cols[size_t(x)] >> 24)) x++;
                if (x == b) break;
                int start = x, end = x, gap = 0;
                bool half = false;
                for (; x < b && gap < kGap; x++) {
                    half = half || soft[size_t(x)] != 0;
                    if (cols[size_t(x)] >> 24) {
                        end = x + 1;
                        gap = 0;
                    } else {
                        gap++;
                    }
                }
                spans.push_back({{start, y0, end - start, bh}, half});
                if (!half && !straight)
                    PortRepeatScale(buf + size_t(y0) * hw + start, hw, end - start, bh, s,
                                    static_cast<uint32_t*>(pixels) + size_t(y0 * s) * (pitch / 4) + start * s,
                                    pitch / 4);
                x = end;
            }
        }
    }
    if (!straight) SDL_UnlockTexture(staging);
    for (const Span& span : spans) {
        const SDL_Rect& src = span.src;
        const SDL_Rect dst = {d.x + src.x * s, d.y + src.y * s, src.w * s, src.h * s};
        if (span.soft) {
            // Only the span is drawn from the texture: only it is uploaded.
            SDL_UpdateTexture(tex, &src, buf + size_t(src.y) * hw + src.x, hw * 4);
            SDL_RenderCopy(r, tex, &src, &dst);
        } else if (straight) {
            WriteSpan(*t, buf, hw, src, s, dst.x, dst.y);
        } else {
            const SDL_Rect scaled = {src.x * s, src.y * s, src.w * s, src.h * s};
            SDL_RenderCopy(r, staging, &scaled, &dst);
        }
    }
}
