// Spell and item effects of the effect slot: fire, ice, thunder, cure,
// gravity, stop, wind, the item, and the element flames.
#include "bg.h"
#include "bg_anim.h"
#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "btl_effect_defs.h"
#include "engine_math.h"
#include "lib/m4a.h"

// Starts and runs the spell, item and element effects, each of which claims the slot with priority
// 0 and so replaces whatever was showing. A starter plays the first animation, stores tier, target
// and attack in the slot, and installs an update function. That function moves the effect, applies
// its attack box at the right moment, may switch to a second animation, and ends in
// BgFxUpdateBase. The slot's fields are shared and change meaning by effect: timer can be a
// countdown, a frame counter or a phase mark, and state usually holds the tier.
#define EXPLODED (-2)

static u16 Frame() {
    u16 frame;
    BgAnimGetFrameState(&frame, nullptr);
    return frame;
}

// The opponent side's spells sound different outside versus battles.
static bool OpponentCasts() {
    const u64 f = gBtlWork->flags;
    return (f & BTL_FLAG_OPPONENT_CARD_ACTION) && !(f & BTL_FLAG_VS_BATTLE);
}

// Turns a flying ball into its burst at the point of contact. The offset a is added before
// BgFxPlay because the animation starts at the slot's position. Flight rotation, mirroring and
// enlargement are dropped, so the burst appears upright at full size. The negative timer tells the
// update functions that the flight is over.
static void Explode(BgFx* fx, s32 a, const BgAnimationDef* def, u16 song) {
    fx->angle = 0;
    fx->scaleX = fx->scaleY = 256;
    fx->x += a;
    fx->releaseFrames = 20;
    fx->timer = EXPLODED;
    BgFxPlay(def, fx->x, fx->y, fx->z);
    m4aSongNumStart(song);
}

// The x offset of the forming ball's test point (28 px at frame 3, 0 at 7).
s32 BgFxFormingOffset(u16 frame) {
    // World positions use 256 units per pixel. At frame 5 this is 7 * 512 = 3584 units, or 14
    // pixels, to the negative side unless the effect is flipped.
    return ((BgFxGet()->flags & BGFX_FLAG_FLIP_X) ? 7 : -7) * (1792 - 256 * s32(frame));
}

// Moves the ball one step and turns it toward the target. The timer serves as the number of steps
// left, so both callers step first and count down afterwards, and they do not come here once it
// has reached 0.
void BgFxFlyStep() {
    BgFx* fx = BgFxGet();
    // A mirrored picture points the other way, hence the extra half turn of 128. The cast to u8
    // below wraps the result into one turn of 256.
    s32 wanted = GetAngle(fx->x, fx->y, fx->targetX, fx->targetY) + ((fx->flags & BGFX_FLAG_FLIP_X) ? 128 : 0) - 64;
    u16 angle = fx->angle;
    ApproachAngle(&angle, u16(u8(wanted)), 5);
    fx->angle = u8(angle);
    ApproachValue(&fx->x, fx->targetX, fx->timer);
    ApproachValue(&fx->y, fx->targetY, fx->timer);
    ApproachValue(&fx->z, fx->targetZ, fx->timer);
}

static void FireExplode(BgFx* fx, s32 a) {
    switch (fx->state) {
        case 0: Explode(fx, a, &gBgAnimDefFire01, 505); break;
        case 1: Explode(fx, a, &gBgAnimDefFire02, 506); break;
        case 2: Explode(fx, a, &gBgAnimDefFire03, 507); break;
        default: Explode(fx, a, &gBgAnimDefDorranFire03, 507); break;
    }
}

// Frames 0 to 2 cannot hit, 3 to 7 test the ball while it forms, and from 8 on it flies. The
// ball's own box deals the attack, so the burst applies none. A flight that hits nothing fades out
// instead of exploding, and the timer is then exactly 0, as the fade needs.
static void BgFxUpdateFire() {
    BgFx* fx = BgFxGet();
    if (fx->timer > 0) {
        const u16 f = Frame();
        if (f >= 8) {
            BgFxFlyStep();
            if (ApplyAttackBox(fx->attack, fx->x, fx->y, fx->z, 8, 8, 16))
                FireExplode(fx, 0);
            else if (--fx->timer == 0)
                fx->update = BgFxUpdateFadeOut;
        } else if (f >= 3) {
            const s32 a = BgFxFormingOffset(f);
            if (ApplyAttackBox(fx->attack, fx->x + a, fx->y, fx->z, 8, 8, 16)) FireExplode(fx, a);
        }
    }
    BgFxUpdateBase();
}

