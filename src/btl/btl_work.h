#pragma once
// The battle's work record (records/battle_work.h) and what the battle does
// with it: set-up, the actors' tile blocks, the fade exclusions, the exit.
#include "gba/types.h"
#include "records/battle_work.h"
#include "taskpool.h"

BattleClass GetBattleClass(u32 battleId);

void BtlWorkInit();
void AllocBattleTiles();
void ReleaseBattleTiles();
void SetBtlPaletteFadeExcluded(u8 slot, u8 on);
void ExitBattle();
// The last attack box, for the area marker and radial knock-back (half sizes px).
void BtlRecordAttackBox(s32 x, s32 y, s32 z, s16 halfX, s16 halfY, s16 halfZ);

static inline TaskPool* BtlPool(BtlTaskPool pool) { return &gBtlWork->taskPools[pool]; }
