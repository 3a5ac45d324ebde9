// The common enemy layer: set-up, hit reactions, the eighteen common states,
// physics and animation stepping, the timed lunge, drawing and release.
#include "btl/emy_common.h"

#include <cstdint>
#include <initializer_list>

#include "asset_addresses.h"
#include "bg.h"
#include "bg_anim.h"
#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/btl_phase.h"
#include "btl/btl_prize.h"
#include "engine_math.h"
#include "engine_regs.h"
#include "fade.h"
#include "game_state.h"
#include "lib/m4a.h"
#include "main.h"
#include "port/harness.h"
#include "port/port.h"
#include "random.h"

namespace {

// Positions and speeds are fixed point, 256 units to a pixel. Height runs negative upward: z = 0
// is the floor that PhysicsStep clamps to, and EmyBox subtracts to go up.
constexpr s32 kPx = 256;

const void* RomPtr(u32 address) { return reinterpret_cast<const void*>(uintptr_t(address)); }

s32 Abs32(s32 v) { return v < 0 ? -v : v; }

// A zero n is tested before the modulo, so an interval of 0 in a definition switches its event off
// instead of dividing by zero.
bool OneIn(u32 n) { return n != 0 && GetRandom() % n == 0; }

// The timer must restart with the state, because many states do their set-up on the tick where
// stateTimer is 0. Code that writes w->state directly keeps the old timer.
void NewState(EmyWork* w, u32 state) {
    w->state = state;
    w->stateTimer = 0;
}

void RestartHurtAnim(EmyWork* w) {
    AnimReset(&w->anim);
    EmyCommonAnim(w, 1, 0);
}

// True only while the enemy asking is still counted, so it has to be asked before
// EmyReleaseResources runs. Enemies that are due but not yet set up also count against it, through
// pendingEnemies, which EmyInit lowers.
bool IsLastEnemy() {
    const BtlWork* b = gBtlWork;
    return b->enemyCount == 1 && b->pendingEnemies <= 0;
}

void TraceEnemyGone(const BtlObj* body, const char* how) {
    if (PortHarnessTraceBattle())
        PortLog("trace: frame %u enemy kind %d %s", unsigned(gFrameCounter), int(body->kind), how);
}

// One chance in 10 under room effect 6, otherwise one in 1000.
void RollPremiumChance(EmyWork* w) {
    u32 odds = gGameState.roomEffect == 6 ? 10 : 1000;
    if (OneIn(odds)) TryDropPremireCard(&w->actor);
}

// --- common states -------------------------------------------------------

void StateIdle(EmyWork* w, s32 tx) {
    const EmyDef* def = w->def;
    EmyCommonAnim(w, 0, ANIM_FLAG_LOOP);
    TryEnemyCardUse(&w->actor);
    if (OneIn(def->moveInterval)) {
        w->state = EMY_STATE_WALK;
        // For walking, w->x is an offset from the target, not a place on the field. StateWalk adds
        // the target's position to it on each tick, so the goal follows a moving target.
        w->x = EmyWalkPick(w, nullptr) * kPx;
    }
    EmyTurnCheck(w, tx);
}

void StateWalk(EmyWork* w, s32 tx, s32 ty) {
    const BtlWork* b = gBtlWork;
    if (!(b->flags & BTL_FLAG_ENEMY_MOVE_ENABLED)) return;
    const EmyDef* def = w->def;
    BtlObj* body = &w->actor;
    EmyCommonAnim(w, 2, ANIM_FLAG_LOOP);
    TryEnemyCardUse(body);
    s32 dx = tx + w->x, dy = ty;
    s32 reach = (def->attackOffset + def->attackRangeX) * kPx;
    // A goal within 32 px of a side edge is swapped for one on the inner side of the target at
    // full reach. With xMin 0, the target at 20 px, an offset of -40 and a reach of 40, the goal
    // at -20 px becomes 60 px.
    if (dx < b->xMin * kPx + 32 * kPx)
        dx = tx + reach;
    else if (dx > b->xMax * kPx - 32 * kPx)
        dx = tx - reach;
    // About once in 100 ticks a new offset is picked and no step is taken. Otherwise the enemy
    // walks until it is within 4 px of the goal on both axes, then waits for the animation to
    // report its end before going idle.
    if (OneIn(100)) {
        w->x = EmyWalkPick(w, nullptr) * kPx;
    } else if (Abs32(dx - body->x) > 4 * kPx || Abs32(dy - body->y) > 4 * kPx) {
        w->angle = GetAngle(body->x, body->y, dx, dy);
        EmyStepAlong(w, w->angle, w->speed);
    } else if (AnimIsFinished(&w->anim)) {
        w->state = w->idleState;
    }
    EmyTurnCheck(w, tx);
}

void StateHurt(EmyWork* w, s32 tx) {
    BtlObj* body = &w->actor;
    if (w->stateTimer == 0) RestartHurtAnim(w);
    // With hitStunFrames at 20, the calls with the timer at 0 to 19 only count, and the next one
    // clears the action flags and moves on. The recover state then lasts until the animation ends.
    if (w->stateTimer < s16(w->def->hitStunFrames)) {
        w->stateTimer++;
        return;
    }
    ClearBtlObjActionFlags(body);
    NewState(w, EMY_STATE_HURT_RECOVER);
    bool left = EmyFacingLeft(w);
    // Facing left while standing left of the target, or facing right while level with or right of
    // it, means the enemy's back is turned. Four times in five it then does nothing more.
    // Otherwise it turns and gets the same one-in-four chance of a card as an enemy already facing
    // the target, so one in twenty overall.
    bool facesAway = left ? body->x < tx : body->x >= tx;
    if (facesAway) {
        if (GetRandom() % 5 != 0) return;
        EmyFaceTarget(w, tx);
    }
    if ((GetRandom() & 3) == 0) RequestEnemyCardUse(body);
}

void StateHealed(EmyWork* w) {
    BtlObj* body = &w->actor;
    if (w->stateTimer == 0) {
        EmyCommonAnim(w, 0, ANIM_FLAG_LOOP);
        w->scaleX = w->scaleY = 256;
        body->vx = body->vy = 0;
    }
    // PhysicsStep moves z by vz before adding gravity, so clearing vz on each tick keeps the body
    // at its present height.
    w->vz = 0;
    if (w->stateTimer == 40) {
        CreateBtlPopTask(body, BTL_POP_RECOVER);
        // Healing arrives as negative damage and is applied only when the timer reaches 40. With
        // hp 30, damage -50 and maxHp 60, the sum is 80 and hp is capped at 60.
        s32 hp = body->hp - body->damage;
        body->hp = s16(hp < body->maxHp ? hp : body->maxHp);
        EmyReturnToIdle(w);
    } else {
        w->stateTimer++;
    }
}

void StateHover(EmyWork* w, s32 tx, s32 ty) {
    const EmyDef* def = w->def;
    BtlObj* body = &w->actor;
    w->vz = 0;
    EmyCommonAnim(w, 0, ANIM_FLAG_LOOP);
    TryEnemyCardUse(body);
    // Closes a sixteenth of the gap to a bobbing height on each tick. Doubling the masked counter
    // runs through the sine cycle in 128 frames; StateHoverMove takes 256 frames and a slightly
    // smaller swing.
    body->z += (w->hoverZ + 12 * gSineTable[(gFrameCounter & 127) * 2] - body->z) >> 4;
    EmyTurnCheck(w, tx);
    if (OneIn(def->moveInterval)) {
        w->speed = 0;
        NewState(w, EMY_STATE_HOVER_MOVE);
        // Here w->x and w->y are a fixed point on the field, taken once from the target's
        // position, unlike the walking offset. The y goal lies within 60 px of the target, and the
        // new height is 16 to 64 px above the floor.
        w->x = tx + EmyWalkPick(w, nullptr) * kPx;
        w->y = ty + (s32(GetRandom() % 121) - 60) * kPx;
        w->hoverZ = -(s32(GetRandom() % 49) * kPx + 4096);
    } else {
        w->stateTimer++;
    }
}

// Expects a speed of zero or more, since it serves as the limit in both directions.
s32 ClampStep(s32 want, s32 speed) { return want > speed ? speed : want < -speed ? -speed : want; }

void StateHoverMove(EmyWork* w, s32 tx) {
    BtlObj* body = &w->actor;
    w->vz = 0;
    EmyCommonAnim(w, 2, ANIM_FLAG_LOOP);
    TryEnemyCardUse(body);
    body->z += (w->hoverZ + 10 * gSineTable[gFrameCounter & 255] - body->z) >> 4;
    EmyTurnCheck(w, tx);
    if (!(gBtlWork->flags & BTL_FLAG_ENEMY_MOVE_ENABLED)) return;
    // The step is 1/32 of the remaining gap, capped by a speed that starts at 0 and gains 51 a
    // tick, so the body speeds up gently and then eases in. A gap of 64 px asks for 512 units, but
    // the first tick allows 51 and the second 102. While enemy movement is disabled, the return
    // above holds back both the travel and the timer.
    w->speed += 51;
    body->x += ClampStep((w->x - body->x) >> 5, w->speed);
    body->y += ClampStep((w->y - body->y) >> 5, w->speed);
    if (w->stateTimer < 65)
        w->stateTimer++;
    else
        w->state = w->idleState;
}

void StateStunned(EmyWork* w) {
    BtlObj* body = &w->actor;
    if (w->stateTimer == 0) {
        RestartHurtAnim(w);
        w->stateTimer++;
    }
    // The hurt and hit-lock flags go as soon as the hurt animation ends, although the stun itself
    // may last longer. The state ends only when badStatus is no longer the stun.
    if (AnimIsFinished(&w->anim)) body->flags &= ~(BTLOBJ_FLAG_HURT | BTLOBJ_FLAG_HIT_LOCKED);
    if (OneIn(10)) body->badStatusTimer--;
    if (body->badStatus != BAD_STATUS_STUN) EmyReturnToIdle(w);
}

// While the stop lasts, this does nothing and PhysicsStep skips gravity, collision pushes and
// animation, so the body holds its pose and height.
void StateStopped(EmyWork* w) {
    if (w->actor.badStatus == BAD_STATUS_STOP) return;
    w->state = w->idleState;
    ClearBtlObjActionFlags(&w->actor);
}

void StateTerrified(EmyWork* w) {
    BtlObj* body = &w->actor;
    if (w->stateTimer == 0) {
        RestartHurtAnim(w);
        // The shake is measured from this saved position, so the one-pixel offsets on +x, -x, +y
        // and -y cannot add up to a drift.
        body->originX = body->x;
        body->originY = body->y;
    }
    switch (w->stateTimer % 4) {
        case 0: body->x = body->originX + kPx, body->y = body->originY; break;
        case 1: body->x = body->originX - kPx, body->y = body->originY; break;
        case 2: body->x = body->originX, body->y = body->originY + kPx; break;
        case 3: body->x = body->originX, body->y = body->originY - kPx; break;
        default: break;
    }
    if (AnimIsFinished(&w->anim)) {
        ClearBtlObjActionFlags(body);
        NewState(w, EMY_STATE_FLEE);
    } else {
        w->stateTimer++;
    }
}

void StateFlee(EmyWork* w, s32 tx, s32 ty) {
    const BtlWork* b = gBtlWork;
    if (!(b->flags & BTL_FLAG_ENEMY_MOVE_ENABLED)) return;
    BtlObj* body = &w->actor;
    if (w->stateTimer == 0) EmyCommonAnim(w, 2, ANIM_FLAG_LOOP);
    // The enemy runs from a point beyond the target, not from the target itself. In x that point
    // is halfway from the target to 0 or to 512 px, whichever side the target is on: 100 px gives
    // 50, and 300 px gives 406. In y it lies 64 px outside the edge on the target's half of the
    // field.
    s32 rx = tx < 256 * kPx ? tx >> 1 : (tx + 512 * kPx) >> 1;
    // Halves the sum of the edges and converts to fixed point in one step, since 128 is half a
    // pixel's units. Clearing the low bit drops the half pixel: edges 40 and 125 give 164 * 128,
    // which is 82 px.
    s32 middle = ((b->yMin + b->yMax) & ~1) * 128;
    s32 ry = ty < middle ? b->yMin * kPx - 64 * kPx : b->yMax * kPx + 64 * kPx;
    // The angle runs from the point of danger to the body, the reverse of StateWalk's order of
    // arguments, so stepping along it leads away.
    w->angle = GetAngle(rx, ry, body->x, body->y);
    EmyStepAlong(w, w->angle, w->def->speed * 2);
    // Angles of 128 and above have a sine of zero or less, so EmyStepAlong moves the body left or
    // straight along y.
    if (w->angle >= 128)
        body->flags |= BTLOBJ_FLAG_FACING_LEFT;
    else
        body->flags &= ~BTLOBJ_FLAG_FACING_LEFT;
    if (body->badStatus == BAD_STATUS_TERROR)
        w->stateTimer++;
    else
        NewState(w, w->idleState);
}

void StateGravitySquash(EmyWork* w) {
    BtlObj* body = &w->actor;
    if (w->stateTimer == 0) {
        ColliderSetDisabled(&body->collider, 1);
        body->flags |= BTLOBJ_FLAG_INTANGIBLE;
        EmyCommonAnim(w, 1, 0);
        AnimReset(&w->anim);
        // Four pixels a tick toward the floor, so an enemy in the air is driven down while it is
        // flattened to a quarter of its height.
        w->vz = 1024;
        body->vx = body->vy = 0;
        w->steps = 10;
    }
    ApproachValue(&w->scaleY, 64, w->steps);
    w->steps--;
    if (w->steps > 0)
        w->stateTimer++;
    else
        NewState(w, EMY_STATE_GRAVITY_HOLD);
}

void StateGravityHold(EmyWork* w) {
    if (w->stateTimer < 45)
        w->stateTimer++;
    else
        NewState(w, w->actor.hp <= 0 ? EMY_STATE_DEFEATED : EMY_STATE_GRAVITY_RECOVER);
}

void StateGravityRecover(EmyWork* w) {
    BtlObj* body = &w->actor;
    if (w->stateTimer == 0) {
        // The collider comes back on the first tick, but the intangible flag stays until the full
        // height is restored.
        ColliderSetDisabled(&body->collider, 0);
        w->steps = 10;
    }
    ApproachValueHalfSteps(&w->scaleY, 256, w->steps);
    w->steps--;
    if (w->steps > 0) {
        w->stateTimer++;
    } else {
        body->flags &= ~BTLOBJ_FLAG_INTANGIBLE;
        EmyReturnToIdle(w);
    }
}

void StateSpawn(EmyWork* w) {
    if (w->stateTimer == 0) w->steps = 18;
    w->vz = 0;
    // EmyInit normally starts the scale at 128, so the body grows from half to full size in 18
    // ticks. A kind that skips the scale-in starts at 256 and still spends those ticks here.
    ApproachValue(&w->scaleY, 256, w->steps);
    w->steps--;
    w->scaleX = w->scaleY;
    if (w->steps > 0)
        w->stateTimer++;
    else
        EmyFinishSpawn(w);
}

// Returns 0 when the enemy has gone.
s32 StateWarped(EmyWork* w) {
    BtlObj* body = &w->actor;
    if (w->stateTimer == 0) w->steps = 16;
    // As steps falls from 16 to 1, this adds 0, then -1 px, down to -15 px a tick: a rise of 120
    // px in all that gathers speed, apart from what PhysicsStep adds.
    body->z += w->steps * kPx - 4096;
    if (BgAnimIsStopped()) {
        gBldCnt = 0x0F10;
        w->spriteFlags |= SPRITE_FLAG_BLEND;
        SetBlendAlpha(u16(16 - w->steps), u16(w->steps));
    } else {
        w->spriteFlags &= ~SPRITE_FLAG_BLEND;
    }
    ApproachValue(&w->scaleX, 10, w->steps);
    ApproachValue(&w->scaleY, 512, w->steps);
    w->steps--;
    if (w->steps > 0) {
        w->stateTimer++;
        return 1;
    }
    // Must come before the enemy is released, as the fade depends on it still being counted as the
    // last one.
    EmyLastEnemyFade(true);
    TraceEnemyGone(body, "warped away");
    DropEnemyPrizes(body);
    SetEnemyPipwickFlag(body);
    return 0;
}

s32 StateDefeated(EmyWork* w) {
    BtlObj* body = &w->actor;
    if (w->stateTimer == 0) {
        EmyCommonAnim(w, 1, 0);
        if (body->flags & BTLOBJ_FLAG_QUIET_DEFEAT) {
            w->stateTimer++;
            return 1;
        }
        // The timer stays at 0 while knock-back, a fall or another background effect is still
        // running, so this test repeats on each tick and PhysicsStep brings the body to rest
        // meanwhile. A quiet defeat skips both the wait and the effect. In either case the next
        // call hands out the prizes and returns 0.
        if (body->vx != 0 || body->vy != 0 || body->z != body->groundZ || BgFxIsActive()) return 1;
        // Aims at the middle of the body. fxScale also turns pixels into fixed point: a height of
        // 40 gives 20 px at 256, and about 22 px at the 281 used for large shadows.
        s32 z = body->z - (body->height >> 1) * s32(w->fxScale);
        if (w->flags & EMY_FLAG_DARK_DEATH)
            BgFxStartDarkDeath(body->x, body->y, z, s32(w->fxScale));
        else
            BgFxStartEnemyDeath(body->x, body->y, z, s32(w->fxScale));
        w->stateTimer++;
        return 1;
    }
    EmyLastEnemyFade(false);
    TraceEnemyGone(body, "defeated");
    DropEnemyPrizes(body);
    RollPremiumChance(w);
    gBtlWork->flags |= BTL_FLAG_ENEMY_DEFEATED;
    SetEnemyPipwickFlag(body);
    return 0;
}

void PhysicsStep(EmyWork* w) {
    BtlWork* b = gBtlWork;
    BtlObj* body = &w->actor;
    bool stopped = body->badStatus == BAD_STATUS_STOP;
    if (!stopped) {
        // The old speed is applied before gravity is added, which lets a state hover by clearing
        // vz before this runs.
        body->z += w->vz;
        w->vz += b->gravity;
        if (body->z > 0) {
            body->z = 0;
            w->vz = 0;
        }
        const Collider* c = &body->collider;
        const Collider* other = c->other;
        // Half the push is applied per tick. Bodies in a card action and colliders marked
        // pass-through are left out, so neither shoves this enemy about.
        if (!(body->kindFlags & EMY_KIND_FLAG_NO_COLLIDER) && c->colliding &&
            !(body->flags & BTLOBJ_FLAG_IN_CARD_ACTION) && !(other && (other->flags & COLLIDER_FLAG_PASS_THROUGH))) {
            body->x += c->pushX >> 1;
            body->y += c->pushY >> 1;
        }
    }
    // Knock-back friction.
    for (s32* v : {&body->vx, &body->vy}) {
        if (*v == 0) continue;
        (v == &body->vx ? body->x : body->y) += *v;
        if (*v > 0)
            *v = *v > 17 ? *v - 17 : 0;
        else
            *v = *v < -17 ? *v + 17 : 0;
    }
    // Clamping follows all the movement above. Hitting an edge reverses the speed on that axis at
    // half strength and sets a flag that lasts until a tick ends clear of the edges.
    switch (ClampBattlePosition(&body->x, &body->y, -20, 0)) {
        case BATTLE_EDGE_TOP:
        case BATTLE_EDGE_BOTTOM:
            w->flags |= EMY_FLAG_AT_FIELD_EDGE;
            body->vy = -(body->vy >> 1);
            break;
        case BATTLE_EDGE_LEFT:
        case BATTLE_EDGE_RIGHT:
            w->flags |= EMY_FLAG_AT_FIELD_EDGE;
            body->vx = -(body->vx >> 1);
            break;
        default: w->flags &= ~EMY_FLAG_AT_FIELD_EDGE; break;
    }
    bool pin = true;
    if (body->flags & BTLOBJ_FLAG_IN_CARD_ACTION) {
        w->gfx = AnimUpdate(&w->anim);
    } else if (stopped) {
        pin = false;
    } else if (AnimIsFrameEnding(&w->anim)) {
        // At most one ordinary enemy changes its sprite frame per frame.
        if (!(b->flags & BTL_FLAG_ENEMY_FRAME_CHANGED)) {
            // An enemy that finds the flag already set keeps its present frame and tries again on
            // the next tick, so a crowd's animations may run slightly late.
            b->flags |= BTL_FLAG_ENEMY_FRAME_CHANGED;
            w->gfx = AnimUpdate(&w->anim);
        }
    } else {
        w->gfx = AnimUpdate(&w->anim);
    }
    // A bound enemy may still animate and fall, but its x and y return to the values saved by
    // EmyUpdateReaction, which must therefore run earlier in the same tick.
    if (pin && body->badStatus == BAD_STATUS_BIND) {
        body->x = body->prevX;
        body->y = body->prevY;
    }
    TaskPoolUpdate(&w->tasks);
    // Left until last so that the collider takes the position after clamping and binding.
    if (!(body->kindFlags & EMY_KIND_FLAG_NO_COLLIDER)) ColliderSetPosition(&body->collider, body->x, body->y, body->z);
}

}  // namespace

