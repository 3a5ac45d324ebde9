// Colour and geometry rules of the margins (see present_side_rules.h).
#include "video/present_side_rules.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <immintrin.h>
#endif

#include "port/present_hooks.h"

// Takes a centred crop of the source with the output's aspect, then averages it in 14 rows of 24
// cells. The grid keeps plain numbers, so PortReflectionEnlarge needs nothing from the canvas.
void PortReflectionAverages(const uint32_t* canvas, int stride, int sx, int sy, int sw, int sh, int outW, int outH,
                            PortReflectionGrid* g) {
    float a = outH > 0 ? float(outW) / float(outH) : 1.0f;
    int w = sw, h = sh;
    // Only one dimension is cut. A 240x160 source for a 1600x800 output has a = 2, so h becomes
    // 120 and ry starts 20 lines down; a narrower output cuts the width instead.
    if (a < float(sw) / float(sh))
        w = int(a * sh);
    else
        h = int(sw / a);
    w = std::clamp(w, 1, sw);
    h = std::clamp(h, 1, sh);
    int rx = sx + (sw - w) / 2, ry = sy + (sh - h) / 2;

    for (int r = 0; r < 14; r++) {
        int y0 = r * h / 14, y1 = (r + 1) * h / 14;
        for (int c = 0; c < 24; c++) {
            // A cell is at least one column wide even when w is under 24. Rows have no such
            // minimum: with h under 14 some cells have y0 == y1, and their n of 0 gives black
            // below.
            int x0 = c * w / 24, x1 = std::max(x0 + 1, (c + 1) * w / 24);
            x1 = std::min(x1, w);
            // Red and blue summed side by side in one word along a row (a
            // 16-bit half holds 257 pixels of 255), split at the row's end.
            uint64_t sum[3] = {0, 0, 0};
            const int n = (y1 - y0) * (x1 - x0);
            for (int y = y0; y < y1; y++) {
                const uint32_t* line = canvas + size_t(ry + y) * stride + rx;
                uint32_t redBlue = 0, green = 0;
                for (int x = x0; x < x1; x++) {
                    redBlue += line[x] & 0x00FF00FFu;
                    green += line[x] & 0x0000FF00u;
                }
                sum[0] += redBlue >> 16;
                sum[1] += green >> 8;
                sum[2] += redBlue & 0xFFFF;
            }
            // The average is scaled by 110/255 in whole numbers, so white becomes 110. With n =
            // 100 and a sum of 20000, 20000 * 110 / 255 is 8627 and the cell gets 86.
            for (int k = 0; k < 3; k++) g->c[r][c][k] = n > 0 ? float(sum[k] * 110 / 255 / uint64_t(n)) : 0.0f;
        }
    }
}

// Bilinear enlargement split into a horizontal and a vertical pass. `out` must hold 320 * 180
// pixels, written without gaps between rows.
void PortReflectionEnlarge(const PortReflectionGrid& g, uint32_t* out) {
    // Across first: each grid row enlarged to 320 columns, then each output
    // row between two of those (the same sums as per pixel).
    float across[14][320][3];
    for (int r = 0; r < 14; r++)
        for (int x = 0; x < 320; x++) {
            // Pixel centres are mapped onto cell centres. For x = 0, gx is -0.4625, so x0 is -1
            // and both neighbours clamp to cell 0, which keeps the border flat. A plain cast
            // instead of floor would give 0 and a negative weight.
            float gx = (x + 0.5f) * 24 / 320 - 0.5f;
            int x0 = int(std::floor(gx));
            float fx = gx - x0;
            int xa = std::clamp(x0, 0, 23), xb = std::clamp(x0 + 1, 0, 23);
            for (int k = 0; k < 3; k++) across[r][x][k] = g.c[r][xa][k] * (1 - fx) + g.c[r][xb][k] * fx;
        }
    for (int y = 0; y < 180; y++) {
        float gy = (y + 0.5f) * 14 / 180 - 0.5f;
        int y0 = int(std::floor(gy));
        float fy = gy - y0;
        int ya = std::clamp(y0, 0, 13), yb = std::clamp(y0 + 1, 0, 13);
        for (int x = 0; x < 320; x++) {
            uint32_t p = 0xFF000000u;
            for (int k = 0; k < 3; k++) {
                int v = std::clamp(int(across[ya][x][k] * (1 - fy) + across[yb][x][k] * fy + 0.5f), 0, 255);
                p |= uint32_t(v) << (16 - 8 * k);
            }
            out[y * 320 + x] = p;
        }
    }
}

