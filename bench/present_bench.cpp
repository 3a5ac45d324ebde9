// One presented frame: canvas copy, texture upload and the scaled draw into a
// 1920x1080 output with SDL's software renderer (headless, dummy video).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "port/config.h"
#include "port/memory.h"
#include "port/ppu.h"
#include "video/present.h"
#include "system/startup.h"
#include "video/window.h"

// Arguments: the filter setting, and 1 for a GBA-sized scene fitted to the
// window (the usual case while the wide-view extensions are idle).
static void BM_PresentFrame(benchmark::State& state) {
    gPortConfig.viewMode = PORT_VIEW_AUTO;
    gPortConfig.filter = int(state.range(0));
    gPortConfig.narrowFit = int(state.range(1));
    gPortConfig.vsync = 0;
    PortVideoApplyConfig();
    for (int i = 0; i < gPortScreen.width * gPortScreen.height; i++) gPortFrame[i] = 0xFF000000u | uint32_t(i * 2654435761u);
    for (auto _ : state) PortPresent();
    state.counters["canvas_w"] = gPortScreen.width;
    state.counters["canvas_h"] = gPortScreen.height;
    const char* filter = state.range(0) == 0 ? "nearest" : state.range(0) == 1 ? "sharp" : "linear";
    state.SetLabel(std::string(filter) + (state.range(1) ? ", fitted" : ", whole canvas"));
}
BENCHMARK(BM_PresentFrame)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    PortMemoryInit();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    PortVideoCreate(1920, 1080);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    SDL_Quit();
    return 0;
}
