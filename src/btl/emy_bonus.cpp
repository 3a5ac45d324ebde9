// The magic-request bonus enemy (kind 6): it asks for one element and leaves a
// prize when that element hits it.
#include <cstdint>

#include "asset_addresses.h"
#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/btl_form.h"
#include "btl/btl_phase.h"
#include "btl/btl_prize.h"
#include "btl/emy_kind.h"
#include "btl/emy_kinds.h"
#include "engine_math.h"
#include "game_state.h"
#include "lib/m4a.h"
#include "main.h"
#include "player_progression.h"


namespace {

// World units in one pixel; positions are kept in these finer units, while heights and box sizes
// are in pixels.
constexpr s32 kPx = EMY_PX;

}  // namespace

// --- kind 6: the magic-request bonus enemy --------------------------------------------------

// A prize pickup's argument (its owner's BtlPrizeSrc layout).
struct EmyPrizeSrc {
    s32 x, y, z;
    // The start of this record is handed over as a raw pointer, so the order and width of the
    // fields must stay in step with the prize's own type.
    u16 kind;
    u16 noTimeout;
    u8 reserved[10];
};
#define EMY_PRIZE_HP_3 1
#define EMY07_JOURNAL_FLAG 110

static void task_emy_07_0(void* work, const void* arg) {
    Emy07Work* w = static_cast<Emy07Work*>(work);
    EmyInit(&w->e, &sEmy07Def, EmyObjOf(arg));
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
    // The flags are a bit mask, so a hit that carries several elements counts as right if the
    // requested one is among them. A hit outside a request state matches no line and is wrong.
    u32 hit = u32(body->hitFlags);
    bool right = (before == EMY07_STATE_REQUEST_FIRE && (hit & ATTACK_FLAG_ELEMENT_FIRE)) ||
                 (before == EMY07_STATE_REQUEST_BLIZZARD && (hit & ATTACK_FLAG_ELEMENT_BLIZZARD)) ||
                 (before == EMY07_STATE_REQUEST_THUNDER && (hit & ATTACK_FLAG_ELEMENT_THUNDER));
    if (right) {
        ClearBtlObjActionFlags(body);
        EmyTo(e, EMY07_STATE_SATISFIED);
        w->thunderRequested = before == EMY07_STATE_REQUEST_THUNDER;
    } else {
        EmyTo(e, EMY07_STATE_WRONG_HIT);
    }
    // Whichever reaction was entered, the body leaves with full hp and a working collider, ready
    // for the next state.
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
            // Rolls once per frame, about once a second on average. The three request states must
            // stay consecutive, because a random 0 to 2 is added to the first.
            if (EmyOneIn(60))
                EmyTo(e, EMY07_STATE_REQUEST_FIRE + EmyRandomMod(3));
            else
                e->stateTimer++;
            break;
        case EMY07_STATE_REQUEST_FIRE:
        case EMY07_STATE_REQUEST_BLIZZARD:
        case EMY07_STATE_REQUEST_THUNDER:
            // Maps fire, blizzard and thunder to animations 3, 4 and 5.
            EmyOwnAnim(e, sEmy07AnimDefs, u16(3 + e->state - EMY07_STATE_REQUEST_FIRE), ANIM_FLAG_LOOP);
            if (e->stateTimer < 300)
                e->stateTimer++;
            else
                EmyTo(e, EMY07_STATE_IDLE);
            break;
        case EMY07_STATE_SATISFIED:
            EmyOwnAnim(e, sEmy07AnimDefs, w->thunderRequested ? 2 : 1, 0);
            // The timer serves as a latch here: sound and intangibility are set once, and further
            // hits are shut out while the animation plays.
            if (e->stateTimer == 0) {
                m4aSongNumStart(561);
                e->stateTimer = 1;
                body->flags |= BTLOBJ_FLAG_INTANGIBLE;
            }
            // A count of 2 means this is the third success. Prizes then pour out on each tenth
            // frame until the animation ends. Up is negative z, so subtracting the height starts
            // them at its top.
            if (w->successCount == 2 && gFrameCounter % 10 == 0) {
                EmyPrizeSrc src = {body->x, body->y, body->z - body->height * kPx, EMY_PRIZE_HP_3, 0, {}};
                TaskCreate(BtlPool(BTL_POOL_ACTORS), &gTaskDescBtlPrize, &src);
            }
            if (EmyAnimDone(e)) {
                // Successes go 1, 2, 3. The first two return it to idle and make it hittable
                // again; the third leaves it intangible, marks the reward and sends it off.
                w->successCount++;
                e->stateTimer = 0;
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
                // Both the third success and a wrong hit end here, and the flag is what tells them
                // apart. The drops come before the return, while the body still exists.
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
    // The request has to be remembered now, because the reaction below may replace it with a hurt
    // state.
    u32 before = e->state;
    // It cannot be worn down.
    body->hp = 32767;
    if (EmyUpdateReaction(e)) EmyReturnToIdle(e);
    // The inflated value stands only during the reaction, so the rest of the frame sees normal hp.
    body->hp = body->maxHp;
    // The judge always moves to a state of this kind, so one hit is judged once and the new state
    // runs in the same frame.
    if (e->state == EMY_STATE_HURT || e->state == EMY_STATE_DEFEATED || e->state == EMY_STATE_GRAVITY_SQUASH)
        Emy07Judge(w, before);
    if (e->state >= EMY_STATE_KIND && !Emy07Run(w)) return 0;
    return u8(EmyUpdateCommonStates(e));
}
EMY_KIND_TASK(07, gTaskDescEmy07, "task_emy_07", Emy07Work);
