// Stand-ins for the field calls that the field has not built yet
// (field_standin.h): the story steps and world entry do nothing.
#include "field_standin.h"

#define WEAK __attribute__((weak))

WEAK void AdvanceFloorStory() {}
WEAK void EnterFloorWorld() {}
WEAK void UpdateWorldFriendFlags() {}
