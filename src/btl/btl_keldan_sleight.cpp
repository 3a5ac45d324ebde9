// The player actor's sleights: each a state or a short chain of states,
// most of them waiting for the landing, starting their background effects
// and attack boxes on fixed frames or animation frames.
#include "btl/btl_attack.h"
#include "btl/btl_collider.h"
#include "btl/btl_effect.h"
#include "btl/btl_hud_tasks.h"
#include "btl/btl_keldan.h"
#include "btl/btl_obj.h"
#include "btl/btl_raid.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "card/card_request.h"
#include "engine_math.h"
#include "fade.h"
#include "lib/m4a.h"
#include "port/port.h"
#include "random.h"

namespace {

// The boss, humanoid and link battles (where warps never work).
constexpr u64 kNoWarpBattles = BTL_FLAG_BOSS_BATTLE | BTL_FLAG_HUM_BATTLE | BTL_FLAG_VS_BATTLE;

// Limits the failed task creation in Raid to one log line per run.
u8 sLoggedRaid;

}  // namespace

static void Song(u16 song) { m4aSongNumStart(song); }
// Dim and Undim work on the same fade channel, 0. Moves of several states dim in one state and
// undim in a later one, so trace the whole chain before changing either call.
static void Dim() { FadeToAmount(0, gBtlWork->fadeAmount, 8); }
static void Undim() { FadeToOriginal(0, 8); }
// Ends a move by a change of state; the fades, zooms and pass-through are handled by the moves
// around this call.
static void End(BtlKeldanWork* work) { SetBtlKeldanState(work, BTL_KELDAN_STATE_IDLE); }
// The other way out: animation 46 is started first and the recover state takes over from there.
static void Recover(BtlKeldanWork* work) {
    PlayBtlActorAnimation(work, 46);
    SetBtlKeldanState(work, BTL_KELDAN_STATE_RECOVER);
}
// The distance is signed by facing, so adding it moves forward and subtracting it moves backward
// on either side.
static s32 F(const BtlKeldanWork* work, s32 d) { return BtlActorForward(work, d); }
// The animation has just switched to frame n.
static bool OnAnimFrame(const BtlKeldanWork* work, u16 n) {
    // The timer test limits this to the tick on which the frame begins, so sounds and hits hung on
    // it don't repeat while the frame is shown.
    return work->anim.frames && work->anim.frame == n && work->anim.timer == 0;
}
// Never true on tick 0, the tick on which most states start their animation.
static bool Ended(const BtlKeldanWork* work) { return work->stateTimer > 0 && BtlActorAnimEnded(work); }
// Centres the attack box dx ahead of the actor at its own height. Callers read 1 as a hit and, in
// the dash, 2 as a guard.
static s32 Box(const BtlKeldanWork* work, s32 attack, s32 dx, s16 hx, s16 hy, s16 hz) {
    const BtlObj* a = &work->actor;
    return ApplyAttackBox(attack, a->x + F(work, dx), a->y, a->z, hx, hy, hz);
}

// While in the air the state waits with the camera on the actor and its target.
static bool AirborneWait(BtlKeldanWork* work) {
    // Holding the timer keeps the state on its first tick, so the set-up under stateTimer == 0
    // runs after the landing and frame counts start there.
    if (!BtlKeldanInAir(work)) return false;
    FocusBtlKeldanCameraOnTarget(work);
    HoldBtlKeldanStateTimer();
    return true;
}

// With equal x the facing is left as it is.
static void Face(BtlKeldanWork* work, const BtlObj* t) {
    if (!t) return;
    if (t->x < work->actor.x) work->actor.flags |= BTLOBJ_FLAG_FACING_LEFT;
    if (t->x > work->actor.x) work->actor.flags &= ~BTLOBJ_FLAG_FACING_LEFT;
}

// A body a homing move holds may have left the battle since.
static bool StillInBattle(const BtlObj* t) {
    // Compares addresses only and never reads through t, which may point to a body that is gone.
    // It looks at both sides' actors first, then at the enemy list.
    if (!t) return false;
    for (int side = 0; side < 2; side++) {
        const BtlWork* w = side ? gDorranBtlWork : gBtlWork;
        if (w && w->actor.get() == t) return true;
    }
    for (const BtlObj* e = static_cast<const BtlObj*>(ListPoolFirst(&gBtlWork->pool)); e;
         e = static_cast<const BtlObj*>(ListPoolNext(&e->node)))
        if (e == t) return true;
    return false;
}

// Caps at maxHp: 980 of 1000 plus 50 gives 1000.
static void Heal(BtlObj* o, s32 amount) {
    const s32 hp = o->hp + amount;
    o->hp = s16(hp < o->maxHp ? hp : o->maxHp);
    CreateBtlPopTask(o, BTL_POP_RECOVER);
}

// ---------------------------------------------------------------------------

static void DashChain(BtlKeldanWork* work, const BtlActorKeys* keys) {
    // One dash of a chain of up to seven. comboCount counts the dashes done, 0 to 6, and a press
    // of A late in a dash turns the actor round and enters this same state again.
    BtlObj* a = &work->actor;
    const u16 t = work->stateTimer;
    const bool finale = work->comboCount > 5;
    FocusBtlKeldanCameraOnTarget(work);
    if (t == 0) {
        EnableBtlKeldanPassThrough(work);
        // Each chained dash plays animation 37 again, so the animation is reset before it is
        // started.
        AnimReset(&work->anim);
        PlayBtlActorAnimation(work, 37);
        if (work->comboCount == 0) Song(158);
        if (finale) {
            Song(157);
            SetBattleZoom(8, 384, a->x + F(work, 5120), a->y + a->z - 5120);
        }
        BgFxStartLimit(a->x - F(work, 3072), a->y, a->z - 4096, BtlKeldanFacingLeft(work));
        Song(520);
        Dim();
    }
    if (t == 22) {
        // Ends the finale's zoom as the actor begins to move.
        if (finale) SetBattleZoom(15, 256, gBtlWork->x2, gBtlWork->y2);
        BgFxStartDashRing(a->x + F(work, 15360), a->y, a->z, !BtlKeldanFacingLeft(work));
    }
    if (t >= 22 && t <= 64) {
        // Frames 22 to 64 are 43 steps of 1280, which makes 55040, or 215 units, unless a guard or
        // a chained dash cuts it short.
        a->x += F(work, 1280);
        const s32 r = Box(work, finale ? 85 : 84, 9472, 16, 16, 32);
        if (r == 1) Song(503);
        if (keys->held & BTL_ACTOR_KEY_UP) a->y -= 384;
        if (keys->held & BTL_ACTOR_KEY_DOWN) a->y += 384;
        // A guard leaves at once, so the dimmed screen and the pass-through are undone here too.
        if (r == 2) {
            Undim();
            SetBtlKeldanState(work, BTL_KELDAN_STATE_GUARDED);
            a->flags |= BTLOBJ_FLAG_CARD_USE_BLOCKED;
            DisableBtlKeldanPassThrough(work);
            return;
        }
    }
    // Only a press after frame 38 counts. The limit of 5 lets the count reach 6, where finale is
    // true and no more dashes are accepted.
    if (t > 38 && (keys->pressed & BTL_ACTOR_KEY_A) && work->comboCount <= 5) {
        // The next dash, the other way.
        a->flags ^= BTLOBJ_FLAG_FACING_LEFT;
        work->comboCount++;
        // The return dash crosses the same opponents, so they are made hittable again and the
        // lock-on is chosen anew for the new direction.
        MakeOpponentsHittable();
        SelectLockonTarget();
        EnterBtlKeldanState(work, BTL_KELDAN_STATE_DASH_CHAIN);
        return;
    }
    if (Ended(work)) {
        Undim();
        End(work);
        DisableBtlKeldanPassThrough(work);
    }
}

