#pragma once
// The battle's background-effect slot: one effect at a time on the effect
// layer, chosen by priority (lower wins), placed in depth among the sprites,
// dimming the scene and hurting through attack boxes. Starters fill the slot
// and install the effect's per-frame update.
#include <cstddef>

#include "bg_anim.h"
#include "btl/btl_obj.h"
#include "gba/ptr.h"
#include "gba/types.h"

typedef void BgFxUpdateFunc();

enum BgFxFlag : u16 {
    BGFX_FLAG_FLIP_X = 1,
    BGFX_FLAG_ACTIVE = 2,
    BGFX_FLAG_IGNORE_ZOOM = 4,
    BGFX_FLAG_SCREEN_DIMMED = 8,
    BGFX_FLAG_ABOVE_SPRITES = 16,
    BGFX_FLAG_BELOW_SPRITES = 32,
};

struct BgFx {
    s32 bg;
    GbaPtr<BgFxUpdateFunc> update;
    s16 timer;
    s16 steps;
    s16 auxCounter;
    s16 scaleYSteps;
    s32 x, y, z;         // 24.8
    s32 scaleX, scaleY;  // 8.8; negative scaleX mirrors
    u8 angle;            // added to the camera's rotation
    u16 state;           // per-effect state or tier
    s32 targetX, targetY, targetZ;
    u16 flags;       // BgFxFlag
    u16 endSignals;  // BgFxSignalEnd bits
    u8 priority;     // lower wins
    s32 auxValue;
    s32 angleFixed;  // 8.8
    GbaPtr<BtlObj> actor;
    s32 attack;
    s16 releaseFrames;
};
static_assert(offsetof(BgFx, update) == 4);
static_assert(offsetof(BgFx, x) == 16);
static_assert(offsetof(BgFx, angle) == 36);
static_assert(offsetof(BgFx, state) == 38);
static_assert(offsetof(BgFx, flags) == 52);
static_assert(offsetof(BgFx, priority) == 56);
static_assert(offsetof(BgFx, auxValue) == 60);
static_assert(offsetof(BgFx, actor) == 68);
static_assert(offsetof(BgFx, releaseFrames) == 76);
static_assert(sizeof(BgFx) == 80);

// Slot.
void BgFxInit(u16 colorMode, u16 bg);
void BgFxFree();
void BgFxUpdate();
u8 BgFxIsActive();
u8 BgFxIsBlocked(u8 priority);
void BgFxReset();
void BgFxReleaseEarly(s16 frames);
void BgFxUpdateBase();
void BgFxSetPosition(s32 x, s32 y, s32 z);
void BgFxAddPosition(s32 dx, s32 dy, s32 dz);
void BgFxSetTarget(s32 x, s32 y, s32 z);
void BgFxGetPosition(s32* x, s32* y, s32* z);
void BgFxSetAngle(u8 angle);
void BgFxSetScale(s32 scaleX, s32 scaleY);
void BgFxSignalEnd(u8 bit);
// The slot's record while the battle runs (null outside battles); for tests and viewers.
BgFx* BgFxGet();

// Shared steps of the effect files.
void BgFxUpdateFadeOut();
// Steps 1-3 of a start: the priority test, the layer and the common reset.
// False when the priority test is lost (nothing changed).
bool BgFxBegin(u8 priority);
// Step 4: the animation at the screen point of (x, y, z).
void BgFxPlay(const BgAnimationDef* def, s32 x, s32 y, s32 z);
// Step 6: the scene darkens to the battle's fade amount until the effect ends.
void BgFxDim();
// The fade the slot uses to undo a dim.
void BgFxUndoDim();
// Stores the effect's position and plays the definition there.
BgFx* BgFxStartAt(const BgAnimationDef* def, s32 x, s32 y, s32 z);
// The effect layer's weight over the unchanged scene (behind 16).
void BgFxSetEffectWeight(s32 weight);
// One step of a timed phase: the timer counts up while it is at most `last`;
// past it the effect enters `next` with the timer at 0. 1 when it switched.
u8 BgFxPhaseStep(BgFx* fx, s32 last, u16 next);
inline void BgFxSetBothScales(BgFx* fx, s32 scale) { fx->scaleX = fx->scaleY = scale; }
inline bool BgFxFlipped(const BgFx* fx) { return fx->flags & BGFX_FLAG_FLIP_X; }

