// The set-up a libFuzzer program of a game loader makes before its first
// input (the test programs' main does the same).
#include <cstdio>

#include "fuzz_target.h"
#include "port/config.h"
#include "port/game.h"
#include "port/memory.h"

void FuzzMachineSetUp() {
    PortMemoryInit();
    PortSetGame(&gPortGame);
    PortConfigSetDataPath(FuzzDataDir().c_str());
    if (FILE* quiet = fopen("/dev/null", "w")) stderr = quiet;
}