// Throws on frame 37 by creating a separate task, then waits for that task to finish before the
// catch. The work keeps the task pointer in the meantime.
static void Raid(BtlKeldanWork* work) {
    BtlObj* a = &work->actor;
    const u16 t = work->stateTimer;
    if (AirborneWait(work)) return;
    FocusBtlKeldanCameraOnTarget(work);
    if (t == 0) {
        SetBtlKeldanAnimation(work, 54, 0);
        BgFxStartLimit(a->x - F(work, 3072), a->y, a->z - 4096, BtlKeldanFacingLeft(work));
        Song(520);
        Dim();
    }
    if (t == 25) SetBtlKeldanAnimation(work, 55, 0);
    if (t == 37) {
        // The start point is 24 units ahead of the actor and 24 above it; facing, side and the
        // card's variant go along for the task to use.
        const BtlRaidArgs args = {a->x + F(work, 6144), a->y,
                                  a->z - 6144,          s16(BtlKeldanFacingLeft(work)),
                                  s16(work->mainSide),  work->variant[0]};
        work->task = TaskCreate(&work->tasks, &gTaskDescBtlRaid, &args);
        if (!work->task && !sLoggedRaid) {
            sLoggedRaid = 1;
            PortLog("battle: could not create task_btl_raid");
        }
        Song(182);
    }
    if (t == 67) SetBtlKeldanAnimation(work, 56, 0);
    // The test begins after frame 37 because no task exists before the throw. It checks the task's
    // name as well as the pointer.
    if (t > 37 && !IsTaskActiveNamed(work->task, "task_btl_raid")) {
        work->task = nullptr;
        EnterBtlKeldanState(work, BTL_KELDAN_STATE_RAID_CATCH);
    }
}

// Plays the catch and lifts the dimming that Raid began.
static void RaidCatch(BtlKeldanWork* work) {
    if (work->stateTimer == 0) SetBtlKeldanAnimation(work, 57, 0);
    if (!Ended(work)) return;
    Undim();
    End(work);
}

// ---------------------------------------------------------------------------
// The centre blast: a leap to the arena's centre, a charge and a blast.

static s32 CentreY() { return (s32(gBtlWork->yMin) + gBtlWork->yMax) << 7; }

// First of four states: windup, leap, charge and blast. It dims the screen, shows the limit glow
// on frame 15 and goes on when the animation ends.
static void CentreBlast(BtlKeldanWork* work) {
    BtlObj* a = &work->actor;
    if (AirborneWait(work)) return;
    FocusBtlActorCameraOf(work);
    if (work->stateTimer == 0) {
        Dim();
        Song(172);
        SetBtlKeldanAnimation(work, 60, 0);
    }
    if (work->stateTimer == 15) {
        BgFxStartLimit(a->x, a->y, a->z - 17920, 0);
        Song(520);
    }
    if (Ended(work)) EnterBtlKeldanState(work, BTL_KELDAN_STATE_CENTRE_BLAST_LEAP);
}

// Moves the actor to the arena's centre over 20 steps while vz carries it up and gravity brings it
// down. Only an actor standing at the exact centre may go on to the charge.
static void CentreBlastLeap(BtlKeldanWork* work) {
    BtlObj* a = &work->actor;
    FocusBtlActorCameraOf(work);
    if (work->stateTimer == 0) {
        SetBtlKeldanAnimation(work, 61, 0);
        work->steps = 20;
    }
    if (OnAnimFrame(work, 14)) Song(628);
    if (OnAnimFrame(work, 2)) work->vz = -768;
    // The steps don't begin to run down until the jump frame, so the windup frames leave the actor
    // in place.
    if (BtlActorAnimFrame(work) >= 2 && work->steps > 0) {
        ApproachValueHalfSteps(&a->x, 0x10000, work->steps);
        ApproachValueHalfSteps(&a->y, CentreY(), work->steps);
        if (--work->steps == 0) Song(627);
    }
    // An exact comparison: the approach has to end on these very coordinates, over ground at
    // height 0.
    const bool atCentre = a->groundZ == 0 && a->x == 0x10000 && a->y == CentreY();
    // Keeps the leap alive while the actor is airborne, while steps remain or once it is at the
    // centre. Without the steps test the frames before takeoff would already count as a failed
    // landing.
    if (BtlKeldanInAir(work) || work->steps != 0 || atCentre) {
        if (work->stateTimer == 18) {
            BgFxStartTriadLimit(0x10000, CentreY(), 0);
            a->flags |= BTLOBJ_FLAG_HIDE_SHADOW_2;
        }
        if (Ended(work)) EnterBtlKeldanState(work, BTL_KELDAN_STATE_CENTRE_BLAST_CHARGE);
        return;
    }
    // Landed elsewhere: the sleight fails.
    gBtlWork->flags |= BTL_FLAG_STOP_BGFX;
    CreateBtlPopTask(a, BTL_POP_MISS);
    End(work);
}

// Runs on fixed frames: the charge effect at 30, the screen back to normal at 44 and the blast at
// 60.
static void CentreBlastCharge(BtlKeldanWork* work) {
    FocusBtlActorCameraOf(work);
    const u16 t = work->stateTimer;
    if (t == 0) {
        SetBtlKeldanAnimation(work, 62, 0);
        Song(629);
    }
    if (t == 30) {
        BgFxStartTriadLimitCharge(0x10000, CentreY() + 512, 0);
        Song(630);
        // Shows the shadow that the leap hid.
        work->actor.flags &= ~BTLOBJ_FLAG_HIDE_SHADOW_2;
    }
    if (t == 44) Undim();
    if (t == 60) EnterBtlKeldanState(work, BTL_KELDAN_STATE_CENTRE_BLAST_FIRE);
}

static void CentreBlastFire(BtlKeldanWork* work) {
    FocusBtlActorCameraOf(work);
    if (work->stateTimer == 0) {
        SetBtlKeldanAnimation(work, 63, 0);
        // The height -0x3E00 is 62 units above the floor.
        BgFxStartTriadLimitBlast(0x10000, CentreY(), -0x3E00);
    }
    if (Ended(work)) SetBtlKeldanAnimation(work, 1, ANIM_FLAG_LOOP);
    // The effect starts on tick 0, so its end is looked for from the next tick on.
    if (work->stateTimer > 0 && !BgFxIsActive()) End(work);
}

