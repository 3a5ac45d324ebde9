// Ground fighters (kinds 7, 9, 10, 13, 14, 17, 19, 25, 26, 28, 29), the two
// card soldiers (46, 47) and the developer test enemy. They rest in the common
// idle and walk and fight at close range.
#include "asset_addresses.h"
#include "bg_anim.h"
#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/btl_prize.h"
#include "btl/btl_space.h"
#include "btl/emy_kind.h"
#include "btl/emy_kinds.h"
#include "engine_math.h"
#include "lib/m4a.h"

#include <cstdint>

namespace {

// One pixel in position units. EmyFront takes plain pixel counts and gives back scaled ones, so
// its arguments are not multiplied by kPx, while y and z offsets are.
constexpr s32 kPx = EMY_PX;

// Front guard: set while the enemy faces the player actor, from the previous frame's facing.
void UpdateFrontGuard(EmyWork* e, u64 bits) {
    BtlObj* body = &e->actor;
    const BtlObj* player = gBtlWork->actor;
    // Stays false when there is no player actor, so the guard bits are then cleared.
    bool faces = false;
    // Both comparisons are strict, so an enemy at exactly the player's x counts as not facing and
    // has no guard.
    if (player) faces = EmyFacingLeft(e) ? player->x < body->x : player->x > body->x;
    // The bits are written on every call, either way. A bit passed here belongs to the guard
    // alone: the same bit set elsewhere for a lasting immunity would be wiped as soon as the enemy
    // faces away.
    if (faces)
        body->flags |= bits;
    else
        body->flags &= ~bits;
}

}  // namespace

// --- kind 7: the hardening brawler ----------------------------------------------

static void task_emy_08_0(void* work, const void* arg) {
    Emy08Work* w = static_cast<Emy08Work*>(work);
    EmyInit(&w->e, &sEmy08Def, EmyObjOf(arg));
    // A second palette beside the one from EmyInit. This task owns it, and task_emy_08_3 has to
    // release it.
    w->palette = LoadObjPalette(reinterpret_cast<const void*>(uintptr_t(AssetAddr(ASSET_EMY08_HARD_PALETTE))), 32);
    // Taken after EmyInit, so it keeps the palette the init left in place. Draw and release both
    // put it back from here.
    w->basePalette = w->e.palette;
    w->flags = 0;
}

// Runs the states from EMY_STATE_KIND upward. Hardening is not a state of its own: it is a pair of
// body flags plus EMY08_FLAG_HARDENED that outlast the animation and stay until EMY08_STATE_SOFTEN
// reaches frame 4.
static void Emy08Run(Emy08Work* w) {
    EmyWork* e = &w->e;
    BtlObj* body = &e->actor;
    constexpr u64 kHard = BTLOBJ_FLAG_IMMUNE_STOP | BTLOBJ_FLAG_NO_DAMAGE;
    u16 frame = EmyAnimFrame(e);
    switch (e->state) {
        case EMY08_STATE_HARDEN:
            EmyOwnAnim(e, sEmy08AnimDefs, 4, 0);
            if (frame == 6) {
                // The body flags give the protection, while the work flag drives the palette and
                // the choice between hardening and softening. They change together here and in the
                // soften state, and must stay in step.
                body->flags |= kHard;
                w->flags |= EMY08_FLAG_HARDENED;
            }
            // Hardening and softening begin from idle by chance, not as an answer to
            // EmyUpdateReaction, so they leave through EmyTo and the idle state rather than
            // through EmyReturnToIdle.
            if (EmyAnimDone(e)) EmyTo(e, e->idleState);
            break;
        case EMY08_STATE_SOFTEN:
            EmyOwnAnim(e, sEmy08AnimDefs, 5, 0);
            if (frame == 4) {
                body->flags &= ~kHard;
                w->flags &= ~EMY08_FLAG_HARDENED;
            }
            if (EmyAnimDone(e)) EmyTo(e, e->idleState);
            break;
        case EMY08_STATE_GAS:
            EmyOwnAnim(e, sEmy08AnimDefs, 1, 0);
            if (EmyAnimFrame(e) == 7 && EmyFirstTick(e))
                BgFxStartGas(body->x, body->y, body->z - 10 * kPx, EmyFacingLeft(e));
            // The gas hits at a single tick, 60, not for as long as the effect is visible.
            if (e->stateTimer == 60) EmyBox(e, 178, 0, 0, 32, 32, 32, 0);
            // Both conditions must hold, so the state lasts until the later of the animation and
            // the background effect has ended.
            EmyCountOr(e, EmyAnimDone(e) && !BgFxIsActive());
            break;
        case EMY08_STATE_LUNGE: {
            EmyOwnAnim(e, sEmy08AnimDefs, 0, 0);
            // Pixel steps by animation frame, x forward and y as is. Frames 1 to 7 add up to 16
            // pixels forward and 4 toward negative y; entry 0 is not used.
            static constexpr s8 kStep[8][2] = {{0, 0}, {2, 0}, {2, -1}, {2, -1}, {2, -1}, {3, -1}, {3, 0}, {2, 0}};
            frame = EmyAnimFrame(e);
            // A frame can last several ticks. The first-tick test applies each step once per
            // frame, and the range keeps the index inside the table.
            if (frame >= 1 && frame <= 7 && EmyFirstTick(e)) {
                if (frame == 7) {
                    // The result is stored because the animation ends on a later tick, and only
                    // then is the hit or miss recovery chosen.
                    if (EmyBox(e, 177, 20, 0, 4, 4, 32, 578))
                        w->flags |= EMY08_FLAG_ATTACK_HIT;
                    else
                        w->flags &= ~EMY08_FLAG_ATTACK_HIT;
                }
                body->x += EmyFront(e, kStep[frame][0]);
                body->y += kStep[frame][1] * kPx;
            }
            if (EmyAnimDone(e)) {
                // EmyReturnToIdle closes the attack first, and EmyTo comes last so that the
                // recovery state replaces idle. In the other order the recovery would not play.
                EmyReturnToIdle(e);
                // Holds back card use during the recovery. The end of the hit or miss state clears
                // it again.
                body->flags |= BTLOBJ_FLAG_CARD_USE_BLOCKED;
                EmyTo(e, (w->flags & EMY08_FLAG_ATTACK_HIT) ? EMY08_STATE_LUNGE_HIT : EMY08_STATE_LUNGE_MISS);
            } else {
                e->stateTimer++;
            }
            break;
        }
        case EMY08_STATE_LUNGE_HIT:
        case EMY08_STATE_LUNGE_MISS:
            EmyOwnAnim(e, sEmy08AnimDefs, e->state == EMY08_STATE_LUNGE_HIT ? 2 : 3, 0);
            if (EmyAnimDone(e)) {
                EmyTo(e, e->idleState);
                body->flags &= ~BTLOBJ_FLAG_CARD_USE_BLOCKED;
            } else {
                e->stateTimer++;
            }
            break;
        default: break;
    }
}