// Hit, burst and defeat effects.
enum BgFxBossDeathFlashState : u16 {
    BGFX_BOSS_DEATH_FLASH_STATE_GLOW = 0,
    BGFX_BOSS_DEATH_FLASH_STATE_WHITE_OUT = 1,
};
void BgFxStartKeldanHit(s32 x, s32 y, s32 z);
void BgFxStartDorranHit(s32 x, s32 y, s32 z);
void BgFxStartEnemyHit(s32 x, s32 y, s32 z);
void BgFxStartFireHit(s32 x, s32 y, s32 z);
void BgFxStartBlizzardHit(s32 x, s32 y, s32 z);
void BgFxStartThunderHit(s32 x, s32 y, s32 z);
void BgFxStartFriendHit(s32 x, s32 y, s32 z);
void BgFxStartGuard(s32 x, s32 y, s32 z);
void BgFxStartDorranDiveHit(s32 x, s32 y, s32 z);
void BgFxStartGiantFriendSpark(s32 x, s32 y);
void BgFxStartLimit(s32 x, s32 y, s32 z, u8 flip);
void BgFxStartDashRing(s32 x, s32 y, s32 z, u8 flip);
void BgFxStartDorranDarkModeFlash(s32 x, s32 y, s32 z);
void BgFxStartEnemySpawn(s32 x, s32 y, s32 z, s32 scale);
void BgFxStartDarkDeath(s32 x, s32 y, s32 z, s32 scale);
void BgFxStartDarkDeathBlend(s32 x, s32 y, s32 scale, u16 target2, u16 target1);
void BgFxStartGroundImpact(s32 x, s32 y);
void BgFxStartCharaDefeat(s32 x, s32 y);
void BgFxStartHumDefeat(s32 x, s32 y);
void BgFxStartBossDeath(s32 x, s32 y);
void BgFxStartCharaDefeatEnd(s32 x, s32 y);
void BgFxStartFlash(s32 x, s32 y, s32 z);
void BgFxStartFlashHit(s32 x, s32 y, s32 z);
void BgFxStartFlashKeepGrowth(s32 x, s32 y, s32 z);
void BgFxStartSlowFlash(s32 x, s32 y, s32 z);
void BgFxStartTallDimFlash(s32 x, s32 y, s32 z);
void BgFxStartShockwave(s32 x, s32 y, u8 flip);
void BgFxStartGlow(s32 x, s32 y, s32 z, s32 scale);
void BgFxStartExplosion(s32 x, s32 y, s32 z);
void BgFxStartDorranLimit(s32 x, s32 y, s32 z, u8 angle);
void BgFxStartEnemyDeath(s32 x, s32 y, s32 z, s32 scale);
void BgFxStartBossDeathFlash();

