// Weak defaults of the neighbours' calls in engine_calls.h; each owner's
// definition replaces its default at link time. The story mode is requested
// as a placeholder.
#include "engine_calls.h"
#include "game_state.h"
#include "mode_table.h"

#define WEAK __attribute__((weak))

WEAK void RequestEventMode(u16 eventId) { ModeRequest(&gModeEvent, eventId); }