// Shared by fire and blizzard, and to be called after BgFxBegin, whose reset would wipe the flip
// and the timer. The flip flag has to go with the negative scale, because the flight angle and the
// forming offset read the flag and not the scale.
static BgFx* StartFireBall(const BgAnimationDef* def, s32 x, s32 y, s32 z, s32 tx, s32 ty, s32 tz, u8 flip,
                           s32 attack) {
    BgFx* fx = BgFxStartAt(def, x, y, z);
    fx->targetX = tx, fx->targetY = ty, fx->targetZ = tz;
    fx->timer = 15;
    fx->attack = attack;
    if (flip) {
        fx->flags |= BGFX_FLAG_FLIP_X;
        fx->scaleX = -256;
    }
    // Matches the flight test for frame 8: the animation repeats from there, so the ball does not
    // form again in mid-air.
    BgAnimSetLoopStartFrame(8);
    return fx;
}

void BgFxStartFire(u16 tier, s32 x, s32 y, s32 z, s32 targetX, s32 targetY, s32 targetZ, u8 flip, s32 attack) {
    if (!BgFxBegin(0)) return;
    BgFx* fx = StartFireBall(tier > 2 ? &gBgAnimDefDorranFire00 : &gBgAnimDefFire00, x, y, z, targetX, targetY, targetZ,
                             flip, attack);
    // The tier also selects the burst in FireExplode, where values above 2 take the default case.
    fx->state = tier;
    m4aSongNumStart(OpponentCasts() ? 573 : 504);
    fx->update = BgFxUpdateFire;
    BgFxDim();
}

// The target is read once at the start, so the ball does not follow a player who moves. Without a
// player it gets its own position as target and stays where it is until the timer runs out.
void BgFxStartFireAtPlayer(s32 x, s32 y, s32 z, u8 flip, s32, s32 attack, u16 timer) {
    if (!BgFxBegin(0)) return;
    const BtlObj* player = gBtlWork->actor;
    s32 tx = player ? player->x : x, ty = player ? player->y : y, tz = player ? player->z : z;
    BgFx* fx = StartFireBall(&gBgAnimDefFire00, x, y, z, tx, ty, tz, flip, attack);
    fx->timer = s16(timer);
    // Selects the second burst, which plays at normal size although the ball is drawn at one and a
    // half times that.
    fx->state = 1;
    fx->scaleX = flip ? -384 : 384;
    fx->scaleY = 384;
    m4aSongNumStart(573);
    fx->update = BgFxUpdateFire;
    BgFxDim();
}

static void BlizzardExplode(BgFx* fx, s32 a) {
    switch (fx->state) {
        case 0: Explode(fx, a, &gBgAnimDefBlizzard01, 509); break;
        case 1: Explode(fx, a, &gBgAnimDefBlizzard02, 510); break;
        default: Explode(fx, a, &gBgAnimDefBlizzard03, 511); break;
    }
    // BgFxReset does not clear steps, so the count toward the attack frame has to begin here.
    fx->steps = 0;
}

// Frame after the explosion and half sizes of the shard's one box, by tier.
struct BlizzardBox {
    s16 at, halfX, halfY, halfZ;
};
static constexpr BlizzardBox kBlizzardBoxes[3] = {{20, 18, 18, 18}, {35, 24, 24, 30}, {50, 48, 48, 52}};

// Contact only triggers the burst: TestAttackBox is used for the flight, and the attack follows
// later from the table. For tier 0 it comes on the update where steps is 20, and the equality test
// lets it happen once. Unlike fire, a flight that runs out bursts as well.
static void BgFxUpdateBlizzard() {
    BgFx* fx = BgFxGet();
    if (fx->timer == EXPLODED) {
        const BlizzardBox& b = kBlizzardBoxes[fx->state < 2 ? fx->state : 2];
        if (fx->steps == b.at) ApplyAttackBox(fx->attack, fx->x, fx->y, fx->z, b.halfX, b.halfY, b.halfZ);
        fx->steps++;
    } else if (fx->timer == 0) {
        BlizzardExplode(fx, 0);  // the flight ended without contact
    } else {
        const u16 f = Frame();
        if (f >= 8) {
            BgFxFlyStep();
            if (TestAttackBox(fx->x, fx->y, fx->z, 8, 16, 16))
                BlizzardExplode(fx, 0);
            else
                fx->timer--;
        } else if (f >= 3) {
            const s32 a = BgFxFormingOffset(f);
            if (TestAttackBox(fx->x + a, fx->y, fx->z, 8, 16, 16)) BlizzardExplode(fx, a);
        }
    }
    BgFxUpdateBase();
}

