// Stand-in for the enemy of the battle launcher's first test spawn until the
// enemy kinds land: a body that stands where it is spawned, takes its hits
// (traced with TAVRO_TRACE_BATTLE) and leaves when its hp is gone. Weak; the
// enemy kinds' owner deletes this file and sets the entry's own enemy.
#include "btl/btl_obj.h"
#include "debug/chkbtl.h"
#include "main.h"
#include "port/harness.h"
#include "port/port.h"

#define WEAK __attribute__((weak))

struct DummyWork {
    BtlObj body;
};
static_assert(sizeof(DummyWork) == 280);

static const EmyKind sDummyKind = {0x10000, 200, 48, 32, 24, 0, 0};  // a wide target

static void DummyInit(void* work, const void* arg) {
    DummyWork* w = static_cast<DummyWork*>(work);
    const s32* at = static_cast<const s32*>(arg);  // the spawn record starts with x, y, z
    *w = DummyWork{};
    InitEnemyBtlObj(&w->body, &sDummyKind, at ? at[0] : 0, at ? at[1] : 0, at ? at[2] : 0);
    ColliderSetPosition(&w->body.collider, w->body.x, w->body.y, w->body.z);
}

static u8 DummyUpdate(void* work, Task*) {
    BtlObj* b = &static_cast<DummyWork*>(work)->body;
    const s16 hp = b->hp;
    UpdateBtlObjReaction(b);
    if (b->hp != hp && PortHarnessTraceBattle())
        PortLog("trace: frame %u enemy stand-in hp %d", unsigned(gFrameCounter), int(b->hp));
    ColliderSetPosition(&b->collider, b->x, b->y, b->z);
    return b->hp > 0;
}

static void DummyDestroy(void* work) { ReleaseEnemyBtlObj(&static_cast<DummyWork*>(work)->body); }

WEAK extern const TaskDesc gTaskDescChkBtlDummy = {"task_chkbtl_dummy", DummyInit, DummyUpdate, nullptr, DummyDestroy,
                                                   sizeof(DummyWork)};