// Spell and item effects.
enum BgFxThunderPhase : u16 { BGFX_THUNDER_PHASE_CAST = 0, BGFX_THUNDER_PHASE_STRIKE = 1 };
enum BgFxWideThunderPhase : u16 { BGFX_WIDE_THUNDER_PHASE_CAST = 0, BGFX_WIDE_THUNDER_PHASE_STRIKE = 1 };
enum BgFxGravityPhase : s16 { BGFX_GRAVITY_PHASE_CAST = 0, BGFX_GRAVITY_PHASE_STRIKE = 1 };
enum BgFxFallingThunderState : u16 {
    BGFX_FALLING_THUNDER_STATE_HOVER = 0,
    BGFX_FALLING_THUNDER_STATE_FALL = 1,
    BGFX_FALLING_THUNDER_STATE_SHRINK = 2,
};
void BgFxStartFire(u16 tier, s32 x, s32 y, s32 z, s32 targetX, s32 targetY, s32 targetZ, u8 flip, s32 attack);
void BgFxStartFireAtPlayer(s32 x, s32 y, s32 z, u8 flip, s32 unused, s32 attack, u16 timer);
void BgFxStartBlizzard(u16 tier, s32 x, s32 y, s32 z, s32 targetX, s32 targetY, s32 targetZ, u8 flip, s32 attack);
void BgFxStartThunder(u16 tier, s32 x, s32 y, s32 z, s32 targetX, s32 targetY, s32 targetZ, s32 attack);
void BgFxStartWideThunder(u16 tier, s32 x, s32 y, s32 z, s32 groundZ, s32 attack);
void BgFxStartThunderStrike(s32 x, s32 y, s32 z, s32 attack);
void BgFxStartActorThunder(BtlObj* actor);
void BgFxStartFallingThunder(s32 x, s32 y, s32 z, s32 targetX, s32 vz);
void BgFxStartCure(u16 tier, s32 x, s32 y, s32 z);
void BgFxStartGravity(u16 tier, s32 x, s32 y, s32 z, s32 targetX, s32 targetY, s32 targetZ, u8 flip, s32 attack);
void BgFxStartGravityStrike(s32 x, s32 y, s32 z, s32 attack);
void BgFxStartStop(u16 tier, s32 x, s32 y, s32 z, s32 attack);
void BgFxStartAero(u16 tier, s32 x, s32 y, s32 z, s32 attack);
void BgFxStartPotion(s32 x, s32 y, s32 z);
void BgFxStartFlame(s32 x, s32 y, s32 z, s32 scale);
void BgFxStartFrost(s32 x, s32 y, s32 z, s32 scale);

