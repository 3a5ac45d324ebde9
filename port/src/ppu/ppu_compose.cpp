// Picture renderer: windows, colour effects and the composition of a line.
#include <cstring>

#ifdef __SSE2__
#include <immintrin.h>
#endif

#include "gba/io_reg.h"
#include "ppu/ppu_internal.h"
#include "ppu/wideview_state.h"

uint16_t Blend(uint16_t a, uint16_t b, int ea, int eb) {
    // The three channels side by side in one word (red 0-4, blue 10-14, green
    // 21-25), so one multiply serves all three; none can carry into the next.
    uint32_t pa = (a | uint32_t(a) << 16) & 0x03E07C1Fu;
    uint32_t pb = (b | uint32_t(b) << 16) & 0x03E07C1Fu;
    uint32_t s = (pa * uint32_t(ea) + pb * uint32_t(eb)) >> 4;
    // Each channel's integer part is now 6 bits at its old place; the top
    // bit means "above 31".
    uint32_t over = (s & 0x04008020u) >> 5;
    uint32_t v = (s & 0x03E07C1Fu) | over * 31;
    return uint16_t((v | v >> 16) & 0x7FFF);
}

uint16_t Brighten(uint16_t c, int ey) {
    int r = c & 31, g = (c >> 5) & 31, b = (c >> 10) & 31;
    r += ((31 - r) * ey) >> 4;
    g += ((31 - g) * ey) >> 4;
    b += ((31 - b) * ey) >> 4;
    return uint16_t(r | g << 5 | b << 10);
}

uint16_t Darken(uint16_t c, int ey) {
    int r = c & 31, g = (c >> 5) & 31, b = (c >> 10) & 31;
    r -= (r * ey) >> 4;
    g -= (g * ey) >> 4;
    b -= (b * ey) >> 4;
    return uint16_t(r | g << 5 | b << 10);
}

struct WinSpanT {
    int a, b, wrapped;
};

// The span of a WINxH/WINxV register. A span from 0 to the limit covers the
// whole canvas in that axis; any other span stays where the GBA puts it.
static WinSpanT WinSpan(uint16_t reg, int limit, int lo, int hi) {
    int e = reg & 0xFF, s = reg >> 8;
    if (e > limit) {
        e = limit;  // an end past the edge acts as the edge, never wrapping
    } else if (s > e) {
        return {s, e, 1};
    }
    if (s == 0 && e == limit) return {lo, hi, 0};
    return {s, e, 0};
}

static bool InWin(int v, WinSpanT sp, int limit, int lo, int hi) {
    if (!sp.wrapped) return sp.a <= v && v < sp.b;
    return (sp.a <= v && v < hi) || (lo <= v && v < sp.b) || (v >= limit && sp.a >= limit);
}

// Sets the mask over GBA columns [a, b), clipped to the view and the canvas.
static void FillWin(int a, int b, uint8_t m) {
    PpuLine& L = PpuLineState();
    const int ox = gPortScreen.originX;
    if (a < sLeft) a = sLeft;
    if (b > sRight) b = sRight;
    a += ox;
    b += ox;
    if (a < 0) a = 0;
    if (b > gPortScreen.width) b = gPortScreen.width;
    if (a < b) memset(L.winMask + a, m, b - a);
}

void BuildWindows(int gy, uint16_t dispcnt) {
    PpuLine& L = PpuLineState();
    const int width = gPortScreen.width;
    if (!(dispcnt & 0xE000)) {
        memset(L.winMask, 0x3F, width);
        return;
    }
    uint16_t winin = REG_WININ, winout = REG_WINOUT;
    memset(L.winMask, winout & 0x3F, width);
    if (dispcnt & 0x8000) {
        uint8_t m = (winout >> 8) & 0x3F;
        for (int x = 0; x < width; x++)
            if (L.objWin[x]) L.winMask[x] = m;
    }
    // Window 1 first so that window 0 wins where they overlap.
    for (int w = 1; w >= 0; w--) {
        if (!(dispcnt & (0x2000 << w))) continue;
        WinSpanT v = WinSpan(REG16(REG_OFFSET_WIN0V + 2 * w), 160, sTop, sBottom);
        if (!InWin(gy, v, 160, sTop, sBottom)) continue;
        WinSpanT h = WinSpan(REG16(REG_OFFSET_WIN0H + 2 * w), 240, sLeft, sRight);
        uint8_t m = (winin >> (8 * w)) & 0x3F;
        if (!h.wrapped) {
            FillWin(h.a, h.b, m);
        } else {
            FillWin(h.a, sRight, m);
            FillWin(sLeft, h.b, m);
            if (h.a >= 240) FillWin(240, sRight, m);
        }
    }
}

// A composed layer pixel: colour in bits 0-14, layer in 16-18, priority in
// 20-22 (the backdrop counts as 4), semi-transparent object in bit 24, the
// layer is a first target of an active effect in 25, a second target in 26.
#define PIX_LAYER(v) (((v) >> 16) & 7)
#define PIX_PRIO(v) (((v) >> 20) & 7)
#define PIX_SEMI (1u << 24)
#define PIX_FIRST (1u << 25)
#define PIX_SECOND (1u << 26)

struct ComposeState {
    int order[4];
    int n;
    uint16_t bldcnt;
    int eva, evb, evy, effect;
    uint16_t backdrop;
    int blackout;
    bool anyFirst;  // a background or the backdrop is a first target of an effect
};