// --- helpers -------------------------------------------------------------

bool EmyFacingLeft(const EmyWork* work) { return work->actor.flags & BTLOBJ_FLAG_FACING_LEFT; }

void EmyFaceTarget(EmyWork* work, s32 tx) {
    if (work->actor.x > tx)
        work->actor.flags |= BTLOBJ_FLAG_FACING_LEFT;
    else
        work->actor.flags &= ~BTLOBJ_FLAG_FACING_LEFT;
}

void EmyTurnCheck(EmyWork* work, s32 tx) {
    if (OneIn(work->def->turnInterval)) EmyFaceTarget(work, tx);
}

// Returns whole pixels, which callers scale by kPx. An attackOffset of 40 and range of 10 give a
// distance from 30 to 50, and the low bit of the first draw chooses the side. That draw can be
// handed back so that a caller may base another choice on it.
s32 EmyWalkPick(const EmyWork* work, u16* firstDraw) {
    const EmyDef* def = work->def;
    u16 r = GetRandom();
    u16 m = u16(GetRandom() % (2 * u32(def->attackRangeX) + 1));
    s32 d = s32(def->attackOffset) - s32(def->attackRangeX) + m;
    if (firstDraw) *firstDraw = r;
    return (r & 1) ? d : -d;
}

// The common states rely on a fixed order in each kind's table: 0 for idling, 1 for being hurt or
// defeated and 2 for moving.
void EmyCommonAnim(EmyWork* work, u16 index, u16 flags) {
    AnimChangeWithDef(work->def->animDef, &work->anim, index, flags, work->tiles);
}

