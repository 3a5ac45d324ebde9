// Sharp and linear picture scaling, pixel for pixel as SDL's software stretch.
//
// SDL blends the two rows first, keeping the sums whole, then the two columns,
// and shifts once at the end. The sums are exact, so the order can be turned
// round: each source row is spread across the output width once (columns
// blended, kept whole), and an output row is one such row shifted down, or two
// blended and shifted. Every pixel is the same as SDL's.
#include "video/present_scale.h"

#include <algorithm>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <immintrin.h>
#endif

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

// Each output column reads the source pair (pair, pair + 1); its weights are
// 16-bit lanes, four for the first pixel, (128 - f), and four for the second,
// f. Only the first sample counts when both are one pixel; on the last pixel
// the pair starts one before it so no read passes the row.
struct Columns {
    std::vector<int> pair;
    std::vector<uint16_t> weight;
};

void BuildColumns(const std::vector<Tap>& taps, int w, Columns* c) {
    c->pair.resize(taps.size());
    c->weight.resize(taps.size() * 8);
    for (size_t x = 0; x < taps.size(); x++) {
        const Tap& t = taps[x];
        const bool last = t.a == w - 1 && w > 1;  // then t.b == t.a and t.frac == 0
        c->pair[x] = last ? t.a - 1 : t.a;
        for (size_t i = 0; i < 4; i++) {
            c->weight[x * 8 + i] = uint16_t(last ? 0 : kOne - t.frac);
            c->weight[x * 8 + 4 + i] = uint16_t(last ? kOne : t.frac);
        }
    }
}

#ifdef __SSE2__
#pragma GCC diagnostic ignored "-Wpsabi"
#define AVX2 __attribute__((target("avx2")))
// Four output pixels at a time of SpreadRow below: the pairs' bytes widened
// two pairs to a register, their products' halves added. Returns how many
// pixels it did.
// Pixels at and at + 1: their pairs' sixteen lanes times their weights.
AVX2 inline __m256i WeighPairs(const uint32_t* line, const Columns& cols, int at) {
    const __m128i q = _mm_unpacklo_epi64(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + cols.pair[size_t(at)])),
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + cols.pair[size_t(at) + 1])));
    const __m256i wt = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&cols.weight[size_t(at) * 8]));
    return _mm256_mullo_epi16(_mm256_cvtepu8_epi16(q), wt);
}

AVX2 int SpreadRowAvx2(const uint32_t* line, const Columns& cols, int dw, uint16_t* out) {
    int x = 0;
    for (; x + 4 <= dw; x += 4) {
        const __m256i m0 = WeighPairs(line, cols, x), m1 = WeighPairs(line, cols, x + 2);
        // Per half: first samples of pixels (x, x + 2) or (x + 1, x + 3), then the second.
        const __m256i sum = _mm256_add_epi16(_mm256_unpacklo_epi64(m0, m1), _mm256_unpackhi_epi64(m0, m1));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + size_t(x) * 4), _mm256_permute4x64_epi64(sum, 0xD8));
    }
    return x;
}
#endif

// A source row across the output width: each channel of each output pixel a
// 16-bit lane holding a * (128 - f) + b * f (at most 255 * 128).
void SpreadRow(const uint32_t* line, int w, const Tap* taps, const Columns& cols, int dw, uint16_t* out) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(line);
    int x = 0;
#ifdef __SSE2__
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2 && w > 1) x = SpreadRowAvx2(line, cols, dw, out);
    const __m128i zero = _mm_setzero_si128();
    auto pair = [&](int at) {  // the pair's eight lanes times their weights
        const __m128i p = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + cols.pair[size_t(at)]));
        const __m128i wt = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&cols.weight[size_t(at) * 8]));
        return _mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), wt);
    };
    for (; w > 1 && x + 2 <= dw; x += 2) {
        const __m128i t0 = pair(x), t1 = pair(x + 1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + size_t(x) * 4),
                         _mm_add_epi16(_mm_unpacklo_epi64(t0, t1), _mm_unpackhi_epi64(t0, t1)));
    }
