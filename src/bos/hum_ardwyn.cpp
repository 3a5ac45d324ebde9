// The blade opponent of battle 157 and the tutorial battles 179-184: it stands
// where it entered, faces the player, raises its weapon on the lesson's cue and
// answers the player's card 11 frames after the counter rule holds. The
// player's learned combinations are put away for the battle.
#include "bos/bos.h"
#include "bos/hum_tutor.h"
#include "bos_defs.h"
#include "btl/btl_phase.h"
#include "game_state.h"

namespace {

// These values index gHumArdwynAnimDefs, so their order must match that table.
enum ArdwynAnim : u16 { ANIM_STAND, ANIM_RAISE, ANIM_LOWER, ANIM_HELD, ANIM_HURT };
constexpr s16 kCardActionFrames = 81, kCounterDelay = 11, kHurtSkip = 8;

void Anim(ArdwynWork* w, u16 index, u16 flags) { HumSetAnim(&w->h, gHumArdwynAnimDefs, index, flags); }

// Both counter flags: the player's card is up in the card-break lesson.
void CounterRule(ArdwynWork* w) {
    constexpr u64 kBoth = BTL_FLAG_PLAYER_CARD_ACTION | BTL_FLAG_BONUS_CONDITION;
    // Comparing with the whole mask demands both bits, where a plain nonzero test would pass on
    // one.
    if ((gBtlWork->flags & kBoth) == kBoth) HumSetState(&w->h, HUM_ARDWYN_STATE_COUNTER);
}

void Idle(ArdwynWork* w) {
    HumWork* h = &w->h;
    if (gBtlWork->flags & BTL_FLAG_TUTORIAL_CARD_USED) {
        // gunbladeRaised lets the raise start once per cue. Later frames wait for it to finish
        // before the held loop, and the flag tells the branch below that there is a weapon to
        // lower.
        if (!w->gunbladeRaised) {
            Anim(w, ANIM_RAISE, 0);
            AnimReset(&h->anim);
            w->gunbladeRaised = 1;
        } else if (AnimIsFinished(&h->anim)) {
            Anim(w, ANIM_HELD, ANIM_FLAG_LOOP);
        }
    } else if (w->gunbladeRaised) {
        Anim(w, ANIM_LOWER, 0);
        AnimReset(&h->anim);
        w->gunbladeRaised = 0;
    } else if (AnimIsFinished(&h->anim)) {
        Anim(w, ANIM_STAND, ANIM_FLAG_LOOP);
    }
    CounterRule(w);
}

void Init(void* work, const void*) {
    ArdwynWork* w = static_cast<ArdwynWork*>(work);
    HumInit(&w->h, &gHumDefs[HUM_DEF_ARDWYN]);
    w->timer = 0;
    w->gunbladeRaised = 0;
    Anim(w, ANIM_STAND, ANIM_FLAG_LOOP);
    PlayerProgression* p = &gGameState.progression;
    // The saved values live only in this task's work, so Init and Destroy must stay paired. Until
    // Destroy runs, the game state shows no learned combinations.
    w->savedLearnedStocks = p->learnedStocks;
    w->savedLearnedStocks2 = p->learnedStocks2;
    p->learnedStocks = 0;
    p->learnedStocks2 = 0;
    // A lesson ends by its script, never by the teacher's defeat.
    if (gBtlWork->flags & BTL_FLAG_TUTORIAL) w->h.actor.flags |= BTLOBJ_FLAG_NO_DAMAGE;
}

u8 Update(void* work, Task*) {
    ArdwynWork* w = static_cast<ArdwynWork*>(work);
    HumWork* h = &w->h;
    BtlObj* body = &h->actor;
    GetEnemyTargetPosition(body, &h->targetX, &h->targetY, &h->targetZ);
    // The state is set before the switch, so the first frame of the card action is already counted
    // in this update.
    if (HumUpdateReaction(h) == BTL_REACTION_CARD_ACTION) HumSetState(h, HUM_ARDWYN_STATE_CARD_ACTION);
    HumFaceTarget(h, 1);
    if (w->timer > 0) w->timer--;
    switch (h->state) {
        case HUM_STATE_IDLE: Idle(w); break;
        // The rule is also tested during recovery, so an answer need not wait for the return to
        // idle.
        case HUM_STATE_HURT_RECOVER: CounterRule(w); break;
        case HUM_STATE_HURT:
            if (h->stateTimer == 0) {
                ClearBtlObjActionFlags(body);
                Anim(w, ANIM_HURT, 0);
                // Moving the timer from 0 to 8 skips the start of the hurt state and takes it out
                // of the zero test above.
                h->stateTimer = kHurtSkip;
            }
            break;
        case HUM_STATE_ENTER: Anim(w, ANIM_STAND, ANIM_FLAG_LOOP); break;
        case HUM_ARDWYN_STATE_CARD_ACTION:
            // Starting from 0, the timer reaches 80 after 80 frames, and the 81st clears the
            // action flags and returns to idle.
            if (h->stateTimer >= kCardActionFrames - 1) {
                ClearBtlObjActionFlags(body);
                HumSetState(h, HUM_STATE_IDLE);
            } else {
                h->stateTimer++;
            }
            break;
        case HUM_ARDWYN_STATE_COUNTER:
            // CounterRule is not called in this state, so the count cannot restart itself. Ten
            // frames count up and the eleventh presses the card key.
            if (h->stateTimer >= kCounterDelay - 1) {
                // The key is added with OR to the shared key word, which keeps the other keys set
                // there.
                gBtlWork->dorranKeys |= DORRAN_KEY_USE_CARD;
                HumSetState(h, HUM_STATE_IDLE);
            } else {
                h->stateTimer++;
            }
            break;
        default:
            Anim(w, ANIM_HELD, ANIM_FLAG_LOOP);
            HumFaceTarget(h, 1);
            break;
    }
    body->flags &= ~BTLOBJ_FLAG_HURT;
    // Knock-back, gravity and push-out never move the teacher.
    s32 x = body->x, y = body->y, z = body->z;
    u8 alive = HumUpdate(h);
    body->x = x, body->y = y, body->z = z;
    // The collider holds its own position, so it must be put back along with the body or hits
    // would be tested elsewhere.
    ColliderSetPosition(&body->collider, x, y, z);
    return alive;
}

// The cast treats the work as a HumWork, which holds only while h is the first member of
// ArdwynWork.
void Draw(void* work) { HumDraw(static_cast<HumWork*>(work)); }

void Destroy(void* work) {
    ArdwynWork* w = static_cast<ArdwynWork*>(work);
    PlayerProgression* p = &gGameState.progression;
    // The restore overwrites both fields, so a change made to them during the battle is lost.
    p->learnedStocks = w->savedLearnedStocks;
    p->learnedStocks2 = w->savedLearnedStocks2;
    HumReleaseResources(&w->h);
}

}  // namespace

extern const TaskDesc gTaskDescHumArdwyn = {"task_hum_ardwyn", Init, Update, Draw, Destroy, sizeof(ArdwynWork)};
