#pragma once
// Completion of stray memory accesses, the crash log and the watchdog.
#include <cstdint>

// Installs the completion of stray accesses and divisions by zero as the
// first handler of SIGSEGV, SIGBUS, SIGFPE and SIGTRAP; what it declines goes
// on to the handler that was there before (the crash log).
void PortBiosFaultInstall();
// Forgets a completion waiting for its single step (soft reset).
void PortFaultClearPending();
// Puts back the handlers PortBiosFaultInstall replaced (tests).
void PortBiosFaultRemove();
// Where a stray access at `address` completes: its GBA mirror, or the BIOS
// substitute area.
uintptr_t PortFaultTarget(uint64_t address, bool write);

// Installs the crash report for SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP and
// SIGABRT, on an alternate stack of the calling thread.
void PortCrashHandlerInstall();

// Starts the watchdog thread when "TAVRO_WATCHDOG" is set; it samples the
// calling (main) thread.
void PortWatchdogStart();
// Seconds between samples for the switch text: its integer, or 3 when that
// is missing, 0 or negative.
int PortWatchdogPeriod(const char* text);

// Return addresses along the frame-pointer chain from fp: stops below 0x10000,
// at an unreadable frame, when the next frame is not above the current one, or
// after max addresses. Safe inside signal handlers.
int PortWalkFrames(uint64_t fp, uint64_t* out, int max);
