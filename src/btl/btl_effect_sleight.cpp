// Sleight and summon effects of the effect slot: the finishing sleights, the
// hit-point sync, the pillar, whirlwind and binding sleights, the water
// spray, the festive picture, and the second character's aura and finish.
#include <cstdlib>
#include <initializer_list>

#include "bg.h"
#include "bg_anim.h"
#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "btl_effect_defs.h"
#include "engine_math.h"
#include "fade.h"
#include "listpool.h"
#include "lib/m4a.h"
#include "random.h"

// These effects take turns in the one shared slot: a starter claims it, sets the first values and
// installs an update, which then runs as a small state machine over timer or steps. Most end by
// lowering the effect weight and stopping the animation, then leave position and drawing to the
// common tail; the full-screen picture releases the slot itself. Several also act on the battle,
// with attack boxes, copied hit points or lifted bodies, so the order of their states decides when
// damage lands. Fields such as auxValue and targetX change their meaning from effect to effect.
#define EXPLODED (-2)

// Three-party finishing sleight: backdrop, charge, blast.
static void BgFxUpdateTriadLimit() {
    BgFx* fx = BgFxGet();
    // The weight climbs from 0 to 16 in 17 updates and then stays there, because timer stops at
    // 17. Nothing in this update ends the backdrop.
    if (fx->timer <= 16) {
        BgFxSetEffectWeight(fx->timer);
        fx->timer++;
    }
    BgFxUpdateBase();
}

void BgFxStartTriadLimit(s32 x, s32 y, s32 z) {
    if (!BgFxBegin(0)) return;
    BgFx* fx = BgFxStartAt(&gBgAnimDefTriadLimit, x, y, z);
    BgFxSetEffectWeight(0);
    fx->flags |= BGFX_FLAG_BELOW_SPRITES;
    fx->update = BgFxUpdateTriadLimit;
}

void BgFxStartTriadLimitCharge(s32 x, s32 y, s32 z) {
    if (!BgFxBegin(0)) return;
    BgFx* fx = BgFxStartAt(&gBgAnimDefTriadLimitCharge, x, y, z);
    BgFxSetBothScales(fx, 512);
    fx->update = BgFxUpdateBase;
}

static void BgFxUpdateTriadLimitBlast() {
    BgFx* fx = BgFxGet();
    fx->angle++;
    switch (fx->state) {
        case BGFX_TRIAD_LIMIT_BLAST_STATE_FADE_IN:
            fx->scaleX += 25, fx->scaleY += 25;
            // The weight is a quarter of timer, so 64 gives the full 16 and 65 moves on to the
            // fast growth.
            if (fx->timer > 64) {
                fx->state = BGFX_TRIAD_LIMIT_BLAST_STATE_EXPAND;
                fx->timer = 0;
            } else {
                BgFxSetEffectWeight(fx->timer / 4);
                fx->timer++;
            }
            break;
        case BGFX_TRIAD_LIMIT_BLAST_STATE_EXPAND:
            fx->scaleX += 256, fx->scaleY += 256;
            if (fx->timer <= 32) {
                fx->timer++;
            } else {
                // The one hit of the sleight, placed at the end of the expansion. The same update
                // takes back the zoom and the screen fade that the starter began, so the blast is
                // revealed as the damage lands.
                ApplyAttackBox(87, fx->x, fx->y, 0, 256, 256, 256);
                SetBattleZoom(1, 256, gBtlWork->x2, gBtlWork->y2);
                FadeStartIn(2, 60);
                fx->timer = 0;
                fx->state = BGFX_TRIAD_LIMIT_BLAST_STATE_FADE_OUT;
            }
            break;
        default:
            if (fx->timer > 15) {
                BgAnimStop();
            } else {
                BgFxSetEffectWeight(16 - fx->timer);
                fx->timer++;
            }
            break;
    }
    BgFxUpdateBase();
}

void BgFxStartTriadLimitBlast(s32 x, s32 y, s32 z) {
    if (!BgFxBegin(0)) return;
    BgFx* fx = BgFxStartAt(&gBgAnimDefTriadLimitBlast, x, y, z);
    BgFxSetBothScales(fx, 768);
    BgFxSetEffectWeight(0);
    // Starting at 8 skips the first steps of the fade in: the first update already shows weight 2.
    fx->timer = 8;
    fx->state = BGFX_TRIAD_LIMIT_BLAST_STATE_FADE_IN;
    fx->flags |= BGFX_FLAG_ABOVE_SPRITES;
    FadeStartOut(2, 40);
    // Depth and height both move a point vertically on the screen, so they are added to get the
    // zoom centre.
    SetBattleZoom(80, 204, x, y + z + 8192);
    fx->update = BgFxUpdateTriadLimitBlast;
}

