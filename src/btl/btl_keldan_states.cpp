// The player actor's states that no card starts: moving (with the twins used
// while a friend or summon is out), hit and status states, and the physics
// tail that runs after every state's frame.
#include "btl/btl_actor_moves.h"
#include "btl/btl_collider.h"
#include "btl/btl_keldan.h"
#include "btl/btl_space.h"
#include "engine_math.h"
#include "fade.h"
#include "lib/m4a.h"
#include "random.h"

// Dispatches the actor's current state to one handler per frame, then moves the body, resolves
// contacts, applies the fall and keeps it in bounds. Handlers mostly treat a state timer of zero
// as their set-up frame, and later frames count on what it loaded. The step counter, speed and
// move parameter are scratch values shared between states, so a new state must load its own before
// use. The physics pass reads the state and flags the handler left and may change the state
// itself, for example from airborne to landing. Height grows downward: a z smaller than the
// ground's means the actor is in the air.
static void PlaySong(u16 song) { m4aSongNumStart(song); }
static u16 HurtSong() {
    static const u16 kSongs[3] = {159, 161, 162};
    return kSongs[GetRandom() % 3];
}
// This is a range test, so the twin states must stay contiguous in the enum, with SUMMON_IDLE
// first and SUMMON_DODGE last.
static bool IsTwin(const BtlKeldanWork* work) {
    return work->state >= BTL_KELDAN_STATE_SUMMON_IDLE && work->state <= BTL_KELDAN_STATE_SUMMON_DODGE;
}
// The plain state, or its twin while a friend or summon is out.
static u32 Pick(const BtlKeldanWork* work, u32 plain, u32 twin) { return IsTwin(work) ? twin : plain; }

static const BtlActorGait kGait = {1, -1, 614, 1024, false};

void UpdateBtlKeldanWalk(BtlKeldanWork* work, u16 held) { UpdateBtlActorWalk(work, held, kGait); }

// A double tap (the second press while the first one's window runs).
static bool TryDodge(BtlKeldanWork* work, const BtlActorKeys* keys) {
    // The tap timers are armed in the physics pass, after the state has run, so a press cannot
    // count as its own second tap. Left is tested first and wins if both directions qualify. The
    // facing is set here because the dodge slides along it.
    if ((keys->pressed & BTL_ACTOR_KEY_LEFT) && work->tapTimers[0])
        work->actor.flags |= BTLOBJ_FLAG_FACING_LEFT;
    else if ((keys->pressed & BTL_ACTOR_KEY_RIGHT) && work->tapTimers[1])
        work->actor.flags &= ~BTLOBJ_FLAG_FACING_LEFT;
    else
        return false;
    work->actor.originX = work->actor.x;
    EnterBtlKeldanState(work, Pick(work, BTL_KELDAN_STATE_DODGE, BTL_KELDAN_STATE_SUMMON_DODGE));
    return true;
}

// Held on its first frame for 30 frames, then played; then the stand until the fight begins.
static void StateEnter(BtlKeldanWork* work) {
    FocusBtlKeldanCameraOnTarget(work);
    RunBtlActorEntrance(work, 30, 0, 1, true);
}

static void StateIdle(BtlKeldanWork* work, const BtlActorKeys* keys) {
    FocusBtlKeldanCameraOnTarget(work);
    DisableBtlKeldanPassThrough(work);
    // Standing above the ground, as after walking off something, turns into a fall before any key
    // is read.
    if (work->actor.z < work->actor.groundZ) {
        EnterBtlKeldanState(work, Pick(work, BTL_KELDAN_STATE_AIRBORNE, BTL_KELDAN_STATE_SUMMON_AIRBORNE));
        return;
    }
    BtlWork* side = BtlActorSideOf(work);
    if (!IsTwin(work)) {
        side->flags |= BTL_FLAG_RELOAD_READY;
        // While the reload charges, the actor holds its charging pose and the early return shuts
        // out dodging, walking and jumping. Effect 30 skips this block, so the actor can charge
        // and still move. Twins never get here.
        if ((side->flags & BTL_FLAG_RELOAD_CHARGING) && side->ucEffect != 30) {
            SetBtlKeldanAnimation(work, 51, 0);
            // Jumping back to frame 3 at the end repeats the tail of the animation without its
            // opening frames.
            if (BtlActorAnimEnded(work)) AnimSetFrame(&work->anim, 3);
            work->speed = 0;
            return;
        }
    }
    // The dodge is tried before walking, because the second tap is also a held direction and would
    // otherwise be taken as a step.
    if (TryDodge(work, keys)) return;
    UpdateBtlKeldanWalk(work, keys->held);
    if (keys->pressed & BTL_ACTOR_KEY_B) {
        PlaySong(work->groundSongs[2]);
        EnterBtlKeldanState(work, Pick(work, BTL_KELDAN_STATE_JUMP, BTL_KELDAN_STATE_SUMMON_JUMP));
    }
}

