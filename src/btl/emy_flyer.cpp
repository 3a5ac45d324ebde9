// Flyers and casters: kinds that rest in the air (the common hover). The
// casters 1, 2, 3, 23, 27, the healer 4 and the flying fighters 5, 12, 15,
// 16, 18, 20, 21, 22; kinds 12, 20 and 22 fly their own flight.
#include "bg_anim.h"
#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/emy_kind.h"
#include "btl/emy_kinds.h"
#include "engine_math.h"
#include "lib/m4a.h"

namespace {

// Each enemy here is a pair of task functions: one sets up the work block with the hover as its
// resting state, the other runs once per tick. A tick asks EmyUpdateReaction whether to begin an
// attack, runs the kind's own state if one is current, then ends in EmyUpdateCommonStates, whose
// result is the task's return value. That order matters, because the kind code can replace a state
// before the common layer acts on it. The current state, stateTimer and vz in EmyWork, and the
// position in its BtlObj, are what the two layers share. Negative z is up.
constexpr s32 kPx = EMY_PX;

void FlyerInit(EmyWork* e, const EmyDef* def, const void* arg) {
    EmyInit(e, def, EmyObjOf(arg));
    // The resting state for these kinds. Kind 15 reads it back when its warp ends, and RunFlight
    // names the same hover state directly when a flight stops.
    e->idleState = EMY_STATE_HOVER;
}

// Kinds with their own flight start between 48 and 32 px up.
void RandomStartHeight(EmyWork* e) { e->actor.z = s32(GetRandom() % 4097) - 0x3000; }

// Facing as the 0 or 1 that the fire and blizzard effects take, so the effect points the same way
// as the EmyFront offsets passed with it.
u8 Flip(const EmyWork* e) { return EmyFacingLeft(e) ? 1 : 0; }

// --- own flight (kinds 12, 20, 22) ------------------------------------------------

struct FlightStates {
    // State numbers differ from kind to kind, so each kind passes its own three. They must be
    // distinct, as RunFlight tells its phases apart by these values alone.
    u32 start, stop, fly;
    const AnimDef* anims;
    u16 startAnim, stopAnim;
    // In the start phase the body moves during this one frame and stays put in the others, so the
    // value has to follow the animation: 5 for kind 12, 1 for kinds 20 and 22.
    u16 moveFrame;  // the frame of the start animation that moves
};

void StepFlight(EmyWork* e) { EmyStepAlong(e, e->angle, e->speed); }

// Runs a flight state; false when the state is not one of the flight's.
bool RunFlight(EmyWork* e, const FlightStates& f) {
    BtlObj* body = &e->actor;
    // The common move request is turned into the kind's own start state here. RunFlight must run
    // before EmyUpdateCommonStates in the tick, or the common hover move would handle the request
    // first. The destination is e->x, e->y.
    if (e->state == EMY_STATE_HOVER_MOVE) EmyTo(e, f.start);
    if (e->state == f.start) {
        EmyOwnAnim(e, f.anims, f.startAnim, 0);
        e->vz = 0;
        // The take-off step is given on each tick the move frame is shown. The second test drops
        // it once the animation has finished, so a move frame that is also the last frame does not
        // push the body on the tick that changes to the fly state.
        if (EmyAnimFrame(e) == f.moveFrame && !EmyAnimDone(e)) {
            e->angle = GetAngle(body->x, body->y, e->x, e->y);
            e->speed = e->def->speed;
            StepFlight(e);
        }
        if (EmyAnimDone(e)) EmyTo(e, f.fly);
        return true;
    }
    if (e->state == f.fly) {
        e->vz = 0;
        EmyCommonAnim(e, 2, ANIM_FLAG_LOOP | ANIM_FLAG_RANDOM_START);
        // While enemy movement is switched off the flyer keeps its move animation but neither
        // steps, turns nor tests for arrival, so it resumes the same flight when the flag comes
        // back.
        if (!(gBtlWork->flags & BTL_FLAG_ENEMY_MOVE_ENABLED)) return true;
        if (e->x < body->x)
            body->flags |= BTLOBJ_FLAG_FACING_LEFT;
        else
            body->flags &= ~BTLOBJ_FLAG_FACING_LEFT;
        // Aimed again every tick, so a shove or a slide along the way is corrected. The stop phase
        // does not aim; it coasts along the last angle set here.
        e->angle = GetAngle(body->x, body->y, e->x, e->y);
        e->speed = e->def->speed;
        StepFlight(e);
        // Closes an eighth of the height gap per tick. From -32 px towards -48 px the gap is
        // -4096, so the first step is -512, or 2 px up, and later steps shrink.
        EmyMoveToward(&body->z, e->hoverZ, 3);
        // Arrival is a box, less than 16 px off on both axes, because a step of fixed length could
        // jump over the exact point. Reaching the field edge also ends the flight, since the
        // destination may then be out of reach.
        bool near = EmyAbs(body->x - e->x) < 16 * kPx && EmyAbs(body->y - e->y) < 16 * kPx;
        if ((e->flags & EMY_FLAG_AT_FIELD_EDGE) || near)
            EmyTo(e, f.stop);
        else
            e->stateTimer++;
        return true;
    }
    if (e->state == f.stop) {
        EmyOwnAnim(e, f.anims, f.stopAnim, 0);
        e->vz = 0;
        StepFlight(e);
        // Loses 25 per tick and goes straight to 0 below 26, so the speed cannot turn negative and
        // drive the body backwards. A speed of 60 runs 35, 10, 0.
        e->speed = e->speed < 26 ? 0 : e->speed - 25;
        if (EmyAnimDone(e)) EmyTo(e, EMY_STATE_HOVER);
        return true;
    }
    return false;
}

}  // namespace

// --- kinds 1 and 2: fire or blizzard in two tiers -----------------------------------

