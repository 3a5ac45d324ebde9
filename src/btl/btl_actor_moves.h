#pragma once
// The humanoid actors' shared moves and physics steps: the walk, jump, landing,
// escape, hazard, freeze, revival, entrance and summon flight, and the steps of
// the physics tail, over the same work fields as btl_actor_common.h. Each
// actor strings them together in its own states with its own numbers.
#include "btl/btl_actor_common.h"

// ---------------------------------------------------------------------------
// Moving.

// The walk: a stand animation without keys, else the walk animation (a
// directional row when `walkAnim` < 0) toward the steered angle.
struct BtlActorGait {
    u16 standAnim;
    s16 walkAnim;
    s32 speedCap, fastSpeedCap;  // fast under enemy card 50
    bool pushesBody;             // the keys also push the body's velocity
};

template <typename W>
void UpdateBtlActorWalk(W* w, u16 held, const BtlActorGait& gait) {
    BtlObj* a = &w->actor;
    s32 vx = 0, vy = 0;
    const s32 angle = SteerBtlActor(a, held, &vx, &vy);
    if (angle < 0) {
        SetBtlActorAnimation(w, gait.standAnim, ANIM_FLAG_LOOP);
        w->speed = w->speed > 128 ? w->speed - 128 : 0;
        return;
    }
    if (gait.pushesBody) {
        a->vx = a->vx + vx > 512 ? 512 : a->vx + vx < -512 ? -512 : a->vx + vx;
        a->vy = a->vy + vy > 256 ? 256 : a->vy + vy < -256 ? -256 : a->vy + vy;
    }
    w->angle = u8(angle);
    if (gait.walkAnim < 0)
        SetBtlActorDirAnimation(w, 0, ANIM_FLAG_LOOP);
    else
        SetBtlActorAnimation(w, u16(gait.walkAnim), ANIM_FLAG_LOOP);
    if (BtlActorAnimNewFrame(w)) {
        if (BtlActorAnimFrame(w) == 3) m4aSongNumStart(w->groundSongs[0]);
        if (BtlActorAnimFrame(w) == 7) m4aSongNumStart(w->groundSongs[1]);
    }
    const s32 cap = BtlActorSide(w->mainSide)->ucEffect == 50 ? gait.fastSpeedCap : gait.speedCap;
    const s32 step = BtlActorSide(w->mainSide)->ucEffect == 50 ? 256 : 128;
    w->speed = w->speed + step < cap ? w->speed + step : cap;
}

// Air control: a new direction starts from standstill, then 17 a frame up to `cap`.
template <typename W>
void SteerBtlActorInAir(W* w, u16 held, s32 cap) {
    const s32 angle = SteerBtlActor(&w->actor, held);
    if (angle < 0) {
        w->speed = w->speed > 38 ? w->speed - 38 : 0;
        return;
    }
    if (u8(angle) != w->angle) w->speed = 0;
    w->angle = u8(angle);
    w->speed = w->speed + 17 < cap ? w->speed + 17 : cap;
}

// The crouch before a jump: after 4 frames the take-off with `vz` (upward, negative).
template <typename W>
void RunBtlActorJump(W* w, const BtlActorKeys* keys, s32 vz, u32 airborne) {
    if (w->stateTimer == 0) {
        SetBtlActorDirAnimation(w, 1, 0);
        if (!(keys->held & BTL_ACTOR_KEY_DPAD)) w->angle = BtlActorFacingLeft(w) ? 192 : 64;
        w->speed /= 2;
    }
    if (w->stateTimer >= 4) {
        w->vz = vz;
        BtlActorSide(w->mainSide)->flags |= BTL_FLAG_PLAYER_AIRBORNE;
        w->speed *= 2;
        EnterBtlActorState(w, airborne);
    }
}

// The rise, top and fall rows by vertical speed; letting go of B early gives a lower jump.
template <typename W>
void RunBtlActorAirborne(W* w, const BtlActorKeys* keys, u16 animFlags, s32 cap) {
    BtlActorSide(w->mainSide)->flags |= BTL_FLAG_PLAYER_AIRBORNE;
    SetBtlActorDirAnimation(w, w->vz <= -512 ? 2 : w->vz < 512 ? 3 : 4, animFlags);
    if (w->vz < 0 && !(keys->held & BTL_ACTOR_KEY_B)) w->vz += 64;
    SteerBtlActorInAir(w, keys->held, cap);
}

