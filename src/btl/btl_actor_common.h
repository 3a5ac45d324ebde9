#pragma once
// The humanoid actors' shared frame: the parts of a playable body that do not
// depend on who it is (state entry, animation checks, the card statuses, keys,
// knock-back, the physics tail's steps, camera, drawing steps, creation and
// release), written once over the work blocks' common field names
// (actor, anim, tiles, palette, gfx, tasks, state, stateTimer, steps, flags,
// vz, speed, angle, mainSide, sioKeysA, tapTimers, platform*, scaleX/Y,
// frameCount, groundSongs), with a BtlActorSpec for what differs.
//
// An actor supplies the overloads the templates call:
//   EnterBtlActorState(W*, u32)           enter a state (counters from 0)
//   SetBtlActorAnimation(W*, u16, u16)    its numbered animations
//   SetBtlActorDirAnimation(W*, u16, u16) its directional rows
//   LoadBtlActorPalette(W*)               its palette into the side's slot
#include <cstdarg>

#include "anim.h"
#include "btl/btl_collider.h"
#include "btl/btl_effect.h"
#include "btl/btl_neighbours.h"
#include "btl/btl_obj.h"
#include "btl/btl_phase.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "gba/types.h"
#include "engine_math.h"
#include "fade.h"
#include "lib/m4a.h"
#include "random.h"
#include "sprite.h"
#include "taskpool.h"

struct ObjAffine;
struct ObjPalette;
struct ObjTiles;

// GBA key bits.
enum KeldanKey : u16 {
    KELDAN_KEY_A = 0x1,
    KELDAN_KEY_B = 0x2,
    KELDAN_KEY_RIGHT = 0x10,
    KELDAN_KEY_LEFT = 0x20,
    KELDAN_KEY_UP = 0x40,
    KELDAN_KEY_DOWN = 0x80,
    KELDAN_KEY_DPAD = 0xF0,
};

enum ComboFlag : u16 {
    COMBO_FLAG_AERIAL_SWING = 1,
    COMBO_FLAG_ZOOM_ON_HIT = 2,
};

enum ComboType : u16 {
    COMBO_TYPE_NORMAL = 0,
    COMBO_TYPE_TARGET_FAR_X = 1,
    COMBO_TYPE_TARGET_ABOVE = 2,
    COMBO_TYPE_AIRBORNE = 3,
    COMBO_TYPE_TARGET_FAR_Y = 4,
};

// The keys the actor acts on this frame, after link, tutorial and confusion.
struct KeldanKeys {
    u16 held, pressed;
};

// Work flags every humanoid actor keeps at the same bits.
enum BtlActorFlag : u16 {
    BTL_ACTOR_FLAG_SWING_HIT = 0x2,
    BTL_ACTOR_FLAG_HIDDEN = 0x4,
    BTL_ACTOR_FLAG_OVER_PLATFORM = 0x10,
    BTL_ACTOR_FLAG_ON_PLATFORM = 0x20,
    BTL_ACTOR_FLAG_COMBO_EXTENDED = 0x40,
    BTL_ACTOR_FLAG_PASS_THROUGH = 0x80,
    BTL_ACTOR_FLAG_HIT_FLASH = 0x100,
    BTL_ACTOR_FLAG_AT_SIDE_EDGE = 0x200,
};

// States every humanoid actor numbers alike.
enum BtlActorState : u32 {
    BTL_ACTOR_STATE_ENTER = 0,
    BTL_ACTOR_STATE_IDLE = 1,
    BTL_ACTOR_STATE_JUMP = 2,
    BTL_ACTOR_STATE_AIRBORNE = 3,
    BTL_ACTOR_STATE_LAND = 4,
};

// What differs between the actors in the shared parts.
struct BtlActorSpec {
    const char* traceName;  // in trace lines
    const char* logName;    // in log lines
    u16 ucStatusFlag;       // the work flag remembering the enemy card's resistances
    u16 poisonPeriod;       // frames between the poison card's bites
    bool poisonSparesStopped;
    bool regenPausesInStop;
    bool knockbackDepthRoundsUp;      // the knock-back's depth speed rounds up, else down
    bool walkDepthRoundsDown;         // the walk's depth step rounds down, else up
    bool edgeBounces;                 // an arena edge reflects half the push instead of stopping it
    bool leadCameraInVersus;          // the versus camera leans toward the actor
    bool moreRowOneBattles;           // battles 161-165 and 167-174 also step on the second song row
};

