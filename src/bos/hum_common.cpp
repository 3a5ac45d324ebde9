// The humanoid opponents' frame: set-up and release, the reaction table, the
// common states with the defeat shows, physics and the card move (drawing in
// hum_draw.cpp, movement and reach in hum_move.cpp).
#include "bos/hum_common.h"

#include <cstdint>

#include "asset_addresses.h"
#include "btl/btl_effect.h"
#include "btl/btl_phase.h"
#include "btl/btl_prize.h"
#include "btl/emy_common.h"
#include "btl/prize_card.h"
#include "card/card_battle.h"
#include "card/card_request.h"
#include "card/card_sleight.h"
#include "engine_math.h"
#include "fade.h"
#include "lib/m4a.h"
#include "main.h"
#include "port/harness.h"
#include "port/port.h"
#include "random.h"

namespace {

// Carries a humanoid opponent from its entrance to its prizes. HumInit sets up the work block and
// links the body to the battle; after that a frame applies the reaction to hits first, then runs
// the common state and then physics, and HumReleaseResources takes the links away again.
// HumUpdateReaction has to come before HumUpdate, as it saves the position that physics restores
// under bind. States share one timer that HumSetState zeroes, so timer 0 marks the entry frame. An
// update result of 0 means the prizes have dropped and the task should end.
constexpr s32 kPx = 256;
// These counts include the frame with timer 0, so the states compare with the count minus one: 11
// hurt frames are timers 0 to 10.
constexpr s16 kHurtFrames = 11, kEnterFrames = 101, kDefeatShowFrames = 152;
constexpr s16 kCardBrokenFrames = 60, kHealAt = 40, kGravityFlatFrames = 46, kItemEffectAt = 23;
constexpr s32 kFriction = 17, kPrizeCardZ = -70 * kPx;
constexpr u16 kSongHumDefeat = 526, kSongPrizes = 527;

// clang-format off
const char* const kStateNames[HUM_STATE_OWN] = {
    "IDLE",         "HURT",        "HURT_RECOVER", "DEFEATED", "DEFEAT_EFFECT",   "DROP_PRIZES", "BOSS_DEATH",
    "BOSS_DEATH_FLASH", "MOVE",    "CARD_BROKEN",  "HEALED",   "STUNNED",         "ENTER",       "STOPPED",
    "GRAVITY",      "GRAVITY_FLAT", "GRAVITY_RECOVER", "RELOAD", "USE_ITEM",
};
// clang-format on

const void* RomPtr(u32 address) { return reinterpret_cast<const void*>(uintptr_t(address)); }

bool FacingLeft(const HumWork* w) { return w->actor.flags & BTLOBJ_FLAG_FACING_LEFT; }

// The task whose work block this is, for the trace lines.
const char* TaskNameOf(const void* work) {
    if (!gBtlWork) return "?";
    const TaskPool* p = &gBtlWork->taskPools[BTL_POOL_ACTORS];
    for (Task* t = static_cast<Task*>(ListPoolFirst(&p->head)); t; t = static_cast<Task*>(ListPoolNext(&t->node)))
        if (t->work.get() == work) return GetTaskName(t);
    return "?";
}

void FollowCamera(HumWork* w) { BtlMapFollowPosition(w->actor.x, w->actor.y, w->actor.z); }

// The height is fixed at 70 pixels above the ground whatever the body's own z is; negative z is
// up.
void PrizeCard(const HumWork* w) {
    const s32 pos[3] = {w->actor.x, w->actor.y, kPrizeCardZ};
    CreateBossPrizeCardTask(BtlPool(BTL_POOL_ACTORS), pos);
}


// --- common states ---------------------------------------------------------

void StateHurt(HumWork* w) {
    BtlObj* body = &w->actor;
    if (w->stateTimer == 0) AnimReset(&w->anim);
    if (w->stateTimer < kHurtFrames - 1) {
        w->stateTimer++;
        return;
    }
    ClearBtlObjActionFlags(body);
    HumSetState(w, HUM_STATE_HURT_RECOVER);
    bool right = w->targetX > body->x;
    // True when he faces away from the target. A target at exactly his own x counts as being on
    // the left.
    bool turn = FacingLeft(w) ? right : !right;
    if (turn && GetRandom() % 3 == 0) {
        if (right)
            body->flags &= ~BTLOBJ_FLAG_FACING_LEFT;
        else
            body->flags |= BTLOBJ_FLAG_FACING_LEFT;
    }
    // He gets one chance in three of a card decision straight out of the hurt, with a fixed reach
    // box instead of the battle's params.
    HumChooseCardAction(w, 3, 64, 64, 32);
}

void StateDefeated(HumWork* w) {
    BtlObj* body = &w->actor;
    BtlWork* b = gBtlWork;
    if (w->stateTimer == 0) {
        BeginBossDefeat(body);
        if (!(w->flags & HUM_FLAG_BOSS_DEATH)) m4aSongNumStart(kSongHumDefeat);
        SetBattleZoom(1, 256, b->x, b->y);
    }
    // The timer keeps counting while the fade runs, so the entry block above, with its song and
    // zoom, does not run a second time.
    if (FadeIsActive()) {
        FollowCamera(w);
        w->stateTimer++;
        return;
    }
    HumSetState(w, (w->flags & HUM_FLAG_BOSS_DEATH) ? HUM_STATE_BOSS_DEATH : HUM_STATE_DEFEAT_EFFECT);
}

// The defeat shows' shared first frame and their held frames; true when they have run out.
bool StepDefeatShow(HumWork* w, void (*start)(s32, s32)) {
    BtlObj* body = &w->actor;
    if (w->stateTimer == 0) {
        // Screen height is y plus z, and the centre height is taken off so that the effect opens
        // on the middle of the body, not at the feet.
        start(body->x, body->y + body->z - s32(body->centerHeight) * kPx);
        FadeToAmount(FADE_MODE_BLACK, gBtlWork->fadeAmount, 8);
    }
    FollowCamera(w);
    // Physics adds gravity after the state has run, so clearing the speed each frame keeps a body
    // that was beaten in the air hanging where it is.
    w->vz = 0;
    if (w->stateTimer >= kDefeatShowFrames - 1) return true;
    w->stateTimer++;
    return false;
}

// Runs for a single frame, because RunCommonState returns 0 right after it.
void DropPrizes(HumWork* w) {
    FadeStartIn(FADE_MODE_ADD_WHITE, 60);
    FadeLock();
    m4aSongNumStart(kSongPrizes);
    gBtlWork->flags |= BTL_FLAG_STOP_BGFX;
    EndBossDefeat();
    DropBossPrizes(&w->actor);
    PrizeCard(w);
}

void BossDeathFlashEnd(HumWork* w) {
    EndBossDefeat();
    // The clamp comes before the drops because both the prizes and the prize card take their place
    // from the body's position.
    ClampBattlePosition(&w->actor.x, &w->actor.y, w->boundsMargin - 8, -16);
    DropBossPrizes(&w->actor);
    PrizeCard(w);
}

void StateHealed(HumWork* w) {
    BtlObj* body = &w->actor;
    if (w->stateTimer == 0) {
        w->scaleX = w->scaleY = 256;
        body->vx = body->vy = 0;
        w->vz = 0;
    }
    w->vz = 0;
    if (w->stateTimer == kHealAt) {
        CreateBtlPopTask(body, BTL_POP_RECOVER);
        // Subtracting a negative damage raises the hit points: hp 90 with damage -30 gives 120,
        // which a maxHp of 100 cuts back to 100.
        s32 hp = body->hp - body->damage;
        body->hp = s16(hp < body->maxHp ? hp : body->maxHp);
        HumReturnToIdle(w);
        return;
    }
    w->stateTimer++;
}

void StateStunned(HumWork* w) {
    BtlObj* body = &w->actor;
    if (w->stateTimer == 0) AnimReset(&w->anim);
    w->stateTimer++;
    // Once the stun animation has played out he can be hit again, although the stun itself may
    // last longer.
    if (AnimIsFinished(&w->anim)) body->flags &= ~(BTLOBJ_FLAG_HIT_LOCKED | BTLOBJ_FLAG_HURT);
    // Takes 6 off in about one frame of three, an average of 2 a frame; on this alone the 360 set
    // by a warp would last about 180 frames.
    if (GetRandom() % 3 == 0) body->badStatusTimer = s16(body->badStatusTimer - 6);
    // The state does not end the stun itself; it leaves as soon as the status has changed to
    // something else.
    if (body->badStatus != BAD_STATUS_STUN) HumReturnToIdle(w);
}

void StateGravity(HumWork* w) {
    BtlObj* body = &w->actor;
    if (w->stateTimer == 0) {
        AnimReset(&w->anim);
        ColliderSetDisabled(&body->collider, 1);
        body->flags |= BTLOBJ_FLAG_INTANGIBLE;
        // Slams him down at 4 pixels a frame; physics stops him at z 0.
        w->vz = 1024;
        body->vx = body->vy = 0;
        w->steps = 10;
    }
    ApproachValue(&w->scaleY, 64, w->steps);
    // Steps runs from 10 down to 1 over timers 0 to 9, so the last frame closes the remaining gap,
    // and it stops at 1 to keep zero from being passed as a step count.
    if (w->steps > 1) w->steps--;
    if (w->stateTimer >= 9)
        HumSetState(w, HUM_STATE_GRAVITY_FLAT);
    else
        w->stateTimer++;
}

void StateGravityRecover(HumWork* w) {
    BtlObj* body = &w->actor;
    if (w->stateTimer == 0) {
        // The collider returns on the first frame of the recovery, but the intangible flag stays
        // until the body has its full height back.
        ColliderSetDisabled(&body->collider, 0);
        w->steps = 10;
    }
    ApproachValueHalfSteps(&w->scaleY, 256, w->steps);
    if (w->steps > 1) w->steps--;
    if (w->stateTimer >= 9) {
        body->flags &= ~BTLOBJ_FLAG_INTANGIBLE;
        HumReturnToIdle(w);
    } else {
        w->stateTimer++;
    }
}

void StateUseItem(HumWork* w) {
    BtlObj* body = &w->actor;
    if (w->stateTimer == kItemEffectAt) BgFxStartPotion(body->x, body->y, body->z - s32(body->height) * kPx + 48 * kPx);
    // The strict comparison leaves the frame that starts the effect out of the poll; from then on
    // the item waits for the effect to finish before its request is made.
    if (w->stateTimer > kItemEffectAt && !BgFxIsActive()) {
        static void (*const kRequests[])() = {RequestDorranPotion, RequestDorranHiPotion,  RequestDorranMegaPotion,
                                              RequestDorranEther,  RequestDorranMegaEther, RequestDorranElixir};
        // The index comes from HumTakeCardMove as the distance from the first item move, so 0 is
        // the Potion and 5 the Elixir; a higher index falls to the Grandtonic.
        if (w->itemIndex < 6)
            kRequests[w->itemIndex]();
        else
            RequestDorranGrandtonic();
        HumReturnToIdle(w);
        return;
    }
    w->stateTimer++;
}

// Returns 0 when the task ends.
u8 RunCommonState(HumWork* w) {
    BtlObj* body = &w->actor;
    switch (w->state) {
        case HUM_STATE_IDLE:
            // A card action or a defeat sets this flag; back in idle, colliders may push him
            // again.
            w->flags &= ~HUM_FLAG_PASS_THROUGH;
            if (IsDorranReloadCardSelected()) HumSetState(w, HUM_STATE_RELOAD);
            break;
        case HUM_STATE_HURT: StateHurt(w); break;
        case HUM_STATE_HURT_RECOVER:
            if (AnimIsFinished(&w->anim)) HumSetState(w, HUM_STATE_IDLE);
            break;
        case HUM_STATE_DEFEATED: StateDefeated(w); break;
        case HUM_STATE_DEFEAT_EFFECT:
            if (StepDefeatShow(w, BgFxStartHumDefeat)) HumSetState(w, HUM_STATE_DROP_PRIZES);
            break;
        case HUM_STATE_DROP_PRIZES: DropPrizes(w); return 0;
        case HUM_STATE_BOSS_DEATH:
            if (StepDefeatShow(w, BgFxStartBossDeath)) {
                BgFxStartBossDeathFlash();
                HumSetState(w, HUM_STATE_BOSS_DEATH_FLASH);
            }
            break;
        case HUM_STATE_BOSS_DEATH_FLASH:
            FollowCamera(w);
            if (BgFxIsActive()) {
                w->stateTimer++;
                break;
            }
            BossDeathFlashEnd(w);
            return 0;
        case HUM_STATE_CARD_BROKEN:
            // Both conditions must hold: an animation that ends at frame 30 still leaves him open
            // until the timer has passed 60.
            if (AnimIsFinished(&w->anim) && w->stateTimer > kCardBrokenFrames)
                HumReturnToIdle(w);
            else
                w->stateTimer++;
            break;
        case HUM_STATE_HEALED: StateHealed(w); break;
        case HUM_STATE_STUNNED: StateStunned(w); break;
        case HUM_STATE_ENTER:
            if (w->stateTimer >= kEnterFrames - 1)
                HumSetState(w, HUM_STATE_IDLE);
            else
                w->stateTimer++;
            break;
        case HUM_STATE_STOPPED:
            if (body->badStatus != BAD_STATUS_STOP) {
                HumSetState(w, HUM_STATE_IDLE);
                ClearBtlObjActionFlags(body);
            }
            break;
        case HUM_STATE_GRAVITY: StateGravity(w); break;
        case HUM_STATE_GRAVITY_FLAT:
            // Gravity that takes the last hit points also comes through here, so the defeat waits
            // until the flattened pose has been held for its 46 frames.
            if (w->stateTimer >= kGravityFlatFrames - 1)
                HumSetState(w, body->hp <= 0 ? HUM_STATE_DEFEATED : HUM_STATE_GRAVITY_RECOVER);
            else
                w->stateTimer++;
            break;
        case HUM_STATE_GRAVITY_RECOVER: StateGravityRecover(w); break;
        case HUM_STATE_RELOAD:
            // The charge is requested anew each frame while the reload card stays selected; a
            // press that moves the selection on ends the state.
            if (IsDorranReloadCardSelected())
                SetDorranReloadCharging();
            else
                HumSetState(w, HUM_STATE_IDLE);
            w->stateTimer++;
            break;
        case HUM_STATE_USE_ITEM: StateUseItem(w); break;
        default: break;  // MOVE and the opponent's own states move in its own code
    }
    return 1;
}

void StepFriction(s32* pos, s32* v) {
    if (*v == 0) return;
    *pos += *v;
    // The position moves by the old speed before the speed drops, and the speed never crosses
    // zero: 40 moves 40, 23 and 6, 69 units in all, and then rests.
    if (*v > 0)
        *v = *v > kFriction ? *v - kFriction : 0;
    else
        *v = *v < -kFriction ? *v + kFriction : 0;
}

void Physics(HumWork* w) {
    BtlObj* body = &w->actor;
    // A stopped body skips gravity, pushes and animation, but friction, the field bounds, the
    // child tasks and the collider update still run.
    bool stopped = body->badStatus == BAD_STATUS_STOP;
    if (!stopped) {
        body->z += w->vz;
        w->vz += gBtlWork->gravity;
        // The ground is z 0 and the air is negative, so a positive z means he has sunk through the
        // floor and is set back on it.
        if (body->z > 0) body->z = 0, w->vz = 0;
        const Collider* c = &body->collider;
        const Collider* other = c->other;
        if (c->colliding && !(w->flags & HUM_FLAG_PASS_THROUGH) &&
            !(other && (other->flags & COLLIDER_FLAG_PASS_THROUGH))) {
            // Only half of the push is applied in a frame, so overlapping bodies slide apart over
            // several frames instead of jumping.
            body->x += c->pushX >> 1;
            body->y += c->pushY >> 1;
        }
    }
    StepFriction(&body->x, &body->vx);
    StepFriction(&body->y, &body->vy);
    if (!(w->flags & HUM_FLAG_IGNORE_BOUNDS)) {
        switch (ClampBattlePosition(&body->x, &body->y, w->boundsMargin, 0)) {
            case BATTLE_EDGE_TOP:
            case BATTLE_EDGE_BOTTOM:
                // He rebounds from the edge at half speed: a vy of 200 becomes -100. The edge flag
                // stays on only while the clamp still reports an edge.
                body->vy = -(body->vy >> 1);
                w->flags |= HUM_FLAG_AT_FIELD_EDGE;
                break;
            case BATTLE_EDGE_LEFT:
            case BATTLE_EDGE_RIGHT:
                body->vx = -(body->vx >> 1);
                w->flags |= HUM_FLAG_AT_FIELD_EDGE;
                break;
            default: w->flags &= ~HUM_FLAG_AT_FIELD_EDGE; break;
        }
    }
    if (!stopped) {
        w->gfx = AnimUpdate(&w->anim);
        HumSubUpdateAnimation(w->sub);
        HumSubUpdateAnimation(w->sub2);
        // Bind undoes the horizontal movement of this frame, whether from speed, push or clamp, by
        // going back to the position saved in HumUpdateReaction. Height and animation carry on.
        if (body->badStatus == BAD_STATUS_BIND) {
            body->x = body->prevX;
            body->y = body->prevY;
        }
    }
    TaskPoolUpdate(&w->tasks);
    // Comes last so that the collider takes the position after the push, friction, clamp and bind.
    ColliderSetPosition(&body->collider, body->x, body->y, body->z);
}

// The opponent and hit points of the last hp trace line.
const HumWork* sTraceWork;
s16 sTraceHp;

}  // namespace