// Steps through the source in 16.16 fixed point, starting half a step in. With n = 160 and outN =
// 320 the step is 32768, so outputs 0 and 1 take source 0 and output 2 takes source 1. The step is
// rounded down, which keeps the last index below n. outN must be positive and n below 65536.
int PortStretchSource(int i, int n, int outN) {
    const uint32_t inc = (uint32_t(n) << 16) / uint32_t(outN);
    return int((inc / 2 + uint32_t(i) * inc) >> 16);
}

// Shrinks the picture to its surely covered inside and returns what lies around it. A 1440x1080
// picture at x = 240 in 1920x1080 gives an inside from 241 to 1679 and from 1 to 1079, so
// one-pixel strips at top and bottom are returned too.
int PortMarginRects(const PortRectF& picture, int outW, int outH, PortRectI out[4]) {
    // A pixel inside the picture's rectangle by one on every side is covered
    // whichever way its float edges are rounded.
    int x0 = std::clamp(int(std::ceil(picture.x)) + 1, 0, outW);
    int y0 = std::clamp(int(std::ceil(picture.y)) + 1, 0, outH);
    int x1 = std::clamp(int(std::floor(picture.x + picture.w)) - 1, x0, outW);
    int y1 = std::clamp(int(std::floor(picture.y + picture.h)) - 1, y0, outH);
    // With no surely covered inside, the zeros make the bottom rectangle the whole output and the
    // other three empty.
    if (x1 <= x0 || y1 <= y0) x0 = x1 = y0 = y1 = 0;
    int n = 0;
    // Top and bottom span the full width, left and right just the rows between them, so no pixel
    // is listed twice.
    const PortRectI all[4] = {
        {0, 0, outW, y0}, {0, y1, outW, outH - y1}, {0, y0, x0, y1 - y0}, {x1, y0, outW - x1, y1 - y0}};
    for (const PortRectI& r : all)
        if (r.w > 0 && r.h > 0) out[n++] = r;
    return n;
}

void PortReflectionPixels(const uint32_t* canvas, int stride, int sx, int sy, int sw, int sh, int outW, int outH,
                          uint32_t* out) {
    PortReflectionGrid g;
    PortReflectionAverages(canvas, stride, sx, sy, sw, sh, outW, outH, &g);
    PortReflectionEnlarge(g, out);
}

// Counts colours in an open-addressed hash table. At most 160 * 32 = 5120 different colours meet
// 8192 slots, so a free slot remains and the probing ends. The tables are static, so two calls
// must not run at the same time.
uint32_t PortEdgeDominantColour(const uint32_t* canvas, int stride, int ox, int oy) {
    static uint32_t colours[8192];
    static uint16_t counts[8192];
    // A zero count marks a free slot, so clearing the counts is enough; colours left from an
    // earlier call are not looked at.
    memset(counts, 0, sizeof counts);
    uint32_t best = canvas[size_t(oy) * stride + ox];
    int bestCount = 0;
    for (int y = 0; y < 160; y++) {
        const uint32_t* line = canvas + size_t(oy + y) * stride + ox;
        for (int i = 0; i < 32; i++) {
            uint32_t c = line[i < 16 ? i : 224 + (i - 16)];
            // The top 13 bits of the product give a slot from 0 to 8191.
            uint32_t slot = (c * 0x9E3779B1u) >> 19;
            while (counts[slot] && colours[slot] != c) slot = (slot + 1) & 8191;
            colours[slot] = c;
            if (++counts[slot] > bestCount) {
                bestCount = counts[slot];
                best = c;
            }
        }
    }
    return best;
}

uint32_t PortGroundColour(const uint32_t* canvas, int stride, int ox, int oy) {
    uint32_t colours[64];
    int counts[64];
    int n = 0, bestCount = 0;
    uint32_t best = 0;
    for (int y = 16; y <= 151; y++) {
        const uint32_t* line = canvas + size_t(oy + y) * stride + ox;
        for (int i = 0; i < 16; i++) {
            uint32_t c = line[i < 8 ? i : 232 + (i - 8)];
            int j = 0;
            while (j < n && colours[j] != c) j++;
            if (j == n) {
                // Once 64 colours are known, a new one is skipped while the known ones go on
                // counting. A colour first met after that cannot win, however frequent it is.
                if (n == 64) continue;
                colours[n] = c;
                counts[n++] = 0;
            }
            if (++counts[j] > bestCount) {
                bestCount = counts[j];
                best = c;
            }
        }
    }
    return best;
}

