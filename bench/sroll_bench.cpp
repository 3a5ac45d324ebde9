// The staff roll: one credit line of 40 two-bit glyphs drawn into its tiles
// (goal under 20 µs), and one credits frame drawing such a line with a script
// moving a character and 10 sprite tasks (goal under 50 µs).
#include <benchmark/benchmark.h>

#include <string>

#include "engine_reset.h"
#include "game_state.h"
#include "intr.h"
#include "main.h"
#include "port/memory.h"
#include "sprite.h"
#include "sroll/sroll_mode.h"
#include "sroll/sroll_task.h"
#include "sroll_cart.h"
#include "sroll_data.h"
#include "story_cart.h"
#include "synthetic_cart.h"
#include "vtrans.h"

namespace {

const std::string kLine(40, 'D');

// The story cartridge with every credit line 40 glyphs long.
const SyntheticCart& BenchCart() {
    static const SyntheticCart cart = [] {
        SyntheticCart c = MakeStoryCart();
        for (uint32_t row = 0; row + 1 < STAFF_ROLL_LINE_COUNT; row++)
            c.PutBytes(sStaffRollLines.rows[row], kLine.c_str(), kLine.size() + 1);
        return c;
    }();
    return cart;
}

void Prepare() {
    gSoftResetMarker = 0;
    InitSystem();
    ResetDisplayEngineForTest();
    BenchCart().LoadIntoRom();
    PortRomApplyRelocs(gPortRomRelocs);
    gGameState.flags = 0;
}

void BM_CreditLine(benchmark::State& state) {
    Prepare();
    mode_StaffRoll_0(0);
    StaffRollWork* w = sStaffRollWork;
    SrollInit init = StaffRollTextInit();
    SrollTextInit(&w->text, &init);
    u32 row = 0;
    for (auto _ : state) {
        SrollTextDrawStringAtPixelX(&w->text, 20, row, kLine.c_str(), 1);
        row = (row + 1) & 31;
        VTransReset();
    }
    state.counters["width"] = SrollTextMeasureWidth(&w->text, kLine.c_str());
    mode_StaffRoll_2();
}
BENCHMARK(BM_CreditLine)->Unit(benchmark::kMicrosecond);

// A script whose character crosses the screen for 400 frames.
const s32 kCrossScript[] = {6, 6, 0, 0, 1, 0, 4, 6, 0, 0, 0, 80, 5, 7, 0, 0, 240, 80, 400, 7, 4, 420, 0, 0, 3, -1};

void BM_CreditsFrame(benchmark::State& state) {
    Prepare();
    mode_StaffRoll_0(0);
    StaffRollWork* w = sStaffRollWork;
    w->creditsState = STAFF_ROLL_CREDITS_STATE_SETUP;
    StaffRollRunCredits(w);
    w->script = kCrossScript;
    StaffRollRunCredits(w);
    const s32 row = 100, top = row * 8;
    for (int i = 0; i < 5; i++) {
        StaffRollLogoArg logo = {0x7800, (top + 20 + 25 * i) * 256, &w->scrollY, 0, u16(i % 3)};
        TaskCreate(&w->tasks2, &gTaskDescSrollBLogo, &logo);
        StaffRollSecnArg heading = {i, 120 * 256, (top + 30 + 25 * i) * 256, &w->scrollY, &w->scrollSpeed};
        TaskCreate(&w->tasks2, &gTaskDescSrollBSecn, &heading);
    }
    for (auto _ : state) {
        // Every frame reaches the row again: one line drawn.
        w->lastRow = row - 1;
        w->scrollY = row * 2048 - 1;
        w->scrollSpeed = 1;
        w->creditsTimer = 1;
        w->scriptFrame = 100;
        w->opTimer = 100;
        w->activeOp = STAFF_ROLL_SCRIPT_OP_MOVE;
        gSpriteWork->entryCount = 0;
        VTransReset();
        StaffRollRunCredits(w);
    }
    state.counters["sprites"] = gSpriteWork->entryCount;
    mode_StaffRoll_2();
}
BENCHMARK(BM_CreditsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
