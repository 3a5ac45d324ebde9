#pragma once
// The swordsman: he walks and jumps, dodges the player's card play, slashes
// long or short, dives from the air, and has two combinations: three strikes
// from the top of the arena and a jump-in double slash.
#include <cstddef>

#include "bos/hum_common.h"

enum HumRavikState : u32 {
    HUM_RAVIK_STATE_SLASH_LONG = HUM_STATE_OWN,
    HUM_RAVIK_STATE_SLASH_SHORT,
    HUM_RAVIK_STATE_AIR_FOLLOW,
    HUM_RAVIK_STATE_AIR_HANG,
    HUM_RAVIK_STATE_DIVE,
    HUM_RAVIK_STATE_LANDING_SLASH,
    HUM_RAVIK_STATE_JUMP_CROUCH,
    HUM_RAVIK_STATE_JUMP_AIR,
    HUM_RAVIK_STATE_JUMP_LAND,
    HUM_RAVIK_STATE_HUNDREDCUT_RISE,
    HUM_RAVIK_STATE_HUNDREDCUT_FLY,
    HUM_RAVIK_STATE_HUNDREDCUT_STRIKE,
    HUM_RAVIK_STATE_CROSS_SLASH_START,
    HUM_RAVIK_STATE_CROSS_SLASH,
    HUM_RAVIK_STATE_LEAP_RISE,
    HUM_RAVIK_STATE_LEAP_FLY,
};

constexpr u32 kMoveRavikHundredCut = 3946489523u;
constexpr u32 kMoveRavikCrossSlash = 3946499763u;

enum HumRavikAttackPhase : u16 { HUM_RAVIK_ATTACK_PHASE_OPENER = 0, HUM_RAVIK_ATTACK_PHASE_FINISHER = 1 };

struct RavikWork {
    HumWork h;
    s32 speed;        // jump take-off speed (signed) or flight speed
    u16 strikeCount;  // strikes done in the three-strike combination
    u16 attackPhase;  // HumRavikAttackPhase
    u16 nextState;    // entered when a jump lands
    u16 pad;
    s32 goalX, goalY, goalZ;
    GbaPtr<const HumCardParams> params;
};
static_assert(offsetof(RavikWork, speed) == 400);
static_assert(sizeof(RavikWork) == 432);

// The move table: the state a card move enters (airborne or not), or -1.
s32 RavikStateForMove(u32 move, bool airborne);
void RavikJumpOffset(RavikWork* w, s32 distance, s32 speed);
void RavikJumpTo(RavikWork* w, s32 x, s32 y);
void RavikLeapTo(RavikWork* w, s32 x, s32 y);
bool RavikTryJumpAway(RavikWork* w);