static void ComposeSetup(ComposeState* st, const int* bgOn, const int* bgPrio) {
    const PpuLine& L = PpuLineState();
    int overlay = ExtOverlayActive();
    uint32_t panel = ExtPanelBgs();
    st->n = 0;
    // Front to back: lower priority value first, then lower background number.
    // A line with an empty span is clear all through: left out.
    for (int p = 0; p < 4; p++)
        for (int b = 0; b < 4; b++)
            if (bgOn[b] && bgPrio[b] == p && !(overlay && (panel >> b & 1)) && L.bgSpan[b][0] < L.bgSpan[b][1])
                st->order[st->n++] = b;
    st->bldcnt = REG_BLDCNT;
    uint16_t alpha = REG_BLDALPHA;
    st->eva = alpha & 31;
    st->evb = (alpha >> 8) & 31;
    st->evy = REG_BLDY & 31;
    if (st->eva > 16) st->eva = 16;
    if (st->evb > 16) st->evb = 16;
    if (st->evy > 16) st->evy = 16;
    st->effect = (st->bldcnt >> 6) & 3;
    uint32_t layers = 1u << LAYER_BD;
    for (int i = 0; i < st->n; i++) layers |= 1u << st->order[i];
    st->anyFirst = st->effect != 0 && (st->bldcnt & layers);
    st->backdrop = PlttBase()[0] & 0x7FFF;
    // With the spotlight on over a panel drawn in the overlay, the main
    // picture is black (without the overlay the panel is the main picture).
    st->blackout = ExtSpotlight() && (ExtScreenBgMask() & 2) && ExtOverlayActive();
}

// Target bits of a layer's pixels for this line.
static inline uint32_t TargetBits(const ComposeState& st, int layer) {
    uint32_t v = 0;
    if (st.effect && (st.bldcnt >> layer & 1)) v |= PIX_FIRST;
    if (st.bldcnt >> (8 + layer) & 1) v |= PIX_SECOND;
    return v;
}

// The final colour of a pixel from its front and second layers.
static inline uint16_t Resolve(const ComposeState& st, int mask, uint32_t top, uint32_t second) {
    uint16_t fc = uint16_t(top & 0x7FFF);
    // A semi-transparent sprite blends with a second target whatever the
    // window, the first targets and the effect say.
    if ((top & PIX_SEMI) && (second & PIX_SECOND)) return Blend(fc, uint16_t(second & 0x7FFF), st.eva, st.evb);
    if (!(top & PIX_FIRST) || !(mask & 0x20)) return fc;
    switch (st.effect) {
        case 1:
            if (second & PIX_SECOND) return Blend(fc, uint16_t(second & 0x7FFF), st.eva, st.evb);
            return fc;
        case 2: return Brighten(fc, st.evy);
        default: return Darken(fc, st.evy);
    }
}

// 15-bit colour to the canvas pixel: the colour table's entry, computed
// directly (so that it vectorises) while the table has no colour correction.
static inline uint32_t Expand(uint32_t c) {
    uint32_t v = (c & 31) << 19 | ((c >> 5) & 31) << 11 | ((c >> 10) & 31) << 3;
    return 0xFF000000u | v | ((v >> 5) & 0x070707u);
}

#ifdef __SSE2__
#pragma GCC diagnostic ignored "-Wpsabi"
// Expand of eight colours in 32-bit lanes.
__attribute__((target("avx2"))) static inline __m256i ExpandAvx2(__m256i c) {
    const __m256i r = _mm256_and_si256(_mm256_slli_epi32(c, 19), _mm256_set1_epi32(0xF80000));
    const __m256i g = _mm256_and_si256(_mm256_slli_epi32(c, 6), _mm256_set1_epi32(0xF800));
    const __m256i b = _mm256_and_si256(_mm256_srli_epi32(c, 7), _mm256_set1_epi32(0xF8));
    const __m256i v = _mm256_or_si256(_mm256_or_si256(r, g), b);
    const __m256i low = _mm256_and_si256(_mm256_srli_epi32(v, 5), _mm256_set1_epi32(0x070707));
    return _mm256_or_si256(_mm256_or_si256(v, low), _mm256_set1_epi32(int32_t(0xFF000000u)));
}

// The direct row of N backgrounds (front first) over columns [xl, xr), 16
// columns at a time in 16-bit lanes: the front opaque colour, else the
// backdrop inside the world and black outside. Returns where it stopped.
template <int N>
__attribute__((target("avx2"))) static int DirectRowAvx2(const uint16_t* const* lines, const uint8_t* inWorld,
                                                         uint32_t backdrop, int xl, int xr, uint32_t* out) {
    const __m256i bd = _mm256_set1_epi16(int16_t(backdrop)), zero = _mm256_setzero_si256();
    int x = xl;
    for (; x + 16 <= xr; x += 16) {
        const __m256i in = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(inWorld + x)));
        __m256i t = _mm256_andnot_si256(_mm256_cmpeq_epi16(in, zero), bd);
        for (int i = N - 1; i >= 0; i--) {
            const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lines[i] + x));
            t = _mm256_blendv_epi8(c, t, _mm256_srai_epi16(c, 15));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                            ExpandAvx2(_mm256_cvtepu16_epi32(_mm256_castsi256_si128(t))));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x + 8),
                            ExpandAvx2(_mm256_cvtepu16_epi32(_mm256_extracti128_si256(t, 1))));
    }
    return x;
}
#endif

