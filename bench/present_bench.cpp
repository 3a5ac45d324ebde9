// One presented frame: canvas copy, texture upload and the scaled draw into a
// 1920x1080 output with SDL's software renderer (headless, dummy video), with
// one copy of the window's pixels beside it; then the same on a wide battle
// view with its HUD layer.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gba/io_reg.h"
#include "port/config.h"
#include "port/memory.h"
#include "port/ppu.h"
#include "port/wideview.h"
#include "ppu/ppu_internal.h"
#include "video/present.h"
#include "system/startup.h"
#include "video/window.h"
#include "port/game.h"

// The platform calls this game's entry points (the sound engine's answers among them).
static const bool sGameSet = (PortSetGame(&gPortGame), true);

// Arguments: the filter setting, and 1 for a GBA-sized scene fitted to the
// window (the usual case while the wide-view extensions are idle). The goal
// is at most two window memcpys (BM_WindowMemcpy) for every filter. Seen on
// a shared AMD EPYC (AVX-512, load 15-22), least of nine, one core: fitted
// nearest 1.1-1.2x, sharp 1.1-1.2x, linear 1.6-1.75x (2.0-2.25x before its
// rows of one source pair were blended together); whole canvas linear
// 1.7-1.8x (2.6-2.8x before).
static void BM_PresentFrame(benchmark::State& state) {
    gPortConfig.viewMode = PORT_VIEW_AUTO;
    gPortConfig.filter = int(state.range(0));
    gPortConfig.narrowFit = int(state.range(1));
    gPortConfig.vsync = 0;
    PortVideoApplyConfig();
    for (int i = 0; i < gPortScreen.width * gPortScreen.height; i++)
        gPortFrame[i] = 0xFF000000u | uint32_t(i * 2654435761u);
    for (auto _ : state) PortPresent();
    state.counters["canvas_w"] = gPortScreen.width;
    state.counters["canvas_h"] = gPortScreen.height;
    const char* filter = state.range(0) == 0 ? "nearest" : state.range(0) == 1 ? "sharp" : "linear";
    state.SetLabel(std::string(filter) + (state.range(1) ? ", fitted" : ", whole canvas"));
}

// The least time of the repetitions, beside their median.
static double Least(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

BENCHMARK(BM_PresentFrame)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Least);

// The memory limit beside the present: one copy of the window's pixels
// (1920x1080, 32 bits) between two buffers, as the present's upload makes.
static void BM_WindowMemcpy(benchmark::State& state) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(PortRenderer(), &w, &h);
    const size_t n = size_t(w) * h;
    std::vector<uint32_t> from(n), to(n);
    for (size_t i = 0; i < n; i++) from[i] = uint32_t(i * 2654435761u);
    for (auto _ : state) {
        memcpy(to.data(), from.data(), n * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.counters["window_w"] = w;
    state.counters["window_h"] = h;
}
BENCHMARK(BM_WindowMemcpy)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Least);

// ---- The wide battle view with its HUD layer ----

// A HUD sprite: its GBA position, anchor, OAM shape and size, picture, flip.
struct HudPiece {
    int x, y, ax, ay;
    int shape, size;  // OAM attribute 0 bits 14-15, attribute 1 bits 14-15
    int w, h;
    int (*paint)(int x, int y, int w, int h);  // 4-bit colour index, 0 clear
    int hflip;
};

// A gauge: portrait at the left, a bar in the middle, a dark frame, clear
// corners above and below.
static int PaintGauge(int x, int y, int w, int h) {
    if (y < 4 || y >= h - 4 || x < 2 || x >= w - 2) return 0;
    if (y == 4 || y == h - 5 || x == 2 || x == w - 3) return 1;
    if (x < 22) return 4;
    if (y >= 12 && y < 20) return x < 46 ? 2 : 3;
    return 5;
}

// A card, 24 pixels of a 32-pixel-wide sprite: border, face and a mark.
static int PaintCard(int x, int y, int, int h) {
    if (x >= 24) return 0;
    if (x == 0 || x == 23 || y == 0 || y == h - 1) return 1;
    if (x >= 8 && x < 16 && y >= 10 && y < 22) return 6;
    return 7;
}

// The deck counter: a disc.
static int PaintCounter(int x, int y, int, int) {
    const int dx = 2 * x - 15, dy = 2 * y - 15;
    const int d = dx * dx + dy * dy;
    return d > 225 ? 0 : d > 150 ? 1 : 8;
}

// Gauges in the top corners, five cards along the bottom, the deck counter
// in the bottom right, as a battle shows them.
// clang-format off
static const HudPiece kBattleHud[] = {
    {0, 0, -1, -1, 1, 3, 64, 32, PaintGauge, 0},
    {176, 0, 1, -1, 1, 3, 64, 32, PaintGauge, 1},
    {56, 128, 0, 1, 0, 2, 32, 32, PaintCard, 0},
    {82, 128, 0, 1, 0, 2, 32, 32, PaintCard, 0},
    {108, 128, 0, 1, 0, 2, 32, 32, PaintCard, 0},
    {134, 128, 0, 1, 0, 2, 32, 32, PaintCard, 0},
    {160, 128, 0, 1, 0, 2, 32, 32, PaintCard, 0},
    {220, 140, 1, 1, 0, 1, 16, 16, PaintCounter, 0},
};
// clang-format on