// Setting the state he is already in still restarts the timer; only the trace line is skipped.
void HumSetState(HumWork* w, u32 state) {
    if (PortHarnessTraceBattle() && state != w->state) {
        const HumDef* def = w->def;
        const char* name = state < HUM_STATE_OWN ? kStateNames[state] : nullptr;
        if (!name && def && def->ownStateNames && state - HUM_STATE_OWN < def->ownStateCount)
            name = def->ownStateNames[state - HUM_STATE_OWN];
        if (name)
            PortLog("trace: frame %u boss %s state %s", unsigned(gFrameCounter), TaskNameOf(w), name);
        else
            PortLog("trace: frame %u boss %s state %u", unsigned(gFrameCounter), TaskNameOf(w), unsigned(state));
    }
    w->state = state;
    w->stateTimer = 0;
}

void HumLoadPalette(HumWork* w, const void* colours) {
    if (w->palette) UpdateAllocatedObjPalette(w->palette, colours);
}

void HumReturnToIdle(HumWork* w) {
    ClearBtlObjActionFlags(&w->actor);
    HumSetState(w, HUM_STATE_IDLE);
}

void HumSetAnim(HumWork* w, const AnimDef* defs, u16 index, u16 flags) {
    if (defs) AnimChangeWithDef(defs, &w->anim, index, flags, w->tiles);
}

