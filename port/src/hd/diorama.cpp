// The post-processing look: a 3x nearest upscale, a tilt-shift blur keeping a
// band in focus, a bloom of bright areas computed at input size, a tone
// curve with stronger saturation and split toning, a warm tint over the top
// and a vignette. Sprites the renderer marks stay sharp (1) or exact (2).
// Everything is integer work on buffers made on first use and kept. With
// SSE2 the heavy loops run on vectors; the plain ones stay as their reference
// (DioramaUseVectors) and give the same picture bit for bit.
#include "port/diorama.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <type_traits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "hd/diorama_internal.h"
#include "port/config.h"
#include "port/port.h"

namespace {

template <typename T>
struct Buffer {
    std::unique_ptr<T[]> data;
    size_t size = 0;
};

bool sFailAllocations;

template <typename T>
bool Grow(Buffer<T>& b, size_t n) {
    if (b.size >= n) return true;
    b.data.reset();
    b.size = 0;
    if (sFailAllocations) return false;
    b.data.reset(new (std::nothrow) T[n]);
    if (!b.data) return false;
    b.size = n;
    return true;
}

// Buffers sized for the largest picture seen so far.
Buffer<uint32_t> sBig, sTmp, sOut;
Buffer<uint8_t> sMaskBig;
Buffer<uint16_t> sVignette;
Buffer<uint32_t> sSum;      // prefix sums of one row, or of a block of columns
Buffer<int32_t> sBright;    // bright-pass colours at input size, 3 per pixel
Buffer<int32_t> sBloomTmp;  // same
Buffer<int32_t> sBloomSum;  // running column sums of the bloom, 3 per column
#ifdef __SSE2__
Buffer<uint16_t> sSum16;    // 16-bit prefix sums (B, G, R, A) for the vector blurs
Buffer<int32_t> sBloomRow;  // one padded bloom row per worker
#endif
bool sScalar;  // the plain loops even where vector ones exist
int sRadius[3 * DIORAMA_MAX_H];
uint8_t sCurve[256];
bool sCurveBuilt;
int sVigW, sVigH, sVignetteBuilds;
bool sLoggedOutOfMemory;

constexpr int COLUMN_BLOCK = 16;
constexpr int MAX_WORKERS = 4;

// Helper threads started on first use and kept for the process. A job is
// split into fixed bands, band i to thread i; the calling thread takes band 0.
struct BandPool {
    std::mutex lock;
    std::condition_variable start, done;
    int threads = 0;      // started helpers, numbered 1..threads
    unsigned serial = 0;  // bumped for each job
    int bands = 0, count = 0, pending = 0;
    void (*fn)(void*, int, int, int) = nullptr;
    void* ctx = nullptr;
};
BandPool* sPool;  // never destroyed: helpers wait on it until the process ends

void RunBand(const BandPool& p, int band) {
    p.fn(p.ctx, p.count * band / p.bands, p.count * (band + 1) / p.bands, band);
}

void PoolHelper(int number) {
    BandPool& p = *sPool;
    unsigned seen = 0;
    std::unique_lock<std::mutex> hold(p.lock);
    for (;;) {
        p.start.wait(hold, [&] { return p.serial != seen; });
        seen = p.serial;
        if (number >= p.bands) continue;
        hold.unlock();
        RunBand(p, number);
        hold.lock();
        if (--p.pending == 0) p.done.notify_one();
    }
}

// The bands that can be had, starting helpers as needed.
int PoolReady(int bands) {
    if (!sPool) sPool = new (std::nothrow) BandPool();
    if (!sPool) return 1;
    std::lock_guard<std::mutex> hold(sPool->lock);
    while (sPool->threads < bands - 1) {
        try {
            std::thread(PoolHelper, sPool->threads + 1).detach();
        } catch (...) {
            break;
        }
        sPool->threads++;
    }
    return std::min(bands, sPool->threads + 1);
}

// Splits [0, count) into bands, one per worker. Each band's work touches
// only its own rows (and its own sums).
template <typename F>
void ForBands(int count, int minPerBand, F&& work) {
    int workers = std::clamp(int(std::thread::hardware_concurrency()), 1, MAX_WORKERS);
    workers = std::clamp(count / minPerBand, 1, workers);
    if (workers > 1) workers = PoolReady(workers);
    if (workers <= 1) {
        work(0, count, 0);
        return;
    }
    BandPool& p = *sPool;
    {
        std::lock_guard<std::mutex> hold(p.lock);
        p.serial++;
        p.bands = workers;
        p.count = count;
        p.pending = workers - 1;
        p.fn = [](void* ctx, int a, int b, int band) { (*static_cast<std::remove_reference_t<F>*>(ctx))(a, b, band); };
        p.ctx = &work;
    }
    p.start.notify_all();
    RunBand(p, 0);
    std::unique_lock<std::mutex> hold(p.lock);
    p.done.wait(hold, [&] { return p.pending == 0; });
}

// floor(sum / n) for sums of at most 17 pixels (below 2^13) as a multiply:
// with 18 bits of fraction the rounded-up reciprocal is exact there.
struct Reciprocals {
    uint32_t m[18];
    constexpr Reciprocals() : m() {
        for (uint32_t n = 1; n < 18; n++) m[n] = ((1u << 18) + n - 1) / n;
    }
};
constexpr Reciprocals kReciprocal;
inline uint32_t Mean(uint32_t sum, uint32_t m) { return sum * m >> 18; }

inline int R(uint32_t p) { return int(p >> 16 & 0xFF); }
inline int G(uint32_t p) { return int(p >> 8 & 0xFF); }
inline int B(uint32_t p) { return int(p & 0xFF); }
inline int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

size_t SumsPerWorker(int w, int h) { return size_t(std::max(3 * w, 3 * h) + 1) * 3 * COLUMN_BLOCK; }
// A row of 4 channels, or a column block of 4 x COLUMN_BLOCK.
size_t Sums16PerWorker(int w, int h) { return size_t(std::max(3 * w, 3 * h) + 1) * 4 * COLUMN_BLOCK; }

bool Allocate(int w, int h) {
    size_t in = size_t(w) * h, out = in * 9;
    size_t sums = SumsPerWorker(w, h);
    return Grow(sBig, out) && Grow(sTmp, out) && Grow(sOut, out) && Grow(sMaskBig, out) && Grow(sVignette, out) &&
           Grow(sSum, sums * MAX_WORKERS) && Grow(sBright, in * 3) && Grow(sBloomTmp, in * 3) &&
#ifdef __SSE2__
           Grow(sSum16, Sums16PerWorker(w, h) * MAX_WORKERS) && Grow(sBloomRow, size_t(w + 8) * 3 * MAX_WORKERS) &&
#endif
           Grow(sBloomSum, size_t(w) * 3);
}

// 30 % identity and 70 % smoothstep.
void BuildCurve() {
    for (int i = 0; i < 256; i++) {
        double x = i / 255.0;
        double y = 0.3 * x + 0.7 * x * x * (3 - 2 * x);
        sCurve[i] = uint8_t(Clamp255(int(y * 255 + 0.5)));
    }
    sCurveBuilt = true;
}

// Centre slightly below the middle; the corners keep about 62 %.
void BuildVignette(int W, int H) {
    for (int y = 0; y < H; y++) {
        double v = (y - 0.52 * H) / (0.5 * H);
        for (int x = 0; x < W; x++) {
            double u = (x - 0.5 * W) / (0.5 * W);
            double d = std::min(0.8 * u * u + v * v, 1.6) / 1.6;
            sVignette.data[size_t(y) * W + x] = uint16_t((1 - 0.38 * std::pow(d, 1.6)) * 256);
        }
    }
    sVigW = W;
    sVigH = H;
    sVignetteBuilds++;
}

// Box mean over 2r+1 pixels of each row, clipped at the edges.
void BlurRows(const uint32_t* src, uint32_t* dst, int W, int y0, int y1, uint32_t* sum) {
    for (int y = y0; y < y1; y++) {
        const uint32_t* in = src + size_t(y) * W;
        uint32_t* out = dst + size_t(y) * W;
        int r = sRadius[y];
        if (r == 0) {
            memcpy(out, in, size_t(W) * 4);
            continue;
        }
        sum[0] = sum[1] = sum[2] = 0;
        for (int x = 0; x < W; x++) {
            sum[3 * x + 3] = sum[3 * x] + uint32_t(R(in[x]));
            sum[3 * x + 4] = sum[3 * x + 1] + uint32_t(G(in[x]));
            sum[3 * x + 5] = sum[3 * x + 2] + uint32_t(B(in[x]));
        }
        for (int x = 0; x < W; x++) {
            int lo = std::max(x - r, 0), hi = std::min(x + r, W - 1);
            uint32_t m = kReciprocal.m[hi - lo + 1];
            uint32_t rr = Mean(sum[3 * hi + 3] - sum[3 * lo], m);
            uint32_t gg = Mean(sum[3 * hi + 4] - sum[3 * lo + 1], m);
            uint32_t bb = Mean(sum[3 * hi + 5] - sum[3 * lo + 2], m);
            out[x] = 0xFF000000u | rr << 16 | gg << 8 | bb;
        }
    }
}

// Box mean down each column, with the radius of each output row; columns go
// in blocks so the reads stay along rows.
void BlurColumns(const uint32_t* src, uint32_t* dst, int W, int H, int x0, int x1, uint32_t* sum) {
    const int stride = 3 * COLUMN_BLOCK;
    for (; x0 < x1; x0 += COLUMN_BLOCK) {
        int bw = std::min(COLUMN_BLOCK, x1 - x0);
        memset(sum, 0, sizeof(uint32_t) * stride);
        for (int y = 0; y < H; y++) {
            const uint32_t* in = src + size_t(y) * W + x0;
            const uint32_t* prev = sum + size_t(y) * stride;
            uint32_t* cur = sum + size_t(y + 1) * stride;
            for (int i = 0; i < bw; i++) {
                cur[3 * i] = prev[3 * i] + uint32_t(R(in[i]));
                cur[3 * i + 1] = prev[3 * i + 1] + uint32_t(G(in[i]));
                cur[3 * i + 2] = prev[3 * i + 2] + uint32_t(B(in[i]));
            }
        }
        for (int y = 0; y < H; y++) {
            const uint32_t* in = src + size_t(y) * W + x0;
            uint32_t* out = dst + size_t(y) * W + x0;
            int r = sRadius[y];
            if (r == 0) {
                memcpy(out, in, size_t(bw) * 4);
                continue;
            }
            int lo = std::max(y - r, 0), hi = std::min(y + r, H - 1);
            uint32_t m = kReciprocal.m[hi - lo + 1];
            const uint32_t* a = sum + size_t(lo) * stride;
            const uint32_t* b = sum + size_t(hi + 1) * stride;
            for (int i = 0; i < bw; i++) {
                uint32_t rr = Mean(b[3 * i] - a[3 * i], m);
                uint32_t gg = Mean(b[3 * i + 1] - a[3 * i + 1], m);
                uint32_t bb = Mean(b[3 * i + 2] - a[3 * i + 2], m);
                out[i] = 0xFF000000u | rr << 16 | gg << 8 | bb;
            }
        }
    }
}

// One 9-tap box pass (offsets -4..+4, edges repeated) along a row, as a
// sliding sum.
void BloomPass(const int32_t* in, int32_t* out, int n, size_t step) {
    int32_t s[3] = {0, 0, 0};
    for (int k = -4; k <= 4; k++) {
        const int32_t* p = in + size_t(std::clamp(k, 0, n - 1)) * step;
        for (int c = 0; c < 3; c++) s[c] += p[c];
    }
    for (int i = 0; i < n; i++) {
        int32_t* o = out + size_t(i) * step;
        for (int c = 0; c < 3; c++) o[c] = s[c] / 9;
        const int32_t* leave = in + size_t(std::max(i - 4, 0)) * step;
        const int32_t* enter = in + size_t(std::min(i + 5, n - 1)) * step;
        for (int c = 0; c < 3; c++) s[c] += enter[c] - leave[c];
    }
}

#ifdef __SSE2__
// s / 9 for four sums of at least 0, with the rounded-up reciprocal of 2^33.
inline __m128i Div9(__m128i s) {
    const __m128i m = _mm_set1_epi32(0x38E38E39);
    __m128i even = _mm_srli_epi64(_mm_mul_epu32(s, m), 33);
    __m128i odd = _mm_srli_epi64(_mm_mul_epu32(_mm_srli_epi64(s, 32), m), 33);
    return _mm_or_si128(even, _mm_slli_epi64(odd, 32));
}

inline __m128i Load(const int32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// One row of the 9-tap pass: the row with its edge pixels repeated four times
// either side in pad, then all nine taps summed four values at a time.
void BloomRowVector(const int32_t* in, int32_t* out, int w, int32_t* pad) {
    const int n = 3 * w;
    for (int k = 0; k < 4; k++) {
        memcpy(pad + 3 * k, in, 12);
        memcpy(pad + 12 + n + 3 * k, in + n - 3, 12);
    }
    memcpy(pad + 12, in, size_t(n) * 4);
    int j = 0;
    for (; j + 4 <= n; j += 4) {
        __m128i s = Load(pad + j);
        for (int k = 1; k < 9; k++) s = _mm_add_epi32(s, Load(pad + j + 3 * k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j), Div9(s));
    }
    for (; j < n; j++) {
        int32_t s = 0;
        for (int k = 0; k < 9; k++) s += pad[j + 3 * k];
        out[j] = s / 9;
    }
}
#endif

// The column pass over columns [x0, x1), sBloomTmp back into sBright. It runs
// down the rows with one running sum per column, so reads stay along rows.
void BloomColumns(int w, int h, int x0, int x1, bool vector) {
    (void)vector;
    const int32_t* in = sBloomTmp.data.get();
    int32_t* out = sBright.data.get();
    int32_t* s = sBloomSum.data.get();
    const size_t row = size_t(w) * 3;
    const int c0 = 3 * x0, c1 = 3 * x1;
    for (int c = c0; c < c1; c++) s[c] = 0;
    for (int k = -4; k <= 4; k++) {
        const int32_t* p = in + size_t(std::clamp(k, 0, h - 1)) * row;
        for (int c = c0; c < c1; c++) s[c] += p[c];
    }
    for (int y = 0; y < h; y++) {
        int32_t* o = out + size_t(y) * row;
        const int32_t* leave = in + size_t(std::max(y - 4, 0)) * row;
        const int32_t* enter = in + size_t(std::min(y + 5, h - 1)) * row;
        int c = c0;
#ifdef __SSE2__
        for (; vector && c + 4 <= c1; c += 4) {
            __m128i v = Load(s + c);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + c), Div9(v));
            v = _mm_add_epi32(v, _mm_sub_epi32(Load(enter + c), Load(leave + c)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(s + c), v);
        }
#endif
        for (; c < c1; c++) {
            o[c] = s[c] / 9;
            s[c] += enter[c] - leave[c];
        }
    }
}

// The row pass of the bloom over rows [y0, y1), sBright into sBloomTmp.
void BloomRows(int w, int y0, int y1, [[maybe_unused]] int worker, bool vector) {
    for (int y = y0; y < y1; y++) {
        const int32_t* in = sBright.data.get() + size_t(y) * w * 3;
        int32_t* out = sBloomTmp.data.get() + size_t(y) * w * 3;
#ifdef __SSE2__
        if (vector) {
            BloomRowVector(in, out, w, sBloomRow.data.get() + size_t(w + 8) * 3 * worker);
            continue;
        }
#endif
        (void)vector;
        BloomPass(in, out, w, 3);
    }
}

void BrightPass(const uint32_t* src, size_t i0, size_t i1, int gain) {
    int32_t* bright = sBright.data.get();
    for (size_t i = i0; i < i1; i++) {
        int r = R(src[i]), g = G(src[i]), b = B(src[i]);
        int d = 29 * b + 150 * g + 77 * r;
        int k = d >= 51456 ? (3 * (d >> 8) - 600) * gain >> 8 : 0;
        bright[3 * i] = r * k >> 8;
        bright[3 * i + 1] = g * k >> 8;
        bright[3 * i + 2] = b * k >> 8;
    }
}

uint32_t Grade(uint32_t p, const int32_t* q, int e, int vignette) {
    int r1 = sCurve[std::min(255, R(p) + 6 * q[0] / 8)];
    int g1 = sCurve[std::min(255, G(p) + 5 * q[1] / 8)];
    int b1 = sCurve[std::min(255, B(p) + 3 * q[2] / 8)];
    int j = (29 * b1 + 150 * g1 + 77 * r1) >> 8;
    int r = j + (r1 - j) * 300 / 256;
    int g = j + (g1 - j) * 300 / 256;
    int b = j + (b1 - j) * 300 / 256;
    // Highlights warmer, shadows cooler, in 16 bits.
    r = int16_t(r + int16_t(14 * (j - 128) / 256));
    b = int16_t(b - int16_t(18 * (j - 128) / 256));
    if (e > 0) {
        r += (236 - r) * e / 256;
        g += (226 - g) * e / 256;
        b += (206 - b) * e / 256;
    }
    r = Clamp255(r * vignette >> 8);
    g = Clamp255(g * vignette >> 8);
    b = Clamp255(b * vignette >> 8);
    return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}


#ifdef __SSE2__
// floor(s / n) for 2 <= n <= 17 and s <= 255 n as a 16-bit high multiply and
// a shift: with k = 16 + floor(log2 n) bits (one less for powers of two) the
// rounded-up reciprocal fits 16 bits and stays exact.
struct Reciprocals16 {
    uint16_t m[18];
    uint8_t shift[18];
    constexpr Reciprocals16() : m(), shift() {
        for (uint32_t n = 2; n < 18; n++) {
            uint32_t k = 16;
            while ((2u << (k - 16)) <= n) k++;
            if ((n & (n - 1)) == 0) k--;
            m[n] = uint16_t(((1u << k) + n - 1) / n);
            shift[n] = uint8_t(k - 16);
        }
    }
};
constexpr Reciprocals16 kReciprocal16;

constexpr bool Reciprocals16Exact() {
    for (uint32_t n = 2; n < 18; n++)
        for (uint32_t s = 0; s <= 255 * n; s++)
            if ((s * kReciprocal16.m[n] >> 16 >> kReciprocal16.shift[n]) != s / n) return false;
    return true;
}
static_assert(Reciprocals16Exact());

// Four channels of two pixels each: the sums in, the bytes out.
inline __m128i Mean16(__m128i sum, __m128i m, __m128i shift) { return _mm_srl_epi16(_mm_mulhi_epu16(sum, m), shift); }

// Prefix sums of W pixels as (B, G, R, A) 16-bit lanes, wrapping: a window's
// sum is below 2^16, so the difference of two entries is exact.
void PrefixRow16(const uint32_t* in, int W, uint16_t* sum) {
    const __m128i zero = _mm_setzero_si128();
    __m128i acc = zero;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(sum), zero);
    int x = 0;
    for (; x + 2 <= W; x += 2) {
        __m128i v = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + x)), zero);
        v = _mm_add_epi16(v, _mm_slli_si128(v, 8));
        v = _mm_add_epi16(v, acc);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(sum + 4 * (x + 1)), v);
        acc = _mm_unpackhi_epi64(v, v);
    }
    if (x < W) {
        __m128i v = _mm_add_epi16(acc, _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(in[x])), zero));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(sum + 4 * (x + 1)), v);
    }
}