// The update order shared by the kinds here: EmyUpdateReaction tells when to start an attack and
// EmyTo picks its state, then the kind's own states run, and EmyUpdateCommonStates comes last and
// supplies the task's result. As the state is tested after the choice, a new attack already runs
// in the tick that picked it.
static u8 task_emy_08_1(void* work, Task*) {
    Emy08Work* w = static_cast<Emy08Work*>(work);
    EmyWork* e = &w->e;
    if (EmyUpdateReaction(e)) {
        EmyTo(e, EmyCoin() ? EMY08_STATE_GAS : EMY08_STATE_LUNGE);
    } else if (e->state == EMY_STATE_IDLE && GetRandom() % 100 == 0) {
        // Each idle tick has a 1 in 100 chance to switch, so a change comes after about 100 idle
        // ticks on average. The flag makes hardening and softening alternate.
        EmyTo(e, (w->flags & EMY08_FLAG_HARDENED) ? EMY08_STATE_SOFTEN : EMY08_STATE_HARDEN);
    }
    if (e->state >= EMY_STATE_KIND) Emy08Run(w);
    return u8(EmyUpdateCommonStates(e));
}

static void task_emy_08_2(void* work) {
    Emy08Work* w = static_cast<Emy08Work*>(work);
    // The palette is swapped only around EmyDraw and put back right after, so the other code that
    // uses e.palette sees the base one.
    w->e.palette = (w->flags & EMY08_FLAG_HARDENED) ? w->palette.get() : w->basePalette.get();
    EmyDraw(&w->e);
    w->e.palette = w->basePalette;
}

static void task_emy_08_3(void* work) {
    Emy08Work* w = static_cast<Emy08Work*>(work);
    // Puts the base palette in place before the common release, so that the hard palette is
    // released only by the explicit call below.
    w->e.palette = w->basePalette;
    EmyReleaseResources(&w->e);
    ReleaseObjPalette(w->palette);
    w->palette = nullptr;
}
// This kind supplies its own draw and release functions, task_emy_08_2 and task_emy_08_3. The
// kinds declared with EMY_KIND_TASK define just an init and an update.
EMY_KIND_TASK_OWN(08, gTaskDescEmy08, "task_emy_08", Emy08Work);

// --- kind 9: short or long lunge -------------------------------------------------

static void task_emy_14_0(void* work, const void* arg) { EmyInit(EmyOf(work), &sEmy14Def, EmyObjOf(arg)); }
static u8 task_emy_14_1(void* work, Task*) {
    EmyWork* e = EmyOf(work);
    // A gap of exactly 50 pixels already takes the long lunge.
    if (EmyUpdateReaction(e)) EmyTo(e, EmyGapX(e) < 50 * kPx ? EMY14_STATE_SHORT_LUNGE : EMY14_STATE_LONG_LUNGE);
    if (e->state == EMY14_STATE_SHORT_LUNGE) {
        EmyOwnAnim(e, sEmy14AnimDefs, 0, 0);
        EmyLungeAttack(e, 15, 14, 20, 179, 24, 578, 0, 0, 22);
    } else if (e->state == EMY14_STATE_LONG_LUNGE) {
        EmyOwnAnim(e, sEmy14AnimDefs, 1, 0);
        EmyLungeAttack(e, 20, 37, 6, 180, 100, 545, 0, 0, 20);
    }
    return u8(EmyUpdateCommonStates(e));
}
EMY_KIND_TASK(14, gTaskDescEmy14, "task_emy_14", EmyWork);

// --- kind 10: dash or jump lunge --------------------------------------------------

