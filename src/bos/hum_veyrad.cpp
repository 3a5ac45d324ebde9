// The darkness opponent of battles 166 and 177 on the humanoid frame: the
// guardian's strike, its eight eruptions, the wave, the five-pass rush and,
// in battle 177, the guard against the player's card play.
#include "bos/hum_veyrad.h"

#include "bos/bos.h"
#include "bos_defs.h"
#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/btl_phase.h"
#include "card/card_sleight.h"
#include "engine_math.h"
#include "fade.h"
#include "hum_card_params.h"
#include "lib/m4a.h"
#include "main.h"
#include "port/harness.h"
#include "port/port.h"
#include "random.h"

namespace {

// Runs a floating opponent and the guardian figure tied to it as one task. Each frame Update
// refreshes the target, takes reactions and card moves, runs one state function, eases the body to
// hoverZ and then places the guardian. States that steer the guardian themselves are left out of
// that last step. Most attacks are timed by the guardian's animation frame, and multi-part ones
// count in repeatCount and passSteps, which the states share. Coordinates hold 256 units to the
// pixel, and negative z is up.
constexpr s32 kPx = 256;
constexpr s32 kHoverZ = -12 * kPx;
constexpr s32 kEruptTop = -300 * kPx;
constexpr u32 kGuardBattle = 177;
constexpr u64 kGuardFlags = BTLOBJ_FLAG_GUARD_PHYSICAL | BTLOBJ_FLAG_NO_DAMAGE;

const HumSubDef sHumVeyradSubDef = {HumPaletteAddr(HUM_DEF_VEYRAD), 128};
// Each row is one recipe of three stock moves. UseRecipe hands the row itself to stockMoves, so
// the table has to live as long as the task.
const u32 sHumVeyradStockMoves[2][3] = {
    {MOVE_BOSS_A, MOVE_BOSS_B, MOVE_BOSS_B},
    {MOVE_BOSS_A, MOVE_BOSS_B, MOVE_BOSS_A},
};

bool PlayerCardAction() { return gBtlWork->flags & BTL_FLAG_PLAYER_CARD_ACTION; }
bool GuardBattle() { return gBtlWork->battleId == kGuardBattle; }

// Body and guardian animations; `restart` from their first frames.
void Anims(VeyradWork* w, u16 body, u16 back, u16 flags, bool restart) {
    // The two indices are checked apart, so a bad body index is logged while the guardian's
    // animation is still set, and the other way round.
    HumWork* h = &w->h;
    if (body < HUM_VEYRAD_ANIM_COUNT) {
        HumSetAnim(h, gHumVeyradAnimDefs, body, flags);
        if (restart) AnimReset(&h->anim);
    } else {
        PortLog("battle: darkness opponent animation %u past its %u entries", unsigned(body),
                unsigned(HUM_VEYRAD_ANIM_COUNT));
    }
    if (back < HUM_VEYRAD_BACK_ANIM_COUNT) {
        // Indexed by the guardian's animation number, so the names must stay in the order of the
        // VEYRAD_BACK values.
        static const char* const kBackNames[HUM_VEYRAD_BACK_ANIM_COUNT] = {
            "IDLE", "HURT", "STRIKE", "SUMMON", "ERUPT", "ASCEND", "WAVE", "GUARD", "RUSH", "RUSH_END"};
        // Must come before the change below, because it compares the old animation with the new
        // one. Idle asks for the same animation every frame, and without this test each of those
        // frames would be traced.
        if (w->guardian.anim.animId != back) HumTraceSub(h, "guardian", kBackNames[back]);
        AnimChangeWithDef(gHumVeyradBackAnimDefs, &w->guardian.anim, back, flags, w->guardian.tiles);
        if (restart) AnimReset(&w->guardian.anim);
    } else {
        PortLog("battle: darkness guardian animation %u past its %u entries", unsigned(back),
                unsigned(HUM_VEYRAD_BACK_ANIM_COUNT));
    }
}
u16 BackFrame(const VeyradWork* w) { return AnimGetFrame(&w->guardian.anim); }

// An index outside the two rows leaves the current recipe in place.
void UseRecipe(VeyradWork* w, s32 recipe) {
    if (recipe >= 0 && recipe < 2) w->h.stockMoves = sHumVeyradStockMoves[recipe];
}

// Lasts 52 calls, timer 0 to 51. The body draws back while the guardian slides over it, and damage
// is shut out from the guardian's frame 1 until the end.
void Guard(VeyradWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    HumSub* g = &w->guardian;
    if (h->stateTimer == 0) {
        Anims(w, VEYRAD_ANIM_FLOAT, VEYRAD_BACK_GUARD, 0, true);
        g->flags |= HUM_SUB_FLAG_IN_FRONT;
        w->originX = b->x;
        // Card use stays blocked for timer 0 to 24. The guard itself holds on until 51, so a card
        // can be played out of its second half.
        b->flags |= BTLOBJ_FLAG_CARD_USE_BLOCKED;
    }
    HumFaceTarget(h, 1);
    if (BackFrame(w) >= 1) {
        b->flags |= kGuardFlags;
        // Closes a quarter of the remaining gap each frame toward 16 px behind originX. The start
        // is kept in originX because measuring from the moving body would push it back without
        // end.
        b->x += (w->originX - HumFwd(h, 16) - b->x) >> 2;
        // The offsets shrink by a quarter a frame, for example 6144, 4608, 3456, which brings the
        // guardian onto the body. The shift rounds down, so a positive offset comes to rest at 3
        // units and a negative one reaches 0.
        w->subOffsetX -= w->subOffsetX >> 2;
        w->subOffsetZ -= w->subOffsetZ >> 2;
        // The guardian is placed here because Update skips VeyradPlaceSub in this state. Before
        // guardian frame 1 it simply holds its last position.
        g->x = b->x + w->subOffsetX, g->y = b->y, g->z = b->z + w->subOffsetZ;
    }
    if (h->stateTimer == 25) b->flags &= ~BTLOBJ_FLAG_CARD_USE_BLOCKED;
    if (h->stateTimer >= 51) {
        g->flags &= ~HUM_SUB_FLAG_IN_FRONT;
        b->flags &= ~kGuardFlags;
        HumSetState(h, HUM_STATE_IDLE);
        return;
    }
    h->stateTimer++;
}

// Glides toward a point 40 px short of the target, a sixteenth of the gap per frame, while the
// guardian's animation decides when the blow lands and when the state ends.
void Strike(VeyradWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    if (h->stateTimer++ == 0) {
        Anims(w, VEYRAD_ANIM_FLOAT, VEYRAD_BACK_STRIKE, 0, true);
        // Floats 4 px lower than the usual 12 px. Idle and Move put the height back.
        w->hoverZ = -8 * kPx;
        m4aSongNumStart(270);
    }
    b->x += (h->targetX - HumFwd(h, 40) - b->x) >> 4;
    b->y += (h->targetY - b->y) >> 4;
    u16 f = BackFrame(w);
    if (f < 4) b->x += HumFwd(h, 1);
    // The box is tried on every tick that guardian frame 4 lasts, not just on the first.
    if (f == 4) {
        w->guardian.flags |= HUM_SUB_FLAG_IN_FRONT;
        if (ApplyAttackBox(320, b->x + HumFwd(h, 32), b->y, b->z, 20, 12, 24)) m4aSongNumStart(609);
    }
    if (AnimIsFinished(&w->guardian.anim)) {
        w->guardian.flags &= ~HUM_SUB_FLAG_IN_FRONT;
        HumReturnToIdle(h);
    }
}

// Adds 25 units of speed before each step up. Callers must set subRiseSpeed first: 0 for the slow
// lift of the summon, 2048 (8 px a frame) for an eruption.
void Rise(VeyradWork* w) {
    w->subRiseSpeed += 25;
    w->guardian.z -= w->subRiseSpeed;
}

void Erupt(VeyradWork* w) {
    // Boxes for guardian frames 2 to 6, indexed by frame minus 2. The centre climbs from 8 to 48
    // px above the guardian's base as the box grows, and the last one has its own hit sound.
    static const struct {
        s16 up, halfZ;
        u16 song;
    } kBoxes[5] = {{8, 8, 609}, {8, 8, 609}, {16, 16, 609}, {32, 32, 609}, {48, 48, 529}};
    HumWork* h = &w->h;
    HumSub* g = &w->guardian;
    if (h->stateTimer == 0) {
        Anims(w, VEYRAD_ANIM_FLOAT, VEYRAD_BACK_ERUPT, 0, true);
        w->subRiseSpeed = 2048;
        // Lands within 32 px on either side of the target: the remainder 0 to 64 becomes -32 to
        // 32. The cast to s32 keeps the subtraction signed.
        g->x = h->targetX + (s32(GetRandom() % 65) - 32) * kPx;
        g->y = h->targetY;
        g->z = 0;
        // Held while the guardian is away from the body. It is cleared at the top of the climb, or
        // by Update when the card is broken.
        g->flags |= HUM_SUB_FLAG_OWN_DEPTH;
        m4aSongNumStart(626);
    }
    u16 f = BackFrame(w);
    if (f == 6) Rise(w);
    if (f == 5 && g->anim.timer == 4) m4aSongNumStart(547);
    // Runs at timer 0, 10, 20 and so on, so one eruption can strike more than once and each new
    // one begins with the opponents hittable.
    if (h->stateTimer % 10 == 0) MakeOpponentsHittable();
    if (f >= 2 && f <= 6) {
        const auto& box = kBoxes[f - 2];
        if (ApplyAttackBox(321, g->x, g->y, g->z - box.up * kPx, 20, 16, box.halfZ)) m4aSongNumStart(box.song);
    }
    h->stateTimer++;
    // From speed 2048 on the ground, 31 calls of Rise give 75888 units and 32 give 78736, so the
    // thirty-second passes the 76800 of kEruptTop.
    if (g->z >= kEruptTop) return;
    g->flags &= ~HUM_SUB_FLAG_OWN_DEPTH;
    // repeatCount runs from 0 to 7, which makes eight eruptions. Entering the same state again
    // relies on HumSetState putting stateTimer back to 0, so that the first-frame block aims anew.
    if (w->repeatCount < VEYRAD_ERUPTIONS - 1) {
        w->repeatCount++;
        HumSetState(h, HUM_VEYRAD_STATE_GUARDIAN_ERUPT);
    } else {
        HumSetState(h, HUM_VEYRAD_STATE_GUARDIAN_RETURN);
    }
}

// Summon, ascend, eruptions and return form one chain. The rise speed built up in the summon
// carries on into the ascent, which is why only the summon sets it to 0.
void Guardian(VeyradWork* w) {
    HumWork* h = &w->h;
    switch (h->state) {
        case HUM_VEYRAD_STATE_GUARDIAN_SUMMON:
            if (h->stateTimer++ == 0) {
                Anims(w, VEYRAD_ANIM_SUMMON, VEYRAD_BACK_SUMMON, 0, true);
                w->subRiseSpeed = 0;
                FadeStartOut(FADE_MODE_DARK_MAGENTA, 90);
                m4aSongNumStart(625);
                w->hoverZ = kHoverZ;
            }
            // Update does not place the guardian in this state, so it has to follow the body here
            // until frame 7 and climbs by itself afterwards.
            if (BackFrame(w) < 7)
                VeyradPlaceSub(w);
            else
                Rise(w);
            if (AnimIsFinished(&h->anim)) HumSetState(h, HUM_VEYRAD_STATE_GUARDIAN_ASCEND);
            break;
        case HUM_VEYRAD_STATE_GUARDIAN_ASCEND:
            if (h->stateTimer++ == 0) Anims(w, VEYRAD_ANIM_FLOAT, VEYRAD_BACK_ASCEND, ANIM_FLAG_LOOP, true);
            Rise(w);
            // Leaves only above 300 px, with the guardian well over the arena before Erupt moves
            // it under the target.
            if (w->guardian.z < kEruptTop) HumSetState(h, HUM_VEYRAD_STATE_GUARDIAN_ERUPT);
            break;
        case HUM_VEYRAD_STATE_GUARDIAN_ERUPT: Erupt(w); break;
        case HUM_VEYRAD_STATE_GUARDIAN_RETURN:
            if (h->stateTimer == 0) {
                Anims(w, VEYRAD_ANIM_FLOAT, VEYRAD_BACK_IDLE, ANIM_FLAG_LOOP, true);
                // passSteps serves as a plain countdown here: set to 30 and lowered in the same
                // frame, it ends the state on the thirtieth call. Meanwhile Update's
                // VeyradPlaceSub puts the guardian back beside the body from the stored offsets,
                // which the climb left untouched.
                w->passSteps = 30;
            }
            h->stateTimer++;
            if (--w->passSteps <= 0) {
                FadeStartIn(FADE_MODE_BLACK, 30);
                HumReturnToIdle(h);
            }
            break;
        default: break;
    }
}

constexpr s16 kWaveStart = 20;

// The effect gathers for 20 frames and is then released as attack 322. The state waits for both
// the body animation and the background effect, whichever is longer.
void Wave(VeyradWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    HumSub* g = &w->guardian;
    if (h->stateTimer == 0) {
        Anims(w, VEYRAD_ANIM_WAVE, VEYRAD_BACK_WAVE, 0, true);
        FadeToAmount(FADE_MODE_BLACK, gBtlWork->fadeAmount, 8);
        w->hoverZ = kHoverZ;
    }
    // Hands over the frames left, from 20 at timer 0 down to 1 at timer 19, so the release follows
    // without a gap.
    if (h->stateTimer < kWaveStart) BgFxVeyradWaveGathers(b->x, b->y, !HumFacingLeft(h), kWaveStart - h->stateTimer);
    if (h->stateTimer == kWaveStart) BgFxStartVeyradWave(b->x, b->y, 0, HumFacingLeft(h), 322);
    h->stateTimer++;
    u16 f = BackFrame(w);
    if (f < 5) {
        VeyradPlaceSub(w);
    } else if (f <= 6) {
        // Reloaded on the first tick of frames 5 and 6, giving each its own 8-step move: up to 48
        // px above the body, then down to 16. That ends about 2 px from the 18 px at which
        // VeyradPlaceSub resumes, so the hand-over hardly shows.
        if (g->anim.timer == 0) w->passSteps = 8;
        if (w->passSteps > 0) ApproachValueHalfSteps(&g->z, b->z - (f == 5 ? 48 : 16) * kPx, w->passSteps--);
    }
    if (AnimIsFinished(&h->anim) && !BgFxIsActive()) {
        HumReturnToIdle(h);
        FadeToOriginal(FADE_MODE_BLACK, 8);
    }
}

// The start and end states only wait for the body animation, with the guardian trailing through
// VeyradPlaceSub. The passes between them are run by VeyradRushFrame.
void Rush(VeyradWork* w) {
    HumWork* h = &w->h;
    switch (h->state) {
        case HUM_VEYRAD_STATE_RUSH_START:
            if (h->stateTimer++ == 0) {
                Anims(w, VEYRAD_ANIM_RUSH_START, VEYRAD_BACK_GUARD, 0, true);
                m4aSongNumStart(271);
            }
            w->hoverZ = kHoverZ;
            if (AnimIsFinished(&h->anim)) HumSetState(h, HUM_VEYRAD_STATE_RUSH);
            break;
        case HUM_VEYRAD_STATE_RUSH: VeyradRushFrame(w); break;
        case HUM_VEYRAD_STATE_RUSH_END:
            if (h->stateTimer++ == 0) Anims(w, VEYRAD_ANIM_RUSH_END, VEYRAD_BACK_RUSH_END, 0, true);
            w->hoverZ = kHoverZ;
            if (AnimIsFinished(&h->anim)) HumReturnToIdle(h);
            break;
        default: break;
    }
}

// The random number is drawn last, so battles without the guard use up none here. oneIn must not
// be 0, since it is a divisor.
bool GuardChance(u16 oneIn) { return GuardBattle() && PlayerCardAction() && GetRandom() % oneIn == 0; }

void Idle(VeyradWork* w) {
    HumWork* h = &w->h;
    Anims(w, VEYRAD_ANIM_FLOAT, VEYRAD_BACK_IDLE, ANIM_FLAG_LOOP, false);
    w->hoverZ = kHoverZ;
    // Tested every frame while the player's card action lasts, so the chance of 1 in 15 builds up:
    // the longer the action, the likelier the guard.
    if (GuardChance(15))
        HumSetState(h, HUM_VEYRAD_STATE_GUARD);
    else if (GetRandom() % 80 == 0)
        HumSetState(h, HUM_STATE_MOVE);
    else
        HumFaceTarget(h, 3);
}

void Move(VeyradWork* w) {
    HumWork* h = &w->h;
    if (h->stateTimer++ == 0) {
        Anims(w, VEYRAD_ANIM_FLOAT, VEYRAD_BACK_IDLE, ANIM_FLAG_LOOP, false);
        w->hoverZ = kHoverZ;
        // Picks the spot 120 px from the target on the side where the body already is, so it does
        // not cross over. On equal x it takes the right side. The goal is fixed on the first frame
        // and does not follow the target.
        w->goalX = h->targetX + (h->actor.x < h->targetX ? -120 * kPx : 120 * kPx);
        w->goalY = h->targetY;
    }
    if (GuardChance(30)) {
        HumSetState(h, HUM_VEYRAD_STATE_GUARD);
    } else if (HumMoveToward(h, w->goalX, w->goalY, 768)) {
        HumSetState(h, HUM_STATE_IDLE);
    } else {
        HumFaceTarget(h, 1);
    }
}

void TakeCardMove(VeyradWork* w) {
    HumWork* h = &w->h;
    u32 move;
    if (!HumResolveTracedCardMove(h, &move)) return;
    // Clears the count only when a move state is entered. Without this, eruptions or rush passes
    // would start from the previous attack's count and fall short.
    if (HumEnterMoveState(h, VeyradStateForMove(move))) w->repeatCount = 0;
}

void Init(void* work, const void*) {
    VeyradWork* w = static_cast<VeyradWork*>(work);
    HumWork* h = &w->h;
    HumInit(h, &gHumDefs[HUM_DEF_VEYRAD]);
    HumSubInit(h, &w->guardian, &sHumVeyradSubDef);
    w->hoverZ = kHoverZ;
    w->subOffsetX = w->subOffsetZ = 0;
    w->subRiseSpeed = 0;
    w->passSteps = w->repeatCount = 0;
    // Reads the actor's position, so it has to come after HumInit.
    w->goalX = w->originX = h->actor.x;
    w->goalY = h->actor.y;
    h->boundsMargin = -50;
    w->params = HumGetCardParams(gBtlWork->battleId);
    UseRecipe(w, 0);
    Anims(w, VEYRAD_ANIM_FLOAT, VEYRAD_BACK_IDLE, ANIM_FLAG_LOOP, true);
}

u8 Update(void* work, Task*) {
    VeyradWork* w = static_cast<VeyradWork*>(work);
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    // Must run before the reaction and the states, which aim with these target values.
    GetEnemyTargetPosition(b, &h->targetX, &h->targetY, &h->targetZ);
    s32 r = HumUpdateReaction(h);
    // A broken card cuts a state off before its own clean-up, so the guard and the guardian's draw
    // flags are dropped here.
    if (r == BTL_REACTION_CARD_BROKEN) {
        b->flags &= ~kGuardFlags;
        w->guardian.flags &= ~(HUM_SUB_FLAG_IN_FRONT | HUM_SUB_FLAG_OWN_DEPTH);
    } else if (r == BTL_REACTION_CARD_ACTION) {
        // The timer returns to 0 and the opponents become hittable before the move is taken, so
        // the new state runs its first-frame block in this same call.
        h->stateTimer = 0;
        b->flags &= ~kGuardFlags;
        MakeOpponentsHittable();
        TakeCardMove(w);
    }
    const HumCardParams* p = w->params;
    if (HumDecidesNewRecipe(h, p)) UseRecipe(w, HumPickNewRecipe(p));
    switch (h->state) {
        case HUM_STATE_IDLE: Idle(w); break;
        case HUM_STATE_HURT:
        case HUM_STATE_DEFEATED:
        case HUM_STATE_CARD_BROKEN:
        case HUM_STATE_STUNNED:
        case HUM_STATE_GRAVITY:
            // These states sink the body to the ground. Idle, Move and most attacks set a height
            // again.
            w->hoverZ = 0;
            Anims(w, VEYRAD_ANIM_HURT, VEYRAD_BACK_HURT, 0, false);
            break;
        case HUM_STATE_HURT_RECOVER:
            // Coming out of a hit in the guard battle, each frame of the player's card action has
            // an even chance of turning into a guard.
            if (GuardBattle() && PlayerCardAction() && (GetRandom() & 1)) HumSetState(h, HUM_VEYRAD_STATE_GUARD);
            break;
        case HUM_STATE_MOVE: Move(w); break;
        case HUM_STATE_ENTER:
        case HUM_STATE_USE_ITEM: Anims(w, VEYRAD_ANIM_FLOAT, VEYRAD_BACK_IDLE, ANIM_FLAG_LOOP, false); break;
        case HUM_STATE_RELOAD:
            Anims(w, VEYRAD_ANIM_FLOAT, VEYRAD_BACK_IDLE, ANIM_FLAG_LOOP, false);
            w->hoverZ = -80 * kPx;
            break;
        case HUM_VEYRAD_STATE_GUARDIAN_STRIKE: Strike(w); break;
        case HUM_VEYRAD_STATE_GUARDIAN_SUMMON:
        case HUM_VEYRAD_STATE_GUARDIAN_ASCEND:
        case HUM_VEYRAD_STATE_GUARDIAN_ERUPT:
        case HUM_VEYRAD_STATE_GUARDIAN_RETURN: Guardian(w); break;
        case HUM_VEYRAD_STATE_WAVE: Wave(w); break;
        case HUM_VEYRAD_STATE_RUSH_START:
        case HUM_VEYRAD_STATE_RUSH:
        case HUM_VEYRAD_STATE_RUSH_END: Rush(w); break;
        case HUM_VEYRAD_STATE_GUARD: Guard(w); break;
        default: break;
    }
    // Runs after the state, which may have just changed hoverZ, and before the guardian is placed,
    // so the guardian follows the body's new height.
    HumHover(h, w->hoverZ, 8, 4);
    // Reads the state again, since the function above may have changed it: the frame that ends the
    // last rush pass already counts as RUSH_END and gets the normal placement. A new state that
    // moves the guardian itself must be added to this list.
    switch (h->state) {
        case HUM_VEYRAD_STATE_GUARDIAN_SUMMON:
        case HUM_VEYRAD_STATE_GUARDIAN_ASCEND:
        case HUM_VEYRAD_STATE_GUARDIAN_ERUPT:
        case HUM_VEYRAD_STATE_WAVE:
        case HUM_VEYRAD_STATE_RUSH:
        case HUM_VEYRAD_STATE_GUARD: break;
        default: VeyradPlaceSub(w); break;
    }
    return HumUpdateAndPublish(h);
}

// The cast holds because HumWork is the first member of VeyradWork. Destroy depends on the same
// layout.
void Draw(void* work) { HumDraw(static_cast<HumWork*>(work)); }
void Destroy(void* work) { HumReleaseResources(static_cast<HumWork*>(work)); }

}  // namespace

