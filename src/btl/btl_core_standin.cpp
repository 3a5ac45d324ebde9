// Stand-ins for the battle core's own parts that are built later: the intro,
// lock-on, EXP and escape pieces, pause, tutorial, acid gauge and the raised
// floor of battle 155. Weak, so that each owner's definition
// replaces its entry here; the
// owner deletes its section when it lands.
#include "btl/btl_neighbours.h"
#include "btl/btl_obj.h"

#define WEAK __attribute__((weak))

static u8 StandInStays(void*, Task*) { return 1; }

// The intro banner lasts 75 frames, as the real one does.
#define BTL_START_FRAMES 75
struct BtlStartStandIn {
    s16 timer;
};
static void BtlStartInit(void* work, const void*) { static_cast<BtlStartStandIn*>(work)->timer = 0; }
static u8 BtlStartUpdate(void* work, Task*) { return ++static_cast<BtlStartStandIn*>(work)->timer < BTL_START_FRAMES; }
WEAK extern const TaskDesc gTaskDescBtlStart = {"task_btl_start", BtlStartInit, BtlStartUpdate, nullptr, nullptr,
                                                sizeof(BtlStartStandIn)};
WEAK extern const TaskDesc gTaskDescBtlLockon = {"task_btl_lockon", nullptr, StandInStays, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBtlExp = {"task_btl_exp", nullptr, StandInStays, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBtlEscape = {"task_btl_escape", nullptr, StandInStays, nullptr, nullptr, 0};

WEAK extern const TaskDesc gTaskDescBtlPause = {"task_btl_pause", nullptr, StandInStays, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescTutorial = {"task_tutorial", nullptr, StandInStays, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescGulpgage = {"task_gulpgage", nullptr, StandInStays, nullptr, nullptr, 0};

WEAK u8 ClampBosGrubwellBounds(s32*, s32*, s32*, s32*) { return 0; }
