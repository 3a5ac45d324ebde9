// Stand-in for the field camera that the card ring is drawn against, until
// the field state lands. Weak; the field's owner deletes this file.
#include "card/world_select.h"

__attribute__((weak)) void GetWorldSelCamera(s32* x, s32* y) { *x = *y = 0; }
