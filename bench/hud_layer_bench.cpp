// The HUD layer on the canvas at window size (1920x1080, the layer 960x540
// at 2x): its sprites drawn from OAM over the picture's occlusion record,
// then its spans written straight into the window of SDL's software
// renderer (headless, dummy video) after the picture was streamed there.
// The scene is the renderer's busy one, a third of its sprites on the layer
// (made opaque).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "port/config.h"
#include "port/memory.h"
#include "port/ppu.h"
#include "ppu/ppu_internal.h"
#include "ppu/wideview_state.h"
#include "system/startup.h"
#include "video/present_direct.h"
#include "video/present_hud.h"
#include "video/window.h"
#include "video_state.h"

namespace {

constexpr int kHudW = 960, kHudH = 540, kScale = 2;

// The busy scene on a 1920x1080 canvas, its sprites spread over it and every
// third one on the HUD layer with each anchor; one frame rendered.
void HudScene() {
    gPortConfig.colorCorrection = 0;
    gPpuForceWide = 1;
    PortPpuSetResolution(1920, 1080);
    PortCanvasAlloc();
    VideoState s;
    MakeVideoState(&s, 5, VF_BUSY);
    s.io[0] = 0x1F00;
    LoadVideoState(s);
    uint16_t* oam = GBA_PTR(uint16_t, OAM_START);
    PortOamTagsReset();
    for (int i = 0; i < 128; i += 3) {
        const int x = -gPortScreen.originX + (i * 131) % 1920, y = -gPortScreen.originY + (i * 53) % 1080;
        // Opaque: a HUD of plain sprites (a half-clear one goes through SDL's blend).
        oam[i * 4] = uint16_t((oam[i * 4] & ~0x0CFF) | (y & 0xFF));
        oam[i * 4 + 1] = uint16_t((oam[i * 4 + 1] & ~0x1FF) | (x & 0x1FF));
        PortOamSetPosition(i, x, y);
        sOamTag[i].hud = 1;
        sOamTag[i].ax = int8_t(i % 3 - 1);
        sOamTag[i].ay = int8_t((i / 3) % 3 - 1);
    }
    gPortHudW = kHudW;
    gPortHudH = kHudH;
    gPortHudScale = kScale;
    gPortWorldScale = kScale;
    PortPpuRenderFrame();
}

std::vector<uint32_t>& Layer() {
    static std::vector<uint32_t> hud(size_t(kHudW) * kHudH);
    return hud;
}

void BM_HudLayerDraw(benchmark::State& state) {
    HudScene();
    if (!PortPpuHudActive()) {
        state.SkipWithError("no HUD layer");
        return;
    }
    for (auto _ : state) PortPpuRenderHud(Layer().data(), true);
    size_t shown = 0;
    for (uint32_t p : Layer()) shown += p >> 24 != 0;
    state.counters["layer_px"] = double(shown);
}
BENCHMARK(BM_HudLayerDraw)->Unit(benchmark::kMicrosecond);

// The layer drawn by BM_HudLayerDraw's scene; each time the window's rows
// are first streamed past the caches, as the renderer leaves them (untimed).
void BM_HudLayerSpansStraight(benchmark::State& state) {
    HudScene();
    PortPpuRenderHud(Layer().data(), true);
    SDL_Renderer* r = PortRenderer();
    SDL_RenderSetViewport(r, nullptr);
    int W = 0, H = 0;
    SDL_GetRendererOutputSize(r, &W, &H);
    SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kHudW, kHudH);
    PortDirect direct;
    if (!tex || W != kHudW * kScale || H != kHudH * kScale || !PortDirectBegin(r, &direct)) {
        state.SkipWithError("no window to write straight into");
        return;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    PortDirectSet(&direct);
    PortLayerStaging staging;
    const SDL_Rect d = {0, 0, W, H};
    const int* rows = PortPpuHudRows(Layer().data(), kHudW, kHudH);
    for (auto _ : state) {
        state.PauseTiming();
        for (int y = 0; y < H; y++)
            PortStreamPixels(direct.px + size_t(y) * direct.pitch, gPortFrame + size_t(y) * W, W);
        state.ResumeTiming();
        PortDrawLayerSpans(r, &staging, tex, Layer().data(), kHudW, kHudH, kScale, d, W, H, rows);
    }
    PortDirectSet(nullptr);
    SDL_DestroyTexture(tex);
    if (staging.tex) SDL_DestroyTexture(staging.tex);
}
BENCHMARK(BM_HudLayerSpansStraight)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    PortMemoryInit();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    PortVideoCreate(kHudW * kScale, kHudH * kScale);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    SDL_Quit();
    return 0;
}