void EmyOwnAnim(EmyWork* work, const AnimDef* defs, u16 index, u16 flags) {
    AnimChangeWithDef(defs, &work->anim, index, flags, work->tiles);
}

u8 EmyAnimDone(const EmyWork* work) { return AnimIsFinished(&work->anim); }
u16 EmyAnimFrame(const EmyWork* work) { return AnimGetFrame(&work->anim); }
bool EmyFirstTick(const EmyWork* work) { return work->anim.timer == 0; }

void EmyTarget(EmyWork* work, s32* tx, s32* ty, s32* tz) { GetEnemyTargetPosition(&work->actor, tx, ty, tz); }

// Turns a distance ahead of the enemy into a signed x offset, so attack code need not deal with
// facing.
s32 EmyFront(const EmyWork* work, s32 px) { return EmyFacingLeft(work) ? -px * kPx : px * kPx; }

// Angle 0 points to -y and 64 to +x, with 256 to the full turn. Since the angle can reach 255, the
// table must hold entries up to index 319 for the cosine.
void EmyStepAlong(EmyWork* work, u8 angle, s32 speed) {
    work->actor.x += (gSineTable[angle] * speed) >> 8;
    work->actor.y += (-(gSineTable[angle + 64] * speed)) >> 8;
}

// The shift rounds down, so the two directions end differently. With a shift of 4, a gap of 10
// gives no step and the value stops short, while a gap of -10 still moves by -1 until the target
// is reached.
void EmyMoveToward(s32* value, s32 target, s32 shift) { *value += (target - *value) >> shift; }