// Flashes the screen on frame 40, strikes everything around on frame 41 and ends when the fade is
// over.
static void Warp(BtlKeldanWork* work) {
    BtlObj* a = &work->actor;
    if (AirborneWait(work)) return;
    FocusBtlActorCameraOf(work);
    const u16 t = work->stateTimer;
    if (t == 0) SetBtlKeldanAnimation(work, 43, 0);
    if (t == 40) {
        Song(619);
        FadeStartIn(8, 8);
        // Terror uses this same sequence of fade, lock and hit stop, one frame before its box.
        FadeLock();
        gBtlWork->hitStop = 8;
    }
    if (t == 41) {
        // In these battles the box isn't applied at all and the player sees a miss.
        if (gBtlWork->flags & kNoWarpBattles)
            CreateBtlPopTask(a, BTL_POP_MISS);
        else
            ApplyAttackBox(98, a->x, a->y, a->z, 256, 256, 256);
    }
    if (t >= 42 && !FadeIsActive()) End(work);
}

// ---------------------------------------------------------------------------
// The hover shot and the water spray: a jump, a bobbing hover, then the shot.

static bool IsWaterSpray(const BtlKeldanWork* work) { return work->state >= BTL_KELDAN_STATE_WATER_SPRAY; }

// Eases the actor's height toward a sine wave around originZ. The timer is masked to 128 ticks, so
// the wave repeats every 128 calls. HoverJump must have set originZ and reset the timer before
// this runs.
static void Bob(BtlKeldanWork* work) {
    work->timer++;
    BtlObj* a = &work->actor;
    a->z += (a->originZ + gSineTable[(work->timer & 0x7F) * 2] * 8 - a->z) >> 3;
}

// Shared by the hover shot and the water spray. The step to state + 1 relies on the start, jump
// and hover states of each move being consecutive in the enumeration.
static void HoverStart(BtlKeldanWork* work) {
    if (AirborneWait(work)) return;
    FocusBtlActorCameraOf(work);
    if (work->stateTimer == 0) SetBtlKeldanAnimation(work, 64, 0);
    if (Ended(work)) EnterBtlKeldanState(work, work->state + 1);
}

// Rises until vz is no longer negative, then takes that height as the centre of the bobbing.
static void HoverJump(BtlKeldanWork* work) {
    FocusBtlActorCameraOf(work);
    if (work->stateTimer == 0) {
        work->angle = BtlKeldanFacingLeft(work) ? 192 : 64;
        SetBtlKeldanDirAnimation(work, 2, 0);
        work->vz = -896;
        Song(182);
        // The first tick only starts the jump.
        return;
    }
    if (work->vz < 0) return;
    work->actor.originZ = work->actor.z;
    work->timer = 0;
    EnterBtlKeldanState(work, work->state + 1);
}

static void HoverHover(BtlKeldanWork* work) {
    FocusBtlActorCameraOf(work);
    // Cleared on each tick so that the actor doesn't fall; the hover and firing states after this
    // do the same.
    work->vz = 0;
    if (work->stateTimer == 0) SetBtlKeldanAnimation(work, 65, 0);
    Bob(work);
    // From here the two moves part, so the next state is named and not reached by adding one.
    if (Ended(work))
        EnterBtlKeldanState(
            work, IsWaterSpray(work) ? BTL_KELDAN_STATE_WATER_SPRAY_FIRE : BTL_KELDAN_STATE_HOVER_SHOT_CHARGE);
}

// Lets the player steer while the shot charges, faster sideways at 640 a tick than in depth at
// 320. The charge effect is moved along with the actor.
static void HoverCharge(BtlKeldanWork* work, const BtlActorKeys* keys) {
    BtlObj* a = &work->actor;
    FocusBtlActorCameraOf(work);
    work->vz = 0;
    if (work->stateTimer == 0) {
        Dim();
        SetBtlKeldanAnimation(work, 66, 0);
        BgFxStartRagnarokCharge(a->x + F(work, 10240), a->y, a->z - 6144);
    }
    BgFxSetPosition(a->x + F(work, 10240), a->y, a->z - 6144);
    if (keys->held & BTL_ACTOR_KEY_LEFT) a->x -= 640;
    if (keys->held & BTL_ACTOR_KEY_RIGHT) a->x += 640;
    Bob(work);
    if (keys->held & BTL_ACTOR_KEY_UP) a->y -= 320;
    if (keys->held & BTL_ACTOR_KEY_DOWN) a->y += 320;
    // A press is accepted from frame 10, and at frame 121 the shot goes off by itself.
    const bool fire = (work->stateTimer >= 10 && (keys->pressed & BTL_ACTOR_KEY_A)) || work->stateTimer >= 121;
    if (!fire) return;
    BgFxStartRagnarokShot(a->x + F(work, 10240), a->y, a->z - 6144, BtlKeldanFacingLeft(work));
    // Fixes the point that HoverFire measures the recoil from.
    a->originX = a->x;
    a->originY = a->y;
    EnterBtlKeldanState(work, BTL_KELDAN_STATE_HOVER_SHOT_FIRE);
}

static void HoverFire(BtlKeldanWork* work) {
    BtlObj* a = &work->actor;
    FocusBtlActorCameraOf(work);
    if (work->stateTimer == 0) SetBtlKeldanAnimation(work, 67, 0);
    work->vz = 0;
    Bob(work);
    // Drifts toward a point 32 units behind the firing position, an eighth of the gap at a time:
    // 1024 on the first tick.
    a->x += (a->originX - F(work, 8192) - a->x) >> 3;  // the recoil
    if (!Ended(work) || BgFxIsActive()) return;
    Undim();
    // The hover ends in the air, so control goes to the airborne state and not to idle.
    SetBtlKeldanState(work, BTL_KELDAN_STATE_AIRBORNE);
}

// Keeps the splash at the actor's front until the effect ends, then stops song 590 and leaves the
// actor to fall.
static void WaterSprayFire(BtlKeldanWork* work) {
    BtlObj* a = &work->actor;
    FocusBtlActorCameraOf(work);
    work->vz = 0;
    if (work->stateTimer == 0) {
        SetBtlKeldanAnimation(work, 66, 0);
        Song(590);
        BgFxStartFlapwingSplash(1, a->x + F(work, 9728), a->y, a->z - 6656, !BtlKeldanFacingLeft(work), 99);
    }
    BgFxSetPosition(a->x + F(work, 9728), a->y, a->z - 6656);
    if (work->stateTimer == 0 || BgFxIsActive()) return;
    m4aSongNumStop(590);
    SetBtlKeldanState(work, BTL_KELDAN_STATE_AIRBORNE);
}

// ---------------------------------------------------------------------------
// Slashes, leaps and dashes.

