// Weak descriptors of the picture-book world's tasks that are not built yet:
// each ends on its first update, so the world runs without them.
#include "brm/brm_tasks.h"

#define WEAK __attribute__((weak))

static u8 EndAtOnce(void*, Task*) { return 0; }

WEAK extern const TaskDesc gTaskDescBrmMapanime = {"task_brm_mapanime", nullptr, EndAtOnce, nullptr, nullptr, 0};
