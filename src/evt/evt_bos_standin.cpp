// Stand-in for the cage boss's cut-scene signal. Weak: the boss's own replaces it.
#include "evt/evt_standin.h"
#include "evt/evt_trace.h"

#define WEAK __attribute__((weak))

WEAK void BosPcStartEventAnim(Task*) { EVT_TRACE("story: boss signal 943 (stand-in)"); }
