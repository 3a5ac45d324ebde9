// The swordsman of battle 159 on the humanoid frame: walks, jumps and leaps,
// the two slashes, the air attack, the three strikes and the double slash.
#include "bos/hum_ravik.h"

#include "bos/bos.h"
#include "bos_defs.h"
#include "btl/btl_attack.h"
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

constexpr s32 kPx = 256;
// In 24.8 units this is 5 px a frame. Height is negative z, so a take-off uses the negated value
// and the dive uses a positive one.
constexpr s32 kJumpSpeed = 1280;

const u32 sHumRavikStockMoves[2][3] = {
    {MOVE_BOSS_B, MOVE_BOSS_B, MOVE_BOSS_B},
    {MOVE_BOSS_B, MOVE_BOSS_A, MOVE_BOSS_B},
};

bool PlayerCardAction() { return gBtlWork->flags & BTL_FLAG_PLAYER_CARD_ACTION; }
s32 Abs(s32 v) { return v < 0 ? -v : v; }
s32 MidY() { return (s32(gBtlWork->yMin) + s32(gBtlWork->yMax)) / 2 * kPx; }

void Anim(RavikWork* w, u16 role, u16 flags, bool restart = false) {
    if (role >= HUM_RAVIK_ANIM_COUNT) {
        PortLog("battle: swordsman animation %u past its %u entries", unsigned(role), unsigned(HUM_RAVIK_ANIM_COUNT));
        return;
    }
    HumSetAnim(&w->h, gHumRavikAnimDefs, role, flags);
    if (restart) AnimReset(&w->h.anim);
}
// An animation frame can stay up for several ticks. Testing the timer as well lets a sound or a
// blow tied to that frame run once instead of on each of those ticks.
bool FirstTick(const HumWork* h, u16 frame) { return AnimGetFrame(&h->anim) == frame && h->anim.timer == 0; }
void AirPose(RavikWork* w) {
    s32 vz = w->h.vz;
    Anim(w, vz < -512 ? RAVIK_ANIM_RISING : vz < 512 ? RAVIK_ANIM_APEX : RAVIK_ANIM_FALLING, 0);
}
void FaceX(HumWork* h, s32 x) {
    if (h->actor.x > x)
        h->actor.flags |= BTLOBJ_FLAG_FACING_LEFT;
    else
        h->actor.flags &= ~BTLOBJ_FLAG_FACING_LEFT;
}
// Indexes other than 0 and 1 leave the current stock moves in place, so a pick that yields no
// recipe needs no check at the call.
void UseRecipe(RavikWork* w, s32 recipe) {
    if (recipe >= 0 && recipe < 2) w->h.stockMoves = sHumRavikStockMoves[recipe];
}

// A blow 40 px ahead; a hit flashes and zooms to `scale` (0: no zoom).
bool Strike(HumWork* h, s32 attack, u16 song, u16 flash, s32 scale) {
    BtlObj* b = &h->actor;
    // A miss returns before the sound, the flash and the zoom, so these three happen only when the
    // box connects.
    if (!ApplyAttackBox(attack, b->x + HumFwd(h, 40), b->y, b->z, 24, 24, 48)) return false;
    m4aSongNumStart(song);
    FadeStartIn(FADE_MODE_ADD_WHITE, flash);
    if (scale) SetBattleZoom(6, scale, b->x + HumFwd(h, 32), b->y + b->z - 24 * kPx);
    return true;
}
void ZoomBack() { SetBattleZoom(6, 256, gBtlWork->x, gBtlWork->y); }

void Slash(RavikWork* w, bool longSlash) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    if (h->stateTimer == 0) {
        Anim(w, longSlash ? RAVIK_ANIM_SLASH_LONG : RAVIK_ANIM_SLASH_SHORT, 0, true);
        m4aSongNumStart(longSlash ? 267 : 268);
        MakeOpponentsHittable();
    }
    // The box is tested on each tick of frame 6, not just the first, so a target that steps in
    // late can still be struck. The long slash reaches 4 px further ahead and is 2 px wider.
    if (AnimGetFrame(&h->anim) == 6 &&
        ApplyAttackBox(282, b->x + HumFwd(h, longSlash ? 36 : 32), b->y, b->z, longSlash ? 24 : 22, 16, 50))
        m4aSongNumStart(longSlash ? 523 : 524);
    if (AnimIsFinished(&h->anim)) HumReturnToIdle(h);
}

