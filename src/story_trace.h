#pragma once
// Trace lines of the story events (TAVRO_TRACE_STORY).
#include "port/harness.h"
#include "port/port.h"

#define EVT_TRACE(...)                                     \
    do {                                                   \
        if (PortHarnessTraceStory()) PortLog(__VA_ARGS__); \
    } while (0)