// The first frame of a landing: its song, standstill, the landing row.
template <typename W>
void BeginBtlActorLanding(W* w) {
    m4aSongNumStart(w->groundSongs[3]);
    w->speed = 0;
    SetBtlActorDirAnimation(w, 5, 0);
}

// Walks out of the arena in its facing direction.
template <typename W>
void RunBtlActorEscape(W* w, s32 speed) {
    SetBtlActorDirAnimation(w, 0, ANIM_FLAG_LOOP);
    w->speed = 0;
    w->angle = BtlActorFacingLeft(w) ? 192 : 64;
    w->actor.x += BtlActorForward(w, speed);
}

// 61 frames after the last enemy fell, asks for the battle's end.
template <typename W>
void RunBtlActorEndBattle(W* w) {
    if (w->stateTimer < 61) return;
    gBtlWork->flags |= BTL_FLAG_END_REQUESTED;
    EnterBtlActorState(w, BTL_ACTOR_STATE_IDLE);
}

// The frozen block: the pad shakes it and B (when `canHop`) hops it, each
// bringing the thaw 2 frames closer.
template <typename W>
void ShakeBtlActorIce(W* w, const BtlActorKeys* keys, bool canHop) {
    BtlObj* a = &w->actor;
    if (keys->pressed & BTL_ACTOR_KEY_DPAD) {
        a->vx = s32(GetRandom() % 257) - 128;
        a->vy = s32(GetRandom() % 257) - 128;
        w->stateTimer += 2;
    }
    if ((keys->pressed & BTL_ACTOR_KEY_B) && canHop) {
        w->vz = -256;
        w->stateTimer += 2;
    }
}

template <typename W>
void ThawBtlActor(W* w, u32 next) {
    w->actor.flags &= ~(BTLOBJ_FLAG_INTANGIBLE | BTLOBJ_FLAG_CARD_USE_BLOCKED);
    w->flags &= u16(~BTL_ACTOR_FLAG_HIDDEN);
    EnterBtlActorState(w, next);
}

// The enemy card 27 revival at the end of a defeat: a quarter of the hp back.
template <typename W>
void ReviveBtlActor(W* w) {
    BtlObj* a = &w->actor;
    FadeStartIn(2, 30);
    BtlActorSide(w->mainSide)->ucEffectCount--;
    a->invincibleTimer = 60;
    a->hp = s16(a->maxHp / 4);
    a->flags &= ~BTLOBJ_FLAG_INTANGIBLE;
    ClearBtlObjActionFlags(a);
    CreateBtlPopTask(a, BTL_POP_RECOVER);
}

// The hazard's hurt: a fade, the hurt animation, one hp, 25 frames.
template <typename W>
void RunBtlActorHazard(W* w, u16 anim, bool resetAnim, u16 (*hurtSong)(), u32 next) {
    BtlObj* a = &w->actor;
    if (w->stateTimer == 0) {
        FadeFromAmount(3, 4, 10);
        SetBtlActorAnimation(w, anim, 0);
        if (resetAnim) AnimReset(&w->anim);
        a->flags |= BTLOBJ_FLAG_HURT;
        w->speed = 0;
        if (a->hp > 1) a->hp--;
        m4aSongNumStart(hurtSong());
    }
    if (w->stateTimer < 25) return;
    a->flags &= ~BTLOBJ_FLAG_HURT;
    EnterBtlActorState(w, next);
}

// Held on its first animation for `hold` frames, then played; then the stand
// (set every frame when `standEachFrame`) until the fight begins.
template <typename W>
void RunBtlActorEntrance(W* w, s16 hold, u16 enterAnim, u16 standAnim, bool standEachFrame) {
    if (w->steps < hold) {
        PlayBtlActorAnimation(w, enterAnim);
        w->steps++;
        return;
    }
    if (w->steps == hold) {
        if (!BtlActorAnimEnded(w)) return;
        w->steps = s16(hold + 1);
        if (!standEachFrame) SetBtlActorAnimation(w, standAnim, ANIM_FLAG_LOOP);
    }
    if (standEachFrame) SetBtlActorAnimation(w, standAnim, ANIM_FLAG_LOOP);
    if (gBtlWork->phase == BTL_PHASE_START) return;
    w->actor.flags &= ~(BTLOBJ_FLAG_INTANGIBLE | BTLOBJ_FLAG_CARD_USE_BLOCKED);
    EnterBtlActorState(w, BTL_ACTOR_STATE_IDLE);
}