// Multi-shot finishing sleight.
static void BgFxUpdateRagnarokCharge() {
    BgFx* fx = BgFxGet();
    // Timer counts the remaining steps down from 35. At 0 the charge keeps its size of 256 and
    // goes on playing.
    if (fx->timer > 0) {
        ApproachValueHalfSteps(&fx->scaleX, 256, fx->timer);
        ApproachValueHalfSteps(&fx->scaleY, 256, fx->timer);
        fx->timer--;
    }
    BgFxUpdateBase();
}

void BgFxStartRagnarokCharge(s32 x, s32 y, s32 z) {
    if (!BgFxBegin(0)) return;
    BgFx* fx = BgFxStartAt(&gBgAnimDefRagnarokCharge, x, y, z);
    BgFxSetBothScales(fx, 25);
    fx->timer = 35;
    BgAnimSetLoopStartFrame(0);
    m4aSongNumStart(636);
    fx->update = BgFxUpdateRagnarokCharge;
}

// The box lies ahead of the shot by 40 pixels at scale 256 and moves further out as the shot
// stretches. A mirrored shot has a negative scaleX, which puts the box on its other side without a
// separate case.
static void RagnarokShotBox(const BgFx* fx) { ApplyAttackBox(91, fx->x + fx->scaleX * 40, fx->y, fx->z, 32, 32, 50); }

static void BgFxUpdateRagnarokShot() {
    BgFx* fx = BgFxGet();
    u16 f, t;
    BgAnimGetFrameState(&f, &t);
    // Frame 4 strikes while the shot still stands at its start; the next box comes with the
    // stretch in frame 6.
    if (f == 4) RagnarokShotBox(fx);
    if (f == 5 && t == 0) fx->state = BGFX_RAGNAROK_SHOT_STATE_FLY;
    // The animation loops on frame 6, so its first tick can come round again; the state test keeps
    // this a single change.
    if (f == 6 && t == 0 && fx->state != BGFX_RAGNAROK_SHOT_STATE_STRETCH) fx->state = BGFX_RAGNAROK_SHOT_STATE_STRETCH;
    const s32 dir = BgFxFlipped(fx) ? -1 : 1;
    if (fx->state != BGFX_RAGNAROK_SHOT_STATE_HOLD) {
        // auxValue is the speed and gains 51 units an update: after ten updates it is 510, about 2
        // pixels a frame.
        fx->auxValue += 51;
        fx->x += dir * fx->auxValue;
    }
    if (fx->state == BGFX_RAGNAROK_SHOT_STATE_STRETCH) {
        fx->scaleX += dir * 51;
        RagnarokShotBox(fx);
        // Timer runs in the stretch state alone. The weight is 15 at 21 and 1 at 35; at 36 it is 0
        // and the shot stops.
        if (fx->timer >= 21) BgFxSetEffectWeight(36 - fx->timer);
        if (fx->timer > 35) BgAnimStop();
        fx->timer++;
    }
    BgFxUpdateBase();
}

void BgFxStartRagnarokShot(s32 x, s32 y, s32 z, u8 flip) {
    if (!BgFxBegin(0)) return;
    BgFx* fx = BgFxStartAt(&gBgAnimDefRagnarokShot, x, y, z);
    if (flip) {
        fx->flags |= BGFX_FLAG_FLIP_X;
        fx->scaleX = -256;
    }
    fx->auxValue = 0;
    fx->state = BGFX_RAGNAROK_SHOT_STATE_HOLD;
    BgAnimSetLoopStartFrame(6);
    m4aSongNumStart(637);
    fx->update = BgFxUpdateRagnarokShot;
}

// Hit-point sync.
static bool VsBattle() { return gBtlWork->flags & BTL_FLAG_VS_BATTLE; }
static BtlWork* ActingSide() {
    // The first side is also the answer when there is no second side, so a caller gets a usable
    // pointer outside versus battles too.
    return (gBtlWork->flags & BTL_FLAG_PLAYER_CARD_ACTION) || !gDorranBtlWork ? gBtlWork : gDorranBtlWork;
}

BtlObj* BgFxGetSyncTarget() {
    // In a versus battle this is the acting side's own body, whose hit points are the ones copied.
    if (VsBattle()) return ActingSide()->actor;
    if (BtlObj* lock = gBtlWork->actor2) return lock;
    // Without a locked opponent the first one in the pool is taken. An empty pool gives null,
    // which callers have to handle.
    return static_cast<BtlObj*>(ListPoolFirst(&gBtlWork->pool));
}

static s16 Capped(s16 hp, s16 maxHp) { return hp < maxHp ? hp : maxHp; }

