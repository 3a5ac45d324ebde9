// Stand-ins for the field and link calls of the deck modes, until the field
// and link play land with their own definitions.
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

WEAK void SioBtlOptionRecvSettings() {}
