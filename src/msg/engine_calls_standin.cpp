// Weak defaults of the neighbours' calls in engine_calls.h; each owner's
// definition replaces its default at link time. The backdrop keeps its
// colour, and the story mode is requested as a placeholder.
#include "engine_calls.h"
#include "game_state.h"
#include "mode_table.h"

#define WEAK __attribute__((weak))

WEAK void BackdropFadeReset() {}
WEAK void BackdropFadeSetColor(u8, u8, u8) {}
WEAK void BackdropFadeStartIn(u8, u16) {}
WEAK void BackdropFadeStartOut(u8, u16) {}
WEAK void BackdropFadeUpdate() {}

WEAK void RequestEventMode(u16 eventId) { ModeRequest(&gModeEvent, eventId); }
WEAK void ClearSioBattleFileLoaded() {}