// Paints the backgrounds back to front, keeping each pixel's two front layers.
// All n backgrounds in one pass, back to front (no windows): each background
// line outside its span is transparent, so reading it whole is exact.
// With `direct`, a plain row: the front colours go straight to the canvas.
template <int N>
static PPU_INLINE void PaintFused(const uint16_t* const* lines, const uint32_t* tags, uint32_t backdrop, uint32_t bdTag,
                                  int xl, int xr, uint32_t* direct) {
    PpuLine& L = PpuLineState();
    if (direct) {
#ifdef __SSE2__
        static const bool avx2 = __builtin_cpu_supports("avx2");
        if (avx2) xl = DirectRowAvx2<N>(lines, L.inWorld, backdrop, xl, xr, direct);
#endif
        for (int x = xl; x < xr; x++) {
            uint32_t t = (L.inWorld[x] ? backdrop : 0) | bdTag;
            for (int i = N - 1; i >= 0; i--) {
                uint32_t c = lines[i][x];
                uint32_t on = 0u - ((c >> 15) ^ 1);
                t = ((c | tags[i]) & on) | (t & ~on);
            }
            direct[x] = Expand(t & 0x7FFF);
        }
        return;
    }
    for (int x = xl; x < xr; x++) {
        uint32_t t = (L.inWorld[x] ? backdrop : 0) | bdTag, s2 = t;
        for (int i = N - 1; i >= 0; i--) {
            uint32_t c = lines[i][x];
            uint32_t on = 0u - ((c >> 15) ^ 1);
            s2 = (t & on) | (s2 & ~on);
            t = ((c | tags[i]) & on) | (t & ~on);
        }
        L.pixTop[x] = t;
        L.pixSecond[x] = s2;
    }
}

// Whether every shown background's span covers [xl, xr) (one pass over them all).
static PPU_INLINE bool Fusable(const ComposeState& st, int xl, int xr) {
    PpuLine& L = PpuLineState();
    bool fused = st.n > 0;
    for (int i = 0; i < st.n && fused; i++) fused = L.bgSpan[st.order[i]][0] <= xl && L.bgSpan[st.order[i]][1] >= xr;
    return fused;
}

static inline bool ObjBlockAt(const PpuLine& L, int x) {
    const int k = x / kObjBlock;
    return L.objBlocks[k >> 6] >> (k & 63) & 1;
}

// Returns whether the row went straight to `direct` (only in the one pass).
static PPU_INLINE bool PaintBackgrounds(const ComposeState& st, const int* bgPrio, int xl, int xr, bool windows,
                                        uint32_t* direct) {
    PpuLine& L = PpuLineState();
    const uint32_t bdTag = uint32_t(LAYER_BD) << 16 | 4u << 20 | TargetBits(st, LAYER_BD);
    // One pass over all backgrounds, unless their spans are narrower than
    // the stretch (wide frames), where a pass per background reads less.
    if (!windows && Fusable(st, xl, xr)) {
        const uint16_t* lines[4];
        uint32_t tags[4];
        for (int i = 0; i < st.n; i++) {
            int b = st.order[i];
            lines[i] = L.bgLine[b];
            tags[i] = uint32_t(b) << 16 | uint32_t(bgPrio[b]) << 20 | TargetBits(st, b);
        }
        switch (st.n) {
            case 1: PaintFused<1>(lines, tags, st.backdrop, bdTag, xl, xr, direct); break;
            case 2: PaintFused<2>(lines, tags, st.backdrop, bdTag, xl, xr, direct); break;
            case 3: PaintFused<3>(lines, tags, st.backdrop, bdTag, xl, xr, direct); break;
            default: PaintFused<4>(lines, tags, st.backdrop, bdTag, xl, xr, direct); break;
        }
        return direct != nullptr;
    }
    for (int x = xl; x < xr; x++) {
        uint32_t bd = (L.inWorld[x] ? st.backdrop : 0) | bdTag;
        L.pixTop[x] = L.pixSecond[x] = bd;
    }
    for (int i = st.n - 1; i >= 0; i--) {
        const int b = st.order[i];
        const uint16_t* line = L.bgLine[b];
        const uint32_t tag = uint32_t(b) << 16 | uint32_t(bgPrio[b]) << 20 | TargetBits(st, b);
        int x0 = L.bgSpan[b][0] > xl ? L.bgSpan[b][0] : xl, x1 = L.bgSpan[b][1] < xr ? L.bgSpan[b][1] : xr;
        // Written without branches so that the loops vectorise.
        if (!windows) {
            for (int x = x0; x < x1; x++) {
                uint32_t c = line[x], t = L.pixTop[x];
                bool on = !(c & PPU_CLEAR);
                L.pixSecond[x] = on ? t : L.pixSecond[x];
                L.pixTop[x] = on ? (c | tag) : t;
            }
        } else {
            for (int x = x0; x < x1; x++) {
                uint32_t c = line[x], t = L.pixTop[x];
                uint32_t on = 0u - (((c >> 15) ^ 1) & (uint32_t(L.winMask[x]) >> b) & 1);
                L.pixSecond[x] = (t & on) | (L.pixSecond[x] & ~on);
                L.pixTop[x] = ((c | tag) & on) | (t & ~on);
            }
        }
    }
    return false;
}

// Inserts the sprite pixels by priority (a sprite wins ties with a background);
// marks the columns where the sprite became one of the two front layers.
static PPU_INLINE bool PaintObjects(const ComposeState& st, int xl, int xr) {
    PpuLine& L = PpuLineState();
    const uint32_t objTag = uint32_t(LAYER_OBJ) << 16 | TargetBits(st, LAYER_OBJ);
    uint32_t any = 0;
    for (int x = xl; x < xr; x++) {
        uint32_t w = L.objPix[x];
        uint32_t oc = ObjPixColour(w), op = ObjPixPrio(w);
        uint32_t t = L.pixTop[x], s2 = L.pixSecond[x];
        uint32_t v = oc | objTag | op << 20 | ObjPixSemi(w) << 24;
        // Bit masks rather than branches, so that the loop vectorises.
        uint32_t present = ((oc >> 15) ^ 1) & (uint32_t(L.winMask[x]) >> 4) & 1;
        uint32_t front = present & uint32_t(op <= PIX_PRIO(t));
        uint32_t middle = present & (front ^ 1) & uint32_t(op <= PIX_PRIO(s2));
        uint32_t mf = 0u - front, mm = 0u - middle;
        L.pixSecond[x] = (t & mf) | (v & mm) | (s2 & ~(mf | mm));
        L.pixTop[x] = (v & mf) | (t & ~mf);
        any |= front | middle;
    }
    return any != 0;
}

