// Stand-ins for what the player actor calls of parts built elsewhere: the
// level-up spark (none) and the lock-on's new target (none). Weak; each
// owner's definition replaces its entry.
#include "btl/btl_neighbours.h"

#define WEAK __attribute__((weak))

WEAK u8 CreateLevelUpEffectTask(BtlObj*, TaskPool*) { return 0; }

// The lock-on keeps its target.
WEAK void SelectLockonTarget() {}
