/*
 * Ties battle ids to the tasks that run them. Rows are in id order with no id stored, so moving a
 * row changes which battle it describes.
 */
#include "btl_boss_battles.h"

#include "bos/bos.h"
#include "btl/btl_start.h"

// Row 0 is battle 148, so battle 149 is row 1. Only rows 1 and 7 supply a bounds function, and
// only row 4 a partner task.
const BtlBossBattle gBtlBossBattles[BATTLE_BOSS_LAST - BATTLE_BOSS_FIRST + 1] = {
    {-32, 288, 288, 384, &gTaskDescBosGa, 5, nullptr, nullptr},
    {420, 612, 328, 384, &gTaskDescBosZq, 10, ClampBosZqBounds, nullptr},
    {128, 384, 320, 384, &gTaskDescBosJg, 12, nullptr, nullptr},
    {0, 512, 0, 512, &gTaskDescBosNethra, 5, nullptr, nullptr},
    {128, 424, 294, 384, &gTaskDescBosPc, 12, nullptr, &gTaskDescPcAcddmg},
    {0, 224, 304, 384, &gTaskDescBosGh, 5, nullptr, nullptr},
    {0, 256, 328, 424, &gTaskDescBosGcs, 10, nullptr, nullptr},
    {128, 368, 552, 632, &gTaskDescBosGrubwell, 5, ClampBosGrubwellBounds, nullptr},
    {128, 368, 480, 512, &gTaskDescBosLst, 10, nullptr, nullptr},
};

// Row 0 is battle 157. Later rows reuse earlier tasks, and the song may differ: gTaskDescHumVeyrad
// has 14 in row 9 but 29 in row 20.
const BtlHumBattle gBtlHumBattles[BATTLE_HUM_LAST - BATTLE_HUM_FIRST + 1] = {
    {&gTaskDescHumArdwyn, 4},    {&gTaskDescHumSkarrow, 41},  {&gTaskDescHumRavik, 4},
    {&gTaskDescHumMorvath, 41},  {&gTaskDescHumDorran, 35},   {&gTaskDescHumBrannoch, 14},
    {&gTaskDescHumYsolde, 14},   {&gTaskDescHumCalder, 14},   {&gTaskDescHumTessaly, 37},
    {&gTaskDescHumVeyrad, 14},   {&gTaskDescHumGrummond, 14}, {&gTaskDescHumDorran, 35},
    {&gTaskDescHumDorran, 35},   {&gTaskDescHumDorran, 35},   {&gTaskDescHumDorran, 35},
    {&gTaskDescHumDorran, 35},   {&gTaskDescHumBrannoch, 14}, {&gTaskDescHumYsolde, 14},
    {&gTaskDescHumCalder, 14},   {&gTaskDescHumCalder, 14},   {&gTaskDescHumVeyrad, 29},
};

const TaskDesc* const gBtlTutorialOpponents[2] = {&gTaskDescHumRobe, &gTaskDescHumArdwyn};
