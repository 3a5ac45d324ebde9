#pragma once
// The lightning boss: she floats, glides to random points, swings a fast
// combo, calls lightning down, throws knives that stick in the player, turns
// her combo into a five-swing chain at low hp, and has two combinations: a
// tracking beam and a chain of teleport attacks.
#include <cstddef>

#include "bos/hum_common.h"

enum HumYsoldeState : u32 {
    HUM_YSOLDE_STATE_COMBO = HUM_STATE_OWN + 2,  // 19 and 20 are not hers
    HUM_YSOLDE_STATE_THUNDER_WINDUP,
    HUM_YSOLDE_STATE_THUNDER,
    HUM_YSOLDE_STATE_THUNDER_END,
    HUM_YSOLDE_STATE_BEAM_WINDUP,
    HUM_YSOLDE_STATE_BEAM_CHARGE,
    HUM_YSOLDE_STATE_BEAM_AIM,
    HUM_YSOLDE_STATE_BEAM,
    HUM_YSOLDE_STATE_BEAM_END,
    HUM_YSOLDE_STATE_KNIFE_THROW,
    HUM_YSOLDE_STATE_THUNDER_COMBO,
    HUM_YSOLDE_STATE_WARP_SLASH,
    HUM_YSOLDE_STATE_WARP_THROW,
};

constexpr u32 kMoveYsoldeBeam = 4103939893u;
constexpr u32 kMoveYsoldeWarp = 4082958143u;

enum YsoldeFlag : u16 { YSOLDE_FLAG_ATTACK_HIT = 1 };
enum HumYsoldeKnfState : s32 { HUM_YSOLDE_KNF_STATE_FLY = 0, HUM_YSOLDE_KNF_STATE_STUCK = 1 };

#define YSOLDE_KNIFE_POOL 12

struct YsoldeWork {
    HumWork h;
    s32 hoverZ;
    u16 flags;  // YsoldeFlag
    u16 scaleSteps;
    TaskPool knives;
    s32 goalX, goalY, goalZ;
    GbaPtr<const HumCardParams> params;
};
static_assert(offsetof(YsoldeWork, hoverZ) == 400);
static_assert(offsetof(YsoldeWork, knives) == 408);

struct YsoldeKnfWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    AnimState anim;
    s32 x, y, z;
    u8 facingLeft;
    u8 onScreen;
    u16 timer;
    s32 playerPrevX, playerPrevY, playerPrevZ;
    s32 state;  // HumYsoldeKnfState
    s32 vx;
    GbaPtr<const u16> gfx;
};

// The move table at the body's hp: the state a card move enters, or -1.
s32 YsoldeStateForMove(u32 move, s32 hp, s32 maxHp);
// A knife |dx| px in front of her, dz px above her z; false when none was made.
bool CreateHumYsoldeKnfTask(YsoldeWork* w, s32 dx, s32 dz);
// The swing step (1/256 px forward) on the first tick of graphics frame g.
s32 YsoldeSwingStep(u16 g);
// The next teleport action after `state` on the next draws.
u32 YsoldeNextWarp(u32 state);
