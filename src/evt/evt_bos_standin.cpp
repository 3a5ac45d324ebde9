// Stand-ins for the bosses' cut-scene signals. Weak: the bosses' own replace them.
#include "evt/evt_standin.h"
#include "evt/evt_trace.h"

#define WEAK __attribute__((weak))

WEAK void BosPcStartEventAnim(Task*) { EVT_TRACE("story: boss signal 943 (stand-in)"); }
WEAK void BosLstAdvanceEventStep(Task*) { EVT_TRACE("story: boss signal 939 (stand-in)"); }
