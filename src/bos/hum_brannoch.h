#pragma once
// The fire opponent: it hovers, teleports by squeezing its sprite, slashes,
// throws a ring weapon and teleports to catch it, and has two combinations:
// a fire wall across the arena and a pair of burning ring weapons that sweep,
// orbit the player or bounce about, shedding sparks.
#include <cstddef>

#include "bos/hum_common.h"

enum HumBrannochState : u32 {
    HUM_BRANNOCH_STATE_WARP = HUM_STATE_OWN,
    HUM_BRANNOCH_STATE_SLASH,
    HUM_BRANNOCH_STATE_SLASH_FOLLOWUP,
    HUM_BRANNOCH_STATE_THROW_APPROACH,
    HUM_BRANNOCH_STATE_THROW_WINDUP,
    HUM_BRANNOCH_STATE_THROW,
    HUM_BRANNOCH_STATE_CATCH,
    HUM_BRANNOCH_STATE_CHAKRAM_IGNITE,
    HUM_BRANNOCH_STATE_CHAKRAM_SWEEP,
    HUM_BRANNOCH_STATE_CHAKRAM_END,
    HUM_BRANNOCH_STATE_CHAKRAM_ORBIT,
    HUM_BRANNOCH_STATE_CHAKRAM_EXIT,
    HUM_BRANNOCH_STATE_CHAKRAM_BOUNCE,
    HUM_BRANNOCH_STATE_FIRE_WALL_WINDUP,
    HUM_BRANNOCH_STATE_FIRE_WALL,
    HUM_BRANNOCH_STATE_FIRE_WALL_END,
    HUM_BRANNOCH_STATE_END,
};

constexpr u32 kMoveBrannochFireWall = 4061955873u;
constexpr u32 kMoveBrannochChakram = 4061966113u;

enum BrannochFlag : u16 { BRANNOCH_FLAG_ATTACK_HIT = 1 };

#define BRANNOCH_PARTICLE_COUNT 16
#define BRANNOCH_SPARK_CHANCE 6

struct BrannochWork {
    HumWork h;
    HumSub weapon, weapon2;  // the two ring weapons, hidden until thrown
    s32 hoverZ;
    s16 rounds;         // slash rounds done in one card action
    u16 brannochFlags;  // BrannochFlag
    u16 scaleSteps;
    u16 pad;
    s32 targetScaleX, targetScaleY;
    s32 orbitRadius;
    GbaPtr<ObjTiles> shadowTiles;
    GbaPtr<ObjPalette> shadowPalette;  // also the sparks'
    TaskPool particles;
    u16 weaponAngle, weapon2Angle;
    s32 goalX, goalY;  // where the warp and the thrown weapon end
    GbaPtr<const HumCardParams> params;
};
static_assert(offsetof(BrannochWork, weapon) == 400);
static_assert(offsetof(BrannochWork, hoverZ) == 512);
static_assert(offsetof(BrannochWork, particles) == 544);
static_assert(sizeof(BrannochWork) == 584);

struct BrannochPtcWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<const u16> gfx;
    AnimState anim;
    s32 x, y, z;
};
static_assert(sizeof(BrannochPtcWork) == 48);

// The move table: the state a card move enters, or -1.
s32 BrannochStateForMove(u32 move);
// The goal point, then WARP.
void BrannochMoveTo(BrannochWork* w, s32 x, s32 y);
void BrannochScaleTo(BrannochWork* w, s32 scaleX, s32 scaleY, u16 steps);
// A spark near the weapon on a 1-in-6 draw; false when none was made.
bool BrannochSpawnParticle(BrannochWork* w, const HumSub* weapon);
// The burning weapons' pattern once the ignition ends: BOUNCE, SWEEP or ORBIT.
u32 BrannochChakramPattern(const HumWork* h);
