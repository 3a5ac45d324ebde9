#include "menu/menu_trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "port/port.h"

bool MenuTraceOn() {
    static const bool sOn = getenv("TAVRO_TRACE_MENUS") != nullptr;
    return sOn;
}

void MenuTrace(const char* fmt, ...) {
    if (!MenuTraceOn()) return;
    char line[160];
    va_list args;
    va_start(args, fmt);
    vsnprintf(line, sizeof line, fmt, args);
    va_end(args);
    PortLog("trace: menus: %s", line);
}
