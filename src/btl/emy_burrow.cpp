// Kinds with a resting behaviour or a body of their own: the burrowers (0,
// 24), the magic-request bonus enemy (6), the hopping summoner (30), and the
// trap thrower (11) and turret (31) with their sub-tasks in their own pools.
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

// World units in one pixel. Positions are in these units; heights, margins and attack box sizes
// are in pixels, so offsets are multiplied by this before they are added to a position.
constexpr s32 kPx = EMY_PX;

// Turns a 32-bit asset address into a pointer. The step through uintptr_t gives the number the
// width of a pointer first.
const void* Rom(u32 address) { return reinterpret_cast<const void*>(uintptr_t(address)); }

// True with a chance of 1 in n. Zero means never and draws no random number, so a definition can
// switch a behaviour off with an interval of 0; 1 means every time.
bool OneIn(u32 n) { return n != 0 && GetRandom() % n == 0; }

void StartWalk(EmyWork* e) {
    EmyTo(e, EMY_STATE_WALK);
    // The pick is in pixels and the walk goal in world units, hence the factor.
    e->x = EmyWalkPick(e, nullptr) * kPx;
}

// The sub-tasks below that are tied to an attack end themselves as soon as this turns false; the
// trap does not ask and so outlives the attack that threw it.
bool OpponentCardAction() { return gBtlWork->flags & BTL_FLAG_OPPONENT_CARD_ACTION; }

// A sub-task's palette and the tile source of its sprite frames.
void SubTaskArt(GbaPtr<ObjTiles>* tiles, GbaPtr<ObjPalette>* palette, u32 paletteAddr, u32 tilesAddr) {
    *palette = LoadObjPalette(Rom(paletteAddr), 32);
    *tiles = AllocObjTiles(128, Rom(tilesAddr));
}

void SubTaskAnim(AnimState* anim, const AnimDef* defs, u16 index, u16 flags) {
    // A row carries its own animation and picture tables, so changing the index may change the
    // tables as well as the animation id.
    const AnimDef& d = defs[index];
    AnimChangeWithTables(anim, d.animId, flags, d.anims, d.gfxTable);
}

// --- the burrowers' shared states (kinds 0 and 24) ------------------------------------

constexpr u64 kBurrowBoth = BTLOBJ_FLAG_INTANGIBLE | BTLOBJ_FLAG_CARD_USE_BLOCKED;

// Above ground: may walk off, else may sink at a random heading, else turns and waits.
void BurrowIdle(EmyWork* e, s32 tx, u32 walkOdds, u32 sinkOdds, u32 sinkState) {
    BtlObj* body = &e->actor;
    // The first tick undoes whatever a dive left behind, so idle can be entered from any state
    // with the body hittable.
    if (e->stateTimer == 0) {
        ColliderSetDisabled(&body->collider, 0);
        body->flags &= ~kBurrowBoth;
    }
    EmyCommonAnim(e, 0, ANIM_FLAG_LOOP | ANIM_FLAG_RANDOM_START);
    TryEnemyCardUse(body);
    // Two separate rolls, the second made only if the first fails. With odds of 120 and 200, a
    // frame walks with chance 1/120 and sinks with 119/120 times 1/200.
    if (OneIn(walkOdds)) {
        StartWalk(e);
    } else if (OneIn(sinkOdds)) {
        // Blocked from the start of the dive, before the body is out of reach, so no card is begun
        // while it sinks.
        body->flags |= BTLOBJ_FLAG_CARD_USE_BLOCKED;
        // A full circle is 256 steps, so the low byte of a random number is a fair heading.
        e->angle = u8(GetRandom());
        EmyTo(e, sinkState);
    } else {
        EmyTurnCheck(e, tx);
        e->stateTimer++;
    }
}

// Goes under once the sink animation ends: no collider, intangible, no height.
void BurrowSink(EmyWork* e, const AnimDef* defs, u16 anim, u32 sunkState) {
    BtlObj* body = &e->actor;
    // Called on every tick with the same index; it is the end of this animation, not a timer, that
    // completes the dive.
    EmyOwnAnim(e, defs, anim, 0);
    if (EmyAnimDone(e)) {
        EmyTo(e, sunkState);
        ColliderSetDisabled(&body->collider, 1);
        body->flags |= BTLOBJ_FLAG_INTANGIBLE;
        // The three changes made here are the ones BurrowSurface takes back, so a new way out of
        // the sunk state has to undo them too.
        body->centerHeight = 0;
    }
}

// Comes up: collider back, tangible, at the given centre height.
void BurrowSurface(EmyWork* e, u32 riseState, s16 height) {
    BtlObj* body = &e->actor;
    EmyTo(e, riseState);
    ColliderSetDisabled(&body->collider, 0);
    body->flags &= ~BTLOBJ_FLAG_INTANGIBLE;
    // The caller gives the height because the dive overwrote it with 0: the kinds here pass 16 and
    // 20.
    body->centerHeight = height;
}