void BgFxApplySyncHp(s16 hp) {
    if (VsBattle()) {
        // Four of the five remainders miss, so the sync works one time in five in a versus battle.
        if (GetRandom() % 5 != 0) {
            if (BtlObj* body = ActingSide()->actor) CreateBtlPopTask(body, BTL_POP_MISS);
            return;
        }
        for (BtlWork* side : {gBtlWork, gDorranBtlWork}) {
            BtlObj* body = side ? side->actor.get() : nullptr;
            // Each body is capped at its own maximum: 80 hit points on a body with a maximum of 60
            // become 60.
            if (body) body->hp = Capped(hp, body->maxHp);
        }
        return;
    }
    // The value is copied rather than subtracted, so opponents can gain by it: one with 10 hit
    // points goes up to 50 when 50 is passed. Bosses keep theirs and show the guard sign instead.
    for (BtlObj* e = static_cast<BtlObj*>(ListPoolFirst(&gBtlWork->pool)); e;
         e = static_cast<BtlObj*>(ListPoolNext(&e->node))) {
        if (e->flags & BTLOBJ_FLAG_BOSS)
            CreateBtlPopTask(e, BTL_POP_GUARD);
        else
            e->hp = Capped(hp, e->maxHp);
    }
}

static void SyncBurst(BgFx* fx) {
    fx->state = BGFX_SYNC_STATE_BURST;
    m4aSongNumStart(664);
    // The burst uses steps both as its countdown and as its weight, so 16 starts it at full
    // strength.
    fx->steps = 16;
}

static void BgFxUpdateSync() {
    BgFx* fx = BgFxGet();
    if (fx->state != BGFX_SYNC_STATE_BURST) {
        // The size pulses once in 64 updates between 57 and 121. At timer 0 it is 89, the size the
        // starter sets.
        fx->scaleX = (gSineTable[(fx->timer & 63) * 4] >> 3) + 89;
        fx->scaleY = fx->scaleX;
        fx->timer++;
    }
    switch (fx->state) {
        case BGFX_SYNC_STATE_RISE:
            if (fx->steps >= 1) {
                // Rises to 32 pixels above the starting height kept in targetZ.
                ApproachValueHalfSteps(&fx->z, fx->targetZ - 8192, fx->steps);
                fx->steps--;
            } else {
                fx->state = BGFX_SYNC_STATE_HOVER;
                fx->steps = 60;
            }
            break;
        case BGFX_SYNC_STATE_HOVER:
            if (fx->steps-- <= 1) {
                fx->state = BGFX_SYNC_STATE_APPROACH;
                fx->steps = 50;
            }
            break;
        case BGFX_SYNC_STATE_APPROACH: {
            // Looked up again on every update, so the glow follows a moving target and changes
            // over if the first one disappears.
            BtlObj* target = BgFxGetSyncTarget();
            if (!target) {
                fx->steps--;
                // With no target left the glow bursts where it is, and no hit points are changed.
                SyncBurst(fx);
                break;
            }
            ApproachValueHalfSteps(&fx->x, target->x, fx->steps);
            ApproachValueHalfSteps(&fx->y, target->y, fx->steps);
            // centerHeight is in pixels and upwards is negative, so this aims at the middle of the
            // body and not at its feet.
            ApproachValueHalfSteps(&fx->z, target->z - (s32(target->centerHeight) << 8), fx->steps);
            if (fx->steps-- <= 1) {
                // The hit points are read on arrival, so damage the target took during the flight
                // is included.
                BgFxApplySyncHp(target->hp);
                SyncBurst(fx);
            }
            break;
        }
        default:
            fx->scaleX += 166;
            fx->scaleY = fx->scaleX;
            BgFxSetEffectWeight(fx->steps);
            if (fx->steps-- <= 1) BgAnimStop();
            break;
    }
    BgFxUpdateBase();
}

void BgFxStartSync(s32 x, s32 y, s32 z) {
    if (!BgFxBegin(0)) return;
    BgFx* fx = BgFxStartAt(&gBgAnimDefGlow, x, y, z);
    BgFxSetBothScales(fx, 89);
    fx->steps = 50;
    fx->targetZ = z;
    fx->state = BGFX_SYNC_STATE_RISE;
    m4aSongNumStart(663);
    fx->update = BgFxUpdateSync;
    BgFxDim();
}

void BgFxStartStunImpact(s32 x, s32 y, s32 z) {
    if (!BgFxBegin(0)) return;
    BgFxSetBothScales(BgFxStartAt(&gBgAnimDefStunImpact, x, y, z), 512);
    BgFxGet()->update = BgFxUpdateBase;
}

// One-slash sleight.
static void BgFxUpdateVoidsever() {
    BgFx* fx = BgFxGet();
    // The height grows far faster than the width: 38 by 256 becomes 45 by 409 on the first update,
    // which draws the glow out into a slash.
    fx->scaleX += fx->targetX;
    fx->scaleY += fx->targetY;
    BgFxUpdateBase();
    // The same schedule as the plain flash: 15 at timer 6, 0 at 21, where it stops.
    if (fx->timer >= 6) BgFxSetEffectWeight(21 - fx->timer);
    if (fx->timer > 20) BgAnimStop();
    fx->timer++;
}