void HumTraceHp(HumWork* w) {
    if (!PortHarnessTraceBattle()) return;
    if (sTraceWork == w && sTraceHp == w->actor.hp) return;
    sTraceWork = w;
    sTraceHp = w->actor.hp;
    PortLog("trace: frame %u boss %s hp %d", unsigned(gFrameCounter), TaskNameOf(w), int(w->actor.hp));
}

void HumTraceSub(const HumWork* w, const char* sub, const char* name) {
    if (PortHarnessTraceBattle())
        PortLog("trace: frame %u boss %s %s state %s", unsigned(gFrameCounter), TaskNameOf(w), sub, name);
}

void HumInit(HumWork* w, const HumDef* def) {
    BtlWork* b = gBtlWork;
    BtlObj* body = &w->actor;
    // He starts at x 320, y 385 in pixels, on the ground; positions hold 256 units to the pixel.
    InitEnemyBtlObj(body, &def->kind, 320 * kPx, 385 * kPx, 0);
    body->attackOffset = body->attackRangeX = body->attackRangeY = 0;
    body->cardInterval = 1;
    body->flags |= BTLOBJ_FLAG_STUN_PROOF | BTLOBJ_FLAG_IMMUNE_CONFUSE | BTLOBJ_FLAG_IMMUNE_TERROR;
    const BtlObj* player = b->actor;
    if (player && player->x < body->x)
        body->flags |= BTLOBJ_FLAG_FACING_LEFT;
    else
        body->flags &= ~BTLOBJ_FLAG_FACING_LEFT;

    w->def = def;
    // A tile takes 32 bytes, so a tileCount of 64 asks for 2048 bytes. Failure is only logged, and
    // the set-up goes on with null slots.
    w->tiles = AllocObjTiles(u32(def->tileCount) * 32, nullptr);
    w->palette = AllocObjPalette(32);
    if (!w->tiles || !w->palette) PortLog("battle: humanoid graphics slots not allocated");
    w->paletteData = RomPtr(def->palette);
    HumLoadPalette(w, w->paletteData);

    body->vx = body->vy = 0;
    w->stateTimer = w->steps = 0;
    w->flags = 0;
    w->vz = 0;
    w->targetX = w->targetY = w->targetZ = 0;
    w->boundsMargin = -16;

    AnimInit(&w->anim, nullptr, nullptr);
    w->anim.animId = 0xFFFF;
    w->gfx = nullptr;
    TaskPoolInit(&w->tasks, 3);
    TaskCreate(&w->tasks, &gTaskDescBtlShadow, body);
    TaskCreate(&w->tasks, &gTaskDescBtlBadstatus, body);

    // Assigned directly because HumSetState compares with the old state, which has not been set at
    // this point; the timer was zeroed above.
    w->state = HUM_STATE_ENTER;
    w->scaleX = w->scaleY = 256;
    w->sub = w->sub2 = nullptr;
    w->stockMoves = nullptr;
    w->itemIndex = 0;
    // Body and second card side point at each other. HumReleaseResources clears the side's
    // pointer, so the side does not keep a dead body.
    if (BtlWork* d = gDorranBtlWork) {
        d->actor = body;
        body->btl = d;
    }
    b->actor3 = body;
    if (PortHarnessTraceBattle())
        PortLog("trace: frame %u boss %s state ENTER", unsigned(gFrameCounter), TaskNameOf(w));
    sTraceWork = w;
    sTraceHp = body->hp;
}