static void task_emy_15_0(void* work, const void* arg) { EmyInit(EmyOf(work), &sEmy15Def, EmyObjOf(arg)); }
static u8 task_emy_15_1(void* work, Task*) {
    EmyWork* e = EmyOf(work);
    BtlObj* body = &e->actor;
    if (EmyUpdateReaction(e)) EmyTo(e, EmyCoin() ? EMY15_STATE_JUMP : EMY15_STATE_DASH_WINDUP);
    switch (e->state) {
        case EMY15_STATE_DASH_WINDUP:
            EmyOwnAnim(e, sEmy15AnimDefs, 0, 0);
            if (EmyAnimDone(e)) {
                // Written by hand instead of through EmyTo, because the dash counts its timer down
                // from 30, while states entered with EmyTo start at 0.
                e->state = EMY15_STATE_DASH;
                e->stateTimer = 30;
            }
            break;
        case EMY15_STATE_DASH:
            EmyOwnAnim(e, sEmy15AnimDefs, 1, 0);
            // The timer is passed as the number of ticks left, 30 down to 1, so it must be lowered
            // after this call. The goal is measured from originX, not from the moving x, and so
            // stays fixed at 80 pixels ahead.
            ApproachValueHalfSteps(&body->x, body->originX + EmyFront(e, 80), e->stateTimer);
            e->stateTimer--;
            EmyBox(e, 181, 20, 0, 5, 5, 4, 578);
            if (e->stateTimer <= 0) EmyTo(e, EMY15_STATE_DASH_END);
            break;
        case EMY15_STATE_DASH_END:
            EmyOwnAnim(e, sEmy15AnimDefs, 2, 0);
            if (EmyAnimDone(e)) EmyReturnToIdle(e);
            break;
        case EMY15_STATE_JUMP:
            // The start of the jump is done once, at timer 0. Negative vz is upward.
            if (e->stateTimer == 0) {
                EmyOwnAnim(e, sEmy15AnimDefs, 3, 0);
                e->vz = -1331;
            }
            // The timer climbs from 0 to 6 and the next state is set on the seventh tick, so the
            // lunge begins a fixed time after take-off and does not wait for the animation.
            if (e->stateTimer < 6)
                e->stateTimer++;
            else
                EmyTo(e, EMY15_STATE_JUMP_LUNGE);
            break;
        case EMY15_STATE_JUMP_LUNGE:
            EmyOwnAnim(e, sEmy15AnimDefs, 4, 0);
            EmyLungeAttack(e, 22, 22, 60, 182, 64, 545, 16, -12, 12);
            break;
        default: break;
    }
    return u8(EmyUpdateCommonStates(e));
}
EMY_KIND_TASK(15, gTaskDescEmy15, "task_emy_15", EmyWork);

// --- kind 13: the bouncing leaper -------------------------------------------------

static void Glide(EmyWork* e, s32* speed, s32 k) {
    // Moves first and then damps, so a new speed acts in full for one tick. With k 248, a speed of
    // 1280 moves 1280 units and becomes 1280 * 248 / 256 = 1240. A negative speed moves the enemy
    // backward.
    EmyMoveFront(e, *speed);
    *speed = (*speed * k) >> 8;
}

static void task_emy_19_0(void* work, const void* arg) {
    EmyInit(EmyOf(work), &sEmy19Def, EmyObjOf(arg));
    static_cast<Emy19Work*>(work)->dashSpeed = 0;
}
static u8 task_emy_19_1(void* work, Task*) {
    Emy19Work* w = static_cast<Emy19Work*>(work);
    EmyWork* e = &w->e;
    if (EmyUpdateReaction(e)) {
        // From 60 pixels on it leaps, and closer than that it slashes.
        EmyTo(e, EmyGapX(e) >= 60 * kPx ? EMY19_STATE_LEAP_WINDUP : EMY19_STATE_SLASH);
        w->dashSpeed = 0;
    }
    switch (e->state) {
        case EMY19_STATE_LEAP_WINDUP:
            EmyOwnAnim(e, sEmy19AnimDefs, 0, 0);
            if (EmyAnimDone(e)) EmyTo(e, EMY19_STATE_LEAP);
            break;
        case EMY19_STATE_LEAP:
            if (e->stateTimer == 0) {
                EmyOwnAnim(e, sEmy19AnimDefs, 1, 0);
                e->vz = -1280;
                // This forward speed is carried through the leap, the bounces and the fall. It is
                // only damped or reversed on the way, not set anew.
                w->dashSpeed = 1280;
            }
            Glide(e, &w->dashSpeed, 248);
            if (EmyAnimDone(e))
                EmyTo(e, EMY19_STATE_BOUNCE_ATTACK);
            else
                e->stateTimer++;
            break;
        case EMY19_STATE_BOUNCE_ATTACK:
            EmyOwnAnim(e, sEmy19AnimDefs, 2, ANIM_FLAG_LOOP);
            Glide(e, &w->dashSpeed, 248);
            // Touching the ground throws it up again, so it keeps bouncing until the timer moves
            // it on to the fall.
            if (EmyOnGround(e)) e->vz = -1280;
            if (EmyBox(e, 187, 0, 0, 10, 10, 10, 580)) {
                // A hit turns the glide round and starts a new jump, so the enemy rebounds from
                // what it struck. A second hit sends it forward again.
                w->dashSpeed = -w->dashSpeed;
                e->vz = -1280;
            }
            // The timer runs from 0 to 56, which gives 57 ticks of bouncing before the fall.
            if (e->stateTimer < 56)
                e->stateTimer++;
            else
                EmyTo(e, EMY19_STATE_FALL);
            break;
        case EMY19_STATE_FALL:
            EmyOwnAnim(e, sEmy19AnimDefs, 3, 0);
            Glide(e, &w->dashSpeed, 248);
            // The fall has no time limit: it ends only on the ground, whatever the animation does.
            if (EmyOnGround(e)) EmyTo(e, EMY19_STATE_LAND);
            break;
        case EMY19_STATE_LAND:
            EmyOwnAnim(e, sEmy19AnimDefs, 0, 0);
            if (EmyAnimDone(e)) EmyReturnToIdle(e);
            break;
        case EMY19_STATE_SLASH:
            EmyOwnAnim(e, sEmy19AnimDefs, 4, 0);
            // The slash slides forward during frame 3 only. The first tick of frame 4 sets the
            // speed to 0 before Glide runs, so the enemy stands still while its box is active.
            if (EmyAnimFrame(e) == 3 && EmyFirstTick(e)) w->dashSpeed = 1024;
            if (EmyAnimFrame(e) == 4) {
                if (EmyFirstTick(e)) w->dashSpeed = 0;
                EmyBox(e, 188, 16, 0, 16, 16, 32, 560);
            }
            Glide(e, &w->dashSpeed, 240);
            if (EmyAnimDone(e)) EmyReturnToIdle(e);
            break;
        default: break;
    }
    return u8(EmyUpdateCommonStates(e));
}
EMY_KIND_TASK(19, gTaskDescEmy19, "task_emy_19", Emy19Work);