// The mean of entries lo..hi of a row's 16-bit sums, as a pixel.
inline uint32_t MeanPixel16(const uint16_t* sum, int lo, int hi) {
    uint32_t m = kReciprocal.m[hi - lo + 1], p = 0xFF000000u;
    for (int c = 0; c < 3; c++) p |= Mean(uint16_t(sum[4 * (hi + 1) + c] - sum[4 * lo + c]), m) << (8 * c);
    return p;
}

// Rows in focus are copied only when copyFocus is set: the second round finds
// them already in place.
void BlurRowsVector(const uint32_t* src, uint32_t* dst, int W, int y0, int y1, uint16_t* sum, bool copyFocus) {
    const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
    for (int y = y0; y < y1; y++) {
        const uint32_t* in = src + size_t(y) * W;
        uint32_t* out = dst + size_t(y) * W;
        int r = sRadius[y];
        if (r == 0) {
            if (copyFocus) memcpy(out, in, size_t(W) * 4);
            continue;
        }
        PrefixRow16(in, W, sum);
        // Edges, where the window is clipped, one pixel at a time.
        int a = std::min(r, W), b = std::max(a, W - r);
        for (int x = 0; x < a; x++) out[x] = MeanPixel16(sum, 0, std::min(x + r, W - 1));
        for (int x = b; x < W; x++) out[x] = MeanPixel16(sum, std::max(x - r, 0), W - 1);
        const __m128i m = _mm_set1_epi16(short(kReciprocal16.m[2 * r + 1]));
        const __m128i shift = _mm_cvtsi32_si128(kReciprocal16.shift[2 * r + 1]);
        int x = a;
        for (; x + 4 <= b; x += 4) {
            const uint16_t* lo = sum + 4 * (x - r);
            const uint16_t* hi = sum + 4 * (x + r + 1);
            __m128i s0 = _mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(hi)),
                                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(lo)));
            __m128i s1 = _mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(hi + 8)),
                                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(lo + 8)));
            __m128i p = _mm_packus_epi16(Mean16(s0, m, shift), Mean16(s1, m, shift));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_or_si128(p, alpha));
        }
        for (; x < b; x++) out[x] = MeanPixel16(sum, x - r, x + r);
    }
}