void Air(RavikWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    // The four states run in a fixed order: follow for 30 ticks, hang for 9, dive until the
    // ground, then slash and return to idle. The first two hold vz at 0 so that he stays up while
    // he is being placed.
    switch (h->state) {
        case HUM_RAVIK_STATE_AIR_FOLLOW: {
            if (h->stateTimer == 0) Anim(w, RAVIK_ANIM_AIR_FOLLOW, ANIM_FLAG_LOOP, true);
            h->vz = 0;
            s32 bob = 10 * gSineTable[gFrameCounter % 256];
            b->z += (-44 * kPx + bob - b->z) >> 3;
            // He eases toward a point 33 px from the target on the side he is already on, closing
            // an eighth of the gap each tick, so he does not cross over it.
            b->x += (h->targetX + (b->x > h->targetX ? 33 * kPx : -33 * kPx) - b->x) >> 3;
            b->y += (h->targetY - b->y) >> 4;
            if (h->stateTimer >= 30) HumSetState(h, HUM_RAVIK_STATE_AIR_HANG);
            break;
        }
        case HUM_RAVIK_STATE_AIR_HANG:
            Anim(w, RAVIK_ANIM_AIR_HANG, 0);
            h->vz = 0;
            if (h->stateTimer >= 9) {
                h->vz = 1280;
                HumSetState(h, HUM_RAVIK_STATE_DIVE);
            }
            break;
        case HUM_RAVIK_STATE_DIVE:
            Anim(w, RAVIK_ANIM_DIVE, 0);
            // The timer test keeps the dive from ending on its own first tick; z of 0 or more
            // means the ground is reached.
            if (h->stateTimer > 0 && b->z >= 0) HumSetState(h, HUM_RAVIK_STATE_LANDING_SLASH);
            break;
        case HUM_RAVIK_STATE_LANDING_SLASH:
            Anim(w, RAVIK_ANIM_LANDING_SLASH, 0, h->stateTimer == 0);
            if (ApplyAttackBox(282, b->x + HumFwd(h, 32), b->y, b->z, 22, 16, 30)) m4aSongNumStart(525);
            if (AnimIsFinished(&h->anim)) HumReturnToIdle(h);
            break;
        default: break;
    }
}

void Jump(RavikWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    switch (h->state) {
        case HUM_RAVIK_STATE_JUMP_CROUCH:
            Anim(w, RAVIK_ANIM_CROUCH, 0);
            if (h->stateTimer >= 4) {
                HumSetState(h, HUM_RAVIK_STATE_JUMP_AIR);
                h->vz = w->speed;
            }
            break;
        case HUM_RAVIK_STATE_JUMP_AIR:
            b->x += (w->goalX - b->x) >> 4;
            b->y += (w->goalY - b->y) >> 4;
            AirPose(w);
            if (b->z < 0) HumFaceTarget(h, 1);
            // This state is also entered from the three strikes and the leap, which arrive with vz
            // at 0 and simply fall. The vz test keeps a take-off from z 0 from counting as a
            // landing, and the timer test rules out the entry tick.
            if (b->z >= 0 && h->vz >= 0 && h->stateTimer > 0) HumSetState(h, HUM_RAVIK_STATE_JUMP_LAND);
            break;
        case HUM_RAVIK_STATE_JUMP_LAND:
            Anim(w, RAVIK_ANIM_LANDING, 0, h->stateTimer == 0);
            // The landing leads to whatever nextState holds. RavikJumpOffset does not set it, so a
            // move that stores its own state here has to put idle back when it ends or is cut
            // short.
            if (AnimIsFinished(&h->anim)) HumSetState(h, w->nextState);
            break;
        default: break;
    }
}

// The rise of the three strikes and of the leap; false while it rises.
bool Rise(RavikWork* w) {
    HumWork* h = &w->h;
    // The push is given once, on the first tick; after that the function only watches vz. At
    // exactly 0 it still returns false, so the caller moves on at the first positive vz, just past
    // the top.
    if (h->stateTimer == 0) h->vz = -kJumpSpeed;
    if (h->vz < 0) {
        Anim(w, h->vz < -512 ? RAVIK_ANIM_RISING : RAVIK_ANIM_APEX, 0);
        return false;
    }
    return h->vz >= 1;
}