void HumSubInit(HumWork* w, HumSub* sub, const HumSubDef* subDef) {
    if (!sub || !subDef) return;
    // The first free layer slot is taken, and a third layer returns before anything is allocated
    // for it.
    if (!w->sub)
        w->sub = sub;
    else if (!w->sub2)
        w->sub2 = sub;
    else
        return;  // two layers at most
    sub->tiles = AllocObjTiles(u32(subDef->tileCount) * 32, nullptr);
    sub->palette = LoadObjPalette(RomPtr(subDef->palette), 32);
    sub->drawPalette = sub->palette;
    sub->x = w->actor.x;
    sub->y = w->actor.y;
    sub->z = w->actor.z;
    sub->flags = 0;
    AnimInit(&sub->anim, nullptr, nullptr);
    sub->anim.animId = 0xFFFF;
    sub->gfx = nullptr;
}

void HumSubReleaseGraphics(HumSub* sub) {
    if (!sub) return;
    ReleaseObjGfx(&sub->tiles, &sub->palette);
    // drawPalette starts as a second pointer to the same palette, so it is cleared along with it
    // and not released by itself.
    sub->palette = sub->drawPalette = nullptr;
}

void HumReleaseResources(HumWork* w) {
    BtlObj* body = &w->actor;
    if (BtlWork* b = gBtlWork) {
        // A pointer is cleared only if it still names this body, so an actor that has since taken
        // the slot keeps it.
        if (b->actor2.get() == body) b->actor2 = nullptr;
        if (b->actor3.get() == body) b->actor3 = nullptr;
        if (gDorranBtlWork && gDorranBtlWork->actor.get() == body) gDorranBtlWork->actor = nullptr;
        HumSubReleaseGraphics(w->sub);
        HumSubReleaseGraphics(w->sub2);
        ReleaseEnemyBtlObj(body);
        // The battle ends only when no enemy is left or still to come and the player is alive, so
        // a player who falls together with the last enemy does not trigger the end here.
        if (b->enemyCount == 0 && b->pendingEnemies <= 0 && b->actor && b->actor->hp > 0)
            b->flags |= BTL_FLAG_END_REQUESTED;
    }
    // Graphics and child tasks are released even when the battle work is already gone.
    ReleaseObjGfx(&w->tiles, &w->palette);
    TaskPoolDestroy(&w->tasks);
}