void BlurColumnsVector(const uint32_t* src, uint32_t* dst, int W, int H, int x0, int x1, uint16_t* sum,
                       bool copyFocus) {
    constexpr int stride = 4 * COLUMN_BLOCK;
    constexpr int vectors = stride / 8;
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
    alignas(16) uint32_t part[COLUMN_BLOCK];
    for (; x0 < x1; x0 += COLUMN_BLOCK) {
        int bw = std::min(COLUMN_BLOCK, x1 - x0);
        memset(sum, 0, sizeof(uint16_t) * stride);
        for (int y = 0; y < H; y++) {
            const uint32_t* in = src + size_t(y) * W + x0;
            if (bw < COLUMN_BLOCK) {
                memset(part, 0, sizeof part);
                memcpy(part, in, size_t(bw) * 4);
                in = part;
            }
            const uint16_t* prev = sum + size_t(y) * stride;
            uint16_t* cur = sum + size_t(y + 1) * stride;
            for (int i = 0; i < COLUMN_BLOCK / 4; i++) {
                __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * i));
                __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prev + 16 * i));
                __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prev + 16 * i + 8));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(cur + 16 * i),
                                 _mm_add_epi16(a, _mm_unpacklo_epi8(p, zero)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(cur + 16 * i + 8),
                                 _mm_add_epi16(b, _mm_unpackhi_epi8(p, zero)));
            }
        }
        for (int y = 0; y < H; y++) {
            const uint32_t* in = src + size_t(y) * W + x0;
            uint32_t* out = dst + size_t(y) * W + x0;
            int r = sRadius[y];
            if (r == 0) {
                if (copyFocus) memcpy(out, in, size_t(bw) * 4);
                continue;
            }
            int lo = std::max(y - r, 0), hi = std::min(y + r, H - 1), n = hi - lo + 1;
            const __m128i m = _mm_set1_epi16(short(kReciprocal16.m[n]));
            const __m128i shift = _mm_cvtsi32_si128(kReciprocal16.shift[n]);
            const uint16_t* a = sum + size_t(lo) * stride;
            const uint16_t* b = sum + size_t(hi + 1) * stride;
            uint32_t* to = bw < COLUMN_BLOCK ? part : out;
            for (int i = 0; i < vectors; i += 2) {
                __m128i s0 = _mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 8 * i)),
                                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 8 * i)));
                __m128i s1 = _mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 8 * i + 8)),
                                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 8 * i + 8)));
                __m128i p = _mm_packus_epi16(Mean16(s0, m, shift), Mean16(s1, m, shift));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 2 * i), _mm_or_si128(p, alpha));
            }
            if (to == part) memcpy(out, part, size_t(bw) * 4);
        }
    }
}