void HundredCut(RavikWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    const BtlWork* bw = gBtlWork;
    // The rise happens once, then flight and strike alternate: strikeCount goes 0, 1, 2 over the
    // three strikes, and when it reaches 3 he drops through the jump states.
    switch (h->state) {
        case HUM_RAVIK_STATE_HUNDREDCUT_RISE:
            if (Rise(w)) {
                w->strikeCount = 0;
                HumSetState(h, HUM_RAVIK_STATE_HUNDREDCUT_FLY);
            }
            break;
        case HUM_RAVIK_STATE_HUNDREDCUT_FLY: {
            if (h->stateTimer == 0) {
                Anim(w, RAVIK_ANIM_FLIGHT, ANIM_FLAG_LOOP, true);
                w->speed = 0;
                // He flies toward the arena edge he is facing, stopping 50 px inside it, while
                // climbing to 200 px above the ground.
                w->goalX = HumFacingLeft(h) ? (s32(bw->xMin) + 50) * kPx : (s32(bw->xMax) - 50) * kPx;
                w->goalY = b->y;
                w->goalZ = -200 * kPx;
            }
            h->vz = 0;
            b->x += (w->goalX - b->x) >> 4;
            b->y += (w->goalY - b->y) >> 4;
            // The step is an eighth of the remaining height, limited by a speed that starts at 0
            // and gains 128 a tick. From the ground the eighth is 25 px, but the first steps are
            // 0, then half a pixel, then 1 px, which gives a soft start.
            s32 dz = (w->goalZ - b->z) / 8;
            if (dz > w->speed) dz = w->speed;
            if (dz < -w->speed) dz = -w->speed;
            b->z += dz;
            w->speed += 128;
            // Only the height decides when the strike begins; he may still be short of goalX.
            if (Abs(b->z - w->goalZ) < 16 * kPx) HumSetState(h, HUM_RAVIK_STATE_HUNDREDCUT_STRIKE);
            break;
        }
        case HUM_RAVIK_STATE_HUNDREDCUT_STRIKE: {
            // n selects the animation and both sounds of the strike, so it is held to 0..2 to stay
            // within the three entries.
            u16 n = w->strikeCount < 3 ? w->strikeCount : 2;
            if (h->stateTimer == 0) {
                // The goal is taken once, on the first tick, 16 px above the target. He does not
                // track it afterwards, so a target that moves away can escape the strike.
                w->goalX = h->targetX, w->goalY = h->targetY, w->goalZ = h->targetZ - 16 * kPx;
                MakeOpponentsHittable();
                Anim(w, u16(RAVIK_ANIM_STRIKE_1 + n), 0, true);
                m4aSongNumStart(u16(267 + n));
                FaceX(h, w->goalX);
            }
            h->vz = 0;
            b->x += (w->goalX - b->x) >> 3;
            b->y += (w->goalY - b->y) >> 3;
            b->z += (w->goalZ - b->z) >> 3;
            if (FirstTick(h, n == 0 ? 4 : 3)) {
                // The first strike relies on the call made at the start of the state; the later
                // two repeat it right before their box test.
                if (n > 0) MakeOpponentsHittable();
                Strike(h, 285, u16(523 + n), 20, 0);
            }
            if (h->stateTimer >= 24 && AnimIsFinished(&h->anim)) {
                if (++w->strikeCount < 3) {
                    HumSetState(h, HUM_RAVIK_STATE_HUNDREDCUT_FLY);
                } else {
                    // This ending goes through the jump states and never reaches HumReturnToIdle,
                    // so the action flags are cleared here before he falls.
                    ClearBtlObjActionFlags(b);
                    w->goalX = b->x, w->goalY = b->y;  // it lands where the last strike ended
                    w->nextState = HUM_STATE_IDLE;
                    HumSetState(h, HUM_RAVIK_STATE_JUMP_AIR);
                }
            }
            break;
        }
        default: break;
    }
}