// --- kind 14: the bomber -------------------------------------------------------------

static void task_emy_21_0(void* work, const void* arg) {
    EmyInit(EmyOf(work), &sEmy21Def, EmyObjOf(arg));
    static_cast<Emy21Work*>(work)->dashSpeed = 0;
}

// Returns 0 when the bomber has removed itself.
static u8 Emy21Run(Emy21Work* w) {
    EmyWork* e = &w->e;
    BtlObj* body = &e->actor;
    switch (e->state) {
        case EMY21_STATE_FUSE:
            // The fuse burns for 31 ticks, timer 0 to 30, and then explodes without a look at the
            // distance.
            if (e->stateTimer == 0) EmyOwnAnim(e, sEmy21AnimDefs, 0, ANIM_FLAG_LOOP);
            if (e->stateTimer < 30)
                e->stateTimer++;
            else
                EmyTo(e, EMY21_STATE_EXPLODE);
            break;
        case EMY21_STATE_CHARGE_WINDUP:
            EmyOwnAnim(e, sEmy21AnimDefs, 1, 0);
            if (EmyAnimDone(e)) EmyTo(e, EMY21_STATE_CHARGE);
            break;
        case EMY21_STATE_CHARGE:
            if (e->stateTimer == 0) {
                EmyOwnAnim(e, sEmy21AnimDefs, 2, ANIM_FLAG_LOOP);
                w->dashSpeed = 0;
            }
            EmyMoveFront(e, w->dashSpeed);
            // The charge gains 43 units a tick from a standing start: the moves are 0, 43, 86 and
            // so on, up to 1247 on the thirtieth and last tick.
            w->dashSpeed += 43;
            // The hit is tested before the time limit, so contact on the last tick still explodes
            // at once instead of tumbling.
            if (EmyBox(e, 190, 0, 0, 20, 32, 32, 0))
                EmyTo(e, EMY21_STATE_EXPLODE);
            else if (e->stateTimer >= 29)
                EmyTo(e, EMY21_STATE_CHARGE_MISS);
            else
                e->stateTimer++;
            break;
        case EMY21_STATE_CHARGE_MISS: {
            // A tumble: fixed jumps on the first tick of frames 0-7, whatever the facing.
            static constexpr s16 kJump[8][2] = {{-896, 128},  {-896, 128}, {-1664, 640}, {-1280, 640},
                                                {-1408, 192}, {-640, 960}, {-384, 0},    {128, 64}};
            EmyOwnAnim(e, sEmy21AnimDefs, 3, 0);
            u16 frame = EmyAnimFrame(e);
            // Keeps the index inside the eight entries, applies each jump once, and adds none
            // after the animation has ended.
            if (frame < 8 && EmyFirstTick(e) && !EmyAnimDone(e)) {
                body->x += kJump[frame][0];
                body->y += kJump[frame][1];
            }
            EmyMoveFront(e, w->dashSpeed);
            // Carries on from the charge speed and brakes by 46 a tick. The test stops it at 0, so
            // it cannot turn negative and pull the bomber back: 47 becomes 1, and 46 becomes 0.
            w->dashSpeed = w->dashSpeed < 47 ? 0 : w->dashSpeed - 46;
            if (EmyAnimDone(e))
                EmyTo(e, EMY21_STATE_EXPLODE);
            else
                e->stateTimer++;
            break;
        }
        case EMY21_STATE_EXPLODE:
            // The effect starts at tick 2, but the damage box is active only from tick 12 to tick
            // 39.
            if (e->stateTimer == 2) {
                MakeOpponentsHittable();
                BgFxStartExplosion(body->x, body->y, body->z - 16 * kPx);
            }
            if (e->stateTimer >= 12 && e->stateTimer <= 39) EmyBox(e, 189, 0, 0, 30, 30, 32, 0);
            if (e->stateTimer == 40) {
                // Returning 0 makes task_emy_21_1 end before EmyUpdateCommonStates, so the action
                // flags have to be cleared here.
                ClearBtlObjActionFlags(body);
                return 0;
            }
            e->stateTimer++;
            break;
        default: break;
    }
    return 1;
}

static u8 task_emy_21_1(void* work, Task*) {
    Emy21Work* w = static_cast<Emy21Work*>(work);
    EmyWork* e = &w->e;
    if (EmyUpdateReaction(e)) EmyTo(e, EmyGapX(e) >= 64 * kPx ? EMY21_STATE_CHARGE_WINDUP : EMY21_STATE_FUSE);
    // Must come before EmyUpdateCommonStates, which handles this state, so that the timer is still
    // seen at 0 and the song is stopped once.
    if (e->state == EMY_STATE_CARD_BROKEN && e->stateTimer == 0) m4aSongNumStop(556);
    if (e->state >= EMY_STATE_KIND && !Emy21Run(w)) return 0;
    return u8(EmyUpdateCommonStates(e));
}
EMY_KIND_TASK(21, gTaskDescEmy21, "task_emy_21", Emy21Work);