static void StateJump(BtlKeldanWork* work, const BtlActorKeys* keys) {
    FocusBtlKeldanCameraOnTarget(work);
    RunBtlActorJump(work, keys, -1344, Pick(work, BTL_KELDAN_STATE_AIRBORNE, BTL_KELDAN_STATE_SUMMON_AIRBORNE));
}

static void StateAirborne(BtlKeldanWork* work, const BtlActorKeys* keys) {
    FocusBtlKeldanCameraOnTarget(work);
    RunBtlActorAirborne(work, keys, ANIM_FLAG_LOOP, 614);
}

static void StateLand(BtlKeldanWork* work, const BtlActorKeys* keys) {
    FocusBtlKeldanCameraOnTarget(work);
    if (work->stateTimer == 0) {
        BeginBtlActorLanding(work);
        gBtlWork->flags |= BTL_FLAG_TUTORIAL_JUMPED;
        // Returning here means keys on the landing's first frame neither jump nor dodge.
        return;
    }
    if (keys->pressed & BTL_ACTOR_KEY_B) {
        // The take-off comes sooner: the crouch of the jump's first frame is skipped.
        PlaySong(work->groundSongs[2]);
        BtlActorSideOf(work)->flags |= BTL_FLAG_PLAYER_AIRBORNE;
        // The usual reset is avoided and the timer is set to 1 by hand, so the jump never sees its
        // zero frame. The sound, the airborne flag and the step counter are therefore set here. B
        // is tested before the double tap, so a jump wins over a dodge.
        SetBtlKeldanStateNoReset(work, Pick(work, BTL_KELDAN_STATE_JUMP, BTL_KELDAN_STATE_SUMMON_JUMP));
        work->stateTimer = 1;
        work->steps = 0;
        return;
    }
    if (TryDodge(work, keys)) return;
    if (work->stateTimer >= 7)
        EnterBtlKeldanState(work, Pick(work, BTL_KELDAN_STATE_IDLE, BTL_KELDAN_STATE_SUMMON_IDLE));
}

static void StateDodge(BtlKeldanWork* work, const BtlActorKeys* keys) {
    FocusBtlKeldanCameraOnTarget(work);
    BtlObj* a = &work->actor;
    // Read again every frame, because a twin dodge can become a plain one halfway when the friend
    // or summon leaves. The plain dodge alone blocks cards and locks out hits.
    const bool plain = work->state == BTL_KELDAN_STATE_DODGE;
    if (work->stateTimer == 0) {
        work->speed = 0;
        work->moveParam = 1664;
        SetBtlKeldanAnimation(work, 53, 0);
        // The slide lasts 32 steps and starts once the timer reaches 5. With the timer rising by
        // one a frame, it covers timers 5 to 36.
        work->steps = 32;
        if (plain) a->flags |= BTLOBJ_FLAG_CARD_USE_BLOCKED;
    }
    if (work->stateTimer == 4) {
        EnableBtlKeldanPassThrough(work);
        // Swings already under way pass over the actor until an attacker re-arms it.
        if (plain) a->flags |= BTLOBJ_FLAG_HIT_LOCKED;
        // Negative is upward, so this is a small hop. It also puts the actor in the air, which is
        // what permits the up and down steering below.
        work->vz = -460;
        PlaySong(183);
    }
    if (work->stateTimer >= 5) {
        if (work->steps > 0) {
            a->x += BtlActorForward(work, work->moveParam);
            // The move uses the current speed before it is reduced, so the first step covers the
            // full 1664. The count passed still includes the present step, which keeps it at 1 or
            // more.
            ApproachValue(&work->moveParam, 0, work->steps);
            work->steps--;
            if (BtlKeldanInAir(work)) {
                if (keys->held & BTL_ACTOR_KEY_UP) a->y -= 384;
                if (keys->held & BTL_ACTOR_KEY_DOWN) a->y += 384;
            }
            // Pass-through and the hit lock end with the slide, not with the animation, so the
            // closing frames can be hit again.
            if (work->steps == 0) {
                DisableBtlKeldanPassThrough(work);
                if (plain) a->flags &= ~BTLOBJ_FLAG_HIT_LOCKED;
            }
        }
        if (BtlActorAnimNewFrame(work) && BtlActorAnimFrame(work) == 5) PlaySong(work->groundSongs[3]);
    }
    if (BtlActorAnimEnded(work)) {
        if (plain) a->flags &= ~BTLOBJ_FLAG_CARD_USE_BLOCKED;
        EnterBtlKeldanState(work, plain ? BTL_KELDAN_STATE_IDLE : BTL_KELDAN_STATE_SUMMON_IDLE);
        // Set only when the dodge plays to its end; one cut short by another state does not count
        // for the tutorial.
        gBtlWork->flags |= BTL_FLAG_TUTORIAL_DODGED;
    }
}