#endif
    for (; x < dw; x++) {
        const Tap& c = taps[x];
        for (int i = 0; i < 4; i++)
            out[x * 4 + i] = uint16_t(bytes[c.a * 4 + i] * (kOne - c.frac) + bytes[c.b * 4 + i] * c.frac);
    }
}

#ifdef __SSE2__
// Eight pixels at a time of NarrowRow below; returns how many it did.
AVX2 int NarrowRowAvx2(const uint16_t* row, int dw, uint32_t* out) {
    int x = 0;
    for (; x + 8 <= dw; x += 8) {
        const __m256i lo = _mm256_srli_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x * 4)),
                                             kPrecision);
        const __m256i hi = _mm256_srli_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x * 4 + 16)),
                                             kPrecision);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                            _mm256_permute4x64_epi64(_mm256_packus_epi16(lo, hi), 0xD8));
    }
    return x;
}
#endif

// An output row from one spread row: each lane >> 7.
void NarrowRow(const uint16_t* row, int dw, uint32_t* out) {
    auto* bytes = reinterpret_cast<uint8_t*>(out);
    int x = 0;
#ifdef __SSE2__
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) x = NarrowRowAvx2(row, dw, out);
    for (; x + 4 <= dw; x += 4) {
        const __m128i lo = _mm_srli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x * 4)), kPrecision);
        const __m128i hi = _mm_srli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x * 4 + 8)),
                                          kPrecision);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (int i = x * 4; i < dw * 4; i++) bytes[i] = uint8_t(row[i] >> kPrecision);
}

// An output row from two spread rows: (a * (128 - f) + b * f) >> 14, the
// lanes of a and b paired and multiplied-added into 32 bits.
#ifdef __SSE2__
// Four pixels; unpack and pack keep each 128-bit half's order.
AVX2 inline __m256i BlendFour(const uint16_t* a, const uint16_t* b, __m256i w) {
    const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a));
    const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
    const __m256i lo = _mm256_srli_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(va, vb), w), 2 * kPrecision);
    const __m256i hi = _mm256_srli_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(va, vb), w), 2 * kPrecision);
    return _mm256_packs_epi32(lo, hi);
}

// Returns how many pixels it did.
AVX2 int BlendRowsAvx2(const uint16_t* a, const uint16_t* b, int f, int dw, uint32_t* out) {
    const __m256i w = _mm256_set1_epi32(int(uint32_t(kOne - f) | uint32_t(f) << 16));
    int x = 0;
    for (; x + 8 <= dw; x += 8) {
        const __m256i v = _mm256_packus_epi16(BlendFour(a + x * 4, b + x * 4, w),
                                              BlendFour(a + x * 4 + 16, b + x * 4 + 16, w));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_permute4x64_epi64(v, 0xD8));
    }
    return x;
}

// The output rows one pair of spread rows blends, eight pixels at a time:
// the pair is unpacked once per eight pixels and kept in registers for every
// row. Per 128-bit half (two pixels) the lanes are reordered so that the
// first unpacked vector holds the (a, b) pairs of channels 0 and 2 and the
// second those of 1 and 3. The weights are four times the blend's, so each
// sum's bits 16-23 are the blend shifted down 14: the first vector's sums
// shifted down into the even 16-bit lanes, the second's kept in the odd
// ones, in pixel order. Returns how many pixels of each row it did.
constexpr int kRunMax = 8;

