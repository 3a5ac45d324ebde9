// Weak descriptors of the picture-book world's tasks that are not built yet:
// each ends on its first update, so the world runs without them.
#include "brm/brm_tasks.h"

#define WEAK __attribute__((weak))

static u8 EndAtOnce(void*, Task*) { return 0; }

WEAK extern const TaskDesc gTaskDescBrmNubbin = {"task_brm_nubbin", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmBeeAfterEvent = {"task_brm_beeafterevent", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmGrizzletail = {"task_brm_grizzletail", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmBee = {"task_brm_bee", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmGrizzle = {"task_brm_grizzle", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmHoneycomb = {"task_brm_honeycomb", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmStrix = {"task_brm_strix", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmWagon = {"task_brm_wagon", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmWagonwheel = {"task_brm_wagonwheel", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmBurrowAfterEvent = {"task_brm_burrowafterevent", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmCabbageAfterEvent = {"task_brm_cabbageafterevent", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmBurrow = {"task_brm_burrow", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmCabbageborn = {"task_brm_cabbageborn", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmVegetable = {"task_brm_vegetable", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmBounder = {"task_brm_bounder", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmKipFootmark = {"task_brm_kipfootmark", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmBounderkip = {"task_brm_bounderkip", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmKip = {"task_brm_kip", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmBramble = {"task_brm_bramble", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmHoney = {"task_brm_honey", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmTrapballoon = {"task_brm_trapballoon", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmPitAndButterfly = {"task_brm_pitandbutterfly", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmTrap = {"task_brm_trap", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmBounderstump = {"task_brm_bounderstump", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmBounderBoard = {"task_brm_bounderboard", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmBramblestump = {"task_brm_bramblestump", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmPile = {"task_brm_pile", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmMapanime = {"task_brm_mapanime", nullptr, EndAtOnce, nullptr, nullptr, 0};