static void CastOrWait(EmyWork* e, u16 castAt, bool blizzard) {
    BtlObj* body = &e->actor;
    // The two attack states are 18 and 19, so this gives tier 0 or 1. The tier picks the
    // animation, the size of the effect and the last number handed to it; a caller in any other
    // state would index past the pair.
    u16 tier = u16(e->state - EMY_STATE_KIND);
    EmyOwnAnim(e, blizzard ? sEmy02AnimDefs : sEmy01AnimDefs, tier, 0);
    e->vz = 0;
    if (e->stateTimer == castAt) {
        if (blizzard)
            BgFxStartBlizzard(tier, body->x + EmyFront(e, 40), body->y, body->z - 8 * kPx, body->x + EmyFront(e, 60),
                              body->y, 0, Flip(e), tier ? 170 : 169);
        else
            BgFxStartFire(tier, body->x + EmyFront(e, 38), body->y, body->z - 12 * kPx, body->x + EmyFront(e, 100),
                          body->y, 0, Flip(e), tier ? 168 : 167);
    }
    // The timer stops at 23 and then waits for the effect to end. A castAt of 22 or less therefore
    // matches on one tick only; 23 would match again on every waiting tick and restart the spell.
    if (e->stateTimer <= 22)
        e->stateTimer++;
    else if (!BgFxIsActive())
        EmyReturnToIdle(e);
}

static void task_emy_01_0(void* work, const void* arg) { FlyerInit(EmyOf(work), &sEmy01Def, arg); }
static u8 task_emy_01_1(void* work, Task*) {
    EmyWork* e = EmyOf(work);
    if (EmyUpdateReaction(e)) EmyTo(e, EmyCoin() ? 19 : 18);
    if (e->state == 18 || e->state == 19) CastOrWait(e, 22, false);
    return u8(EmyUpdateCommonStates(e));
}
EMY_KIND_TASK(01, gTaskDescEmy01, "task_emy_01", EmyWork);

static void task_emy_02_0(void* work, const void* arg) { FlyerInit(EmyOf(work), &sEmy02Def, arg); }
static u8 task_emy_02_1(void* work, Task*) {
    EmyWork* e = EmyOf(work);
    if (EmyUpdateReaction(e)) EmyTo(e, EmyCoin() ? 19 : 18);
    // The larger blizzard is released on tick 3, the smaller on tick 22. Both still count up to 23
    // before the wait for the effect begins.
    if (e->state == 18 || e->state == 19) CastOrWait(e, e->state == 19 ? 3 : 22, true);
    return u8(EmyUpdateCommonStates(e));
}
EMY_KIND_TASK(02, gTaskDescEmy02, "task_emy_02", EmyWork);

// --- kind 3: thunder lunge or bolt -------------------------------------------------------

static void task_emy_03_0(void* work, const void* arg) { FlyerInit(EmyOf(work), &sEmy03Def, arg); }
static u8 task_emy_03_1(void* work, Task*) {
    Emy03Work* w = static_cast<Emy03Work*>(work);
    EmyWork* e = &w->e;
    BtlObj* body = &e->actor;
    if (EmyUpdateReaction(e)) EmyTo(e, EmyCoin() ? EMY03_STATE_THUNDER : EMY03_STATE_THUNDER_LUNGE);
    if (e->state == EMY03_STATE_THUNDER_LUNGE) {
        if (e->stateTimer == 0) {
            // An upward push of 4.5 px per tick (1152 / 256), given once as the lunge begins.
            // Later ticks leave vz alone, so the hop is shaped by the common physics.
            e->vz = -1152;
            EmyOwnAnim(e, sEmy03AnimDefs, 0, 0);
        }
        if (e->stateTimer == 1) {
            BgFxStartActorThunder(body);
            m4aSongNumStart(582);
        }
        // The arguments are delay 17, duration 23, recovery 10, attack 171 and distance 80. A hit
        // result does not stop the background animation; the finished result does.
        if (EmyLungeAttack(e, 17, 23, 10, 171, 80, 583, 0, 0, 10) == EMY_LUNGE_FINISHED) BgAnimStop();
    } else if (e->state == EMY03_STATE_THUNDER) {
        if (e->stateTimer == 0) EmyOwnAnim(e, sEmy03AnimDefs, 1, 0);
        if (e->stateTimer == 1) {
            s32 tx, ty;
            // The aim is taken once, on tick 1, and no height is asked for: the bolt goes to z 0
            // at the spot where the target stood, even if the target is in the air.
            EmyTarget(e, &tx, &ty);
            w->targetX = u32(tx);
            w->targetY = u32(ty);
            w->targetZ = 0;
            BgFxStartThunder(0, body->x, body->y, body->z - 16 * kPx, tx, ty, 0, 172);
        }
        e->vz = 0;
        // Both conditions are needed: the bolt can outlast the casting animation, and the
        // animation can outlast the bolt.
        EmyCountOr(e, EmyAnimDone(e) && !BgFxIsActive());
    }
    return u8(EmyUpdateCommonStates(e));
}
EMY_KIND_TASK(03, gTaskDescEmy03, "task_emy_03", Emy03Work);

// --- kind 4: the healer -------------------------------------------------------------------

static void task_emy_04_0(void* work, const void* arg) {
    Emy04Work* w = static_cast<Emy04Work*>(work);
    FlyerInit(&w->e, &sEmy04Def, arg);
    w->unused = 0;
    w->healCount = 0;
}

// The most hurt tangible enemy (first of equals), or null when none is hurt.
static BtlObj* MostHurtEnemy() {
    // Compares HP lost, not the share of HP left: 40 of 100 (60 lost) wins over 5 of 30 (25 lost).
    // Starting from 0 with a strict test leaves out unhurt enemies and keeps the first of equals.
    BtlObj* best = nullptr;
    s32 most = 0;
    for (BtlObj* o = static_cast<BtlObj*>(ListPoolFirst(&gBtlWork->pool)); o;
         o = static_cast<BtlObj*>(ListPoolNext(&o->node))) {
        if (o->flags & BTLOBJ_FLAG_INTANGIBLE) continue;
        s32 lost = o->maxHp - o->hp;
        if (lost > most) {
            most = lost;
            best = o;
        }
    }
    return best;
}