// Puts the HUD in OAM and sprite VRAM (1D mapping) the way the game does:
// each sprite drawn inside its HUD anchor, tagged, and its slot given the tag.
static void LoadBattleHud() {
    static const uint16_t kColours[9] = {0, 0x0421, 0x03E0, 0x02BF, 0x4E73, 0x1084, 0x7C1F, 0x6F7B, 0x7FFF};
    uint16_t* pal = PlttBase() + 256;
    for (int i = 0; i < 9; i++) pal[i] = kColours[i];
    uint16_t* oam = GBA_PTR(uint16_t, OAM_START);
    for (int i = 0; i < 128; i++) {
        oam[i * 4] = 0x0200;  // hidden
        oam[i * 4 + 1] = oam[i * 4 + 2] = 0;
        PortOamSetPosition(i, 0, 0);
    }
    PortOamTagsReset();
    uint8_t* vram = GBA_PTR(uint8_t, VRAM_START + 0x10000);
    int tile = 0, slot = 0;
    for (const HudPiece& p : kBattleHud) {
        for (int y = 0; y < p.h; y++)
            for (int x = 0; x < p.w; x++) {
                uint8_t& b = vram[(tile + (y / 8) * (p.w / 8) + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
                const int shift = (x & 1) * 4;
                b = uint8_t((b & ~(15 << shift)) | p.paint(x, y, p.w, p.h) << shift);
            }
        PortHudBegin(p.ax, p.ay);
        const int x = p.x + gPortSpriteShiftX, y = p.y + gPortSpriteShiftY;
        PortSpriteTag(slot);
        PortHudEnd();
        oam[slot * 4] = uint16_t((y & 0xFF) | p.shape << 14);
        oam[slot * 4 + 1] = uint16_t((x & 0x1FF) | p.hflip << 12 | p.size << 14);
        oam[slot * 4 + 2] = uint16_t(tile);
        PortOamSetPosition(slot, x, y);
        PortOamSetSource(slot, slot);
        tile += p.w * p.h / 64;
        slot++;
    }
    REG_DISPCNT = 0x1040;  // sprites on, 1D mapping
}

static std::vector<uint32_t> ReadWindow() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(PortRenderer(), &w, &h);
    std::vector<uint32_t> px(size_t(w) * h);
    if (SDL_RenderReadPixels(PortRenderer(), nullptr, SDL_PIXELFORMAT_XRGB8888, px.data(), w * 4) != 0) px.clear();
    return px;
}

// Arguments: the filter setting, and 1 for the HUD layer (hud_size at its
// default) or 0 for none (hud_size=0), the baseline.
// The wide view at the default zoom: a 480x270 canvas at 4x, the HUD layer
// 384x216 at 5x. The picture is rendered once before timing: the present
// draws the HUD layer from OAM itself, so only the present is timed.
static void BM_PresentWideHud(benchmark::State& state) {
    const bool hud = state.range(1) != 0;
    gPortConfig.viewMode = PORT_VIEW_AUTO;
    gPortConfig.filter = int(state.range(0));
    gPortConfig.hudSize = hud ? 1 : 0;
    gPortConfig.vsync = 0;
    PortVideoApplyConfig();
    gPpuForceWide = 1;
    PortSetBattleView(1);  // the card row rises as in battle
    PortPpuRenderFrame();  // the view turns wide: HUD anchors shift by its margins from now on
    LoadBattleHud();
    PortPpuRenderFrame();
    for (int i = 0; i < gPortScreen.width * gPortScreen.height; i++)
        gPortFrame[i] = 0xFF000000u | uint32_t(i * 2654435761u);

    // The layer must reach the window: window pixels whose colour differs
    // from the same frame presented without it.
    const int scale = gPortHudScale;
    gPortHudScale = 0;  // the present leaves the layer out
    PortPresent();
    const std::vector<uint32_t> bare = ReadWindow();
    gPortHudScale = scale;
    PortPresent();
    const std::vector<uint32_t> shown = ReadWindow();
    int layerPx = 0, windowPx = 0;
    if (PortPpuHudActive())
        for (int i = 0; i < gPortHudW * gPortHudH; i++) layerPx += PortHudBuffer()[i] >> 24 != 0;
    for (size_t i = 0; i < bare.size() && i < shown.size(); i++) windowPx += (bare[i] ^ shown[i]) & 0xFFFFFF ? 1 : 0;
    if (hud && (bare.empty() || layerPx == 0 || windowPx == 0)) {
        state.SkipWithError("the HUD layer drew nothing into the window");
    } else {
        for (auto _ : state) PortPresent();
    }
    state.counters["canvas_w"] = gPortScreen.width;
    state.counters["hud_scale"] = gPortHudScale;
    state.counters["hud_px"] = layerPx;
    state.counters["window_px"] = windowPx;
    state.SetLabel(std::string(state.range(0) == 0 ? "nearest" : "linear") + (hud ? ", HUD layer" : ", no HUD layer"));

    gPpuForceWide = -1;
    PortSetBattleView(0);
    PortOamTagsReset();
    gPortConfig.hudSize = 1;
    PortPpuRenderFrame();  // the HUD layer off again for other rows
}
BENCHMARK(BM_PresentWideHud)
    ->ArgsProduct({{0, 2}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Least);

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
