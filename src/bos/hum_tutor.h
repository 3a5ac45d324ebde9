#pragma once
// The tutorial opponents' work blocks: the blade opponent (battle 157 and the
// lessons 179-184) and the hooded opponent (lesson 178).
#include <cstddef>

#include "bos/hum_common.h"

struct ArdwynWork {
    HumWork h;
    u16 timer;  // only counted down, so always 0
    u8 gunbladeRaised;
    u8 pad;
    u32 pad2;
    u64 savedLearnedStocks;  // the player's learned combinations, put away for the battle
    u64 savedLearnedStocks2;
};
static_assert(offsetof(ArdwynWork, savedLearnedStocks) == 408);
static_assert(sizeof(ArdwynWork) == 424);

enum HumArdwynState : u32 {
    HUM_ARDWYN_STATE_CARD_ACTION = 19,
    HUM_ARDWYN_STATE_COUNTER = 20,
};

struct RobeWork {
    HumWork h;
    u16 idleAnim;  // 1 while the looping stand animation is set
    u16 pad;
    u32 pad2;
};
static_assert(sizeof(RobeWork) == 408);
