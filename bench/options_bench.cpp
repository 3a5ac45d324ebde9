// The options overlay drawn in software: one fade frame (a multiply of every
// canvas pixel) and one steady main page, on the overlay's usual 569x320
// canvas and on the largest canvas (goal: a fade frame of the largest canvas
// well under a 16.7 ms frame).
#include <benchmark/benchmark.h>

#include <vector>

#include "overlay_cart.h"
#include "port/game.h"
#include "port/memory.h"
#include "ui/ui.h"
#include "ui/ui_internal.h"

namespace {

void BM_FadeFrame(benchmark::State& state) {
    int w = int(state.range(0)), h = int(state.range(1));
    std::vector<uint32_t> frame(size_t(w) * h, 0xFF808080u);
    for (auto _ : state) {
        ui::gUi = ui::State{};
        PortUiOpenOptions();  // the first frame darkens the game picture
        PortUiDraw(frame.data(), w, h);
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_FadeFrame)->Args({569, 320})->Args({2560, 1440});

void BM_MainPage(benchmark::State& state) {
    int w = int(state.range(0)), h = int(state.range(1));
    std::vector<uint32_t> frame(size_t(w) * h);
    ui::gUi = ui::State{};
    PortUiOpenOptions();
    ui::gUi.fade = 16;
    for (auto _ : state) {
        PortUiDraw(frame.data(), w, h);
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_MainPage)->Args({569, 320})->Args({2560, 1440});

}  // namespace

int main(int argc, char** argv) {
    PortMemoryInit();
    PortSetGame(&gPortGame);
    SyntheticCart cart;
    PutOverlayFont(cart);
    PutMenuArt(cart);
    cart.LoadIntoRom();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