// ---------------------------------------------------------------------------
// The summon flight: off the screen while a summon has the stage, back after.

// Off the nearer side of the arena.
template <typename W>
s32 BtlActorExitX(const W* w) {
    return w->actor.originX < 0x10000 ? -8192 : 0x22000;
}

// The crouch before the flight: the target let go; after 4 frames the take-off.
template <typename W>
void TakeOffBtlActor(W* w, u32 exitState) {
    if (w->stateTimer == 0) {
        BtlActorSideOf(w)->actor2 = nullptr;
        w->angle = BtlActorFacingLeft(w) ? 192 : 64;
    }
    if (w->stateTimer >= 4) {
        w->vz = -1024;
        EnterBtlActorState(w, exitState);
    }
}

// The flight out over 20 frames, passing through everything; true when out.
template <typename W>
bool FlyBtlActorOut(W* w) {
    BtlObj* a = &w->actor;
    if (w->stateTimer == 0) {
        w->steps = 20;
        ColliderSetDisabled(&a->collider, 1);
        a->flags |= BTLOBJ_FLAG_IGNORE_BOUNDS | BTLOBJ_FLAG_NO_BREAK_POP;
        a->originZ = a->z;
    }
    ApproachValue(&a->x, BtlActorExitX(w), w->steps);
    return --w->steps <= 0;
}

template <typename W>
void EndBtlActorFlight(W* w) {
    ColliderSetDisabled(&w->actor.collider, 0);
    w->actor.flags &= ~(BTLOBJ_FLAG_IGNORE_BOUNDS | BTLOBJ_FLAG_NO_BREAK_POP);
}

// The flight back to the origin, solid again from its frame 18; false (and
// `landState` entered) once it has come down.
template <typename W>
bool FlyBtlActorBack(W* w, u32 landState) {
    BtlObj* a = &w->actor;
    if (w->stateTimer > 0 && !(BtlActorSideOf(w)->flags & BTL_FLAG_PLAYER_AIRBORNE)) {
        EnterBtlActorState(w, landState);
        return false;
    }
    if (w->stateTimer == 0) w->steps = 20;
    if (w->stateTimer == 18) EndBtlActorFlight(w);
    if (w->steps > 0) {
        ApproachValueHalfSteps(&a->x, a->originX, w->steps);
        w->steps--;
    }
    return true;
}

// The first frame away: hidden, the summon's task created, parked far above.
template <typename W, typename Create>
void LeaveBtlActorForSummon(W* w, Create create) {
    BtlObj* a = &w->actor;
    w->flags |= BTL_ACTOR_FLAG_HIDDEN;
    ReleaseBtlActorPalette(w);
    create();
    a->x = a->originX;
    a->y = a->originY;
    a->z = -0x10000;  // far above while the summon has the stage
}

// Back in when the summon has left: true on that frame.
template <typename W>
bool ReturnBtlActorFromSummon(W* w) {
    BtlObj* a = &w->actor;
    BtlWork* side = BtlActorSide(w->mainSide);
    w->vz = 0;
    if (w->stateTimer == 0 || (side->flags & BTL_FLAG_SUMMON_ACTIVE)) return false;
    w->flags &= u16(~BTL_ACTOR_FLAG_HIDDEN);
    LoadBtlActorPalette(w);
    a->x = BtlActorExitX(w);
    a->z = a->originZ - 12800;
    side->flags |= BTL_FLAG_PLAYER_AIRBORNE;
    return true;
}

// ---------------------------------------------------------------------------
// The physics tail's steps.

// Pushed out of what it touches by half the overlap.
inline void PushBtlActorOut(BtlObj* a) {
    a->x += a->collider.pushX / 2;
    a->y += a->collider.pushY / 2;
}