void BgFxStartBlizzard(u16 tier, s32 x, s32 y, s32 z, s32 targetX, s32 targetY, s32 targetZ, u8 flip, s32 attack) {
    if (!BgFxBegin(0)) return;
    BgFx* fx = StartFireBall(&gBgAnimDefBlizzard00, x, y, z, targetX, targetY, targetZ, flip, attack);
    fx->state = tier;
    m4aSongNumStart(OpponentCasts() ? 574 : 508);
    fx->update = BgFxUpdateBlizzard;
    BgFxDim();
}

// The bolt reaches from the top of the screen down to the effect's point.
static s32 ThunderStretch(const BgFx* fx) {
    s16 sx, sy;
    WorldToScreen(&sx, &sy, fx->x, fx->y, fx->z);
    // Both branches meet at 60, where 60 * 256 / 40 is 384, so the bolt does not jump in size
    // there. At 100 the result is 640.
    return sy < 60 ? 384 : s32(sy) * 256 / 40;
}

static const BgAnimationDef* const kThunderStrikes[3] = {&gBgAnimDefThunder01, &gBgAnimDefThunder02,
                                                         &gBgAnimDefThunder03};

// Timer 0 is the cast and 1 the strike. The strike must start before BgFxUpdateBase runs, or the
// tail would find the cast stopped and close the slot. A tier above 2 plays no strike and ends in
// just that way.
static void BgFxUpdateThunder() {
    BgFx* fx = BgFxGet();
    if (fx->timer == 0 && BgAnimIsStopped()) {
        static constexpr s16 kHalfWidth[3] = {16, 40, 64};
        SetBlendAlpha(16, 16);
        fx->x = fx->targetX, fx->y = fx->targetY, fx->z = fx->targetZ;
        fx->angle = 0;
        fx->scaleX = 384;
        fx->scaleY = ThunderStretch(fx);
        // The stretch is worked out from a screen position, which already includes the camera, so
        // the battle zoom must not be applied to it again.
        fx->flags |= BGFX_FLAG_IGNORE_ZOOM;
        if (fx->state < 3) {
            const s16 h = kHalfWidth[fx->state];
            ApplyAttackBox(fx->attack, fx->x, fx->y, fx->z, h, h, 256);
            BgFxPlay(kThunderStrikes[fx->state], fx->x, fx->y, fx->z);
            m4aSongNumStart(u16(513 + fx->state));
        }
        fx->timer = 1;
    } else if (fx->timer == 1) {
        // Recomputed on every update, so the bolt still spans from the top of the screen when the
        // view moves.
        fx->scaleY = ThunderStretch(fx);
    }
    BgFxUpdateBase();
}

void BgFxStartThunder(u16 tier, s32 x, s32 y, s32 z, s32 targetX, s32 targetY, s32 targetZ, s32 attack) {
    if (!BgFxBegin(0)) return;
    BgFx* fx = BgFxStartAt(&gBgAnimDefThunder00, x, y, z);
    fx->state = tier;
    fx->targetX = targetX, fx->targetY = targetY, fx->targetZ = targetZ;
    fx->attack = attack;
    m4aSongNumStart(512);
    fx->update = BgFxUpdateThunder;
    BgFxDim();
}

static void BgFxUpdateWideThunder() {
    BgFx* fx = BgFxGet();
    if (fx->timer == 0 && BgAnimIsStopped()) {
        const BtlWork* w = gBtlWork;
        SetBlendAlpha(16, 16);
        // Strikes the middle of the view instead of a target; only the ground height comes from
        // the caller. The limits are in pixels, so their sum times 128 is the midpoint in world
        // units: 40 and 120 give 20480, which is pixel 80.
        fx->x = w->viewX;
        fx->y = (s32(w->yMin) + w->yMax) * 128;
        fx->z = fx->targetZ;
        fx->angle = 0;
        fx->releaseFrames = 20;
        fx->flags |= BGFX_FLAG_IGNORE_ZOOM;
        fx->scaleX = 512;
        fx->scaleY = ThunderStretch(fx);
        if (fx->state < 3) {
            // Tier 0 covers a column 32 pixels to either side, the higher tiers 256.
            const s16 halfX = fx->state == 0 ? 32 : 256;
            ApplyAttackBox(fx->attack, fx->x, fx->y, fx->z, halfX, 256, 256);
            BgFxPlay(kThunderStrikes[fx->state], fx->x, fx->y, fx->z);
            m4aSongNumStart(u16(513 + fx->state));
        }
        fx->timer = 1;
    } else if (fx->timer == 1) {
        fx->scaleY = ThunderStretch(fx);
    }
    BgFxUpdateBase();
}