// --- kind 17: swipe or spin --------------------------------------------------------

static void task_emy_25_0(void* work, const void* arg) { EmyInit(EmyOf(work), &sEmy25Def, EmyObjOf(arg)); }
static u8 task_emy_25_1(void* work, Task*) {
    EmyWork* e = EmyOf(work);
    BtlObj* body = &e->actor;
    if (EmyUpdateReaction(e)) EmyTo(e, EmyCoin() ? EMY25_STATE_SPIN_ATTACK : EMY25_STATE_SWIPE);
    if (e->state == EMY25_STATE_SWIPE) {
        // Pixel steps for frames 2 to 7, indexed by frame - 2. Together they move 28 pixels
        // forward and 8 in y; only the x part follows the facing.
        static constexpr s8 kSwipe[6][2] = {{5, 1}, {5, 2}, {5, 1}, {6, 2}, {6, 1}, {1, 1}};
        EmyOwnAnim(e, sEmy25AnimDefs, 0, 0);
        u16 frame = EmyAnimFrame(e);
        if (frame >= 2 && frame <= 7 && EmyFirstTick(e) && !EmyAnimDone(e)) {
            if (frame == 3) EmyBox(e, 195, 40, 0, 16, 16, 32, 578);
            body->x += EmyFront(e, kSwipe[frame - 2][0]);
            body->y += kSwipe[frame - 2][1] * kPx;
        }
        if (EmyAnimDone(e)) EmyReturnToIdle(e);
    } else if (e->state == EMY25_STATE_SPIN_ATTACK) {
        // Steps in position units, not pixels, for frames 8 to 27, indexed by frame - 8. The first
        // six x steps add up to 5120 and the last two to -5120, and the y steps cancel in the same
        // way at 1280, so a complete spin ends where it began. Keep both sums at zero when
        // changing an entry.
        static constexpr s16 kDx[20] = {1024, 512, 512, 1024, 1792, 256, 0, 0, 0,     0,
                                        0,    0,   0,   0,    0,    0,   0, 0, -1280, -3840};
        static constexpr s16 kDy[20] = {0, 0, 256, 0, 512, 512, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -256, -1024};
        EmyOwnAnim(e, sEmy25AnimDefs, 1, 0);
        u16 frame = EmyAnimFrame(e);
        if (frame >= 8 && frame <= 27 && EmyFirstTick(e) && !EmyAnimDone(e)) {
            body->x += EmyFacingLeft(e) ? -kDx[frame - 8] : kDx[frame - 8];
            body->y += kDy[frame - 8];
            // The box is tried once per frame on frames 8 to 22. The way back, on frames 26 and
            // 27, does no damage.
            if (frame <= 22) EmyBox(e, 196, 0, 0, 48, 48, 32, 529);
        }
        if (EmyAnimDone(e)) EmyReturnToIdle(e);
    }
    return u8(EmyUpdateCommonStates(e));
}
EMY_KIND_TASK(25, gTaskDescEmy25, "task_emy_25", EmyWork);

// --- kind 19: flash lunge or chase -------------------------------------------------

static void task_emy_27_0(void* work, const void* arg) { EmyInit(EmyOf(work), &sEmy27Def, EmyObjOf(arg)); }
static u8 task_emy_27_1(void* work, Task*) {
    EmyWork* e = EmyOf(work);
    BtlObj* body = &e->actor;
    // The choice depends on the y gap: the lunge goes straight ahead, so it is used only when the
    // target is less than 16 pixels away in y.
    if (EmyUpdateReaction(e)) EmyTo(e, EmyGapY(e) < 16 * kPx ? EMY27_STATE_LUNGE : EMY27_STATE_CHASE_SLASH);
    if (e->state == EMY27_STATE_LUNGE) {
        EmyOwnAnim(e, sEmy27AnimDefs, 0, 0);
        if (EmyAnimFrame(e) == 1 && EmyFirstTick(e)) {
            m4aSongNumStart(615);
            BgFxStartFlash(body->x + EmyFront(e, 12), body->y, body->z - 34 * kPx);
        }
        EmyLungeAttack(e, 61, 6, 20, 200, 32, 616, 40, 0, 20);
    } else if (e->state == EMY27_STATE_CHASE_SLASH) {
        s32 tx, ty;
        EmyTarget(e, &tx, &ty);
        EmyOwnAnim(e, sEmy27AnimDefs, 1, ANIM_FLAG_LOOP);
        // The heading is taken anew only at timer 0, 6, 12 and so on, so a target that moves
        // sideways is followed with a short lag. The facing below is updated on every tick.
        if (e->stateTimer % 6 == 0) e->angle = GetAngle(body->x, body->y, tx, ty);
        EmyStepAlong(e, e->angle, 256);
        EmyFaceTarget(e, tx);
        u16 frame = EmyAnimFrame(e);
        if (frame == 2 || frame == 5) EmyBox(e, 199, 16, 0, 20, 20, 32, 580);
        // The chase has no early end on a hit. It stops when the timer reaches 120.
        EmyCountOr(e, e->stateTimer >= 120);
    }
    return u8(EmyUpdateCommonStates(e));
}
EMY_KIND_TASK(27, gTaskDescEmy27, "task_emy_27", EmyWork);

// --- kind 25: heavy lunger and stomper, front guard ---------------------------------

