// Crash log and watchdog.
#include "fault.h"

void PortCrashHandlerInstall() {}
void PortWatchdogStart() {}