void BgFxStartWideThunder(u16 tier, s32 x, s32 y, s32 z, s32 groundZ, s32 attack) {
    if (!BgFxBegin(0)) return;
    BgFx* fx = BgFxStartAt(&gBgAnimDefThunder00, x, y, z);
    fx->state = tier;
    fx->targetZ = groundZ;
    fx->attack = attack;
    m4aSongNumStart(512);
    fx->update = BgFxUpdateWideThunder;
    BgFxDim();
}

// The strike without its cast: the attack is applied once, right here, and the update only has to
// run the common tail.
void BgFxStartThunderStrike(s32 x, s32 y, s32 z, s32 attack) {
    if (!BgFxBegin(0)) return;
    BgFx* fx = BgFxStartAt(&gBgAnimDefThunder01, x, y, z);
    fx->attack = attack;
    fx->scaleX = 384;
    fx->scaleY = ThunderStretch(fx);
    m4aSongNumStart(513);
    ApplyAttackBox(attack, x, y, z, 16, 16, 256);
    fx->update = BgFxUpdateBase;
    BgFxDim();
}

// Holds the effect 8 pixels above the body. The pointer is read on every update, so the body has
// to stay valid for as long as the effect runs; a null one leaves the effect at its last position.
static void BgFxUpdateFollowActor() {
    BgFx* fx = BgFxGet();
    if (const BtlObj* body = fx->actor) {
        fx->x = body->x;
        fx->y = body->y;
        fx->z = body->z - 2048;
    }
    BgFxUpdateBase();
}

void BgFxStartActorThunder(BtlObj* actor) {
    // Without a body there is nothing to follow: the slot is left as it is.
    if (!actor || !BgFxBegin(0)) return;
    BgFx* fx = BgFxStartAt(&gBgAnimDefThunder00, actor->x, actor->y, actor->z - 2048);
    fx->actor = actor;
    fx->scaleX = fx->scaleY = 307;
    // The animation repeats from frame 4 and does not end by itself, so the effect lasts until it
    // is stopped or replaced.
    BgAnimSetLoopStartFrame(4);
    fx->update = BgFxUpdateFollowActor;
    BgFxDim();
}

// Hovers for 32 updates, falls, then shrinks for 30. The attack box is applied on every update in
// all three states, with a fixed attack value.
static void BgFxUpdateFallingThunder() {
    BgFx* fx = BgFxGet();
    switch (fx->state) {
        case BGFX_FALLING_THUNDER_STATE_HOVER:
            if (++fx->timer > 31) fx->state = BGFX_FALLING_THUNDER_STATE_FALL;
            break;
        case BGFX_FALLING_THUNDER_STATE_FALL:
            // auxValue is the falling speed and grows by 64 per update. Heights above the ground
            // are negative, so z rises toward 0 and is clamped there on landing.
            fx->auxValue += 64;
            fx->z += fx->auxValue;
            if (fx->z > 0) {
                fx->z = 0;
                fx->state = BGFX_FALLING_THUNDER_STATE_SHRINK;
                fx->timer = 30;
            }
            // Covers 1/32 of the remaining distance per update: 3200 units away moves 100, so the
            // drift slows down as it nears the target.
            fx->x += (fx->targetX - fx->x) >> 5;
            fx->angle += 4;
            break;
        default:
            ApproachValue(&fx->scaleX, 3, fx->timer);
            ApproachValue(&fx->scaleY, 3, fx->timer);
            if (fx->timer-- <= 1) BgAnimStop();  // the tail below then ends the slot and its dim
            break;
    }
    ApplyAttackBox(256, fx->x, fx->y, fx->z, 32, 32, 32);
    BgFxUpdateBase();
}

void BgFxStartFallingThunder(s32 x, s32 y, s32 z, s32 targetX, s32 vz) {
    if (!BgFxBegin(0)) return;
    BgFx* fx = BgFxStartAt(&gBgAnimDefThunder00, x, y, z);
    fx->targetX = targetX;
    fx->auxValue = vz;
    fx->scaleX = fx->scaleY = 665;
    fx->state = BGFX_FALLING_THUNDER_STATE_HOVER;
    BgAnimSetLoopStartFrame(4);
    fx->update = BgFxUpdateFallingThunder;
    BgFxDim();
}