// What the HD layers need to know of row y: the front background and
// sprite of each column, and where a docked message window shows.
static void RecordOcclusion(int y, const int* bgOn, int x0, int x1) {
    PpuLine& L = PpuLineState();
    const size_t at = size_t(y) * gPortScreen.width;
    uint8_t *ob = sOccBg + at, *obl = sOccBgLayer + at, *msg = sMsgMask + at;
    uint16_t* oo = sOccObj + at;
    int docked[4], anyDocked = 0;
    for (int b = 0; b < 4; b++) anyDocked |= docked[b] = bgOn[b] && sBgDockedLatched[b];
    for (int x = x0; x < x1; x++) {
        const int mask = L.winMask[x];
        int d = 0;
        for (int b = 0; anyDocked && b < 4 && !d; b++)
            d = docked[b] && (mask >> b & 1) && !(L.bgLine[b][x] & PPU_CLEAR);
        msg[x] = uint8_t(d);
        if (!(mask & 0x10) || (d && sHudLayer)) {
            ob[x] = obl[x] = 0;
            oo[x] = 0;
            continue;
        }
        const uint32_t t = L.pixTop[x];
        const bool bg = PIX_LAYER(t) < 4;
        ob[x] = uint8_t(bg ? PIX_PRIO(t) : 4);
        obl[x] = uint8_t(bg ? PIX_LAYER(t) : 4);
        const uint32_t w = L.objPix[x];
        oo[x] = (ObjPixColour(w) & PPU_CLEAR) ? 0xFFFF : uint16_t(ObjPixPrio(w) * 128 + ObjPixIndex(w));
    }
}

// The record of row y where it is kept: the whole row, or its marked blocks.
static void RecordRow(int y, const int* bgOn, int x0, int x1) {
    if (sOccWhole) {
        RecordOcclusion(y, bgOn, x0, x1);
        return;
    }
    const uint8_t* blocks = sOccHudBlock[y];
    for (int k = x0 / kOccBlock; k * kOccBlock < x1;) {
        if (!blocks[k]) {
            k++;
            continue;
        }
        int e = k;
        while (e * kOccBlock < x1 && blocks[e]) e++;
        const int a = k * kOccBlock > x0 ? k * kOccBlock : x0, b = e * kOccBlock < x1 ? e * kOccBlock : x1;
        RecordOcclusion(y, bgOn, a, b);
        k = e;
    }
}

static PPU_INLINE void ConvertRow(uint32_t* row, int xl, int xr) {
    PpuLine& L = PpuLineState();
    if (sLutMode == 0) {
        for (int x = xl; x < xr; x++) row[x] = Expand(L.colour[x]);
    } else {
        for (int x = xl; x < xr; x++) row[x] = sColorLut[L.colour[x]];
    }
}

static inline uint32_t ConvertPixel(uint16_t c) { return sLutMode == 0 ? Expand(c) : sColorLut[c]; }

static PPU_INLINE void ResolveRow(const ComposeState& st, uint32_t* row, int xl, int xr, bool objects) {
    PpuLine& L = PpuLineState();
    // Nothing to blend or brighten: the front colours as they are.
    bool plain = !objects && !st.anyFirst;
    if (!plain) {
        uint32_t any = 0;
        for (int x = xl; x < xr; x++) any |= L.pixTop[x];
        plain = !(any & (PIX_SEMI | PIX_FIRST));
    }
    if (plain) {
        if (sLutMode == 0) {
            for (int x = xl; x < xr; x++) row[x] = Expand(L.pixTop[x] & 0x7FFF);
        } else {
            for (int x = xl; x < xr; x++) row[x] = sColorLut[L.pixTop[x] & 0x7FFF];
        }
        return;
    }
    if (st.effect <= 1) {
        // No brightness effect: a pixel is its front colour or an alpha blend,
        // chosen without branches so that the loop vectorises.
        const uint32_t ea = uint32_t(st.eva), eb = uint32_t(st.evb);
        const uint32_t alpha = st.effect == 1;
        auto pixel = [&](int x) __attribute__((always_inline)) {
            uint32_t t = L.pixTop[x], s2 = L.pixSecond[x];
            uint32_t first = (t >> 25) & alpha & (uint32_t(L.winMask[x]) >> 5);
            uint32_t blend = (s2 >> 26) & (((t >> 24) | first) & 1);
            uint32_t ct = t & 0x7FFF, cs = s2 & 0x7FFF;
            uint32_t pa = (ct | ct << 16) & 0x03E07C1Fu, pb = (cs | cs << 16) & 0x03E07C1Fu;
            uint32_t sum = (pa * ea + pb * eb) >> 4;
            uint32_t v = (sum & 0x03E07C1Fu) | ((sum & 0x04008020u) >> 5) * 31;
            uint32_t sel = 0u - (blend & 1);
            return (((v | v >> 16) & sel) | (ct & ~sel)) & 0x7FFF;
        };
        // Without colour correction straight to the canvas, in the same pass.
        if (sLutMode == 0) {
            for (int x = xl; x < xr; x++) row[x] = Expand(pixel(x));
            return;
        }
        for (int x = xl; x < xr; x++) L.colour[x] = uint16_t(pixel(x));
    } else {
        for (int x = xl; x < xr; x++) L.colour[x] = uint16_t(L.pixTop[x] & 0x7FFF);
        for (int x = xl; x < xr; x++)
            if (L.pixTop[x] & (PIX_SEMI | PIX_FIRST))
                L.colour[x] = Resolve(st, L.winMask[x], L.pixTop[x], L.pixSecond[x]);
    }
    ConvertRow(row, xl, xr);
}

