// Picture renderer speed: a busy GBA scene against the reference renderer,
// and wide 1920x1080 canvases.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "port/config.h"
#include "port/memory.h"
#include "port/ppu.h"
#include "bg.h"
#include "port/wideview.h"
#include "ppu/ppu_internal.h"
#include "video/window.h"
#include "reference_renderer.h"
#include "video_state.h"
#include "wide_scene.h"

namespace {

double sOursNs, sReferenceNs;

const VideoState& BusyScene() {
    static std::unique_ptr<VideoState> s = [] {
        auto v = std::make_unique<VideoState>();
        MakeVideoState(v.get(), 7, VF_BUSY);
        return v;
    }();
    return *s;
}

template <typename F>
void TimeFrames(benchmark::State& state, double* nsPerFrame, F frame) {
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) frame();
    auto t1 = std::chrono::steady_clock::now();
    // The machine is shared: keep the best of the repetitions.
    double ns = std::chrono::duration<double, std::nano>(t1 - t0).count() / double(state.iterations());
    if (*nsPerFrame == 0 || ns < *nsPerFrame) *nsPerFrame = ns;
}

void BM_BusySceneOurs(benchmark::State& state) {
    gPortConfig.colorCorrection = 0;
    gPpuForceWide = 0;
    PortPpuSetResolution(240, 160);
    PortCanvasAlloc();
    LoadVideoState(BusyScene());
    TimeFrames(state, &sOursNs, [] { PortPpuRenderFrame(); });
}
BENCHMARK(BM_BusySceneOurs)->Unit(benchmark::kMicrosecond);

void BM_BusySceneReference(benchmark::State& state) {
    ReferenceLoad(BusyScene());
    TimeFrames(state, &sReferenceNs, [] { ReferenceDraw(); });
}
BENCHMARK(BM_BusySceneReference)->Unit(benchmark::kMicrosecond);

// A wide frame: the busy scene's layers with 32 sprites spread over the canvas,
// drawn by `threads` threads (0: as many as the game uses).
void WideFrame(benchmark::State& state, uint16_t dispcnt, int threads = 1) {
    gPpuThreads = threads;
    gPortConfig.colorCorrection = 0;
    PortPpuSetResolution(1920, 1080);
    PortCanvasAlloc();
    gPpuForceWide = 1;
    VideoState s = BusyScene();
    s.io[0] = dispcnt;
    if ((dispcnt & 7) == 2)
        for (int b = 2; b < 4; b++) s.io[(0x08 + 2 * b) / 2] |= 0x2000;  // affine maps wrap
    for (int i = 32; i < 128; i++) s.oam[i * 4] = 0x0200;
    LoadVideoState(s);
    for (int i = 0; i < 32; i++) {
        int x = -gPortScreen.originX + (i * 211) % 1920, y = -gPortScreen.originY + (i * 97) % 1080;
        uint16_t* o = reinterpret_cast<uint16_t*>(uintptr_t(0x07000000 + i * 8));
        o[0] = uint16_t((o[0] & ~0xFF) | (y & 0xFF));
        o[1] = uint16_t((o[1] & ~0x1FF) | (x & 0x1FF));
        PortOamSetPosition(i, x, y);
    }
    // The machine is shared: the best single frame shows the code's own cost.
    double best = 1e30;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        PortPpuRenderFrame();
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (ms < best) best = ms;
    }
    state.counters["best_ms"] = best;
    state.counters["ns_per_pixel"] = benchmark::Counter(double(state.iterations()) * 1920 * 1080,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["threads"] = gPpuLastBands;
    gPpuForceWide = -1;
    gPpuThreads = 0;
    for (int i = 0; i < 32; i++) PortOamSetPosition(i, 0, 0);
}

void BM_Wide1080FourTextBackgrounds(benchmark::State& state) { WideFrame(state, 0x1F00); }
BENCHMARK(BM_Wide1080FourTextBackgrounds)->Unit(benchmark::kMillisecond);

// One thread, then the game's own thread count (wall-clock time).
void BM_Wide1080TwoAffineBackgrounds(benchmark::State& state) { WideFrame(state, 0x1C02, int(state.range(0))); }
BENCHMARK(BM_Wide1080TwoAffineBackgrounds)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

// A wide frame as the field shows one: BG1-BG3 continue into the margins
// from latched block tables (each block the layer's own 256x256 map, so VRAM
// agrees), BG0 is a full-screen menu panel split at column 120 into the
// overlay, and 32 sprites. The argument is the renderer's thread count; the
// time is wall-clock time.
void BM_Wide1080WorldAndPanel(benchmark::State& state) {
    gPpuThreads = int(state.range(0));
    gPortConfig.colorCorrection = 0;
    PortPpuSetResolution(1920, 1080);
    PortCanvasAlloc();
    gPpuForceWide = -1;
    VideoState s = BusyScene();
    LoadWorldUnderPanel(s, 8, 6, 1024, 768);
    PortPpuRenderFrame();
    if (!gPortScreen.wide || !PortPpuOverlayActive()) state.SkipWithError("the frame is not wide with a panel");
    for (auto _ : state) PortPpuRenderFrame();
    gPortScreenLayer = 0;
    PortScreenBg(0, 0);
    PortBgSplit(0, 0);
    PortLatchBgMaps(nullptr);
    gPpuThreads = 0;
}
BENCHMARK(BM_Wide1080WorldAndPanel)->Arg(1)->Arg(2)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

// The ratio on a shared machine: short batches of each renderer in turn, the
// best batch of each.
void InterleavedRatio() {
    gPortConfig.colorCorrection = 0;
    gPpuForceWide = 0;
    PortPpuSetResolution(240, 160);
    PortCanvasAlloc();
    LoadVideoState(BusyScene());
    ReferenceLoad(BusyScene());
    double best[2] = {1e30, 1e30};
    for (int round = 0; round < 40; round++) {
        for (int which = 0; which < 2; which++) {
            auto t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < 10; i++) {
                if (which == 0)
                    PortPpuRenderFrame();
                else
                    ReferenceDraw();
            }
            double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / 10;
            if (ns < best[which]) best[which] = ns;
        }
    }
    printf("busy scene 240x160, interleaved best: ours %.1f us, reference %.1f us, ratio %.2f (%u cores)\n",
           best[0] / 1000, best[1] / 1000, best[0] / best[1], std::thread::hardware_concurrency());
}

int main(int argc, char** argv) {
    PortMemoryInit();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (sOursNs > 0 && sReferenceNs > 0) {
        printf("busy scene 240x160: ours %.1f us, reference %.1f us, ratio %.2f\n", sOursNs / 1000, sReferenceNs / 1000,
               sOursNs / sReferenceNs);
        InterleavedRatio();
    }
    benchmark::Shutdown();
    return 0;
}