// The result is at least 1, for the edge pixel itself. The cap is half the picture's width, so
// runs from both edges do not overlap.
int PortEdgeRun(const uint32_t* line, int edge, int step) {
    int n = 1;
    while (n < 120 && line[edge + n * step] == line[edge]) n++;
    return n;
}

// For 1920x1080 and srcH = 160 the two ratios are 8 and 6.75: contained takes 6.75, covering takes
// 8 and lets the height run over.
float PortFitPictureScale(float W, float H, float srcH, bool cover) {
    return cover ? std::max(W / 240.0f, H / srcH) : std::min(W / 240.0f, H / srcH);
}

// The subtraction is unsigned, so a frame before `from` wraps to a huge difference and gives
// false, and a counter that wraps past zero still works. From 100, frames 100 to 279 count.
bool PortCoverWindow(uint32_t frame, uint32_t from) { return frame - from <= 179; }

// Position and size are cut to whole pixels. At scale 6.75 in 1920x1080 a 160-line source lands at
// x = 150, y = 0 with 1620x1080; at scale 8 it is 1280 high and y is -100.
PortRectF PortFitDest(float W, float H, float srcH, float s) {
    return {float(int((W - 240 * s) * 0.5f)), float(int((H - srcH * s) * 0.5f)), float(int(240 * s)),
            float(int(srcH * s))};
}

// Compares d with e channel by channel in 64ths: none may be brighter, and the ratios must lie
// within 3 of each other. From (128, 192, 160) to (64, 96, 80) all three are 32, so it passes. An
// equal colour gives 64 where e has a channel of 48 or more, and fails.
bool PortIsShading(uint32_t e, uint32_t d) {
    int lo = 1000, hi = -1;
    for (int sh = 0; sh <= 16; sh += 8) {
        int ec = int((e >> sh) & 0xFF), dc = int((d >> sh) & 0xFF);
        if (dc > ec) return false;
        if (ec < 48) {
            if (dc > ec / 2 + 8 && ec - dc > 24) return false;
            continue;
        }
        int ratio = dc * 64 / ec;
        if (ratio < 8 || ratio > 61) return false;
        lo = std::min(lo, ratio);
        hi = std::max(hi, ratio);
    }
    // hi is still -1 when each channel of e is under 48, as those channels leave no ratio to
    // compare.
    return hi < 0 || hi - lo <= 3;
}

// Pixels from `edge` walking `step` (1 or -1) equal to c, from the n-th on;
// the whole run is at most 120.
static int RunOf(const uint32_t* line, int edge, int step, int n, uint32_t c) {
#ifdef __SSE2__
    // Sixteen at a time while all are equal, then four at a time; walking
    // left, the lowest lane is the furthest pixel.
    const __m128i v = _mm_set1_epi32(int(c));
    for (; n + 16 <= 120; n += 16) {
        const uint32_t* p = step > 0 ? line + edge + n : line + edge - n - 15;
        __m128i all = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), v);
        for (int i = 4; i < 16; i += 4)
            all = _mm_and_si128(all, _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), v));
        // The block holding the first different pixel is left to the loop of four, which finds its
        // exact place.
        if (_mm_movemask_epi8(all) != 0xFFFF) break;
    }
    for (; n + 4 <= 120; n += 4) {
        const uint32_t* p = step > 0 ? line + edge + n : line + edge - n - 3;
        int m = _mm_movemask_ps(
            _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), v)));
        // Reverses the lanes so that bit 0 is the pixel nearest the edge. Walking left with just
        // the furthest pixel different, m = 1110 in binary becomes 0111, and the count of trailing
        // ones gives n + 3.
        if (step < 0) m = (m & 1) << 3 | (m & 2) << 1 | (m & 4) >> 1 | (m & 8) >> 3;
        if (m != 0xF) return n + __builtin_ctz(~unsigned(m));
    }
#endif
    while (n < 120 && line[edge + n * step] == c) n++;
    return n;
}