// Sleight and summon effects.
enum BgFxTriadLimitBlastState : u16 {
    BGFX_TRIAD_LIMIT_BLAST_STATE_FADE_IN = 0,
    BGFX_TRIAD_LIMIT_BLAST_STATE_EXPAND = 1,
    BGFX_TRIAD_LIMIT_BLAST_STATE_FADE_OUT = 2,
};
enum BgFxRagnarokShotState : u16 {
    BGFX_RAGNAROK_SHOT_STATE_HOLD = 0,
    BGFX_RAGNAROK_SHOT_STATE_FLY = 1,
    BGFX_RAGNAROK_SHOT_STATE_STRETCH = 2,
};
enum BgFxSyncState : u16 {
    BGFX_SYNC_STATE_RISE = 0,
    BGFX_SYNC_STATE_HOVER = 1,
    BGFX_SYNC_STATE_APPROACH = 2,
    BGFX_SYNC_STATE_BURST = 3,
};
enum BgFxHolyState : u16 { BGFX_HOLY_STATE_FADE_IN = 0, BGFX_HOLY_STATE_ATTACK = 1, BGFX_HOLY_STATE_FADE_OUT = 2 };
enum BgFxTornadoState : u16 {
    BGFX_TORNADO_STATE_GROW = 0,
    BGFX_TORNADO_STATE_LIFT = 1,
    BGFX_TORNADO_STATE_FADE_OUT = 2
};
enum BgFxBindState : u16 { BGFX_BIND_STATE_WIDEN = 0, BGFX_BIND_STATE_FLASH = 1, BGFX_BIND_STATE_FADE_OUT = 2 };
enum BgFxFullscreenState : u16 {
    BGFX_FULLSCREEN_STATE_FADE_IN = 0,
    BGFX_FULLSCREEN_STATE_HOLD = 1,
    BGFX_FULLSCREEN_STATE_FADE_OUT = 2,
};
enum BgFxFlapwingSplashState : u16 {
    BGFX_FLAPWING_SPLASH_STATE_EXTEND = 0,
    BGFX_FLAPWING_SPLASH_STATE_SWAY = 1,
    BGFX_FLAPWING_SPLASH_STATE_RETRACT = 2,
    BGFX_FLAPWING_SPLASH_STATE_END = 99,
};
enum BgFxDorranDarkModeState : u16 {
    BGFX_DORRAN_DARK_MODE_STATE_GROW = 0,
    BGFX_DORRAN_DARK_MODE_STATE_PEAK = 1,
    BGFX_DORRAN_DARK_MODE_STATE_FADE_OUT = 2,
    BGFX_DORRAN_DARK_MODE_STATE_END = 3,
};
enum BgFxDorranLimitFinishVariant : u16 {
    BGFX_DORRAN_LIMIT_FINISH_VARIANT_NORMAL = 0,
    BGFX_DORRAN_LIMIT_FINISH_VARIANT_FLIPPED = 1,
};
void BgFxStartTriadLimit(s32 x, s32 y, s32 z);
void BgFxStartTriadLimitCharge(s32 x, s32 y, s32 z);
void BgFxStartTriadLimitBlast(s32 x, s32 y, s32 z);
void BgFxStartRagnarokCharge(s32 x, s32 y, s32 z);
void BgFxStartRagnarokShot(s32 x, s32 y, s32 z, u8 flip);
void BgFxStartSync(s32 x, s32 y, s32 z);
void BgFxStartStunImpact(s32 x, s32 y, s32 z);
void BgFxStartVoidsever(s32 x, s32 y, s32 z, u8 facingRight);
void BgFxStartFireBurst(s32 x, s32 y, s32 z, s32 targetX, s32 targetY, s32 targetZ, u8 flip, s32 attack);
void BgFxStartFireExplosion(s32 x, s32 y, s32 z);
void BgFxStartHoly(s32 x, s32 y, s32 z, s32 attack);
void BgFxStartTornado(s32 x, s32 y, s32 z, s32 attack, u8 flip);
void BgFxStartBind(s32 x, s32 attack);
void BgFxStartXmas(u16 steps);
void BgFxStartFlapwingSplash(u16 level, s32 x, s32 y, s32 z, u8 flip, s32 attack);
void BgFxStartSummon(s32 x, s32 y, s32 z);
void BgFxStartDorranDarkMode(s32 x, s32 y, s32 z);
void BgFxStartDorranLimitFinish(s32 x, s32 y, s32 z);
void BgFxApplySyncHp(s16 hp);
BtlObj* BgFxGetSyncTarget();
void BgFxTornadoLiftOpponents(u8 spin, u8 init);
void BgFxTornadoLiftBtlObj(const BtlObj* source, BtlObj* target, u8 spin, u8 init);

// Shared by the fire-shaped effects: the x offset of the forming ball's test
// point at animation frame f, and one flight step toward the destination.
s32 BgFxFormingOffset(u16 frame);
void BgFxFlyStep();

