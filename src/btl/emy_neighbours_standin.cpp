// Stand-ins for what the enemies call of parts built elsewhere: prize drops,
// the premium-card pickup, the shadow and the status icon. Weak, so that each
// owner's definition replaces its entry; the owner deletes its section.
#include "btl/emy_common.h"

#define WEAK __attribute__((weak))

WEAK void DropEnemyPrizes(const BtlObj*) {}
WEAK void TryDropPremireCard(const BtlObj*) {}

static u8 StandInEnds(void*, Task*) { return 0; }
WEAK extern const TaskDesc gTaskDescBtlPrize = {"task_btl_prize", nullptr, StandInEnds, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBtlShadow = {"task_btl_shadow", nullptr, [](void*, Task*) -> u8 { return 1; },
                                                 nullptr, nullptr, 0};

// The status icon is the clock of a bad status: it counts the timer down and
// clears the status when it runs out, so a stunned enemy recovers.
struct BadstatusStandIn {
    GbaPtr<BtlObj> body;
};
static void BadstatusInit(void* work, const void* arg) {
    static_cast<BadstatusStandIn*>(work)->body = static_cast<BtlObj*>(const_cast<void*>(arg));
}
static u8 BadstatusUpdate(void* work, Task*) {
    BtlObj* body = static_cast<BadstatusStandIn*>(work)->body;
    if (body && body->badStatus != BAD_STATUS_NONE && --body->badStatusTimer <= 0) {
        body->badStatus = BAD_STATUS_NONE;
        body->badStatusTimer = 0;
    }
    return 1;
}
WEAK extern const TaskDesc gTaskDescBtlBadstatus = {"task_btl_badstatus", BadstatusInit, BadstatusUpdate, nullptr,
                                                    nullptr, sizeof(BadstatusStandIn)};
