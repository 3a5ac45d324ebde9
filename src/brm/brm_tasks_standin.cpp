// Weak descriptors of the picture-book world's tasks that are not built yet:
// each ends on its first update, so the world runs without them.
#include "brm/brm_tasks.h"

#define WEAK __attribute__((weak))

static u8 EndAtOnce(void*, Task*) { return 0; }

WEAK extern const TaskDesc gTaskDescBrmVegetable = {"task_brm_vegetable", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmBramble = {"task_brm_bramble", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmGauge = {"task_brm_gauge", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmPrize = {"task_brm_prize", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmHoney = {"task_brm_honey", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmTrapballoon = {"task_brm_trapballoon", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmPitAndButterfly = {"task_brm_pitandbutterfly", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmTrap = {"task_brm_trap", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmLeaf = {"task_brm_leaf", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmTanpopo = {"task_brm_tanpopo", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmButterfly = {"task_brm_butterfly", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmButterflyRight = {"task_brm_butterflyright", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmButterflyLeft = {"task_brm_butterflyleft", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmMapbeeborn = {"task_brm_mapbeeborn", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmMapbutterflyborn = {"task_brm_mapbutterflyborn", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmMapobjhit = {"task_brm_mapobjhit", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmPile = {"task_brm_pile", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmMapanime = {"task_brm_mapanime", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmSpark = {"task_brm_spark", nullptr, EndAtOnce, nullptr, nullptr, 0};