void BgFxStartCure(u16 tier, s32 x, s32 y, s32 z) {
    if (!BgFxBegin(0)) return;
    BgFx* fx = BgFxGet();
    fx->releaseFrames = 20;
    switch (tier) {
        case 0: BgFxStartAt(&gBgAnimDefCure00, x, y, z - 5120), m4aSongNumStart(516); break;
        case 1: BgFxStartAt(&gBgAnimDefCure01, x, y, z), m4aSongNumStart(517); break;
        case 2: BgFxStartAt(&gBgAnimDefCure02, x, y, z - 4096), m4aSongNumStart(518); break;
        default:
            // No animation: the slot ends on its next update.
            fx->x = x, fx->y = y, fx->z = z;
            // Priority 0 may have taken over a running animation. Stopping it lets the common tail
            // close the slot and undo the dim.
            BgAnimStop();
            break;
    }
    fx->update = BgFxUpdateBase;
    BgFxDim();
}

// The scene behind flickers 0, 1, 2, 3, 4, 3, 2, 1.
static void GravityFlicker(const BgFx* fx) {
    const s32 m = fx->timer & 7;
    SetBlendAlpha(u16(m < 4 ? m : 8 - m), 16);
}

struct GravityBox {
    s16 halfX, halfY;
};
static constexpr GravityBox kGravityBoxes[3] = {{24, 12}, {40, 20}, {80, 40}};

// The cast phase waits for its animation to stop, the strike phase grows the picture and then
// hits. The timer also drives the flicker, so it has to advance in both phases.
static void BgFxUpdateGravity() {
    BgFx* fx = BgFxGet();
    GravityFlicker(fx);
    if (fx->steps == BGFX_GRAVITY_PHASE_CAST) {
        fx->timer++;
        if (BgAnimIsStopped()) {
            static constexpr s32 kScale[3] = {128, 256, 512};
            const s32 scale = kScale[fx->state < 2 ? fx->state : 2];
            // The target must be copied before targetX and targetY are reused as the final scale
            // of the strike. From here on they no longer hold a position.
            fx->x = fx->targetX, fx->y = fx->targetY, fx->z = fx->targetZ;
            fx->angle = 0;
            fx->releaseFrames = 20;
            fx->targetX = (fx->flags & BGFX_FLAG_FLIP_X) ? -scale : scale;
            fx->targetY = scale;
            BgFxPlay(&gBgAnimDefGravity01, fx->x, fx->y, fx->z);
            m4aSongNumStart(563);
            fx->steps = BGFX_GRAVITY_PHASE_STRIKE;
            fx->timer = 0;
        }
    } else {
        // The steps left run from 30 down to 1 and never reach 0. The hit at 35 comes after the
        // picture has its final size.
        if (fx->timer <= 29) {
            ApproachValue(&fx->scaleX, fx->targetX, 30 - fx->timer);
            ApproachValue(&fx->scaleY, fx->targetY, 30 - fx->timer);
        }
        if (fx->timer == 35) {
            const GravityBox& b = kGravityBoxes[fx->state < 2 ? fx->state : 2];
            if (ApplyAttackBox(fx->attack, fx->x, fx->y, fx->z, b.halfX, b.halfY, 256)) m4aSongNumStart(564);
        }
        fx->timer++;
    }
    BgFxUpdateBase();
}

void BgFxStartGravity(u16 tier, s32 x, s32 y, s32 z, s32 targetX, s32 targetY, s32 targetZ, u8 flip, s32 attack) {
    if (!BgFxBegin(0)) return;
    BgFx* fx = BgFxStartAt(&gBgAnimDefGravity00, x, y, z);
    // No BgFxDim here: the scene is weakened through its blend weight, which the common tail sets
    // back to 16 at the end.
    SetBlendAlpha(2, 16);
    fx->state = tier;
    fx->targetX = targetX, fx->targetY = targetY, fx->targetZ = targetZ;
    fx->attack = attack;
    fx->steps = BGFX_GRAVITY_PHASE_CAST;
    if (flip) {
        fx->scaleX = -fx->scaleX;
        fx->flags |= BGFX_FLAG_FLIP_X;
    }
    m4aSongNumStart(562);
    fx->update = BgFxUpdateGravity;
}

