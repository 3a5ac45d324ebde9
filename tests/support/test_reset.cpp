/*
 * Keeps one snapshot of the program's state and puts it back between tests. The capture has to run
 * after the memory is set up and before the first test changes anything; the restore then runs at
 * each test start. Emptying the cartridge and the cold boot are separate steps.
 */
#include "test_reset.h"

#include <sys/mman.h>

#include <cstring>
#include <vector>

#include "gba/memory.h"
#include "intr.h"
#include "key.h"
#include "machine_bytes.h"
#include "main.h"
#include "port/config.h"
#include "port/port.h"
#include "port/sram.h"
#include "ui/ui.h"

namespace {

// A new switch needs a field here and a line in both functions below, or its value leaks from one
// test to the next.
struct Switches {
    int introRequested, startupLanguage, movieTest, battleTest, battleRoom, eventTest, randomSeed, storyTest,
        storyFloor, storyWorld;
    const char* romPath;
};

Switches TakeSwitches() {
    // Filled by position, so the order must match the fields of Switches.
    return {gPortIntroRequested, gPortStartupLanguage, gPortMovieTest,  gPortBattleTest,
            gPortBattleRoom,     gPortEventTest,       gPortRandomSeed, gPortStoryTest,
            gPortStoryFloor,     gPortStoryWorld,      gPortRomPath};
}

void PutSwitches(const Switches& s) {
    gPortIntroRequested = s.introRequested;
    gPortStartupLanguage = s.startupLanguage;
    gPortMovieTest = s.movieTest;
    gPortBattleTest = s.battleTest;
    gPortBattleRoom = s.battleRoom;
    gPortEventTest = s.eventTest;
    gPortRandomSeed = s.randomSeed;
    gPortStoryTest = s.storyTest;
    gPortStoryFloor = s.storyFloor;
    gPortStoryWorld = s.storyWorld;
    // Only the pointer is kept, so the text it names must outlive the tests.
    gPortRomPath = s.romPath;
}

std::vector<unsigned char> sSram;
PortConfig sConfig;
float sAutoScale;
Switches sSwitches;

}  // namespace

void CaptureFreshStateForTest() {
    CaptureFreshMachine();
    sSram.assign(SramBase(), SramBase() + SRAM_SIZE);
    sConfig = gPortConfig;
    sAutoScale = gPortAutoScaleF;
    sSwitches = TakeSwitches();
}

void ResetStateForTest() {
    // Before a capture there is nothing to restore, and the state is left as it is.
    if (FreshMachineBytes().empty()) return;
    PutMachineBytes(FreshMachineBytes());
    PortSramUnload();  // no bank file of an earlier test's folder
    PortUiUnsavedDismiss();
    // Copied after the unload, so the snapshot has the last word on the save memory.
    memcpy(SramBase(), sSram.data(), SRAM_SIZE);
    gPortConfig = sConfig;
    gPortAutoScaleF = sAutoScale;
    PutSwitches(sSwitches);
    gPortRomTableCachePath[0] = 0;  // set by a loaded dump file
}

// MAP_FIXED swaps the pages in place, so pointers into the ROM region keep their addresses but
// read zeros.
void EmptyCartridgeSlotForTest() {
    // Fresh anonymous pages: zeros, as before any cartridge was loaded.
    mmap(RomBase(), ROM_SIZE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED, -1, 0);
}

void ColdBootForTest() {
    // These are set before InitSystem so that it runs with the values of a cold start.
    gSoftResetMarker = 0;
    gFrameCounter = 0;
    gSystemFlags = 0;
    gDebugFlags = 0;
    gPortIntroRequested = 0;
    gPortStartupLanguage = -1;
    gPortMovieTest = gPortBattleTest = gPortEventTest = -1;
    InitSystem();
    ResetKeyState();  // keys an earlier test left held would swallow the first press
    EnableVBlankIntr();
}
