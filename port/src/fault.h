#pragma once
// Completion of stray memory accesses, the crash log and the watchdog.

void PortBiosFaultInstall();
void PortCrashHandlerInstall();
void PortWatchdogStart();
