#pragma once
// The darkness opponent: it floats with a guardian figure behind it that
// strikes, erupts from the ground under the target eight times and rushes
// across the arena five times; in battle 177 it guards against card play.
#include <cstddef>

#include "bos/hum_common.h"

enum HumVeyradState : u32 {
    HUM_VEYRAD_STATE_GUARDIAN_STRIKE = 20,
    HUM_VEYRAD_STATE_GUARDIAN_SUMMON,
    HUM_VEYRAD_STATE_GUARDIAN_ASCEND,
    HUM_VEYRAD_STATE_GUARDIAN_ERUPT,
    HUM_VEYRAD_STATE_GUARDIAN_RETURN,
    HUM_VEYRAD_STATE_WAVE,
    HUM_VEYRAD_STATE_RUSH_START,
    HUM_VEYRAD_STATE_RUSH,
    HUM_VEYRAD_STATE_RUSH_END,
    HUM_VEYRAD_STATE_GUARD,
};

constexpr u32 kMoveVeyradGuardian = 4198414243u;
constexpr u32 kMoveVeyradRush = 4208900003u;
#define VEYRAD_ERUPTIONS 8
#define VEYRAD_RUSH_PASSES 5

struct VeyradWork {
    HumWork h;
    HumSub guardian;
    s32 hoverZ;
    s32 subOffsetX, subOffsetZ;  // the guardian's offset from the body while it follows
    s32 subRiseSpeed;
    s16 passSteps;
    s16 repeatCount;
    s32 goalX, goalY, originX;
    GbaPtr<const HumCardParams> params;
};
static_assert(offsetof(VeyradWork, guardian) == 400);
static_assert(offsetof(VeyradWork, hoverZ) == 456);
static_assert(sizeof(VeyradWork) == 496);

// The move table: the state a card move enters, or -1.
s32 VeyradStateForMove(u32 move);
// The guardian following the body: offsets ease toward 24 px behind and 18 px up.
void VeyradPlaceSub(VeyradWork* w);
// One frame of the rush, the part the benchmark times.
void VeyradRushFrame(VeyradWork* w);
