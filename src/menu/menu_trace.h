#pragma once
// Developer trace of the field menus (TAVRO_TRACE_MENUS): one line per step
// worth checking in a run (modes requested, points, cards rolled, flags set).
#include "gba/types.h"

bool MenuTraceOn();
void MenuTrace(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
