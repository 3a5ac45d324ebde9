#pragma once
// The one body every boss and humanoid opponent fights with: the ordinary
// enemies' common layer (set-up, reactions, physics, drawing) plus an
// approach, one swing through the attack table and the boss defeat.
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

enum BosRole : u8 {
    BOS_ROLE_BOSS = 0,   // plays enemy cards through the battle's enemy card step
    BOS_ROLE_HUMANOID,   // plays from its own card side
    BOS_ROLE_TUTOR,      // a tutorial's teacher: takes no damage and does not close in
};

struct BosWork {
    EmyWork e;
    GbaPtr<const BosDef> def;
    s16 cardTimer;  // frames until the next card
    s16 keyTimer;   // tutor: frames the answer waits
    u8 role;        // BosRole
    u8 answers;     // tutor: 1 when it answers the player's card plays
    u8 answered;    // tutor: the current play has its answer
    u8 pad;
};
static_assert(offsetof(BosWork, def) == 400);
static_assert(sizeof(BosWork) == 416);  // 8-byte aligned, as EmyWork