void HumStartKnockback(HumWork* w) {
    BtlObj* body = &w->actor;
    u8 a = body->angle;
    s32 s = body->knockbackSpeed;
    w->vz = -3 * body->knockbackLift;
    body->vx = (2 * s * gSineTable[a]) >> 8;
    // The angle has 256 steps to a turn, so adding 64, a quarter turn, reads the cosine from the
    // sine table. The cast wraps the index: 200 + 64 = 264 becomes 8.
    body->vy = (-(2 * s * gSineTable[u8(a + 64)])) >> 8;
}

s32 HumUpdateReaction(HumWork* w) {
    BtlObj* body = &w->actor;
    body->prevX = body->x;
    body->prevY = body->y;
    s32 r = UpdateBtlObjReaction(body);
    HumApplyReaction(w, r);
    HumTraceHp(w);
    return r;
}

void HumApplyReaction(HumWork* w, s32 r) {
    BtlObj* body = &w->actor;
    switch (r) {
        case BTL_REACTION_HURT:
            HumStartKnockback(w);
            HumSetState(w, HUM_STATE_HURT);
            break;
        case BTL_REACTION_HEALED: HumSetState(w, HUM_STATE_HEALED); break;
        case BTL_REACTION_DEFEATED:
            w->flags |= HUM_FLAG_PASS_THROUGH;
            HumSetState(w, HUM_STATE_DEFEATED);
            break;
        case BTL_REACTION_CARD_BROKEN: HumSetState(w, HUM_STATE_CARD_BROKEN); break;
        // No state is set here, since the move is not known yet; the caller sees the returned
        // reaction and resolves the cards into a move.
        case BTL_REACTION_CARD_ACTION:
            w->flags |= HUM_FLAG_PASS_THROUGH;
            if (gDorranBtlWork) gDorranBtlWork->flags &= ~BTL_FLAG_DISMISS_SUMMONS;
            w->itemIndex = 0;
            AnimReset(&w->anim);
            break;
        case BTL_REACTION_STUNNED:
            HumStartKnockback(w);
            HumSetState(w, HUM_STATE_STUNNED);
            break;
        case BTL_REACTION_GRAVITY:
        // Both gravity reactions share one state, and the hit points are looked at only when the
        // flat pose ends.
        case BTL_REACTION_GRAVITY_DEFEATED: HumSetState(w, HUM_STATE_GRAVITY); break;
        case BTL_REACTION_STOPPED:
            // The stop reaction may come again while he is stopped, and the check keeps it from
            // restarting the state.
            if (w->state != HUM_STATE_STOPPED) {
                HumSetState(w, HUM_STATE_STOPPED);
                body->vx = body->vy = 0;
            }
            break;
        case BTL_REACTION_WARPED:
            FadeStartIn(FADE_MODE_ADD_WHITE, 20);
            gBtlWork->hitStop = 15;
            // A warp is turned into a stun of 360. If he is already in the stunned state, his
            // status and its remaining time are kept, and only the state restarts.
            if (w->state != HUM_STATE_STUNNED) {
                body->badStatus = BAD_STATUS_STUN;
                body->badStatusTimer = 360;
            }
            HumSetState(w, HUM_STATE_STUNNED);
            break;
        default: break;
    }
}

