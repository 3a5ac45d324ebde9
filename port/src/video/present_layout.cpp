// Presentation geometry.
#include "video/present_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "port/config.h"

// Works out where the picture goes in the window and inspects or repairs its pixels before it is
// shown. The viewport is cut from the output first, then the canvas is placed in the viewport, and
// scanline strips are derived from that placement. The pixel tests read the 240x160 picture at an
// offset in a larger canvas. State between calls lives in the caller's PortMovieCrop; only the
// seam mend writes to the canvas.
PortRectI PortAspectViewport(int W, int H, int aspect) {
    PortRectI v = {0, 0, W, H};
    if (aspect == 1 || aspect == 2) {
        // These two settings cap the width: 2560x1080 at setting 1 becomes 1920 wide at x = 320.
        float r = aspect == 1 ? 1.7777778f : 2.3333333f;
        int w = int(H * r + 0.5f);
        if (W > w) {
            v.w = w;
            v.x = (W - w) / 2;
        }
    } else if (aspect == 3 || aspect == 4) {
        // These two set a least width for the height, so a narrower output loses height: 1920x1080
        // at setting 3 becomes 823 high at y = 128.
        float r = aspect == 3 ? 2.3333333f : 3.5555556f;
        if (W < int(H * r + 0.5f)) {
            int h = int(W / r + 0.5f);
            v.h = h;
            v.y = (H - h) / 2;
        }
    }
    return v;
}

PortRectF PortOutputRect(int W, int H, int cw, int ch, const PortPlacement& p) {
    PortRectF r;
    // A fitted frame overrides both the automatic view and the scale mode.
    if (p.fitScale > 0) {
        r.w = p.fitScale * cw;
        r.h = p.fitScale * ch;
        r.x = float(int((W - r.w) * 0.5f));
        r.y = float(int((H - r.h) * 0.5f));
        return r;
    }
    if (p.autoScale <= 0) {
        if (p.scaleMode == PORT_SCALE_STRETCH) return {0, 0, float(W), float(H)};
        float s = std::min(float(W) / cw, float(H) / ch);
        // Below 1 the floor would be 0 and the canvas would vanish, so the fractional scale stays.
        // A 240x160 canvas in 1920x1080 gives 6.75, hence 6: 1440x960 at (240, 60).
        if (p.scaleMode == PORT_SCALE_INTEGER && std::floor(s) >= 1) s = std::floor(s);
        r.w = s * cw;
        r.h = s * ch;
        r.x = float(int((W - r.w) * 0.5f));
        r.y = float(int((H - r.h) * 0.5f));
        return r;
    }
    float a = p.autoScaleF > 0 ? p.autoScaleF : float(p.autoScale);
    r.w = std::round(a * cw);
    r.h = std::round(a * ch);
    r.x = float((W - int(r.w)) / 2);
    r.y = float((H - int(r.h)) / 2);
    return r;
}

[[maybe_unused]] static bool Near(uint32_t a, uint32_t b, int tol) {
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tol) return false;
    }
    return true;
}

// True when each of the line's 240 pixels is within `tol` of `c` in every
// colour channel.
static bool LineNear(const uint32_t* l, uint32_t c, int tol) {
#ifdef __SSE2__
    const __m128i ref = _mm_set1_epi32(int(c)), lim = _mm_set1_epi8(char(tol)), rgb = _mm_set1_epi32(0x00FFFFFF);
    // A line of c itself is near it.
    __m128i same = _mm_set1_epi32(-1);
    for (int x = 0; x < 240; x += 4)
        same = _mm_and_si128(same, _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(l + x)), ref));
    if (_mm_movemask_epi8(same) == 0xFFFF) return true;
    __m128i over = _mm_setzero_si128();
    for (int x = 0; x < 240; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(l + x));
        // Saturating subtraction both ways leaves zero on one side, so the OR is the absolute
        // difference per byte. Taking the limit off then leaves a nonzero byte only where the
        // tolerance is exceeded; the mask drops the top byte.
        const __m128i d = _mm_or_si128(_mm_subs_epu8(p, ref), _mm_subs_epu8(ref, p));
        over = _mm_or_si128(over, _mm_and_si128(_mm_subs_epu8(d, lim), rgb));
    }
    return _mm_movemask_epi8(_mm_cmpeq_epi8(over, _mm_setzero_si128())) == 0xFFFF;
#else
    for (int x = 0; x < 240; x++)
        if (!Near(l[x], c, tol)) return false;
    return true;
#endif
}

// Walks from `start` in direction `step` while lines stay near the outer
// line's first pixel; *stop is the first line that is not. False when the
// outer line is not exactly uniform.
static bool Uniform(const uint32_t* line) {
    for (int x = 1; x < 240; x++)
        if (line[x] != line[0]) return false;
    return true;
}