s32 EmyBox(EmyWork* work, s32 attack, s32 frontPx, s32 upPx, s16 hx, s16 hy, s16 hz, u16 song) {
    const BtlObj* body = &work->actor;
    s32 hit = ApplyAttackBox(attack, body->x + EmyFront(work, frontPx), body->y, body->z - upPx * kPx, hx, hy, hz);
    if (hit && song) m4aSongNumStart(song);
    return hit;
}

void EmyLastEnemyFade(bool stopBgAnim) {
    if (!IsLastEnemy()) return;
    if (stopBgAnim) BgAnimStop();
    FadeStartIn(FADE_MODE_ADD_WHITE, 20);
    FadeLock();
}

u16 EmyRandomMod(u32 n) { return n ? u16(GetRandom() % n) : 0; }

// --- the framework ---------------------------------------------------------

void EmyInit(EmyWork* work, const EmyDef* def, EmyObj* obj) {
    // Replaces the pointer before anything reads it, so the set-up and work->def both use the
    // result.
    def = EmyDefInCartridge(def);
    BtlWork* b = gBtlWork;
    BtlObj* body = &work->actor;
    InitEnemyBtlObj(body, &def->kind, obj->x, obj->y, obj->z);
    body->attackOffset = s16(def->attackOffset);
    body->attackRangeX = s16(def->attackRangeX);
    body->attackRangeY = s16(def->attackRangeY);
    body->cardInterval = def->cardInterval;
    // Both flags hold for the whole spawn and are cleared by EmyFinishSpawn.
    body->flags |= BTLOBJ_FLAG_INTANGIBLE | BTLOBJ_FLAG_CARD_USE_BLOCKED;
    const BtlObj* player = b->actor;
    if (player && player->x < body->x) body->flags |= BTLOBJ_FLAG_FACING_LEFT;

    // A kind outside the table counts as zero tiles. EmyReleaseResources applies the same bound,
    // so what is added to enemyTileCount here is what comes off later.
    u16 tiles = def->kind.id < ENEMY_KIND_COUNT ? gEnemyTileCounts[def->kind.id] : 0;
    work->tiles = AllocObjTiles(u32(tiles) * 32, nullptr);
    work->palette = LoadObjPalette(RomPtr(def->palette), 32);
    work->palette2 = LoadObjPalette(RomPtr(AssetAddr(ASSET_HIT_FLASH_PALETTE)), 32);

    work->def = def;
    work->idleState = EMY_STATE_IDLE;
    work->state = EMY_STATE_SPAWN;
    work->stateTimer = work->steps = 0;
    work->flags = 0;
    work->visible = 1;
    work->angle = 0;
    work->speed = def->speed;
    work->vz = 0;
    body->vx = body->vy = 0;
    work->spriteFlags = 0;
    work->fxScale = (body->flags & BTLOBJ_FLAG_LARGE_SHADOW) ? 281 : 256;
    work->x = work->y = work->hoverZ = 0;

    AnimInit(&work->anim, nullptr, nullptr);
    work->anim.animId = 0xFFFF;
    EmyCommonAnim(work, 0, ANIM_FLAG_LOOP);
    // Gives EmyDraw a valid first frame even if it runs before PhysicsStep has updated the
    // animation.
    work->gfx = AnimGetGfx(&work->anim);

    TaskPoolInit(&work->tasks, 3);
    if (!(def->flags & EMY_DEF_FLAG_NO_SHADOW)) TaskCreate(&work->tasks, &gTaskDescBtlShadow, body);
    TaskCreate(&work->tasks, &gTaskDescBtlBadstatus, body);
    work->scaleX = work->scaleY = (def->flags & EMY_DEF_FLAG_NO_SCALE_IN) ? 256 : 128;

    b->enemyTileCount = s16(b->enemyTileCount + tiles);
    b->pendingEnemies--;
}