void HumSubUpdateAnimation(HumSub* sub) {
    // A hidden layer keeps its last frame, and its animation goes on from there when it is shown
    // again.
    if (!sub || (sub->flags & HUM_SUB_FLAG_HIDDEN)) return;
    sub->gfx = AnimUpdate(&sub->anim);
}

u8 HumUpdate(HumWork* w) {
    // The target is read before the state runs, because states such as the hurt turn towards it.
    // When the state ends the task, physics is skipped.
    GetEnemyTargetPosition(&w->actor, &w->targetX, &w->targetY, &w->targetZ);
    if (!RunCommonState(w)) return 0;
    Physics(w);
    return 1;
}

u8 HumUpdateAndPublish(HumWork* w) {
    u8 alive = HumUpdate(w);
    if (alive) {
        BtlWork* bw = gBtlWork;
        bw->bossX = w->actor.x;
        bw->bossY = w->actor.y;
        bw->bossZ = w->actor.z;
    }
    return alive;
}

s32 HumResolveCardMove(HumWork* w) {
    s32 list[STOCK_MOVE_SLOTS] = {};
    return HumTakeCardMove(w, ResolveActiveCardsMove(list), list);
}

HumJumpAway HumChooseJumpAway(HumWork* h, u32 odds, s32 jumpSpeed) {
    // The odds are a divisor and must not be 0; 4 means one chance in four. The target and facing
    // are then refreshed before the reach test.
    if (GetRandom() % odds != 0) return {HUM_JUMP_AWAY_NONE, 0, 0};
    GetEnemyTargetPosition(&h->actor, &h->targetX, &h->targetY, &h->targetZ);
    HumFaceTarget(h, 1);
    if (!HumIsInPlayerReach(h, 256, 256, 256)) return {HUM_JUMP_AWAY_NONE, 0, 0};
    const BtlObj* player = gBtlWork->actor;
    if (gBtlWork->flags & BTL_FLAG_PLAYER_AIRBORNE) return {HUM_JUMP_AWAY_OFFSET, 99, 640};
    if (GetRandom() & 1) {
        bool playerLeft = player && (player->flags & BTLOBJ_FLAG_FACING_LEFT);
        s32 px = player ? player->x : h->targetX;
        // Lands 40 pixels behind the player's back: to the right of a player who faces left,
        // otherwise to the left.
        return {HUM_JUMP_AWAY_TO, px + (playerLeft ? 40 * kPx : -40 * kPx), h->targetY};
    }
    return {HUM_JUMP_AWAY_OFFSET, 80, jumpSpeed};
}

