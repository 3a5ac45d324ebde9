// The BIOS's frame and reset entries.
#include "frame/frame.h"
#include "gba/bios.h"
#include "machine/soft_reset.h"

// Save states may only be served from the main loop's own wait: its caller is
// then the function the game's entry called, whose parent frame is known.
__attribute__((noinline)) void VBlankIntrWait() {
    void* const* frame = static_cast<void* const*>(__builtin_frame_address(0));
    gPortInMainLoop = PortIsMainLoopFrame(frame[0]);
    PortFrame();
    gPortInMainLoop = 0;
}

void SoftReset(u32) { PortSoftReset(); }
