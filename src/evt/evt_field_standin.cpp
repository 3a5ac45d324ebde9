// Stand-ins for the field calls of the event routing and the field's map tile
// animation. Weak: the field's definitions replace them.
#include "evt/evt_mode.h"
#include "evt/evt_standin.h"
#include "evt/evt_trace.h"

#define WEAK __attribute__((weak))

static void NoInit(void*, const void*) {}
static u8 KeepRunning(void*, Task*) { return 1; }

WEAK extern const TaskDesc gTaskDescMapAnim = {"map_anim", NoInit, KeepRunning, nullptr, nullptr, 0};