static void MultiSlash(BtlKeldanWork* work) {
    // One slash per pass of 15 frames. comboCount holds the slashes left and must be at least 1 on
    // entry, since the chain ends only when the count falls to exactly 0.
    BtlObj* a = &work->actor;
    const BtlObj* target = BtlActorSideOf(work)->actor2;
    const u16 t = work->stateTimer;
    FocusBtlKeldanCameraOnTarget(work);
    if (t == 0) {
        // Picks among three slash animations by the slashes left: 3 gives animation 3, 2 gives 13
        // and 1 gives 8. In the air 20 is added, so 3 becomes 23.
        PlayBtlActorAnimation(work, u16((work->comboCount % 3) * 5 + 3 + (BtlKeldanInAir(work) ? 20 : 0)));
        Face(work, target);
    }
    if (t == 5) Song(u16(150 + (GetRandom() & 3)));
    // Three frames of closing in just before the hit, each covering an eighth of the gap to the
    // target, or toward a point 32 units ahead if there is none.
    if (t >= 9 && t <= 11) {
        if (target) {
            a->x += (target->x - a->x) >> 3;
            a->y += (target->y - a->y) >> 3;
        } else {
            a->x += (a->originX + F(work, 8192) - a->x) >> 3;
        }
    }
    const bool last = work->comboCount == 1;
    if (t == 12) {
        // Opponents struck by the previous slash have to be hittable again before this box is
        // applied.
        MakeOpponentsHittable();
        if (Box(work, last ? 89 : 88, 5120, 16, 16, 48) == 1) Song(last ? 501 : 500);
    }
    if (t != 15) return;
    work->comboCount--;
    // The origin moves up to the present position, so the next slash without a target advances
    // from here and not from where the chain began.
    a->originX = a->x;
    a->originY = a->y;
    a->originZ = a->z;
    if (work->comboCount == 0) {
        // What follows the last slash was stored in nextState before the chain began.
        EnterBtlKeldanState(work, work->nextState);
    } else {
        EnterBtlKeldanState(work, BTL_KELDAN_STATE_MULTI_SLASH);
        work->steps = 1;
    }
}

// Leaps on frame 15, drifts onto the target until frame 39 and strikes once on frame 38, with
// pass-through on for the whole move.
static void MultiSlashFinish(BtlKeldanWork* work) {
    BtlObj* a = &work->actor;
    const BtlObj* target = BtlActorSideOf(work)->actor2;
    const u16 t = work->stateTimer;
    FocusBtlKeldanCameraOnTarget(work);
    if (t == 0) {
        SetBtlKeldanAnimation(work, 68, 0);
        EnableBtlKeldanPassThrough(work);
        SetBattleZoom(4, 256, gBtlWork->x2, gBtlWork->y2);
    }
    if (t >= 15 && t <= 39) {
        if (t == 15) work->vz = -1152;
        if (t == 22) Song(157);
        if (target) {
            a->x += (target->x - a->x) >> 3;
            a->y += (target->y - a->y) >> 3;
        } else {
            // With no target it heads for a point 48 units ahead of its starting place.
            a->x += (a->originX + F(work, 0x3000) - a->x) >> 3;
        }
        if (t == 38) {
            MakeOpponentsHittable();
            if (Box(work, 90, 1024, 32, 24, 32) == 1) {
                Song(502);
                SetBattleZoom(8, 384, a->x + F(work, 2048), a->y + a->z);
                FadeStartIn(2, 20);
            }
        }
        // Runs whether or not the strike hit, so a zoom begun on frame 38 is always followed by
        // its return.
        if (t == 39) SetBattleZoom(5, 256, gBtlWork->x2, gBtlWork->y2);
    }
    const u16 f = BtlActorAnimFrame(work);
    if (f >= 3 && f <= 8) work->vz = 0;  // the actor hangs
    if (!Ended(work)) return;
    DisableBtlKeldanPassThrough(work);
    End(work);
}

// Waits for the landing and dims the screen once; the leaps then repeat in the next state without
// coming back here.
static void LeapStrike(BtlKeldanWork* work) {
    if (AirborneWait(work)) return;
    FocusBtlKeldanCameraOnTarget(work);
    Dim();
    EnterBtlKeldanState(work, BTL_KELDAN_STATE_LEAP_STRIKE_HIT);
}

// One leap per pass, with comboCount as the number still to come: jump, glide to the target, dive,
// strike and stand. The last leap, at count 0, jumps higher.
static void LeapStrikeHit(BtlKeldanWork* work) {
    BtlObj* a = &work->actor;
    FocusBtlKeldanCameraOnTarget(work);
    if (work->stateTimer == 0) {
        PlayBtlActorAnimation(work, 70);
    }
    const bool lastLeap = work->comboCount == 0;
    if (OnAnimFrame(work, 1)) {
        work->vz = lastLeap ? -1536 : -640;
        Song(lastLeap ? 157 : work->comboCount == 2 ? 151 : 150);
        // The target is picked anew for each leap, so one move can strike different opponents.
        const BtlObj* t = PickBtlKeldanTarget(work);
        work->moveParam = t ? t->x : a->x;
        work->targetY = t ? t->y : a->y;
        Face(work, t);
        // Has to follow Face, because the offset is signed by the facing just set. A target at x
        // 40000 with the actor to its left gives a landing point of 34880, 20 units short.
        work->moveParam -= F(work, 5120);
    }
    const u16 f = BtlActorAnimFrame(work);
    if (f >= 2 && f <= 5) {
        a->x += (work->moveParam - a->x) >> 3;
        a->y += (work->targetY - a->y) >> 3;
    }
    if (OnAnimFrame(work, 5)) work->vz = 4096;  // the dive
    if (f == 6 && work->anim.frames) {
        // Lets the strike frame hit the same opponent again every six ticks.
        if (work->anim.timer % 6 == 0) MakeOpponentsHittable();
        if (ApplyAttackBox(93, a->x + F(work, 8192), a->y, a->z - 8192, 20, 25, 32) == 1) Song(lastLeap ? 503 : 502);
    }
    // Resetting the timer stops the animation from passing this frame while the actor is still
    // falling.
    if (f == 7 && BtlKeldanInAir(work)) work->anim.timer = 0;  // held until the landing
    if (!Ended(work)) return;
    // The screen stays dimmed between leaps; only the last one lifts it.
    if (work->comboCount > 0) {
        work->comboCount--;
        EnterBtlKeldanState(work, BTL_KELDAN_STATE_LEAP_STRIKE_HIT);
        return;
    }
    Undim();
    End(work);
}

// The ground blasts' windup: the pose, the dimmed screen and the limit glow.
// True while the actor still waits to land.
static bool BlastWindup(BtlKeldanWork* work) {
    // Shared by StunBlast and Quake, which stop their own work for the tick when this returns
    // true. Both lift the dimming themselves at the end.
    BtlObj* a = &work->actor;
    if (AirborneWait(work)) return true;
    FocusBtlActorCameraOf(work);
    if (work->stateTimer == 0) {
        SetBtlKeldanAnimation(work, 69, 0);
        Song(158);
        Dim();
    }
    if (OnAnimFrame(work, 2)) {
        BgFxStartLimit(a->x, a->y, a->z - 17920, 0);
        Song(572);
    }
    return false;
}