static u8 task_emy_04_1(void* work, Task*) {
    Emy04Work* w = static_cast<Emy04Work*>(work);
    EmyWork* e = &w->e;
    if (EmyUpdateReaction(e)) EmyTo(e, EMY04_STATE_CURE);
    if (e->state == EMY04_STATE_CURE) {
        EmyOwnAnim(e, sEmy04AnimDefs, 0, 0);
        e->vz = 0;
        if (w->healCount >= 3) {
            CreateBtlPopTask(&e->actor, BTL_POP_MISS);
            EmyReturnToIdle(e);
        } else {
            bool done = false;
            if (e->stateTimer == 3) {
                BtlObj* target = MostHurtEnemy();
                // With no tangible enemy hurt the healer tries itself, and if it is at full HP as
                // well the cast becomes a miss.
                if (!target) target = &e->actor;
                if (target->hp >= target->maxHp) {
                    CreateBtlPopTask(&e->actor, BTL_POP_MISS);
                    EmyReturnToIdle(e);
                    done = true;
                } else {
                    target->flags |= BTLOBJ_FLAG_HEAL_PENDING;
                    // The heal is written as negative damage with a pending flag. HP does not
                    // change here; it is left to whatever handles the flag, so both fields have to
                    // be set together.
                    target->damage = -30;
                    BgFxStartCure(0, target->x, target->y, target->z);
                    w->healCount++;
                }
            }
            // After a miss the state has already been changed to idle. Without this guard the code
            // below would advance the timer of the new state.
            if (!done) {
                // The timer holds at 14 while the effect plays, so the test for tick 3 is not met
                // a second time within one cast.
                if (e->stateTimer < 14)
                    e->stateTimer++;
                else if (!BgFxIsActive())
                    EmyReturnToIdle(e);
            }
        }
    }
    return u8(EmyUpdateCommonStates(e));
}
EMY_KIND_TASK(04, gTaskDescEmy04, "task_emy_04", Emy04Work);

// --- kind 5: the charger --------------------------------------------------------------------

static void task_emy_06_0(void* work, const void* arg) {
    FlyerInit(EmyOf(work), &sEmy06Def, arg);
    // This speed is the dash's growing limit and is separate from the speed in the common block.
    // It is cleared again at each attack choice, so a dash that was cut short does not lend its
    // speed to the next.
    static_cast<Emy06Work*>(work)->speed = 0;
}
static u8 task_emy_06_1(void* work, Task*) {
    Emy06Work* w = static_cast<Emy06Work*>(work);
    EmyWork* e = &w->e;
    BtlObj* body = &e->actor;
    if (EmyUpdateReaction(e)) {
        // The straight dash moves along x alone, so it is chosen when the target is less than 16
        // px away in y. Otherwise the homing charge, which can steer on both axes, is used.
        EmyTo(e, EmyGapY(e) >= 16 * kPx ? EMY06_STATE_HOMING_CHARGE : EMY06_STATE_STRAIGHT_DASH);
        w->speed = 0;
    }
    if (e->state == EMY06_STATE_HOMING_CHARGE || e->state == EMY06_STATE_STRAIGHT_DASH) {
        e->vz = 0;
        EmyMoveToward(&body->z, gBtlWork->targetZ - 12 * kPx, 4);
        bool straight = e->state == EMY06_STATE_STRAIGHT_DASH;
        EmyOwnAnim(e, sEmy06AnimDefs, straight ? 1 : 0, 0);
        u16 frame = EmyAnimFrame(e);
        if (straight && frame >= 6 && frame <= 16) {
            w->speed += 51;
            // Wants an eighth of the way to a point 120 px in front of originX, but no more than
            // w->speed, which grows by 51 per tick. With the full 120 px to go an eighth is 3840,
            // so the first ticks move 51, then 102; near the goal the eighth is the smaller value
            // and the dash eases out.
            s32 want = (body->originX + EmyFront(e, 120) - body->x) >> 3;
            body->x += want > w->speed ? w->speed : want < -w->speed ? -w->speed : want;
            EmyBox(e, 176, 0, 8, 16, 16, 8, 529);
        } else if (!straight && frame >= 5 && frame <= 20) {
            // The heading is renewed on every fourth tick and kept in between, so a target that
            // sidesteps has up to three ticks before the 2 px steps bend after it.
            if (e->stateTimer % 4 == 0) {
                s32 tx, ty;
                EmyTarget(e, &tx, &ty);
                e->angle = GetAngle(body->x, body->y, tx, ty);
            }
            EmyStepAlong(e, e->angle, 2 * kPx);
            EmyBox(e, 175, 0, 8, 20, 20, 8, 585);
        }
        EmyCountOr(e, EmyAnimDone(e));
    }
    return u8(EmyUpdateCommonStates(e));
}
EMY_KIND_TASK(06, gTaskDescEmy06, "task_emy_06", Emy06Work);

// --- kinds 12 and 20: own flight, dive and rising lunges ---------------------------------

static void NoteHit(EmyWork* e, u16* hitFrame, s16 result) {
    if (result == EMY_LUNGE_HIT) *hitFrame = u16(e->stateTimer);
}

static void RisingVz(EmyWork* e) {
    // A frame lasts several ticks, so the push is given on its first tick alone and physics has
    // the rest. Frame 0 sends the body down at 3 px per tick (768), frame 3 sends it up at 6
    // (-1536): a dip, then the rise.
    if (!EmyFirstTick(e) || EmyAnimDone(e)) return;
    if (EmyAnimFrame(e) == 0) e->vz = 768;
    if (EmyAnimFrame(e) == 3) e->vz = -1536;
}

static void task_emy_18_0(void* work, const void* arg) {
    Emy18Work* w = static_cast<Emy18Work*>(work);
    FlyerInit(&w->e, &sEmy18Def, arg);
    RandomStartHeight(&w->e);
    w->hitFrame = 0;
}
static u8 task_emy_18_1(void* work, Task*) {
    Emy18Work* w = static_cast<Emy18Work*>(work);
    EmyWork* e = &w->e;
    BtlObj* body = &e->actor;
    static constexpr FlightStates kFlight = {
        EMY18_STATE_FLY_START, EMY18_STATE_FLY_STOP, EMY18_STATE_FLY, sEmy18AnimDefs, 2, 3, 5};
    if (EmyUpdateReaction(e)) {
        // Picks state 18 or 19 directly, which requires the two lunges to stay the first two
        // states of this kind.
        EmyTo(e, EMY_STATE_KIND + (GetRandom() & 1));
        w->hitFrame = 0xEFFF;
    }
    if (e->state == EMY18_STATE_DIVE_LUNGE) {
        EmyOwnAnim(e, sEmy18AnimDefs, 0, 0);
        // Gathers height for 30 ticks, easing to 53 px up (0x3500 / 256). vz is held at 0
        // meanwhile, or it would work against the easing. The drop of 3 px per tick then starts on
        // tick 30, the same number as the lunge's delay; change them together.
        if (e->stateTimer < 30) {
            e->vz = 0;
            EmyMoveToward(&body->z, -0x3500, 3);
        }
        if (e->stateTimer == 30) e->vz = 768;
        NoteHit(e, &w->hitFrame, EmyLungeAttack(e, 30, 10, 6, 185, 32, 545, 24, -10, 16));
    } else if (e->state == EMY18_STATE_RISING_LUNGE) {
        EmyOwnAnim(e, sEmy18AnimDefs, 1, 0);
        RisingVz(e);
        NoteHit(e, &w->hitFrame, EmyLungeAttack(e, 21, 8, 7, 186, 32, 529, 16, -30, 16));
    } else {
        // The false result for a state outside the flight needs no handling, because the common
        // states run next in any case.
        RunFlight(e, kFlight);
    }
    return u8(EmyUpdateCommonStates(e));
}
EMY_KIND_TASK(18, gTaskDescEmy18, "task_emy_18", Emy18Work);