// ---------------------------------------------------------------------------
// Plain helpers over the body.

BtlWork* BtlActorSide(u8 mainSide);
u8 BtlActorIsVersus();
// The footstep, jump and landing songs for this battle's ground.
const u16* GetBtlActorGroundSongs(const BtlActorSpec& spec);
void TraceBtlActorV(const char* who, const char* format, va_list args);
void TraceBtlActor(const char* who, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Sets the enemy card's resistances on `a` (taking back the last ones when
// `applied`); nonzero when it set any.
u8 ApplyBtlUcResistances(BtlObj* a, u8 ucEffect, bool applied);
// The regeneration, poison and guard cards, and the resistances, once a frame.
void UpdateBtlActorCardStatuses(BtlObj* a, u8 mainSide, u16* workFlags, u16 frameCount, const BtlActorSpec& spec);
// Moves `pos` by `v`, then slows `v` by 17 toward 0.
void DecayBtlKnockback(s32* pos, s32* v);
// The side's fighting target, else the other side's living actor in a link
// battle, else one of the first ten enemies at random.
BtlObj* PickBtlPlayableTarget(u8 mainSide);
BtlObj* GetBtlActorActiveOpponent(u8 mainSide);
// Drops (and logs once per `logged`) an animation with too many or too long
// frames, so that nothing waits forever on its end.
void RefuseBadBtlActorAnimation(AnimState* a, u8* logged, const char* who);
// Changes to animation `animId` of a sprite set (cartridge addresses), refusing a bad one.
void ChangeBtlActorAnimation(AnimState* anim, ObjTiles* tiles, u32 frames, u32 anims, u32 gfxTiles, u8 animId,
                             u16 flags, u8* logged, const char* who);
// The directional table's column for an angle: 0 front, 1 back, 2 front-oblique, 3 side, 4 back-oblique.
u8 BtlActorDirColumn(u8 angle);
// A swing's lunge over the animation's frames 0-2: toward the side's target,
// else `reach` ahead of the origin; an aerial swing also rises to the target.
void LungeBtlActor(BtlObj* a, s32* vz, BtlWork* side, u16 frame, bool aerial, s32 reach);
void StartBtlActorKnockback(BtlObj* a, s32* vz, const BtlActorSpec& spec);
u16 SwapBtlKeyBits(u16 keys, u16 bitA, u16 bitB);
// Link or local keys (a dodge request arms its tap timer), swapped under confusion.
KeldanKeys ReadBtlActorKeys(const BtlObj* a, u8 sioKeysA, u8* tapTimers);
// The direction the held keys steer to, or -1; turns the body toward left or
// right; `vx`/`vy`, when given, get the direction's push.
s32 SteerBtlActor(BtlObj* a, u16 held, s32* vx = nullptr, s32* vy = nullptr);
// A press of `first` or `second` starts that key's double-tap window; true when one did.
bool ArmBtlActorTapTimers(u8* timers, u16 pressed, u16 first, u16 second, u8 frames);
void FocusBtlActorCamera(const BtlObj* a, u8 mainSide);
void FocusBtlActorCameraOnTarget(const BtlObj* a, u8 mainSide, const BtlActorSpec& spec);
// The effect's x at `body`'s depth and height.
void FocusBtlActorCameraOnBgFx(const BtlObj* body, u8 mainSide);
// The card action's resolved move id (stock sequences step through their slots).
s32 ResolveBtlActorMove(u8 mainSide);
// Which swing chain a combo starts with: by the air, then the side's target's
// place relative to `body`.
u16 GetBtlActorComboType(const BtlWork* side, const BtlObj* body);
// Turns the body toward the side's target.
void FaceBtlActorTarget(BtlObj* a, const BtlObj* target);
// The sprite's affine slot for facing and scales (null when none is needed); may set the flip flag.
ObjAffine* GetBtlActorSpriteAffine(bool left, s32 scaleX, s32 scaleY, u16* spriteFlags);
// The ucEffect 19 blink: true on frames the actor is not drawn.
bool BtlActorBlinkedOut(const BtlWork* side, u8 mainSide);
// The hit flash's palette swap; `normal` is the palette to return to.
void StepBtlActorHitFlash(BtlObj* a, ObjPalette* palette, u16* workFlags, const void* normal);
// The shadow task and the status icon, logged by `who` when missing.
void StartBtlActorTasks(TaskPool* tasks, BtlObj* a, const char* who);
// The body fields both actors share at creation.
void SetUpBtlActorBody(BtlObj* a, BtlWork* side, u8 mainSide, u16 height, u64 flags);

// ---------------------------------------------------------------------------
// Templates over the work block.

template <typename W>
inline BtlWork* BtlActorSideOf(const W* w) {
    return BtlActorSide(w->mainSide);
}
template <typename W>
inline u8 BtlActorFacingLeft(const W* w) {
    return (w->actor.flags & BTLOBJ_FLAG_FACING_LEFT) ? 1 : 0;
}
// +d when facing right, -d when facing left.
template <typename W>
inline s32 BtlActorForward(const W* w, s32 d) {
    return BtlActorFacingLeft(w) ? -d : d;
}
template <typename W>
inline u8 BtlActorInAir(const W* w) {
    const BtlWork* side = BtlActorSide(w->mainSide);
    return ((side && (side->flags & BTL_FLAG_PLAYER_AIRBORNE)) || w->actor.z < w->actor.groundZ) ? 1 : 0;
}
// The current animation has ended (a refused animation counts as ended).
template <typename W>
inline u8 BtlActorAnimEnded(const W* w) {
    return !w->anim.frames || AnimIsFinished(&w->anim);
}
template <typename W>
inline u16 BtlActorAnimFrame(const W* w) {
    return w->anim.frames ? w->anim.frame : 0;
}
// The animation shows a frame for the first time this frame.
template <typename W>
inline u8 BtlActorAnimNewFrame(const W* w) {
    return w->anim.frames && w->anim.timer == 0;
}

// The directional table holds one set per column for the walk row, then one
// per column for the other rows (the row's animation is row - 1 inside it).
template <typename Set>
const Set& PickBtlActorDirSet(const Set* sets, u8 columns, u8 angle, u16 row, u8* animId) {
    const u8 column = BtlActorDirColumn(angle);
    *animId = row == 0 ? 0 : u8(row - 1);
    return sets[row == 0 ? column : columns + column];
}

// A bad animation is logged once per actor.
template <typename W>
inline u8 sBtlActorLoggedBadAnim = 0;

template <typename W, typename Set>
void ChangeBtlActorAnimationOf(W* w, const Set& set, u8 animId, u16 flags, const BtlActorSpec& spec) {
    ChangeBtlActorAnimation(&w->anim, w->tiles, set.frames, set.anims, set.tiles, animId, flags,
                            &sBtlActorLoggedBadAnim<W>, spec.logName);
}

// Row `row` of the directional table (`rows` rows, `columns` views) for the actor's angle.
template <typename W, typename Set>
void SetBtlActorDirAnimationFrom(W* w, const Set* sets, u8 columns, u8 rows, u16 row, u16 flags,
                                 const BtlActorSpec& spec) {
    if (row >= rows) return;
    u8 animId;
    const Set& set = PickBtlActorDirSet(sets, columns, w->angle, row, &animId);
    ChangeBtlActorAnimationOf(w, set, animId, flags, spec);
}

// Plays numbered animation `index` once from its first frame.
template <typename W>
void PlayBtlActorAnimation(W* w, u16 index) {
    SetBtlActorAnimation(w, index, 0);
    AnimReset(&w->anim);
}

template <typename W>
void ReleaseBtlActorPalette(W* w) {
    if (w->palette) ReleaseObjPalette(w->palette);
    w->tiles = nullptr;
    w->palette = nullptr;
}

template <typename W>
inline void FocusBtlActorCameraOf(const W* w) {
    FocusBtlActorCamera(&w->actor, w->mainSide);
}

// Set when a state is entered (or holds its timer) during the state's frame:
// its counters then start at 0 on its next frame instead of counting this one.
template <typename W>
inline u8 sBtlActorStateEntered = 0;

template <typename W>
inline void EnterBtlActorStateOf(W* w, u32 state) {
    w->state = state;
    w->stateTimer = 0;
    w->steps = 0;
    sBtlActorStateEntered<W> = 1;
}
template <typename W>
inline void HoldBtlActorStateTimer() {
    sBtlActorStateEntered<W> = 1;
}
// One state frame: `run` does the state; the timer counts unless a state was entered.
template <typename W, typename Run>
inline void RunBtlActorStateFrame(W* w, Run run) {
    sBtlActorStateEntered<W> = 0;
    run();
    if (!sBtlActorStateEntered<W>) w->stateTimer++;
}

template <typename W>
inline void SetBtlActorPassThrough(W* w, bool on) {
    if (on) {
        w->flags |= BTL_ACTOR_FLAG_PASS_THROUGH;
        w->actor.collider.flags |= COLLIDER_FLAG_PASS_THROUGH;
    } else {
        w->flags &= u16(~BTL_ACTOR_FLAG_PASS_THROUGH);
        w->actor.collider.flags &= u16(~COLLIDER_FLAG_PASS_THROUGH);
    }
}

template <typename W>
inline void StartBtlActorKnockbackOf(W* w, const BtlActorSpec& spec) {
    StartBtlActorKnockback(&w->actor, &w->vz, spec);
}

// Everything a card break, a hazard or the battle's end calls back.
template <typename W>
void ResetBtlActorAfterInterruption(W* w) {
    BtlObj* a = &w->actor;
    w->scaleX = w->scaleY = 256;
    ColliderSetDisabled(&a->collider, 0);
    SetBtlActorPassThrough(w, false);
    a->flags &= ~(BTLOBJ_FLAG_IGNORE_BOUNDS | BTLOBJ_FLAG_HIDE_SHADOW_2 | BTLOBJ_FLAG_NO_BREAK_POP);
    BtlActorSide(w->mainSide)->flags |= BTL_FLAG_DISMISS_SUMMONS;
    w->speed = 0;
}

// Healed: back to standing, the pending action and hurt dropped.
template <typename W>
void HealBtlActor(W* w) {
    EnterBtlActorState(w, BTL_ACTOR_STATE_IDLE);
    w->actor.flags &= ~(BTLOBJ_FLAG_CARD_ACTION_PENDING | BTLOBJ_FLAG_HURT);
}

// Down: the revival of enemy card 27, else the defeat.
template <typename W>
void DefeatBtlActor(W* w, u32 reviveState, u32 defeatedState) {
    w->speed = 0;
    EnterBtlActorState(w, BtlActorSideOf(w)->ucEffect == 27 ? reviveState : defeatedState);
}

template <typename W>
void StopBtlActor(W* w, u32 stoppedState) {
    if (w->state == stoppedState) return;
    w->flags |= BTL_ACTOR_FLAG_PASS_THROUGH;
    w->speed = 0;
    w->actor.vx = w->actor.vy = 0;
    EnterBtlActorState(w, stoppedState);
}

template <typename W>
void ReturnBtlActorToOrigin(W* w) {
    BtlObj* a = &w->actor;
    a->x = a->originX;
    a->y = a->originY;
    a->z = a->originZ;
}

// The tail of a card move's start: facing the target, the animation from its
// first frame, standing still.
template <typename W>
void EndBtlActorMoveStart(W* w) {
    BtlObj* a = &w->actor;
    if (const BtlObj* t = BtlActorSide(w->mainSide)->actor2) FaceBtlActorTarget(a, t);
    AnimReset(&w->anim);
    w->speed = 0;
    a->vx = a->vy = 0;
}

// The frame's start: the battle's end breaks off a card action, a level-up
// shows its spark, the enemy card's statuses apply. Returns the state before.
template <typename W, typename BreakOff>
u32 BeginBtlActorFrame(W* w, const BtlActorSpec& spec, BreakOff breakOff) {
    BtlObj* a = &w->actor;
    const u32 stateBefore = w->state;
    if (gBtlWork->phase == BTL_PHASE_END && (a->flags & BTLOBJ_FLAG_IN_CARD_ACTION)) breakOff(w);
    if (CanLevelUp() && LevelUp()) CreateLevelUpEffectTask(a, &w->tasks);
    UpdateBtlActorCardStatuses(a, w->mainSide, &w->flags, w->frameCount, spec);
    return stateBefore;
}

// The frame's end: the animation (held while stopped), the collider, the counters.
template <typename W>
void EndBtlActorFrame(W* w, u32 stateBefore, const BtlActorSpec& spec) {
    BtlObj* a = &w->actor;
    if (a->badStatus != BAD_STATUS_STOP) w->gfx = AnimUpdate(&w->anim);
    ColliderSetPosition(&a->collider, a->x, a->y, a->z);
    w->frameCount++;
    if (w->state != stateBefore) TraceBtlActor(spec.traceName, "state %u", unsigned(w->state));
}

// ---------------------------------------------------------------------------
// Moving.

// The walk: a stand animation without keys, else the walk animation (a
// directional row when `walkAnim` < 0) toward the steered angle.
struct BtlActorGait {
    u16 standAnim;
    s16 walkAnim;
    s32 speedCap, fastSpeedCap;  // fast under enemy card 50
    bool pushesBody;             // the keys also push the body's velocity
};

template <typename W>
void UpdateBtlActorWalk(W* w, u16 held, const BtlActorGait& gait) {
    BtlObj* a = &w->actor;
    s32 vx = 0, vy = 0;
    const s32 angle = SteerBtlActor(a, held, &vx, &vy);
    if (angle < 0) {
        SetBtlActorAnimation(w, gait.standAnim, ANIM_FLAG_LOOP);
        w->speed = w->speed > 128 ? w->speed - 128 : 0;
        return;
    }
    if (gait.pushesBody) {
        a->vx = a->vx + vx > 512 ? 512 : a->vx + vx < -512 ? -512 : a->vx + vx;
        a->vy = a->vy + vy > 256 ? 256 : a->vy + vy < -256 ? -256 : a->vy + vy;
    }
    w->angle = u8(angle);
    if (gait.walkAnim < 0)
        SetBtlActorDirAnimation(w, 0, ANIM_FLAG_LOOP);
    else
        SetBtlActorAnimation(w, u16(gait.walkAnim), ANIM_FLAG_LOOP);
    if (BtlActorAnimNewFrame(w)) {
        if (BtlActorAnimFrame(w) == 3) m4aSongNumStart(w->groundSongs[0]);
        if (BtlActorAnimFrame(w) == 7) m4aSongNumStart(w->groundSongs[1]);
    }
    const s32 cap = BtlActorSide(w->mainSide)->ucEffect == 50 ? gait.fastSpeedCap : gait.speedCap;
    const s32 step = BtlActorSide(w->mainSide)->ucEffect == 50 ? 256 : 128;
    w->speed = w->speed + step < cap ? w->speed + step : cap;
}

// Air control: a new direction starts from standstill, then 17 a frame up to `cap`.
template <typename W>
void SteerBtlActorInAir(W* w, u16 held, s32 cap) {
    const s32 angle = SteerBtlActor(&w->actor, held);
    if (angle < 0) {
        w->speed = w->speed > 38 ? w->speed - 38 : 0;
        return;
    }
    if (u8(angle) != w->angle) w->speed = 0;
    w->angle = u8(angle);
    w->speed = w->speed + 17 < cap ? w->speed + 17 : cap;
}

// The crouch before a jump: after 4 frames the take-off with `vz` (upward, negative).
template <typename W>
void RunBtlActorJump(W* w, const KeldanKeys* keys, s32 vz, u32 airborne) {
    if (w->stateTimer == 0) {
        SetBtlActorDirAnimation(w, 1, 0);
        if (!(keys->held & KELDAN_KEY_DPAD)) w->angle = BtlActorFacingLeft(w) ? 192 : 64;
        w->speed /= 2;
    }
    if (w->stateTimer >= 4) {
        w->vz = vz;
        BtlActorSide(w->mainSide)->flags |= BTL_FLAG_PLAYER_AIRBORNE;
        w->speed *= 2;
        EnterBtlActorState(w, airborne);
    }
}

// The rise, top and fall rows by vertical speed; letting go of B early gives a lower jump.
template <typename W>
void RunBtlActorAirborne(W* w, const KeldanKeys* keys, u16 animFlags, s32 cap) {
    BtlActorSide(w->mainSide)->flags |= BTL_FLAG_PLAYER_AIRBORNE;
    SetBtlActorDirAnimation(w, w->vz <= -512 ? 2 : w->vz < 512 ? 3 : 4, animFlags);
    if (w->vz < 0 && !(keys->held & KELDAN_KEY_B)) w->vz += 64;
    SteerBtlActorInAir(w, keys->held, cap);
}

// The first frame of a landing: its song, standstill, the landing row.
template <typename W>
void BeginBtlActorLanding(W* w) {
    m4aSongNumStart(w->groundSongs[3]);
    w->speed = 0;
    SetBtlActorDirAnimation(w, 5, 0);
}

// Walks out of the arena in its facing direction.
template <typename W>
void RunBtlActorEscape(W* w, s32 speed) {
    SetBtlActorDirAnimation(w, 0, ANIM_FLAG_LOOP);
    w->speed = 0;
    w->angle = BtlActorFacingLeft(w) ? 192 : 64;
    w->actor.x += BtlActorForward(w, speed);
}

// 61 frames after the last enemy fell, asks for the battle's end.
template <typename W>
void RunBtlActorEndBattle(W* w) {
    if (w->stateTimer < 61) return;
    gBtlWork->flags |= BTL_FLAG_END_REQUESTED;
    EnterBtlActorState(w, BTL_ACTOR_STATE_IDLE);
}

// The frozen block: the pad shakes it and B (when `canHop`) hops it, each
// bringing the thaw 2 frames closer.
template <typename W>
void ShakeBtlActorIce(W* w, const KeldanKeys* keys, bool canHop) {
    BtlObj* a = &w->actor;
    if (keys->pressed & KELDAN_KEY_DPAD) {
        a->vx = s32(GetRandom() % 257) - 128;
        a->vy = s32(GetRandom() % 257) - 128;
        w->stateTimer += 2;
    }
    if ((keys->pressed & KELDAN_KEY_B) && canHop) {
        w->vz = -256;
        w->stateTimer += 2;
    }
}

template <typename W>
void ThawBtlActor(W* w, u32 next) {
    w->actor.flags &= ~(BTLOBJ_FLAG_INTANGIBLE | BTLOBJ_FLAG_CARD_USE_BLOCKED);
    w->flags &= u16(~BTL_ACTOR_FLAG_HIDDEN);
    EnterBtlActorState(w, next);
}

// The enemy card 27 revival at the end of a defeat: a quarter of the hp back.
template <typename W>
void ReviveBtlActor(W* w) {
    BtlObj* a = &w->actor;
    FadeStartIn(2, 30);
    BtlActorSide(w->mainSide)->ucEffectCount--;
    a->invincibleTimer = 60;
    a->hp = s16(a->maxHp / 4);
    a->flags &= ~BTLOBJ_FLAG_INTANGIBLE;
    ClearBtlObjActionFlags(a);
    CreateBtlPopTask(a, BTL_POP_RECOVER);
}

// The hazard's hurt: a fade, the hurt animation, one hp, 25 frames.
template <typename W>
void RunBtlActorHazard(W* w, u16 anim, bool resetAnim, u16 (*hurtSong)(), u32 next) {
    BtlObj* a = &w->actor;
    if (w->stateTimer == 0) {
        FadeFromAmount(3, 4, 10);
        SetBtlActorAnimation(w, anim, 0);
        if (resetAnim) AnimReset(&w->anim);
        a->flags |= BTLOBJ_FLAG_HURT;
        w->speed = 0;
        if (a->hp > 1) a->hp--;
        m4aSongNumStart(hurtSong());
    }
    if (w->stateTimer < 25) return;
    a->flags &= ~BTLOBJ_FLAG_HURT;
    EnterBtlActorState(w, next);
}

// Held on its first animation for `hold` frames, then played; then the stand
// (set every frame when `standEachFrame`) until the fight begins.
template <typename W>
void RunBtlActorEntrance(W* w, s16 hold, u16 enterAnim, u16 standAnim, bool standEachFrame) {
    if (w->steps < hold) {
        PlayBtlActorAnimation(w, enterAnim);
        w->steps++;
        return;
    }
    if (w->steps == hold) {
        if (!BtlActorAnimEnded(w)) return;
        w->steps = s16(hold + 1);
        if (!standEachFrame) SetBtlActorAnimation(w, standAnim, ANIM_FLAG_LOOP);
    }
    if (standEachFrame) SetBtlActorAnimation(w, standAnim, ANIM_FLAG_LOOP);
    if (gBtlWork->phase == BTL_PHASE_START) return;
    w->actor.flags &= ~(BTLOBJ_FLAG_INTANGIBLE | BTLOBJ_FLAG_CARD_USE_BLOCKED);
    EnterBtlActorState(w, BTL_ACTOR_STATE_IDLE);
}

// ---------------------------------------------------------------------------
// The summon flight: off the screen while a summon has the stage, back after.

// Off the nearer side of the arena.
template <typename W>
s32 BtlActorExitX(const W* w) {
    return w->actor.originX < 0x10000 ? -8192 : 0x22000;
}

// The crouch before the flight: the target let go; after 4 frames the take-off.
template <typename W>
void TakeOffBtlActor(W* w, u32 exitState) {
    if (w->stateTimer == 0) {
        BtlActorSideOf(w)->actor2 = nullptr;
        w->angle = BtlActorFacingLeft(w) ? 192 : 64;
    }
    if (w->stateTimer >= 4) {
        w->vz = -1024;
        EnterBtlActorState(w, exitState);
    }
}

// The flight out over 20 frames, passing through everything; true when out.
template <typename W>
bool FlyBtlActorOut(W* w) {
    BtlObj* a = &w->actor;
    if (w->stateTimer == 0) {
        w->steps = 20;
        ColliderSetDisabled(&a->collider, 1);
        a->flags |= BTLOBJ_FLAG_IGNORE_BOUNDS | BTLOBJ_FLAG_NO_BREAK_POP;
        a->originZ = a->z;
    }
    ApproachValue(&a->x, BtlActorExitX(w), w->steps);
    return --w->steps <= 0;
}

template <typename W>
void EndBtlActorFlight(W* w) {
    ColliderSetDisabled(&w->actor.collider, 0);
    w->actor.flags &= ~(BTLOBJ_FLAG_IGNORE_BOUNDS | BTLOBJ_FLAG_NO_BREAK_POP);
}

// The flight back to the origin, solid again from its frame 18; false (and
// `landState` entered) once it has come down.
template <typename W>
bool FlyBtlActorBack(W* w, u32 landState) {
    BtlObj* a = &w->actor;
    if (w->stateTimer > 0 && !(BtlActorSideOf(w)->flags & BTL_FLAG_PLAYER_AIRBORNE)) {
        EnterBtlActorState(w, landState);
        return false;
    }
    if (w->stateTimer == 0) w->steps = 20;
    if (w->stateTimer == 18) EndBtlActorFlight(w);
    if (w->steps > 0) {
        ApproachValueHalfSteps(&a->x, a->originX, w->steps);
        w->steps--;
    }
    return true;
}

// The first frame away: hidden, the summon's task created, parked far above.
template <typename W, typename Create>
void LeaveBtlActorForSummon(W* w, Create create) {
    BtlObj* a = &w->actor;
    w->flags |= BTL_ACTOR_FLAG_HIDDEN;
    ReleaseBtlActorPalette(w);
    create();
    a->x = a->originX;
    a->y = a->originY;
    a->z = -0x10000;  // far above while the summon has the stage
}

// Back in when the summon has left: true on that frame.
template <typename W>
bool ReturnBtlActorFromSummon(W* w) {
    BtlObj* a = &w->actor;
    BtlWork* side = BtlActorSide(w->mainSide);
    w->vz = 0;
    if (w->stateTimer == 0 || (side->flags & BTL_FLAG_SUMMON_ACTIVE)) return false;
    w->flags &= u16(~BTL_ACTOR_FLAG_HIDDEN);
    LoadBtlActorPalette(w);
    a->x = BtlActorExitX(w);
    a->z = a->originZ - 12800;
    side->flags |= BTL_FLAG_PLAYER_AIRBORNE;
    return true;
}

// ---------------------------------------------------------------------------
// The physics tail's steps.

// Pushed out of what it touches by half the overlap.
inline void PushBtlActorOut(BtlObj* a) {
    a->x += a->collider.pushX / 2;
    a->y += a->collider.pushY / 2;
}

template <typename W>
void DecayBtlActorKnockback(W* w) {
    DecayBtlKnockback(&w->actor.x, &w->actor.vx);
    DecayBtlKnockback(&w->actor.y, &w->actor.vy);
}

// One step at `speed` along `angle`, half as fast in depth.
template <typename W>
void MoveBtlActorByAngle(W* w, const BtlActorSpec& spec) {
    BtlObj* a = &w->actor;
    a->x += (gSineTable[w->angle] * w->speed) >> 8;
    const s32 depth = gSineTable[w->angle + 64] * (w->speed >> 1);
    a->y += spec.walkDepthRoundsDown ? (-depth) >> 8 : -(depth >> 8);
}

// Gravity, then the ground under the body (the platform's top when over one).
template <typename W>
s32 FallBtlActor(W* w, bool* overPlatform) {
    BtlObj* a = &w->actor;
    a->z += w->vz;
    w->vz += gBtlWork->gravity;
    const Collider* c = &a->collider;
    *overPlatform = c->standFlags & COLLIDER_STAND_OVER_PLATFORM;
    s32 ground = a->floorZ;
    if (*overPlatform) {
        ground = c->platformZ;
        w->flags |= BTL_ACTOR_FLAG_OVER_PLATFORM;
        w->platformPriority = u16(-(((c->platformY + 0x400) >> 6) & 0xFFFC) - 4100);
    } else {
        w->flags &= u16(~BTL_ACTOR_FLAG_OVER_PLATFORM);
    }
    a->groundZ = ground;
    return ground;
}

template <typename W>
void RememberBtlActorPlatform(W* w) {
    const Collider* c = &w->actor.collider;
    w->platformX = c->platformX;
    w->platformY = c->platformY;
    w->platformZ = c->platformZ;
}

// Carried by the platform it stands on.
template <typename W>
void RideBtlActorPlatform(W* w) {
    BtlObj* a = &w->actor;
    const Collider* c = &a->collider;
    a->x += c->platformX - w->platformX;
    a->y += c->platformY - w->platformY;
    a->z += c->platformZ - w->platformZ;
    RememberBtlActorPlatform(w);
}

template <typename W>
void LandBtlActor(W* w, s32 ground) {
    w->vz = 0;
    w->actor.z = ground;
    BtlActorSide(w->mainSide)->flags &= ~BTL_FLAG_PLAYER_AIRBORNE;
}

// The arena's edges: stops (or reflects) the push, and notes pushing against a side edge.
template <typename W>
void ClampBtlActorToArena(W* w, const KeldanKeys* keys, BtlWork* side, const BtlActorSpec& spec) {
    BtlObj* a = &w->actor;
    const u8 edge = ClampBattlePosition(&a->x, &a->y, -16, 0);
    if (edge == BATTLE_EDGE_TOP || edge == BATTLE_EDGE_BOTTOM) {
        a->vy = spec.edgeBounces ? -a->vy / 2 : 0;
        side->flags &= ~BTL_FLAG_PUSHING_EDGE;
    } else if (edge == BATTLE_EDGE_LEFT || edge == BATTLE_EDGE_RIGHT) {
        a->vx = spec.edgeBounces ? -a->vx / 2 : 0;
        w->flags |= BTL_ACTOR_FLAG_AT_SIDE_EDGE;
        const u16 toward = edge == BATTLE_EDGE_LEFT ? KELDAN_KEY_LEFT : KELDAN_KEY_RIGHT;
        if (a->z == 0 && (keys->held & toward))
            side->flags |= BTL_FLAG_PUSHING_EDGE;
        else
            side->flags &= ~BTL_FLAG_PUSHING_EDGE;
    } else {
        w->flags &= u16(~BTL_ACTOR_FLAG_AT_SIDE_EDGE);
        side->flags &= ~BTL_FLAG_PUSHING_EDGE;
    }
    if (side->flags & BTL_FLAG_SUMMON_ACTIVE) side->flags &= ~BTL_FLAG_PUSHING_EDGE;
    if (side->flags & BTL_FLAG_PUSHING_EDGE) FocusBtlActorCamera(a, w->mainSide);
}

// ---------------------------------------------------------------------------
// Drawing.

// The sprite's priority, and the shadow's (above a platform it stands over).
template <typename W>
u16 GetBtlActorSpritePriority(W* w) {
    BtlObj* a = &w->actor;
    if (!(w->flags & BTL_ACTOR_FLAG_OVER_PLATFORM)) {
        a->shadowPriority = 0xEFFF;
        return u16(-((a->y >> 6) & 0xFFFC) - 4100);
    }
    if (a->collider.penetration > a->collider.radius)
        a->shadowPriority = u16(w->platformPriority | 2);
    else
        a->shadowPriority = a->groundZ != 0 ? 0 : 0xEFFF;
    return w->platformPriority;
}

// The body's sprite at its place, then nothing else.
void DrawBtlActorSprite(const BtlObj* a, const u16* gfx, ObjTiles* tiles, ObjPalette* palette, ObjAffine* affine,
                        u16 flags, u16 priority);

// ---------------------------------------------------------------------------
// Creation and release.

template <typename W>
void ReleaseBtlActorBody(W* w) {
    BtlObj* a = &w->actor;
    ColliderUnregister(&a->collider);
    ReleaseBtlActorPalette(w);
    TaskPoolDestroy(&w->tasks);
    BtlWork* side = gBtlWork ? BtlActorSide(w->mainSide) : nullptr;
    if (side && side->actor.get() == a) side->actor = nullptr;
}
