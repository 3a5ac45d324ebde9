// The burrowers: kind 0 and the ambusher (kind 24) sink under the floor, move
// unseen and come up under their target.
#include <cstdint>

#include "asset_addresses.h"
#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/btl_form.h"
#include "btl/btl_phase.h"
#include "btl/emy_kind.h"
#include "btl/emy_kinds.h"
#include "engine_math.h"
#include "game_state.h"
#include "lib/m4a.h"
#include "main.h"
#include "player_progression.h"


namespace {

constexpr s32 kPx = EMY_PX;

void StartWalk(EmyWork* e) {
    EmyTo(e, EMY_STATE_WALK);
    // The pick is scaled by kPx before it is stored. e->x is a separate field from body->x, which
    // the ambusher's underground state changes directly.
    e->x = EmyWalkPick(e, nullptr) * kPx;
}

// --- the burrowers' shared states (kinds 0 and 24) ------------------------------------

constexpr u64 kBurrowBoth = BTLOBJ_FLAG_INTANGIBLE | BTLOBJ_FLAG_CARD_USE_BLOCKED;

// Above ground: may walk off, else may sink at a random heading, else turns and waits.
void BurrowIdle(EmyWork* e, s32 tx, u32 walkOdds, u32 sinkOdds, u32 sinkState) {
    BtlObj* body = &e->actor;
    // On the first pass in idle, undo whatever the burrowing states left behind, so it does not
    // matter which state led back here.
    if (e->stateTimer == 0) {
        ColliderSetDisabled(&body->collider, 0);
        body->flags &= ~kBurrowBoth;
    }
    EmyCommonAnim(e, 0, ANIM_FLAG_LOOP | ANIM_FLAG_RANDOM_START);
    TryEnemyCardUse(body);
    // The sink roll is made only when the walk roll fails. Kind 0 passes 120 and 200, kind 24
    // passes 200 and 100.
    if (EmyOneIn(walkOdds)) {
        StartWalk(e);
    } else if (EmyOneIn(sinkOdds)) {
        // Card use is blocked from the moment sinking starts, while the body stays tangible until
        // BurrowSink sees its animation end.
        body->flags |= BTLOBJ_FLAG_CARD_USE_BLOCKED;
        // Kind 0 travels in a straight line along this heading; kind 24 uses it as its starting
        // point on the ellipse.
        e->angle = u8(GetRandom());
        EmyTo(e, sinkState);
    } else {
        EmyTurnCheck(e, tx);
        // The timer is stepped only when the state stays the same. Stepping it after EmyTo would
        // make the next state miss its timer == 0 setup.
        e->stateTimer++;
    }
}

// Goes under once the sink animation ends: no collider, intangible, no height.
void BurrowSink(EmyWork* e, const AnimDef* defs, u16 anim, u32 sunkState) {
    BtlObj* body = &e->actor;
    EmyOwnAnim(e, defs, anim, 0);
    if (EmyAnimDone(e)) {
        EmyTo(e, sunkState);
        ColliderSetDisabled(&body->collider, 1);
        body->flags |= BTLOBJ_FLAG_INTANGIBLE;
        body->centerHeight = 0;
    }
}

// Comes up: collider back, tangible, at the given centre height.
void BurrowSurface(EmyWork* e, u32 riseState, s16 height) {
    BtlObj* body = &e->actor;
    EmyTo(e, riseState);
    ColliderSetDisabled(&body->collider, 0);
    body->flags &= ~BTLOBJ_FLAG_INTANGIBLE;
    body->centerHeight = height;
}

// Tangible again from frame 30; card use back when the rise animation ends.
void BurrowRise(EmyWork* e, const AnimDef* defs, u16 anim, u32 nextState) {
    BtlObj* body = &e->actor;
    EmyOwnAnim(e, defs, anim, 0);
    if (e->stateTimer == 30) body->flags &= ~BTLOBJ_FLAG_INTANGIBLE;
    if (EmyAnimDone(e)) {
        // Also lifts the card block, which was set by BurrowIdle for kind 0 and set again on
        // surfacing for kind 24.
        body->flags &= ~kBurrowBoth;
        EmyTo(e, nextState);
    } else {
        e->stateTimer++;
    }
}

}  // namespace

// --- kind 0: the burrower ---------------------------------------------------------------