// Sets the speeds outright, so a new hit replaces leftover knock-back instead of adding to it. The
// lift is negated because up is negative z, and PhysicsStep then wears the motion down.
void EmyStartKnockback(EmyWork* work) {
    BtlObj* body = &work->actor;
    u8 a = body->angle;
    s32 s = body->knockbackSpeed;
    work->vz = -3 * body->knockbackLift;
    body->vx = (gSineTable[a] * s * 2) >> 8;
    body->vy = (-(gSineTable[a + 64] * s * 2)) >> 8;
}

// Turns a battle reaction into a state change and returns 1 only when a card action has begun.
// Call it before EmyUpdateCommonStates, whose physics uses the position saved here. Defeated and
// warped enemies take no further reactions, so their exit cannot be restarted or interrupted.
u8 EmyUpdateReaction(EmyWork* work) {
    BtlObj* body = &work->actor;
    body->prevX = body->x;
    body->prevY = body->y;
    if (work->state == EMY_STATE_DEFEATED || work->state == EMY_STATE_WARPED) return 0;
    switch (UpdateBtlObjReaction(body)) {
        case BTL_REACTION_HURT:
            EmyStartKnockback(work);
            NewState(work, EMY_STATE_HURT);
            break;
        case BTL_REACTION_HEALED:
            if (work->state != EMY_STATE_STOPPED) NewState(work, EMY_STATE_HEALED);
            break;
        case BTL_REACTION_DEFEATED:
            SetBtlObjUnhittable(body, 1);
            EmyStartKnockback(work);
            NewState(work, EMY_STATE_DEFEATED);
            break;
        case BTL_REACTION_CARD_BROKEN:
            // Makes the body visible again in case the interrupted state had hidden it.
            work->visible = 1;
            NewState(work, EMY_STATE_CARD_BROKEN);
            break;
        case BTL_REACTION_CARD_ACTION: work->stateTimer = 0; return 1;
        case BTL_REACTION_STUNNED:
            EmyStartKnockback(work);
            NewState(work, EMY_STATE_STUNNED);
            break;
        case BTL_REACTION_GRAVITY: NewState(work, EMY_STATE_GRAVITY_SQUASH); break;
        case BTL_REACTION_GRAVITY_DEFEATED:
            // The enemy is made unhittable at once but still goes through the squash;
            // StateGravityHold sends it on to defeat.
            SetBtlObjUnhittable(body, 1);
            NewState(work, EMY_STATE_GRAVITY_SQUASH);
            break;
        case BTL_REACTION_STOPPED:
            // The test keeps a repeated report from restarting the state.
            if (work->state != EMY_STATE_STOPPED) {
                NewState(work, EMY_STATE_STOPPED);
                body->vx = body->vy = 0;
            }
            break;
        case BTL_REACTION_WARPED:
            SetBtlObjUnhittable(body, 1);
            NewState(work, EMY_STATE_WARPED);
            break;
        case BTL_REACTION_TERRIFIED: NewState(work, EMY_STATE_TERRIFIED); break;
        default: break;
    }
    return 0;
}

