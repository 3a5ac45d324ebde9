#pragma once
// The humanoid actors' shared frame: the parts of a playable body that do not
// depend on who it is (state entry, animation checks, the card statuses, keys,
// knock-back, reactions, camera, drawing steps, creation and release; the
// shared moves and physics steps are btl_actor_moves.h), written once over the
// work blocks' common field names
// (actor, anim, tiles, palette, gfx, tasks, state, stateTimer, steps, flags,
// vz, speed, angle, mainSide, sioKeysA, tapTimers, platform*, scaleX/Y,
// frameCount, groundSongs), with a BtlActorTraits for what differs.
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
#include "btl/btl_obj.h"
#include "btl/btl_phase.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "card/level_up.h"
#include "engine_math.h"
#include "fade.h"
#include "gba/types.h"
#include "lib/m4a.h"
#include "random.h"
#include "sprite.h"
#include "taskpool.h"

struct ObjAffine;
struct ObjPalette;
struct ObjTiles;

// GBA key bits.
enum BtlActorKey : u16 {
    BTL_ACTOR_KEY_A = 0x1,
    BTL_ACTOR_KEY_B = 0x2,
    BTL_ACTOR_KEY_RIGHT = 0x10,
    BTL_ACTOR_KEY_LEFT = 0x20,
    BTL_ACTOR_KEY_UP = 0x40,
    BTL_ACTOR_KEY_DOWN = 0x80,
    BTL_ACTOR_KEY_DPAD = 0xF0,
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
struct BtlActorKeys {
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
struct BtlActorTraits {
    const char* traceName;        // in trace lines
    const char* logName;          // in log lines
    u16 ucStatusFlag;             // the work flag remembering the enemy card's resistances
    u16 poisonPeriod;             // frames between the poison card's bites
    bool poisonSparesStopped;     // the poison card leaves stopped opponents alone
    bool regenPausesInStop;       // the regeneration card heals nothing while stopped
    bool knockbackDepthRoundsUp;  // the knock-back's depth speed rounds up, else down
    bool walkDepthRoundsDown;     // the walk's depth step rounds down, else up
    bool edgeBounces;             // an arena edge reflects half the push instead of stopping it
    bool leadCameraInVersus;      // the versus camera leans toward the actor
    bool moreRowOneBattles;       // battles 161-165 and 167-174 also step on the second song row
};

// ---------------------------------------------------------------------------
// Plain helpers over the body.

BtlWork* BtlActorSide(u8 mainSide);
u8 BtlActorIsVersus();
// The footstep, jump and landing songs for this battle's ground.
const u16* GetBtlActorGroundSongs(const BtlActorTraits& traits);
void TraceBtlActorV(const char* who, const char* format, va_list args);
void TraceBtlActor(const char* who, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Sets the enemy card's resistances on `a` (taking back the last ones when
// `applied`); nonzero when it set any.
u8 ApplyBtlUcResistances(BtlObj* a, u8 ucEffect, bool applied);
// The regeneration, poison and guard cards, and the resistances, once a frame.
void UpdateBtlActorCardStatuses(BtlObj* a, u8 mainSide, u16* workFlags, u16 frameCount, const BtlActorTraits& traits);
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
void StartBtlActorKnockback(BtlObj* a, s32* vz, const BtlActorTraits& traits);
u16 SwapBtlKeyBits(u16 keys, u16 bitA, u16 bitB);
// Link or local keys (a dodge request arms its tap timer), swapped under confusion.
BtlActorKeys ReadBtlActorKeys(const BtlObj* a, u8 sioKeysA, u8* tapTimers);
// The direction the held keys steer to, or -1; turns the body toward left or
// right; `vx`/`vy`, when given, get the direction's push.
s32 SteerBtlActor(BtlObj* a, u16 held, s32* vx = nullptr, s32* vy = nullptr);
// A press of `first` or `second` starts that key's double-tap window; true when one did.
bool ArmBtlActorTapTimers(u8* timers, u16 pressed, u16 first, u16 second, u8 frames);
void FocusBtlActorCamera(const BtlObj* a, u8 mainSide);
void FocusBtlActorCameraOnTarget(const BtlObj* a, u8 mainSide, const BtlActorTraits& traits);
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
void ChangeBtlActorAnimationOf(W* w, const Set& set, u8 animId, u16 flags, const BtlActorTraits& traits) {
    ChangeBtlActorAnimation(&w->anim, w->tiles, set.frames, set.anims, set.tiles, animId, flags,
                            &sBtlActorLoggedBadAnim<W>, traits.logName);
}

// Row `row` of the directional table (`rows` rows, `columns` views) for the actor's angle.
template <typename W, typename Set>
void SetBtlActorDirAnimationFrom(W* w, const Set* sets, u8 columns, u8 rows, u16 row, u16 flags,
                                 const BtlActorTraits& traits) {
    if (row >= rows) return;
    u8 animId;
    const Set& set = PickBtlActorDirSet(sets, columns, w->angle, row, &animId);
    ChangeBtlActorAnimationOf(w, set, animId, flags, traits);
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
inline void StartBtlActorKnockbackOf(W* w, const BtlActorTraits& traits) {
    StartBtlActorKnockback(&w->actor, &w->vz, traits);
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
u32 BeginBtlActorFrame(W* w, const BtlActorTraits& traits, BreakOff breakOff) {
    BtlObj* a = &w->actor;
    const u32 stateBefore = w->state;
    if (gBtlWork->phase == BTL_PHASE_END && (a->flags & BTLOBJ_FLAG_IN_CARD_ACTION)) breakOff(w);
    if (CanLevelUp() && LevelUp()) CreateLevelUpEffectTask(a, &w->tasks);
    UpdateBtlActorCardStatuses(a, w->mainSide, &w->flags, w->frameCount, traits);
    return stateBefore;
}

// The frame's end: the animation (held while stopped), the collider, the counters.
template <typename W>
void EndBtlActorFrame(W* w, u32 stateBefore, const BtlActorTraits& traits) {
    BtlObj* a = &w->actor;
    if (a->badStatus != BAD_STATUS_STOP) w->gfx = AnimUpdate(&w->anim);
    ColliderSetPosition(&a->collider, a->x, a->y, a->z);
    w->frameCount++;
    if (w->state != stateBefore) TraceBtlActor(traits.traceName, "state %u", unsigned(w->state));
    static s16 sTracedHp[2] = {-1, -1};
    if (a->hp != sTracedHp[w->mainSide & 1]) {
        sTracedHp[w->mainSide & 1] = a->hp;
        TraceBtlActor(traits.traceName, "hp %d", int(a->hp));
    }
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
