/*
 * Formats a message into a 192-byte buffer, cutting longer text, and logs it only while menu
 * tracing is on.
 */
#include "menu/menu_trace.h"

#include <cstdarg>
#include <cstdio>

#include "port/harness.h"
#include "port/port.h"


void MenuTrace(const char* fmt, ...) {
    if (!PortHarnessTraceMenus()) return;
    char line[192];
    va_list args;
    va_start(args, fmt);
    vsnprintf(line, sizeof line, fmt, args);
    va_end(args);
    PortLog("trace: menus: %s", line);
}
