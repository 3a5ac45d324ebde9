// Picture renderer: rows shared out to a small pool of worker threads, a few
// rows at a time, the calling thread taking rows too. Workers start on first
// use and live for the process.
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <new>
#include <thread>

#include "port/ppu.h"
#include "ppu/ppu_internal.h"

int gPpuThreads, gPpuLastBands;
int gPpuPlainPaths;

namespace {

constexpr int kMaxBands = 8;
constexpr int kChunkRows = 8;

struct BandPool {
    std::mutex lock;
    std::condition_variable start, done;
    int workers;      // started threads, numbered 1..workers
    unsigned serial;  // job number, bumped for each job
    int helpers;      // workers taking part in the current job
    int pending;      // of those, the ones not finished yet
    int y0, y1;
    std::atomic<int> next;  // the first row nobody has taken
    PpuRowsFn fn;
    void* ctx;
};

BandPool* sPool;

// Takes chunks of rows until none is left.
void TakeRows(BandPool& p, PpuRowsFn fn, void* ctx) {
    for (;;) {
        const int a = p.next.fetch_add(kChunkRows, std::memory_order_relaxed);
        if (a >= p.y1) return;
        fn(ctx, a, a + kChunkRows < p.y1 ? a + kChunkRows : p.y1);
    }
}

void Worker(BandPool* p, int number, PpuLine* line) {
    tPpuLine = line;
    unsigned seen = 0;
    for (;;) {
        std::unique_lock<std::mutex> hold(p->lock);
        p->start.wait(hold, [&] { return p->serial != seen; });
        seen = p->serial;
        if (number > p->helpers) continue;
        PpuRowsFn fn = p->fn;
        void* ctx = p->ctx;
        hold.unlock();
        TakeRows(*p, fn, ctx);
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
    // quarter of a 1280x720 canvas); 4 bands, and one more for each further
    // 250,000 pixels.
    const int64_t pixels = int64_t(rows) * width;
    if (pixels < 200000) return 1;
    const int cores = int(std::thread::hardware_concurrency());
    const int wanted = pixels / 250000 < 4 ? 4 : pixels / 250000 < kMaxBands ? int(pixels / 250000) : kMaxBands;
    return cores < 2 ? 1 : cores < wanted ? cores : wanted;
}

void PpuRunBands(int y0, int y1, int bands, PpuRowsFn fn, void* ctx, void (*first)(void*), void* firstCtx) {
    if (bands > 1) bands = PoolReady(bands);
    gPpuLastBands = bands;
    if (bands <= 1) {
        if (first) first(firstCtx);
        if (y0 < y1) fn(ctx, y0, y1);
        return;
    }
    BandPool& p = *sPool;
    {
        std::lock_guard<std::mutex> hold(p.lock);
        p.serial++;
        p.helpers = bands - 1;
        p.pending = bands - 1;
        p.y0 = y0;
        p.y1 = y1;
        p.next.store(y0, std::memory_order_relaxed);
        p.fn = fn;
        p.ctx = ctx;
    }
    p.start.notify_all();
    if (first) first(firstCtx);
    TakeRows(p, fn, ctx);
    std::unique_lock<std::mutex> hold(p.lock);
    p.done.wait(hold, [&] { return p.pending == 0; });
}

void PortPpuRunRows(int rows, int width, void (*fn)(void* ctx, int a, int b), void* ctx, void (*beside)(void*),
                    void* besideCtx) {
    if (rows > 0)
        PpuRunBands(0, rows, PpuBandCount(rows, width), fn, ctx, beside, besideCtx);
    else if (beside)
        beside(besideCtx);
}