void BgFxStartVoidsever(s32 x, s32 y, s32 z, u8 facingRight) {
    if (!BgFxBegin(0)) return;
    BgFx* fx = BgFxStartAt(&gBgAnimDefGlow, x, y, z);
    fx->scaleX = 38;
    fx->scaleY = 256;
    fx->targetX = 7;
    fx->targetY = 153;
    // 216 is 256 minus 40, so the two slashes lean equally far to opposite sides.
    fx->angle = facingRight ? 40 : 216;
    fx->update = BgFxUpdateVoidsever;
}

// Fire-dash sleight: flies like fire, tests contact, then one arena-wide blast.
static void FireBurstExplode(BgFx* fx, s32 a) {
    m4aSongNumStart(669);
    SetBlendAlpha(16, 11);
    fx->angle = 0;
    BgFxSetBothScales(fx, 1280);
    // During the forming frames the fire is ahead of the stored position; adding the offset puts
    // the blast where the contact was found.
    fx->x += a;
    fx->releaseFrames = 20;
    // Changes the animation inside the slot already held, so no new claim is made and fields such
    // as attack survive.
    BgFxPlay(&gBgAnimDefExplosion, fx->x, fx->y, fx->z);
    m4aSongNumStart(507);
    // A negative marker that the flight countdown cannot reach, since that stops at 0. It sends
    // later updates to the explosion branch.
    fx->timer = EXPLODED;
    fx->steps = 0;
}

static void BgFxUpdateFireBurst() {
    BgFx* fx = BgFxGet();
    if (fx->timer == EXPLODED) {
        // Steps counts from 0 after the contact, so the arena-wide box comes on the eighth
        // explosion update and not again.
        if (fx->steps == 7) ApplyAttackBox(fx->attack, fx->x, fx->y, fx->z, 256, 256, 256);
        fx->scaleX += 51, fx->scaleY += 51;
        fx->steps++;
    } else if (fx->timer > 0) {
        u16 f;
        BgAnimGetFrameState(&f, nullptr);
        // Flight begins at frame 8, which is also the loop start, so the test stays true from then
        // on. The timer counts flight updates alone, whatever the forming takes.
        if (f >= 8) {
            BgFxFlyStep();
            // This test takes no attack number and serves to find a contact; the damage comes
            // later from the blast.
            if (TestAttackBox(fx->x, fx->y, fx->z, 8, 8, 16))
                FireBurstExplode(fx, 0);
            else if (--fx->timer == 0)
                fx->update = BgFxUpdateFadeOut;
        } else if (f >= 3) {
            // Frames 3 to 7 can already touch an opponent at the point where the flame is forming;
            // earlier frames test nothing.
            const s32 a = BgFxFormingOffset(f);
            if (TestAttackBox(fx->x + a, fx->y, fx->z, 8, 8, 16)) FireBurstExplode(fx, a);
        }
    }
    BgFxUpdateBase();
}

void BgFxStartFireBurst(s32 x, s32 y, s32 z, s32 targetX, s32 targetY, s32 targetZ, u8 flip, s32 attack) {
    if (!BgFxBegin(0)) return;
    BgFx* fx = BgFxStartAt(&gBgAnimDefFire00, x, y, z);
    fx->targetX = targetX, fx->targetY = targetY, fx->targetZ = targetZ;
    fx->timer = 15;
    fx->state = 3;
    fx->attack = attack;
    if (flip) {
        fx->flags |= BGFX_FLAG_FLIP_X;
        fx->scaleX = -256;
    }
    BgAnimSetLoopStartFrame(8);
    m4aSongNumStart(669);
    fx->update = BgFxUpdateFireBurst;
    BgFxDim();
}

void BgFxStartFireExplosion(s32 x, s32 y, s32 z) {
    if (!BgFxBegin(0)) return;
    BgFxSetBothScales(BgFxStartAt(&gBgAnimDefFire03, x, y, z), 384);
    BgFxGet()->update = BgFxUpdateBase;
    BgFxDim();
}

// Pillar of light.
static void BgFxUpdateHoly() {
    BgFx* fx = BgFxGet();
    // Width and height have their own countdowns, 60 and 20 updates, which run across the states.
    // The width is finished well inside the 120-frame attack; a longer count would pull against
    // the narrowing in the fade.
    if (fx->auxCounter > 0) {
        ApproachValueHalfSteps(&fx->scaleX, 512, fx->auxCounter);
        fx->auxCounter--;
    }
    if (fx->scaleYSteps > 0) {
        ApproachValue(&fx->scaleY, 384, fx->scaleYSteps);
        fx->scaleYSteps--;
    }
    switch (fx->state) {
        case BGFX_HOLY_STATE_FADE_IN:
            BgFxSetEffectWeight(fx->timer);
            BgFxPhaseStep(fx, 15, BGFX_HOLY_STATE_ATTACK);
            break;
        case BGFX_HOLY_STATE_ATTACK:
            // Applied on every update of the state with a fixed size, so the reach does not depend
            // on how wide the pillar is drawn.
            ApplyAttackBox(fx->attack, fx->x, fx->y, fx->z, 32, 16, 256);
            BgFxPhaseStep(fx, fx->steps, BGFX_HOLY_STATE_FADE_OUT);
            break;
        default:
            BgFxSetEffectWeight(16 - fx->timer / 2);
            // The pillar narrows back to 10 in the 33 updates in which its weight falls from 16 to
            // 0.
            ApproachValue(&fx->scaleX, 10, 33 - fx->timer);
            if (fx->timer < 32)
                fx->timer++;
            else
                BgAnimStop();
            break;
    }
    BgFxUpdateBase();
}