static void StateEscape(BtlKeldanWork* work) { RunBtlActorEscape(work, 614); }

static void StateHurt(BtlKeldanWork* work) {
    FocusBtlKeldanCameraOnTarget(work);
    BtlObj* a = &work->actor;
    a->originX = a->x;
    a->originY = a->y;
    if (work->stateTimer == 0) {
        gBtlWork->hitStop = s16(gBtlWork->pendingHitStop);
        StartBtlKeldanKnockback(work);
        BtlWork* side = BtlActorSideOf(work);
        // Effect 18 gives a different flinch and spends one of its uses. Its step count of 0 lifts
        // the card block on this very frame, while the normal flinch keeps it until timer 15.
        if (side->ucEffect == 18) {
            SetBtlKeldanAnimation(work, 39, 0);
            work->steps = 0;
            side->ucEffectCount--;
        } else {
            SetBtlKeldanAnimation(work, 38, 0);
            work->steps = 15;
        }
        // Restarts the flinch from its beginning, even if the same animation was already showing.
        AnimReset(&work->anim);
    }
    if (work->stateTimer >= work->steps) a->flags &= ~BTLOBJ_FLAG_CARD_USE_BLOCKED;
    if (work->stateTimer == 6) PlaySong(HurtSong());
    // The end test skips the set-up frame, so the flinch cannot finish on the frame it begins.
    if (work->stateTimer > 0 && BtlActorAnimEnded(work)) SetBtlKeldanState(work, BTL_KELDAN_STATE_IDLE);
}

// The first frame of a defeat, and of a defeat that will revive.
static void BeginDefeat(BtlKeldanWork* work, bool revive) {
    BtlObj* a = &work->actor;
    if (!revive) gBtlWork->flags |= BTL_FLAG_GAME_OVER;
    StartBtlKeldanKnockback(work);
    EnableBtlKeldanPassThrough(work);
    PlayBtlActorAnimation(work, 41);
    PlaySong(163);
    work->speed = 0;
    // Only a final defeat in versus starts the locked fade. A solo defeat and any revival use the
    // other one.
    if (!revive && BtlActorIsVersus()) {
        FadeStartIn(2, 20);
        FadeLock();
    } else {
        FadeFromAmount(3, 16, 60);
    }
    gBtlWork->hitStop = 30;
    a->flags &= ~BTLOBJ_FLAG_HURT;
    // Turns the body to face against its knockback: pushed right, it faces left. This has to
    // follow the knockback call, and with no sideways push the facing is kept.
    if (a->vx > 0) a->flags |= BTLOBJ_FLAG_FACING_LEFT;
    if (a->vx < 0) a->flags &= ~BTLOBJ_FLAG_FACING_LEFT;
}

static void StateDefeated(BtlKeldanWork* work) {
    if (work->stateTimer == 0) {
        BeginDefeat(work, false);
        return;
    }
    // The actors now run one frame in four.
    gBtlWork->hitStop = 3;
    // Positive is downward, so fall speed carried over from the last frame is dropped while a rise
    // is left alone.
    if (work->vz > 0) work->vz = 0;
}