static void task_emy_28_0(void* work, const void* arg) {
    Emy28Work* w = static_cast<Emy28Work*>(work);
    FlyerInit(&w->e, &sEmy28Def, arg);
    RandomStartHeight(&w->e);
    w->hitFrame = 0;
}
static u8 task_emy_28_1(void* work, Task*) {
    Emy28Work* w = static_cast<Emy28Work*>(work);
    EmyWork* e = &w->e;
    BtlObj* body = &e->actor;
    static constexpr FlightStates kFlight = {
        EMY28_STATE_FLY_START, EMY28_STATE_FLY_STOP, EMY28_STATE_FLY, sEmy28AnimDefs, 2, 3, 1};
    if (EmyUpdateReaction(e)) {
        EmyTo(e, EMY_STATE_KIND + (GetRandom() & 1));
        w->hitFrame = 0xEFFF;
    }
    if (e->state == EMY28_STATE_RISING_LUNGE) {
        EmyOwnAnim(e, sEmy28AnimDefs, 0, 0);
        RisingVz(e);
        NoteHit(e, &w->hitFrame, EmyLungeAttack(e, 22, 10, 20, 201, 32, 529, 16, -40, 32));
    } else if (e->state == EMY28_STATE_DIVE_LUNGE) {
        EmyOwnAnim(e, sEmy28AnimDefs, 1, 0);
        // The same pattern as kind 12's dive with other numbers: 35 ticks of easing to 64 px up,
        // then the fall on tick 35, equal to the lunge's delay.
        if (e->stateTimer <= 34) {
            e->vz = 0;
            EmyMoveToward(&body->z, -64 * kPx, 3);
        }
        if (e->stateTimer == 35) e->vz = 768;
        if (EmyAnimFrame(e) == 1 && EmyFirstTick(e) && !EmyAnimDone(e)) {
            // The flash comes 16 px behind it.
            BgFxStartFlash(body->x + EmyFront(e, -16), body->y, body->z - 50 * kPx);
            m4aSongNumStart(615);
        }
        NoteHit(e, &w->hitFrame, EmyLungeAttack(e, 35, 10, 14, 202, 32, 585, 24, 32, 16));
    } else {
        RunFlight(e, kFlight);
    }
    return u8(EmyUpdateCommonStates(e));
}
EMY_KIND_TASK(28, gTaskDescEmy28, "task_emy_28", Emy28Work);

// --- kind 15: the warping drainer ---------------------------------------------------------

static void task_emy_22_0(void* work, const void* arg) {
    FlyerInit(EmyOf(work), &sEmy22Def, arg);
    static_cast<Emy22Work*>(work)->counterPending = 0;
}
static u8 task_emy_22_1(void* work, Task*) {
    Emy22Work* w = static_cast<Emy22Work*>(work);
    EmyWork* e = &w->e;
    BtlObj* body = &e->actor;
    const BtlWork* b = gBtlWork;
    constexpr u64 kHidden = BTLOBJ_FLAG_INTANGIBLE | BTLOBJ_FLAG_CARD_USE_BLOCKED;
    // The draining lunge is chosen when there is HP to win back; at full HP the other lunge is
    // used.
    if (EmyUpdateReaction(e)) EmyTo(e, body->hp >= body->maxHp ? EMY22_STATE_LUNGE : EMY22_STATE_DRAIN_LUNGE);
    // Being hurt is noted here and answered on the first hover tick afterwards, so the hurt and
    // recovery states play out before the warp. Both tests look for stateTimer 0 and so must come
    // before EmyUpdateCommonStates can move the timer on.
    if (e->state == EMY_STATE_HURT && e->stateTimer == 0) w->counterPending = 1;
    if (e->state == EMY_STATE_HOVER && e->stateTimer == 0 && w->counterPending) {
        w->counterPending = 0;
        EmyTo(e, EMY22_STATE_WARP_OUT);
    }
    s32 tx, ty;
    switch (e->state) {
        case EMY22_STATE_WARP_OUT:
            if (e->stateTimer == 0) {
                EmyCommonAnim(e, 0, ANIM_FLAG_LOOP);
                body->flags |= kHidden;
                // In the two warp states stateTimer only marks that the set-up is done; steps does
                // the counting. Left at 0, the set-up would run again each tick and the warp would
                // never end.
                e->stateTimer = 1;
                e->steps = 20;
            }
            e->vz = 0;
            ApproachValue(&e->scaleX, 25, e->steps);
            // Tests before it decrements: steps goes 20 down to 1 and the change comes on the
            // twentieth tick, so ApproachValue is never handed a count of 0.
            if (e->steps-- <= 1) EmyTo(e, EMY22_STATE_WARP_IN);
            break;
        case EMY22_STATE_WARP_IN:
            if (e->stateTimer == 0) {
                EmyTarget(e, &tx, &ty);
                EmyFaceTarget(e, tx);
                EmyCommonAnim(e, 0, ANIM_FLAG_LOOP);
                // The + 1 makes both field limits possible results. The limits are whole pixels
                // and are scaled after the draw: 100 to 355 gives 256 possible columns. xMax must
                // not be below xMin.
                body->x = (b->xMin + s32(GetRandom() % u32(b->xMax - b->xMin + 1))) * kPx;
                body->y = (b->yMin + s32(GetRandom() % u32(b->yMax - b->yMin + 1))) * kPx;
                body->z = b->targetZ;
                e->scaleX = 25;
                e->stateTimer = 1;
                e->steps = 20;
                m4aSongNumStart(575);
            }
            e->vz = 0;
            if (e->steps > 0) {
                ApproachValue(&e->scaleX, 256, e->steps);
                e->steps--;
            }
            if (e->steps <= 0) {
                // The two flags set at the start of the warp out are cleared here and nowhere else
                // in this kind, so the enemy stays intangible and closed to cards through both
                // halves of the warp. Another way out of these states would have to clear them
                // too.
                body->flags &= ~kHidden;
                EmyTo(e, e->idleState);
            }
            break;
        case EMY22_STATE_DRAIN_LUNGE:
        case EMY22_STATE_LUNGE: {
            bool drain = e->state == EMY22_STATE_DRAIN_LUNGE;
            if (e->stateTimer == 0) {
                EmyTarget(e, &tx, &ty);
                EmyFaceTarget(e, tx);
            }
            // Sinks towards z 0 by a sixteenth of the remaining height per tick: 1 px from 16 px
            // up, less and less below that.
            body->z += (-body->z) >> 4;
            EmyOwnAnim(e, sEmy22AnimDefs, drain ? 0 : 1, 0);
            if (drain)
                EmyLungeAttack(e, 27, 14, 40, 191, 24, 529, 24, 0, 24);
            else
                EmyLungeAttack(e, 50, 19, 30, 192, 16, 529, 48, 0, 24);
            const BtlObj* player = b->actor;
            if (drain && player && (player->flags & BTLOBJ_FLAG_DAMAGE_PENDING)) {
                // Wins back an eighth of maximum HP, capped at the maximum. With 100 maximum the
                // gain is 12, so 95 becomes 100, not 107. The sum is made in 32 bits and narrowed
                // after the cap.
                s32 hp = body->hp + (body->maxHp >> 3);
                body->hp = s16(hp < body->maxHp ? hp : body->maxHp);
                CreateBtlPopTask(body, BTL_POP_RECOVER);
            }
            break;
        }
        default: break;
    }
    return u8(EmyUpdateCommonStates(e));
}
EMY_KIND_TASK(22, gTaskDescEmy22, "task_emy_22", Emy22Work);