// The effect starts on animation frame 5 and the box lands on frame 6, centred on the actor. It
// ends only when both the animation and the effect are over.
static void StunBlast(BtlKeldanWork* work) {
    BtlObj* a = &work->actor;
    if (BlastWindup(work)) return;
    if (OnAnimFrame(work, 5)) {
        BgFxStartStunImpact(a->x, a->y, a->z);
        Song(643);
    }
    if (OnAnimFrame(work, 6)) ApplyAttackBox(92, a->x, a->y, a->z, 64, 64, 100);
    if (!Ended(work) || BgFxIsActive()) return;
    Undim();
    End(work);
}

// First of three states in which moveParam is the slide speed: it builds up here, stays constant
// in SlideDashSlide and drops in SlideDashEnd.
static void SlideDash(BtlKeldanWork* work) {
    BtlObj* a = &work->actor;
    if (AirborneWait(work)) return;
    FocusBtlKeldanCameraOnTarget(work);
    if (work->stateTimer == 0) {
        SetBtlKeldanAnimation(work, 71, 0);
        Song(181);
        // The field also serves LeapStrikeHit as a target position, so the speed has to start from
        // zero.
        work->moveParam = 0;
    }
    if (OnAnimFrame(work, 4)) a->x += F(work, 2560);
    if (OnAnimFrame(work, 5) || OnAnimFrame(work, 6)) a->x -= F(work, 1024);
    if (BtlActorAnimFrame(work) >= 5) {
        // Speeds up by 128 a tick, so ten ticks cover 128 + 256 + ... + 1280 = 7040, about 27
        // units.
        work->moveParam += 128;
        a->x += F(work, work->moveParam);
        if (Box(work, 94, 6400, 10, 12, 32) == 1) Song(503);
    }
    if (!Ended(work)) return;
    a->x += F(work, 2048);
    EnterBtlKeldanState(work, BTL_KELDAN_STATE_SLIDE_DASH_SLIDE);
}

// Keeps the speed reached in the windup and tests its box on each tick. The player can shift the
// slide up or down, and it ends at timer 20.
static void SlideDashSlide(BtlKeldanWork* work, const BtlActorKeys* keys) {
    BtlObj* a = &work->actor;
    FocusBtlKeldanCameraOnTarget(work);
    if (work->stateTimer == 0) {
        SetBtlKeldanAnimation(work, 72, 0);
        // On for this state only; it is switched off before the next one begins.
        EnableBtlKeldanPassThrough(work);
    }
    a->x += F(work, work->moveParam);
    if (keys->held & BTL_ACTOR_KEY_UP) a->y -= 384;
    if (keys->held & BTL_ACTOR_KEY_DOWN) a->y += 384;
    if (Box(work, 94, 6400, 10, 12, 12) == 1) Song(503);
    if (work->stateTimer <= 19) return;
    DisableBtlKeldanPassThrough(work);
    EnterBtlKeldanState(work, BTL_KELDAN_STATE_SLIDE_DASH_END);
}

static void SlideDashEnd(BtlKeldanWork* work) {
    BtlObj* a = &work->actor;
    FocusBtlKeldanCameraOnTarget(work);
    if (work->stateTimer == 0) {
        SetBtlKeldanAnimation(work, 73, 0);
        // Frees the card battle for the next card while the actor is still braking.
        a->flags &= ~BTLOBJ_FLAG_IN_CARD_ACTION;
    }
    // Loses 128 a tick and stops at zero: 300 becomes 172, 44, then 0, so the actor never slides
    // backward.
    work->moveParam = work->moveParam > 128 ? work->moveParam - 128 : 0;
    a->x += F(work, work->moveParam);
    if (OnAnimFrame(work, 1)) a->x -= F(work, 128);
    if (Ended(work)) End(work);
}

// Steps back 768 + 512 + 512 = 1792 over the early frames, then glides forward a sixteenth of the
// gap at a time toward a point 64 units ahead of the origin.
static void Voidsever(BtlKeldanWork* work) {
    BtlObj* a = &work->actor;
    if (AirborneWait(work)) return;
    FocusBtlKeldanCameraOnTarget(work);
    if (work->stateTimer == 0) {
        Song(182);
        PlayBtlActorAnimation(work, 74);
    }
    if (OnAnimFrame(work, 0)) a->x -= F(work, 768);
    if (OnAnimFrame(work, 2) || OnAnimFrame(work, 3)) a->x -= F(work, 512);
    if (BtlActorAnimFrame(work) == 4) a->x += (a->originX + F(work, 0x4000) - a->x) >> 4;
    if (Ended(work)) EnterBtlKeldanState(work, BTL_KELDAN_STATE_VOIDSEVER_SLASH);
}

// The strike comes when the steps run down; a miss strikes once more.
static void VoidseverSlash(BtlKeldanWork* work) {
    // Keeps gliding forward while steps counts down, and strikes when it reaches 1.
    BtlObj* a = &work->actor;
    FocusBtlKeldanCameraOnTarget(work);
    if (work->stateTimer == 0) {
        SetBtlKeldanAnimation(work, 75, 0);
        // The count falls before it is tested, so the first strike comes on the fourth tick with
        // steps at 1. A miss leaves one more tick, on which steps is 0 and the move ends either
        // way.
        work->steps = 5;
    }
    a->x += (a->originX + F(work, 0x4000) - a->x) >> 4;
    work->steps--;
    if (work->steps > 1) return;
    // Starts on each strike, so a first miss shows the effect and the flash twice.
    BgFxStartVoidsever(a->x + F(work, 5120), a->y, a->z - 7680, !BtlKeldanFacingLeft(work));
    FadeStartIn(3, 10);
    if (Box(work, 95, 6400, 10, 12, 12) == 1) {
        Song(644);
        SetBtlKeldanAnimation(work, 76, 0);
        EnterBtlKeldanState(work, BTL_KELDAN_STATE_VOIDSEVER_END);
        return;
    }
    if (work->steps <= 0) EnterBtlKeldanState(work, BTL_KELDAN_STATE_VOIDSEVER_END);
}

// Waits out the closing animation and returns to idle.
static void VoidseverEnd(BtlKeldanWork* work) {
    FocusBtlKeldanCameraOnTarget(work);
    if (work->stateTimer == 0) SetBtlKeldanAnimation(work, 76, 0);
    if (Ended(work)) End(work);
}

// ---------------------------------------------------------------------------
// Spell-like sleights.

static void FireBurst(BtlKeldanWork* work) {
    // Follows the timing of an ordinary Fire: cast on frame 27, then the camera stays with the
    // effect until it ends.
    BtlObj* a = &work->actor;
    if (AirborneWait(work)) return;
    const u16 t = work->stateTimer;
    if (t == 0) {
        SetBtlKeldanAnimation(work, 42, 0);
        Song(164);
    }
    if (t <= 27) FocusBtlKeldanCameraOnTarget(work);
    // Flies level at its launch height and doesn't aim at the lock-on target.
    if (t == 27)
        BgFxStartFireBurst(a->x + F(work, 18432), a->y, a->z - 3584, a->originX + F(work, 51200), a->originY,
                           a->z - 3584, BtlKeldanFacingLeft(work), 96);
    if (t <= 27) return;
    FocusBtlKeldanCameraOnBgFx(work);
    if (!BgFxIsActive()) End(work);
}