void CrossSlash(RavikWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    if (h->state == HUM_RAVIK_STATE_CROSS_SLASH_START) {
        if (b->z < 0) return;  // on the ground first
        s32 dx = s32(GetRandom() % 41) - 20;
        // The landing spot is up to 20 px to either side of the target. RavikJumpTo sets nextState
        // to idle, so the slash state must be stored after the call; in the other order the jump
        // would end without a slash.
        RavikJumpTo(w, h->targetX + dx * kPx, h->targetY);
        w->nextState = HUM_RAVIK_STATE_CROSS_SLASH;
        return;
    }
    if (h->stateTimer == 0) {
        w->attackPhase = HUM_RAVIK_ATTACK_PHASE_OPENER;
        Anim(w, RAVIK_ANIM_OPENER, 0, true);
    }
    HumFaceTarget(h, 1);
    // Both animations play within one state, so stateTimer does not restart between them and
    // attackPhase tells which set of frame numbers applies.
    if (w->attackPhase == HUM_RAVIK_ATTACK_PHASE_OPENER) {
        if (FirstTick(h, 2)) m4aSongNumStart(267);
        if (FirstTick(h, 6)) Strike(h, 283, 523, 20, 307);
        if (FirstTick(h, 7)) ZoomBack();
        if (FirstTick(h, 9)) m4aSongNumStart(268);
        if (AnimIsFinished(&h->anim)) {
            Anim(w, RAVIK_ANIM_FINISHER, 0, true);
            w->attackPhase = HUM_RAVIK_ATTACK_PHASE_FINISHER;
        }
        return;
    }
    if (FirstTick(h, 0)) MakeOpponentsHittable(), Strike(h, 283, 524, 20, 307);
    if (FirstTick(h, 1) || FirstTick(h, 6)) ZoomBack();
    if (FirstTick(h, 4)) m4aSongNumStart(269);
    // The last blow uses its own attack entry, a longer flash and a zoom of 512 instead of 307. As
    // with the other blows, ZoomBack follows on the next animation frame.
    if (FirstTick(h, 5)) MakeOpponentsHittable(), Strike(h, 284, 525, 50, 512);
    if (AnimIsFinished(&h->anim)) {
        HumReturnToIdle(h);
        w->nextState = HUM_STATE_IDLE;
    }
}

void LeapFly(RavikWork* w) {
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    if (h->stateTimer == 0) {
        Anim(w, RAVIK_ANIM_FLIGHT, ANIM_FLAG_LOOP, true);
        w->speed = 0;
        w->goalZ = b->z;
    }
    // The move is made before the arrival test, and arrival means within 30 px in x and 16 px in
    // y. The falling jump then covers what is left, since goalX and goalY stay set.
    if (HumMoveToward(h, w->goalX, w->goalY, w->speed)) {
        w->nextState = HUM_STATE_IDLE;
        HumSetState(h, HUM_RAVIK_STATE_JUMP_AIR);
        return;
    }
    // Speed takes the smallest of three values: 76 more than before, an eighth of the x distance,
    // and 2048 (8 px a tick). At 40 px away the eighth is 1280, so he brakes as he nears the goal.
    s32 s = w->speed + 76, d = Abs(w->goalX - b->x) / 8;
    if (d < s) s = d;
    if (s > 2048) s = 2048;
    w->speed = s;
    h->vz = 0;
    b->z += (w->goalZ + 12 * gSineTable[u8((gFrameCounter % 64) * 4)] - b->z) >> 3;
    FaceX(h, w->goalX);
}

void Idle(RavikWork* w) {
    HumWork* h = &w->h;
    Anim(w, RAVIK_ANIM_STAND, ANIM_FLAG_LOOP | ANIM_FLAG_RANDOM_START);
    // One tick in 60 on average starts a walk. Otherwise leaving the edge comes before dodging,
    // and a dodge has already changed the state, so he turns only if none of these happened.
    if (GetRandom() % 60 == 0)
        HumSetState(h, HUM_STATE_MOVE);
    else if (HumIsNearAreaEdge(h, 40))
        RavikLeapTo(w, 256 * kPx, MidY());
    else if (!(PlayerCardAction() && RavikTryJumpAway(w)))
        HumFaceTarget(h, 30);
}