// --- kind 16: diver and stabber ---------------------------------------------------------------

static void task_emy_23_0(void* work, const void* arg) {
    FlyerInit(EmyOf(work), &sEmy23Def, arg);
    static_cast<Emy23Work*>(work)->targetX = 0;
}
static u8 task_emy_23_1(void* work, Task*) {
    Emy23Work* w = static_cast<Emy23Work*>(work);
    EmyWork* e = &w->e;
    BtlObj* body = &e->actor;
    // The dive can cover ground along x, so it is taken from 50 px away or more; the stab reaches
    // only a box 30 px in front.
    if (EmyUpdateReaction(e)) EmyTo(e, EmyGapX(e) >= 50 * kPx ? EMY23_STATE_DIVE : EMY23_STATE_STAB);
    if (e->state == EMY23_STATE_STAB) {
        EmyOwnAnim(e, sEmy23AnimDefs, 1, 0);
        body->z += (-body->z) >> 2;
        if (EmyAnimFrame(e) == 3 && !EmyAnimDone(e)) EmyBox(e, 194, 30, 0, 16, 16, 4, 558);
        EmyCountOr(e, EmyAnimDone(e));
    } else if (e->state == EMY23_STATE_DIVE) {
        EmyOwnAnim(e, sEmy23AnimDefs, 0, 0);
        u16 frame = EmyAnimFrame(e);
        // The animation frame paces the dive: frames 0 to 2 climb towards 64 px up, 3 to 5 are the
        // attack, and from 6 on the enemy just plays out the animation.
        if (frame <= 2) {
            e->vz = 0;
            EmyMoveToward(&body->z, -64 * kPx, 3);
        } else if (frame <= 5 && !EmyAnimDone(e)) {
            if (frame == 3 && EmyFirstTick(e)) {
                e->vz = 512;
                s32 tx, ty;
                EmyTarget(e, &tx, &ty);
                // The target's x is fixed as the fall begins. The body then closes a sixteenth of
                // the distance per tick, so a target that moves away afterwards is not followed.
                w->targetX = tx;
            }
            // Touching the ground during the attack frames bounces the body up at about 4.4 px per
            // tick. A hit gives the same bounce below, so the dive turns upward either way.
            if (EmyOnGround(e)) e->vz = -1126;
            EmyMoveToward(&body->x, w->targetX, 4);
            if (ApplyAttackBox(193, body->x, body->y, body->z - 16 * kPx, 12, 16, 16)) {
                m4aSongNumStart(558);
                e->vz = -1126;
            }
        }
        EmyCountOr(e, frame >= 6 && EmyAnimDone(e));
    }
    return u8(EmyUpdateCommonStates(e));
}
EMY_KIND_TASK(23, gTaskDescEmy23, "task_emy_23", Emy23Work);

// --- kind 18: fire spitter and diver -------------------------------------------------------------

static void task_emy_26_0(void* work, const void* arg) {
    FlyerInit(EmyOf(work), &sEmy26Def, arg);
    RandomStartHeight(EmyOf(work));
}
static u8 task_emy_26_1(void* work, Task*) {
    EmyWork* e = EmyOf(work);
    BtlObj* body = &e->actor;
    if (EmyUpdateReaction(e)) EmyTo(e, EmyCoin() ? EMY26_STATE_FIRE : EMY26_STATE_DIVE_LUNGE);
    if (e->state == EMY26_STATE_DIVE_LUNGE) {
        EmyOwnAnim(e, sEmy26AnimDefs, 0, 0);
        u16 frame = EmyAnimFrame(e);
        if (frame <= 2) {
            e->vz = 0;
            // The height is relative to targetZ, 60 px above it, not a fixed level as in the dives
            // of kinds 12 and 20.
            EmyMoveToward(&body->z, gBtlWork->targetZ - 60 * kPx, 3);
        }
        // The fall is tied to the animation while the lunge beside it runs on its own delay of 32.
        // A change to the length of frames 0 to 2 shifts one against the other.
        if (frame == 3 && EmyFirstTick(e)) e->vz = 768;
        EmyLungeAttack(e, 32, 12, 20, 197, 40, 578, 20, 10, 10);
    } else if (e->state == EMY26_STATE_FIRE) {
        // stateTimer counts the steps here.
        e->vz = 0;
        switch (e->stateTimer) {
            case 0:
                EmyOwnAnim(e, sEmy26AnimDefs, 1, 0);
                e->stateTimer++;
                break;
            case 1:
                if (EmyAnimDone(e)) {
                    BgFxStartFire(1, body->x + EmyFront(e, 38), body->y, body->z - 32 * kPx, body->x + EmyFront(e, 100),
                                  body->y, 0, Flip(e), 198);
                    e->stateTimer++;
                }
                break;
            case 2:
            case 3:
                AnimChange(&e->anim, 1, 0);
                if (EmyAnimDone(e)) e->stateTimer++;
                break;
            default: EmyReturnToIdle(e); break;
        }
    }
    return u8(EmyUpdateCommonStates(e));
}
EMY_KIND_TASK(26, gTaskDescEmy26, "task_emy_26", EmyWork);