// Timed by animation frames and not by the state timer: the effect on frame 3, its box on frame 5.
static void FireExplosion(BtlKeldanWork* work) {
    BtlObj* a = &work->actor;
    if (AirborneWait(work)) return;
    FocusBtlKeldanCameraOnTarget(work);
    if (work->stateTimer == 0) {
        PlayBtlActorAnimation(work, 21);
        Song(164);
    }
    if (OnAnimFrame(work, 3)) {
        BgFxStartFireExplosion(a->x + F(work, 0x3000), a->y, a->z - 4096);
        Song(507);
    }
    // The box uses the same 48 units ahead as the effect, so the two must be changed together.
    if (OnAnimFrame(work, 5)) Box(work, 97, 0x3000, 40, 40, 50);
    if (Ended(work) && !BgFxIsActive()) End(work);
}

// Fades the screen out, plays its effect on frame 30 and heals both sides when the effect is over.
static void HealAll(BtlKeldanWork* work) {
    if (AirborneWait(work)) return;
    FocusBtlActorCameraOf(work);
    const u16 t = work->stateTimer;
    if (t == 0) {
        SetBtlKeldanAnimation(work, 51, 0);
        FadeStartOut(0, 30);
    }
    if (t == 30) {
        BgFxStartXmas(60);
        Song(660);
    }
    if (t <= 30 || BgFxIsActive()) return;
    if (BtlObj* main = gBtlWork->actor) Heal(main, 50);
    // In a versus battle the other side is the second actor; otherwise it is the enemies in the
    // list. A stopped body gets nothing in either case.
    if (BtlActorIsVersus()) {
        BtlObj* partner = gDorranBtlWork ? gDorranBtlWork->actor.get() : nullptr;
        if (partner && partner->badStatus != BAD_STATUS_STOP) Heal(partner, 50);
    } else {
        // Enemies that have a parent are passed over.
        for (BtlObj* e = static_cast<BtlObj*>(ListPoolFirst(&gBtlWork->pool)); e;
             e = static_cast<BtlObj*>(ListPoolNext(&e->node)))
            if (e->badStatus != BAD_STATUS_STOP && !e->parent) Heal(e, 50);
    }
    // The caster's own side also receives the item request, on top of the 50 points.
    if (work->mainSide)
        RequestKeldanGrandtonic();
    else
        RequestDorranGrandtonic();
    End(work);
    // Brings back the screen that frame 0 faded out.
    FadeStartIn(0, 16);
}

// Casts Fire or Blizzard straight ahead and then steers the effect toward a target chosen on the
// first tick.
static void HomingSpell(BtlKeldanWork* work) {
    BtlObj* a = &work->actor;
    if (AirborneWait(work)) return;
    const bool fire = work->state == BTL_KELDAN_STATE_HOMING_FIRE;
    const u16 t = work->stateTimer;
    if (t == 0) {
        SetBtlKeldanAnimation(work, 42, 0);
        Song(fire ? 164 : 165);
        work->target = PickBtlKeldanTarget(work);
    }
    if (t <= 27) FocusBtlKeldanCameraOnTarget(work);
    if (t == 27) {
        const u8 flip = BtlKeldanFacingLeft(work);
        // Both spells are sent at tier 1, and 67 and 70 are the tier 1 ids of the ordinary Fire
        // and Blizzard.
        if (fire)
            BgFxStartFire(1, a->x + F(work, 18432), a->y, a->z - 3584, a->x + F(work, 51200), a->y, a->z - 3584, flip,
                          67);
        else
            BgFxStartBlizzard(1, a->x + F(work, 18432), a->y, a->z - 4096, a->x + F(work, 23040), a->y, a->z - 4096,
                              flip, 70);
    }
    if (t <= 27) return;
    BtlObj* target = work->target;
    // The target was stored many frames ago, so it has to be checked before its position is read.
    // Once it has gone, the effect is no longer steered.
    if (target && !StillInBattle(target)) work->target = target = nullptr;
    // Steers only while the target is more than 32 units in front of the caster, so the spell
    // doesn't turn back on a target beside or behind it.
    if (target && F(work, target->x - a->x) > 8192)
        BgFxSetTarget(target->x, target->y, target->z - target->centerHeight * 256);
    FocusBtlKeldanCameraOnBgFx(work);
    if (!BgFxIsActive()) End(work);
}

// Shakes the map on animation frame 6 and strikes the whole floor at once.
static void Quake(BtlKeldanWork* work) {
    BtlObj* a = &work->actor;
    if (BlastWindup(work)) return;
    if (OnAnimFrame(work, 6)) {
        BtlMapStartShake();
        Song(667);
        FadeFromAmount(9, 15, 30);
        MakeOpponentsHittable();
        // The box is wide in x and y but only 1 deep in z, so a body well above the caster's
        // height is out of its reach.
        ApplyAttackBox(106, a->x, a->y, a->z, 512, 512, 1);
    }
    // The flash has to finish before the dimming is lifted.
    if (!Ended(work) || FadeIsActive()) return;
    Undim();
    End(work);
}

// Sync, holy and tornado: a cast on frame 27, then the recover when the effect is over.
static void CastThenRecover(BtlKeldanWork* work, const BtlActorKeys* keys) {
    // The three states share animation, cast frame and ending; work->state selects the effect, the
    // song and the camera.
    BtlObj* a = &work->actor;
    if (AirborneWait(work)) return;
    const u16 t = work->stateTimer;
    const u32 s = work->state;
    // Sync keeps the camera on actor and target throughout. Holy stays on the actor, and the
    // tornado does so only up to the cast.
    if (s == BTL_KELDAN_STATE_SYNC) FocusBtlKeldanCameraOnTarget(work);
    if (s == BTL_KELDAN_STATE_HOLY || (s == BTL_KELDAN_STATE_TORNADO && t <= 27)) FocusBtlActorCameraOf(work);
    if (t == 0) {
        SetBtlKeldanAnimation(work, 45, 0);
        if (s == BTL_KELDAN_STATE_HOLY) Song(171);
        if (s == BTL_KELDAN_STATE_TORNADO) Song(182);
    }
    if (t == 27) {
        if (s == BTL_KELDAN_STATE_SYNC) BgFxStartSync(a->x - F(work, 768), a->y, a->z - 0x4000);
        if (s == BTL_KELDAN_STATE_HOLY) {
            // Strikes at the target's ground height, so an airborne target still has the effect
            // rise from the floor beneath it.
            if (const BtlObj* target = BtlActorSideOf(work)->actor2)
                BgFxStartHoly(target->x, target->y, target->groundZ, 112);
            else
                BgFxStartHoly(a->x + F(work, 6144), a->y, a->groundZ, 112);
            Song(662);
        }
        if (s == BTL_KELDAN_STATE_TORNADO) {
            BgFxStartTornado(a->x, a->y, 0, 113, BtlKeldanFacingLeft(work));
            Song(666);
        }
    }
    // Stops the test for a finished effect from ending the move before frame 27 has started one.
    if (t <= 27) return;
    if (s == BTL_KELDAN_STATE_TORNADO) {
        // The player steers the tornado.
        FocusBtlKeldanCameraOnBgFx(work);
        // One unit a tick sideways and half a unit in depth; opposite keys cancel out.
        if (keys->held & BTL_ACTOR_KEY_LEFT) BgFxAddPosition(-256, 0, 0);
        if (keys->held & BTL_ACTOR_KEY_RIGHT) BgFxAddPosition(256, 0, 0);
        if (keys->held & BTL_ACTOR_KEY_UP) BgFxAddPosition(0, -128, 0);
        if (keys->held & BTL_ACTOR_KEY_DOWN) BgFxAddPosition(0, 128, 0);
    }
    if (BgFxIsActive()) return;
    // The tornado's song is stopped by hand when the effect ends, like the water spray's.
    if (s == BTL_KELDAN_STATE_TORNADO) m4aSongNumStop(666);
    Recover(work);
}

