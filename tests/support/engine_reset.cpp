#include "engine_reset.h"

#include <cstring>

#include "engine.h"
#include "gba/io_reg.h"
#include "heap.h"
#include "main.h"
#include "mode.h"

void ResetDisplayEngineForTest() {
    // I/O as after a reset: no interrupt left live by an earlier test, no key held.
    memset(GBA_PTR(u8, IO_START), 0, IO_SIZE);
    REG_KEYINPUT = KEYS_MASK;
    memset(GBA_PTR(u8, VRAM_START), 0, VRAM_SIZE);
    memset(GBA_PTR(u8, PLTT_START), 0, PLTT_SIZE);
    memset(GBA_PTR(u8, OAM_START), 0, OAM_SIZE);
    gSystemFlags = 0;
    gFrameCounter = 0;
    InitEngine();
    ModeResetEngine();
}