// --- kind 21: biter and bouncer ------------------------------------------------------------------

// Poses of the bounce: animation, dx, dy, dz (px).
static constexpr s8 kEmy29Poses[9][4] = {{0, -25, 5, -10}, {1, 25, 0, 0},    {2, -20, -5, -22},
                                         {3, 5, -17, -8},  {4, -5, 17, -16}, {5, 0, -17, 0},
                                         {6, 25, 0, -11},  {7, -25, 0, -4},  {8, 0, 0, 0}};

static void Emy29MoveToPose(Emy29Work* w) {
    EmyWork* e = &w->e;
    BtlObj* body = &e->actor;
    // w->state is the pose index and must be 0 to 8; steps is the number of ticks left and must be
    // above 0. The caller handles 0 before it gets here.
    const s8* p = kEmy29Poses[w->state];
    AnimChange(&e->anim, u16(p[0]), 0);
    // x and y are measured from the origin and z from 0, so the poses do not add up and the path
    // does not drift. The x offsets are not mirrored by facing: pose 1 is 25 px towards +x
    // whichever way the enemy looks.
    ApproachValue(&body->x, body->originX + p[1] * kPx, w->steps);
    ApproachValue(&body->y, body->originY + p[2] * kPx, w->steps);
    ApproachValue(&body->z, p[3] * kPx, w->steps);
    w->steps--;
}

static void task_emy_29_0(void* work, const void* arg) {
    Emy29Work* w = static_cast<Emy29Work*>(work);
    FlyerInit(&w->e, &sEmy29Def, arg);
    w->e.fxScale = 384;
    w->e.flags |= EMY_FLAG_DARK_DEATH;
    w->state = 0;
    w->steps = 0;
}
static u8 task_emy_29_1(void* work, Task*) {
    Emy29Work* w = static_cast<Emy29Work*>(work);
    EmyWork* e = &w->e;
    BtlObj* body = &e->actor;
    if (EmyUpdateReaction(e)) EmyTo(e, EmyGapX(e) >= 40 * kPx ? EMY29_STATE_BITE : EMY29_STATE_BOUNCE);
    if (e->state == EMY29_STATE_BITE) {
        EmyOwnAnim(e, sEmy29AnimDefs, 0, 0);
        e->vz = 0;
        // The height follows a wave that starts a quarter turn in and repeats after 128 ticks. The
        // index runs from 64 to 318 in steps of 2, so the table must reach beyond one turn of 256
        // entries.
        EmyMoveToward(&body->z, -16 * kPx - 16 * gSineTable[((e->stateTimer & 127) * 2) + 64], 2);
        // A hit cuts the bite off at once, without the rest of its 100 tick duration or its
        // recovery.
        if (EmyLungeAttack(e, 22, 100, 24, 203, 180, 577, 0, 0, 12) == EMY_LUNGE_HIT) EmyReturnToIdle(e);
    } else if (e->state == EMY29_STATE_BOUNCE) {
        if (e->stateTimer == 0) {
            EmyOwnAnim(e, sEmy29AnimDefs, 1, 0);
            w->state = 0;
            w->steps = 8;
            m4aSongNumStart(576);
        }
        bool done = false;
        // Each pose takes eight ticks of movement and one more to select the next, 81 ticks for
        // all nine. The index is 9 when the bounce ends and is set back to 0 when the next one
        // starts, before the table is read again.
        if (w->steps == 0) {
            if (++w->state > 8)
                done = true;
            else
                w->steps = 8;
        } else {
            Emy29MoveToPose(w);
        }
        EmyBox(e, 204, 0, 0, 12, 12, 12, 530);
        if (done)
            EmyReturnToIdle(e);
        else
            e->stateTimer++;
    }
    return u8(EmyUpdateCommonStates(e));
}
EMY_KIND_TASK(29, gTaskDescEmy29, "task_emy_29", Emy29Work);

// --- kind 22: own flight, bite and wall charge ---------------------------------------------------

static void task_emy_30_0(void* work, const void* arg) {
    FlyerInit(EmyOf(work), &sEmy30Def, arg);
    RandomStartHeight(EmyOf(work));
}

static void BiteApproachX(EmyWork* e, s32 tx) {
    BtlObj* body = &e->actor;
    // Aims for a point 20 px short of the target on the side the body is already on, so it does
    // not pass through. The facing is set after the step and turns towards the target; at equal x
    // the enemy goes right and faces left.
    EmyMoveToward(&body->x, body->x < tx ? tx - 20 * kPx : tx + 20 * kPx, 3);
    if (body->x >= tx)
        body->flags |= BTLOBJ_FLAG_FACING_LEFT;
    else
        body->flags &= ~BTLOBJ_FLAG_FACING_LEFT;
}

