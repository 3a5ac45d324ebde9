// Soft reset: the game's sections go back to their start-up state and the
// main loop starts again from the re-entry point. The frames between the
// re-entry point and SoftReset are abandoned by longjmp, so the platform's
// frames on that chain hold nothing with a destructor.
#include "machine/soft_reset.h"

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "machine/fault.h"
#include "frame/frame.h"
#include "machine/game_stack.h"
#include "machine/raw_copy.h"
#include "gba/io_reg.h"
#include "port/game.h"
#include "port/port.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

static jmp_buf sResetJmp;
static int sResetJmpSet;
static void* sGameRootFrame;  // frame of EnterGame: AgbMain's parent
static char* sGameData;
static char* sGameBss;
static size_t sGameBssSize;
static void* sDataSnapshot;
static size_t sDataSize;

void PortTakeDataSnapshot() {
    PortGameSections(&sGameData, &sDataSize, &sGameBss, &sGameBssSize);
    free(sDataSnapshot);
    sDataSnapshot = malloc(sDataSize ? sDataSize : 1);
    if (!sDataSnapshot) PortFatal("Out of memory for the game data snapshot");
    RawCopy(sDataSnapshot, sGameData, sDataSize);
    PortLog("Game globals: data %u bytes, bss %u bytes", unsigned(sDataSize), unsigned(sGameBssSize));
}

__attribute__((noinline)) static void EnterGame() {
    sGameRootFrame = __builtin_frame_address(0);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_finish_switch_fiber(nullptr, nullptr, nullptr);
#endif
    setjmp(sResetJmp);  // a soft reset comes back here
    sResetJmpSet = 1;
    REG_KEYINPUT = KEYS_MASK;
    if (gPortGameCalls && gPortGameCalls->agbMain) gPortGameCalls->agbMain();
    PortQuit();
}

void PortRunGame() { PortRunOnGameStack(EnterGame); }

int PortIsMainLoopFrame(const void* callerFrame) {
    if (!PortOnGameStack(callerFrame, 2 * sizeof(void*))) return 0;
    return *static_cast<void* const*>(callerFrame) == sGameRootFrame;
}

void PortSoftReset() {
    if (!sResetJmpSet) PortFatal("Soft reset before the game started");
    // The marker tells the restarted game why it restarts.
    u32* markerAt = gPortGameCalls ? gPortGameCalls->softResetMarker : nullptr;
    u32 marker = markerAt ? *markerAt : 0;
    if (sDataSnapshot) RawCopy(sGameData, sDataSnapshot, sDataSize);
    if (sGameBss) RawZero(sGameBss, sGameBssSize);
    if (markerAt) *markerAt = marker;
    memset(GbaMem(IO_START), 0, IO_SIZE);
    // A reset from inside a handler or a wait must not leave those marked.
    PortIrqReset();
    PortFaultClearPending();
    gPortInMainLoop = 0;
    longjmp(sResetJmp, 1);
}
