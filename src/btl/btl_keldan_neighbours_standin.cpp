// Stand-ins for what the player actor calls of parts built elsewhere: the
// level-up spark (none). Weak; each
// owner's definition replaces its entry.
#include "btl/btl_neighbours.h"

#define WEAK __attribute__((weak))

WEAK u8 CreateLevelUpEffectTask(BtlObj*, TaskPool*) { return 0; }