static void task_emy_38_0(void* work, const void* arg) { EmyInit(EmyOf(work), &sEmy38Def, EmyObjOf(arg)); }
static u8 task_emy_38_1(void* work, Task*) {
    EmyWork* e = EmyOf(work);
    if (EmyUpdateReaction(e)) EmyTo(e, EmyCoin() ? EMY38_STATE_STOMP : EMY38_STATE_LUNGE);
    if (e->state == EMY38_STATE_LUNGE) {
        EmyOwnAnim(e, sEmy38AnimDefs, 0, 0);
        EmyLungeAttack(e, 30, 20, 45, 212, 50, 530, 0, 0, 24);
        // Adds a hop to the lunge at tick 30, the same number that EmyLungeAttack gets first, so
        // change the two together. The state is tested again because the call may already have
        // ended the lunge.
        if (e->state == EMY38_STATE_LUNGE && e->stateTimer == 30) e->vz = -768;
    } else if (e->state == EMY38_STATE_STOMP) {
        EmyOwnAnim(e, sEmy38AnimDefs, 1, 0);
        if (e->stateTimer == 63) {
            // A very wide box, 256 by 256, but only 1 in the third size, tried on a single tick.
            // The song and the shake follow whether or not it hits.
            EmyBox(e, 213, 0, 0, 256, 256, 1, 0);
            m4aSongNumStart(528);
            BtlMapStartShake();
        }
        EmyCountOr(e, EmyAnimDone(e));
    }
    // The result is kept so that the guard can be updated after the common states, which gives the
    // guard the last word on its flag for this tick.
    s32 r = EmyUpdateCommonStates(e);
    UpdateFrontGuard(e, BTLOBJ_FLAG_GUARD_PHYSICAL);
    return u8(r);
}
EMY_KIND_TASK(38, gTaskDescEmy38, "task_emy_38", EmyWork);

// --- kind 26: fire breather and bumper, front guard ---------------------------------

static void task_emy_39_0(void* work, const void* arg) {
    EmyInit(EmyOf(work), &sEmy39Def, EmyObjOf(arg));
    static_cast<Emy39Work*>(work)->dashSpeed = 0;
}
static u8 task_emy_39_1(void* work, Task*) {
    Emy39Work* w = static_cast<Emy39Work*>(work);
    EmyWork* e = &w->e;
    BtlObj* body = &e->actor;
    if (EmyUpdateReaction(e)) EmyTo(e, EmyCoin() ? EMY39_STATE_BUMP : EMY39_STATE_FIRE);
    if (e->state == EMY39_STATE_FIRE) {
        EmyOwnAnim(e, sEmy39AnimDefs, 0, 0);
        // Timer 48 is passed only once, so the fire is cast once.
        if (e->stateTimer == 48)
            BgFxStartFire(0, body->x + EmyFront(e, 64), body->y, body->z - 32 * kPx, body->x + EmyFront(e, 100),
                          body->y, 0, EmyFacingLeft(e), 214);
        // 49 marks "cast, waiting for the effect".
        if (e->stateTimer <= 48)
            e->stateTimer++;
        else if (BgAnimIsStopped())
            EmyReturnToIdle(e);
    } else if (e->state == EMY39_STATE_BUMP) {
        if (e->stateTimer == 0) {
            EmyOwnAnim(e, sEmy39AnimDefs, 1, 0);
            w->dashSpeed = 0;
        }
        // Box sizes in x and y for each animation frame, since the reach of the bump changes with
        // the pose. Frames beyond the table use 24 by 20.
        static constexpr s16 kHalf[7][2] = {{24, 20}, {30, 16}, {24, 20}, {24, 16}, {48, 20}, {30, 16}, {48, 20}};
        u16 frame = EmyAnimFrame(e);
        // Two pushes, at frames 2 and 5. Each one sets the speed to 512 instead of adding to what
        // is left.
        if ((frame == 2 || frame == 5) && EmyFirstTick(e)) w->dashSpeed = 512;
        s16 hx = frame < 7 ? kHalf[frame][0] : 24, hy = frame < 7 ? kHalf[frame][1] : 20;
        EmyMoveFront(e, w->dashSpeed);
        // Brakes by 25 a tick and stops at 0. From 512 the moves are 512, 487 and so on down to
        // 12, 21 in all if no new push comes.
        w->dashSpeed = w->dashSpeed < 26 ? 0 : w->dashSpeed - 25;
        EmyBox(e, 215, 0, 0, hx, hy, 40, 545);
        if (EmyAnimDone(e))
            EmyReturnToIdle(e);
        else
            e->stateTimer++;
    }
    s32 r = EmyUpdateCommonStates(e);
    UpdateFrontGuard(e, BTLOBJ_FLAG_GUARD_PHYSICAL);
    return u8(r);
}
EMY_KIND_TASK(39, gTaskDescEmy39, "task_emy_39", Emy39Work);

// --- kind 28: armoured basher, front guard against weapons, fire and blizzard --------