void BgFxStartHoly(s32 x, s32 y, s32 z, s32 attack) {
    if (!BgFxBegin(0)) return;
    BgFx* fx = BgFxStartAt(&gBgAnimDefLightPillar, x, y, z);
    BgFxSetBothScales(fx, 10);
    fx->steps = 120;
    fx->auxCounter = 60;
    fx->scaleYSteps = 20;
    fx->attack = attack;
    fx->state = BGFX_HOLY_STATE_FADE_IN;
    fx->update = BgFxUpdateHoly;
    BgFxDim();
}

// Whirlwind: caught bodies spiral up around it.
void BgFxTornadoLiftBtlObj(const BtlObj* source, BtlObj* target, u8 spin, u8 init) {
    const BgFx* fx = BgFxGet();
    // Done before the range test below, so a body that is still too far away has its starting
    // angle when it comes into range later.
    if (init) {
        target->angle = GetAngle(source->x, source->y, target->x, target->y);
        target->knockbackSpeed = 0;
    }
    const s32 dx = fx->x - target->x, dy = fx->y - target->y;
    // 80 pixels in x and 40 in depth. A body outside is left as it is, and its lift does not build
    // up either.
    if (std::abs(dx) >= 0x5000 || std::abs(dy) >= 0x2800) return;
    // knockbackSpeed serves as the growing lift, 110 units more upwards per call. The offset in x
    // shifts it by half its value, and the clamp keeps bodies from being pushed below the ground.
    s32 lift = (BgFxFlipped(fx) ? -(dx >> 1) : dx >> 1) + target->knockbackSpeed;
    if (lift > 0) lift = 0;
    const u8 theta = u8(target->angle + spin);
    // The radius in pixels is half the height: a lift of -25600, 100 pixels up, gives 50. Bodies
    // therefore circle wider the higher they are.
    const s32 r = -lift * 128 / 65536;
    const s32 goalX = fx->x + r * gSineTable[theta];
    // Half the radius in depth turns the circle into the flat ellipse of a ground seen at a slant.
    const s32 goalY = fx->y - (r / 2) * gSineTable[theta + 64];
    if (goalX <= target->x)
        target->flags |= BTLOBJ_FLAG_FACING_LEFT;
    else
        target->flags &= ~BTLOBJ_FLAG_FACING_LEFT;
    // The body covers an eighth of the way to its goal per call and a quarter in z, so one caught
    // at the edge is drawn in without a jump.
    target->x += (goalX - target->x) / 8;
    target->y += (goalY - target->y) / 8;
    target->z += (lift - target->z) / 4;
    target->knockbackSpeed -= 110;
}

void BgFxTornadoLiftOpponents(u8 spin, u8 init) {
    if (VsBattle()) {
        BtlWork* acting = ActingSide();
        // The body lifted is that of the side that is not acting. Both bodies must exist, because
        // the angle is measured from one to the other.
        BtlWork* other = acting == gBtlWork ? gDorranBtlWork : gBtlWork;
        if (acting && other && acting->actor && other->actor)
            BgFxTornadoLiftBtlObj(acting->actor, other->actor, spin, init);
        return;
    }
    const BtlObj* source = gBtlWork->actor;
    if (!source) return;
    for (BtlObj* e = static_cast<BtlObj*>(ListPoolFirst(&gBtlWork->pool)); e;
         e = static_cast<BtlObj*>(ListPoolNext(&e->node))) {
        if ((e->flags & BTLOBJ_FLAG_BOSS) || e->kind == 31) continue;  // kind 31 is rooted
        BgFxTornadoLiftBtlObj(source, e, spin, init);
    }
}

