// BIOS routines.
#include <csetjmp>

#include "frame.h"
#include "gba/bios.h"
#include "startup.h"

// A wait runs one PortFrameCycle; a reset longjmps to gPortResetJmp, never returning.
void VBlankIntrWait() { PortFrameCycle(); }

void SoftReset(u32) { longjmp(gPortResetJmp, 1); }