// v / 256 rounded towards zero, for 16-bit lanes.
inline __m128i Div256(__m128i v) {
    return _mm_srai_epi16(_mm_add_epi16(v, _mm_and_si128(_mm_srai_epi16(v, 15), _mm_set1_epi16(255))), 8);
}

// j + (c - j) * 300 / 256 as |c - j| + |c - j| * 44 / 256 with c - j's sign.
inline __m128i Saturate(__m128i c, __m128i j) {
    __m128i d = _mm_sub_epi16(c, j);
    __m128i sign = _mm_srai_epi16(d, 15);
    __m128i a = _mm_sub_epi16(_mm_xor_si128(d, sign), sign);
    a = _mm_add_epi16(a, _mm_srli_epi16(_mm_mullo_epi16(a, _mm_set1_epi16(44)), 8));
    return _mm_add_epi16(j, _mm_sub_epi16(_mm_xor_si128(a, sign), sign));
}

// c * vignette >> 8 (below 2^15 in size), then clamped to a byte by the pack.
inline __m128i Vignette(__m128i c, __m128i vig) {
    __m128i lo = _mm_mullo_epi16(c, vig), hi = _mm_mulhi_epi16(c, vig);
    return _mm_or_si128(_mm_slli_epi16(hi, 8), _mm_srli_epi16(lo, 8));
}