// Run from the edge over pixels equal to the edge, continued over a shading;
// *covered counts the run's pixels marked in `mask`.
static int BandRun(const uint32_t* line, const uint8_t* mask, int edge, int step, int* covered) {
    const uint32_t e = line[edge];
    int n = RunOf(line, edge, step, 0, e);
    // Just one change of colour is followed: the second run must equal the first shaded pixel, and
    // a further shade ends it.
    if (n < 120 && PortIsShading(e, line[edge + n * step])) n = RunOf(line, edge, step, n, line[edge + n * step]);
    int marked = 0, i = 0;
    if (mask) {
        // Walking left, the run's lowest address is its far end. The count does not depend on
        // direction, so both sides are read upwards from there.
        const uint8_t* m = step > 0 ? mask + edge : mask + edge - n + 1;
#ifdef __SSE2__
        // Ones where a byte is marked, summed by the byte sums.
        const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi8(1);
        __m128i sums = zero;
        for (; i + 16 <= n; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + i));
            sums = _mm_add_epi64(sums, _mm_sad_epu8(_mm_andnot_si128(_mm_cmpeq_epi8(v, zero), one), zero));
        }
        // The byte sums sit in two 64-bit halves, which are added here; the loop below counts the
        // remaining bytes.
        marked = _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
#endif
        for (; i < n; i++) marked += m[i] != 0;
    }
    *covered = marked;
    return n;
}

// Marks lines by this frame's pixels, then adds lines by history, equal colour, outline and small
// gaps, and at last drops short runs. The order matters, since each step works on the flags left
// by the one before. Each call replaces the history in `b`.
void PortEdgeBandLines(PortEdgeBands* b, const uint32_t* canvas, int stride, int ox, int oy, const uint8_t* mask,
                       int (*edgeKind)(int side, int y), int style, uint32_t ground, int minBlock) {
    int top, bottom;
    PortDetectLetterbox(canvas, stride, ox, oy, &top, &bottom);
    int runs[2][160];
    for (int side = 0; side < 2; side++) {
        int edge = side ? 239 : 0, step = side ? -1 : 1;
        for (int y = 0; y < 160; y++) {
            const uint32_t* line = canvas + size_t(oy + y) * stride + ox;
            const uint8_t* m = mask ? mask + size_t(oy + y) * stride + ox : nullptr;
            int covered, run = BandRun(line, m, edge, step, &covered);
            runs[side][y] = run;
            b->colour[side][y] = line[edge];
            // edgeKind is given -1 or 1, while the arrays are indexed 0 or 1. Without the callback
            // the scene counts as not narrow.
            int kind = edgeKind ? edgeKind(side ? 1 : -1, y) : -1;
            bool outer = y < 24 || y > 135;
            bool on;
            // Outside a narrow scene the letterbox lines are bands. In one, a run of 24 or more
            // made wholly of marked pixels qualifies, or a run of 80 that lies in the outer 24
            // lines or has a nonzero kind. Without a mask `covered` is 0, so just the second rule
            // can apply.
            if (kind < 0)
                on = y < top || y >= bottom;
            else
                on = (covered == run && run >= 24) || (run >= 80 && (outer || kind != 0));
            b->band[side][y] = on;
        }
    }
    // A second loop over the sides, because the SIDE_STYLE_FILE rule below needs the runs of both.
    for (int side = 0; side < 2; side++) {
        uint8_t* band = b->band[side];
        const uint32_t* col = b->colour[side];
        for (int y = 0; y < 160 && b->hasPrev; y++) {
            if (band[y] || (y >= 24 && y <= 135) || col[y] != b->prevColour[side][y]) continue;
            if (b->prevBand[side][y])
                band[y] = 1;
            else if (style == SIDE_STYLE_FILE && runs[0][y] >= 16 && runs[1][y] >= 16)
                band[y] = 1;
        }
        for (int y = 1; y < 160; y++)
            if (!band[y] && band[y - 1] && col[y] == col[y - 1]) band[y] = 1;
        for (int y = 158; y >= 0; y--)
            if (!band[y] && band[y + 1] && col[y] == col[y + 1]) band[y] = 1;
        if (ground) {
            uint8_t orig[160];
            memcpy(orig, band, 160);
            for (int y = 0; y < 160; y++)
                if (orig[y] && col[y] != ground)
                    for (int k = std::max(0, y - 3); k <= std::min(159, y + 3); k++) band[k] = 1;
        }
        for (int y = 0, last = -1; y < 160; y++) {
            if (!band[y]) continue;
            // Gaps of up to four lines between two bands are closed: 20 and 25 are joined, 20 and
            // 26 are not.
            if (last >= 0 && y - last - 1 <= 4)
                for (int k = last + 1; k < y; k++) band[k] = 1;
            last = y;
        }
        // Saved before short runs are dropped, so a band too short to show is still remembered and
        // can persist into the next frame.
        memcpy(b->prevBand[side], band, 160);
        memcpy(b->prevColour[side], col, sizeof b->prevColour[side]);
        for (int y = 0; y < 160;) {
            if (!band[y]) {
                y++;
                continue;
            }
            int e = y;
            while (e < 160 && band[e]) e++;
            if (e - y < minBlock) memset(band + y, 0, size_t(e - y));
            y = e;
        }
    }
    // Set after both sides are stored; set inside the loop, the right side would read a history
    // not yet written on the first call.
    b->hasPrev = 1;
}

