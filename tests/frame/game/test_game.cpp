// The test game: counts its interrupts and hands control to the hooks.
#include "test_game.h"

#include "gba/bios.h"
#include "gba/io_reg.h"
#include "port/game.h"

// Gives the platform a minimal game to run: AgbMain fills the interrupt table, calls the start
// hook once, then repeats frame hook, VBlank wait and count for good. Each handler counts before
// it calls its hook, so the hook reads totals that include its own interrupt. A null hook is
// skipped.
IntrFunc gIntrTable[14];
u32 gSoftResetMarker;
u32 gFrameCounter;

constinit const PortGame gTestGame = {
    .agbMain = AgbMain,
    .intrTable = &gIntrTable,
    .softResetMarker = &gSoftResetMarker,
    .frameCounter = &gFrameCounter,
};

u32 gTestInitWord = TEST_INIT_WORD;
u16 gTestInitTable[4] = TEST_INIT_TABLE;
u32 gTestBssWord;
u32 gVBlankRuns;
u32 gHBlankRuns;
u32 gVCountRuns;
u16 gVCountLine;
u16 gVCountDispstat;
u16 gVBlankDispstat;

static void VBlankIntr() {
    gVBlankRuns++;
    gVBlankDispstat = REG_DISPSTAT;
    if (gTestHooks.vblank) gTestHooks.vblank();
}

static void HBlankIntr() {
    gHBlankRuns++;
    if (gTestHooks.hblank) gTestHooks.hblank();
}

static void VCountIntr() {
    gVCountRuns++;
    gVCountLine = REG_VCOUNT;
    gVCountDispstat = REG_DISPSTAT;
    if (gTestHooks.vcount) gTestHooks.vcount();
}

void TestGameInstallHandlers() {
    gIntrTable[1] = VBlankIntr;
    gIntrTable[2] = HBlankIntr;
    gIntrTable[3] = VCountIntr;
}

__attribute__((noinline)) void TestGameNestedWait() {
    VBlankIntrWait();
    __asm__ volatile("");  // keeps the call from becoming a jump
}

void AgbMain() {
    TestGameInstallHandlers();
    if (gTestHooks.start) gTestHooks.start();
    for (;;) {
        if (gTestHooks.frame) gTestHooks.frame();
        VBlankIntrWait();
        // Counts passes of this loop only: in the harness's sixth pass, after one nested wait,
        // gVBlankRuns is 6 and this is 5.
        gFrameCounter++;
    }
}