// Grade for eight pixels whose curve values are in c[0..2] (red, green, blue).
inline void Grade8(const uint16_t* c0, const uint16_t* c1, const uint16_t* c2, int e, const uint16_t* vig,
                   uint32_t* o) {
    __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c0));
    __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c1));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c2));
    __m128i j = _mm_add_epi16(
        _mm_add_epi16(_mm_mullo_epi16(b, _mm_set1_epi16(29)), _mm_mullo_epi16(g, _mm_set1_epi16(150))),
        _mm_mullo_epi16(r, _mm_set1_epi16(77)));
    j = _mm_srli_epi16(j, 8);
    r = Saturate(r, j);
    g = Saturate(g, j);
    b = Saturate(b, j);
    __m128i k = _mm_sub_epi16(j, _mm_set1_epi16(128));
    r = _mm_add_epi16(r, Div256(_mm_mullo_epi16(k, _mm_set1_epi16(14))));
    b = _mm_sub_epi16(b, Div256(_mm_mullo_epi16(k, _mm_set1_epi16(18))));
    if (e > 0) {
        __m128i ev = _mm_set1_epi16(short(e));
        r = _mm_add_epi16(r, Div256(_mm_mullo_epi16(_mm_sub_epi16(_mm_set1_epi16(236), r), ev)));
        g = _mm_add_epi16(g, Div256(_mm_mullo_epi16(_mm_sub_epi16(_mm_set1_epi16(226), g), ev)));
        b = _mm_add_epi16(b, Div256(_mm_mullo_epi16(_mm_sub_epi16(_mm_set1_epi16(206), b), ev)));
    }
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(vig));
    __m128i r8 = _mm_packus_epi16(Vignette(r, v), Vignette(r, v));
    __m128i g8 = _mm_packus_epi16(Vignette(g, v), Vignette(g, v));
    __m128i b8 = _mm_packus_epi16(Vignette(b, v), Vignette(b, v));
    __m128i bg = _mm_unpacklo_epi8(b8, g8);
    __m128i ra = _mm_unpacklo_epi8(r8, _mm_set1_epi8(char(0xFF)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi16(bg, ra));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 4), _mm_unpackhi_epi16(bg, ra));
}