// On false *stop is left unwritten, so callers use it only after true. A walk that meets no
// differing line ends at 160 going down or -1 going up.
static bool WalkBar(const uint32_t* pic, int stride, int start, int step, int* stop) {
    const uint32_t* line = pic + start * stride;
    uint32_t first = line[0];
    if (!Uniform(line)) return false;
    int y = start;
    while (y >= 0 && y < 160 && LineNear(pic + y * stride, first, 24)) y += step;
    *stop = y;
    return true;
}

// Without a bar the results are 0 and 160. Bars of 20 lines each give 20 and 140, as the upward
// walk stops at 139. A picture all near one colour can give 160 and 0, which PortMovieCropUpdate
// rejects.
void PortDetectLetterbox(const uint32_t* canvas, int stride, int ox, int oy, int* top, int* bottom) {
    const uint32_t* pic = canvas + oy * stride + ox;
    int stop;
    *top = WalkBar(pic, stride, 0, 1, &stop) ? stop : 0;
    // Every line near the top line's colour: from a last line of that very
    // colour the walk up passes them all too.
    if (*top == 160 && pic[159 * stride] == pic[0] && Uniform(pic + 159 * stride)) {
        *bottom = 0;
        return;
    }
    *bottom = WalkBar(pic, stride, 159, -1, &stop) ? stop + 1 : 160;
}

int PortMovieCropUpdate(PortMovieCrop* c, unsigned frame, const uint32_t* canvas, int stride, int ox, int oy, int* top,
                        int* bottom) {
    // A gap of five or more frames counts as a new movie. The subtraction is unsigned, so a frame
    // counter that went backwards normally restarts too.
    if (!c->started || frame - c->lastFrame >= 5) {
        c->started = 1;
        c->accepted = 0;
        c->cropTop = 0;
        c->cropBottom = 160;
    }
    c->lastFrame = frame;
    if (c->accepted < 120) {
        int t, b;
        PortDetectLetterbox(canvas, stride, ox, oy, &t, &b);
        if (t >= 1 && t <= 24 && b >= 136 && b <= 159) {
            // The crop only tightens: 16..144 followed by 20..146 gives 20..144. After 120
            // accepted frames it is frozen until the next restart.
            c->cropTop = std::max(c->cropTop, t);
            c->cropBottom = std::min(c->cropBottom, b);
            c->accepted++;
        }
    }
    *top = c->cropTop;
    *bottom = c->cropBottom;
    return c->cropBottom - c->cropTop >= 64;
}

static bool White(uint32_t p) { return (p & 0xFFFFFF) == 0xFFFFFF; }

void PortMendSeams(uint32_t* canvas, int stride, int canvasH, int ox, int oy) {
    for (int line = 0; line < 16 && oy + line < canvasH; line++) {
        uint32_t* row = canvas + (oy + line) * stride + ox;
        for (int c = 8; c <= 213; c++) {
            // Looks for a white pixel, one odd pixel, then 24 equal ones from c + 2 to c + 25.
            // With c at most 213 the last read is column 238, inside the picture.
            if (!White(row[c]) || White(row[c + 1]) || row[c + 2] == row[c + 1]) continue;
            uint32_t x = row[c + 2];
            bool run = true;
            for (int k = c + 3; k <= c + 25 && run; k++) run = row[k] == x;
            if (!run) continue;
            // The run's colour must be gone two rows below, and two rows above where the picture
            // has them, so only thin strips are mended and larger areas stay untouched.
            if (oy + line + 2 >= canvasH || row[2 * stride + c + 5] == x) continue;
            if (line >= 2 && row[-2 * stride + c + 5] == x) continue;
            row[c + 1] = x;
        }
    }
}

int PortPictureIsFlat(const uint32_t* canvas, int stride, int ox, int oy, uint32_t* colour) {
    const uint32_t* pic = canvas + oy * stride + ox;
    uint32_t c0 = pic[0];
    for (int y = 0; y < 160; y += 4) {
        for (int x = 0; x < 240; x += 4) {
            uint32_t p = pic[y * stride + x];
            int dr = int((p >> 16) & 0xFF) - int((c0 >> 16) & 0xFF);
            int dg = int((p >> 8) & 0xFF) - int((c0 >> 8) & 0xFF);
            int db = int(p & 0xFF) - int(c0 & 0xFF);
            // Squared distance over the three channels: 10 off in each is exactly 300 and passes,
            // 18 off in one is 324 and fails. *colour is written only on success.
            if (dr * dr + dg * dg + db * db > 300) return 0;
        }
    }
    *colour = c0;
    return 1;
}

int PortScanlineRects(const PortRectF& d, int canvasH, int strength, PortRectF* out, int max, uint8_t* alpha) {
    float f = d.h / canvasH;
    if (strength <= 0 || f < 2) return 0;
    *alpha = uint8_t(strength * 255 / 100);
    // Each strip covers the bottom third of a canvas line, at least one pixel: at 6 window pixels
    // per line it is 2 high and starts 4 down.
    float t = std::max(1.0f, f / 3);
    int n = 0;
    for (float y = d.y + f - t; y < d.y + d.h && n < max; y += f) out[n++] = {d.x, y, d.w, t};
    return n;
}