static void task_emy_00_0(void* work, const void* arg) {
    EmyWork* e = EmyOf(work);
    EmyInit(e, &sEmy00Def, EmyObjOf(arg));
    e->flags |= EMY_FLAG_DARK_DEATH;
    e->idleState = EMY00_STATE_IDLE;
    e->state = EMY00_STATE_SPAWN;
}

static void Emy00Run(EmyWork* e) {
    BtlObj* body = &e->actor;
    s32 tx, ty;
    EmyTarget(e, &tx, &ty);
    switch (e->state) {
        case EMY00_STATE_SPAWN:
            EmyOwnAnim(e, sEmy00AnimDefs, 3, 0);
            // With the first strike flag set, the spawn ends here without waiting for the
            // animation. The break then skips the check below, so EmyFinishSpawn is not called
            // twice in one pass.
            if (e->stateTimer == 20) {
                body->flags &= ~BTLOBJ_FLAG_INTANGIBLE;
                if (gGameState.flags & GAME_FLAG_FIRST_STRIKE) {
                    EmyFinishSpawn(e);
                    break;
                }
            }
            if (EmyAnimDone(e))
                EmyFinishSpawn(e);
            else
                e->stateTimer++;
            break;
        case EMY00_STATE_IDLE: BurrowIdle(e, tx, 120, 200, EMY00_STATE_SINK); break;
        case EMY00_STATE_SINK: BurrowSink(e, sEmy00AnimDefs, 0, EMY00_STATE_SUNK_MOVE); break;
        case EMY00_STATE_SUNK_MOVE:
            // While enemy movement is off the timer stands still too, so time spent halted does
            // not count towards surfacing.
            if (!(gBtlWork->flags & BTL_FLAG_ENEMY_MOVE_ENABLED)) break;
            EmyOwnAnim(e, sEmy00AnimDefs, 1, ANIM_FLAG_LOOP);
            EmyStepAlong(e, e->angle, e->speed);
            EmyFaceTarget(e, tx);
            // The timer runs from 0 to 100 and the step comes before this test, so the burrower
            // moves on 101 passes, including the one on which it surfaces.
            if (e->stateTimer < 100) {
                e->stateTimer++;
            } else {
                BurrowSurface(e, EMY00_STATE_RISE, 16);
            }
            break;
        case EMY00_STATE_RISE: BurrowRise(e, sEmy00AnimDefs, 2, EMY00_STATE_IDLE); break;
        case EMY00_STATE_JUMP_LUNGE:
            EmyOwnAnim(e, sEmy00AnimDefs, 6, 0);
            // Negative vz is upward, so the hop begins on tick 10 of the attack.
            if (e->stateTimer == 10) e->vz = -1024;
            EmyLungeAttack(e, 14, 35, 10, 166, 96, 529, 0, 0, 24);
            break;
        case EMY00_STATE_LUNGE:
            EmyOwnAnim(e, sEmy00AnimDefs, 5, 0);
            EmyLungeAttack(e, 31, 18, 11, 165, 40, 529, 0, 0, 24);
            break;
        default: break;
    }
}

static u8 task_emy_00_1(void* work, Task*) {
    EmyWork* e = EmyOf(work);
    // The reaction is handled before the state switch, so the chosen attack already runs its first
    // pass in this same update.
    if (EmyUpdateReaction(e)) EmyTo(e, EmyCoin() ? EMY00_STATE_JUMP_LUNGE : EMY00_STATE_LUNGE);
    if (e->state >= EMY_STATE_KIND) Emy00Run(e);
    s32 r = EmyUpdateCommonStates(e);
    // Must follow the common update, so that this kind's own flee animation is the one set last.
    if (r && e->state == EMY_STATE_FLEE) EmyOwnAnim(e, sEmy00AnimDefs, 4, ANIM_FLAG_LOOP);
    return u8(r);
}
static void task_emy_00_2(void* work) { EmyDrawBurrower(EmyOf(work), EmyOf(work)->state == EMY00_STATE_SUNK_MOVE, 0); }
static void task_emy_00_3(void* work) { EmyReleaseResources(EmyOf(work)); }
EMY_KIND_TASK_OWN(00, gTaskDescEmy00, "task_emy_00", EmyWork);

// --- kind 24: the ambusher ------------------------------------------------------------------

