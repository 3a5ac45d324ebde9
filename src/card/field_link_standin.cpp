// Stand-in for the link call of the deck modes, until link play lands with
// its own definition.
#include "card/deck_modes.h"
#include "msg/engine_calls.h"
#include "port/port.h"

#define WEAK __attribute__((weak))

WEAK void SioBtlOptionRecvSettings() {}
