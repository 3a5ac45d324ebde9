// Stand-in for the field call of the event routing. Weak: the field's
// definition replaces it.
#include "evt/evt_mode.h"
#include "evt/evt_standin.h"
#include "evt/evt_trace.h"

#define WEAK __attribute__((weak))

WEAK void AdvanceToExitHall() {}