// Opponent effects.
enum BgFxGcsEnergyState : u16 {
    BGFX_GCS_ENERGY_STATE_CHARGE = 0,
    BGFX_GCS_ENERGY_STATE_HOLD = 1,
    BGFX_GCS_ENERGY_STATE_FADE_OUT = 2,
    BGFX_GCS_ENERGY_STATE_END = 3,
};
enum BgFxFadeInOutState : u16 {
    BGFX_FADE_IN_OUT_STATE_FADE_IN = 0,
    BGFX_FADE_IN_OUT_STATE_HOLD = 1,
    BGFX_FADE_IN_OUT_STATE_FADE_OUT = 2,
};
enum BgFxPcShotState : u16 { BGFX_PC_SHOT_STATE_GROW = 0, BGFX_PC_SHOT_STATE_FLY = 1, BGFX_PC_SHOT_STATE_FADE_OUT = 2 };
enum BgFxNethraBeamState : u16 {
    BGFX_NETHRA_BEAM_STATE_GROW = 0,
    BGFX_NETHRA_BEAM_STATE_HOLD = 1,
    BGFX_NETHRA_BEAM_STATE_FADE_OUT = 2,
};
enum BgFxBrannochFireWallState : u16 {
    BGFX_BRANNOCH_FIRE_WALL_STATE_ADVANCE = 0,
    BGFX_BRANNOCH_FIRE_WALL_STATE_BURN = 1,
    BGFX_BRANNOCH_FIRE_WALL_STATE_FADE_OUT = 2,
};
enum BgFxHanabiraState : u16 {
    BGFX_HANABIRA_STATE_SWIRL = 0,
    BGFX_HANABIRA_STATE_STRIKE = 1,
    BGFX_HANABIRA_STATE_FADE_OUT = 2,
};
enum BgFxKamaState : u16 { BGFX_KAMA_STATE_FADE_IN = 0, BGFX_KAMA_STATE_HOLD = 1, BGFX_KAMA_STATE_FADE_OUT = 2 };
enum BgFxYsoldeBeamState : u16 { BGFX_YSOLDE_BEAM_STATE_EXTEND = 0, BGFX_YSOLDE_BEAM_STATE_FADE_OUT = 1 };
void BgFxStartGas(s32 x, s32 y, s32 z, u8 facingLeft);
void BgFxStartGcsEnergy(s32 x, s32 y, s32 z, s32 scale, s16 steps, s16 spinSpeed);
void BgFxStartPurpleEnergy(s32 x, s32 y, s32 z, s32 scale, u16 steps, u16 spinSpeed);
void BgFxStartGcsTransition(s32 x, s32 y, s32 z, s32 scale);
void BgFxStartGrubwellKaihuku(s32 x, s32 y, s32 z, s32 scale);
void BgFxStartPcShot(s32 x, s32 y, s32 z, s32 targetX, s32 targetY, s32 targetZ, s32 attack, u16 steps,
                     s32 targetScale);
void BgFxStartNethraBeam(s32 x, s32 y, s32 z, u8 facingLeft, s32 targetScale, u16 steps);
void BgFxStartNethraThunder(s32 x, s32 y, s32 z);
void BgFxStartVeyradRush(s32 x, s32 y, s32 z, u8 flip);
void BgFxStartVeyradWave(s32 x, s32 y, s32 z, u8 facingLeft, s32 attack);
// The slot runs that wave (for viewers): true, with where it is and whether it runs toward +x.
bool BgFxVeyradWaveAt(s32* x, s32* y, bool* towardPlusX);
// Its gathering, told by the opponent each frame it gathers one that leaves
// from (x, y) in `framesLeft` frames; seen (for viewers) on that frame and the next.
void BgFxVeyradWaveGathers(s32 x, s32 y, bool towardPlusX, int framesLeft);
bool BgFxVeyradWaveGathering(s32* x, s32* y, bool* towardPlusX, int* framesLeft);
void BgFxStartZqMajinBeam(s32 x, s32 y, s32 z, s32 scaleY, u8 angle, u16 steps);
void BgFxStartCalderIceFall(u16 steps);
void BgFxStartBrannochFireWall(s32 x, u8 facingLeft, s32 attack);
void BgFxStartTessalyGround(s32 x, s32 y, s32 z, s32 attack);
void BgFxStartGrummondGround(s32 x, s32 y, s32 z, s32 attack);
void BgFxStartHanabira(s32 x, s32 y, s32 z, s32 attack);
void BgFxStartKama(s32 x, s32 y, s32 z, s32 dx, s32 attack);
void BgFxStartYsoldeBeam(s32 x, s32 y, s32 z, u8 flip, s32 attack);
void BgFxStartLstCtr(s32 x, s32 y, s32 z, s32 scale);
void BgFxStartLstCtrFlipped(s32 x, s32 y, s32 z, s32 scale);
void BgFxStartDragonFire(s32 x, s32 y, s32 z, s32 scale);
// The festive picture's step, shared with the ice fall.
void BgFxUpdateFullscreen();
