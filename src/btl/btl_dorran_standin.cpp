// Stand-in for the king summon until the summons land: a task that ends at
// once, so the actor's summon flight comes back without a summon on stage.
// Weak, so the summon's own record replaces it; its owner deletes this file.
#include "btl/btl_neighbours.h"

#define WEAK __attribute__((weak))

static void KingInit(void*, const void*) {}
static u8 KingUpdate(void*, Task*) { return 0; }

WEAK extern const TaskDesc gTaskDescSmnKing = {"task_smn_king", KingInit, KingUpdate, nullptr, nullptr, 4};