// Two waves on fixed frames: a box on frame 20 and another on frame 40. The move ends on frame 41
// without waiting for the effect.
static void Shockwave(BtlKeldanWork* work) {
    BtlObj* a = &work->actor;
    if (AirborneWait(work)) return;
    FocusBtlKeldanCameraOnTarget(work);
    const u16 t = work->stateTimer;
    if (t == 0) {
        SetBtlKeldanAnimation(work, 14, 0);
        Dim();
        Song(158);
    }
    if (t == 15) {
        // The effect takes a flat screen position, so depth and height are added into one value.
        BgFxStartShockwave(a->x + F(work, 5120), a->y + a->z - 4096, BtlKeldanFacingLeft(work));
        Song(659);
    }
    if (t == 20) Box(work, 107, 0x8000, 160, 256, 256);
    if (t == 40) {
        // Whoever is on the move takes the second wave directly.
        MakeOpponentsHittable();
        if (BtlActorIsVersus()) {
            // The opponent is whichever side the caster isn't on, and may not exist.
            BtlWork* other = work->mainSide ? gDorranBtlWork : gBtlWork;
            BtlObj* o = other ? other->actor.get() : nullptr;
            // Moving means a non-zero vx or vy; vertical motion alone doesn't count.
            if (o && (o->vx || o->vy)) ApplyAttackToBtlObj(108, o);
        } else {
            for (BtlObj* e = static_cast<BtlObj*>(ListPoolFirst(&gBtlWork->pool)); e;
                 e = static_cast<BtlObj*>(ListPoolNext(&e->node)))
                if (e->vx || e->vy) ApplyAttackToBtlObj(108, e);
        }
        Box(work, 108, 0x8000, 160, 256, 256);
    }
    if (t == 41) {
        Undim();
        End(work);
    }
}

// Distorts the actor's scale from its usual 256 toward 10 and 512 over 16 ticks while the screen
// fades out, then goes on to the arrival.
static void Teleport(BtlKeldanWork* work) {
    if (AirborneWait(work)) return;
    FocusBtlKeldanCameraOnTarget(work);
    if (work->stateTimer == 0) {
        SetBtlKeldanAnimation(work, 1, 0);
        work->steps = 16;
        FadeStartOut(6, 1);
    }
    ApproachValue(&work->scaleX, 10, work->steps);
    ApproachValue(&work->scaleY, 512, work->steps);
    // Tests the count before the decrement. Starting from 16, the tick that reads 1 is the last,
    // which makes 16 ticks.
    const s16 steps = work->steps--;
    if (steps >= 2) return;
    Song(668);
    EnterBtlKeldanState(work, BTL_KELDAN_STATE_TELEPORT_ARRIVE);
}

// Places the actor on the target's far side, strikes and brings the scale back to normal. Without
// a target it reappears where it was.
static void TeleportArrive(BtlKeldanWork* work) {
    BtlObj* a = &work->actor;
    FocusBtlKeldanCameraOnTarget(work);
    if (work->stateTimer == 0) {
        work->steps = 16;
        if (const BtlObj* t = PickBtlKeldanTarget(work)) {
            a->y = t->y;
            // The ground height is taken over together with z, so the actor arrives standing on
            // the target's ground.
            a->z = a->groundZ = t->groundZ;
            // An actor left of the target comes out 32 units to its right and faces left, and the
            // other way round, so it always looks back at the target.
            if (a->x < t->x) {
                a->x = t->x + 8192;
                a->flags |= BTLOBJ_FLAG_FACING_LEFT;
            } else {
                a->x = t->x - 8192;
                a->flags &= ~BTLOBJ_FLAG_FACING_LEFT;
            }
            // The box is tiny and sits on the target itself, not in front of the actor.
            ApplyAttackBox(109, t->x, t->y, t->z, 4, 4, 4);
        }
    }
    ApproachValue(&work->scaleX, 256, work->steps);
    ApproachValue(&work->scaleY, 256, work->steps);
    const s16 steps = work->steps--;
    if (steps >= 2) return;
    // Undoes the fade that Teleport started on the same channel.
    FadeStartIn(6, 1);
    MakeOpponentsHittable();
    End(work);
}

static void Blinkflux(BtlKeldanWork* work) {
    // Has an even chance of marking the nearest enemy for a warp; otherwise it shows a miss.
    BtlObj* a = &work->actor;
    if (AirborneWait(work)) return;
    FocusBtlKeldanCameraOnTarget(work);
    const u16 t = work->stateTimer;
    if (t == 0) {
        SetBtlKeldanAnimation(work, 43, 0);
        Song(182);
    }
    if (t == 40) {
        BtlObj* nearest = nullptr;
        // Leaves nearest null on a lost toss, in the battles where warps don't work and when the
        // list is empty. All three end in the same miss.
        if (!(GetRandom() & 1) && !(gBtlWork->flags & kNoWarpBattles)) {
            s32 best = 0;
            for (BtlObj* e = static_cast<BtlObj*>(ListPoolFirst(&gBtlWork->pool)); e;
                 e = static_cast<BtlObj*>(ListPoolNext(&e->node))) {
                // Drops the 8 fractional bits before squaring, which keeps the sum within 32 bits:
                // 300 units square to 90000.
                const s32 dx = (e->x - a->x) >> 8, dy = (e->y - a->y) >> 8;
                const s32 d = Sqrt8(dx * dx + dy * dy);
                // The first enemy is taken whatever its distance. On a tie the earlier one in the
                // list stays.
                if (!nearest || d < best) nearest = e, best = d;
            }
        }
        if (!nearest) {
            CreateBtlPopTask(a, BTL_POP_MISS);
        } else {
            FadeFromAmount(4, 15, 32);
            // The flash has already started, so an immune enemy sees it too but only shows a
            // guard.
            if (nearest->flags & BTLOBJ_FLAG_IMMUNE_WARP) {
                CreateBtlPopTask(nearest, BTL_POP_GUARD);
            } else {
                // Only marks the enemy; the removal itself isn't done here.
                nearest->flags |= BTLOBJ_FLAG_WARP_PENDING;
                nearest->hitFlags = 0;
                Song(668);
            }
        }
    }
    if (t > 42) End(work);
}

