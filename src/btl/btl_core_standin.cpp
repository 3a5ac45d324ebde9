// Stand-ins for the battle core's own parts that are built later: the HP
// gauges, enemy formations and pops. Weak, so that each owner's definition
// replaces its entry here; the owner deletes its section when it lands.
#include "btl/btl_neighbours.h"
#include "btl/btl_obj.h"

#define WEAK __attribute__((weak))

static u8 StandInStays(void*, Task*) { return 1; }

WEAK extern const TaskDesc gTaskDescBtlHpply = {"task_btl_hpply", nullptr, StandInStays, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBtlHpenm = {"task_btl_hpenm", nullptr, StandInStays, nullptr, nullptr, 0};

WEAK extern const TaskDesc gTaskDescBtlForm = {"task_btl_form", nullptr, StandInStays, nullptr, nullptr, 0};

// Pops rise for 50 frames and end, so that they never fill the pool.
struct PopStandIn {
    BtlPopArgs args;
    s16 timer;
};
static void PopInit(void* work, const void* arg) {
    PopStandIn* p = static_cast<PopStandIn*>(work);
    p->args = *static_cast<const BtlPopArgs*>(arg);
    p->timer = 0;
}
static u8 PopUpdate(void* work, Task*) {
    PopStandIn* p = static_cast<PopStandIn*>(work);
    p->args.z -= 192;
    return p->timer++ < 50;
}
WEAK extern const TaskDesc gTaskDescBtlPop = {"task_btl_pop", PopInit, PopUpdate, nullptr, nullptr,
                                              sizeof(PopStandIn)};
WEAK extern const TaskDesc gTaskDescBtlPopCb = {"task_btl_pop_cb", PopInit, PopUpdate, nullptr, nullptr,
                                                sizeof(PopStandIn)};
