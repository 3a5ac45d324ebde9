#pragma once
// Developer trace of the field menu screens (TAVRO_TRACE_MENUS): one
// "trace: menus: ..." line per state change, sound and choice.
#include "gba/types.h"

void MenuTrace(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