// The shortest period (2..8) with which a line's 16 edge columns repeat; 0
// when they do not (a flat edge is left to the edge column).
static int EdgePeriod(const uint32_t* line, int side) {
    uint32_t c[16];
    for (int i = 0; i < 16; i++) c[i] = line[side < 0 ? i : 239 - i];
    for (int p = 2; p <= 8; p++) {
        bool ok = true;
        for (int i = 0; i + p < 16 && ok; i++) ok = c[i] == c[i + p];
        if (ok) {
            // A flat line already repeats at p = 2, so it ends here with 0. A line ABCABC... fails
            // at 2 and returns 3.
            for (int i = 1; i < p; i++)
                if (c[i] != c[0]) return p;
            return 0;
        }
    }
    return 0;
}

// The most frequent colour of the opposite edge's 16 columns.
static uint32_t OppositeCommonest(const uint32_t* line, int side) {
    const int opp = side < 0 ? 224 : 0;
    uint32_t best = line[opp];
    int bestCount = 0;
    for (int i = 0; i < 16; i++) {
        int n = 0;
        for (int j = 0; j < 16; j++) n += line[opp + j] == line[opp + i];
        if (n > bestCount) {
            bestCount = n;
            best = line[opp + i];
        }
    }
    return best;
}

static bool AtOppositeEdge(const uint32_t* line, int side, uint32_t c) {
    const int opp = side < 0 ? 224 : 0;
    for (int i = 0; i < 16; i++)
        if (line[opp + i] == c) return true;
    return false;
}

void PortMenuColumns(const PortMenuStripSource& s, int side, int fw, int style, int panelSide, bool sliding,
                     uint32_t* out) {
    int edge = side < 0 ? 0 : 239;
    const uint32_t* src = style == SIDE_STYLE_ALLMAP ? s.shown : s.bg;
    for (int y = 0; y < 160; y++) {
        size_t row = size_t(s.oy + y) * s.stride + s.ox;
        const uint32_t* line = src + row;
        uint32_t bgEdge = s.bg[row + edge], shownEdge = s.frame[row + edge];
        bool frameFlat = false;
        // In the top 32 lines, an edge pixel that differs from the background is carried out when
        // 64 pixels inward from it are equal. `side` must be -1 or 1, as it also sets the walking
        // direction.
        if (style == SIDE_STYLE_MENU && y < 32 && shownEdge != bgEdge) {
            frameFlat = true;
            for (int n = 0; n < 64 && frameFlat; n++) frameFlat = s.frame[row + edge - side * n] == shownEdge;
        }
        // While sliding, a difference at the edge is enough; no run length is asked for.
        bool slidingLine = style == SIDE_STYLE_MENU && sliding && shownEdge != bgEdge;
        bool panel = style == SIDE_STYLE_MENU && side == panelSide && y >= 32 && y <= 131;
        // Style 5: a repeating edge pattern continues with its period. An edge
        // colour found at the other edge too (a frame line) gives way to that
        // edge's commonest colour; on the left, one found only here is a
        // panel of its own and carries on flat.
        int period = style == SIDE_STYLE_ALLMAP ? EdgePeriod(line, side) : 0;
        bool shared = period && AtOppositeEdge(line, side, line[edge]);
        uint32_t common = shared ? OppositeCommonest(line, side) : 0;
        bool flat = period && side < 0 && !shared;
        for (int i = 0; i < fw; i++) {
            // d is the distance from the picture, 0 for the touching column, which is the last one
            // on the left and the first on the right.
            int d = side < 0 ? fw - 1 - i : i;
            int col = edge;
            // Continues a four-column tile across the edge: leftwards from column 0 come 3, 2, 1,
            // 0, 3, and rightwards from column 239 come 236 to 239 again.
            if (panel) col = side < 0 ? 3 - d % 4 : 236 + d % 4;
            if (period && !flat) col = side < 0 ? period - 1 - d % period : 240 - period + d % period;
            uint32_t c = line[col];
            // Just the pixels in the edge colour are replaced; the rest of the pattern stays.
            if (shared && c == line[edge]) c = common;
            if (frameFlat || slidingLine) c = shownEdge;
            out[size_t(y) * fw + i] = c;
        }
    }
}