static void StateRevive(BtlKeldanWork* work) {
    if (work->stateTimer == 0) {
        BeginDefeat(work, true);
        return;
    }
    // Rewritten each frame to keep the slow motion going. Versus is left out, so the revival there
    // runs at normal speed after the opening stop.
    if (!BtlActorIsVersus()) gBtlWork->hitStop = 3;
    if (work->vz > 0) work->vz = 0;
    if (!BtlActorAnimEnded(work)) return;
    ReviveBtlActor(work);
    // Outside versus, the last enemy may already be gone when the actor gets up. With no enemies
    // present and none pending, it goes straight to the end of the battle instead of to a stand.
    const bool fightGoesOn = BtlActorIsVersus() || gBtlWork->enemyCount != 0 || gBtlWork->pendingEnemies > 0;
    EnterBtlKeldanState(work, fightGoesOn ? BTL_KELDAN_STATE_IDLE : BTL_KELDAN_STATE_END_BATTLE);
}

static void StateEndBattle(BtlKeldanWork* work) {
    SetBtlKeldanAnimation(work, 1, 0);
    RunBtlActorEndBattle(work);
}

static void StateStunned(BtlKeldanWork* work, const BtlActorKeys* keys) {
    FocusBtlActorCameraOf(work);
    BtlObj* a = &work->actor;
    if (work->stateTimer == 0) {
        PlayBtlActorAnimation(work, 40);
        a->flags |= BTLOBJ_FLAG_CARD_USE_BLOCKED;
        work->speed = 0;
    }
    if (work->stateTimer > 0 && BtlActorAnimEnded(work)) a->flags &= ~BTLOBJ_FLAG_HIT_LOCKED;
    // Mashing shortens the stun.
    if (keys->pressed & (BTL_ACTOR_KEY_A | BTL_ACTOR_KEY_B | BTL_ACTOR_KEY_DPAD)) a->badStatusTimer--;
    // This state only shortens the timer; it leaves once the status itself is no longer a stun.
    if (a->badStatus != BAD_STATUS_STUN) SetBtlKeldanState(work, BTL_KELDAN_STATE_IDLE);
}

static void StateStopped(BtlKeldanWork* work) {
    // Cleared every frame, so no vertical speed builds up while the actor is stopped.
    work->vz = 0;
    if (work->actor.badStatus == BAD_STATUS_STOP) return;
    SetBtlKeldanState(work, BTL_KELDAN_STATE_IDLE);
    DisableBtlKeldanPassThrough(work);
}

static void StateHazard(BtlKeldanWork* work) { RunBtlActorHazard(work, 38, true, HurtSong, BTL_KELDAN_STATE_IDLE); }

// Has to be called every frame: clearing both the frame and its timer keeps the animation from
// advancing.
static void HoldFirstFrame(BtlKeldanWork* work) {
    work->anim.frame = 0;
    work->anim.timer = 0;
}

static void StateGravitySquash(BtlKeldanWork* work) {
    BtlObj* a = &work->actor;
    if (work->stateTimer == 0) {
        AnimReset(&work->anim);
        // The collider and the intangible flag are switched here but restored in the recovery
        // state, so the squash, hold and recover states belong together.
        ColliderSetDisabled(&a->collider, 1);
        a->flags |= BTLOBJ_FLAG_INTANGIBLE;
        work->vz = 1024;
        a->vx = a->vy = 0;
        work->steps = 10;
    }
    HoldFirstFrame(work);
    // Full height is 256, so 64 is a quarter of it. The approach runs before the decrement and
    // gets 10 down to 1, never 0; the tenth call then moves on to the hold.
    ApproachValue(&work->scaleY, 64, work->steps);
    if (--work->steps <= 0) EnterBtlKeldanState(work, BTL_KELDAN_STATE_GRAVITY_HOLD);
}

static void StateGravityHold(BtlKeldanWork* work) {
    HoldFirstFrame(work);
    if (work->stateTimer < 45) return;
    // A squash that took the last hit point shows its defeat only now, after the flattened pose
    // has been held.
    EnterBtlKeldanState(work, work->actor.hp < 1 ? BTL_KELDAN_STATE_DEFEATED : BTL_KELDAN_STATE_GRAVITY_RECOVER);
}

static void StateGravityRecover(BtlKeldanWork* work) {
    if (work->stateTimer == 0) {
        // The collider returns at once, but the actor stays intangible until the tenth step, when
        // it has its height back.
        ColliderSetDisabled(&work->actor.collider, 0);
        work->steps = 10;
    }
    ApproachValueHalfSteps(&work->scaleY, 256, work->steps);
    if (--work->steps > 0) return;
    work->actor.flags &= ~BTLOBJ_FLAG_INTANGIBLE;
    SetBtlKeldanState(work, BTL_KELDAN_STATE_IDLE);
}