static void task_emy_44_0(void* work, const void* arg) { EmyInit(EmyOf(work), &sEmy44Def, EmyObjOf(arg)); }
static u8 task_emy_44_1(void* work, Task*) {
    EmyWork* e = EmyOf(work);
    BtlObj* body = &e->actor;
    if (EmyUpdateReaction(e)) EmyTo(e, EmyGapX(e) < 80 * kPx ? EMY44_STATE_BASH : EMY44_STATE_FIRE);
    if (e->state == EMY44_STATE_BASH) {
        EmyOwnAnim(e, sEmy44AnimDefs, 0, 0);
        u16 frame = EmyAnimFrame(e);
        // The box is tried on every tick of frames 1 to 4, not just on the first tick of each.
        if (frame >= 1 && frame <= 4 && !EmyAnimDone(e)) EmyBox(e, 218, 32, 0, 32, 16, 40, 579);
        EmyCountOr(e, EmyAnimDone(e));
    } else if (e->state == EMY44_STATE_FIRE) {
        EmyOwnAnim(e, sEmy44AnimDefs, 1, 0);
        if (EmyAnimFrame(e) == 7 && EmyFirstTick(e) && !EmyAnimDone(e))
            BgFxStartFire(1, body->x + EmyFront(e, 64), body->y, body->z - 4 * kPx, body->x + EmyFront(e, 180), body->y,
                          body->z - 4 * kPx, EmyFacingLeft(e), 219);
        EmyCountOr(e, EmyAnimDone(e));
    }
    s32 r = EmyUpdateCommonStates(e);
    // All three bits come and go together, so from behind the enemy loses its fire and blizzard
    // immunity along with the physical guard.
    UpdateFrontGuard(e, BTLOBJ_FLAG_GUARD_PHYSICAL | BTLOBJ_FLAG_IMMUNE_FIRE | BTLOBJ_FLAG_IMMUNE_BLIZZARD);
    return u8(r);
}
EMY_KIND_TASK(44, gTaskDescEmy44, "task_emy_44", EmyWork);

// --- kind 29: the hopper that flies over its target -------------------------------

static void task_emy_81_0(void* work, const void* arg) {
    Emy81Work* w = static_cast<Emy81Work*>(work);
    EmyInit(&w->e, &sEmy81Def, EmyObjOf(arg));
    w->speedX = w->speedY = w->targetX = w->targetY = 0;
}

// One axis of the flight: the wanted step within the speed, else the speed grows.
static void FlyAxis(s32* pos, s32 dest, s32* speed, s32 accel) {
    // The wanted step is a sixteenth of the distance left, which slows the approach near the goal.
    // With 1600 units to go, speed 0 and accel 51, the first tick moves 0 and raises the speed to
    // 51, the second moves 51 and raises it to 102, and the third wants 1549 >> 4 = 96, moves that
    // and sets the speed to 96.
    s32 want = (dest - *pos) >> 4;
    if (EmyAbs(want) <= *speed) {
        *pos += want;
        *speed = EmyAbs(want);
    } else {
        *pos += want > 0 ? *speed : -*speed;
        *speed += accel;
    }
}

static void Emy81Run(Emy81Work* w) {
    EmyWork* e = &w->e;
    BtlObj* body = &e->actor;
    u16 frame = EmyAnimFrame(e);
    switch (e->state) {
        case EMY81_STATE_LEAP_ATTACK:
            if (e->stateTimer == 0) EmyOwnAnim(e, sEmy81AnimDefs, 0, 0);
            frame = EmyAnimFrame(e);
            EmyMoveToward(&body->x, body->originX + EmyFront(e, 48), 4);
            if (frame == 1 && EmyFirstTick(e)) e->vz = -1024;
            // Holding vz at 0 on frames 3 to 6 makes the enemy hang in the air while it strikes.
            if (frame >= 3 && frame <= 6) e->vz = 0;
            if (frame == 3)
                if (ApplyAttackBox(220, body->x + EmyFront(e, 22), body->y, body->z + 8 * kPx, 10, 10, 10))
                    m4aSongNumStart(585);
            EmyCountOr(e, EmyAnimDone(e));
            break;
        case EMY81_STATE_DASH_ATTACK:
            if (e->stateTimer == 0) EmyOwnAnim(e, sEmy81AnimDefs, 1, 0);
            EmyMoveToward(&body->x, body->originX + EmyFront(e, 70), 4);
            if (EmyAnimFrame(e) == 4) EmyBox(e, 221, 24, 0, 16, 16, 10, 529);
            EmyCountOr(e, EmyAnimDone(e));
            break;
        case EMY81_STATE_TAKEOFF:
            EmyOwnAnim(e, sEmy81AnimDefs, 2, 0);
            e->vz = 0;
            if (EmyAnimDone(e)) EmyTo(e, EMY81_STATE_FLY_OVER);
            break;
        case EMY81_STATE_FLY_OVER: {
            if (e->stateTimer == 0) {
                s32 tx, ty;
                EmyTarget(e, &tx, &ty);
                // The goal is the start point mirrored through the target: from x 40 with the
                // target at 100 it is 160. It is fixed at timer 0, so a target that moves later
                // does not bend the flight.
                w->targetX = 2 * tx - body->x;
                w->targetY = 2 * ty - body->y;
                EmyOwnAnim(e, sEmy81AnimDefs, 3, ANIM_FLAG_LOOP);
                w->speedX = w->speedY = 0;
            }
            // Cleared on every tick so that no falling speed builds up. The height is set by the
            // next line alone.
            e->vz = 0;
            // Hovers around 40 pixels up. The index runs through 0, 4, ... 252, so one bob takes
            // 64 ticks.
            EmyMoveToward(&body->z, -40 * kPx + 10 * gSineTable[(e->stateTimer & 63) * 4], 3);
            // The speed in x grows by 51 a tick but in y only by 2, so the flight is mainly
            // sideways and drifts slowly in depth.
            FlyAxis(&body->x, w->targetX, &w->speedX, 51);
            FlyAxis(&body->y, w->targetY, &w->speedY, 2);
            bool arrived = EmyAbs(w->targetX - body->x) < 8 * kPx && EmyAbs(w->targetY - body->y) < 8 * kPx;
            // The mirrored goal can lie outside the field, so reaching the edge must end the
            // flight as well.
            if ((e->flags & EMY_FLAG_AT_FIELD_EDGE) || arrived)
                EmyTo(e, EMY81_STATE_LAND);
            else
                e->stateTimer++;
            break;
        }
        case EMY81_STATE_LAND:
            EmyOwnAnim(e, sEmy81AnimDefs, 4, 0);
            e->vz -= 25;
            if (EmyOnGround(e)) EmyTo(e, e->idleState);
            break;
        default: break;
    }
}