// Runs one tick of the current state and then the physics. States outside the common set fall
// through the default case and still get physics and animation. When a defeat or warp is complete,
// the function returns 0 before the physics.
s32 EmyUpdateCommonStates(EmyWork* work) {
    s32 tx, ty;
    EmyTarget(work, &tx, &ty);
    if (gBtlWork->flags & BTL_FLAG_FIELD_HIDDEN) return 0;
    switch (work->state) {
        case EMY_STATE_IDLE: StateIdle(work, tx); break;
        case EMY_STATE_HURT: StateHurt(work, tx); break;
        case EMY_STATE_HURT_RECOVER:
            if (AnimIsFinished(&work->anim)) NewState(work, work->idleState);
            break;
        case EMY_STATE_DEFEATED:
            if (!StateDefeated(work)) return 0;
            break;
        case EMY_STATE_WALK: StateWalk(work, tx, ty); break;
        case EMY_STATE_CARD_BROKEN:
            if (work->stateTimer == 0) EmyCommonAnim(work, 1, 0);
            // Both conditions must hold, so a short animation still leaves the enemy open for at
            // least 41 ticks.
            if (AnimIsFinished(&work->anim) && work->stateTimer >= 41)
                EmyReturnToIdle(work);
            else
                work->stateTimer++;
            break;
        case EMY_STATE_HEALED: StateHealed(work); break;
        case EMY_STATE_HOVER: StateHover(work, tx, ty); break;
        case EMY_STATE_HOVER_MOVE: StateHoverMove(work, tx); break;
        case EMY_STATE_STUNNED: StateStunned(work); break;
        case EMY_STATE_WARPED:
            if (!StateWarped(work)) return 0;
            break;
        case EMY_STATE_SPAWN: StateSpawn(work); break;
        case EMY_STATE_STOPPED: StateStopped(work); break;
        case EMY_STATE_TERRIFIED: StateTerrified(work); break;
        case EMY_STATE_FLEE: StateFlee(work, tx, ty); break;
        case EMY_STATE_GRAVITY_SQUASH: StateGravitySquash(work); break;
        case EMY_STATE_GRAVITY_HOLD: StateGravityHold(work); break;
        case EMY_STATE_GRAVITY_RECOVER: StateGravityRecover(work); break;
        default: break;  // the kind's own
    }
    PhysicsStep(work);
    return 1;
}