bool HumDecidesNewRecipe(HumWork* h, const HumCardParams* p) {
    bool fighting = h->state < HUM_STATE_DEFEATED || h->state > HUM_STATE_BOSS_DEATH_FLASH;
    // This is more than a query: HumChooseCardAction may press a key. The tests before it
    // therefore have to come first, so that no card is played without params or during the defeat
    // states.
    return p && fighting && HumChooseCardAction(h, p->interval, p->offset, p->width, p->depth);
}

bool HumResolveTracedCardMove(HumWork* w, u32* move) {
    *move = u32(HumResolveCardMove(w));
    if (PortHarnessTraceBattle())
        PortLog("trace: frame %u boss card action move %u", unsigned(gFrameCounter), unsigned(*move));
    return w->state != HUM_STATE_USE_ITEM;
}

bool HumEnterMoveState(HumWork* w, s32 state) {
    // A negative state means he has no state for this move; the action flags are dropped and he
    // stays in the state he is in.
    if (state < 0) {
        ClearBtlObjActionFlags(&w->actor);
        return false;
    }
    HumSetState(w, u32(state));
    return true;
}

s32 HumTakeCardMove(HumWork* w, s32 move, const s32* list) {
    if (move == MOVE_STOCK_SEQUENCE) {
        BtlWork* d = gDorranBtlWork;
        if (d) {
            // The first call of a sequence starts at slot 0 and later calls take the next slot, so
            // three calls give list[0], list[1] and list[2].
            if (!(d->flags & BTL_FLAG_STOCK_SEQUENCE)) {
                d->flags |= BTL_FLAG_STOCK_SEQUENCE;
                d->stockMove = 0;
            }
            s32 i = d->stockMove;
            // An index outside the list is logged and replaced by the last slot, so the read stays
            // inside the array.
            if (i < 0 || i >= STOCK_MOVE_SLOTS) {
                PortLog("battle: stock sequence index %d past its %d moves", int(i), STOCK_MOVE_SLOTS);
                i = STOCK_MOVE_SLOTS - 1;
            }
            move = list[i];
            d->stockMove = s8(i + 1);
        }
    }
    w->stateTimer = 0;
    if (move >= HUM_ITEM_MOVE_FIRST && move <= HUM_ITEM_MOVE_LAST) {
        HumSetState(w, HUM_STATE_USE_ITEM);
        // The third item move gives index 2, which StateUseItem turns into a Mega-Potion request.
        // The move is still returned, so callers tell an item by the state.
        w->itemIndex = u16(move - HUM_ITEM_MOVE_FIRST);
    }
    return move;
}
