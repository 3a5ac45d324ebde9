#pragma once
// A tiny game for testing the frame cycle: its own main loop, interrupt table
// and handlers, and a few globals to watch across soft resets. The harness
// (outside the game library) steers it through hooks.
#include "gba/types.h"

typedef void (*IntrFunc)();

// Globals the platform reads.
extern IntrFunc gIntrTable[14];
extern u32 gSoftResetMarker;
extern u32 gFrameCounter;

// Start values of the initialised globals.
#define TEST_INIT_WORD 0x13579BDFu
// clang-format off
#define TEST_INIT_TABLE {0x1111, 0x2222, 0x3333, 0x4444}
// clang-format on

extern u32 gTestInitWord;
extern u16 gTestInitTable[4];
extern u32 gTestBssWord;
extern u32 gVBlankRuns;
extern u32 gHBlankRuns;
extern u32 gVCountRuns;
extern u16 gVCountLine;      // VCOUNT seen by the last VCount handler
extern u16 gVCountDispstat;  // DISPSTAT seen by the last VCount handler
extern u16 gVBlankDispstat;  // DISPSTAT seen by the last VBlank handler

struct TestGameHooks {
    void (*start)();   // AgbMain, once the interrupt table is set
    void (*frame)();   // each pass of the main loop, before the wait
    void (*vblank)();  // inside the handlers, after counting
    void (*hblank)();
    void (*vcount)();
};
// Defined by the harness, so it survives soft resets.
extern TestGameHooks gTestHooks;

// The test game's record for the platform: its main loop, interrupt table
// and counters.
struct PortGame;
extern const PortGame gTestGame;

// Puts the game's handlers into the interrupt table.
void TestGameInstallHandlers();
// A wait for VBlank from a function other than the main loop.
void TestGameNestedWait();
