// The post-processing look: a 3x nearest upscale, a tilt-shift blur keeping a
// band in focus, a bloom of bright areas computed at input size, a tone
// curve with stronger saturation and split toning, a warm tint over the top
// and a vignette. Sprites the renderer marks stay sharp (1) or exact (2).
// Everything is integer work on buffers made on first use and kept.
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

void RunBand(const BandPool& p, int band) { p.fn(p.ctx, p.count * band / p.bands, p.count * (band + 1) / p.bands, band); }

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
        for (uint32_t n = 1; n < 18; n++)
            m[n] = ((1u << 18) + n - 1) / n;
    }
};
constexpr Reciprocals kReciprocal;
inline uint32_t Mean(uint32_t sum, uint32_t m) { return sum * m >> 18; }

inline int R(uint32_t p) { return int(p >> 16 & 0xFF); }
inline int G(uint32_t p) { return int(p >> 8 & 0xFF); }
inline int B(uint32_t p) { return int(p & 0xFF); }
inline int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

size_t SumsPerWorker(int w, int h) { return size_t(std::max(3 * w, 3 * h) + 1) * 3 * COLUMN_BLOCK; }

bool Allocate(int w, int h) {
    size_t in = size_t(w) * h, out = in * 9;
    size_t sums = SumsPerWorker(w, h);
    return Grow(sBig, out) && Grow(sTmp, out) && Grow(sOut, out) && Grow(sMaskBig, out) && Grow(sVignette, out) &&
           Grow(sSum, sums * MAX_WORKERS) && Grow(sBright, in * 3) && Grow(sBloomTmp, in * 3);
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

// One 9-tap box pass (offsets -4..+4, edges repeated) over sBright, along
// rows into sBloomTmp and then down columns back, as sliding sums.
void BloomPass(const int32_t* in, int32_t* out, int n, size_t step) {
    int32_t s[3] = {0, 0, 0};
    for (int k = -4; k <= 4; k++) {
        const int32_t* p = in + size_t(std::clamp(k, 0, n - 1)) * step;
        for (int c = 0; c < 3; c++)
            s[c] += p[c];
    }
    for (int i = 0; i < n; i++) {
        int32_t* o = out + size_t(i) * step;
        for (int c = 0; c < 3; c++)
            o[c] = s[c] / 9;
        const int32_t* leave = in + size_t(std::max(i - 4, 0)) * step;
        const int32_t* enter = in + size_t(std::min(i + 5, n - 1)) * step;
        for (int c = 0; c < 3; c++)
            s[c] += enter[c] - leave[c];
    }
}

void BloomBlur(int w, int h) {
    int32_t* bright = sBright.data.get();
    int32_t* tmp = sBloomTmp.data.get();
    for (int y = 0; y < h; y++)
        BloomPass(bright + size_t(y) * w * 3, tmp + size_t(y) * w * 3, w, 3);
    for (int x = 0; x < w; x++)
        BloomPass(tmp + size_t(x) * 3, bright + size_t(x) * 3, h, size_t(w) * 3);
}

void BrightPass(const uint32_t* src, int w, int h, int gain) {
    int32_t* bright = sBright.data.get();
    for (size_t i = 0, n = size_t(w) * h; i < n; i++) {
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
    for (size_t i = 0; i < n; i += 7)
        sum += uint32_t(29 * B(src[i]) + 150 * G(src[i]) + 77 * R(src[i])) >> 8;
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
    sVigW = sVigH = 0;
}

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

    uint32_t* big = sBig.data.get();
    uint8_t* maskBig = sMaskBig.data.get();
    ForBands(H, 64, [&](int y0, int y1, int) {
        for (int y = y0; y < y1; y++) {
            const uint32_t* in = src + size_t(y / 3) * w;
            uint32_t* out = big + size_t(y) * W;
            uint8_t* m = maskBig + size_t(y) * W;
            for (int x = 0; x < W; x++)
                out[x] = in[x / 3];
            if (mask) {
                const uint8_t* mi = mask + size_t(y / 3) * w;
                for (int x = 0; x < W; x++)
                    m[x] = mi[x / 3];
            } else {
                memset(m, 0, size_t(W));
            }
        }
    });

    for (int y = 0; y < H; y++)
        sRadius[y] = DioramaBlurRadius(y, H);
    uint32_t* tmp = sTmp.data.get();
    uint32_t* out = sOut.data.get();
    const size_t sums = SumsPerWorker(w, h);
    auto rows = [&](const uint32_t* from, uint32_t* to) {
        ForBands(H, 64,
                 [&](int y0, int y1, int worker) { BlurRows(from, to, W, y0, y1, sSum.data.get() + sums * worker); });
    };
    // Column bands start on block boundaries.
    auto columns = [&](const uint32_t* from, uint32_t* to) {
        int blocks = (W + COLUMN_BLOCK - 1) / COLUMN_BLOCK;
        ForBands(blocks, 4, [&](int b0, int b1, int worker) {
            BlurColumns(from, to, W, H, b0 * COLUMN_BLOCK, std::min(b1 * COLUMN_BLOCK, W),
                        sSum.data.get() + sums * worker);
        });
    };
    rows(big, tmp);
    columns(tmp, out);
    rows(out, tmp);
    columns(tmp, out);
    if (mask) {
        ForBands(H, 64, [&](int y0, int y1, int) {
            for (size_t i = size_t(y0) * W, n = size_t(y1) * W; i < n; i++)
                if (maskBig[i]) out[i] = big[i];
        });
    }

    int brightness = DioramaBrightness(src, w, h);
    BrightPass(src, w, h, DioramaBloomGain(brightness));
    BloomBlur(w, h);
    BloomBlur(w, h);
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
