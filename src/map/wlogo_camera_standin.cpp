// Stand-in for the field camera call of the world logo task, until the
// field lands: the camera does not move. Weak; the field's definition replaces it.
#include "gba/types.h"

__attribute__((weak)) void MapMoveCameraTarget(s32, s32) {}