// The same flash and wide box as Warp, but with no check of the battle type, and it ends by the
// timer after frame 70.
static void Terror(BtlKeldanWork* work) {
    BtlObj* a = &work->actor;
    if (AirborneWait(work)) return;
    FocusBtlActorCameraOf(work);
    const u16 t = work->stateTimer;
    if (t == 0) {
        SetBtlKeldanAnimation(work, 43, 0);
        Song(158);
    }
    if (t == 40) {
        FadeStartIn(7, 8);
        FadeLock();
        Song(661);
        gBtlWork->hitStop = 8;
    }
    if (t == 41) ApplyAttackBox(110, a->x, a->y, a->z, 256, 256, 256);
    if (t > 70) End(work);
}

// Confuse and bind: a cast on frame 27, 20 frames more (bind: after its effect), then the recover.
static void ConfuseOrBind(BtlKeldanWork* work) {
    // Confuse strikes with its own box on frame 27, while bind hands its attack to the effect.
    BtlObj* a = &work->actor;
    if (AirborneWait(work)) return;
    FocusBtlActorCameraOf(work);
    const bool bind = work->state == BTL_KELDAN_STATE_BIND;
    const u16 t = work->stateTimer;
    if (t == 0) {
        SetBtlKeldanAnimation(work, 45, 0);
        Song(bind ? 169 : 158);
    }
    if (t == 27) {
        // For confuse the count falls from frame 28 and reaches 0 on frame 47. For bind it waits
        // until the effect has ended.
        work->timer = 20;
        if (bind) {
            BgFxStartBind(a->x, 115);
            Song(665);
        } else {
            BtlMapStartShake();
            ApplyAttackBox(114, a->x, a->y, a->z, 256, 256, 256);
            FadeFromAmount(4, 16, 20);
            Song(632);
        }
    }
    if (t <= 27 || (bind && BgFxIsActive())) return;
    if (work->timer > 0) work->timer--;
    if (work->timer == 0) Recover(work);
}

// Runs one tick of the sleight that work->state names and returns 1, or returns 0 for a state that
// isn't a sleight. States that share a handler are told apart inside it by work->state. keys must
// be valid, because the handlers that take it read it without a test.
u8 RunBtlKeldanSleightState(BtlKeldanWork* work, const BtlActorKeys* keys) {
    switch (work->state) {
        case BTL_KELDAN_STATE_DASH_CHAIN: DashChain(work, keys); break;
        case BTL_KELDAN_STATE_RAID: Raid(work); break;
        case BTL_KELDAN_STATE_RAID_CATCH: RaidCatch(work); break;
        case BTL_KELDAN_STATE_CENTRE_BLAST: CentreBlast(work); break;
        case BTL_KELDAN_STATE_CENTRE_BLAST_LEAP: CentreBlastLeap(work); break;
        case BTL_KELDAN_STATE_CENTRE_BLAST_CHARGE: CentreBlastCharge(work); break;
        case BTL_KELDAN_STATE_CENTRE_BLAST_FIRE: CentreBlastFire(work); break;
        case BTL_KELDAN_STATE_WARP: Warp(work); break;
        case BTL_KELDAN_STATE_HOVER_SHOT:
        case BTL_KELDAN_STATE_WATER_SPRAY: HoverStart(work); break;
        case BTL_KELDAN_STATE_HOVER_SHOT_JUMP:
        case BTL_KELDAN_STATE_WATER_SPRAY_JUMP: HoverJump(work); break;
        case BTL_KELDAN_STATE_HOVER_SHOT_HOVER:
        case BTL_KELDAN_STATE_WATER_SPRAY_HOVER: HoverHover(work); break;
        case BTL_KELDAN_STATE_HOVER_SHOT_CHARGE: HoverCharge(work, keys); break;
        case BTL_KELDAN_STATE_HOVER_SHOT_FIRE: HoverFire(work); break;
        case BTL_KELDAN_STATE_WATER_SPRAY_FIRE: WaterSprayFire(work); break;
        case BTL_KELDAN_STATE_MULTI_SLASH: MultiSlash(work); break;
        case BTL_KELDAN_STATE_MULTI_SLASH_FINISH: MultiSlashFinish(work); break;
        case BTL_KELDAN_STATE_LEAP_STRIKE: LeapStrike(work); break;
        case BTL_KELDAN_STATE_LEAP_STRIKE_HIT: LeapStrikeHit(work); break;
        case BTL_KELDAN_STATE_STUN_BLAST: StunBlast(work); break;
        case BTL_KELDAN_STATE_SLIDE_DASH: SlideDash(work); break;
        case BTL_KELDAN_STATE_SLIDE_DASH_SLIDE: SlideDashSlide(work, keys); break;
        case BTL_KELDAN_STATE_SLIDE_DASH_END: SlideDashEnd(work); break;
        case BTL_KELDAN_STATE_VOIDSEVER: Voidsever(work); break;
        case BTL_KELDAN_STATE_VOIDSEVER_SLASH: VoidseverSlash(work); break;
        case BTL_KELDAN_STATE_VOIDSEVER_END: VoidseverEnd(work); break;
        case BTL_KELDAN_STATE_FIRE_BURST: FireBurst(work); break;
        case BTL_KELDAN_STATE_FIRE_EXPLOSION: FireExplosion(work); break;
        case BTL_KELDAN_STATE_HEAL_ALL: HealAll(work); break;
        case BTL_KELDAN_STATE_HOMING_FIRE:
        case BTL_KELDAN_STATE_HOMING_BLIZZARD: HomingSpell(work); break;
        case BTL_KELDAN_STATE_QUAKE: Quake(work); break;
        case BTL_KELDAN_STATE_SYNC:
        case BTL_KELDAN_STATE_HOLY:
        case BTL_KELDAN_STATE_TORNADO: CastThenRecover(work, keys); break;
        case BTL_KELDAN_STATE_SHOCKWAVE: Shockwave(work); break;
        case BTL_KELDAN_STATE_TELEPORT: Teleport(work); break;
        case BTL_KELDAN_STATE_TELEPORT_ARRIVE: TeleportArrive(work); break;
        case BTL_KELDAN_STATE_BLINKFLUX: Blinkflux(work); break;
        case BTL_KELDAN_STATE_TERROR: Terror(work); break;
        case BTL_KELDAN_STATE_CONFUSE:
        case BTL_KELDAN_STATE_BIND: ConfuseOrBind(work); break;
        default: return 0;
    }
    return 1;
}