static void task_emy_37_0(void* work, const void* arg) {
    Emy37Work* w = static_cast<Emy37Work*>(work);
    EmyInit(&w->e, &sEmy37Def, EmyObjOf(arg));
    w->e.flags |= EMY_FLAG_DARK_DEATH;
    w->e.idleState = EMY37_STATE_IDLE;
    w->e.state = EMY37_STATE_SPAWN;
    // These three belong to this kind alone. w->angle and w->speed steer the ambush glide and are
    // distinct from e->angle, which holds the place on the ellipse.
    w->rotation = 0;
    w->speed = 0;
    w->angle = 0;
}

static void Emy37Run(Emy37Work* w) {
    EmyWork* e = &w->e;
    BtlObj* body = &e->actor;
    s32 tx, ty;
    EmyTarget(e, &tx, &ty);
    switch (e->state) {
        case EMY37_STATE_SPAWN:
            EmyOwnAnim(e, sEmy37AnimDefs, 10, 0);
            if (EmyAnimDone(e)) {
                body->flags &= ~BTLOBJ_FLAG_INTANGIBLE;
                EmyFinishSpawn(e);
            } else {
                e->stateTimer++;
            }
            break;
        case EMY37_STATE_IDLE:
            // BurrowSink set the height to 0 and BurrowIdle does not restore it, so it is put back
            // here.
            if (e->stateTimer == 0) body->centerHeight = 20;
            BurrowIdle(e, tx, 200, 100, EMY37_STATE_SINK);
            break;
        case EMY37_STATE_SINK: BurrowSink(e, sEmy37AnimDefs, 9, EMY37_STATE_SUNK_MOVE); break;
        case EMY37_STATE_SUNK_MOVE: {
            if (!(gBtlWork->flags & BTL_FLAG_ENEMY_MOVE_ENABLED)) break;
            EmyOwnAnim(e, sEmy37AnimDefs, 5, ANIM_FLAG_LOOP);
            // Circles its target on an ellipse of 70 by 35 px.
            s32 rx = tx + 70 * gSineTable[e->angle], ry = ty - 35 * gSineTable[e->angle + 64];
            // Each pass covers a sixteenth of the remaining distance, at most 768 per axis: 3200
            // away moves 200, while 16000 away would give 1000 and is cut to 768.
            auto clamp = [](s32 v) { return v > 768 ? 768 : v < -768 ? -768 : v; };
            body->x += clamp((rx - body->x) >> 4);
            body->y += clamp((ry - body->y) >> 4);
            // Unlike kind 0, the ambusher may use cards while under the floor, so the block from
            // BurrowIdle is lifted before the attempt below.
            if (e->stateTimer == 0) body->flags &= ~BTLOBJ_FLAG_CARD_USE_BLOCKED;
            TryEnemyCardUse(body);
            u8 old = e->angle;
            // The facing picks the direction of circling, and the rotation mirrors it. From angle
            // 10, facing left gives angle 8 and rotation 8; facing right gives angle 12 and
            // rotation 244, which is -12 as a byte.
            if (EmyFacingLeft(e)) {
                e->angle = u8(old - 2);
                w->rotation = u8(old - 2);
            } else {
                e->angle = u8(old + 2);
                w->rotation = u8(-old - 2);
            }
            if (e->stateTimer < 160) {
                e->stateTimer++;
            } else {
                // The draw task passes the rotation on in every state, so it must be cleared
                // before leaving the ellipse.
                w->rotation = 0;
                BurrowSurface(e, EMY37_STATE_RISE, 20);
                // Card use was open underground; block it again until BurrowRise finishes.
                body->flags |= BTLOBJ_FLAG_CARD_USE_BLOCKED;
            }
            break;
        }
        case EMY37_STATE_RISE: BurrowRise(e, sEmy37AnimDefs, 6, EMY37_STATE_RISE_JUMP); break;
        case EMY37_STATE_RISE_JUMP:
            if (e->stateTimer == 0) {
                EmyOwnAnim(e, sEmy37AnimDefs, 7, 0);
                e->vz = -1075;
            }
            // vz starts negative and turns positive once the body is past the top of the jump.
            if (e->vz > 0)
                EmyTo(e, EMY37_STATE_RISE_FALL);
            else
                e->stateTimer++;
            break;
        case EMY37_STATE_RISE_FALL:
            if (e->stateTimer == 0) EmyOwnAnim(e, sEmy37AnimDefs, 8, 0);
            // Landing is not accepted on the first pass, so the fall animation always gets
            // started.
            if (EmyOnGround(e) && e->stateTimer > 0)
                EmyTo(e, EMY37_STATE_IDLE);
            else
                e->stateTimer++;
            break;
        case EMY37_STATE_AMBUSH_RISE:
            // This state is entered straight from underground without BurrowSurface, so it resets
            // rotation, tangibility and height itself.
            w->rotation = 0;
            body->flags &= ~BTLOBJ_FLAG_INTANGIBLE;
            body->centerHeight = 20;
            EmyOwnAnim(e, sEmy37AnimDefs, 4, 0);
            if (EmyAnimDone(e))
                EmyTo(e, EMY37_STATE_AMBUSH_LEAP);
            else
                e->stateTimer++;
            break;
        case EMY37_STATE_AMBUSH_LEAP:
            if (e->stateTimer == 0) {
                e->vz = -921;
                EmyOwnAnim(e, sEmy37AnimDefs, 1, 0);
            }
            // Cancels any fall after the top of the leap, so the body hangs in the air until the
            // animation ends and the glide takes over.
            if (e->vz > 0) e->vz = 0;
            EmyBox(e, 211, 0, 0, 16, 8, 32, 529);
            if (EmyAnimDone(e))
                EmyTo(e, EMY37_STATE_AMBUSH_GLIDE);
            else
                e->stateTimer++;
            break;
        case EMY37_STATE_AMBUSH_GLIDE: {
            u8 toTarget = GetAngle(body->x, body->y, tx, ty);
            if (e->stateTimer == 0) {
                EmyOwnAnim(e, sEmy37AnimDefs, 2, ANIM_FLAG_LOOP);
                w->speed = 0;
                w->angle = toTarget;
            }
            // Only a hit sets the timer to 121; a glide that misses ends at 120. The pass after a
            // hit therefore leaves here, before the attack box is placed again.
            if (e->stateTimer > 120) {
                EmyReturnToIdle(e);
                break;
            }
            // The heading is corrected only on every fourth tick, so a moving target can slip out
            // of the glide's path.
            if ((e->stateTimer & 3) == 0) ApproachAngle(&w->angle, toTarget, 4);
            EmyStepAlong(e, u8(w->angle), s32(w->speed));
            // Speed grows after the step: tick 0 does not move, tick 1 moves at 12 and tick 100 at
            // 1200.
            w->speed += 12;
            // Cleared on every pass to hold the glide at its height.
            e->vz = 0;
            if (EmyBox(e, 211, 0, 0, 32, 16, 16, 529))
                e->stateTimer = 121;
            else if (e->stateTimer >= 120)
                EmyReturnToIdle(e);
            else
                e->stateTimer++;
            break;
        }
        case EMY37_STATE_LUNGE:
            EmyOwnAnim(e, sEmy37AnimDefs, 0, 0);
            EmyLungeAttack(e, 30, 14, 20, 210, 70, 529, 0, 0, 24);
            break;
        default: break;
    }
}

static u8 task_emy_37_1(void* work, Task*) {
    Emy37Work* w = static_cast<Emy37Work*>(work);
    EmyWork* e = &w->e;
    // The state is read before EmyTo changes it: a reaction underground becomes the ambush, one in
    // any other state the plain lunge.
    if (EmyUpdateReaction(e)) EmyTo(e, e->state == EMY37_STATE_SUNK_MOVE ? EMY37_STATE_AMBUSH_RISE : EMY37_STATE_LUNGE);
    if (e->state >= EMY_STATE_KIND) Emy37Run(w);
    return u8(EmyUpdateCommonStates(e));
}
static void task_emy_37_2(void* work) {
    Emy37Work* w = static_cast<Emy37Work*>(work);
    EmyDrawBurrower(&w->e, w->e.state == EMY37_STATE_SUNK_MOVE, w->rotation);
}
// EmyOf receives the Emy37Work pointer here, so the shared EmyWork must stay at the start of that
// struct.
static void task_emy_37_3(void* work) { EmyReleaseResources(EmyOf(work)); }
EMY_KIND_TASK_OWN(37, gTaskDescEmy37, "task_emy_37", Emy37Work);
