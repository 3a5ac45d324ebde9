// World select and the scanline stream: a world-select frame with five cards
// turning (update and draw, no rendering; goal under 30 µs), and the extra
// cost of rendering a busy frame while the stream feeds BG0HOFS a value per
// line (goal under 20 µs; the difference of the two render benchmarks).
#include <benchmark/benchmark.h>

#include "menu/mode_worldselect.h"
#include "gba/memory.h"
#include "key.h"
#include "mode_table.h"
#include "port/config.h"
#include "port/ppu.h"
#include "ppu/ppu_internal.h"
#include "scanline_dma.h"
#include "sprite.h"
#include "story_fixture.h"
#include "video_state.h"
#include "vtrans.h"

namespace {

void BM_WorldselectTurningFrame(benchmark::State& state) {
    StoryStepper st;
    st.mode = &gModeWorldselect;
    st.prepare = [] {
        gGameState.availableWorlds = 0x1FFF;
        gGameState.progression.tutorialFlags |= TUTORIAL_FLAG_WORLDSELECT;
    };
    st.Begin(0);
    st.Step(40);
    REG_KEYINPUT = u16(~DPAD_RIGHT & KEYS_MASK);
    for (auto _ : state) {
        UpdateKeyState();
        // What the VBlank flush would empty: the sprite list and the transfer queue.
        gSpriteWork->entryCount = 0;
        VTransReset();
        gModeWorldselect.update();
    }
    state.counters["sprites"] = gSpriteWork->entryCount;
    state.counters["turning"] = GetWorldselectView().rotation != WORLDSELECT_ROTATION_NONE;
    st.End();
}
BENCHMARK(BM_WorldselectTurningFrame)->Unit(benchmark::kMicrosecond);

const VideoState& BusyScene() {
    static VideoState* s = [] {
        auto* v = new VideoState;
        MakeVideoState(v, 7, VF_BUSY);
        return v;
    }();
    return *s;
}

void RenderBusy(benchmark::State& state, bool stream) {
    static u16 table[160];
    for (int y = 0; y < 160; y++) table[y] = u16(y * 3);
    gPortConfig.colorCorrection = 0;
    gPpuForceWide = 0;
    PortPpuSetResolution(240, 160);
    PortCanvasAlloc();
    LoadVideoState(BusyScene());
    ScanlineDmaReset();
    if (stream) {
        ScanlineDmaInit(GBA_PTR(vu16, 0x04000010u), table, SCANLINE_DMA_HBLANK_16);
        ScanlineDmaEnable();
    }
    for (auto _ : state) {
        ScanlineDmaUpdate();
        PortPpuRenderFrame();
    }
    ScanlineDmaReset();
}

void BM_RenderBusyFrame(benchmark::State& state) { RenderBusy(state, false); }
void BM_RenderBusyFrameWithBg0HOfsStream(benchmark::State& state) { RenderBusy(state, true); }
BENCHMARK(BM_RenderBusyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderBusyFrameWithBg0HOfsStream)->Unit(benchmark::kMicrosecond);

}  // namespace