static void StateFrozen(BtlKeldanWork* work, const BtlActorKeys* keys) {
    BtlObj* a = &work->actor;
    if (work->stateTimer <= 285) {
        ShakeBtlActorIce(work, keys, !BtlKeldanInAir(work));
    } else {
        // Reached only if the ice lasts beyond timer 285, so breaking out sooner does not set the
        // flag.
        gBtlWork->flags |= BTL_FLAG_BONUS_CONDITION;
    }
    // Drains one point on each multiple of 8, zero included, but never the last one, so the ice
    // alone cannot defeat the actor. A full stay, with every timer value seen once, costs up to 38
    // points (timers 0 to 296).
    if (work->stateTimer % 8 == 0 && a->hp > 1) a->hp--;
    if (work->stateTimer <= 300) return;
    ThawBtlActor(work, BTL_KELDAN_STATE_IDLE);
}

static void StateSlip(BtlKeldanWork* work) {
    BtlObj* a = &work->actor;
    if (work->stateTimer == 0) {
        PlaySong(611);
        a->vx = a->vy = 0;
        // The card block is held across the whole slip and lifted at the end of SLIP_RECOVER.
        a->flags |= BTLOBJ_FLAG_CARD_USE_BLOCKED;
        SetBtlKeldanAnimation(work, 58, 0);
        work->speed = 256;
    }
    if (work->stateTimer > 0) a->x += (gSineTable[work->angle] * work->speed) >> 8;
    // Adding 64 to the angle reads the table a quarter turn on, giving the other axis. Speed is
    // halved here, so the slide covers less ground in depth than sideways.
    a->y -= (gSineTable[work->angle + 64] * (work->speed >> 1)) >> 8;
    // The test stops the speed from going negative: from 256, 25 cuts leave 6, and the next gives
    // 0. The actor then lies still until timer 41.
    work->speed = work->speed > 10 ? work->speed - 10 : 0;
    if (work->stateTimer >= 41) EnterBtlKeldanState(work, BTL_KELDAN_STATE_SLIP_RECOVER);
}

static void StateSlipRecover(BtlKeldanWork* work) {
    if (work->stateTimer == 0) {
        SetBtlKeldanAnimation(work, 59, 0);
        work->speed = 256;
    }
    // Slides along the facing, unlike SLIP, which follows the movement angle.
    work->actor.x += BtlActorForward(work, work->speed);
    work->speed = work->speed > 12 ? work->speed - 12 : 0;
    if (work->stateTimer == 0 || !BtlActorAnimEnded(work)) return;
    work->actor.flags &= ~BTLOBJ_FLAG_CARD_USE_BLOCKED;
    work->speed = 0;
    EnterBtlKeldanState(work, BTL_KELDAN_STATE_IDLE);
}

// CARD_BROKEN and GUARDED: the weapon's break animation, then IDLE.
static void StateBroken(BtlKeldanWork* work) {
    FocusBtlKeldanCameraOnTarget(work);
    if (work->state == BTL_KELDAN_STATE_CARD_BROKEN && (work->flags & BTL_ACTOR_FLAG_HIDDEN)) return;
    if (work->stateTimer == 0) {
        // The break animations are consecutive from 47, so a breakAnim of 2 plays number 49.
        PlayBtlActorAnimation(work, u16(47 + work->breakAnim));
        return;
    }
    if (BtlActorAnimEnded(work)) SetBtlKeldanState(work, BTL_KELDAN_STATE_IDLE);
}

// Starts no animation of its own; it waits for the one already set to end.
static void StateRecover(BtlKeldanWork* work) {
    FocusBtlKeldanCameraOnTarget(work);
    if (BtlActorAnimEnded(work)) EnterBtlKeldanState(work, BTL_KELDAN_STATE_IDLE);
}

