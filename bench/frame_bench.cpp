// The host frame cycle: its own overhead per frame (no game work, no
// presentation), the same with the line driver over a 240x160 canvas, and
// the paced rate over ten seconds.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "frame/frame.h"
#include "port/memory.h"
#include "port/ppu.h"

namespace {

void BM_EmptyHostFrame(benchmark::State& state) {
    setenv("TAVRO_FAST", "1", 1);
    PortPaceInit();
    uint32_t* canvas = gPortFrame;
    gPortFrame = nullptr;  // no lines drawn
    for (auto _ : state) PortMovieFrame();
    gPortFrame = canvas;
}
BENCHMARK(BM_EmptyHostFrame);

void BM_HostFrameWithLines(benchmark::State& state) {
    setenv("TAVRO_FAST", "1", 1);
    PortPaceInit();
    PortPpuSetResolution(240, 160);
    for (auto _ : state) PortMovieFrame();
}
BENCHMARK(BM_HostFrameWithLines);

// 597 frames are ten seconds at 59.7275 Hz; "fps" is the rate achieved.
void BM_PacedRate(benchmark::State& state) {
    unsetenv("TAVRO_FAST");
    PortPaceInit();
    const int frames = 597;
    for (auto _ : state) {
        uint64_t start = SDL_GetPerformanceCounter();
        for (int i = 0; i < frames; i++) PortMovieFrame();
        double seconds = double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
        state.counters["fps"] = frames / seconds;
        state.counters["error_pct"] = (frames / seconds / 59.7275 - 1) * 100;
    }
}
BENCHMARK(BM_PacedRate)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    PortMemoryInit();
    PortCanvasAlloc();
    SDL_Init(SDL_INIT_EVENTS);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
