// Picture renderer: a small pool of threads for bands of rows. The rows of a
// wide frame above and below the GBA picture raise no interrupts and read
// nothing that changes while they are drawn, so they may be drawn at once.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "ppu/ppu_internal.h"

namespace {

struct Pool {
    std::mutex mutex;
    std::condition_variable wake, done;
    void (*fn)(int band, int bands, void* ctx) = nullptr;
    void* ctx = nullptr;
    int bands = 0;
    int workers = 0;
    int pending = 0;
    uint32_t generation = 0;
};

// Never destroyed: the workers wait on it until the process ends.
Pool& ThePool() {
    static Pool* p = new Pool;
    return *p;
}

void Worker(int band) {
    Pool& p = ThePool();
    uint32_t seen = 0;
    for (;;) {
        void (*fn)(int, int, void*);
        void* ctx;
        int bands;
        {
            std::unique_lock<std::mutex> lock(p.mutex);
            p.wake.wait(lock, [&] { return p.generation != seen; });
            seen = p.generation;
            fn = p.fn;
            ctx = p.ctx;
            bands = p.bands;
        }
        if (band < bands) fn(band, bands, ctx);
        std::lock_guard<std::mutex> lock(p.mutex);
        if (--p.pending == 0) p.done.notify_one();
    }
}

}  // namespace

// Runs fn for bands 0..bands-1, band 0 on the calling thread; returns when all are done.
void PpuRunBands(int bands, void (*fn)(int band, int bands, void* ctx), void* ctx) {
    Pool& p = ThePool();
    if (bands > 1 && p.workers < bands - 1) {
        std::lock_guard<std::mutex> lock(p.mutex);
        while (p.workers < bands - 1) std::thread(Worker, ++p.workers).detach();
    }
    if (bands <= 1 || p.workers < bands - 1) {
        for (int b = 0; b < bands; b++) fn(b, bands, ctx);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        p.fn = fn;
        p.ctx = ctx;
        p.bands = bands;
        p.pending = p.workers;
        p.generation++;
    }
    p.wake.notify_all();
    fn(0, bands, ctx);
    std::unique_lock<std::mutex> lock(p.mutex);
    p.done.wait(lock, [&] { return p.pending == 0; });
}
