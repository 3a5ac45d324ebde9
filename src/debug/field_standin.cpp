// Stand-ins for the field calls that the field has not built yet
// (field_standin.h): the story steps do nothing. World entry: map/map_gmk_standin.cpp.
#include "field_standin.h"

#define WEAK __attribute__((weak))

WEAK void AdvanceFloorStory() {}
WEAK void UpdateWorldFriendFlags() {}