void EmyReturnToIdle(EmyWork* work) {
    ClearBtlObjActionFlags(&work->actor);
    NewState(work, work->idleState);
}

void EmyFinishSpawn(EmyWork* work) {
    BtlObj* body = &work->actor;
    if (gGameState.flags & GAME_FLAG_FIRST_STRIKE) {
        body->flags |= BTLOBJ_FLAG_STUN_PENDING | BTLOBJ_FLAG_DAMAGE_PENDING;
        // The opening damage is a fraction of 256: about a tenth of maxHp, or four fifths under
        // room effect 3. A maxHp of 200 loses 19 or 159. It is only marked as pending here, for
        // the reaction update to pick up, and the zeroed knock-back values keep the stun from
        // throwing the enemy.
        s32 f = gGameState.roomEffect == 3 ? 204 : 25;
        body->damage = s16((body->maxHp * f) >> 8);
        body->hitFlags = ATTACK_FLAG_INFLICT_STUN;
        gBtlWork->pendingHitStop = 0;
        body->knockbackSpeed = body->knockbackLift = 0;
    }
    NewState(work, work->idleState);
    body->flags &= ~(BTLOBJ_FLAG_INTANGIBLE | BTLOBJ_FLAG_CARD_USE_BLOCKED);
}

// The caller must enter with stateTimer at 0 and originX and originY set to the starting point.
// With delay 10, duration 8 and recovery 20, ticks 0 to 9 wait, 10 to 17 lunge, 18 to 38 recover,
// and tick 39 returns to idle and reports the finish.
s16 EmyLungeAttack(EmyWork* work, s16 delay, s16 duration, s16 recovery, s32 attack, s16 distance, u16 song, s16 dx,
                   s16 dz, u16 halfSize) {
    BtlObj* body = &work->actor;
    s32 t = work->stateTimer, end = delay + duration;
    if (t == 0) work->flags &= ~EMY_FLAG_LUNGE_HIT;
    if (t < delay) {
        work->stateTimer++;
        return EMY_LUNGE_ACTIVE;
    }
    if (t < end) {
        if (body->badStatus != BAD_STATUS_BIND) {
            // The steps left run from duration down to 1, so the count passed is never zero. A
            // bound enemy skips the travel but still tests its attack box.
            ApproachValueHalfSteps(&body->x, body->originX + EmyFront(work, distance), end - t);
            ApproachValueHalfSteps(&body->y, body->originY, end - t);
        }
        s16 result = EMY_LUNGE_ACTIVE;
        // The flag limits a lunge to one hit, however many ticks the box overlaps. Unlike upPx in
        // EmyBox, a positive dz lowers the box.
        if (!(work->flags & EMY_FLAG_LUNGE_HIT) &&
            ApplyAttackBox(attack, body->x + EmyFront(work, dx), body->y, body->z + dz * kPx, s16(halfSize),
                           s16(halfSize >> 1), s16(halfSize))) {
            m4aSongNumStart(song);
            work->flags |= EMY_FLAG_LUNGE_HIT;
            result = EMY_LUNGE_HIT;
        }
        work->stateTimer++;
        return result;
    }
    if (t > end + recovery) {
        EmyReturnToIdle(work);
        return EMY_LUNGE_FINISHED;
    }
    work->stateTimer++;
    return EMY_LUNGE_ACTIVE;
}