// Fills columns [x0, x1) where only the backdrop shows and no window varies
// the effects: the world's backdrop or, outside the world, black.
static PPU_INLINE void FillBackdrop(const ComposeState& st, uint32_t* row, uint32_t* mrow, int x0, int x1) {
    PpuLine& L = PpuLineState();
    if (x0 >= x1) return;
    const uint32_t bdTag = uint32_t(LAYER_BD) << 16 | 4u << 20 | TargetBits(st, LAYER_BD);
    uint32_t in = ConvertPixel(Resolve(st, 0x3F, st.backdrop | bdTag, st.backdrop | bdTag));
    uint32_t out = ConvertPixel(Resolve(st, 0x3F, bdTag, bdTag));
    for (int x = x0; x < x1; x++) row[x] = L.inWorld[x] ? in : out;
    if (mrow) memcpy(mrow + x0, row + x0, size_t(x1 - x0) * sizeof *row);
}

// A whole row in one pass where no window splits it and no brightness effect
// applies: the backgrounds' two front layers, the menu background's pixel
// from them, the sprite put in, the frame's pixel; nothing kept per column.
struct FusedRowArgs {
    const uint16_t* lines[4];  // front first
    uint32_t tags[4];
    uint32_t bdIn, bdOut;  // the backdrop inside and outside the world, tagged
    uint32_t objTag;
    uint32_t ea, eb, firstBit;  // firstBit: PIX_FIRST under alpha blending, else 0
    bool bgFirst;               // a shown background or the backdrop is a first target
};

// The alpha blend of a front and a second pixel, as ResolveRow's branchless one
// without windows.
static inline uint32_t FusedResolve(const FusedRowArgs& a, uint32_t t, uint32_t s2) {
    const uint32_t blend = (s2 >> 26) & ((t & (PIX_SEMI | a.firstBit)) != 0);
    const uint32_t ct = t & 0x7FFF, cs = s2 & 0x7FFF;
    const uint32_t pa = (ct | ct << 16) & 0x03E07C1Fu, pb = (cs | cs << 16) & 0x03E07C1Fu;
    const uint32_t sum = (pa * a.ea + pb * a.eb) >> 4;
    const uint32_t v = (sum & 0x03E07C1Fu) | ((sum & 0x04008020u) >> 5) * 31;
    return blend ? (v | v >> 16) & 0x7FFF : ct;
}

template <int N, bool Menu>
static PPU_INLINE void FusedPixels(const FusedRowArgs& a, const PpuLine& L, int xl, int xr, uint32_t* row,
                                   uint32_t* mrow) {
    for (int x = xl; x < xr; x++) {
        uint32_t t = L.inWorld[x] ? a.bdIn : a.bdOut, s2 = t;
        for (int i = N - 1; i >= 0; i--) {
            const uint32_t c = a.lines[i][x];
            if (!(c & PPU_CLEAR)) {
                s2 = t;
                t = c | a.tags[i];
            }
        }
        if (Menu) mrow[x] = Expand(FusedResolve(a, t, s2));
        const uint32_t w = L.objPix[x], op = ObjPixPrio(w);
        if (!(w & PPU_CLEAR)) {
            const uint32_t v = (w & 0x7FFF) | a.objTag | op << 20 | ObjPixSemi(w) << 24;
            if (op <= PIX_PRIO(t)) {
                s2 = t;
                t = v;
            } else if (op <= PIX_PRIO(s2)) {
                s2 = v;
            }
        }
        row[x] = Expand(FusedResolve(a, t, s2));
    }
}

#ifdef __SSE2__
__attribute__((target("avx2"))) static inline __m256i FusedResolveAvx2(const FusedRowArgs& a, __m256i t, __m256i s2) {
    const __m256i zero = _mm256_setzero_si256(), spread = _mm256_set1_epi32(0x03E07C1F);
    const __m256i second = _mm256_cmpeq_epi32(_mm256_and_si256(s2, _mm256_set1_epi32(PIX_SECOND)), zero);
    const __m256i first = _mm256_cmpeq_epi32(_mm256_and_si256(t, _mm256_set1_epi32(int32_t(PIX_SEMI | a.firstBit))),
                                             zero);
    const __m256i keep = _mm256_or_si256(second, first);  // all ones: no blend
    const __m256i ct = _mm256_and_si256(t, _mm256_set1_epi32(0x7FFF)),
                  cs = _mm256_and_si256(s2, _mm256_set1_epi32(0x7FFF));
    const __m256i pa = _mm256_and_si256(_mm256_or_si256(ct, _mm256_slli_epi32(ct, 16)), spread);
    const __m256i pb = _mm256_and_si256(_mm256_or_si256(cs, _mm256_slli_epi32(cs, 16)), spread);
    const __m256i sum = _mm256_srli_epi32(_mm256_add_epi32(_mm256_mullo_epi32(pa, _mm256_set1_epi32(int32_t(a.ea))),
                                                           _mm256_mullo_epi32(pb, _mm256_set1_epi32(int32_t(a.eb)))),
                                          4);
    const __m256i over = _mm256_srli_epi32(_mm256_and_si256(sum, _mm256_set1_epi32(0x04008020)), 5);
    const __m256i v = _mm256_or_si256(_mm256_and_si256(sum, spread),
                                      _mm256_sub_epi32(_mm256_slli_epi32(over, 5), over));
    const __m256i blended = _mm256_and_si256(_mm256_or_si256(v, _mm256_srli_epi32(v, 16)), _mm256_set1_epi32(0x7FFF));
    return _mm256_blendv_epi8(blended, ct, keep);
}