static void BgFxUpdateTornado() {
    BgFx* fx = BgFxGet();
    const bool flipped = BgFxFlipped(fx);
    switch (fx->state) {
        case BGFX_TORNADO_STATE_GROW:
            ApproachValueHalfSteps(&fx->scaleX, flipped ? -256 : 256, 17 - fx->timer);
            ApproachValueHalfSteps(&fx->scaleY, 256, 17 - fx->timer);
            BgFxSetEffectWeight(fx->timer);
            BgFxPhaseStep(fx, 15, BGFX_TORNADO_STATE_LIFT);
            break;
        case BGFX_TORNADO_STATE_LIFT:
            // The height pulses between 256 and 128, twice in 256 updates.
            fx->scaleY = 256 - std::abs(gSineTable[fx->timer & 255] / 2);
            if (fx->timer == 0)
                BgFxTornadoLiftOpponents(0, 1);
            else
                BgFxTornadoLiftOpponents(u8((flipped ? -8 : 8) * fx->timer), 0);
            // The damage waits for the update on which the lift phase ends, so the bodies are
            // carried first and struck once.
            if (BgFxPhaseStep(fx, fx->steps, BGFX_TORNADO_STATE_FADE_OUT))
                ApplyAttackBox(fx->attack, fx->x, fx->y, fx->z, 40, 20, 256);
            break;
        default:
            BgFxSetEffectWeight(16 - fx->timer);
            // The whirlwind thins out to 10 while it stretches to 768, keeping the sign of its
            // direction.
            ApproachValue(&fx->scaleX, flipped ? -10 : 10, 17 - fx->timer);
            ApproachValue(&fx->scaleY, 768, 17 - fx->timer);
            if (fx->timer < 16)
                fx->timer++;
            else
                BgAnimStop();
            break;
    }
    // Drifts about 0.4 pixels a frame in every state, the fades included.
    fx->x += flipped ? -102 : 102;
    // The bounds check takes this value by address, so it is reset before each call and carries
    // nothing over from the last frame.
    fx->auxValue = 0;
    ApplyBattleBounds(&fx->x, &fx->y, &fx->z, &fx->auxValue);
    ClampBattlePosition(&fx->x, &fx->y, -16, 0);
    BgFxUpdateBase();
}

void BgFxStartTornado(s32 x, s32 y, s32 z, s32 attack, u8 flip) {
    if (!BgFxBegin(0)) return;
    BgFx* fx = BgFxStartAt(&gBgAnimDefTornado, x, y, z);
    fx->steps = 220;
    fx->auxCounter = 0;
    fx->scaleY = 10;
    fx->scaleX = flip ? -10 : 10;
    if (flip) fx->flags |= BGFX_FLAG_FLIP_X;
    fx->attack = attack;
    fx->state = BGFX_TORNADO_STATE_GROW;
    BgAnimSetLoopStartFrame(0);
    fx->update = BgFxUpdateTornado;
    BgFxDim();
}

// Binding sleight: a pillar stretched over the arena's depth.
static void BgFxUpdateBind() {
    BgFx* fx = BgFxGet();
    switch (fx->state) {
        case BGFX_BIND_STATE_WIDEN:
            // Widens by half its unit size a frame: the 62 updates from timer 0 take it from 10 to
            // 7946, about 31 times the unit width.
            fx->scaleX += 128;
            if (fx->timer < 61) {
                fx->timer++;
            } else {
                fx->state = BGFX_BIND_STATE_FLASH;
                fx->timer = 0;
            }
            break;
        case BGFX_BIND_STATE_FLASH:
            // Rises from 8, the weight set at the start, to 16 in nine updates; the box comes at
            // the brightest moment.
            BgFxSetEffectWeight(fx->timer + 8);
            if (fx->timer < 8) {
                fx->timer++;
            } else {
                ApplyAttackBox(fx->attack, fx->x, fx->y + 4096, 0, 256, 256, 256);
                fx->state = BGFX_BIND_STATE_FADE_OUT;
                fx->timer = 0;
            }
            break;
        default:
            // A slow fade, one level in four frames: 64 frames to reach 0.
            BgFxSetEffectWeight(16 - fx->timer / 4);
            if (fx->timer < 64)
                fx->timer++;
            else
                BgAnimStop();
            break;
    }
    BgFxUpdateBase();
}

void BgFxStartBind(s32 x, s32 attack) {
    if (!BgFxBegin(0)) return;
    const BtlWork* w = gBtlWork;
    BgFx* fx = BgFxStartAt(&gBgAnimDefLightPillar, x, s32(w->yMin) << 8, 0);
    fx->scaleX = 10;
    // An arena depth of 96 pixels corresponds to scale 256. The result is negative when yMax is
    // the larger limit, which turns the pillar over so that it runs from yMin across the depth: 48
    // pixels give -128.
    fx->scaleY = (s32(w->yMin) - w->yMax) * 256 / 96;
    SetBlendAlpha(16, 8);
    fx->flags |= BGFX_FLAG_BELOW_SPRITES;
    fx->attack = attack;
    fx->state = BGFX_BIND_STATE_WIDEN;
    fx->update = BgFxUpdateBind;
    BgFxDim();
}