s32 VeyradStateForMove(u32 move) {
    switch (move) {
        case MOVE_BOSS_A:
        case MOVE_BOSS_C: return HUM_VEYRAD_STATE_GUARDIAN_STRIKE;
        case MOVE_BOSS_B:
        case MOVE_BOSS_D: return HUM_VEYRAD_STATE_WAVE;
        case kMoveVeyradGuardian: return HUM_VEYRAD_STATE_GUARDIAN_SUMMON;
        case kMoveVeyradRush: return HUM_VEYRAD_STATE_RUSH_START;
        default: return -1;
    }
}

void VeyradPlaceSub(VeyradWork* w) {
    HumWork* h = &w->h;
    const BtlObj* b = &h->actor;
    // Moves an eighth of the gap each frame. After a turn from right to left the offset goes from
    // -6144 toward 6144, so the first step is 1536 units, or 6 px, and the guardian swings round
    // instead of jumping.
    w->subOffsetX += ((HumFacingLeft(h) ? 24 : -24) * kPx - w->subOffsetX) >> 3;
    w->subOffsetZ += (-18 * kPx - w->subOffsetZ) >> 3;
    w->guardian.x = b->x + w->subOffsetX;
    w->guardian.y = b->y;
    w->guardian.z = b->z + w->subOffsetZ;
}

