#pragma once
// The arena villain: he floats around the player on an ellipse and fights
// with fire. His combination enrages him (another palette, recipe, card pace
// and attack set); four fire balls later he calms down. A flame layer shows
// his fire, and his enraged spread trails two columns of three flames.
#include <cstddef>

#include "bos/hum_common.h"

enum HumMorvathState : u32 {
    HUM_MORVATH_STATE_ENRAGE = HUM_STATE_OWN,
    HUM_MORVATH_STATE_FLAMERISE_SHOT,
    HUM_MORVATH_STATE_NAIL_OF_FLAME,
    HUM_MORVATH_STATE_FLAMEPEAK_BALL_START,
    HUM_MORVATH_STATE_FLAMEPEAK_BALL,
    HUM_MORVATH_STATE_FLAME_SPREAD_START,
    HUM_MORVATH_STATE_FLAME_SPREAD,
    HUM_MORVATH_STATE_FLAME_SPREAD_END,
};

constexpr u32 kMoveMorvathCombination = 3998979813u;
constexpr u32 kMoveMorvathCombination2 = 4009465583u;

enum MorvathFlag : u16 {
    MORVATH_FLAG_ANGRY = 1,
    MORVATH_FLAG_FLAMES_ACTIVE = 2,
    MORVATH_FLAG_FLAMES_ENDING = 4,
};

#define MORVATH_FLAME_COUNT 3
#define MORVATH_CALM_AFTER 3  // enraged fire balls counted before the one that calms him

// A flame column: three sprites from the hand to the tip.
struct MorvathSub {
    s32 groundY;  // depth and hits
    s32 x, y, z;
    s32 x2, y2, z2;
    s32 x3, y3, z3;
};
static_assert(sizeof(MorvathSub) == 40);

struct MorvathWork {
    HumWork h;
    HumSub flameLayer;
    s32 hoverZ;
    u16 morvathFlags;  // MorvathFlag
    s16 angryAttacks;
    s32 subVz;  // the fire ball's fall
    GbaPtr<ObjTiles> flameTiles[MORVATH_FLAME_COUNT];
    AnimState flameAnims[MORVATH_FLAME_COUNT];
    GbaPtr<const u16> flameGfx[MORVATH_FLAME_COUNT];
    GbaPtr<ObjPalette> flamePalette;
    MorvathSub columns[2];
    s32 scale;  // 8.8, the columns' size
    s16 spreadSteps;
    u16 pad;
    GbaPtr<const HumCardParams> params;
};
static_assert(offsetof(MorvathWork, flameLayer) == 400);
static_assert(offsetof(MorvathWork, hoverZ) == 456);
static_assert(offsetof(MorvathWork, columns) == 568);
static_assert(sizeof(MorvathWork) == 664);

// The hand offsets of the spread by the body's graphics frame (px forward, px in z).
struct MorvathHands {
    s8 farX, farZ, nearX, nearZ;
};
MorvathHands MorvathHandOffsets(u16 frame);
// The move table: the state a card move enters (calm or enraged), or -1.
s32 MorvathStateForMove(u32 move, bool angry);
// Counts an enraged attack and calms him after the fourth; then IDLE.
void MorvathEndAttack(MorvathWork* w);
// One frame of the flame spread with both columns, the part the benchmark times.
void MorvathSpreadFrame(MorvathWork* w);
void MorvathHover(MorvathWork* w);