template <typename W>
void DecayBtlActorKnockback(W* w) {
    DecayBtlKnockback(&w->actor.x, &w->actor.vx);
    DecayBtlKnockback(&w->actor.y, &w->actor.vy);
}

// One step at `speed` along `angle`, half as fast in depth.
template <typename W>
void MoveBtlActorByAngle(W* w, const BtlActorTraits& traits) {
    BtlObj* a = &w->actor;
    a->x += (gSineTable[w->angle] * w->speed) >> 8;
    const s32 depth = gSineTable[w->angle + 64] * (w->speed >> 1);
    a->y += traits.walkDepthRoundsDown ? (-depth) >> 8 : -(depth >> 8);
}

// Gravity, then the ground under the body (the platform's top when over one).
template <typename W>
s32 FallBtlActor(W* w, bool* overPlatform) {
    BtlObj* a = &w->actor;
    a->z += w->vz;
    w->vz += gBtlWork->gravity;
    const Collider* c = &a->collider;
    *overPlatform = c->standFlags & COLLIDER_STAND_OVER_PLATFORM;
    s32 ground = a->floorZ;
    if (*overPlatform) {
        ground = c->platformZ;
        w->flags |= BTL_ACTOR_FLAG_OVER_PLATFORM;
        w->platformPriority = u16(-(((c->platformY + 0x400) >> 6) & 0xFFFC) - 4100);
    } else {
        w->flags &= u16(~BTL_ACTOR_FLAG_OVER_PLATFORM);
    }
    a->groundZ = ground;
    return ground;
}

template <typename W>
void RememberBtlActorPlatform(W* w) {
    const Collider* c = &w->actor.collider;
    w->platformX = c->platformX;
    w->platformY = c->platformY;
    w->platformZ = c->platformZ;
}

// Carried by the platform it stands on.
template <typename W>
void RideBtlActorPlatform(W* w) {
    BtlObj* a = &w->actor;
    const Collider* c = &a->collider;
    a->x += c->platformX - w->platformX;
    a->y += c->platformY - w->platformY;
    a->z += c->platformZ - w->platformZ;
    RememberBtlActorPlatform(w);
}

template <typename W>
void LandBtlActor(W* w, s32 ground) {
    w->vz = 0;
    w->actor.z = ground;
    BtlActorSide(w->mainSide)->flags &= ~BTL_FLAG_PLAYER_AIRBORNE;
}

// The arena's edges: stops (or reflects) the push, and notes pushing against a side edge.
template <typename W>
void ClampBtlActorToArena(W* w, const BtlActorKeys* keys, BtlWork* side, const BtlActorTraits& traits) {
    BtlObj* a = &w->actor;
    const u8 edge = ClampBattlePosition(&a->x, &a->y, -16, 0);
    if (edge == BATTLE_EDGE_TOP || edge == BATTLE_EDGE_BOTTOM) {
        a->vy = traits.edgeBounces ? -a->vy / 2 : 0;
        side->flags &= ~BTL_FLAG_PUSHING_EDGE;
    } else if (edge == BATTLE_EDGE_LEFT || edge == BATTLE_EDGE_RIGHT) {
        a->vx = traits.edgeBounces ? -a->vx / 2 : 0;
        w->flags |= BTL_ACTOR_FLAG_AT_SIDE_EDGE;
        const u16 toward = edge == BATTLE_EDGE_LEFT ? BTL_ACTOR_KEY_LEFT : BTL_ACTOR_KEY_RIGHT;
        if (a->z == 0 && (keys->held & toward))
            side->flags |= BTL_FLAG_PUSHING_EDGE;
        else
            side->flags &= ~BTL_FLAG_PUSHING_EDGE;
    } else {
        w->flags &= u16(~BTL_ACTOR_FLAG_AT_SIDE_EDGE);
        side->flags &= ~BTL_FLAG_PUSHING_EDGE;
    }
    if (side->flags & BTL_FLAG_SUMMON_ACTIVE) side->flags &= ~BTL_FLAG_PUSHING_EDGE;
    if (side->flags & BTL_FLAG_PUSHING_EDGE) FocusBtlActorCamera(a, w->mainSide);
}