// The same, eight columns at a time; returns where it stopped.
template <int N, bool Menu>
__attribute__((target("avx2"))) static int FusedRowAvx2(const FusedRowArgs& a, const PpuLine& L, int xl, int xr,
                                                        uint32_t* row, uint32_t* mrow) {
    const __m256i zero = _mm256_setzero_si256(), clear = _mm256_set1_epi32(PPU_CLEAR), seven = _mm256_set1_epi32(7);
    const __m256i bdIn = _mm256_set1_epi32(int32_t(a.bdIn)), bdOut = _mm256_set1_epi32(int32_t(a.bdOut));
    const __m256i objTag = _mm256_set1_epi32(int32_t(a.objTag)), semiBit = _mm256_set1_epi32(PIX_SEMI);
    __m256i tags[N];
    for (int i = 0; i < N; i++) tags[i] = _mm256_set1_epi32(int32_t(a.tags[i]));
    int x = xl;
    for (; x + 8 <= xr; x += 8) {
        const __m256i in = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(L.inWorld + x)));
        __m256i t = _mm256_blendv_epi8(bdIn, bdOut, _mm256_cmpeq_epi32(in, zero)), s2 = t;
        for (int i = N - 1; i >= 0; i--) {
            const __m256i c = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a.lines[i] + x)));
            const __m256i on = _mm256_cmpeq_epi32(_mm256_and_si256(c, clear), zero);
            s2 = _mm256_blendv_epi8(s2, t, on);
            t = _mm256_blendv_epi8(t, _mm256_or_si256(c, tags[i]), on);
        }
        if (Menu) _mm256_storeu_si256(reinterpret_cast<__m256i*>(mrow + x), ExpandAvx2(FusedResolveAvx2(a, t, s2)));
        const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(L.objPix + x));
        const __m256i op = _mm256_srli_epi32(w, 29);
        const __m256i v = _mm256_or_si256(
            _mm256_or_si256(_mm256_and_si256(w, _mm256_set1_epi32(0x7FFF)), objTag),
            _mm256_or_si256(_mm256_slli_epi32(op, 20), _mm256_and_si256(_mm256_slli_epi32(w, 8), semiBit)));
        const __m256i present = _mm256_cmpeq_epi32(_mm256_and_si256(w, clear), zero);
        const __m256i pt = _mm256_and_si256(_mm256_srli_epi32(t, 20), seven);
        const __m256i ps = _mm256_and_si256(_mm256_srli_epi32(s2, 20), seven);
        const __m256i front = _mm256_andnot_si256(_mm256_cmpgt_epi32(op, pt), present);
        const __m256i middle = _mm256_andnot_si256(_mm256_or_si256(front, _mm256_cmpgt_epi32(op, ps)), present);
        s2 = _mm256_blendv_epi8(_mm256_blendv_epi8(s2, v, middle), t, front);
        t = _mm256_blendv_epi8(t, v, front);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x), ExpandAvx2(FusedResolveAvx2(a, t, s2)));
    }
    return x;
}

// The 16-bit tag of FusedRowFrontAvx2's background pixels: bit 0 second
// target, bits 13-15 the priority (the backdrop's as 3, which no sprite loses
// to) plus one, so that with the colour below it a sprite word smaller than
// the tag's top bits is in front.
static inline int16_t FrontTag(uint32_t t) {
    const uint32_t prio = PIX_PRIO(t) < 3 ? PIX_PRIO(t) : 3;
    return int16_t((prio + 1) << 13 | ((t & PIX_SECOND) ? 1 : 0));
}

struct FrontConsts {
    __m256i colour, prio, spread, over, ea, eb;
    bool objFirst, saturate;
};

// Eight columns of FusedRowFrontAvx2: bg the background colours and tags, w
// the sprite words.
__attribute__((target("avx2"))) static inline void FrontColumnsAvx2(const FrontConsts& k, __m256i bg, __m256i w,
                                                                    uint32_t* row, uint32_t* mrow) {
    if (mrow) _mm256_storeu_si256(reinterpret_cast<__m256i*>(mrow), ExpandAvx2(bg));
    const __m256i lim = _mm256_and_si256(bg, k.prio);
    const __m256i behind = _mm256_cmpeq_epi32(_mm256_min_epu32(w, lim), lim);
    const __m256i oc = _mm256_and_si256(w, k.colour), bc = _mm256_and_si256(bg, k.colour);
    // Bit 16: the background is a second target (and the sprite semi-transparent).
    const __m256i blend = k.objFirst ? bg : _mm256_and_si256(bg, w);
    const __m256i pa = _mm256_and_si256(_mm256_or_si256(oc, _mm256_slli_epi32(oc, 16)), k.spread);
    const __m256i pb = _mm256_and_si256(_mm256_or_si256(bc, _mm256_slli_epi32(bc, 16)), k.spread);
    __m256i v = _mm256_srli_epi32(_mm256_add_epi32(_mm256_mullo_epi32(pa, k.ea), _mm256_mullo_epi32(pb, k.eb)), 4);
    // A channel above 31 only where the two factors add up to more than 16.
    if (k.saturate) {
        const __m256i o = _mm256_srli_epi32(_mm256_and_si256(v, k.over), 5);
        v = _mm256_or_si256(_mm256_and_si256(v, k.spread), _mm256_sub_epi32(_mm256_slli_epi32(o, 5), o));
    } else {
        v = _mm256_and_si256(v, k.spread);
    }
    // Expand reads bits 0-14 only: the green left at 21-25 does no harm.
    v = _mm256_or_si256(v, _mm256_srli_epi32(v, 16));
    const __m256i front = _mm256_castps_si256(_mm256_blendv_ps(_mm256_castsi256_ps(oc), _mm256_castsi256_ps(v),
                                                               _mm256_castsi256_ps(_mm256_slli_epi32(blend, 15))));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(row), ExpandAvx2(_mm256_blendv_epi8(front, bg, behind)));
}

