// Sharp and linear picture scaling, pixel for pixel as SDL's software stretch.
#include "video/present_scale.h"

#include <cstring>
#include <vector>

namespace {

constexpr int kPrecision = 7;
constexpr int kOne = 1 << kPrecision;

// One output position along an axis: the two source samples (already divided
// by the repeat factor) and the weight of the second, 0 when only the first
// counts.
struct Tap {
    int a, b, frac;
};

// SDL's positions: 16.16 steps from a start rounded as pixman does, the first
// and last source pixels repeated past the edges.
void AxisTaps(int n, int k, int dn, std::vector<Tap>* taps) {
    const int srcN = n * k;
    const int step = int((int64_t(srcN) << 16) / dn);
    const int64_t t0 = int64_t(step) * ((1 << 16) / 2 >> 16), t1 = int64_t(step) * ((1 << 16) / 2 & 0xFFFF);
    const int x0 = int(t0 + ((t1 + 0x8000) >> 16)) - (1 << 16) / 2;
    taps->resize(size_t(dn));
    int64_t fp = x0;
    for (int i = 0; i < dn; i++, fp += step) {
        Tap& t = (*taps)[size_t(i)];
        if (fp < 0) {
            t = {0, 0, 0};
        } else if (int(fp >> 16) > srcN - 2) {
            t = {n - 1, n - 1, 0};
        } else {
            const int i0 = int(fp >> 16);
            t = {i0 / k, (i0 + 1) / k, int(fp >> (16 - kPrecision)) & (kOne - 1)};
        }
        if (t.a == t.b) t.frac = 0;  // equal samples blend to themselves
    }
}

// (a * (128 - f) + b * f) >> 7 in each byte.
inline uint32_t Blend(uint32_t a, uint32_t b, uint32_t f) {
    const uint32_t g = kOne - f;
    const uint32_t lo = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f) >> kPrecision) & 0x00FF00FFu;
    const uint32_t hi = ((((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f) >> kPrecision) & 0x00FF00FFu;
    return lo | hi << 8;
}

// The vertical pass keeps its fraction: each byte as a 16-bit lane holding
// a * (128 - f) + b * f.
inline uint64_t Spread(uint32_t p) {
    uint64_t v = p;
    v = (v | v << 16) & 0x0000FFFF0000FFFFull;
    return (v | v << 8) & 0x00FF00FF00FF00FFull;
}
inline uint64_t Mix(uint32_t a, uint32_t b, uint32_t f) { return Spread(a) * (kOne - f) + Spread(b) * f; }

// A lane pair of the kept vertical pass to bytes: >> 7 alone, or blended
// across with weight f and >> 14.
inline uint32_t Pack(uint64_t lo, uint64_t hi) {
    return uint32_t(lo & 0xFF) | uint32_t(hi & 0xFF) << 8 | uint32_t((lo >> 32) & 0xFF) << 16 |
           uint32_t((hi >> 32) & 0xFF) << 24;
}
inline uint32_t Narrow(uint64_t v) {
    constexpr uint64_t m = 0x0000FFFF0000FFFFull;
    return Pack((v & m) >> kPrecision, ((v >> 16) & m) >> kPrecision);
}
inline uint32_t Across(uint64_t a, uint64_t b, uint32_t f) {
    constexpr uint64_t m = 0x0000FFFF0000FFFFull;
    const uint64_t g = kOne - f;
    return Pack(((a & m) * g + (b & m) * f) >> (2 * kPrecision),
                (((a >> 16) & m) * g + ((b >> 16) & m) * f) >> (2 * kPrecision));
}

}  // namespace

void PortSharpScale(const uint32_t* src, int stride, int w, int h, int k, uint32_t* out, int outStride, int dw,
                    int dh) {
    if (w < 1 || h < 1 || k < 1 || dw < 1 || dh < 1) return;
    static std::vector<Tap> cols, rows;
    static std::vector<uint64_t> mixed;
    AxisTaps(w, k, dw, &cols);
    AxisTaps(h, k, dh, &rows);
    mixed.resize(size_t(w));
    const Tap* prev = nullptr;
    for (int y = 0; y < dh; y++) {
        const Tap& r = rows[size_t(y)];
        uint32_t* o = out + size_t(y) * outStride;
        if (prev && prev->a == r.a && prev->b == r.b && prev->frac == r.frac) {
            memcpy(o, o - outStride, size_t(dw) * 4);
            continue;
        }
        prev = &r;
        const uint32_t* line = src + size_t(r.a) * stride;
        if (!r.frac) {
            for (int x = 0; x < dw; x++) {
                const Tap& c = cols[size_t(x)];
                o[x] = c.frac ? Blend(line[c.a], line[c.b], uint32_t(c.frac)) : line[c.a];
            }
            continue;
        }
        const uint32_t* below = src + size_t(r.b) * stride;
        for (int x = 0; x < w; x++) mixed[size_t(x)] = Mix(line[x], below[x], uint32_t(r.frac));
        for (int x = 0; x < dw; x++) {
            const Tap& c = cols[size_t(x)];
            o[x] = c.frac ? Across(mixed[size_t(c.a)], mixed[size_t(c.b)], uint32_t(c.frac)) : Narrow(mixed[size_t(c.a)]);
        }
    }
}