static u8 task_emy_30_1(void* work, Task*) {
    EmyWork* e = EmyOf(work);
    BtlObj* body = &e->actor;
    const BtlWork* b = gBtlWork;
    static constexpr FlightStates kFlight = {
        EMY30_STATE_FLY_START, EMY30_STATE_FLY_STOP, EMY30_STATE_FLY, sEmy30AnimDefs, 0, 1, 1};
    s32 tx, ty;
    // Read on every tick, before the state is chosen, because the approach, the bite and the
    // charge all follow the target's y as it moves.
    EmyTarget(e, &tx, &ty);
    if (EmyUpdateReaction(e)) EmyTo(e, EmyCoin() ? EMY30_STATE_CHARGE_WINDUP : EMY30_STATE_BITE_APPROACH);
    switch (e->state) {
        case EMY30_STATE_BITE_APPROACH:
            EmyOwnAnim(e, sEmy30AnimDefs, 2, 0);
            e->vz = 0;
            EmyMoveToward(&body->y, ty, 3);
            EmyMoveToward(&body->z, -64 * kPx, 3);
            BiteApproachX(e, tx);
            if (EmyAnimDone(e)) EmyTo(e, EMY30_STATE_BITE);
            break;
        case EMY30_STATE_BITE: {
            EmyOwnAnim(e, sEmy30AnimDefs, 3, ANIM_FLAG_LOOP);
            e->vz = 0;
            EmyMoveToward(&body->z, -32 * kPx, 3);
            EmyMoveToward(&body->y, ty, 4);
            BiteApproachX(e, tx);
            u16 frame = EmyAnimFrame(e);
            if ((frame == 1 || frame == 3) && EmyFirstTick(e)) {
                // Comes before the box of each bite, so that opponents can be hit again by the
                // next snap of the same looping animation.
                MakeOpponentsHittable();
                EmyBox(e, 205, 0, 0, 12, 12, 12, 577);
            }
            if (e->stateTimer < 100)
                e->stateTimer++;
            else
                EmyTo(e, EMY30_STATE_BITE_END);
            break;
        }
        case EMY30_STATE_BITE_END:
            EmyOwnAnim(e, sEmy30AnimDefs, 4, 0);
            e->vz = 0;
            if (EmyAnimDone(e)) EmyReturnToIdle(e);
            break;
        case EMY30_STATE_CHARGE_WINDUP:
            e->vz = 0;
            if (e->stateTimer == 0) {
                EmyOwnAnim(e, sEmy30AnimDefs, 5, 0);
                // Backs up to the wall on its own side, left for x up to 256 px, and faces away
                // from it, so the charge has the whole field ahead. e->x, otherwise the flight
                // destination, holds that wall's position.
                if (body->x <= 256 * kPx) {
                    body->flags &= ~BTLOBJ_FLAG_FACING_LEFT;
                    e->x = b->xMin * kPx;
                } else {
                    body->flags |= BTLOBJ_FLAG_FACING_LEFT;
                    e->x = b->xMax * kPx;
                }
            }
            EmyMoveToward(&body->x, e->x, 4);
            EmyMoveToward(&body->y, ty, 4);
            EmyMoveToward(&body->z, -8 * kPx, 4);
            // The charge waits for both the end of the windup animation and the field edge flag.
            // Counting up in the meantime keeps the set-up above from running again.
            if (EmyAnimDone(e) && (e->flags & EMY_FLAG_AT_FIELD_EDGE)) {
                EmyTo(e, EMY30_STATE_CHARGE);
                e->speed = 0;
            } else {
                e->stateTimer++;
            }
            break;
        case EMY30_STATE_CHARGE: {
            EmyOwnAnim(e, sEmy30AnimDefs, 6, ANIM_FLAG_LOOP);
            e->vz = 0;
            // Speeds up from 0 by 38 per tick, so after 20 ticks it moves 760, close to 3 px per
            // tick.
            e->speed += 38;
            EmyMoveToward(&body->y, ty, 4);
            EmyMoveToward(&body->z, -8 * kPx, 4);
            EmyBox(e, 206, 20, 0, 12, 12, 12, 584);
            EmyMoveFront(e, e->speed);
            // The charge ends within 32 px of the wall it is heading for, chosen by facing.
            // Nothing in this state may turn the enemy, or the test would look at the wall behind
            // it.
            bool passed = EmyFacingLeft(e) ? body->x < b->xMin * kPx + 32 * kPx : body->x > b->xMax * kPx - 32 * kPx;
            if (passed)
                EmyTo(e, EMY30_STATE_CHARGE_END);
            else
                e->stateTimer++;
            break;
        }
        case EMY30_STATE_CHARGE_END:
            EmyOwnAnim(e, sEmy30AnimDefs, 7, 0);
            e->vz = 0;
            // Brakes by half a pixel per tick while still sliding forward. A speed of 300 runs
            // 172, 44, 0; the test against 129 keeps it from going negative.
            e->speed = e->speed < 129 ? 0 : e->speed - 128;
            EmyMoveFront(e, e->speed);
            if (EmyAnimDone(e)) EmyReturnToIdle(e);
            break;
        default: RunFlight(e, kFlight); break;
    }
    return u8(EmyUpdateCommonStates(e));
}
EMY_KIND_TASK(30, gTaskDescEmy30, "task_emy_30", EmyWork);

// --- kind 23: the three-spell caster ---------------------------------------------------------------

static void task_emy_31_0(void* work, const void* arg) {
    Emy31Work* w = static_cast<Emy31Work*>(work);
    FlyerInit(&w->e, &sEmy31Def, arg);
    w->state = EMY31_PHASE_WINDUP;
    w->targetX = w->targetY = w->targetZ = 0;
}

static void Emy31Phase(Emy31Work* w, u32 phase) {
    // A cast has two levels: e->state names the spell and w->state the phase within it. stateTimer
    // restarts with each phase, since the phases do their set-up on tick 0.
    w->state = phase;
    w->e.stateTimer = 0;
}

static void Emy31Done(Emy31Work* w) {
    // The phase goes back to the windup before the return to idle, so that the next spell starts
    // from its beginning.
    w->state = EMY31_PHASE_WINDUP;
    EmyReturnToIdle(&w->e);
}