void Move(RavikWork* w) {
    HumWork* h = &w->h;
    Anim(w, RAVIK_ANIM_WALK, ANIM_FLAG_LOOP | ANIM_FLAG_RANDOM_START);
    if (HumMoveToward(h, h->targetX, h->targetY, 307))
        HumSetState(h, HUM_STATE_IDLE);
    else if (GetRandom() % 150 == 0 && Abs(h->actor.x - h->targetX) > 70)
        RavikJumpTo(w, h->targetX, h->targetY);
    else if (!(PlayerCardAction() && RavikTryJumpAway(w)))
        HumFaceTarget(h, 30);
}

void Reload(RavikWork* w) {
    HumWork* h = &w->h;
    const BtlWork* bw = gBtlWork;
    Anim(w, RAVIK_ANIM_STAND, ANIM_FLAG_LOOP | ANIM_FLAG_RANDOM_START);
    if (PlayerCardAction() && RavikTryJumpAway(w)) return;
    if (Abs(h->actor.x - h->targetX) >= 80 * kPx) return;
    // He leaps to the side opposite the target: with the target at 300 px he goes 40 px inside the
    // left edge, with it at 200 px 40 px inside the right one.
    s32 x = h->targetX > 255 * kPx ? (s32(bw->xMin) + 40) * kPx : (s32(bw->xMax) - 40) * kPx;
    RavikLeapTo(w, x, MidY());
}

void TakeCardMove(RavikWork* w) {
    HumWork* h = &w->h;
    u32 move;
    if (!HumResolveTracedCardMove(h, &move)) return;
    HumEnterMoveState(h, RavikStateForMove(move, h->actor.z < 0));
}

void Init(void* work, const void*) {
    RavikWork* w = static_cast<RavikWork*>(work);
    HumWork* h = &w->h;
    // HumInit has to come first, because the goals below are seeded from the actor's position.
    HumInit(h, &gHumDefs[HUM_DEF_RAVIK]);
    w->speed = 0;
    w->strikeCount = 0;
    w->attackPhase = HUM_RAVIK_ATTACK_PHASE_OPENER;
    w->nextState = HUM_STATE_IDLE;
    w->goalX = h->actor.x, w->goalY = h->actor.y, w->goalZ = 0;
    w->params = HumGetCardParams(gBtlWork->battleId);
    UseRecipe(w, 0);
    Anim(w, RAVIK_ANIM_STAND, ANIM_FLAG_LOOP);
}

u8 Update(void* work, Task*) {
    RavikWork* w = static_cast<RavikWork*>(work);
    HumWork* h = &w->h;
    BtlObj* b = &h->actor;
    // The target is refreshed before anything else, since the reaction's card move and the state
    // functions below aim with it.
    GetEnemyTargetPosition(b, &h->targetX, &h->targetY, &h->targetZ);
    s32 r = HumUpdateReaction(h);
    if (r == BTL_REACTION_CARD_BROKEN) {
        // A broken card can interrupt the jump into the double slash; without this reset a later
        // dodge could land in that slash.
        w->nextState = HUM_STATE_IDLE;
    } else if (r == BTL_REACTION_CARD_ACTION) {
        h->stateTimer = 0;
        TakeCardMove(w);
    }
    const HumCardParams* p = w->params;
    if (HumDecidesNewRecipe(h, p)) UseRecipe(w, HumPickNewRecipe(p));
    // The state is remembered so that the count below can skip a state entered during this tick.
    // Its entry code, which looks for stateTimer 0, then still runs on the next tick.
    u32 state = h->state;
    switch (state) {
        case HUM_STATE_IDLE: Idle(w); break;
        case HUM_STATE_HURT:
        case HUM_STATE_DEFEATED:
        case HUM_STATE_CARD_BROKEN:
        case HUM_STATE_STUNNED:
        case HUM_STATE_GRAVITY: Anim(w, RAVIK_ANIM_HURT, 0); break;
        case HUM_STATE_MOVE: Move(w); break;
        case HUM_STATE_ENTER:
        case HUM_STATE_USE_ITEM: Anim(w, RAVIK_ANIM_STAND, ANIM_FLAG_LOOP); break;
        case HUM_STATE_RELOAD: Reload(w); break;
        case HUM_RAVIK_STATE_SLASH_LONG: Slash(w, true); break;
        case HUM_RAVIK_STATE_SLASH_SHORT: Slash(w, false); break;
        case HUM_RAVIK_STATE_AIR_FOLLOW:
        case HUM_RAVIK_STATE_AIR_HANG:
        case HUM_RAVIK_STATE_DIVE:
        case HUM_RAVIK_STATE_LANDING_SLASH: Air(w); break;
        case HUM_RAVIK_STATE_JUMP_CROUCH:
        case HUM_RAVIK_STATE_JUMP_AIR:
        case HUM_RAVIK_STATE_JUMP_LAND: Jump(w); break;
        case HUM_RAVIK_STATE_HUNDREDCUT_RISE:
        case HUM_RAVIK_STATE_HUNDREDCUT_FLY:
        case HUM_RAVIK_STATE_HUNDREDCUT_STRIKE: HundredCut(w); break;
        case HUM_RAVIK_STATE_CROSS_SLASH_START:
        case HUM_RAVIK_STATE_CROSS_SLASH: CrossSlash(w); break;
        case HUM_RAVIK_STATE_LEAP_RISE:
            if (Rise(w)) HumSetState(h, HUM_RAVIK_STATE_LEAP_FLY);
            break;
        case HUM_RAVIK_STATE_LEAP_FLY: LeapFly(w); break;
        default: break;
    }
    // The own states count their frames here; the frame's states count their own.
    if (h->state == state && state >= HUM_STATE_OWN) h->stateTimer++;
    return HumUpdateAndPublish(h);
}