AVX2 inline __m256i Load(const uint16_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

AVX2 inline __m256i PairedFour(__m256i lo, __m256i hi, __m256i w) {
    return _mm256_blend_epi16(_mm256_srli_epi32(_mm256_madd_epi16(lo, w), 16), _mm256_madd_epi16(hi, w), 0xAA);
}

AVX2 int BlendRunAvx2(const uint16_t* a, const uint16_t* b, const int* f, int n, int dw, uint32_t* out, int outStride) {
    // Lanes c0 c1 c2 c3 of two pixels to p0c0 p0c2 p1c0 p1c2 p0c1 p0c3 p1c1 p1c3.
    const __m256i order = _mm256_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15, 0, 1, 4, 5, 8, 9, 12,
                                           13, 2, 3, 6, 7, 10, 11, 14, 15);
    __m256i w[kRunMax];
    for (int i = 0; i < n; i++) w[i] = _mm256_set1_epi32(int(uint32_t(4 * (kOne - f[i])) | uint32_t(4 * f[i]) << 16));
    int x = 0;
    for (; x + 8 <= dw; x += 8) {
        const __m256i a0 = _mm256_shuffle_epi8(Load(a + x * 4), order),
                      b0 = _mm256_shuffle_epi8(Load(b + x * 4), order);
        const __m256i a1 = _mm256_shuffle_epi8(Load(a + x * 4 + 16), order);
        const __m256i b1 = _mm256_shuffle_epi8(Load(b + x * 4 + 16), order);
        const __m256i lo0 = _mm256_unpacklo_epi16(a0, b0), hi0 = _mm256_unpackhi_epi16(a0, b0);
        const __m256i lo1 = _mm256_unpacklo_epi16(a1, b1), hi1 = _mm256_unpackhi_epi16(a1, b1);
        for (int i = 0; i < n; i++) {
            const __m256i v = _mm256_packus_epi16(PairedFour(lo0, hi0, w[i]), PairedFour(lo1, hi1, w[i]));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + size_t(i) * outStride + x),
                                _mm256_permute4x64_epi64(v, 0xD8));
        }
    }
    return x;
}
#endif

void BlendRows(const uint16_t* a, const uint16_t* b, int f, int dw, uint32_t* out) {
    auto* bytes = reinterpret_cast<uint8_t*>(out);
    int x = 0;
#ifdef __SSE2__
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) x = BlendRowsAvx2(a, b, f, dw, out);
    const __m128i w = _mm_set1_epi32(int(uint32_t(kOne - f) | uint32_t(f) << 16));
    auto two = [&](int at) {  // two pixels as eight 16-bit lanes
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + at * 4));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + at * 4));
        const __m128i lo = _mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(va, vb), w), 2 * kPrecision);
        const __m128i hi = _mm_srli_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(va, vb), w), 2 * kPrecision);
        return _mm_packs_epi32(lo, hi);
    };
    for (; x + 4 <= dw; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(two(x), two(x + 2)));
#endif
    for (int i = x * 4; i < dw * 4; i++) bytes[i] = uint8_t((a[i] * (kOne - f) + b[i] * f) >> (2 * kPrecision));
}

// The spread rows of the source, kept from call to call beside the source
// rows they came from: a row that did not change is not spread again (most
// of a picture stays from one frame to the next).
struct SpreadRows {
    std::vector<uint16_t> rows;     // h rows of dw * 4 lanes
    std::vector<uint32_t> source;   // h rows of w pixels
    std::vector<uint32_t> checked;  // the call that last compared the row, 0 never spread
    uint32_t call = 0;
    int w = 0, dw = 0;

    void Reset(int width, int height, int outWidth) {
        w = width;
        dw = outWidth;
        rows.assign(size_t(height) * dw * 4, 0);
        source.assign(size_t(height) * w, 0);
        checked.assign(size_t(height), 0);
        call = 0;
    }

    const uint16_t* Get(int y, const uint32_t* src, int stride, const std::vector<Tap>& taps, const Columns& cols) {
        uint16_t* row = rows.data() + size_t(y) * dw * 4;
        if (checked[size_t(y)] == call) return row;
        uint32_t* kept = source.data() + size_t(y) * w;
        const uint32_t* line = src + size_t(y) * stride;
        if (checked[size_t(y)] == 0 || memcmp(kept, line, size_t(w) * 4) != 0) {
            SpreadRow(line, w, taps.data(), cols, dw, row);
            memcpy(kept, line, size_t(w) * 4);
        }
        checked[size_t(y)] = call;
        return row;
    }
};

}  // namespace

