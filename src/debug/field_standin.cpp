// Stand-ins for the field calls of the developer modes (field_standin.h):
// the floor story does not move until the field lands.
#include "field_standin.h"

__attribute__((weak)) void AdvanceFloorStory() {}
