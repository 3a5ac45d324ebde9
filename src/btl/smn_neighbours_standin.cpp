// Stand-ins for what the summons and friends call of battle parts built
// elsewhere: the prize orb and the lock-on choice. Weak, so the owners'
// definitions replace them; each owner deletes its section.
#include "btl/btl_neighbours.h"

#define WEAK __attribute__((weak))

// No orb appears; the lock-on target stays as it is.
static u8 PrizeUpdate(void*, Task*) { return 0; }  // an orb that is gone at once
WEAK extern const TaskDesc gTaskDescBtlPrize = {"task_btl_prize", nullptr, PrizeUpdate, nullptr, nullptr, 0};