static void BgFxUpdateGravityStrike() {
    BgFx* fx = BgFxGet();
    GravityFlicker(fx);
    // Same moment and same box as a tier 1 gravity, but the picture is not scaled.
    if (fx->timer == 35 && ApplyAttackBox(fx->attack, fx->x, fx->y, fx->z, 40, 20, 256)) m4aSongNumStart(564);
    fx->timer++;
    BgFxUpdateBase();
}

void BgFxStartGravityStrike(s32 x, s32 y, s32 z, s32 attack) {
    if (!BgFxBegin(0)) return;
    BgFx* fx = BgFxStartAt(&gBgAnimDefGravity01, x, y, z);
    SetBlendAlpha(2, 16);
    fx->attack = attack;
    m4aSongNumStart(563);
    fx->update = BgFxUpdateGravityStrike;
}

// The timer value at which the box is applied and its half size in x and y, by tier.
struct StopBox {
    s16 at, half;
};
static constexpr StopBox kStopBoxes[3] = {{20, 16}, {20, 24}, {33, 32}};

static void BgFxUpdateStop() {
    BgFx* fx = BgFxGet();
    // A tier above 2 shows the third animation but applies no box.
    if (fx->state < 3) {
        const StopBox& b = kStopBoxes[fx->state];
        if (fx->timer == b.at) ApplyAttackBox(fx->attack, fx->x, fx->y, fx->z, b.half, b.half, 48);
    }
    fx->timer++;
    BgFxUpdateBase();
}

void BgFxStartStop(u16 tier, s32 x, s32 y, s32 z, s32 attack) {
    if (!BgFxBegin(0)) return;
    static const BgAnimationDef* const kDefs[3] = {&gBgAnimDefStop00, &gBgAnimDefStop01, &gBgAnimDefStop02};
    BgFx* fx = BgFxGet();
    fx->x = x, fx->y = y, fx->z = z;
    fx->releaseFrames = 20;
    fx->state = tier;
    fx->attack = attack;
    const u16 row = tier < 2 ? tier : 2;
    BgFxPlay(kDefs[row], x, y, 0);
    m4aSongNumStart(u16(604 + row));
    fx->update = BgFxUpdateStop;
}

static void BgFxUpdateAero() {
    BgFx* fx = BgFxGet();
    static constexpr s32 kGrowth[3] = {2, 5, 10};
    if (fx->state < 3) {
        fx->scaleX += kGrowth[fx->state];
        fx->scaleY += kGrowth[fx->state];
    }
    if (fx->timer == 10) {
        // The box follows the grown picture. By now the scale has been raised 11 times, so tier 0
        // has 278 and a half size of 52, tier 2 has 366 and 68.
        const s16 half = s16(fx->scaleX * 3 / 16);
        if (ApplyAttackBox(fx->attack, fx->x, fx->y, fx->z, half, half, 100)) m4aSongNumStart(699);
    }
    fx->timer++;
    BgFxUpdateBase();
}

void BgFxStartAero(u16 tier, s32 x, s32 y, s32 z, s32 attack) {
    if (!BgFxBegin(0)) return;
    BgFx* fx = BgFxStartAt(&gBgAnimDefAero, x, y, z);
    fx->state = tier;
    fx->attack = attack;
    fx->update = BgFxUpdateAero;
    BgFxDim();
}

void BgFxStartPotion(s32 x, s32 y, s32 z) {
    if (!BgFxBegin(0)) return;
    BgFx* fx = BgFxStartAt(&gBgAnimDefPotion, x, y, z - 12288);
    // With more stock moves waiting, the slot can be released during the last 20 frames.
    fx->releaseFrames = 20;
    m4aSongNumStart(519);
    fx->update = BgFxUpdateBase;
    BgFxDim();
}

// Repeats the whole animation from frame 0, so the flame stays, and the screen stays dimmed, until
// it is stopped or another effect takes the slot.
static void StartElement(const BgAnimationDef* def, s32 x, s32 y, s32 z, s32 scale) {
    if (!BgFxBegin(0)) return;
    BgFx* fx = BgFxStartAt(def, x, y, z);
    fx->scaleX = fx->scaleY = scale;
    BgAnimSetLoopStartFrame(0);
    fx->update = BgFxUpdateBase;
    BgFxDim();
}

void BgFxStartFlame(s32 x, s32 y, s32 z, s32 scale) { StartElement(&gBgAnimDefFlame, x, y, z, scale); }
void BgFxStartFrost(s32 x, s32 y, s32 z, s32 scale) { StartElement(&gBgAnimDefFrost, x, y, z, scale); }
