#pragma once
// The task that fights each boss and humanoid battle: a boss with its arena,
// screen dim, bounds and a second task some bosses need; a humanoid with its song.
#include "btl/btl_work.h"
#include "gba/types.h"
#include "taskpool.h"

struct BtlBossBattle {
    s16 xMin, xMax, yMin, yMax;  // arena, px
    const TaskDesc* task;
    u8 fadeAmount;
    BtlBoundsFunc* bounds;
    const TaskDesc* partner;  // created beside the boss with the player's body, or null
};

struct BtlHumBattle {
    const TaskDesc* task;
    u16 song;
};

extern const BtlBossBattle gBtlBossBattles[BATTLE_BOSS_LAST - BATTLE_BOSS_FIRST + 1];  // 148-156
extern const BtlHumBattle gBtlHumBattles[BATTLE_HUM_LAST - BATTLE_HUM_FIRST + 1];     // 157-177
// The tutorials' opponents: the first tutorial's, then the others'.
extern const TaskDesc* const gBtlTutorialOpponents[2];