void Draw(void* work) { HumDraw(static_cast<HumWork*>(work)); }
void Destroy(void* work) { HumReleaseResources(static_cast<HumWork*>(work)); }

}  // namespace

s32 RavikStateForMove(u32 move, bool airborne) {
    switch (move) {
        case MOVE_BOSS_A:
        case MOVE_BOSS_C: return airborne ? HUM_RAVIK_STATE_AIR_FOLLOW : HUM_RAVIK_STATE_SLASH_LONG;
        case MOVE_BOSS_B:
        case MOVE_BOSS_D: return airborne ? HUM_RAVIK_STATE_AIR_FOLLOW : HUM_RAVIK_STATE_SLASH_SHORT;
        case kMoveRavikHundredCut: return HUM_RAVIK_STATE_HUNDREDCUT_RISE;
        case kMoveRavikCrossSlash: return HUM_RAVIK_STATE_CROSS_SLASH_START;
        default: return -1;
    }
}

// The distance is measured backwards from his facing: at 200 px facing right, 60 puts the goal at
// 140 px. The speed is passed as a positive number and negated for the rise.
void RavikJumpOffset(RavikWork* w, s32 distance, s32 speed) {
    HumWork* h = &w->h;
    w->goalX = h->actor.x - HumFwd(h, distance);
    w->goalY = h->actor.y;
    w->speed = -speed;
    w->strikeCount = 0;
    HumSetState(h, HUM_RAVIK_STATE_JUMP_CROUCH);
}

void RavikJumpTo(RavikWork* w, s32 x, s32 y) {
    w->goalX = x;
    w->goalY = y;
    w->speed = -kJumpSpeed;
    w->nextState = HUM_STATE_IDLE;
    HumSetState(&w->h, HUM_RAVIK_STATE_JUMP_CROUCH);
}

// No speed is needed here: the rise uses kJumpSpeed, the flight starts its own speed from 0, and
// nextState is set when the flight ends.
void RavikLeapTo(RavikWork* w, s32 x, s32 y) {
    w->goalX = x;
    w->goalY = y;
    HumSetState(&w->h, HUM_RAVIK_STATE_LEAP_RISE);
}

bool RavikTryJumpAway(RavikWork* w) {
    // What a and b mean depends on the kind: distance and speed for an offset jump, x and y for a
    // jump to a point.
    HumJumpAway j = HumChooseJumpAway(&w->h, 60, kJumpSpeed);
    if (j.kind == HUM_JUMP_AWAY_OFFSET)
        RavikJumpOffset(w, j.a, j.b);
    else if (j.kind == HUM_JUMP_AWAY_TO)
        RavikJumpTo(w, j.a, j.b);
    return j.kind != HUM_JUMP_AWAY_NONE;
}

extern const TaskDesc gTaskDescHumRavik = {"task_hum_ravik", Init, Update, Draw, Destroy, sizeof(RavikWork)};
