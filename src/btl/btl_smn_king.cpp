// The king summon: drops from above, flashes over the whole arena and heals
// the main player actor, refilling its cards by level.
#include "btl/btl_attack.h"
#include "btl/btl_smn_common.h"
#include "card/card_request.h"
#include "fade.h"

// Hangs in the air while growing in, then falls, strikes once on a chosen animation tick, waits
// and shrinks away. The screen fade spans several states: landing starts it and the end of the
// wait undoes it. The attack, sound, heal and card request all hang on that one tick, so they
// happen together.
#define KING_START_LIFT 0x4000
#define KING_GRAVITY 51
#define KING_FLASH_FRAME 5
#define KING_FLASH_TIMER 3
#define KING_WAIT_FRAMES 61

static constexpr SmnAnimSet kKingSets[] = {{0x09F594F8, 0x09F59518, 0x088E03C0}};
static constexpr SmnAnimEntry kKingEntries[] = {{0, 0}, {0, 1}, {0, 2}};
static constexpr SmnArt kKingArt = {0x0954B2E4, kKingSets, kKingEntries, 3};

// True on the frame it lands.
static bool SmnKingApplyGravity(SmnKingWork* w) {
    BtlObj* b = &w->body;
    w->vz += KING_GRAVITY;
    b->z += s32(w->vz);
    if (b->z < b->groundZ) return false;
    b->z = b->groundZ;
    w->vz = 0;
    return true;
}

// The flash's heal of the main player actor and the card refill it posts.
static void Heal(const SmnKingWork* w) {
    // Taken from the battle work, not from the summon's side. With no actor, neither the heal nor
    // the card request happens.
    BtlObj* actor = gBtlWork->actor;
    if (!actor) return;
    s32 amount;
    switch (w->variant) {
        case SUMMON_LEVEL_SINGLE:
            // Whole-number division: a max of 94 gives 18.
            amount = actor->maxHp / 5;
            RequestKeldanKingReload0();
            break;
        case SUMMON_LEVEL_PAIR:
            amount = actor->maxHp / 2;
            RequestKeldanKingReload1();
            break;
        // Any level other than single and pair gets the full heal and the third reload request.
        default:
            amount = actor->maxHp;
            RequestKeldanKingReload2();
            break;
    }
    const s32 hp = actor->hp + amount;
    CreateBtlPopTask(actor, BTL_POP_RECOVER);
    // Summed in 32 bits and capped before narrowing: 60 + 47 with a max of 94 gives 94.
    actor->hp = s16(hp > actor->maxHp ? actor->maxHp : hp);
}

static void task_smn_king_0(void* work, const void* arg) {
    SmnKingWork* w = static_cast<SmnKingWork*>(work);
    if (!SmnCreate(w, arg, &kKingArt, {false, 1, true, 0})) return;
    w->body.z -= KING_START_LIFT;
    // The fall measures its landing against this floor; the update makes no bounds call of its own
    // that would set another.
    w->body.groundZ = 0;
    w->scale = SMN_START_SCALE;
}

static u8 task_smn_king_1(void* work, Task*) {
    SmnKingWork* w = static_cast<SmnKingWork*>(work);
    if (SmnDismissed(w)) return 0;
    BtlObj* b = &w->body;
    BtlMapFollowPosition(b->x, b->y, b->z);
    switch (w->state) {
        case SMN_KING_STATE_APPEAR:
            // No gravity acts until growing in is done, so the king keeps its starting height
            // until then.
            if (SmnAppear(w, &w->scale, SMN_APPEAR_STEPS)) SmnSetState(w, SMN_KING_STATE_FALL);
            break;
        case SMN_KING_STATE_FALL:
            if (w->stateTimer == 0) SmnPlay(&kKingArt, &w->anim, w->tiles, 1, ANIM_FLAG_LOOP);
            if (SmnKingApplyGravity(w)) {
                FadeToAmount(0, gBtlWork->fadeAmount, 8);
                SmnSetState(w, SMN_KING_STATE_FLASH);
            }
            break;
        case SMN_KING_STATE_FLASH:
            if (w->stateTimer == 0) SmnPlay(&kKingArt, &w->anim, w->tiles, 2, 0);
            // The frame number alone can hold for several updates, which would repeat the heal;
            // matching the timer as well narrows it to one tick.
            if (w->anim.frame == KING_FLASH_FRAME && w->anim.timer == KING_FLASH_TIMER && !AnimIsFinished(&w->anim)) {
                BgFxStartFlash(b->x, b->y, b->z - 4864);
                ApplyAttackBox(3, b->x, b->y, b->z, 256, 256, 256);
                m4aSongNumStart(627);
                Heal(w);
            }
            if (AnimIsFinished(&w->anim)) SmnSetState(w, SMN_KING_STATE_WAIT);
            break;
        case SMN_KING_STATE_WAIT:
            // The timer starts at 0, so 60 is the 61st frame.
            if (w->stateTimer >= KING_WAIT_FRAMES - 1) {
                FadeToOriginal(0, 8);
                SmnSetState(w, SMN_KING_STATE_VANISH);
            }
            break;
        case SMN_KING_STATE_VANISH:
            if (SmnVanish(w, &w->scale, SMN_APPEAR_STEPS)) return 0;
            break;
    }
    SmnEndFrame(w);
    return 1;
}

static void task_smn_king_2(void* work) {
    SmnKingWork* w = static_cast<SmnKingWork*>(work);
    SmnDraw(w, w->scale);
}

static void task_smn_king_3(void* work) { SmnDestroy(static_cast<SmnKingWork*>(work)); }

extern const TaskDesc gTaskDescSmnKing = {"task_smn_king", task_smn_king_0, task_smn_king_1,
                                          task_smn_king_2, task_smn_king_3, sizeof(SmnKingWork)};
