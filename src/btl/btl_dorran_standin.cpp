// Stand-in for the king summon until the summons land: it holds the
// summoner's side's summon flag for two frames and leaves, so the actor's
// summon flight waits for it and comes back. Weak, so the summon's own record
// replaces it; its owner deletes this file.
#include "btl/btl_neighbours.h"

#define WEAK __attribute__((weak))

namespace {

struct KingStandIn {
    u8 mainSide;
    u8 frames;
};

BtlWork* KingSide(const KingStandIn* w) { return w->mainSide ? gBtlWork : gDorranBtlWork; }

void KingInit(void* work, const void* arg) {
    KingStandIn* w = static_cast<KingStandIn*>(work);
    w->mainSide = arg ? static_cast<const u8*>(arg)[2] : 1;  // u16 level, u8 side
    w->frames = 0;
    if (BtlWork* side = KingSide(w)) side->flags |= BTL_FLAG_SUMMON_ACTIVE;
}

u8 KingUpdate(void* work, Task*) { return ++static_cast<KingStandIn*>(work)->frames < 2; }

void KingDestroy(void* work) {
    if (BtlWork* side = KingSide(static_cast<KingStandIn*>(work))) side->flags &= ~BTL_FLAG_SUMMON_ACTIVE;
}

}  // namespace

WEAK extern const TaskDesc gTaskDescSmnKing = {"task_smn_king", KingInit, KingUpdate, nullptr, KingDestroy,
                                               sizeof(KingStandIn)};