static void Emy31Run(Emy31Work* w) {
    EmyWork* e = &w->e;
    BtlObj* body = &e->actor;
    e->vz = 0;
    u32 spell = e->state;
    switch (w->state) {
        case EMY31_PHASE_WINDUP:
            if (e->stateTimer == 0) {
                // The spell's distance from the fire state is the animation index, so the order of
                // the spell states and of sEmy31AnimDefs must agree.
                EmyOwnAnim(e, sEmy31AnimDefs, u16(spell - EMY31_STATE_FIRE), 0);
                if (spell == EMY31_STATE_THUNDER) {
                    s32 tx, ty, tz;
                    // Thunder fixes its target, height included, as the windup starts. The bolt
                    // falls much later on that old position, which gives the target time to leave
                    // it.
                    EmyTarget(e, &tx, &ty, &tz);
                    w->targetX = u32(tx), w->targetY = u32(ty), w->targetZ = u32(tz);
                }
            }
            if (EmyAnimDone(e))
                Emy31Phase(w, EMY31_PHASE_CAST);
            else
                e->stateTimer++;
            break;
        case EMY31_PHASE_CAST:
            if (spell == EMY31_STATE_FIRE) {
                if (e->stateTimer == 0) {
                    AnimStart(&e->anim, 1, 0);
                    BgFxStartFire(1, body->x + EmyFront(e, 64), body->y, body->z, body->x + EmyFront(e, 200), body->y,
                                  0, Flip(e), 207);
                }
                // Fire moves on after tick 30 without asking whether the flames are gone; the end
                // phase does that waiting. Blizzard works the same way with 60 ticks.
                if (e->stateTimer < 30)
                    e->stateTimer++;
                else
                    Emy31Phase(w, EMY31_PHASE_FIRE_END);
            } else if (spell == EMY31_STATE_BLIZZARD) {
                if (e->stateTimer == 0) {
                    AnimStart(&e->anim, 1, ANIM_FLAG_LOOP);
                    BgFxStartBlizzard(1, body->x + EmyFront(e, 70), body->y, body->z, body->x + EmyFront(e, 100),
                                      body->y, 0, Flip(e), 208);
                }
                if (e->stateTimer <= 60)
                    e->stateTimer++;
                else
                    Emy31Phase(w, EMY31_PHASE_END);
            } else {
                if (e->stateTimer == 0) {
                    AnimStart(&e->anim, 1, 0);
                    e->steps = 0;
                }
                if (EmyAnimDone(e)) {
                    // steps marks the bolt as launched. The animation stays finished while the
                    // phase waits, so without the mark a new bolt would start each tick.
                    if (e->steps == 0) {
                        BgFxStartThunder(1, body->x + EmyFront(e, 22), body->y, body->z - 60 * kPx, s32(w->targetX),
                                         s32(w->targetY), s32(w->targetZ), 209);
                        e->steps = 1;
                    }
                    if (BgFxIsActive())
                        e->stateTimer++;
                    else
                        Emy31Phase(w, EMY31_PHASE_END);
                } else {
                    e->stateTimer++;
                }
            }
            break;
        case EMY31_PHASE_END:
        case EMY31_PHASE_FIRE_END:
            if (e->stateTimer == 0) AnimStart(&e->anim, 2, 0);
            // Thunder has already waited for its effect in the cast phase, so the closing
            // animation is all that remains. The other two spells may still have an effect
            // running.
            if (spell == EMY31_STATE_THUNDER) {
                if (EmyAnimDone(e))
                    Emy31Done(w);
                else
                    e->stateTimer++;
                break;
            }
            // Once animation 2 is over the common idle loop is shown until the effect ends. The id
            // test keeps this branch in use after that switch, when the loop no longer reports an
            // end; it relies on the idle animation having an id other than 2.
            if (EmyAnimDone(e) || e->anim.animId != 2) {
                EmyCommonAnim(e, 0, ANIM_FLAG_LOOP);
                if (BgFxIsActive())
                    e->stateTimer++;
                else
                    Emy31Done(w);
            } else {
                e->stateTimer++;
            }
            break;
        default: break;
    }
}

static u8 task_emy_31_1(void* work, Task*) {
    Emy31Work* w = static_cast<Emy31Work*>(work);
    EmyWork* e = &w->e;
    if (EmyUpdateReaction(e)) {
        EmyTo(e, EMY_STATE_KIND + EmyRandomMod(3));
        // A hit can pull the enemy out of a cast without passing through Emy31Done, leaving
        // w->state in a middle phase. Resetting it here keeps the new spell from starting halfway.
        w->state = EMY31_PHASE_WINDUP;
    }
    if (e->state >= EMY31_STATE_FIRE && e->state <= EMY31_STATE_THUNDER) Emy31Run(w);
    return u8(EmyUpdateCommonStates(e));
}
EMY_KIND_TASK(31, gTaskDescEmy31, "task_emy_31", Emy31Work);

// --- kind 27: thunder or long lunge ------------------------------------------------------------------

static void task_emy_41_0(void* work, const void* arg) { FlyerInit(EmyOf(work), &sEmy41Def, arg); }
static u8 task_emy_41_1(void* work, Task*) {
    Emy41Work* w = static_cast<Emy41Work*>(work);
    EmyWork* e = &w->e;
    BtlObj* body = &e->actor;
    if (EmyUpdateReaction(e)) EmyTo(e, EmyCoin() ? EMY41_STATE_THUNDER : EMY41_STATE_LUNGE);
    if (e->state == EMY41_STATE_LUNGE) {
        EmyOwnAnim(e, sEmy41AnimDefs, 0, 0);
        e->vz = 0;
        // Bobs about a level 16 px up. The index goes from 0 to 252 in steps of 4, one full wave
        // every 64 ticks.
        EmyMoveToward(&body->z, -16 * kPx + 16 * gSineTable[(e->stateTimer & 63) * 4], 2);
        EmyLungeAttack(e, 20, 99, 30, 216, 64, 545, 0, -16, 44);
    } else if (e->state == EMY41_STATE_THUNDER) {
        if (e->stateTimer == 0) {
            EmyOwnAnim(e, sEmy41AnimDefs, 1, 0);
            s32 tx, ty;
            EmyTarget(e, &tx, &ty);
            // The target's place is stored at the start and used when frame 4 begins, so the bolt
            // strikes where the target was, at z 0.
            w->targetX = u32(tx), w->targetY = u32(ty), w->targetZ = 0;
        }
        if (EmyAnimFrame(e) == 4 && EmyFirstTick(e) && !EmyAnimDone(e))
            BgFxStartThunder(1, body->x + EmyFront(e, 44), body->y, body->z, s32(w->targetX), s32(w->targetY), 0, 217);
        // Ends with the animation alone; unlike kind 3, this caster does not wait for its bolt to
        // finish.
        EmyCountOr(e, EmyAnimDone(e));
    }
    return u8(EmyUpdateCommonStates(e));
}
EMY_KIND_TASK(41, gTaskDescEmy41, "task_emy_41", Emy41Work);
