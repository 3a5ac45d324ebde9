// Placeholder records for the modes whose screens are not built yet: each
// starts on the blank display of a mode start and does nothing else. A
// screen's own file replaces its line here when it lands.
#include "mode_table.h"
#include "port/port.h"

static void PlaceholderInit(s32 arg) { PortLog("mode: %s (placeholder) arg %d", GetModeName(), int(arg)); }

const Mode gModePipwick = {"mode_pipwick", PlaceholderInit, nullptr, nullptr};
const Mode gModeWorldinspect = {"mode_worldinspect", PlaceholderInit, nullptr, nullptr};
const Mode gModeWorldwarp = {"mode_worldwarp", PlaceholderInit, nullptr, nullptr};