// The body's affine at the battle scale: with `unscaled`, the battle scale alone (an
// unscaled right-facing body takes a flip in *flags instead); else its own scale too.
static ObjAffine* EmyScaleAffine(const EmyWork* work, bool unscaled, u16* flags) {
    s32 s = gBtlWork->scale;
    bool left = EmyFacingLeft(work);
    if (unscaled) {
        // The artwork faces left, so only a right-facing body needs mirroring. Under an affine
        // that is done with a negative x scale, because the hardware ignores the flip bit on
        // affine sprites.
        if (left) return s != 256 ? AllocObjAffine(0, s, s, s >= 256) : nullptr;
        if (s != 256) return AllocObjAffine(0, -s, s, s >= 256);
        *flags |= SPRITE_FLAG_HFLIP;
        return nullptr;
    }
    s32 ax = (work->scaleX * s) >> 8, ay = (s * work->scaleY) >> 8;
    if (!left) ax = -ax;
    return ax == 256 && ay == 256 ? nullptr : AllocObjAffine(0, ax, ay, ay >= 256);
}

void EmyDraw(EmyWork* work) {
    if (!work->visible) return;
    const BtlObj* body = &work->actor;
    u16 flags = u16(GetBattleSpritePriorityFlags(body->y) | work->spriteFlags);
    s16 sx, sy;
    WorldToScreen(&sx, &sy, body->x, body->y, body->z);
    ObjAffine* affine = EmyScaleAffine(work, work->scaleX == 256 && work->scaleY == 256, &flags);
    // StepHitFlash is called once per draw, after the visibility test, so a hidden enemy neither
    // steps its flash nor draws its shadow and status tasks.
    ObjPalette* palette = StepHitFlash(&work->actor) ? work->palette2.get() : work->palette.get();
    DrawSprite(sx, sy, work->gfx, work->tiles, palette, affine, flags, EmyDepthKey(0xEFFF, body->y));
    TaskPoolDraw(&work->tasks);
}

void EmyDrawBurrower(EmyWork* work, bool sunk, u8 rotation) {
    if (!work->visible) return;
    BtlObj* body = &work->actor;
    u16 flags = u16(GetBattleSpritePriorityFlags(body->y) | work->spriteFlags);
    s16 sx, sy;
    WorldToScreen(&sx, &sy, body->x, body->y, body->z);
    ObjAffine* affine;
    if (rotation != 0) {
        s32 s = gBtlWork->scale;
        s32 ax = (work->scaleX * s) >> 8, ay = (s * work->scaleY) >> 8;
        // A rotated body needs an affine even at normal scale, so mirroring is done through the
        // sign of the x scale.
        affine = AllocObjAffine(rotation, EmyFacingLeft(work) ? ax : -ax, ay, 1);
    } else {
        affine = EmyScaleAffine(work, work->scaleY == 256, &flags);
    }
    bool flash = StepHitFlash(body);
    ObjPalette* palette = flash ? work->palette2.get() : work->palette.get();
    // A sunk body takes the fixed key 0xFFFF instead of one based on its y, except while it is
    // flashing from a hit.
    u16 key = sunk && !flash ? 0xFFFF : EmyDepthKey(0xEFFC, body->y);
    DrawSprite(sx, sy, work->gfx, work->tiles, palette, affine, flags, key);
    TaskPoolDraw(&work->tasks);
}

void EmyReleaseResources(EmyWork* work) {
    BtlWork* b = gBtlWork;
    BtlObj* body = &work->actor;
    if (b) {
        u32 id = work->def ? work->def->kind.id : 0;
        b->enemyTileCount = s16(b->enemyTileCount - (id < ENEMY_KIND_COUNT ? gEnemyTileCounts[id] : 0));
        // Drops the battle's second reference when it points at this body, so it does not outlive
        // the enemy.
        if (b->actor2.get() == body) b->actor2 = nullptr;
        ReleaseEnemyBtlObj(body);
        const BtlObj* player = b->actor;
        if (PortHarnessTraceBattle())
            PortLog("trace: frame %u enemy kind %d gone, %d left, %d due", unsigned(gFrameCounter), int(body->kind),
                    int(b->enemyCount), int(b->pendingEnemies));
        // Read after the enemy has been released, so the count no longer includes it. The battle
        // is asked to end only if no enemies are left or due and the player still has hp.
        if (b->enemyCount == 0 && b->pendingEnemies <= 0 && player && player->hp > 0)
            b->flags |= BTL_FLAG_END_REQUESTED;
    }
    // The graphics and tasks belong to the enemy, so they are freed even when there is no battle
    // work.
    ReleaseObjGfx(&work->tiles, &work->palette);
    ReleaseObjPalette(work->palette2);
    work->tiles = nullptr;
    work->palette = work->palette2 = nullptr;
    TaskPoolDestroy(&work->tasks);
}
