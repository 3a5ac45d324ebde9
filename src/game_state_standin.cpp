// Weak defaults of services that the battle core and the
// optional modes provide. Each owner's own definition replaces its default at
// link time; until then these keep the saved slices in their stored layout and
// the new-game path complete.
#include <cstring>

#include "card/deck.h"
#include "game_state.h"
#include "game_state_services.h"
#include "save_slices.h"

#define WEAK __attribute__((weak))

// Battle core.
WEAK u32 gUnk_02039DC0;