// One output row: the curve lookups a chunk at a time into small tables, then
// the arithmetic eight pixels at a time; exact sprites are put back after.
void GradeRowVector(uint32_t* o, const uint32_t* bg, const uint8_t* m, const uint16_t* vig, const int32_t* qRow, int W,
                    int e) {
    constexpr int CHUNK = 96;  // a multiple of 3: whole input pixels
    alignas(16) uint16_t c[3][CHUNK];
    for (int x0 = 0; x0 < W; x0 += CHUNK) {
        int n = std::min(CHUNK, W - x0);
        for (int i = 0; i < n; i += 3) {
            const int32_t* q = qRow + size_t(x0 + i) / 3 * 3;
            int ar = 6 * q[0] / 8, ag = 5 * q[1] / 8, ab = 3 * q[2] / 8;
            for (int k = i; k < i + 3; k++) {
                int x = x0 + k;
                uint32_t p = m[x] ? bg[x] : o[x];
                c[0][k] = sCurve[std::min(255, R(p) + ar)];
                c[1][k] = sCurve[std::min(255, G(p) + ag)];
                c[2][k] = sCurve[std::min(255, B(p) + ab)];
            }
        }
        int i = 0;
        for (; i + 8 <= n; i += 8) Grade8(c[0] + i, c[1] + i, c[2] + i, e, vig + x0 + i, o + x0 + i);
        for (; i < n; i++)
            o[x0 + i] = Grade(m[x0 + i] ? bg[x0 + i] : o[x0 + i], qRow + size_t((x0 + i) / 3) * 3, e, vig[x0 + i]);
    }
    const __m128i two = _mm_set1_epi8(2);
    int x = 0;
    for (; x + 16 <= W; x += 16) {
        __m128i k = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(m + x)), two);
        if (_mm_movemask_epi8(k) == 0) continue;
        for (int i = x; i < x + 16; i++)
            if (m[i] == 2) o[i] = bg[i];
    }
    for (; x < W; x++)
        if (m[x] == 2) o[x] = bg[x];
}
#endif

}  // namespace

