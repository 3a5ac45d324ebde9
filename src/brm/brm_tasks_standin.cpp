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
WEAK extern const TaskDesc gTaskDescBrmBounder = {"task_brm_bounder", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmKipFootmark = {"task_brm_kipfootmark", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmBounderkip = {"task_brm_bounderkip", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmKip = {"task_brm_kip", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmGauge = {"task_brm_gauge", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmPrize = {"task_brm_prize", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmBounderstump = {"task_brm_bounderstump", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmBounderBoard = {"task_brm_bounderboard", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmBramblestump = {"task_brm_bramblestump", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmLeaf = {"task_brm_leaf", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmTanpopo = {"task_brm_tanpopo", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmButterfly = {"task_brm_butterfly", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmButterflyRight = {"task_brm_butterflyright", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmButterflyLeft = {"task_brm_butterflyleft", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmMapbeeborn = {"task_brm_mapbeeborn", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmMapbutterflyborn = {"task_brm_mapbutterflyborn", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmMapobjhit = {"task_brm_mapobjhit", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmMapanime = {"task_brm_mapanime", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmShadow = {"task_brm_shadow", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmShadowdodai = {"task_brm_shadowdodai", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmShadowscale = {"task_brm_shadowscale", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmZzz = {"task_brm_zzz", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmSpark = {"task_brm_spark", nullptr, EndAtOnce, nullptr, nullptr, 0};
WEAK Task* CreateBrmShadowscaleTask(TaskPool* pool, BrmPos* pos, s32 scale) { BrmShadowArgs a = {pos, nullptr, scale}; return TaskCreate(pool, &gTaskDescBrmShadowscale, &a); }
