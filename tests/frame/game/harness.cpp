// Scenarios of the test game run as a whole program. Their state lives here,
// outside the game library, so it survives soft resets.
#include "harness.h"

#include <SDL.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame.h"
#include "gba/bios.h"
#include "gba/io_reg.h"
#include "port/port.h"
#include "test_game.h"

TestGameHooks gTestHooks;

static int sStarts;
static int sLoopFrames;  // main-loop passes since the last start
static int sMainLoopWaits, sNestedWaits;

static void Report(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    fprintf(stderr, "frametest: ");
    vfprintf(stderr, fmt, ap);
    fputc('\n', stderr);
    va_end(ap);
}

static void Check(bool ok, const char* what) {
    if (!ok) Report("FAIL %s (start %d, loop frame %d)", what, sStarts, sLoopFrames);
}

static void EnableVBlank() {
    REG_IME = 0;
    REG_IE |= INTR_FLAG_VBLANK;
    REG_DISPSTAT |= DISPSTAT_VBLANK_INTR;
    REG_IME = 1;
}

// --- soft reset: from the main loop, then from inside the VBlank handler ---

static bool IoZeroExceptKeys() {
    const u8* io = GbaMem(IO_START);
    for (u32 i = 0; i < IO_SIZE; i++) {
        if (i == REG_OFFSET_KEYINPUT || i == REG_OFFSET_KEYINPUT + 1) continue;
        if (io[i] != 0) return false;
    }
    return true;
}

static void SoftResetStart() {
    sStarts++;
    sLoopFrames = 0;
    int local = 0;
    Report("start %d marker %08x keyinput %03x", sStarts, gSoftResetMarker, REG_KEYINPUT);
    Check(uintptr_t(&local) < 0x100000000ull, "stack below 4 GiB");
    Check(REG_KEYINPUT == KEYS_MASK, "KEYINPUT 0x3FF at start");
    if (sStarts > 1) {
        static const u16 kTable[4] = TEST_INIT_TABLE;
        Check(gSoftResetMarker == 0xFEDCBA98u, "marker kept");
        Check(gTestInitWord == TEST_INIT_WORD && memcmp(gTestInitTable, kTable, sizeof kTable) == 0,
              "initialised data restored");
        Check(gTestBssWord == 0 && gVBlankRuns == 0 && gFrameCounter == 0, "uninitialised data zeroed");
        Check(IoZeroExceptKeys(), "I/O registers zeroed");
        Check(PortFrameCount() > 0, "host frame count kept");
    }
    gTestInitWord = 0xDEADBEEF;
    gTestInitTable[2] = 0;
    gTestBssWord = 0x55;
    REG_BGHOFS(0) = 0x1234;
    REG_DMA_SAD(3) = u32(uintptr_t(&local));
    REG_WAITCNT = 0x45B6;
    EnableVBlank();
}

static void SoftResetFrame() {
    sLoopFrames++;
    if (sStarts == 1 && sLoopFrames == 3) {
        gSoftResetMarker = 0xFEDCBA98u;
        SoftReset(0xFD);
    }
    if (sStarts == 2 && sLoopFrames == 10) Check(false, "soft reset from the handler happened");
    if (sStarts == 3 && sLoopFrames == 5) {
        Check(gVBlankRuns == 4, "VBlank after a soft reset from a handler");
        Report("done");
        PortQuit();
    }
}

static void SoftResetVBlank() {
    if (sStarts == 2 && gVBlankRuns == 2) {
        gSoftResetMarker = 0xFEDCBA98u;
        SoftReset(0xFD);
    }
}

// --- main loop: the wait from AgbMain is the main-loop wait, a nested one is not ---

static void MainLoopStart() {
    EnableVBlank();
    REG_IME = 0;
    REG_IE |= INTR_FLAG_VCOUNT;
    REG_DISPSTAT = u16((REG_DISPSTAT & 0xFF) | DISPSTAT_VCOUNT_INTR | (100 << 8));
    REG_IME = 1;
}

static void MainLoopVBlank() {
    if (gPortInMainLoop) sMainLoopWaits++;
    else sNestedWaits++;
}

static void MainLoopFrame() {
    sLoopFrames++;
    if (sLoopFrames == 3) TestGameNestedWait();
    if (sLoopFrames == 6) {
        Check(sMainLoopWaits == 5 && sNestedWaits == 1, "main-loop waits told from nested ones");
        Check(gVBlankRuns == 6 && gVCountRuns == 6 && gVCountLine == 100, "VBlank and VCount once per frame");
        Check(gFrameCounter == 5, "game frame counter");
        Report("done");
        PortQuit();
    }
}

// --- quit: a quit event writes the battery save and the settings ---

static void QuitStart() { memcpy(SramBase(), "VLQT", 4); }

static void QuitFrame() {
    sLoopFrames++;
    if (sLoopFrames == 3) {
        SDL_Event e = {};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    }
    if (sLoopFrames == 10) {
        Check(false, "quit event ended the run");
        exit(3);
    }
}

int FrameGameMain(int argc, char** argv) {
    const char* s = getenv("FRAMETEST_SCENARIO");
    s = s ? s : "";
    if (strcmp(s, "softreset") == 0) {
        gTestHooks = {SoftResetStart, SoftResetFrame, SoftResetVBlank, nullptr, nullptr};
    } else if (strcmp(s, "mainloop") == 0) {
        gTestHooks = {MainLoopStart, MainLoopFrame, MainLoopVBlank, nullptr, nullptr};
    } else if (strcmp(s, "quit") == 0) {
        gTestHooks = {QuitStart, QuitFrame, nullptr, nullptr, nullptr};
    } else {
        Report("FAIL unknown scenario '%s'", s);
        return 2;
    }
    return PortMain(argc, argv);
}