// Festive picture: stays at the screen centre, so no common tail.
void BgFxUpdateFullscreen() {
    BgFx* fx = BgFxGet();
    switch (fx->state) {
        case BGFX_FULLSCREEN_STATE_FADE_IN:
            // Weights 0 to 16 take 17 updates, and the last of them enters the hold with timer
            // back at 0.
            BgFxSetEffectWeight(fx->timer);
            if (fx->timer > 15) {
                fx->state = BGFX_FULLSCREEN_STATE_HOLD;
                fx->timer = 0;
            } else {
                fx->timer++;
            }
            break;
        case BGFX_FULLSCREEN_STATE_HOLD: BgFxPhaseStep(fx, fx->steps, BGFX_FULLSCREEN_STATE_FADE_OUT); break;
        default:
            BgFxSetEffectWeight(16 - fx->timer);
            if (fx->timer > 15) {
                BgAnimStop();
                // Nothing else releases the slot on this path, so the function pointer and the
                // active flag are both cleared with the stop.
                fx->update = nullptr;
                fx->flags &= ~BGFX_FLAG_ACTIVE;
            } else {
                fx->timer++;
            }
            break;
    }
}

void BgFxStartXmas(u16 steps) {
    if (!BgFxBegin(0)) return;
    BgFx* fx = BgFxGet();
    fx->steps = s16(steps);
    fx->z = 0;
    fx->flags |= BGFX_FLAG_ABOVE_SPRITES;
    fx->state = BGFX_FULLSCREEN_STATE_FADE_IN;
    BgAnimStart(&gBgAnimDefXmas, BTL_SCREEN_CENTER_X, BTL_SCREEN_CENTER_Y);
    BgAnimSetLoopStartFrame(0);
    fx->update = BgFxUpdateFullscreen;
}

// Water spray: a jet from the nozzle whose box follows its width.
static void SprayBox(const BgFx* fx) {
    const s32 s = std::abs(fx->scaleX);
    // Centre distance and box width come from the same product, 44 pixels at scale 256, so the box
    // stays attached to the nozzle while the jet lengthens. The unflipped jet points towards minus
    // x.
    const s32 x = BgFxFlipped(fx) ? fx->x + s * 44 : fx->x - s * 44;
    ApplyAttackBox(fx->attack, x, fx->y, fx->z, s16(s * 44 / 256), 24, 24);
}

static void BgFxUpdateFlapwingSplash() {
    BgFx* fx = BgFxGet();
    const bool flipped = BgFxFlipped(fx);
    switch (fx->state) {
        case BGFX_FLAPWING_SPLASH_STATE_EXTEND:
            // Each timed state sets its step count on its first update, which it recognises by
            // timer 0; the state before must therefore leave timer at 0.
            if (fx->timer == 0) fx->steps = 40;
            ApproachValue(&fx->auxValue, 4096, fx->steps);
            ApproachValue(&fx->scaleX, fx->targetX, fx->steps);
            ApproachValue(&fx->scaleY, 256, fx->steps);
            // angleFixed holds the angle with 8 fraction bits: the starting 2048 is 8 units,
            // levelled out by the end of the extension.
            ApproachValue(&fx->angleFixed, 0, fx->steps);
            SprayBox(fx);
            if (fx->steps-- <= 1) {
                fx->state = BGFX_FLAPWING_SPLASH_STATE_SWAY;
                fx->timer = 0;
            } else {
                fx->timer++;
            }
            break;
        case BGFX_FLAPWING_SPLASH_STATE_SWAY:
            if (fx->timer < 51) {
                // Swings 6 units to either side, one swing in 64 updates. It starts from sine 0,
                // the level angle at which the extension ended.
                fx->angleFixed = gSineTable[(fx->timer & 63) * 4] * (flipped ? -6 : 6);
                SprayBox(fx);
                fx->timer++;
            } else {
                fx->state = BGFX_FLAPWING_SPLASH_STATE_RETRACT;
                fx->timer = 0;
            }
            break;
        case BGFX_FLAPWING_SPLASH_STATE_RETRACT:
            if (fx->timer == 0) fx->steps = 20;
            ApproachValue(&fx->auxValue, 0, fx->steps);
            ApproachValue(&fx->scaleY, 128, fx->steps);
            ApproachValue(&fx->scaleX, flipped ? -128 : 128, fx->steps);
            // Turns back to the tilt the jet started with while it shrinks and fades over 20
            // updates.
            ApproachValue(&fx->angleFixed, flipped ? 2048 : -2048, fx->steps);
            if (fx->steps-- <= 1) {
                BgAnimStop();
                fx->state = BGFX_FLAPWING_SPLASH_STATE_END;
            } else {
                fx->timer++;
            }
            break;
        default: break;
    }
    // The fraction is dropped here; a negative angle wraps, so -6 becomes 250.
    fx->angle = u8(fx->angleFixed >> 8);
    BgFxSetEffectWeight(fx->auxValue >> 8);
    BgFxUpdateBase();
}

