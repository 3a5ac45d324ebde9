#pragma once
// BIOS routines the game calls.
#include "gba/types.h"

// Waits for the next vertical blank: the platform runs one whole host frame.
void VBlankIntrWait();
// Restarts the game: restores its globals and re-enters the main loop.
[[noreturn]] void SoftReset(u32 resetFlags);
