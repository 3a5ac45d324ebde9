// Stand-ins for the battle core's own parts that are built later: the phase
// machine, enemy formations, pause, tutorial, acid gauge, pops and the
// raised floor of battle 155. Weak, so that each owner's definition replaces its entry here; the
// owner deletes its section when it lands.
#include "btl/btl_neighbours.h"
#include "btl/btl_obj.h"

#define WEAK __attribute__((weak))

// Phase machine: keeps the aim point and gravity, clears the per-frame flag
// and runs the HUD pool (which holds the camera), as the real one does.
WEAK void UpdateBattleState() {
    BtlWork* w = gBtlWork;
    w->gravity = w->ucEffect == 53 ? 38 : 66;
    if (const BtlObj* player = w->actor) {
        w->targetX = player->x;
        w->targetY = player->y;
        w->targetZ = player->z;
    }
    w->flags &= ~BTL_FLAG_ENEMY_FRAME_CHANGED;
    w->actor4 = nullptr;
    TaskPoolUpdate(BtlPool(BTL_POOL_HUD));
}

static u8 StandInStays(void*, Task*) { return 1; }

WEAK extern const TaskDesc gTaskDescBtlForm = {"task_btl_form", nullptr, StandInStays, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBtlPause = {"task_btl_pause", nullptr, StandInStays, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescTutorial = {"task_tutorial", nullptr, StandInStays, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescGulpgage = {"task_gulpgage", nullptr, StandInStays, nullptr, nullptr, 0};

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

WEAK u8 ClampBosGrubwellBounds(s32*, s32*, s32*, s32*) { return 0; }