void RunBtlKeldanState(BtlKeldanWork* work, const BtlActorKeys* keys) {
    // Checked before the dispatch, so a twin whose partner has left runs its plain handler on this
    // same frame, with the timer kept.
    if (IsTwin(work) && !(BtlActorSideOf(work)->flags & BTL_FLAG_SUMMON_ACTIVE)) {
        // The friend or summon is gone: the plain state goes on from here.
        SetBtlKeldanStateNoReset(work, work->state - BTL_KELDAN_STATE_SUMMON_IDLE + BTL_KELDAN_STATE_IDLE);
        // The offset works only for the first four twins. The fifth, the dodge, lands on IDLE + 4,
        // which is not its plain state, and is redirected. For the same reason, a new twin needs
        // its own check here.
        if (work->state == BTL_KELDAN_STATE_IDLE + 4) work->state = BTL_KELDAN_STATE_DODGE;
    }
    switch (work->state) {
        case BTL_KELDAN_STATE_ENTER: StateEnter(work); break;
        case BTL_KELDAN_STATE_IDLE:
        case BTL_KELDAN_STATE_SUMMON_IDLE: StateIdle(work, keys); break;
        case BTL_KELDAN_STATE_JUMP:
        case BTL_KELDAN_STATE_SUMMON_JUMP: StateJump(work, keys); break;
        case BTL_KELDAN_STATE_AIRBORNE:
        case BTL_KELDAN_STATE_SUMMON_AIRBORNE: StateAirborne(work, keys); break;
        case BTL_KELDAN_STATE_LAND:
        case BTL_KELDAN_STATE_SUMMON_LAND: StateLand(work, keys); break;
        case BTL_KELDAN_STATE_DODGE:
        case BTL_KELDAN_STATE_SUMMON_DODGE: StateDodge(work, keys); break;
        case BTL_KELDAN_STATE_ESCAPE: StateEscape(work); break;
        case BTL_KELDAN_STATE_HURT: StateHurt(work); break;
        case BTL_KELDAN_STATE_DEFEATED: StateDefeated(work); break;
        case BTL_KELDAN_STATE_REVIVE: StateRevive(work); break;
        case BTL_KELDAN_STATE_END_BATTLE: StateEndBattle(work); break;
        case BTL_KELDAN_STATE_STUNNED: StateStunned(work, keys); break;
        case BTL_KELDAN_STATE_STOPPED: StateStopped(work); break;
        case BTL_KELDAN_STATE_HAZARD: StateHazard(work); break;
        case BTL_KELDAN_STATE_GRAVITY_SQUASH: StateGravitySquash(work); break;
        case BTL_KELDAN_STATE_GRAVITY_HOLD: StateGravityHold(work); break;
        case BTL_KELDAN_STATE_GRAVITY_RECOVER: StateGravityRecover(work); break;
        case BTL_KELDAN_STATE_FROZEN: StateFrozen(work, keys); break;
        // Nothing in this case leaves the state. Hits, knockback and walking speed are cancelled
        // each frame until it is changed from elsewhere.
        case BTL_KELDAN_STATE_FIELD_HIDDEN:
            work->actor.flags &= ~BTLOBJ_FLAG_HURT;
            work->actor.vx = work->actor.vy = 0;
            work->speed = 0;
            break;
        case BTL_KELDAN_STATE_SLIP: StateSlip(work); break;
        case BTL_KELDAN_STATE_SLIP_RECOVER: StateSlipRecover(work); break;
        case BTL_KELDAN_STATE_CARD_BROKEN:
        case BTL_KELDAN_STATE_GUARDED: StateBroken(work); break;
        case BTL_KELDAN_STATE_RECOVER: StateRecover(work); break;
        default:
            // Not a state of its own (CAST_POSE and unknown values): stand.
            SetBtlKeldanState(work, BTL_KELDAN_STATE_IDLE);
            break;
    }
}

// ---------------------------------------------------------------------------
// The physics tail.

static void CountTapTimers(BtlKeldanWork* work, const BtlActorKeys* keys) {
    // A frame that arms a window skips the countdown for both timers, so the new window keeps its
    // full length. The timers are unsigned, hence the zero test before each decrement.
    if (ArmBtlActorTapTimers(work->tapTimers, keys->pressed, BTL_ACTOR_KEY_LEFT, BTL_ACTOR_KEY_RIGHT, 12)) return;
    for (u8& t : work->tapTimers)
        if (t) t--;
}