static u8 task_emy_81_1(void* work, Task*) {
    Emy81Work* w = static_cast<Emy81Work*>(work);
    EmyWork* e = &w->e;
    if (EmyUpdateReaction(e)) {
        EmyTo(e, EmyCoin() ? EMY81_STATE_DASH_ATTACK : EMY81_STATE_LEAP_ATTACK);
    } else if (e->state == EMY_STATE_IDLE || e->state == EMY_STATE_WALK) {
        u16 gfx = AnimGetGfxIndex(&e->anim);
        if (EmyFirstTick(e) && (gfx == 2 || gfx == 6)) e->vz = -307;
        // A 1 in 200 chance on each idle or walk tick. The flight is movement, not an answer to
        // EmyUpdateReaction, and it has no attack box.
        if (GetRandom() % 200 == 0) {
            EmyTo(e, EMY81_STATE_TAKEOFF);
            w->speedX = 0;
        }
    }
    if (e->state >= EMY_STATE_KIND) Emy81Run(w);
    return u8(EmyUpdateCommonStates(e));
}
EMY_KIND_TASK(81, gTaskDescEmy81, "task_emy_81", Emy81Work);

// --- card soldiers (kinds 46, 47) ----------------------------------------------------

// The card turns edge-on and over, then leaves its prizes: no vanish effect.
static u8 TrumpUpdate(EmyWork* e, bool spade) {
    if (EmyUpdateReaction(e)) EmyTo(e, EMYTRUMP_STATE_LUNGE);
    // Replaces the defeated state before EmyUpdateCommonStates can see it, so the common defeat
    // does not run. EmyTo also sets the timer to 0, which the card turn needs.
    if (e->state == EMY_STATE_DEFEATED) EmyTo(e, EMYTRUMP_STATE_CARD_DEATH);
    if (e->state == EMYTRUMP_STATE_LUNGE) {
        EmyOwnAnim(e, spade ? sEmyTrumpSAnimDefs : sEmyTrumpHAnimDefs, 0, 0);
        if (spade) {
            EmyLungeAttack(e, 20, 30, 10, 298, 70, 559, 16, 0, 24);
            // The hop comes at tick 20, matching the first number given to EmyLungeAttack. The
            // other soldier lunges without one.
            if (e->state == EMYTRUMP_STATE_LUNGE && e->stateTimer == 20) e->vz = -1152;
        } else {
            EmyLungeAttack(e, 25, 8, 10, 299, 48, 558, 80, 0, 24);
        }
    } else if (e->state == EMYTRUMP_STATE_CARD_DEATH) {
        if (e->stateTimer == 0) {
            EmyCommonAnim(e, 0, 0);
            m4aSongNumStart(571);
        }
        // An offset of 64, a quarter turn, makes the sine a cosine: full width at timer 0, edge-on
        // near 64, mirrored near 128. The index reaches up to 319, so the table must hold more
        // than one full period.
        e->scaleX = gSineTable[(e->stateTimer & 255) + 64];
        // The timer goes up in steps of 9, so this first holds at 315, on the 36th tick, when the
        // card is again almost edge-on.
        if (e->stateTimer + 8 >= 320) {
            // Prizes are dropped here because returning 0 ends the task before the common states
            // run.
            DropEnemyPrizes(&e->actor);
            return 0;
        }
        e->stateTimer += 9;
    }
    return u8(EmyUpdateCommonStates(e));
}

static void task_emy_trump_s_0(void* work, const void* arg) { EmyInit(EmyOf(work), &sEmyTrumpSDef, EmyObjOf(arg)); }
static u8 task_emy_trump_s_1(void* work, Task*) { return TrumpUpdate(EmyOf(work), true); }
EMY_KIND_TASK(trump_s, gTaskDescEmyTrumpS, "task_emy_trump_s", EmyWork);

static void task_emy_trump_h_0(void* work, const void* arg) { EmyInit(EmyOf(work), &sEmyTrumpHDef, EmyObjOf(arg)); }
static u8 task_emy_trump_h_1(void* work, Task*) { return TrumpUpdate(EmyOf(work), false); }
EMY_KIND_TASK(trump_h, gTaskDescEmyTrumpH, "task_emy_trump_h", EmyWork);

// --- the developer test enemy: no attack, 3000 hp --------------------------------------

static void task_emy_test_0(void* work, const void* arg) {
    EmyWork* e = EmyOf(work);
    EmyInit(e, &sEmyTestDef, EmyObjOf(arg));
    // Set after EmyInit so that these values replace the ones it took from the definition.
    e->actor.hp = e->actor.maxHp = 3000;
    e->actor.flags |= BTLOBJ_FLAG_NEVER_USES_CARDS;
}
static u8 task_emy_test_1(void* work, Task*) {
    EmyWork* e = EmyOf(work);
    if (EmyUpdateReaction(e)) EmyReturnToIdle(e);  // it has no attack
    return u8(EmyUpdateCommonStates(e));
}
EMY_KIND_TASK(test, gTaskDescEmyTest, "task_emy_test", EmyWork);
