// Stand-ins for what the enemies call of parts built elsewhere: prize drops
// and the premium-card pickup. Weak, so that each owner's definition replaces
// its entry; the owner deletes its section.
#include "btl/emy_common.h"

#define WEAK __attribute__((weak))

WEAK void DropEnemyPrizes(const BtlObj*) {}
WEAK void TryDropPremireCard(const BtlObj*) {}

static u8 StandInEnds(void*, Task*) { return 0; }
WEAK extern const TaskDesc gTaskDescBtlPrize = {"task_btl_prize", nullptr, StandInEnds, nullptr, nullptr, 0};