int DioramaBlurRadius(int y, int H) {
    double d = y - 0.56 * H;
    double t = d < 0 ? (-d - 0.16 * H) / (0.3 * H) : (d - 1.2 * 0.16 * H) / (1.3 * 0.3 * H);
    if (t < 0) return 0;
    t = std::min(t, 1.0);
    return int(t * t * 7.8 + 0.5);
}

int DioramaBrightness(const uint32_t* src, int w, int h) {
    size_t n = size_t(w) * h;
    if (n == 0) return 0;
    uint64_t sum = 0;
    for (size_t i = 0; i < n; i += 7) sum += uint32_t(29 * B(src[i]) + 150 * G(src[i]) + 77 * R(src[i])) >> 8;
    return int(sum / ((n + 6) / 7)) * 256;
}

int DioramaBloomGain(int brightness) {
    int a = 55040 - brightness;
    return a < 3600 ? 40 : std::min(a / 90, 256);
}

int DioramaTintStrength(int brightness) { return std::clamp((51200 - brightness) / 80, 0, 256); }

int DioramaVignetteBuilds() { return sVignetteBuilds; }
void DioramaFailAllocations(bool fail) { sFailAllocations = fail; }

void DioramaRelease() {
    sBig = {};
    sTmp = {};
    sOut = {};
    sMaskBig = {};
    sVignette = {};
    sSum = {};
    sBright = {};
    sBloomTmp = {};
    sBloomSum = {};
#ifdef __SSE2__
    sSum16 = {};
    sBloomRow = {};
#endif
    sVigW = sVigH = 0;
}

void DioramaUseVectors(bool on) { sScalar = !on; }

int PortDioramaActive() { return gPortConfig.diorama; }