// FusedRowAvx2 where no shown background nor the backdrop is a first target:
// only a sprite in front can blend, with the background pixel under it, so no
// second layer is kept. The backgrounds are layered 16 columns at a time in
// 16-bit lanes, colours and FrontTag tags.
template <int N, bool Menu>
__attribute__((target("avx2"))) static int FusedRowFrontAvx2(const FusedRowArgs& a, const PpuLine& L, int xl, int xr,
                                                             uint32_t* row, uint32_t* mrow) {
    FrontConsts k;
    k.colour = _mm256_set1_epi32(0x7FFF);
    k.prio = _mm256_set1_epi32(int32_t(0xE0000000u));
    k.spread = _mm256_set1_epi32(0x03E07C1F);
    k.over = _mm256_set1_epi32(0x04008020);
    k.ea = _mm256_set1_epi32(int32_t(a.ea));
    k.eb = _mm256_set1_epi32(int32_t(a.eb));
    k.objFirst = (a.objTag & a.firstBit) != 0;
    k.saturate = a.ea + a.eb > 16;
    const __m256i zero = _mm256_setzero_si256();
    const __m256i bdIn = _mm256_set1_epi16(int16_t(a.bdIn & 0x7FFF)), bdTag = _mm256_set1_epi16(FrontTag(a.bdIn));
    __m256i tags[N];
    for (int i = 0; i < N; i++) tags[i] = _mm256_set1_epi16(FrontTag(a.tags[i]));
    int x = xl;
    for (; x + 16 <= xr; x += 16) {
        const __m256i in = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(L.inWorld + x)));
        __m256i c = _mm256_andnot_si256(_mm256_cmpeq_epi16(in, zero), bdIn), t = bdTag;
        for (int i = N - 1; i >= 0; i--) {
            const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a.lines[i] + x));
            const __m256i clear = _mm256_srai_epi16(p, 15);
            c = _mm256_blendv_epi8(p, c, clear);
            t = _mm256_blendv_epi8(tags[i], t, clear);
        }
        // Columns 0-3 and 8-11 to the low lane, so that each unpack is eight in order.
        c = _mm256_permute4x64_epi64(c, 0xD8);
        t = _mm256_permute4x64_epi64(t, 0xD8);
        const __m256i* w = reinterpret_cast<const __m256i*>(L.objPix + x);
        FrontColumnsAvx2(k, _mm256_unpacklo_epi16(c, t), _mm256_loadu_si256(w), row + x, Menu ? mrow + x : nullptr);
        FrontColumnsAvx2(k, _mm256_unpackhi_epi16(c, t), _mm256_loadu_si256(w + 1), row + x + 8,
                         Menu ? mrow + x + 8 : nullptr);
    }
    return x;
}
#endif

template <int N, bool Menu>
static PPU_INLINE void FusedRowN(const FusedRowArgs& a, int xl, int xr, uint32_t* row, uint32_t* mrow) {
    const PpuLine& L = PpuLineState();
#ifdef __SSE2__
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2 && !a.bgFirst)
        xl = FusedRowFrontAvx2<N, Menu>(a, L, xl, xr, row, mrow);
    else if (avx2)
        xl = FusedRowAvx2<N, Menu>(a, L, xl, xr, row, mrow);
#endif
    FusedPixels<N, Menu>(a, L, xl, xr, row, mrow);
}

// Columns [xl, xr) of the frame (and of the menu background when mrow is not
// null) in one pass; every shown background's span covers them.
static PPU_INLINE void FusedRow(const ComposeState& st, const int* bgPrio, int xl, int xr, uint32_t* row,
                                uint32_t* mrow) {
    PpuLine& L = PpuLineState();
    FusedRowArgs a;
    for (int i = 0; i < st.n; i++) {
        const int b = st.order[i];
        a.lines[i] = L.bgLine[b];
        a.tags[i] = uint32_t(b) << 16 | uint32_t(bgPrio[b]) << 20 | TargetBits(st, b);
    }
    a.bdOut = uint32_t(LAYER_BD) << 16 | 4u << 20 | TargetBits(st, LAYER_BD);
    a.bdIn = st.backdrop | a.bdOut;
    a.objTag = uint32_t(LAYER_OBJ) << 16 | TargetBits(st, LAYER_OBJ);
    a.ea = uint32_t(st.eva);
    a.eb = uint32_t(st.evb);
    a.firstBit = st.effect == 1 ? PIX_FIRST : 0;
    a.bgFirst = st.anyFirst;
    switch (st.n * 2 + (mrow != nullptr)) {
        case 2: FusedRowN<1, false>(a, xl, xr, row, mrow); break;
        case 3: FusedRowN<1, true>(a, xl, xr, row, mrow); break;
        case 4: FusedRowN<2, false>(a, xl, xr, row, mrow); break;
        case 5: FusedRowN<2, true>(a, xl, xr, row, mrow); break;
        case 6: FusedRowN<3, false>(a, xl, xr, row, mrow); break;
        case 7: FusedRowN<3, true>(a, xl, xr, row, mrow); break;
        case 8: FusedRowN<4, false>(a, xl, xr, row, mrow); break;
        default: FusedRowN<4, true>(a, xl, xr, row, mrow); break;
    }
}

