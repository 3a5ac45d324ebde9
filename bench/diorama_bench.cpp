// The post-processing look at the automatic view's size: 480x270 -> 1440x810.
#include <benchmark/benchmark.h>

#include <vector>

#include "hd/diorama_internal.h"
#include "port/diorama.h"

namespace {

// Runs a w x h image of noise with an all-zero mask through PortDioramaProcess, the first time
// outside the timed loop.
void BM_Diorama(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    std::vector<uint32_t> src(size_t(w) * h);
    uint32_t seed = 7;
    for (auto& p : src) {
        // The fixed seed gives the same image in every run. The product wraps at 32 bits, and the
        // shift below keeps the upper 24 bits as colour.
        seed = seed * 1664525u + 1013904223u;
        p = 0xFF000000u | (seed >> 8);
    }
    std::vector<uint8_t> mask(src.size(), 0);
    int W, H;
    PortDioramaProcess(src.data(), mask.data(), w, h, &W, &H);  // buffers and tables
    for (auto _ : state) {
        const uint32_t* out = PortDioramaProcess(src.data(), mask.data(), w, h, &W, &H);
        benchmark::DoNotOptimize(out);
    }
    DioramaRelease();
}
BENCHMARK(BM_Diorama)->Args({480, 270})->Args({240, 160})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
