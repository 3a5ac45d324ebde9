#pragma once
// The stand-in body of the monster bosses (their own Parts are not built):
// the ordinary enemies' common layer plus an approach, one swing through the
// attack table and the boss defeat.
#include <cstddef>

#include "btl/emy_common.h"

struct BosDef {
    EmyDef emy;  // art, speed, reach and card pause, the kind record
    s32 attack;  // attack table row of the swing
    u16 hitSound;
};

enum BosState : u32 {
    BOS_STATE_APPROACH = EMY_STATE_KIND,  // the resting state: close in and face the target
    BOS_STATE_ATTACK,                     // the card action: one lunge
    BOS_STATE_DEFEAT,                     // the defeat sequence, then the prizes
};

struct BosWork {
    EmyWork e;
    GbaPtr<const BosDef> def;
    s16 cardTimer;  // frames until the next card
    u16 pad;
};
static_assert(offsetof(BosWork, def) == 400);
static_assert(sizeof(BosWork) == 408);