void PortSharpScale(const uint32_t* src, int stride, int w, int h, int k, uint32_t* out, int outStride, int dw, int dh,
                    void (*rowDone)(void* ctx, int y), void* ctx) {
    if (w < 1 || h < 1 || k < 1 || dw < 1 || dh < 1) return;
    static std::vector<Tap> taps, rows;
    static Columns cols;
    static SpreadRows spread;
    static int geometry[5];  // the taps' w, h, k, dw, dh: one size a frame, usually the same
    const int now[5] = {w, h, k, dw, dh};
    if (!std::equal(now, now + 5, geometry)) {
        AxisTaps(w, k, dw, &taps);
        AxisTaps(h, k, dh, &rows);
        BuildColumns(taps, w, &cols);
        spread.Reset(w, h, dw);
        std::copy(now, now + 5, geometry);
    }
    if (++spread.call == 0) {  // the call count wrapped: every row compared afresh
        spread.Reset(w, h, dw);
        spread.call = 1;
    }
    // Two source rows of the same pixels blend to either one; an output row
    // of one source row equal to the last one's is a copy of it (flat
    // stretches of a picture).
    const auto same = [&](int a, int b) {
        return a == b || memcmp(src + size_t(a) * stride, src + size_t(b) * stride, size_t(w) * 4) == 0;
    };
    const Tap* prev = nullptr;
    int lastFlat = -1;                             // the one source row the last output row shows, -1 when blended
    const auto write = [&](int y, const Tap& r) {  // output row y and any it did with it; how many
        uint32_t* o = out + size_t(y) * outStride;
        if (prev && prev->a == r.a && prev->b == r.b && prev->frac == r.frac) {
            memcpy(o, o - outStride, size_t(dw) * 4);
            return 1;
        }
        prev = &r;
        const int flat = !r.frac || same(r.a, r.b) ? r.a : -1;
        if (flat >= 0 && lastFlat >= 0 && same(lastFlat, flat)) {
            memcpy(o, o - outStride, size_t(dw) * 4);
            return 1;
        }
        lastFlat = flat;
        const uint16_t* top = spread.Get(r.a, src, stride, taps, cols);
        if (flat >= 0) {
            NarrowRow(top, dw, o);
            return 1;
        }
        const uint16_t* bottom = spread.Get(r.b, src, stride, taps, cols);
#ifdef __SSE2__
        // The next output rows of the same pair, each its own weight, are
        // blended with this one.
        static const bool avx2 = __builtin_cpu_supports("avx2");
        int n = 1, fracs[kRunMax] = {r.frac};
        while (avx2 && n < kRunMax && y + n < dh) {
            const Tap& next = rows[size_t(y + n)];
            if (next.a != r.a || next.b != r.b || !next.frac || next.frac == fracs[n - 1]) break;
            fracs[n++] = next.frac;
        }
        if (n > 1) {
            const int x = BlendRunAvx2(top, bottom, fracs, n, dw, o, outStride);
            for (int i = 0; i < n; i++)
                if (x < dw) BlendRows(top + x * 4, bottom + x * 4, fracs[i], dw - x, o + size_t(i) * outStride + x);
            prev = &rows[size_t(y + n - 1)];
            return n;
        }
#endif
        BlendRows(top, bottom, r.frac, dw, o);
        return 1;
    };
    for (int y = 0; y < dh;) {
        const int done = write(y, rows[size_t(y)]);
        for (int i = 0; i < done; i++, y++)
            if (rowDone) rowDone(ctx, y);
    }
}

void PortRepeatScale(const uint32_t* src, int stride, int w, int h, int k, uint32_t* out, int outStride) {
    if (w < 1 || h < 1 || k < 1) return;
    const int dw = w * k;
    for (int y = 0; y < h; y++) {
        const uint32_t* in = src + size_t(y) * stride;
        uint32_t* row = out + size_t(y) * k * outStride;
        int x = 0;
#ifdef __SSE2__
        // Four source pixels at a time for the usual factors.
        if (k == 2) {
            for (; x + 4 <= w; x += 4) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x * 2), _mm_unpacklo_epi32(v, v));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x * 2 + 4), _mm_unpackhi_epi32(v, v));
            }
        } else if (k == 4) {
            for (; x + 4 <= w; x += 4) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x * 4), _mm_shuffle_epi32(v, 0x00));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x * 4 + 4), _mm_shuffle_epi32(v, 0x55));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x * 4 + 8), _mm_shuffle_epi32(v, 0xAA));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x * 4 + 12), _mm_shuffle_epi32(v, 0xFF));
            }
        }
#endif
        for (; x < w; x++)
            for (int i = 0; i < k; i++) row[x * k + i] = in[x];
        for (int i = 1; i < k; i++) memcpy(row + size_t(i) * outStride, row, size_t(dw) * 4);
    }
}
