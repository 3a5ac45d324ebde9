// Picture renderer: rows in bands across a small pool of worker threads. The
// calling thread takes the first band; the others wait on the pool until
// every band is done. Workers start on first use and live for the process.
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <new>
#include <thread>

#include "ppu/ppu_internal.h"

int gPpuThreads, gPpuLastBands;

namespace {

constexpr int kMaxBands = 4;

struct BandPool {
    std::mutex lock;
    std::condition_variable start, done;
    int workers;       // started threads (bands 1..workers)
    unsigned serial;   // job number, bumped for each job
    int bands;         // bands of the current job
    int pending;       // bands 1.. not finished yet
    int y0, y1;
    PpuRowsFn fn;
    void* ctx;
};

BandPool* sPool;

void BandRows(const BandPool& p, int band, int* a, int* b) {
    const int n = p.y1 - p.y0;
    *a = p.y0 + n * band / p.bands;
    *b = p.y0 + n * (band + 1) / p.bands;
}

void Worker(BandPool* p, int band, PpuLine* line) {
    tPpuLine = line;
    unsigned seen = 0;
    for (;;) {
        std::unique_lock<std::mutex> hold(p->lock);
        p->start.wait(hold, [&] { return p->serial != seen; });
        seen = p->serial;
        if (band >= p->bands) continue;
        int a, b;
        BandRows(*p, band, &a, &b);
        PpuRowsFn fn = p->fn;
        void* ctx = p->ctx;
        hold.unlock();
        fn(ctx, a, b);
        hold.lock();
        if (--p->pending == 0) p->done.notify_one();
    }
}

// Starts workers up to bands - 1; the bands that could be had.
int PoolReady(int bands) {
    if (!sPool) {
        sPool = new (std::nothrow) BandPool();
        if (!sPool) return 1;
    }
    while (sPool->workers < bands - 1) {
        PpuLine* line = static_cast<PpuLine*>(calloc(1, sizeof(PpuLine)));
        if (!line) break;
        try {
            std::thread(Worker, sPool, sPool->workers + 1, line).detach();
        } catch (...) {
            free(line);
            break;
        }
        sPool->workers++;
    }
    return sPool->workers + 1 < bands ? sPool->workers + 1 : bands;
}

}  // namespace

int PpuBandCount(int rows, int width) {
    if (gPpuThreads > 0) return gPpuThreads < kMaxBands ? gPpuThreads : kMaxBands;
    // Automatic: only where the rows are worth a thread's wake-up (about a
    // quarter of a 1280x720 canvas).
    if (int64_t(rows) * width < 200000) return 1;
    const int cores = int(std::thread::hardware_concurrency());
    return cores < 2 ? 1 : cores < kMaxBands ? cores : kMaxBands;
}

void PpuRunBands(int y0, int y1, int bands, PpuRowsFn fn, void* ctx) {
    if (bands > y1 - y0) bands = y1 - y0;
    if (bands > 1) bands = PoolReady(bands);
    gPpuLastBands = bands;
    if (bands <= 1) {
        if (y0 < y1) fn(ctx, y0, y1);
        return;
    }
    BandPool& p = *sPool;
    {
        std::lock_guard<std::mutex> hold(p.lock);
        p.serial++;
        p.bands = bands;
        p.pending = bands - 1;
        p.y0 = y0;
        p.y1 = y1;
        p.fn = fn;
        p.ctx = ctx;
    }
    p.start.notify_all();
    int a, b;
    BandRows(p, 0, &a, &b);
    fn(ctx, a, b);
    std::unique_lock<std::mutex> hold(p.lock);
    p.done.wait(hold, [&] { return p.pending == 0; });
}