static void TouchColliders(BtlKeldanWork* work) {
    BtlObj* a = &work->actor;
    Collider* c = &a->collider;
    if (!c->colliding) return;
    const Collider* other = c->other;
    switch (c->otherType) {
        case COLLIDER_TYPE_SLIPPERY:
            // Only a moving actor in the plain stand slips. In other states, twins included, the
            // slippery body is treated as an ordinary obstacle and pushes the actor out.
            if (work->speed > 0 && work->state == BTL_KELDAN_STATE_IDLE) {
                EnterBtlKeldanState(work, BTL_KELDAN_STATE_SLIP);
                return;
            }
            break;
        case COLLIDER_TYPE_PLATFORM:
            // An actor riding a platform overlaps it, and pushing it out would throw it off. The
            // contact is recorded in the stand flags instead.
            if (work->flags & BTL_ACTOR_FLAG_ON_PLATFORM) {
                c->standFlags |= COLLIDER_STAND_OVER_PLATFORM;
                return;
            }
            break;
        case COLLIDER_TYPE_PICKUP: return;
        default: break;
    }
    // Either side's pass-through flag is enough to skip the push; the actor's own is set during a
    // dodge. The other collider may be null, so it is tested first.
    if ((work->flags & BTL_ACTOR_FLAG_PASS_THROUGH) || (other && (other->flags & COLLIDER_FLAG_PASS_THROUGH))) return;
    PushBtlActorOut(a);
}

static void FollowPlatformOrFall(BtlKeldanWork* work, BtlWork* side, bool overPlatform, s32 ground) {
    BtlObj* a = &work->actor;
    Collider* c = &a->collider;
    if (work->flags & BTL_ACTOR_FLAG_ON_PLATFORM) {
        // Riding goes on only while the collider touched now is the platform that was remembered.
        // A null platform never matches, even if there is no contact either.
        if (side->platform && side->platform.get() == c->other.get()) {
            RideBtlActorPlatform(work);
            if (a->z >= ground) LandBtlActor(work, ground);
            return;
        }
        work->flags &= u16(~BTL_ACTOR_FLAG_ON_PLATFORM);
        side->platform = nullptr;
        // Only a standing actor starts to fall here. A jump, dodge or hit state plays on and just
        // loses its platform.
        if (work->state == BTL_KELDAN_STATE_IDLE) EnterBtlKeldanState(work, BTL_KELDAN_STATE_AIRBORNE);
        if (work->state == BTL_KELDAN_STATE_SUMMON_IDLE) EnterBtlKeldanState(work, BTL_KELDAN_STATE_SUMMON_AIRBORNE);
        return;
    }
    if (a->z < ground) {
        side->platform = nullptr;
        return;
    }
    if (overPlatform) {
        RememberBtlActorPlatform(work);
        work->flags |= BTL_ACTOR_FLAG_ON_PLATFORM;
        // The platform is stored on the side's work as well as flagged on the actor; the ride
        // check above needs both on the next frame.
        side->platform = c->other;
    } else {
        side->platform = nullptr;
    }
    LandBtlActor(work, ground);
    // Only a fall turns into the landing state. Any other state touches down without being
    // interrupted.
    if (work->state == BTL_KELDAN_STATE_AIRBORNE) EnterBtlKeldanState(work, BTL_KELDAN_STATE_LAND);
    if (work->state == BTL_KELDAN_STATE_SUMMON_AIRBORNE) EnterBtlKeldanState(work, BTL_KELDAN_STATE_SUMMON_LAND);
}

void UpdateBtlKeldanPhysics(BtlKeldanWork* work, const BtlActorKeys* keys) {
    BtlObj* a = &work->actor;
    BtlWork* side = BtlActorSideOf(work);
    CountTapTimers(work, keys);
    if (a->badStatus == BAD_STATUS_BIND) {
        // A bound actor's taps are wiped, so no double tap is waiting when the bind ends. Walking
        // and knockback stop too, and a rising body is sent down at 768.
        work->tapTimers[0] = work->tapTimers[1] = 0;
        work->speed = 0;
        a->vx = a->vy = 0;
        if (work->vz < 0) work->vz = 768;
    } else {
        MoveBtlActorByAngle(work, gBtlKeldanTraits);
    }
    // Contacts are resolved after the move and before the fall, so the ground is looked up at the
    // pushed-out position.
    TouchColliders(work);
    bool overPlatform;
    const s32 ground = FallBtlActor(work, &overPlatform);
    FollowPlatformOrFall(work, side, overPlatform, ground);
    DecayBtlKnockback(&a->x, &a->vx);
    DecayBtlKnockback(&a->y, &a->vy);
    // Edges bounce; the floor and walls hold even a body that ignores the edges.
    if (!(a->flags & BTLOBJ_FLAG_IGNORE_BOUNDS)) ClampBtlActorToArena(work, keys, side, gBtlKeldanTraits);
    ApplyBattleBounds(&a->x, &a->y, &a->z, &a->floorZ);
}