void BgFxStartFlapwingSplash(u16 level, s32 x, s32 y, s32 z, u8 flip, s32 attack) {
    if (!BgFxBegin(0)) return;
    BgFx* fx = BgFxStartAt(&gBgAnimDefFlapwingSplash, x, y, z);
    BgFxSetEffectWeight(0);
    fx->scaleY = 25;
    // Levels 0, 1 and 2 give widths of 256, 384 and 512.
    if (level <= 2) fx->targetX = 256 + 128 * level;  // a higher level keeps the previous width
    if (flip) {
        fx->flags |= BGFX_FLAG_FLIP_X;
        fx->targetX = -fx->targetX;
        fx->scaleX = -25;
        fx->angleFixed = 2048;
    } else {
        fx->scaleX = 25;
        fx->angleFixed = -2048;
    }
    // The update has not run yet, so the first angle is worked out here from the same fixed-point
    // value.
    fx->angle = u8(fx->angleFixed >> 8);
    fx->state = BGFX_FLAPWING_SPLASH_STATE_EXTEND;
    fx->auxValue = 0;
    fx->attack = attack;
    BgAnimSetLoopStartFrame(0);
    fx->update = BgFxUpdateFlapwingSplash;
    BgFxDim();
}

void BgFxStartSummon(s32 x, s32 y, s32 z) {
    if (!BgFxBegin(0)) return;
    BgFxStartAt(&gBgAnimDefSummon, x, y, z);
    BgFxGet()->update = BgFxUpdateBase;
    BgFxDim();
}

// The second character's dark-mode aura.
static void BgFxUpdateDorranDarkMode() {
    BgFx* fx = BgFxGet();
    switch (fx->state) {
        case BGFX_DORRAN_DARK_MODE_STATE_GROW:
            // 2560 is weight 10, so the aura stays partly transparent even at its strongest.
            ApproachValue(&fx->auxValue, 2560, fx->steps);
            ApproachValueHalfSteps(&fx->scaleX, 460, fx->steps);
            ApproachValueHalfSteps(&fx->scaleY, 512, fx->steps);
            if (fx->steps-- <= 1) {
                fx->state = BGFX_DORRAN_DARK_MODE_STATE_PEAK;
                fx->timer = 0;
            }
            break;
        case BGFX_DORRAN_DARK_MODE_STATE_PEAK:
            // The peak lasts a single update and serves to set up the 25-step fade.
            fx->state = BGFX_DORRAN_DARK_MODE_STATE_FADE_OUT;
            fx->timer = 0;
            fx->steps = 25;
            break;
        case BGFX_DORRAN_DARK_MODE_STATE_FADE_OUT:
            ApproachValue(&fx->auxValue, 0, fx->steps);
            if (fx->steps-- <= 1) {
                fx->state = BGFX_DORRAN_DARK_MODE_STATE_END;
                BgAnimStop();
            }
            break;
        default: break;
    }
    BgFxSetEffectWeight(fx->auxValue >> 8);
    BgFxUpdateBase();
}

void BgFxStartDorranDarkMode(s32 x, s32 y, s32 z) {
    if (!BgFxBegin(0)) return;
    BgFx* fx = BgFxStartAt(&sBgAnimDefDarkGlow, x, y, z);
    BgFxSetBothScales(fx, 10);
    BgFxSetEffectWeight(0);
    fx->steps = 43;
    fx->auxValue = 0;
    fx->endSignals = 0;
    fx->state = BGFX_DORRAN_DARK_MODE_STATE_GROW;
    fx->update = BgFxUpdateDorranDarkMode;
}

// The second character's limit finish: nine boxes a frame from frame 11.
struct FinishPoint {
    s16 dx, dy;  // px
};
// Offsets from the effect's position; dx is mirrored for the flipped picture, dy is not.
static constexpr FinishPoint kFinishPoints[9] = {{-96, -16}, {0, 32},  {112, -16}, {-48, 32}, {48, 40},
                                                 {-96, 96},  {8, 120}, {48, 40},   {104, 104}};

static void BgFxUpdateDorranLimitFinish() {
    BgFx* fx = BgFxGet();
    // From the twelfth update on, counted from timer 0, the nine boxes are applied on every update
    // until the animation is over.
    if (fx->timer >= 11) {
        const s32 sign = fx->state == BGFX_DORRAN_LIMIT_FINISH_VARIANT_FLIPPED ? -1 : 1;
        for (const FinishPoint& p : kFinishPoints)
            ApplyAttackBox(11, fx->x + sign * (s32(p.dx) << 8), fx->y + (s32(p.dy) << 8), fx->z, 14, 14, 14);
    }
    fx->timer++;
    BgFxUpdateBase();
}

void BgFxStartDorranLimitFinish(s32 x, s32 y, s32 z) {
    if (!BgFxBegin(0)) return;
    BgFx* fx = BgFxStartAt(&gBgAnimDefDorranLimitFinish, x, y, z);
    // State holds a picture variant and not a phase, chosen with even odds. The update reads it
    // again to mirror the boxes in the same way as the picture.
    fx->state = GetRandom() & 1;
    if (fx->state == BGFX_DORRAN_LIMIT_FINISH_VARIANT_FLIPPED) {
        fx->flags |= BGFX_FLAG_FLIP_X;
        fx->scaleX = -256;
    }
    m4aSongNumStart(705);
    fx->update = BgFxUpdateDorranLimitFinish;
}
