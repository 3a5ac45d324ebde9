// Stand-ins for the bosses and humanoid opponents until subsystem code lands:
// records that keep their place in the actor pool and do nothing. Weak, so
// each boss's own record replaces its line; the owner deletes this file.
#include "btl/btl_neighbours.h"

#define WEAK __attribute__((weak))

static u8 BossStays(void*, Task*) { return 1; }

#define BOSS_STANDIN(desc, name) WEAK extern const TaskDesc desc = {name, nullptr, BossStays, nullptr, nullptr, 0};
BOSS_STANDIN(gTaskDescBosGa, "task_bos_ga")
BOSS_STANDIN(gTaskDescBosZq, "task_bos_zq")
BOSS_STANDIN(gTaskDescBosJg, "task_bos_jg")
BOSS_STANDIN(gTaskDescBosNethra, "task_bos_nethra")
BOSS_STANDIN(gTaskDescBosPc, "task_bos_pc")
BOSS_STANDIN(gTaskDescBosGh, "task_bos_gh")
BOSS_STANDIN(gTaskDescBosGcs, "task_bos_gcs")
BOSS_STANDIN(gTaskDescBosGrubwell, "task_bos_grubwell")
BOSS_STANDIN(gTaskDescBosLst, "task_bos_lst")
BOSS_STANDIN(gTaskDescPcAcddmg, "task_pc_acddmg")
BOSS_STANDIN(gTaskDescHumArdwyn, "task_hum_ardwyn")
BOSS_STANDIN(gTaskDescHumSkarrow, "task_hum_skarrow")
BOSS_STANDIN(gTaskDescHumRavik, "task_hum_ravik")
BOSS_STANDIN(gTaskDescHumMorvath, "task_hum_morvath")
BOSS_STANDIN(gTaskDescHumDorran, "task_hum_dorran")
BOSS_STANDIN(gTaskDescHumBrannoch, "task_hum_brannoch")
BOSS_STANDIN(gTaskDescHumYsolde, "task_hum_ysolde")
BOSS_STANDIN(gTaskDescHumCalder, "task_hum_calder")
BOSS_STANDIN(gTaskDescHumTessaly, "task_hum_tessaly")
BOSS_STANDIN(gTaskDescHumVeyrad, "task_hum_veyrad")
BOSS_STANDIN(gTaskDescHumGrummond, "task_hum_grummond")
BOSS_STANDIN(gTaskDescHumRobe, "task_hum_robe")
#undef BOSS_STANDIN

WEAK u8 ClampBosZqBounds(s32*, s32*, s32*, s32*) { return 0; }

// The humanoid opponents press no card keys yet.
WEAK void HandleDorranAiCardInput() {}
WEAK void HandleDorranTutorialCardInput() {}
