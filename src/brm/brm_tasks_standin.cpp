// Weak descriptors of the picture-book world's tasks that are not built yet:
// each ends on its first update, so the world runs without them.
#include "brm/brm_tasks.h"

#define WEAK __attribute__((weak))

static u8 EndAtOnce(void*, Task*) { return 0; }

WEAK extern const TaskDesc gTaskDescBrmVegetable = {"task_brm_vegetable", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmBramble = {"task_brm_bramble", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmHoney = {"task_brm_honey", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmTrapballoon = {"task_brm_trapballoon", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmPitAndButterfly = {"task_brm_pitandbutterfly", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmTrap = {"task_brm_trap", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmPile = {"task_brm_pile", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmMapanime = {"task_brm_mapanime", nullptr, EndAtOnce, nullptr, nullptr, 0};