void VeyradRushFrame(VeyradWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    HumSub* g = &w->guardian;
    const BtlWork* bw = gBtlWork;
    if (h->stateTimer == 0) {
        // The side is chosen from the body's position alone: right of 255 px it runs left,
        // otherwise right. Each pass ends 48 px inside the far edge, so the next one turns back by
        // itself.
        if (b->x > 255 * kPx) {
            w->goalX = (s32(bw->xMin) + 48) * kPx;
            b->flags |= BTLOBJ_FLAG_FACING_LEFT;
        } else {
            w->goalX = (s32(bw->xMax) - 48) * kPx;
            b->flags &= ~BTLOBJ_FLAG_FACING_LEFT;
        }
        w->goalY = h->targetY;
        Anims(w, VEYRAD_ANIM_RUSH, VEYRAD_BACK_RUSH, ANIM_FLAG_LOOP, true);
        // One pass takes 40 calls, so the five passes together take 200.
        w->passSteps = 40;
        // Starts from the guardian's old position. The movement added below is measured from that
        // same position, which keeps the effect attached.
        BgFxStartVeyradRush(g->x, g->y, g->z - 33 * kPx, u8(!HumFacingLeft(h)));
    }
    if (w->passSteps > 0) {
        ApproachValue(&b->x, w->goalX, w->passSteps);
        ApproachValueHalfSteps(&b->y, w->goalY, w->passSteps);
        w->passSteps--;
    }
    // For six frames the guardian eases to its place behind the body, then sweeps to 34 px in
    // front at body height.
    if (h->stateTimer < 6) {
        w->subOffsetX += (-HumFwd(h, 24) - w->subOffsetX) >> 3;
        w->subOffsetZ += (-18 * kPx - w->subOffsetZ) >> 3;
    } else {
        g->flags |= HUM_SUB_FLAG_IN_FRONT;
        w->subOffsetX += (HumFwd(h, 34) - w->subOffsetX) >> 3;
        w->subOffsetZ += (0 - w->subOffsetZ) >> 3;
    }
    s32 gx = b->x + w->subOffsetX, gy = b->y, gz = b->z + w->subOffsetZ;
    // Has to come before g is overwritten, because the effect is moved by the difference between
    // the new and the old position.
    BgFxAddPosition(gx - g->x, gy - g->y, gz - g->z);
    g->x = gx, g->y = gy, g->z = gz;
    if (ApplyAttackBox(323, g->x, g->y, g->z, 32, 16, 32)) m4aSongNumStart(545);
    h->stateTimer++;
    if (w->passSteps > 0) return;
    g->flags &= ~HUM_SUB_FLAG_IN_FRONT;
    // repeatCount runs from 0 to 4 for five passes. Setting RUSH again needs stateTimer back at 0
    // to choose the next side.
    if (w->repeatCount < VEYRAD_RUSH_PASSES - 1) {
        w->repeatCount++;
        HumSetState(h, HUM_VEYRAD_STATE_RUSH);
    } else {
        HumSetState(h, HUM_VEYRAD_STATE_RUSH_END);
    }
}

// A const at namespace scope is local to its file by default, so extern is what lets other files
// link to it.
extern const TaskDesc gTaskDescHumVeyrad = {"task_hum_veyrad", Init, Update, Draw, Destroy, sizeof(VeyradWork)};