// Tangible again from frame 30; card use back when the rise animation ends.
void BurrowRise(EmyWork* e, const AnimDef* defs, u16 anim, u32 nextState) {
    BtlObj* body = &e->actor;
    EmyOwnAnim(e, defs, anim, 0);
    if (e->stateTimer == 30) body->flags &= ~BTLOBJ_FLAG_INTANGIBLE;
    if (EmyAnimDone(e)) {
        // This ends the card block that BurrowIdle set when the dive began.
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
    // Set after EmyInit so that this kind starts in its own spawn state rather than the one set up
    // there.
    e->state = EMY00_STATE_SPAWN;
}

static void Emy00Run(EmyWork* e) {
    BtlObj* body = &e->actor;
    s32 tx, ty;
    EmyTarget(e, &tx, &ty);
    switch (e->state) {
        case EMY00_STATE_SPAWN:
            EmyOwnAnim(e, sEmy00AnimDefs, 3, 0);
            // Hittable from tick 20. With the first-strike flag the spawn is also cut short here,
            // and the break skips the test below so that the spawn is not finished twice.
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
        case EMY00_STATE_IDLE:
            BurrowIdle(e, tx, 120, 200, EMY00_STATE_SINK);
            break;
        case EMY00_STATE_SINK:
            BurrowSink(e, sEmy00AnimDefs, 0, EMY00_STATE_SUNK_MOVE);
            break;
        case EMY00_STATE_SUNK_MOVE:
            // While enemy movement is off the timer stands still too, so a stopped burrower stays
            // under and still has its full travel left afterwards.
            if (!(gBtlWork->flags & BTL_FLAG_ENEMY_MOVE_ENABLED)) break;
            EmyOwnAnim(e, sEmy00AnimDefs, 1, ANIM_FLAG_LOOP);
            EmyStepAlong(e, e->angle, e->speed);
            EmyFaceTarget(e, tx);
            // Travels in a straight line on the heading drawn in BurrowIdle. Ticks 0 to 99 count
            // up, and the tick that finds 100 takes one last step and surfaces.
            if (e->stateTimer < 100) {
                e->stateTimer++;
            } else {
                BurrowSurface(e, EMY00_STATE_RISE, 16);
            }
            break;
        case EMY00_STATE_RISE:
            BurrowRise(e, sEmy00AnimDefs, 2, EMY00_STATE_IDLE);
            break;
        case EMY00_STATE_JUMP_LUNGE:
            EmyOwnAnim(e, sEmy00AnimDefs, 6, 0);
            // Negative z is up, so this is the take-off, ten ticks into the wind-up.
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
    // A true result is the cue to attack; a coin toss picks one of the two lunges. The state is
    // changed before the run below, so the attack begins on this same tick.
    if (EmyUpdateReaction(e)) EmyTo(e, EmyCoin() ? EMY00_STATE_JUMP_LUNGE : EMY00_STATE_LUNGE);
    if (e->state >= EMY_STATE_KIND) Emy00Run(e);
    s32 r = EmyUpdateCommonStates(e);
    // Placed after the common update so that this kind's own running animation replaces the shared
    // one, and skipped when the task is about to end.
    if (r && e->state == EMY_STATE_FLEE) EmyOwnAnim(e, sEmy00AnimDefs, 4, ANIM_FLAG_LOOP);
    return u8(r);
}
// The flag tells the drawing that the body is travelling underground. This kind does not turn its
// sprite, hence the rotation of 0.
static void task_emy_00_2(void* work) { EmyDrawBurrower(EmyOf(work), EmyOf(work)->state == EMY00_STATE_SUNK_MOVE, 0); }
static void task_emy_00_3(void* work) { EmyReleaseResources(EmyOf(work)); }
// Kinds that define their own draw and release functions, _2 and _3, are set up with the _OWN form
// of the macro.
EMY_KIND_TASK_OWN(00, gTaskDescEmy00, "task_emy_00", EmyWork);

// --- kind 24: the ambusher ------------------------------------------------------------------

static void task_emy_37_0(void* work, const void* arg) {
    Emy37Work* w = static_cast<Emy37Work*>(work);
    EmyInit(&w->e, &sEmy37Def, EmyObjOf(arg));
    w->e.flags |= EMY_FLAG_DARK_DEATH;
    w->e.idleState = EMY37_STATE_IDLE;
    w->e.state = EMY37_STATE_SPAWN;
    // The rotation is read by the draw function; speed and angle belong to the glide, which sets
    // them again on its first tick.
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
            // Unlike kind 0, it cannot be hit until the spawn animation has ended.
            if (EmyAnimDone(e)) {
                body->flags &= ~BTLOBJ_FLAG_INTANGIBLE;
                EmyFinishSpawn(e);
            } else {
                e->stateTimer++;
            }
            break;
        case EMY37_STATE_IDLE:
            // Idle can be reached by several routes, so the standing height is set again here.
            if (e->stateTimer == 0) body->centerHeight = 20;
            // Compared with kind 0 it walks less, 1 in 200, and dives more, 1 in 100.
            BurrowIdle(e, tx, 200, 100, EMY37_STATE_SINK);
            break;
        case EMY37_STATE_SINK:
            BurrowSink(e, sEmy37AnimDefs, 9, EMY37_STATE_SUNK_MOVE);
            break;
        case EMY37_STATE_SUNK_MOVE: {
            if (!(gBtlWork->flags & BTL_FLAG_ENEMY_MOVE_ENABLED)) break;
            EmyOwnAnim(e, sEmy37AnimDefs, 5, ANIM_FLAG_LOOP);
            // Circles its target on an ellipse of 70 by 35 px.
            s32 rx = tx + 70 * gSineTable[e->angle], ry = ty - 35 * gSineTable[e->angle + 64];
            // The goal comes from the sine table, with 64 steps, a quarter turn, added for the
            // cosine. Angle 0 is straight above the target on screen, 64 to its right. The index
            // runs up to 255 + 64, so the table must reach past one full turn.
            auto clamp = [](s32 v) { return v > 768 ? 768 : v < -768 ? -768 : v; };
            // Closes a sixteenth of the gap per tick, at most 768 units on each axis: a gap of
            // 16000 gives 1000 and is cut to 768, a gap of 1600 gives 100. This makes it glide
            // onto the ellipse rather than jump there.
            body->x += clamp((rx - body->x) >> 4);
            body->y += clamp((ry - body->y) >> 4);
            // BurrowIdle blocked cards for the dive; this kind may use them while circling, so the
            // block is lifted on the first tick.
            if (e->stateTimer == 0) body->flags &= ~BTLOBJ_FLAG_CARD_USE_BLOCKED;
            TryEnemyCardUse(body);
            u8 old = e->angle;
            // The facing decides which way it circles, two steps a tick, so a lap takes 128 ticks.
            // The sprite's rotation is the new angle when facing left and its negative when facing
            // right: from 10, left gives 8 and 8, right gives 12 and 244.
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
                // The rise animation is drawn upright, so the travel rotation must be gone before
                // the state changes.
                w->rotation = 0;
                BurrowSurface(e, EMY37_STATE_RISE, 20);
                // Blocks cards again for the climb; BurrowRise lifts this when its animation ends.
                body->flags |= BTLOBJ_FLAG_CARD_USE_BLOCKED;
            }
            break;
        }
        case EMY37_STATE_RISE:
            BurrowRise(e, sEmy37AnimDefs, 6, EMY37_STATE_RISE_JUMP);
            break;
        case EMY37_STATE_RISE_JUMP:
            // The leap starts once. The state lasts as long as vz is negative or zero, that is
            // until gravity has carried the body past the top.
            if (e->stateTimer == 0) {
                EmyOwnAnim(e, sEmy37AnimDefs, 7, 0);
                e->vz = -1075;
            }
            if (e->vz > 0)
                EmyTo(e, EMY37_STATE_RISE_FALL);
            else
                e->stateTimer++;
            break;
        case EMY37_STATE_RISE_FALL:
            if (e->stateTimer == 0) EmyOwnAnim(e, sEmy37AnimDefs, 8, 0);
            // The timer test keeps it in this state for at least one tick, so the fall animation
            // is started before the ground is looked at.
            if (EmyOnGround(e) && e->stateTimer > 0)
                EmyTo(e, EMY37_STATE_IDLE);
            else
                e->stateTimer++;
            break;
        case EMY37_STATE_AMBUSH_RISE:
            // This state is entered straight from underground without BurrowSurface, so it clears
            // the rotation, the intangible flag and the zero height itself.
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
            // Cancels any downward speed, so the body rises, then hangs at the top until the
            // animation ends.
            if (e->vz > 0) e->vz = 0;
            EmyBox(e, 211, 0, 0, 16, 8, 32, 529);
            if (EmyAnimDone(e))
                EmyTo(e, EMY37_STATE_AMBUSH_GLIDE);
            else
                e->stateTimer++;
            break;
        case EMY37_STATE_AMBUSH_GLIDE: {
            u8 toTarget = GetAngle(body->x, body->y, tx, ty);
            // The heading starts exactly at the target, with no speed; after that the target is
            // followed only by slow turning.
            if (e->stateTimer == 0) {
                EmyOwnAnim(e, sEmy37AnimDefs, 2, ANIM_FLAG_LOOP);
                w->speed = 0;
                w->angle = toTarget;
            }
            // Reached on the tick after a hit, since the hit sets the timer to 121. A glide that
            // misses leaves through the test below at 120 instead.
            if (e->stateTimer > 120) {
                EmyReturnToIdle(e);
                break;
            }
            // Turns on every fourth tick by a step of 4, so a target that moves sideways can slip
            // out of its path.
            if ((e->stateTimer & 3) == 0) ApproachAngle(&w->angle, toTarget, 4);
            EmyStepAlong(e, u8(w->angle), s32(w->speed));
            // Raised after the step, so tick 0 does not move and tick 100 moves at 1200. The
            // longer the glide, the faster and harder to steer it gets.
            w->speed += 12;
            // Wipes out the fall speed on each tick to hold the height.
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
    // Being under when the cue comes decides the attack: it bursts out from below, otherwise it
    // lunges from where it stands.
    if (EmyUpdateReaction(e)) EmyTo(e, e->state == EMY37_STATE_SUNK_MOVE ? EMY37_STATE_AMBUSH_RISE : EMY37_STATE_LUNGE);
    if (e->state >= EMY_STATE_KIND) Emy37Run(w);
    return u8(EmyUpdateCommonStates(e));
}
static void task_emy_37_2(void* work) {
    Emy37Work* w = static_cast<Emy37Work*>(work);
    // The rotation matters for the underground picture; the states that come back up set it to 0.
    EmyDrawBurrower(&w->e, w->e.state == EMY37_STATE_SUNK_MOVE, w->rotation);
}
// Passes the work straight to EmyOf, which relies on the common enemy record being the first
// member of Emy37Work.
static void task_emy_37_3(void* work) { EmyReleaseResources(EmyOf(work)); }
EMY_KIND_TASK_OWN(37, gTaskDescEmy37, "task_emy_37", Emy37Work);

// --- kind 6: the magic-request bonus enemy --------------------------------------------------

// A prize pickup's argument (its owner's BtlPrizeSrc layout).
struct EmyPrizeSrc {
    s32 x, y, z;
    // The pickup receives this record as a raw pointer and reads it by position, so fields may not
    // be reordered or resized on this side alone.
    u16 kind;
    u16 noTimeout;
    u8 reserved[10];
};
#define EMY_PRIZE_HP_3 1
#define EMY07_JOURNAL_FLAG 110

static void task_emy_07_0(void* work, const void* arg) {
    Emy07Work* w = static_cast<Emy07Work*>(work);
    EmyInit(&w->e, &sEmy07Def, EmyObjOf(arg));
    // Routes that go back to rest use this field, so it has to name this kind's own idle state.
    w->e.idleState = EMY07_STATE_IDLE;
    w->e.actor.flags |= BTLOBJ_FLAG_NEVER_USES_CARDS;
    w->successCount = 0;
    w->thunderRequested = 0;
    w->rewarded = 0;
}

// A hit is judged: the requested element satisfies it, anything else sends it away.
static void Emy07Judge(Emy07Work* w, u32 before) {
    EmyWork* e = &w->e;
    BtlObj* body = &e->actor;
    // Tested bit by bit, so extra elements in the same hit do no harm. The request is taken from
    // the earlier state because the current one is already a reaction state.
    u32 hit = u32(body->hitFlags);
    bool right = (before == EMY07_STATE_REQUEST_FIRE && (hit & ATTACK_FLAG_ELEMENT_FIRE)) ||
                 (before == EMY07_STATE_REQUEST_BLIZZARD && (hit & ATTACK_FLAG_ELEMENT_BLIZZARD)) ||
                 (before == EMY07_STATE_REQUEST_THUNDER && (hit & ATTACK_FLAG_ELEMENT_THUNDER));
    if (right) {
        ClearBtlObjActionFlags(body);
        EmyTo(e, EMY07_STATE_SATISFIED);
        // Kept for the satisfied state, which no longer knows which request led to it and needs
        // this for its animation.
        w->thunderRequested = before == EMY07_STATE_REQUEST_THUNDER;
    } else {
        EmyTo(e, EMY07_STATE_WRONG_HIT);
    }
    // Done for right and wrong hits alike, so that even a reaction of defeat leaves it whole and
    // able to play its next animation.
    body->hp = body->maxHp;
    ColliderSetDisabled(&body->collider, 0);
}

// Returns 0 when it has left.
static u8 Emy07Run(Emy07Work* w) {
    EmyWork* e = &w->e;
    BtlObj* body = &e->actor;
    s32 tx, ty;
    EmyTarget(e, &tx, &ty);
    switch (e->state) {
        case EMY07_STATE_IDLE:
            EmyCommonAnim(e, 0, ANIM_FLAG_LOOP | ANIM_FLAG_RANDOM_START);
            if (body->x >= tx)
                body->flags |= BTLOBJ_FLAG_FACING_LEFT;
            else
                body->flags &= ~BTLOBJ_FLAG_FACING_LEFT;
            // A 1 in 60 roll per frame. The sum relies on fire, blizzard and thunder being
            // numbered in a row: a draw of 2 gives thunder.
            if (OneIn(60))
                EmyTo(e, EMY07_STATE_REQUEST_FIRE + EmyRandomMod(3));
            else
                e->stateTimer++;
            break;
        case EMY07_STATE_REQUEST_FIRE:
        case EMY07_STATE_REQUEST_BLIZZARD:
        case EMY07_STATE_REQUEST_THUNDER:
            EmyOwnAnim(e, sEmy07AnimDefs, u16(3 + e->state - EMY07_STATE_REQUEST_FIRE), ANIM_FLAG_LOOP);
            // A request stays open until the timer reaches 300. Letting it lapse costs nothing; it
            // goes back to idle with its success count unchanged.
            if (e->stateTimer < 300)
                e->stateTimer++;
            else
                EmyTo(e, EMY07_STATE_IDLE);
            break;
        case EMY07_STATE_SATISFIED:
            EmyOwnAnim(e, sEmy07AnimDefs, w->thunderRequested ? 2 : 1, 0);
            // Runs on the first tick and then sets the timer, so the sound plays once and the body
            // cannot be hit during its thanks.
            if (e->stateTimer == 0) {
                m4aSongNumStart(561);
                e->stateTimer = 1;
                body->flags |= BTLOBJ_FLAG_INTANGIBLE;
            }
            // Tested before the count goes up, so 2 stands for the third success, which scatters a
            // prize every tenth frame. The height is subtracted because z decreases upwards.
            if (w->successCount == 2 && gFrameCounter % 10 == 0) {
                EmyPrizeSrc src = {body->x, body->y, body->z - body->height * kPx, EMY_PRIZE_HP_3, 0, {}};
                TaskCreate(BtlPool(BTL_POOL_ACTORS), &gTaskDescBtlPrize, &src);
            }
            if (EmyAnimDone(e)) {
                w->successCount++;
                e->stateTimer = 0;
                // With counts of 1 and 2 another round follows and the body must be hittable
                // again. At 3 it stays intangible through its exit.
                if (w->successCount < 3) {
                    EmyTo(e, EMY07_STATE_IDLE);
                    body->flags &= ~BTLOBJ_FLAG_INTANGIBLE;
                } else {
                    EmyTo(e, EMY07_STATE_VANISH);
                    w->rewarded = 1;
                    SetPipwickFlag(EMY07_JOURNAL_FLAG);
                }
            }
            break;
        case EMY07_STATE_WRONG_HIT:
            if (e->stateTimer == 0) EmyCommonAnim(e, 1, 0);
            EmyFaceTarget(e, tx);
            // The wrong-hit animation plays out first; the body then becomes intangible and moves
            // on to the failed pose and the exit, with no way back to idle.
            if (EmyAnimDone(e)) {
                ClearBtlObjActionFlags(body);
                body->flags |= BTLOBJ_FLAG_INTANGIBLE;
                EmyTo(e, EMY07_STATE_FAILED);
            } else {
                e->stateTimer++;
            }
            break;
        case EMY07_STATE_FAILED:
            EmyOwnAnim(e, sEmy07AnimDefs, 0, 0);
            if (e->stateTimer == 0) {
                body->flags |= BTLOBJ_FLAG_INTANGIBLE;
                e->stateTimer = 1;
            }
            if (EmyAnimDone(e)) EmyTo(e, EMY07_STATE_VANISH);
            break;
        case EMY07_STATE_VANISH:
            EmyOwnAnim(e, sEmy07AnimDefs, 6, 0);
            if (EmyAnimDone(e)) {
                // A wrong hit comes through here with the flag still 0 and leaves nothing, however
                // many earlier requests were met.
                if (w->rewarded) {
                    DropEnemyPrizes(body);
                    TryDropPremireCard(body);
                }
                return 0;
            }
            break;
        default: break;
    }
    return 1;
}

static u8 task_emy_07_1(void* work, Task*) {
    Emy07Work* w = static_cast<Emy07Work*>(work);
    EmyWork* e = &w->e;
    BtlObj* body = &e->actor;
    // Taken before the reaction, which can overwrite the request state that the judge needs.
    u32 before = e->state;
    // It cannot be worn down.
    body->hp = 32767;
    // Where other kinds choose an attack on this cue, this one just goes back to rest.
    if (EmyUpdateReaction(e)) EmyReturnToIdle(e);
    body->hp = body->maxHp;
    if (e->state == EMY_STATE_HURT || e->state == EMY_STATE_DEFEATED || e->state == EMY_STATE_GRAVITY_SQUASH)
        Emy07Judge(w, before);
    // A zero from the run ends the task at once, so the common states do not touch a body that has
    // left.
    if (e->state >= EMY_STATE_KIND && !Emy07Run(w)) return 0;
    return u8(EmyUpdateCommonStates(e));
}
EMY_KIND_TASK(07, gTaskDescEmy07, "task_emy_07", Emy07Work);

// --- kind 11: the trap thrower and shooter ------------------------------------------------------

static void SubTaskFree(GbaPtr<ObjTiles>* tiles, GbaPtr<ObjPalette>* palette) {
    // Releases both handles and clears them, so no stale handle remains in the work.
    ReleaseObjTiles(*tiles);
    ReleaseObjPalette(*palette);
    *tiles = nullptr;
    *palette = nullptr;
}

// A sub-task's art, its first animation and its spawn point.
template <class W>
static void SubTaskStart(W* w, const EmySpawn* s, u32 paletteAddr, u32 tilesAddr, const AnimDef* defs, u16 animFlags) {
    // Works for any work type with tiles, palette, anim and x, y, z members. Two kinds of work
    // that need more add it after this call.
    SubTaskArt(&w->tiles, &w->palette, paletteAddr, tilesAddr);
    // Starts without tables because the first row of defs, applied on the next line, brings its
    // own.
    AnimInit(&w->anim, nullptr, nullptr);
    SubTaskAnim(&w->anim, defs, 0, animFlags);
    w->x = s->x, w->y = s->y, w->z = s->z;
}

// A sub-task with a collider: off the collision list, then its art.
template <class W>
static void SubTaskReleaseWithCollider(void* work) {
    W* w = static_cast<W*>(work);
    // The collision list refers to a collider inside this work, so it must be taken off before the
    // work goes away.
    ColliderUnregister(&w->collider);
    SubTaskFree(&w->tiles, &w->palette);
}

// A kind with sub-tasks draws itself, then them.
template <class W>
static void DrawWithSubTasks(void* work) {
    W* w = static_cast<W*>(work);
    EmyDraw(&w->e);
    TaskPoolDraw(&w->tasks);
}

static void DrawSub(const AnimState* anim, ObjTiles* tiles, ObjPalette* palette, s32 x, s32 y, s32 z, bool left,
                    u16 key) {
    s16 sx, sy;
    WorldToScreen(&sx, &sy, x, y, z);
    // The pictures face left, so the flip is set for the right. A caller that passes true gets an
    // unflipped sprite.
    u16 flags = u16(GetBattleSpritePriorityFlags(y) | (left ? 0 : SPRITE_FLAG_HFLIP));
    DrawSprite(sx, sy, AnimGetGfx(anim), tiles, palette, nullptr, flags, key);
}

static void task_emy_16_p_0(void* work, const void* arg) {
    Emy16pWork* w = static_cast<Emy16pWork*>(work);
    const EmySpawn* s = static_cast<const EmySpawn*>(arg);
    SubTaskStart(w, s, sEmy16Def.palette, AssetAddr(ASSET_EMY16_SHOT_TILES), sEmy16pAnimDefs, ANIM_FLAG_LOOP);
    w->facingLeft = s->facingLeft != 0;
    w->vz = 0;
}
static u8 task_emy_16_p_1(void* work, Task*) {
    Emy16pWork* w = static_cast<Emy16pWork*>(work);
    // The shot does not outlive the card action it belongs to.
    if (!OpponentCardAction()) return 0;
    w->x += w->facingLeft ? -4 * kPx : 4 * kPx;
    // A hit plays the sound but does not end the shot; it flies on until the arena edge or the end
    // of the action.
    if (ApplyAttackBox(183, w->x, w->y, w->z, 4, 4, 4)) m4aSongNumStart(612);
    if (ClampBattlePosition(&w->x, &w->y, 16, 0) != BATTLE_EDGE_NONE) return 0;
    // Falls from its starting height, then bounces for good. Ground is z 0 and up is negative:
    // each bounce starts at -1024 and gains 46 a tick, so it rises for 23 ticks before turning
    // down.
    w->z += w->vz;
    w->vz += 46;
    if (w->z >= 0) {
        w->z = 0;
        w->vz = -1024;
    }
    AnimUpdate(&w->anim);
    return 1;
}
static void task_emy_16_p_2(void* work) {
    Emy16pWork* w = static_cast<Emy16pWork*>(work);
    DrawSub(&w->anim, w->tiles, w->palette, w->x, w->y, w->z, w->facingLeft, EmyDepthKey(0xEFBC, w->y));
}
static void task_emy_16_p_3(void* work) {
    Emy16pWork* w = static_cast<Emy16pWork*>(work);
    SubTaskFree(&w->tiles, &w->palette);
}
// The name is also a key: the thrower looks for its running shot by this exact text.
static const TaskDesc sTaskDescEmy16P = {"task_emy_16_p", task_emy_16_p_0, task_emy_16_p_1, task_emy_16_p_2,
                                         task_emy_16_p_3, sizeof(Emy16pWork)};

static void task_emy_16_b_0(void* work, const void* arg) {
    Emy16bWork* w = static_cast<Emy16bWork*>(work);
    const EmySpawn* s = static_cast<const EmySpawn*>(arg);
    SubTaskStart(w, s, sEmy16Def.palette, AssetAddr(ASSET_EMY16_TRAP_TILES), sEmy16bAnimDefs, ANIM_FLAG_LOOP);
    w->facingLeft = s->facingLeft != 0;
    w->state = EMY16B_STATE_THROWN;
    w->timer = 0;
    // Holds a speed relative to the throwing direction; the sign for left or right is applied at
    // each step, so a negative value means flying back.
    w->vx = 512;
    w->vz = -844;
    w->visible = 1;
    w->bounced = 0;
    ColliderInit(&w->collider, COLLIDER_TYPE_SLIPPERY, 4, 3);
    // The collider is registered but off while the trap flies, so nothing can tread on it in the
    // air.
    ColliderSetDisabled(&w->collider, 1);
    ColliderSetPosition(&w->collider, w->x, w->y, w->z);
}

static void TrapSpring(Emy16bWork* w) {
    w->state = EMY16B_STATE_TRIGGERED;
    w->timer = 0;
    // Switched off so that one setting springs once. The trap may be sprung in the middle of its
    // blinking, which is why it is made visible again.
    ColliderSetDisabled(&w->collider, 1);
    w->visible = 1;
}

static u8 task_emy_16_b_1(void* work, Task*) {
    Emy16bWork* w = static_cast<Emy16bWork*>(work);
    // A disabled collider takes no touch.
    bool touched = w->collider.colliding && !(w->collider.node.flags & LIST_NODE_SKIP);
    switch (w->state) {
        case EMY16B_STATE_THROWN:
            w->x += w->facingLeft ? -w->vx : w->vx;
            // Turns back at the edge instead of ending there, as the shot does.
            if (ClampBattlePosition(&w->x, &w->y, -16, 0) != BATTLE_EDGE_NONE) w->vx = -w->vx;
            // On its first contact it rebounds at half speed, from 512 to -256, and the flag
            // prevents a second rebound while the boxes still overlap.
            if (!w->bounced && TestAttackBox(w->x, w->y, w->z, 4, 4, 4)) {
                w->vx = -(w->vx >> 1);
                w->bounced = 1;
            }
            // The timer test rules out landing on the very first tick, before the upward throw has
            // taken effect.
            if (w->z >= 0 && w->timer > 0) {
                w->state = EMY16B_STATE_LANDED;
                w->timer = 0;
            } else {
                w->timer++;
            }
            break;
        case EMY16B_STATE_LANDED:
            if (w->timer == 0) {
                ColliderSetDisabled(&w->collider, 0);
                SubTaskAnim(&w->anim, sEmy16bAnimDefs, 1, ANIM_FLAG_LOOP);
                touched = false;  // contacts of a disabled collider are stale
            }
            if (touched) {
                // An untouched trap lies ready until its timer reaches 100, then begins to fade.
                TrapSpring(w);
            } else if (w->timer < 100) {
                w->timer++;
            } else {
                w->state = EMY16B_STATE_FADE_OUT;
                w->timer = 0;
            }
            break;
        case EMY16B_STATE_TRIGGERED:
            // Tested ahead of the ground check because the trap is still on the ground on this
            // tick. It hops up at 972, and the return to z 0 then ends the state.
            if (w->timer == 0) {
                SubTaskAnim(&w->anim, sEmy16bAnimDefs, 2, ANIM_FLAG_LOOP);
                w->vz = -972;
            } else if (w->z >= 0) {
                w->state = EMY16B_STATE_FADE_OUT;
                w->timer = 0;
                break;
            }
            w->timer++;
            break;
        case EMY16B_STATE_FADE_OUT:
            // Blinks by toggling on every fourth tick. It can still be sprung during this time if
            // it was never trodden on, and it is removed once the timer passes 60.
            if ((w->timer & 3) == 0) w->visible ^= 1;
            // Only a set trap can spring: a sprung one has its collider disabled.
            if (touched) {
                TrapSpring(w);
                break;
            }
            if (w->timer > 60) return 0;
            w->timer++;
            break;
        default: break;
    }
    // Shared by the states that stay alive this tick, so a speed set in the switch acts at once.
    // Landing clamps z to exactly 0, the value the tests for the ground look for.
    w->z += w->vz;
    w->vz += 51;
    if (w->z > 0) {
        w->z = 0;
        w->vz = 0;
    }
    ColliderSetPosition(&w->collider, w->x, w->y, w->z);
    AnimUpdate(&w->anim);
    return 1;
}
static void task_emy_16_b_2(void* work) {
    Emy16bWork* w = static_cast<Emy16bWork*>(work);
    if (!w->visible) return;
    s32 s = gBtlWork->scale;
    // 256 is the unscaled size, where an ordinary sprite with a flip flag will do.
    if (s == 256) {
        DrawSub(&w->anim, w->tiles, w->palette, w->x, w->y, w->z, w->facingLeft, EmyDepthKey(0xEFFC, w->y));
        return;
    }
    s16 sx, sy;
    WorldToScreen(&sx, &sy, w->x, w->y, w->z);
    // An affine sprite has no flip flags on this hardware, so the mirroring for the right side is
    // done with a negative horizontal scale.
    ObjAffine* affine = AllocObjAffine(0, w->facingLeft ? s : -s, s, 1);
    DrawSprite(sx, sy, AnimGetGfx(&w->anim), w->tiles, w->palette, affine, GetBattleSpritePriorityFlags(w->y),
               EmyDepthKey(0xEFFC, w->y));
}
static const TaskDesc sTaskDescEmy16B = {"task_emy_16_b", task_emy_16_b_0, task_emy_16_b_1, task_emy_16_b_2,
                                         SubTaskReleaseWithCollider<Emy16bWork>, sizeof(Emy16bWork)};

static void task_emy_16_0(void* work, const void* arg) {
    Emy16Work* w = static_cast<Emy16Work*>(work);
    EmyInit(&w->e, &sEmy16Def, EmyObjOf(arg));
    TaskPoolInit(&w->tasks, 2);
    // Both handles start null so that the checks for a running shot or trap find none.
    w->pTask = w->bTask = nullptr;
    w->pTaskStarted = 0;
}

static Task* Emy16Throw(Emy16Work* w, const TaskDesc* desc, s32 front, s32 up) {
    const BtlObj* body = &w->e.actor;
    // The offsets are in pixels: front is measured in the facing direction, up is subtracted
    // because z decreases upwards.
    EmySpawn s = {body->x + EmyFront(&w->e, front), body->y, body->z - up * kPx, s16(EmyFacingLeft(&w->e)), 0};
    return TaskCreate(&w->tasks, desc, &s);
}

static u8 task_emy_16_1(void* work, Task*) {
    Emy16Work* w = static_cast<Emy16Work*>(work);
    EmyWork* e = &w->e;
    if (EmyUpdateReaction(e)) {
        // One trap at a time: while one is alive the answer is to shoot, otherwise each attack has
        // an even chance. The name is checked as well because shots and traps share one pool.
        bool trapAlive = IsTaskActiveNamed(w->bTask, "task_emy_16_b");
        EmyTo(e, trapAlive || !(GetRandom() & 1) ? EMY16_STATE_SHOOT : EMY16_STATE_THROW_TRAP);
        w->pTaskStarted = 0;
    }
    if (e->state == EMY16_STATE_SHOOT) {
        EmyOwnAnim(e, sEmy16AnimDefs, 0, 0);
        // Frame 3 comes once, but the flag is also what the next test needs: without it, a shot
        // not yet fired would look like one already finished.
        if (!w->pTaskStarted && EmyAnimFrame(e) == 3 && EmyFirstTick(e)) {
            w->pTask = Emy16Throw(w, &sTaskDescEmy16P, 16, 16);
            w->pTaskStarted = 1;
        }
        // Stays in the attack until the shot is gone, so the length of the attack depends on its
        // flight.
        if (w->pTaskStarted && !IsTaskActiveNamed(w->pTask, "task_emy_16_p")) EmyReturnToIdle(e);
    } else if (e->state == EMY16_STATE_THROW_TRAP) {
        EmyOwnAnim(e, sEmy16AnimDefs, 1, 0);
        // Unlike the shot, the trap is not waited for. The enemy returns to idle with the
        // animation and leaves the trap behind.
        if (EmyAnimFrame(e) == 10 && EmyFirstTick(e) && !EmyAnimDone(e))
            w->bTask = Emy16Throw(w, &sTaskDescEmy16B, 12, 2);
        if (EmyAnimDone(e)) EmyReturnToIdle(e);
    }
    // Runs in every state, so a trap keeps working while its owner walks or is hurt.
    TaskPoolUpdate(&w->tasks);
    return u8(EmyUpdateCommonStates(e));
}
static void task_emy_16_2(void* work) { DrawWithSubTasks<Emy16Work>(work); }
static void task_emy_16_3(void* work) {
    Emy16Work* w = static_cast<Emy16Work*>(work);
    EmyReleaseResources(&w->e);
    // Ends a trap or shot still in play together with its owner, whose pool lives inside this
    // work.
    TaskPoolDestroy(&w->tasks);
}
EMY_KIND_TASK_OWN(16, gTaskDescEmy16, "task_emy_16", Emy16Work);

// --- kind 30: the hopping summoner ---------------------------------------------------------------

#define EMY82_SUMMON_KIND 9
// A limit for the whole life of one summoner, as spawnCount is raised but not lowered again.
#define EMY82_SUMMON_MAX 3

u8 GetEmyApproachAngle(EmyWork* work) {
    const BtlWork* b = gBtlWork;
    BtlObj* body = &work->actor;
    s32 tx, ty;
    EmyTarget(work, &tx, &ty);
    s32 aim;
    if (tx < b->xMin * kPx + 48 * kPx) {
        aim = tx + 40;
    } else if (tx > b->xMax * kPx - 48 * kPx) {
        aim = tx - 40;
    } else {
        const EmyDef* def = work->def;
        // A random distance from offset minus range to offset plus range, both ends included:
        // offset 40 and range 8 give 32 to 48 px.
        s32 d = s32(def->attackOffset) - s32(def->attackRangeX) + EmyRandomMod(2 * u32(def->attackRangeX) + 1);
        // The aim stays on the enemy's own side of the target, at a distance from which its attack
        // can reach.
        aim = body->x < tx ? tx - d * kPx : tx + d * kPx;
    }
    return GetAngle(body->x, body->y, aim, ty);
}

static void task_emy_82_0(void* work, const void* arg) {
    Emy82Work* w = static_cast<Emy82Work*>(work);
    EmyInit(&w->e, &sEmy82Def, EmyObjOf(arg));
    w->e.idleState = EMY82_STATE_IDLE;
    w->spawnCount = 0;
}

// The other tangible enemy with the largest hp lost, a later one winning ties.
static BtlObj* MostHurtCompanion(const BtlObj* self) {
    BtlObj* best = nullptr;
    // Starting at 0 with a test for greater or equal lets a companion with full hp qualify, so
    // null means that no other tangible enemy is there at all.
    s32 most = 0;
    for (BtlObj* o = static_cast<BtlObj*>(ListPoolFirst(&gBtlWork->pool)); o;
         o = static_cast<BtlObj*>(ListPoolNext(&o->node))) {
        if (o == self || (o->flags & BTLOBJ_FLAG_INTANGIBLE)) continue;
        s32 lost = o->maxHp - o->hp;
        if (lost >= most) {
            most = lost;
            best = o;
        }
    }
    return best;
}

static void Emy82Run(Emy82Work* w) {
    EmyWork* e = &w->e;
    BtlObj* body = &e->actor;
    BtlWork* b = gBtlWork;
    s32 tx, ty;
    EmyTarget(e, &tx, &ty);
    // Read before the state acts, so on the first tick of a new state these still describe the
    // previous animation. States that start one read them again.
    u16 frame = EmyAnimFrame(e);
    bool first = EmyFirstTick(e) && !EmyAnimDone(e);
    switch (e->state) {
        case EMY82_STATE_IDLE: {
            EmyCommonAnim(e, 0, ANIM_FLAG_LOOP);
            EmyTurnCheck(e, tx);
            u16 gfx = AnimGetGfxIndex(&e->anim);
            // The idle is a hop on the spot: picture 2 starts the jump, and a card is tried once
            // per hop rather than once per frame.
            if (gfx == 2 && EmyFirstTick(e) && EmyOnGround(e)) {
                e->vz = -1216;
                TryEnemyCardUse(body);
            }
            // One exact tick of the cycle, so the roll happens once per idle loop and moveInterval
            // counts loops, not frames.
            if (gfx == 0 && e->anim.timer == 5 && OneIn(e->def->moveInterval)) {
                EmyTo(e, EMY82_STATE_HOP);
                e->angle = GetEmyApproachAngle(e);
            }
            break;
        }
        case EMY82_STATE_HOP:
            EmyCommonAnim(e, 2, ANIM_FLAG_LOOP);
            // Ground is covered only in the air, which gives the walk its hopping rhythm; the
            // landed part below picks the next direction.
            if (!EmyOnGround(e) && (b->flags & BTL_FLAG_ENEMY_MOVE_ENABLED)) {
                EmyStepAlong(e, e->angle, e->speed);
                EmyTurnCheck(e, tx);
            } else {
                frame = EmyAnimFrame(e);
                // Each hop aims afresh, so the path bends towards a moving target from hop to hop.
                if (frame == 1 && EmyFirstTick(e)) {
                    e->angle = GetEmyApproachAngle(e);
                    TryEnemyCardUse(body);
                    e->vz = -972;
                }
                // From here each remaining tick of the frame has a 1 in 15 chance of ending the
                // walk, so the number of hops varies.
                if (frame == 6 && e->anim.timer > 2 && OneIn(15)) EmyTo(e, e->idleState);
            }
            break;
        case EMY82_STATE_JUMP_ATTACK:
            if (e->stateTimer == 0) {
                EmyOwnAnim(e, sEmy82AnimDefs, 3, 0);
                e->vz = -1024;
                // Refreshed because the value read above belonged to the animation that has just
                // been replaced.
                frame = EmyAnimFrame(e);
            }
            // Heads for a point 48 px in front of originX, so the jump does not follow a target
            // that steps aside.
            EmyMoveToward(&body->x, body->originX + EmyFront(e, 48), 4);
            // Holds the body in the air from frame 4 on, while it strikes.
            if (frame >= 4) e->vz = 0;
            // The attack has two boxes in turn: one close and low on frame 4, and one further out
            // on frame 5. The sound depends on a hit.
            if (frame == 4 && ApplyAttackBox(222, body->x + EmyFront(e, 20), body->y, body->z + 8 * kPx, 10, 10, 20))
                m4aSongNumStart(529);
            if (frame == 5 && EmyBox(e, 222, 24, 35, 10, 10, 10, 0)) m4aSongNumStart(529);
            if (EmyAnimDone(e))
                EmyTo(e, EMY82_STATE_FALL_START);
            else
                e->stateTimer++;
            break;
        case EMY82_STATE_HEAL:
            if (e->stateTimer == 0) EmyOwnAnim(e, sEmy82AnimDefs, 4, 0);
            frame = EmyAnimFrame(e);
            first = EmyFirstTick(e) && !EmyAnimDone(e);
            // The small lift given on frame 1 is stopped here, so it hovers while it casts.
            if (frame >= 2) e->vz = 0;
            if (frame == 1 && first) {
                e->vz = -256;
                m4aSongNumStart(607);
            }
            if (frame == 4 && first) {
                if (BtlObj* target = MostHurtCompanion(body)) {
                    m4aSongNumStart(516);
                    target->flags |= BTLOBJ_FLAG_HEAL_PENDING;
                    // Healing is sent as negative damage together with the flag, and the target
                    // applies it in its own update. Having no companion to heal gives the miss
                    // sign.
                    target->damage = -20;
                } else {
                    CreateBtlPopTask(body, BTL_POP_MISS);
                }
            }
            if (EmyAnimDone(e))
                EmyTo(e, EMY82_STATE_FALL_START);
            else
                e->stateTimer++;
            break;
        case EMY82_STATE_SUMMON:
            if (e->stateTimer == 0) EmyOwnAnim(e, sEmy82AnimDefs, 5, 0);
            frame = EmyAnimFrame(e);
            first = EmyFirstTick(e) && !EmyAnimDone(e);
            // Hangs still during the long cast; frame 24 is left out so that its upward push takes
            // effect.
            if (frame >= 2 && frame <= 23) e->vz = 0;
            if (frame == 1 && first) {
                e->vz = -256;
                m4aSongNumStart(607);
            }
            if (frame == 24 && first) {
                e->vz = -896;
                // Fails with the miss sign when more than three enemies are present or this one
                // has already brought in three.
                if (b->enemyCount > 3 || w->spawnCount >= EMY82_SUMMON_MAX) {
                    CreateBtlPopTask(body, BTL_POP_MISS);
                } else {
                    // Counted before the call: a spawn that fails takes its count back.
                    b->pendingEnemies++;
                    // Minus the front offset is behind it: the newcomer appears 32 px to the rear
                    // and 12 px above the ground. Only a spawn that worked counts towards the
                    // limit.
                    if (SpawnEnemy(EMY82_SUMMON_KIND, body->x - EmyFront(e, 32), body->y, -12 * kPx))
                        w->spawnCount++;
                    else
                        CreateBtlPopTask(body, BTL_POP_MISS);
                }
            }
            if (EmyAnimDone(e))
                EmyTo(e, EMY82_STATE_FALL_START);
            else
                e->stateTimer++;
            break;
        // The attack, the heal and the summon all end in the air and share this way down: stop,
        // fall, land, idle.
        case EMY82_STATE_FALL_START:
            EmyOwnAnim(e, sEmy82AnimDefs, 0, 0);
            e->vz = 0;
            if (EmyAnimDone(e)) EmyTo(e, EMY82_STATE_FALL);
            break;
        case EMY82_STATE_FALL:
            EmyOwnAnim(e, sEmy82AnimDefs, 1, 0);
            if (EmyOnGround(e)) EmyTo(e, EMY82_STATE_LAND);
            break;
        case EMY82_STATE_LAND:
            EmyOwnAnim(e, sEmy82AnimDefs, 2, 0);
            // A small rebound on landing, given once.
            if (EmyAnimFrame(e) == 1 && EmyFirstTick(e) && !EmyAnimDone(e)) e->vz = -819;
            if (EmyAnimDone(e)) EmyReturnToIdle(e);
            break;
        default: break;
    }
}

static u8 task_emy_82_1(void* work, Task*) {
    Emy82Work* w = static_cast<Emy82Work*>(work);
    EmyWork* e = &w->e;
    if (EmyUpdateReaction(e)) {
        // Three equal draws. A 1 needs a companion to heal, so alone it attacks with chance 2/3
        // and summons with 1/3; in company each action has 1/3.
        u16 r = EmyRandomMod(3);
        if (r == 2)
            EmyTo(e, EMY82_STATE_SUMMON);
        else if (r == 1 && gBtlWork->enemyCount > 1)
            EmyTo(e, EMY82_STATE_HEAL);
        else
            EmyTo(e, EMY82_STATE_JUMP_ATTACK);
    }
    // Heal and summon start sound 607; a broken card cuts them off, so the sound has to be stopped
    // here, once, on the first tick.
    if (e->state == EMY_STATE_CARD_BROKEN && e->stateTimer == 0) m4aSongNumStop(607);
    if (e->state >= EMY_STATE_KIND) Emy82Run(w);
    return u8(EmyUpdateCommonStates(e));
}
EMY_KIND_TASK(82, gTaskDescEmy82, "task_emy_82", Emy82Work);

// --- kind 31: the turret -------------------------------------------------------------------------

static void task_emy_83_b_0(void* work, const void* arg) {
    Emy83bWork* w = static_cast<Emy83bWork*>(work);
    const EmySpawn* s = static_cast<const EmySpawn*>(arg);
    // No loop flag: the emerging animation plays once and holds until the strike replaces it.
    SubTaskStart(w, s, sEmy83Def.palette, AssetAddr(ASSET_EMY83_SPIKE_TILES), sEmy83bAnimDefs, 0);
    w->state = EMY83B_STATE_EMERGE;
    w->timer = 0;
    ColliderInit(&w->collider, COLLIDER_TYPE_SLIPPERY, 4, 16);
    ColliderSetPosition(&w->collider, w->x, w->y, w->z);
}
static u8 task_emy_83_b_1(void* work, Task*) {
    Emy83bWork* w = static_cast<Emy83bWork*>(work);
    if (!OpponentCardAction()) return 0;
    switch (w->state) {
        case EMY83B_STATE_EMERGE:
            // Counts 0 to 15 and changes on 16, which leaves a short warning before the spike can
            // hurt.
            if (w->timer < 16) {
                w->timer++;
            } else {
                w->state = EMY83B_STATE_STRIKE;
                w->timer = 0;
            }
            break;
        case EMY83B_STATE_STRIKE:
            if (w->timer == 0) SubTaskAnim(&w->anim, sEmy83bAnimDefs, 1, 0);
            // True for a single tick, so a spike strikes once although it stands for longer.
            if (AnimGetFrame(&w->anim) == 1 && w->anim.timer == 0 && ApplyAttackBox(224, w->x, w->y, w->z, 4, 4, 16))
                m4aSongNumStart(578);
            if (w->timer < 30) {
                w->timer++;
            } else {
                w->state = EMY83B_STATE_RETRACT;
                w->timer = 0;
            }
            break;
        case EMY83B_STATE_RETRACT:
            if (w->timer == 0) SubTaskAnim(&w->anim, sEmy83bAnimDefs, 2, 0);
            w->timer++;
            // The end of the animation removes the spike, and the turret waiting for it can then
            // go idle.
            if (AnimIsFinished(&w->anim)) return 0;
            break;
        default: break;
    }
    ColliderSetPosition(&w->collider, w->x, w->y, w->z);
    AnimUpdate(&w->anim);
    return 1;
}
// Never flipped.
static void task_emy_83_b_2(void* work) {
    Emy83bWork* w = static_cast<Emy83bWork*>(work);
    DrawSub(&w->anim, w->tiles, w->palette, w->x, w->y, w->z, true, EmyDepthKey(0xEFEC, w->y));
}
static const TaskDesc sTaskDescEmy83B = {"task_emy_83_b", task_emy_83_b_0, task_emy_83_b_1, task_emy_83_b_2,
                                         SubTaskReleaseWithCollider<Emy83bWork>, sizeof(Emy83bWork)};

static void task_emy_83_s_0(void* work, const void* arg) {
    Emy83sWork* w = static_cast<Emy83sWork*>(work);
    const EmySpawn* s = static_cast<const EmySpawn*>(arg);
    w->palette = LoadObjPalette(Rom(sEmy83Def.palette), 32);
    // One fixed picture needs no animation state, so the tiles are loaded once instead of being
    // streamed by frame.
    w->tiles = LoadObjTiles(Rom(AssetAddr(ASSET_EMY83_SPRAY_TILES)), 64);
    w->x = s->x, w->y = s->y, w->z = s->z;
    // Forward speed is 307 to 1536 and sideways speed -256 to 256, which spreads a burst into a
    // cone.
    s32 vx = s32(GetRandom() % 1230) + 307;
    w->vx = s->facingLeft ? -vx : vx;
    w->vy = s32(GetRandom() % 513) - 256;
    w->vz = 0;
    w->hitPhase = s->hitPhase;
    w->frameCount = 0;
}
static u8 task_emy_83_s_1(void* work, Task*) {
    Emy83sWork* w = static_cast<Emy83sWork*>(work);
    if (!OpponentCardAction()) return 0;
    w->x += w->vx;
    w->y += w->vy;
    // A drop tests on one tick in three. The three drops of a burst have phases 0, 1 and 2, so
    // together they make one test per tick.
    if (w->frameCount % 3 == w->hitPhase && ApplyAttackBox(225, w->x, w->y, w->z, 2, 2, 2)) m4aSongNumStart(577);
    w->z += w->vz;
    w->vz += 20;
    // The first touch of the ground ends the drop; it started above it at rest and falls faster by
    // 20 a tick.
    if (w->z >= 0) return 0;
    w->frameCount++;
    return 1;
}
static void task_emy_83_s_2(void* work) {
    Emy83sWork* w = static_cast<Emy83sWork*>(work);
    s16 sx, sy;
    const u16* shot = static_cast<const u16*>(Rom(AssetAddr(ASSET_EMY83_SPRAY_FRAME)));
    const u16* shadow = static_cast<const u16*>(Rom(AssetAddr(ASSET_EMY83_SPRAY_SHADOW_FRAME)));
    u16 flags = GetBattleSpritePriorityFlags(w->y);
    WorldToScreen(&sx, &sy, w->x, w->y, w->z);
    DrawSprite(sx, sy, shot, w->tiles, w->palette, nullptr, flags, EmyDepthKey(0xEFEC, w->y));
    // The shadow is drawn at the same x and y but at z 0, so it marks the ground below the drop.
    WorldToScreen(&sx, &sy, w->x, w->y, 0);
    DrawSprite(sx, sy, shadow, w->tiles, w->palette, nullptr, flags, 0xFFFE);
}
static void task_emy_83_s_3(void* work) {
    Emy83sWork* w = static_cast<Emy83sWork*>(work);
    SubTaskFree(&w->tiles, &w->palette);
}
static const TaskDesc sTaskDescEmy83S = {"task_emy_83_s", task_emy_83_s_0, task_emy_83_s_1, task_emy_83_s_2,
                                         task_emy_83_s_3, sizeof(Emy83sWork)};

static void task_emy_83_0(void* work, const void* arg) {
    Emy83Work* w = static_cast<Emy83Work*>(work);
    EmyInit(&w->e, &sEmy83Def, EmyObjOf(arg));
    w->task = nullptr;
    w->e.idleState = EMY83_STATE_IDLE;
    TaskPoolInit(&w->tasks, 4);
    // The strike point is stored here because it is taken some frames before it is used.
    w->targetX = w->targetY = 0;
    w->shotCount = 0;
}

static void Emy83Run(Emy83Work* w) {
    EmyWork* e = &w->e;
    BtlObj* body = &e->actor;
    s32 tx, ty;
    EmyTarget(e, &tx, &ty);
    switch (e->state) {
        case EMY83_STATE_IDLE:
            EmyCommonAnim(e, 0, ANIM_FLAG_LOOP | ANIM_FLAG_RANDOM_START);
            TryEnemyCardUse(body);
            if (body->x < tx)
                body->flags &= ~BTLOBJ_FLAG_FACING_LEFT;
            else
                body->flags |= BTLOBJ_FLAG_FACING_LEFT;
            break;
        case EMY83_STATE_GROUND_STRIKE: {
            EmyOwnAnim(e, sEmy83AnimDefs, 0, 0);
            bool first = EmyFirstTick(e) && !EmyAnimDone(e);
            // Marks the target's place on frame 3, while the spike comes on frame 5. Whoever keeps
            // moving in between is missed.
            if (EmyAnimFrame(e) == 3 && first) w->targetX = tx, w->targetY = ty;
            if (EmyAnimFrame(e) == 5 && first) {
                EmySpawn s = {w->targetX, w->targetY, 0, 0, 0};
                w->task = TaskCreate(&w->tasks, &sTaskDescEmy83B, &s);
            }
            // Needs both: the animation may end first, and the spike must be gone before a new
            // attack can start another.
            if (EmyAnimDone(e) && !IsTaskActiveNamed(w->task, "task_emy_83_b")) EmyReturnToIdle(e);
            break;
        }
        case EMY83_STATE_SHOOT_WINDUP:
            EmyOwnAnim(e, sEmy83AnimDefs, 1, 0);
            if (EmyAnimDone(e)) EmyTo(e, EMY83_STATE_SHOOT);
            break;
        case EMY83_STATE_SHOOT:
            EmyOwnAnim(e, sEmy83AnimDefs, 2, ANIM_FLAG_LOOP);
            // One burst per animation loop: three drops that differ in hit phase and in the random
            // speeds they draw.
            if (AnimGetGfxIndex(&e->anim) == 6 && EmyFirstTick(e)) {
                for (u16 phase = 0; phase < 3; phase++) {
                    EmySpawn s = {body->x + EmyFront(e, 16), body->y, body->z - 18 * kPx, s16(EmyFacingLeft(e)), phase};
                    TaskCreate(&w->tasks, &sTaskDescEmy83S, &s);
                }
                w->shotCount++;
            }
            // Leaves only at the end of a loop, so the third burst's animation is not cut short.
            if (w->shotCount >= 3 && EmyAnimDone(e))
                EmyTo(e, EMY83_STATE_SHOOT_END);
            else
                e->stateTimer++;
            break;
        case EMY83_STATE_SHOOT_END:
            EmyOwnAnim(e, sEmy83AnimDefs, 3, 0);
            EmyCountOr(e, e->stateTimer >= 40);
            break;
        default: break;
    }
}

static u8 task_emy_83_1(void* work, Task*) {
    Emy83Work* w = static_cast<Emy83Work*>(work);
    EmyWork* e = &w->e;
    BtlObj* body = &e->actor;
    if (EmyUpdateReaction(e)) {
        if (!(GetRandom() & 1)) {
            EmyTo(e, EMY83_STATE_GROUND_STRIKE);
            // Forgets the last spike, so the wait in the strike state cannot be met by an old
            // handle.
            w->task = nullptr;
        } else {
            EmyTo(e, EMY83_STATE_SHOOT_WINDUP);
            w->shotCount = 0;
            // Starts the wind-up at once, so the test on the next line looks at this animation and
            // not at the one before it.
            EmyOwnAnim(e, sEmy83AnimDefs, 1, 0);
            if (EmyAnimDone(e)) EmyTo(e, EMY83_STATE_SHOOT);
        }
    }
    if (e->state >= EMY_STATE_KIND) Emy83Run(w);
    // Comes after the run, so a spike or drop created this tick is updated in the same tick.
    TaskPoolUpdate(&w->tasks);
    // It never moves, falls or yields to knock-back.
    s32 x = body->x, y = body->y, z = body->z;
    s32 r = EmyUpdateCommonStates(e);
    // Puts the position back after the common update has moved it. The spawn state is exempt and
    // keeps whatever position that update gives it.
    if (e->state != EMY_STATE_SPAWN) body->x = x, body->y = y, body->z = z;
    return u8(r);
}
static void task_emy_83_2(void* work) { DrawWithSubTasks<Emy83Work>(work); }
static void task_emy_83_3(void* work) {
    Emy83Work* w = static_cast<Emy83Work*>(work);
    // Spikes and drops end with the turret, since their pool lies inside its work.
    TaskPoolDestroy(&w->tasks);
    EmyReleaseResources(&w->e);
}
EMY_KIND_TASK_OWN(83, gTaskDescEmy83, "task_emy_83", Emy83Work);