void PortStripColumns(const uint32_t* menuBg, int stride, int ox, int oy, int side, int fw, int style,
                      uint32_t (*narrowPixel)(int side, int y, int distance), uint32_t* out) {
    static constexpr uint8_t kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // The distance at which the fade is complete: the strip's last column, or 48 on wide strips.
    // The minimum of 1 keeps the division below valid for a one-column strip.
    const int g = fw < 2 ? 1 : fw < 49 ? fw - 1 : 48;
    const int edge = side < 0 ? 0 : 239;
    const uint32_t fade = style == SIDE_STYLE_MENU_FADE ? menuBg[size_t(oy + 16) * stride + ox + edge] : 0;
    for (int y = 0; y < 160; y++) {
        const uint32_t* line = menuBg + size_t(oy + y) * stride + ox;
        const bool faded = y >= 16 && y <= 151 && !(side > 0 && y >= 24 && y <= 47);
        for (int i = 0; i < fw; i++) {
            int d = side < 0 ? fw - 1 - i : i;
            uint32_t c;
            if (style != SIDE_STYLE_MENU_FADE) {
                c = narrowPixel(side, y, d);
            } else {
                // The 16 columns next to the edge, repeated outward, dissolving
                // into the fade colour.
                c = line[side < 0 ? 15 - d % 16 : 224 + d % 16];
                // The threshold grows from 0 at the picture to 16 at distance g. With g = 48, d =
                // 24 gives 8, so half of each 4x4 cell turns to the fade colour, and from d = 48
                // all of it.
                if (faded && kBayer[y & 3][d & 3] < std::min(d * 16 / g, 16)) c = fade;
            }
            out[size_t(y) * fw + i] = c;
        }
    }
}

void PortMarginColumnSpan(int i, int fw, int side, float x, float scale, int* x0, int* x1) {
    // A window pixel belongs to the column its centre falls in. Neighbouring columns compute their
    // shared border alike, so they leave no gap or overlap; at small scales a column may be empty.
    float p = side < 0 ? float(i - fw) : float(240 + i);
    *x0 = int(std::floor(p * scale + x - 0.5f)) + 1;
    *x1 = int(std::floor((p + 1) * scale + x - 0.5f)) + 1;
    // Takes in a pixel centred exactly on the picture's right edge. At scale 1.5 and x = 10.5 the
    // edge is 370.5: the general formula starts at 371, this one at 370.
    if (side > 0 && i == 0) *x0 = int(std::ceil(240 * scale + x - 0.5f));
}

void PortCalmBlocks(const uint32_t* canvas, int stride, int ox, int oy, int side, int chosen[20]) {
    int x0 = ox + (side < 0 ? 0 : 224);
    int score[20], best = 1 << 30;
    for (int b = 0; b < 20; b++) {
        int lo = 1 << 30, hi = -1, spread = 0;
        for (int y = b * 8; y < b * 8 + 8; y++)
            for (int x = 0; x < 16; x++) {
                uint32_t p = canvas[size_t(oy + y) * stride + x0 + x];
                int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, bl = p & 0xFF;
                int luma = (3 * r + 6 * g + bl) / 10;
                lo = std::min(lo, luma);
                hi = std::max(hi, luma);
                spread = std::max(spread, std::max({r, g, bl}) - std::min({r, g, bl}));
            }
        // Brightness range plus the strongest colourfulness of a pixel, so a flat grey block
        // scores 0 and a flat vivid one scores high.
        score[b] = hi - lo + spread;
        best = std::min(best, score[b]);
    }
    // `best` is one of the scores, so the search finds a block for each row. Up is tried before
    // down: with the best at 3 and 7, row 5 takes 3.
    for (int b = 0; b < 20; b++)
        for (int d = 0; d < 20; d++) {
            if (b - d >= 0 && score[b - d] == best) {
                chosen[b] = b - d;
                break;
            }
            if (b + d < 20 && score[b + d] == best) {
                chosen[b] = b + d;
                break;
            }
        }
}