// Columns [u0, u1) of row y (inside the view, layers beyond them drawn
// already); `record` keeps the occlusion record of those columns.
PPU_HOT static void ComposeStretch(int y, const ComposeState& st, const int* bgOn, const int* bgPrio, uint32_t* row,
                                   uint32_t* mrow, int objects, bool windows, int u0, int u1, bool record) {
    PpuLine& L = PpuLineState();
    // A row without sprites, effect targets or capture is plain: straight to the canvas.
    const bool noSprites = !objects || L.objSpan[0] >= u1 || L.objSpan[1] <= u0 || L.objSpan[0] >= L.objSpan[1];
    const bool plain = !mrow && !record && sLutMode == 0 && !st.anyFirst && !gPpuPlainPaths;
    const bool fused = objects && !record && sLutMode == 0 && st.effect <= 1 && !windows && !gPpuPlainPaths &&
                       Fusable(st, u0, u1);
    if (fused && plain && !noSprites) {
        // Sprites cover a few blocks of the row: those composed in full, the
        // stretches between them straight to the canvas.
        for (int x = u0; x < u1;) {
            const bool sprites = ObjBlockAt(L, x);
            int e = (x / kObjBlock + 1) * kObjBlock;
            while (e < u1 && ObjBlockAt(L, e) == sprites) e += kObjBlock;
            if (e > u1) e = u1;
            if (!sprites)
                PaintBackgrounds(st, bgPrio, x, e, false, row);
            else
                FusedRow(st, bgPrio, x, e, row, nullptr);
            x = e;
        }
        return;
    }
    if (fused && !(plain && noSprites)) {
        FusedRow(st, bgPrio, u0, u1, row, mrow);
        return;
    }
    uint32_t* direct = plain && noSprites ? row : nullptr;
    if (PaintBackgrounds(st, bgPrio, u0, u1, windows, direct)) return;
    if (record) RecordRow(y, bgOn, u0, u1);
    if (mrow) ResolveRow(st, mrow, u0, u1, false);
    if (!objects) {
        if (!mrow) ResolveRow(st, row, u0, u1, false);
        return;
    }
    int o0 = L.objSpan[0] > u0 ? L.objSpan[0] : u0, o1 = L.objSpan[1] < u1 ? L.objSpan[1] : u1;
    bool any = o0 < o1 && PaintObjects(st, o0, o1);
    if (!mrow) {
        ResolveRow(st, row, u0, u1, true);
    } else {
        // Without sprite pixels in front the two rows agree.
        memcpy(row + u0, mrow + u0, size_t(u1 - u0) * sizeof *row);
        if (any) ResolveRow(st, row, o0, o1, true);
    }
}

// Writes row y of frame (and of menu when not null, composed without sprites).
PPU_HOT static void ComposeRow(int y, const int* bgOn, const int* bgPrio, uint32_t* frame, uint32_t* menu,
                               int objects) {
    PpuLine& L = PpuLineState();
    const int width = gPortScreen.width, ox = gPortScreen.originX;
    ComposeState st;
    ComposeSetup(&st, bgOn, bgPrio);
    uint32_t* row = frame + size_t(y) * width;
    uint32_t* mrow = menu ? menu + size_t(y) * width : nullptr;
    if (sCaptureOcc && !sOccWhole && sOccHudRow[y] && sOccBg) ClearHudOccRow(y);

    int xl = sLeft + ox, xr = sRight + ox;
    if (xl < 0) xl = 0;
    if (xr > width) xr = width;
    if (st.blackout) xr = xl;
    for (int x = 0; x < xl; x++) row[x] = 0xFF000000u;
    for (int x = xr > xl ? xr : xl; x < width; x++) row[x] = 0xFF000000u;
    if (mrow) {
        for (int x = 0; x < xl; x++) mrow[x] = 0xFF000000u;
        for (int x = xr > xl ? xr : xl; x < width; x++) mrow[x] = 0xFF000000u;
    }
    if (xl >= xr) return;
    bool windows = (REG_DISPCNT & 0xE000) != 0;
    // The columns any layer may cover; beyond them only the backdrop shows.
    int u0 = xl, u1 = xr;
    if (!windows) {
        u0 = xr;
        u1 = xl;
        for (int i = 0; i < st.n; i++) {
            const int* span = L.bgSpan[st.order[i]];
            if (span[0] < span[1]) {
                if (span[0] < u0) u0 = span[0];
                if (span[1] > u1) u1 = span[1];
            }
        }
        if (objects && L.objSpan[0] < L.objSpan[1]) {
            if (L.objSpan[0] < u0) u0 = L.objSpan[0];
            if (L.objSpan[1] > u1) u1 = L.objSpan[1];
        }
        if (u0 < xl) u0 = xl;
        if (u1 > xr) u1 = xr;
        if (u0 >= u1) u0 = u1 = xl;
        FillBackdrop(st, row, mrow, xl, u0);
        FillBackdrop(st, row, mrow, u1, xr);
        if (u0 >= u1) return;
    }
    // Only the blocks about the HUD sprites are recorded: the rest of the row
    // keeps the quick paths.
    if (objects && OccRow(y) && !sOccWhole) {
        const uint8_t* blocks = sOccHudBlock[y];
        for (int x = u0; x < u1;) {
            const bool marked = blocks[x / kOccBlock] != 0;
            int e = (x / kOccBlock + 1) * kOccBlock;
            while (e < u1 && (blocks[e / kOccBlock] != 0) == marked) e += kOccBlock;
            if (e > u1) e = u1;
            ComposeStretch(y, st, bgOn, bgPrio, row, mrow, objects, windows, x, e, marked);
            x = e;
        }
        return;
    }
    ComposeStretch(y, st, bgOn, bgPrio, row, mrow, objects, windows, u0, u1, objects && OccRow(y));
}

void ComposeLine(int y, uint16_t dispcnt, const int* bgOn, const int* bgPrio, uint32_t* frame, int objects) {
    (void)dispcnt;
    ComposeRow(y, bgOn, bgPrio, frame, nullptr, objects);
}

void ComposeLineBoth(int y, uint16_t dispcnt, const int* bgOn, const int* bgPrio) {
    (void)dispcnt;
    ComposeRow(y, bgOn, bgPrio, gPortFrame, gPortMenuBackground, 1);
}
