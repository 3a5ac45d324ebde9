// Stand-in for the field call of the deck modes, until the field lands with
// its own definition.
#include "card/deck_modes.h"
#include "msg/engine_calls.h"
#include "port/port.h"

#define WEAK __attribute__((weak))

// The field is not built yet: the field mode's start stands in for the room,
// and the pause menu cannot be reopened.
WEAK void ReturnToMap(s32 reopenMenu) {
    PortLog("deck: back to the field (pause menu %s)", reopenMenu ? "reopened" : "closed");
    RequestMapMode();
}