const uint32_t* PortDioramaProcess(const uint32_t* src, const uint8_t* mask, int w, int h, int* outW, int* outH) {
    *outW = w;
    *outH = h;
    if (!src || w <= 0 || h <= 0 || w > DIORAMA_MAX_W || h > DIORAMA_MAX_H) return src;
    if (!Allocate(w, h)) {
        // Tried again next frame; said once per failure streak.
        if (!sLoggedOutOfMemory) PortLog("diorama: out of memory");
        sLoggedOutOfMemory = true;
        return src;
    }
    sLoggedOutOfMemory = false;
    const int W = 3 * w, H = 3 * h;
    if (!sCurveBuilt) BuildCurve();
    if (W != sVigW || H != sVigH) BuildVignette(W, H);

#ifdef __SSE2__
    const bool vector = !sScalar;
    const size_t sums16 = Sums16PerWorker(w, h);
#else
    const bool vector = false;
#endif
    // The bloom at input size rides along with the passes at output size:
    // each band takes the same share of the bloom's rows or columns, so the
    // helpers are woken once per pass. share() maps a band's bounds in
    // [0, count) onto [0, n).
    auto share = [](int a, int count, int n) { return int(int64_t(a) * n / count); };
    int brightness = DioramaBrightness(src, w, h);
    const int gain = DioramaBloomGain(brightness);
    auto bloomRows = [&](int a, int b, int count, int worker) {
        BloomRows(w, share(a, count, h), share(b, count, h), worker, vector);
    };
    auto bloomColumns = [&](int a, int b, int count, int) {
        BloomColumns(w, h, share(a, count, w), share(b, count, w), vector);
    };
    auto noBloom = [](int, int, int, int) {};

    uint32_t* big = sBig.data.get();
    uint8_t* maskBig = sMaskBig.data.get();
    // Each output row comes from its input row once; the next two copy it.
    ForBands(H, 64, [&](int y0, int y1, int worker) {
        for (int y = y0; y < y1; y++) {
            uint32_t* out = big + size_t(y) * W;
            uint8_t* m = maskBig + size_t(y) * W;
            if (y % 3 && y > y0) {
                memcpy(out, out - W, size_t(W) * 4);
                memcpy(m, m - W, size_t(W));
                continue;
            }
            const uint32_t* in = src + size_t(y / 3) * w;
            for (int x = 0; x < w; x++) out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = in[x];
            if (mask) {
                const uint8_t* mi = mask + size_t(y / 3) * w;
                for (int x = 0; x < w; x++) m[3 * x] = m[3 * x + 1] = m[3 * x + 2] = mi[x];
            } else {
                memset(m, 0, size_t(W));
            }
        }
        int r0 = share(y0, H, h), r1 = share(y1, H, h);
        BrightPass(src, size_t(r0) * w, size_t(r1) * w, gain);
        BloomRows(w, r0, r1, worker, vector);
    });

    for (int y = 0; y < H; y++) sRadius[y] = DioramaBlurRadius(y, H);
    uint32_t* tmp = sTmp.data.get();
    uint32_t* out = sOut.data.get();
    const size_t sums = SumsPerWorker(w, h);
    // In the second round the rows in focus already hold the upscaled picture
    // in both buffers.
    auto rows = [&](const uint32_t* from, uint32_t* to, [[maybe_unused]] bool copyFocus, auto&& bloom) {
        ForBands(H, 64, [&](int y0, int y1, int worker) {
            bloom(y0, y1, H, worker);
#ifdef __SSE2__
            if (vector) return BlurRowsVector(from, to, W, y0, y1, sSum16.data.get() + sums16 * worker, copyFocus);
#endif
            BlurRows(from, to, W, y0, y1, sSum.data.get() + sums * worker);
        });
    };
    // Column bands start on block boundaries.
    auto columns = [&](const uint32_t* from, uint32_t* to, [[maybe_unused]] bool copyFocus, auto&& bloom) {
        int blocks = (W + COLUMN_BLOCK - 1) / COLUMN_BLOCK;
        ForBands(blocks, 4, [&](int b0, int b1, int worker) {
            bloom(b0, b1, blocks, worker);
            int x0 = b0 * COLUMN_BLOCK, x1 = std::min(b1 * COLUMN_BLOCK, W);
#ifdef __SSE2__
            if (vector)
                return BlurColumnsVector(from, to, W, H, x0, x1, sSum16.data.get() + sums16 * worker, copyFocus);
#endif
            BlurColumns(from, to, W, H, x0, x1, sSum.data.get() + sums * worker);
        });
    };
    // Two box blurs, and the bloom's two 9-tap blurs beside them.
    rows(big, tmp, true, bloomColumns);
    columns(tmp, out, true, bloomRows);
    rows(out, tmp, false, bloomColumns);
    columns(tmp, out, false, noBloom);
    // Sprites kept sharp: the vector grading takes them from big itself.
    if (mask && !vector) {
        ForBands(H, 64, [&](int y0, int y1, int) {
            for (size_t i = size_t(y0) * W, n = size_t(y1) * W; i < n; i++)
                if (maskBig[i]) out[i] = big[i];
        });
    }
    int f = DioramaTintStrength(brightness);

    const int32_t* bright = sBright.data.get();
    ForBands(H, 64, [&](int y0, int y1, int) {
        for (int y = y0; y < y1; y++) {
            int e = y < h ? ((h - y) * 26 / h) * f >> 8 : 0;
            const int32_t* qRow = bright + size_t(std::min(y / 3, h - 1)) * w * 3;
            uint32_t* o = out + size_t(y) * W;
            const uint32_t* bg = big + size_t(y) * W;
            const uint8_t* m = maskBig + size_t(y) * W;
            const uint16_t* vig = sVignette.data.get() + size_t(y) * W;
#ifdef __SSE2__
            if (vector) {
                GradeRowVector(o, bg, m, vig, qRow, W, e);
                continue;
            }
#endif
            for (int x = 0; x < W; x++) {
                if (m[x] == 2) {
                    o[x] = bg[x];
                    continue;
                }
                o[x] = Grade(o[x], qRow + size_t(std::min(x / 3, w - 1)) * 3, e, vig[x]);
            }
        }
    });
    *outW = W;
    *outH = H;
    return out;
}
