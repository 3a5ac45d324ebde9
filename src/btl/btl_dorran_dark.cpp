// The second actor's dark form: dark points, entering and leaving the form,
// its movement, dashes and leap, the slash chain, the three dark sleights
// (dives, fireball, limit dashes) and the afterimage flag of fast moves.
#include "btl/btl_attack.h"
#include "btl/btl_collider.h"
#include "btl/btl_dorran.h"
#include "btl/btl_effect.h"
#include "btl/btl_space.h"
#include "btl_dorran_anims.h"
#include "card/card_request.h"
#include "engine_math.h"
#include "fade.h"
#include "game_state.h"
#include "lib/m4a.h"
#include "random.h"

// Runs the dark form as a state machine: once a frame RunBtlDorranDarkState looks up the current
// state in kDarkStates and calls its handler. A handler does its setup while stateTimer is 0, then
// moves the actor and leaves by entering another state. Slashes and sleights come in from the card
// action and end in FinishDarkMove, which gives control back to StateDarkIdle. Running out of
// points is noticed there and nowhere else, so a move always plays out first. Fields such as
// steps, dashSpeed, target and limitDashCount are reused between states and must be set again
// before use.
static void PlaySong(u16 song) { m4aSongNumStart(song); }
// Song 259 or 260, at random.
static void SlashVoice() { PlaySong(u16(259 + (GetRandom() & 1))); }
// Lasts one frame, as the update clears the flag before each handler runs.
static void Afterimage(BtlDorranWork* work) { work->flags |= BTL_DORRAN_FLAG_AFTERIMAGE; }
// z grows downwards, so on or below the ground is a z at least as large.
static bool OnGround(const BtlDorranWork* work) { return work->actor.z >= work->actor.groundZ; }
// Gives 0 when no animation is loaded, so the result can still index the step tables.
static u16 GfxIndex(const BtlDorranWork* work) { return work->anim.frames ? AnimGetGfxIndex(&work->anim) : 0; }
// Effect 34 enlarges the slash boxes. It is also one of those LoseBtlDorranEffectCounts uses up.
static bool WideAttack(const BtlDorranWork* work) { return BtlActorSideOf(work)->ucEffect == 34; }
// Negative vz rises. A jump starting at -1600 shows 16, turns to 17 between -511 and 511 around
// the top, and to 18 from 512 on.
static u16 JumpAnim(const BtlDorranWork* work) { return work->vz <= -512 ? 16 : work->vz < 512 ? 17 : 18; }

// A slash's first frame: its animation from the start, no hit landed yet.
static void BeginSlash(BtlDorranWork* work, u16 anim) {
    PlayBtlActorAnimation(work, anim);
    work->flags &= u16(~BTL_ACTOR_FLAG_SWING_HIT);
}

// Clears the action flags as well, which EnterBtlDorranState would leave set, so the next card can
// be played.
static void FinishDarkMove(BtlDorranWork* work) { SetBtlDorranState(work, BTL_DORRAN_STATE_DARK_IDLE); }

// A dark slash box; the damage scale goes back to 1.0 after every one.
static s32 DarkBox(s32 attack, s32 x, s32 y, s32 z, s16 hx, s16 hy, s16 hz) {
    const s32 result = ApplyAttackBox(attack, x, y, z, hx, hy, hz);
    // Reset even when the box hit nothing. In a slash that tests a box on many frames, just the
    // first test carries a raised scale.
    gBtlWork->damageScale = 0;
    return result;
}

// ---------------------------------------------------------------------------
// Dark points and the form's flags.

void AddDarkPoints(s32 points) {
    // The lock stops losses as well as gains.
    if (gGameState.flags & GAME_FLAG_DARK_POINTS_LOCKED) return;
    const s32 sum = s16(gBtlWork->darkPoints + points);
    // Kept within 0 to 999: 2 - 5 gives 0 and 998 + 5 gives 999.
    gBtlWork->darkPoints = s16(sum < 0 ? 0 : sum >= 1000 ? 999 : sum);
}

void EndDorranDarkMode(BtlDorranWork* work) {
    // Makes the call harmless in the normal form, so callers need not check.
    if (!(gBtlWork->flags & BTL_FLAG_DARK_MODE)) return;
    // Set before the reload, which reads it.
    work->paletteData = DORRAN_PALETTE_ADDR;
    ReloadBtlDorranPalette(work);
    gBtlWork->flags &= ~BTL_FLAG_DARK_MODE;
    // Set on leaving as well as on entering the form, so it marks a change in either direction.
    // The points are left as they are.
    gBtlWork->flags |= BTL_FLAG_DARK_MODE_STARTED;
}

BtlObj* FindHighestEnemy() {
    BtlObj* best = nullptr;
    // An enemy whose top is at or below z 256 pixels is not picked. Null comes back when none
    // qualifies.
    s32 bestTop = 0x10000;
    for (BtlObj* e = static_cast<BtlObj*>(ListPoolFirst(&gBtlWork->pool)); e;
         e = static_cast<BtlObj*>(ListPoolNext(&e->node))) {
        if (e->flags & BTLOBJ_FLAG_UNHITTABLE) continue;
        // The smallest value is the highest, as z grows downwards. An enemy at z 0 with
        // centerHeight 20 gives -5120; one at z -2560 with 16 gives -6656 and wins. On a tie the
        // first in the pool stays.
        const s32 top = e->z - e->centerHeight * 256;
        if (top < bestTop) {
            bestTop = top;
            best = e;
        }
    }
    return best;
}

BtlObj* PickBtlDorranTarget(BtlDorranWork* work) { return PickBtlPlayableTarget(work->mainSide); }

// ---------------------------------------------------------------------------
// Entering and leaving.

static void StateDarkModeStart(BtlDorranWork* work) {
    BtlObj* a = &work->actor;
    if (WaitBtlDorranLanding(work)) return;
    if (work->stateTimer == 0) {
        SetBtlDorranAnimation(work, 0, ANIM_FLAG_LOOP);
        FadeToAmount(9, 17, 16);
        PlaySong(702);
        BgFxStartDorranDarkModeFlash(a->x, a->y, a->z);
        work->steps = 6;
        work->speed = 0;
        a->vx = a->vy = 0;
    }
    // Cleared every frame, so the actor does not fall or rise during the pose.
    work->vz = 0;
    FocusBtlActorCameraOf(work);
    if (work->stateTimer <= 35) return;
    // After 36 frames of pose the sprite is squashed from full height to 5 in six frames, steps
    // being the frames left. The next state starts from that height.
    ApproachValue(&work->scaleY, 5, work->steps);
    if (--work->steps <= 0) EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_MODE_TRANSFORM);
}

static void StateDarkModeTransform(BtlDorranWork* work) {
    BtlObj* a = &work->actor;
    if (work->stateTimer == 0) {
        SetBtlDorranAnimation(work, 24, 0);
        // The palette changes while the sprite is only 5/256 of its height, so the switch of
        // colours is hardly seen.
        work->paletteData = DORRAN_DARK_PALETTE_ADDR;
        ReloadBtlDorranPalette(work);
        // From here on the actor counts as dark, and its points start from the amount in the saved
        // progression.
        gBtlWork->flags |= BTL_FLAG_DARK_MODE | BTL_FLAG_DARK_MODE_STARTED;
        gBtlWork->darkPoints = gGameState.progression.dp;
        RequestKeldanRemoveItemCards();
        work->scaleY = 5;
        work->steps = 6;
        work->vz = -1536;
        PlaySong(715);
        PlaySong(292);
        BgFxStartDorranDarkMode(a->x, a->y, a->z - 10240);
    }
    if (work->vz < 0) {
        // Renewed on each rising frame: 1 while the actor rises fast and 4 in the last stretch
        // before the top, so the rise lingers there. The effect follows it, 40 pixels up.
        gBtlWork->hitStop = work->vz <= -256 ? 1 : 4;
        BgFxSetPosition(a->x, a->y, a->z - 10240);
    }
    if (work->scaleY == 256) Afterimage(work);
    // The six growing frames return early. That also keeps the ground under the take-off from
    // being taken for the landing below.
    if (work->steps > 0) {
        ApproachValue(&work->scaleY, 256, work->steps);
        work->steps--;
        return;
    }
    if (!OnGround(work)) return;
    FadeToOriginal(9, 10);
    FinishDarkMove(work);
}

static void StateDarkModeEnd(BtlDorranWork* work) {
    BtlObj* a = &work->actor;
    if (WaitBtlDorranLanding(work)) return;
    if (work->stateTimer == 0) {
        SetBtlDorranAnimation(work, 14, 0);
        PlaySong(716);
        BgFxStartDorranDarkModeFlash(a->x, a->y, a->z);
        work->steps = 6;
        work->speed = 0;
        a->vx = a->vy = 0;
    }
    // The same squash as on entering, after 21 frames. The form itself stays on until the next
    // state, when the sprite is at its smallest.
    if (work->stateTimer <= 20) return;
    ApproachValue(&work->scaleY, 5, work->steps);
    if (--work->steps <= 0) EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_MODE_REVERT);
}

static void StateDarkModeRevert(BtlDorranWork* work) {
    if (work->stateTimer == 0) {
        // Ends the form at the smallest height, where the palette change shows least, and then
        // grows the sprite back in six frames.
        EndDorranDarkMode(work);
        SetBtlDorranAnimation(work, 0, ANIM_FLAG_LOOP);
        work->scaleY = 5;
        work->steps = 6;
    }
    if (work->scaleY == 256) Afterimage(work);
    if (work->steps > 0) {
        ApproachValue(&work->scaleY, 256, work->steps);
        work->steps--;
        return;
    }
    // Takes back the two flags StateDarkIdle set when the points ran out. Until this line the
    // actor can neither be touched nor use cards.
    work->actor.flags &= ~(BTLOBJ_FLAG_INTANGIBLE | BTLOBJ_FLAG_CARD_USE_BLOCKED);
    EnterBtlDorranState(work, BTL_DORRAN_STATE_IDLE);
}

// ---------------------------------------------------------------------------
// Moving in the dark form.

void UpdateBtlDorranDarkWalk(BtlDorranWork* work, u16 held) {
    // clang-format off
    static const struct {
        u16 keys;
        // A full turn is 256, clockwise from up: 64 is right, 128 down, 192 left.
        u8 angle;
    } kDirections[8] = {
        {BTL_ACTOR_KEY_UP | BTL_ACTOR_KEY_RIGHT, 32}, {BTL_ACTOR_KEY_DOWN | BTL_ACTOR_KEY_RIGHT, 96},
        {BTL_ACTOR_KEY_DOWN | BTL_ACTOR_KEY_LEFT, 160}, {BTL_ACTOR_KEY_UP | BTL_ACTOR_KEY_LEFT, 224},
        {BTL_ACTOR_KEY_UP, 0}, {BTL_ACTOR_KEY_RIGHT, 64}, {BTL_ACTOR_KEY_DOWN, 128}, {BTL_ACTOR_KEY_LEFT, 192},
    };
    // clang-format on
    for (const auto& d : kDirections) {
        // All keys of a row must be held. The diagonals come first, because up and right together
        // would also match the row for up alone.
        if ((held & d.keys) != d.keys) continue;
        // Walking straight up or down keeps the facing.
        if (d.keys & BTL_ACTOR_KEY_RIGHT) work->actor.flags &= ~BTLOBJ_FLAG_FACING_LEFT;
        if (d.keys & BTL_ACTOR_KEY_LEFT) work->actor.flags |= BTLOBJ_FLAG_FACING_LEFT;
        work->angle = d.angle;
        SetBtlDorranAnimation(work, 13, ANIM_FLAG_LOOP);
        // Tested on a new animation frame, so a step sounds once and not for as long as the frame
        // is shown.
        if (BtlActorAnimNewFrame(work)) {
            if (BtlActorAnimFrame(work) == 3) PlaySong(work->groundSongs[0]);
            if (BtlActorAnimFrame(work) == 7) PlaySong(work->groundSongs[1]);
        }
        // Effect 50 makes the walk faster: from rest it reaches 768 in three frames, where the
        // normal walk reaches 640 in five.
        if (BtlActorSideOf(work)->ucEffect == 50)
            work->speed = work->speed + 256 < 768 ? work->speed + 256 : 768;
        else
            work->speed = work->speed + 128 < 640 ? work->speed + 128 : 640;
        return;
    }
    SetBtlDorranAnimation(work, 12, ANIM_FLAG_LOOP);
    // With no direction held the actor glides to a stop: from 640 it takes five frames.
    work->speed = work->speed > 128 ? work->speed - 128 : 0;
}

// The double taps of the dark form: a dash back (left/right) or up/down.
static bool TryDarkDash(BtlDorranWork* work, const BtlActorKeys* keys) {
    BtlObj* a = &work->actor;
    const u16 p = keys->pressed;
    // The timer still running from an earlier press makes this one a double tap. The actor is
    // turned away from the dash, so a dash to the left faces right and moves backwards.
    if ((p & BTL_ACTOR_KEY_LEFT) && work->tapTimers[0]) {
        a->flags &= ~BTLOBJ_FLAG_FACING_LEFT;
        EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_DASH);
    } else if ((p & BTL_ACTOR_KEY_RIGHT) && work->tapTimers[1]) {
        a->flags |= BTLOBJ_FLAG_FACING_LEFT;
        EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_DASH);
    } else if ((p & BTL_ACTOR_KEY_UP) && work->tapTimers[2]) {
        // The vertical dash has one state for both directions; this flag tells it which.
        work->flags |= BTL_DORRAN_FLAG_DASH_UP;
        EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_DASH_VERTICAL);
    } else if ((p & BTL_ACTOR_KEY_DOWN) && work->tapTimers[3]) {
        work->flags &= u16(~BTL_DORRAN_FLAG_DASH_UP);
        EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_DASH_VERTICAL);
    } else {
        return false;
    }
    return true;
}

static void StateDarkIdle(BtlDorranWork* work, const BtlActorKeys* keys) {
    BtlObj* a = &work->actor;
    FocusBtlDorranCameraOnTarget(work);
    SetBtlActorPassThrough(work, false);
    // The actor becomes untouchable and cannot use cards for the whole change back;
    // StateDarkModeRevert lifts both.
    if (gBtlWork->darkPoints < 1) {
        a->flags |= BTLOBJ_FLAG_INTANGIBLE | BTLOBJ_FLAG_CARD_USE_BLOCKED;
        EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_MODE_END);
        return;
    }
    // Tried before walking, which would turn the actor towards the pressed key and set its speed.
    if (TryDarkDash(work, keys)) return;
    UpdateBtlDorranDarkWalk(work, keys->held);
    if (keys->pressed & BTL_ACTOR_KEY_B) {
        PlaySong(work->groundSongs[2]);
        EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_JUMP);
    }
}

static void StateDarkJump(BtlDorranWork* work, const BtlActorKeys* keys) {
    FocusBtlDorranCameraOnTarget(work);
    if (work->stateTimer == 0) {
        SetBtlDorranAnimation(work, 15, 0);
        // A jump from standing steers straight ahead.
        if (!(keys->held & BTL_ACTOR_KEY_DPAD)) work->angle = BtlActorFacingLeft(work) ? 192 : 64;
        // Halved during the crouch and doubled again at take-off, so a run of 640 slows to 320 and
        // leaves the ground at 640.
        work->speed /= 2;
    }
    if (keys->pressed & BTL_ACTOR_KEY_B) {
        EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_LEAP);
        return;
    }
    // On the first frame the animation has only just been set, so its end is not trusted yet. The
    // other handlers use the same test.
    if (work->stateTimer == 0 || !BtlActorAnimEnded(work)) return;
    work->vz = -1600;
    BtlActorSideOf(work)->flags |= BTL_FLAG_PLAYER_AIRBORNE;
    work->speed *= 2;
    EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_AIRBORNE);
}

static void StateDarkAirborne(BtlDorranWork* work, const BtlActorKeys* keys) {
    FocusBtlDorranCameraOnTarget(work);
    BtlActorSideOf(work)->flags |= BTL_FLAG_PLAYER_AIRBORNE;
    SetBtlDorranAnimation(work, JumpAnim(work), 0);
    // Letting go of B while rising wears the upward speed down by an extra 64 a frame, so a short
    // press gives a low jump.
    if (work->vz < 0 && !(keys->held & BTL_ACTOR_KEY_B)) work->vz += 64;
    if (keys->pressed & BTL_ACTOR_KEY_B) {
        EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_LEAP);
        return;
    }
    // This handler never ends the fall itself: physics enters the landing state when the actor
    // reaches the ground.
    SteerBtlDorranInAir(work, keys);
}

static void StateDarkLand(BtlDorranWork* work, const BtlActorKeys* keys) {
    FocusBtlDorranCameraOnTarget(work);
    if (work->stateTimer == 0) {
        PlaySong(work->groundSongs[3]);
        SetBtlDorranAnimation(work, 19, 0);
        // Returns before the key checks, so a press on the very frame of landing does nothing.
        return;
    }
    if (keys->pressed & BTL_ACTOR_KEY_B) {
        PlaySong(work->groundSongs[2]);
        BtlActorSideOf(work)->flags |= BTL_FLAG_PLAYER_AIRBORNE;
        EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_JUMP);
        return;
    }
    if (TryDarkDash(work, keys)) return;
    if (BtlActorAnimEnded(work)) EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_IDLE);
}

static void StateDarkDash(BtlDorranWork* work, const BtlActorKeys* keys, bool vertical) {
    BtlObj* a = &work->actor;
    FocusBtlDorranCameraOnTarget(work);
    if (work->stateTimer == 0) {
        work->speed = 0;
        // 4224 is 16.5 pixels in the first frame, 1408 is 5.5. The speed then runs down to 0 over
        // 20 frames.
        work->dashSpeed = vertical ? 1408 : 4224;
        work->steps = 20;
        work->vz = -819;
        PlaySong(u16(259 + (GetRandom() & 1)));
    }
    SetBtlDorranAnimation(work, JumpAnim(work), 0);
    // Off from the fifth frame, so for the first four the dash can still be blocked by what it
    // touches.
    if (work->stateTimer == 4) SetBtlActorPassThrough(work, true);
    Afterimage(work);
    // Moves first and slows afterwards, so the first step is the longest. The sideways dash is
    // subtracted because the actor faces away from it.
    if (work->steps > 0) {
        if (!vertical)
            a->x -= BtlActorForward(work, work->dashSpeed);
        else
            a->y += (work->flags & BTL_DORRAN_FLAG_DASH_UP) ? -work->dashSpeed : work->dashSpeed;
        ApproachValue(&work->dashSpeed, 0, work->steps);
        work->steps--;
        if (!OnGround(work)) {
            const s32 d = vertical ? 640 : 384;
            s32* axis = vertical ? &a->x : &a->y;
            if (keys->held & BTL_ACTOR_KEY_UP) *axis -= d;
            if (keys->held & BTL_ACTOR_KEY_DOWN) *axis += d;
        }
        return;
    }
    // Once the dash is spent the actor waits for the ground before it can be pushed again.
    if (!OnGround(work)) return;
    SetBtlActorPassThrough(work, false);
    EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_DASH_LAND);
}

static void StateDarkDashLand(BtlDorranWork* work) {
    if (work->stateTimer == 0) {
        PlaySong(work->groundSongs[3]);
        SetBtlDorranAnimation(work, 19, 0);
        return;
    }
    if (BtlActorAnimEnded(work)) EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_IDLE);
}

static void StateDarkLeap(BtlDorranWork* work) {
    BtlObj* a = &work->actor;
    FocusBtlDorranCameraOnTarget(work);
    if (work->stateTimer == 0) {
        BtlObj* t = PickBtlDorranTarget(work);
        work->actor2 = t;
        SetBtlDorranAnimation(work, 24, 0);
        SetBtlActorPassThrough(work, true);
        if (t) {
            // The leap goes over the target, so the actor turns to the side it will look to from
            // there. At x 100 with the target at 150 it aims for 195, 45 pixels past, and faces
            // left.
            if (a->x < t->x)
                a->flags |= BTLOBJ_FLAG_FACING_LEFT;
            else
                a->flags &= ~BTLOBJ_FLAG_FACING_LEFT;
            work->targetX = t->x > a->x ? t->x + 11520 : t->x - 11520;
            work->targetY = t->y;
        } else {
            // With no target the leap goes up on the spot and turns the actor round.
            work->targetX = a->x;
            a->flags ^= BTLOBJ_FLAG_FACING_LEFT;
            work->targetY = a->y;
        }
        work->vz = -1152;
        return;
    }
    if (BtlActorAnimFrame(work) >= 1) {
        // Covers an eighth of the remaining way each frame, fast at first and slower near the
        // goal. The take-off frame of the animation stays in place.
        a->x += (work->targetX - a->x) >> 3;
        a->y += (work->targetY - a->y) >> 3;
        Afterimage(work);
    }
    if (!BtlActorAnimEnded(work) || !OnGround(work)) return;
    SetBtlActorPassThrough(work, false);
    EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_IDLE);
}

// ---------------------------------------------------------------------------
// The slash chain.

void StartBtlDorranDarkSlash(BtlDorranWork* work) {
    // The current state decides the next swing, so playing weapon cards in a row gives slash,
    // lunge, vertical slash and then the first one again. A leap goes straight to the vertical
    // slash.
    switch (work->state) {
        case BTL_DORRAN_STATE_DARK_JUMP:
        case BTL_DORRAN_STATE_DARK_AIRBORNE:
            EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_AIR_SLASH);
            work->comboCount = 0;
            break;
        case BTL_DORRAN_STATE_DARK_AIR_SLASH:
            // Counts the air slashes already chained; StateDarkAirSlash stops opening the chain at
            // 2, which makes three in a row the most.
            work->comboCount++;
            EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_AIR_SLASH);
            break;
        case BTL_DORRAN_STATE_DARK_LEAP:
        case BTL_DORRAN_STATE_DARK_LUNGE_SLASH: EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_VERTICAL_SLASH); break;
        case BTL_DORRAN_STATE_DARK_SLASH: EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_LUNGE_SLASH); break;
        default: EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_SLASH); break;
    }
}

// A slash that has hit lets the next weapon card chain.
static void SlashHit(BtlDorranWork* work, u16 song) {
    PlaySong(song);
    work->flags |= BTL_ACTOR_FLAG_SWING_HIT;
}

// The steps of the ground slashes by graphic.
static s32 SlashStep(u16 gfx) {
    // Indexed by graphic, not by animation frame, in 1/256 pixel: 3840 is 15 pixels forward, and
    // negative values step back. Graphics past the table do not move.
    static const s32 kSteps[10] = {0, 3840, 1280, 0, -1280, 2560, 5120, -2304, 1536, 256};
    return gfx < 10 ? kSteps[gfx] : 0;
}

// Homing as in the normal combo's third frame.
static void HomeLikeCombo(BtlDorranWork* work) {
    BtlObj* a = &work->actor;
    const BtlObj* t = BtlActorSideOf(work)->actor2;
    if (!t) {
        // With no target, an eighth of the way per frame to a point 16 pixels ahead of where the
        // move began.
        a->x += (a->originX + BtlActorForward(work, 4096) - a->x) >> 3;
        return;
    }
    const bool left = BtlActorFacingLeft(work);
    s32 c = t->x - a->x;
    // A target behind the actor counts as no distance, so the slash does not slide backwards after
    // it.
    if (left ? c > 0 : c < 0) c = 0;
    // Facing right from the origin with the target 40 pixels ahead: 40 - 16 leaves 24, and an
    // eighth is a step of 3 pixels.
    a->x += (c + a->originX - a->x + (left ? 4096 : -4096)) >> 3;
    // Heads for the midpoint between the target's y and the origin's, an eighth of the way per
    // frame.
    a->y += (t->y + a->originY - 2 * a->y) >> 4;
}

static void StateDarkSlash(BtlDorranWork* work) {
    BtlObj* a = &work->actor;
    FocusBtlDorranCameraOnTarget(work);
    if (work->stateTimer == 0) {
        BeginSlash(work, 33);
        SlashVoice();
        MakeOpponentsHittable();
        LoseBtlDorranEffectCounts(work);
    }
    const u16 frame = BtlActorAnimFrame(work);
    if (frame >= 1 && frame <= 2) HomeLikeCombo(work);
    if (BtlActorAnimNewFrame(work)) {
        const u16 g = GfxIndex(work);
        // Taken before the step, so the box is measured from where the actor stood and not from
        // where the step puts it.
        const s32 x = a->x;
        a->x += BtlActorForward(work, SlashStep(g));
        if (g == 2) {
            const bool wide = WideAttack(work);
            if (DarkBox(4, x + BtlActorForward(work, wide ? 10240 : 6400), a->y, a->z, wide ? 35 : 20, wide ? 25 : 18,
                        40) == 1) {
                SlashHit(work, 656);
                // Opens the chain while the slash is still running. After a miss the flag stays
                // until FinishDarkMove, so the next weapon card has to wait.
                a->flags &= ~BTLOBJ_FLAG_IN_CARD_ACTION;
            }
        }
    }
    if (work->stateTimer > 0 && BtlActorAnimEnded(work)) FinishDarkMove(work);
}

static void StateDarkLungeSlash(BtlDorranWork* work) {
    BtlObj* a = &work->actor;
    FocusBtlDorranCameraOnTarget(work);
    if (work->stateTimer == 0) {
        BeginSlash(work, 34);
        SlashVoice();
        LoseBtlDorranEffectCounts(work);
    }
    const u16 g = GfxIndex(work);
    if (BtlActorAnimNewFrame(work)) {
        a->x += BtlActorForward(work, SlashStep(g));
        if (g == 6) {
            MakeOpponentsHittable();
            const bool wide = WideAttack(work);
            if (DarkBox(5, a->x + BtlActorForward(work, wide ? 8960 : 5120), a->y, a->z, wide ? 35 : 20, wide ? 25 : 16,
                        32) == 1) {
                SlashHit(work, 656);
                // 307 is a zoom of about 1.2, centred 32 pixels ahead of the actor. It is undone
                // further down, near the end of the same graphic.
                SetBattleZoom(6, 307, a->x + BtlActorForward(work, 8192), a->y + a->z);
            }
        }
    }
    if (g == 6) {
        Afterimage(work);
        // For as long as graphic 6 is shown, a quarter of the remaining way to a point 88 pixels
        // ahead of the origin.
        a->x += (a->originX + BtlActorForward(work, 0x5800) - a->x) >> 2;
        // The chain opens here and not at the hit, so the lunge is seen before the next slash cuts
        // it off.
        if (work->anim.timer == 2 && (work->flags & BTL_ACTOR_FLAG_SWING_HIT)) {
            SetBattleZoom(8, 256, gBtlWork->x2, gBtlWork->y2);
            a->flags &= ~BTLOBJ_FLAG_IN_CARD_ACTION;
        }
    }
    if (work->stateTimer > 0 && BtlActorAnimEnded(work)) FinishDarkMove(work);
}

static void StateDarkAirSlash(BtlDorranWork* work) {
    // For graphics 2 to 10, so the index is the graphic less 2.
    static const s32 kSteps[9] = {1024, 4096, 1280, 0, 256, 1024, 1536, 512, 512};
    BtlObj* a = &work->actor;
    FocusBtlDorranCameraOnTarget(work);
    if (work->stateTimer == 0) {
        BeginSlash(work, 21);
        SlashVoice();
        // A small lift that keeps the actor up while it spins.
        work->vz = -384;
        LoseBtlDorranEffectCounts(work);
    }
    Afterimage(work);
    const u16 frame = BtlActorAnimFrame(work);
    if (BtlActorAnimNewFrame(work)) {
        const u16 g = GfxIndex(work);
        if (g >= 2 && g <= 10) a->x += BtlActorForward(work, kSteps[g - 2]);
        if (frame >= 2 && frame <= 8) a->x += BtlActorForward(work, 256);
        // Opens the chain late in the swing, and only after a hit. With comboCount at 2 it stays
        // shut.
        if (frame == 10 && work->comboCount < 2 && (work->flags & BTL_ACTOR_FLAG_SWING_HIT))
            a->flags &= ~BTLOBJ_FLAG_IN_CARD_ACTION;
    }
    if (frame >= 1 && frame <= 9) {
        const bool wide = WideAttack(work);
        // Tested on every game frame of these animation frames, centred on the actor and 20 pixels
        // up, so it reaches to both sides.
        if (DarkBox(6, a->x, a->y, a->z - 5120, wide ? 65 : 45, wide ? 30 : 20, 12) == 1) SlashHit(work, 656);
    }
    if (work->stateTimer > 0 && BtlActorAnimEnded(work)) FinishDarkMove(work);
}

static void StateDarkVerticalSlash(BtlDorranWork* work) {
    BtlObj* a = &work->actor;
    FocusBtlDorranCameraOnTarget(work);
    if (work->stateTimer == 0) {
        BeginSlash(work, 22);
        PlaySong(261);
    }
    Afterimage(work);
    const u16 frame = BtlActorAnimFrame(work);
    if (frame >= 1 && frame <= 3) {
        if (const BtlObj* t = BtlActorSideOf(work)->actor2) {
            // Aims 16 pixels short of the target, on the side the actor is on, so that it does not
            // end up inside it.
            const s32 tx = t->x + (t->x > a->x ? -4096 : 4096);
            a->x += (tx - a->x) >> 3;
            a->y += (t->y - a->y) >> 3;
        } else {
            a->x += (a->originX + BtlActorForward(work, 10240) - a->x) >> 3;
        }
    }
    if (BtlActorAnimNewFrame(work)) {
        // Rises on frame 1 and is thrown down on frame 4 at 16 pixels a frame.
        if (frame == 1) work->vz = -972;
        if (frame == 4) {
            work->vz = 4096;
            MakeOpponentsHittable();
        }
    } else if (frame == 4 && work->anim.timer % 6 == 0) {
        // Every sixth tick of the downward frame the opponents can be hit again, so one long fall
        // can hit the same enemy several times.
        MakeOpponentsHittable();
    }
    if (frame == 5 && !OnGround(work)) work->anim.timer = 0;  // held until the landing
    s32 result = 0;
    // While swinging up the box is 48 pixels above the actor; on the way down it is 32 ahead and
    // 32 up.
    if (frame == 2 || frame == 3)
        result = DarkBox(7, a->x, a->y, a->z - 0x3000, 24, 20, 16);
    else if (frame == 4)
        result = DarkBox(7, a->x + BtlActorForward(work, 8192), a->y, a->z - 8192, 20, 25, 32);
    if (result == 1) SlashHit(work, 655);
    if (work->stateTimer > 0 && BtlActorAnimEnded(work)) FinishDarkMove(work);
}

// ---------------------------------------------------------------------------
// The dive sleight.

static void HomeOnTarget(BtlDorranWork* work) {
    BtlObj* a = &work->actor;
    // Without a target the actor keeps its line. The pointer is kept between the dive states, and
    // the rise and each rebound choose it afresh.
    if (const BtlObj* t = work->target) {
        a->x += (t->x - a->x) >> 3;
        a->y += (t->y - a->y) >> 3;
    }
}

static void StateDarkDive(BtlDorranWork* work) {
    // Played in mid-air, the dive begins with the landing, so each one starts from the ground.
    if (WaitBtlDorranLanding(work)) return;
    if (work->stateTimer == 0) {
        FadeToAmount(0, gBtlWork->fadeAmount, 8);
        SetBtlDorranAnimation(work, 15, 0);
        PlaySong(261);
        // Holds the number of rebounds during this sleight.
        work->limitDashCount = 0;
        return;
    }
    if (!BtlActorAnimEnded(work)) return;
    work->vz = -3072;
    EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_DIVE_RISE);
}

static void StateDarkDiveRise(BtlDorranWork* work) {
    if (work->stateTimer == 0) work->target = FindHighestEnemy();
    HomeOnTarget(work);
    Afterimage(work);
    SetBtlDorranAnimation(work, work->vz <= -512 ? 16 : 17, 0);
    // At the top of the rise, when vz is no longer negative, the fall begins.
    if (work->vz >= 0) EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_DIVE_FALL);
}

// The rebounds count in limitDashCount: steps is not kept across the dive states.
static void StateDarkDiveFall(BtlDorranWork* work) {
    BtlObj* a = &work->actor;
    if (work->stateTimer == 0) {
        SetBtlDorranAnimation(work, 23, 0);
        work->vz = 1792;
        work->flags &= u16(~BTL_ACTOR_FLAG_SWING_HIT);
        // Called at the start of each fall, so an enemy hit by the last one can be hit by this one
        // too.
        MakeOpponentsHittable();
    }
    Afterimage(work);
    // Just the main side steers the camera. With no target it looks at ground height.
    if (work->mainSide) {
        const BtlObj* t = work->target;
        BtlMapFollowPosition(a->x, a->y, t ? t->z - t->centerHeight * 256 : 0);
    }
    HomeOnTarget(work);
    bool hit = false;
    if (BtlActorAnimFrame(work) >= 2 && ApplyAttackBox(8, a->x, a->y, a->z, 32, 16, 24) == 1) {
        PlaySong(657);
        work->flags |= BTL_ACTOR_FLAG_SWING_HIT;
        BgFxStartDorranDiveHit(a->x, a->y, a->z);
        hit = true;
    }
    if (!hit && !OnGround(work)) return;
    // Both a hit and the bare ground end a fall. The count goes from 0 to 5, which gives five
    // rebounds and six falls in all.
    if (work->limitDashCount < 5) {
        work->limitDashCount++;
        EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_DIVE_REBOUND);
    } else {
        EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_DIVE_END);
    }
}

static void StateDarkDiveRebound(BtlDorranWork* work) {
    if (work->stateTimer == 0) {
        // Chosen again, as the last hit may have defeated the old target or another enemy may now
        // be higher.
        work->target = FindHighestEnemy();
        SetBtlDorranAnimation(work, 24, 0);
        work->vz = -2176;
    }
    HomeOnTarget(work);
    Afterimage(work);
    // A shorter animation falls again at its end.
    if (BtlActorAnimFrame(work) == 4 || (work->stateTimer > 0 && BtlActorAnimEnded(work)))
        EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_DIVE_FALL);
}

static void StateDarkDiveEnd(BtlDorranWork* work) {
    BtlObj* a = &work->actor;
    if (work->stateTimer == 0) {
        SetBtlDorranAnimation(work, 24, 0);
        work->vz = -1536;
        // Aims 48 pixels behind, so the last bounce carries the actor back from the enemy.
        work->targetX = a->x + BtlActorForward(work, -0x3000);
    }
    Afterimage(work);
    a->x += (work->targetX - a->x) >> 3;
    if (work->stateTimer == 0 || !BtlActorAnimEnded(work) || !OnGround(work)) return;
    FadeToOriginal(0, 8);
    FinishDarkMove(work);
}

// ---------------------------------------------------------------------------
// The fireball sleight.

static void StateDarkFireball(BtlDorranWork* work) {
    BtlObj* a = &work->actor;
    if (work->stateTimer == 0) {
        FocusBtlDorranCameraOnTarget(work);
        PlayBtlActorAnimation(work, 25);
        PlaySong(262);
        work->flags &= u16(~BTL_DORRAN_FLAG_FIRE_LAUNCHED);
        work->target = PickBtlDorranTarget(work);
    }
    // Read before the launch below, so the camera starts to follow the fire one frame after it
    // appears. From then on the actor takes no more steps.
    const bool launched = work->flags & BTL_DORRAN_FLAG_FIRE_LAUNCHED;
    if (!launched && BtlActorAnimNewFrame(work)) {
        const s32 x = a->x;
        switch (BtlActorAnimFrame(work)) {
            // The steps cancel out: 10 and 24 pixels back, then 12, 15 and 7 forward, 34 each way.
            case 0: a->x -= BtlActorForward(work, 2560); break;
            case 1: a->x -= BtlActorForward(work, 6144); break;
            case 4: a->x += BtlActorForward(work, 3072); break;
            case 5: a->x += BtlActorForward(work, 3840); break;
            case 6:
                a->x += BtlActorForward(work, 1792);
                work->flags |= BTL_DORRAN_FLAG_FIRE_LAUNCHED;
                // Starts 81 pixels ahead of the place before this step and 24 up, and flies
                // towards a point 200 pixels ahead of the origin.
                BgFxStartFire(3, x + BtlActorForward(work, 0x5100), a->y, a->z - 6144,
                              a->originX + BtlActorForward(work, 51200), a->originY, a->z - 6144,
                              BtlActorFacingLeft(work), 10);
                break;
            default: break;
        }
    }
    if (launched) {
        FocusBtlDorranCameraOnBgFx(work);
        if (const BtlObj* t = work->target) {
            const s32 ahead = BtlActorForward(work, t->x - a->x);
            // The fire is steered at a target more than 32 pixels ahead. One that is closer, or
            // behind, leaves it on its first course.
            if (ahead > 8192) BgFxSetTarget(t->x, t->y, t->z - t->centerHeight * 256);
        }
    }
    if (!BtlActorAnimEnded(work) || work->stateTimer == 0) return;
    SetBtlDorranAnimation(work, 12, ANIM_FLAG_LOOP);
    // The action stays open until the effect has ended, so no other card interrupts the fire.
    if (!BgFxIsActive()) FinishDarkMove(work);
}

// ---------------------------------------------------------------------------
// The limit sleight.

static void StateDarkLimit(BtlDorranWork* work) {
    BtlObj* a = &work->actor;
    FocusBtlActorCameraOf(work);
    if (work->stateTimer == 0) {
        PlayBtlActorAnimation(work, 26);
        PlaySong(262);
        PlaySong(625);
        FadeStartOut(9, 80);
    }
    work->vz = 0;
    // With falling cancelled, the actor floats up to 40 pixels above z 0, covering 1/32 of the way
    // each frame: 1.25 pixels on the first from the ground.
    a->z += (-a->z - 10240) >> 5;
    if (work->stateTimer > 0 && BtlActorAnimEnded(work)) EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_LIMIT_JUMP);
}

static void StateDarkLimitJump(BtlDorranWork* work) {
    BtlObj* a = &work->actor;
    FocusBtlActorCameraOf(work);
    if (work->stateTimer == 0) SetBtlDorranAnimation(work, 27, 0);
    const u16 frame = BtlActorAnimFrame(work);
    // Adds to the upward speed on each frame, so the jump gets faster as it goes.
    if (frame >= 1 && frame <= 2) work->vz -= 179;
    Afterimage(work);
    // Meanwhile drifts towards 48 pixels behind the origin, to draw back before it shoots off.
    a->x += (a->originX + (BtlActorFacingLeft(work) ? 0x3000 : -0x3000) - a->x) >> 3;
    if (work->stateTimer > 0 && BtlActorAnimEnded(work)) EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_LIMIT_EXIT);
}

static void StateDarkLimitExit(BtlDorranWork* work) {
    BtlObj* a = &work->actor;
    FocusBtlActorCameraOf(work);
    if (work->stateTimer == 0) {
        SetBtlDorranAnimation(work, 28, 0);
        // Without it physics would stop the actor at the arena's edge, and the test below for 48
        // pixels outside would never pass. It stays set until StateDarkLimitFinish.
        a->flags |= BTLOBJ_FLAG_IGNORE_BOUNDS;
    }
    work->vz = 0;
    Afterimage(work);
    a->x += BtlActorForward(work, 3072);
    if (a->x < gBtlWork->xMin * 256 - 0x3000 || a->x > gBtlWork->xMax * 256 + 0x3000) {
        EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_LIMIT_ENTRY);
        work->limitDashCount = 0;
    }
}

static void StateDarkLimitEntry(BtlDorranWork* work) {
    BtlObj* a = &work->actor;
    FocusBtlActorCameraOf(work);
    if (work->stateTimer == 0) {
        const BtlObj* t = PickBtlDorranTarget(work);
        // With no target the dashes cross the place where the sleight began.
        s32 ax = a->originX, ay = a->originY, az = -4096;
        if (t) {
            ax = t->x;
            ay = t->y;
            az = t->z - 4096;
        }
        // Turned round before each dash, so they come from the two sides in turn.
        a->flags ^= BTLOBJ_FLAG_FACING_LEFT;
        const bool left = BtlActorFacingLeft(work);
        u8 angle;
        switch (GetRandom() % 3) {
            case 2:
                SetBtlDorranAnimation(work, 31, 0);
                // Three kinds of dash: starting 16 to 32 pixels further up and slanting down
                // (angles 75 to 91), starting lower and slanting up (37 to 53), or nearly level
                // (56 to 72). The added amount for the left gives the mirrored range: 56 to 72
                // becomes 184 to 200, around 192.
                angle = u8(GetRandom() % 17 + 75 + (left ? 90 : 0));
                ay -= s32(GetRandom() % 17) * 256 + 4096;
                break;
            case 1:
                SetBtlDorranAnimation(work, 30, 0);
                angle = u8(GetRandom() % 17 + 37 + (left ? 166 : 0));
                ay += s32(GetRandom() % 17) * 256 + 4096;
                break;
            default:
                SetBtlDorranAnimation(work, 29, 0);
                angle = u8(GetRandom() % 17 + 56 + (left ? 128 : 0));
                ay += s32(GetRandom() % 33) * 256 - 4096;
                break;
        }
        // Restarts the animation even if the same kind of dash comes up twice in a row.
        AnimReset(&work->anim);
        a->y = ay;
        a->z = az;
        // 99 pixels to the side it will dash from: facing left, it starts on the right.
        a->x = left ? ax + 0x6300 : ax - 0x6300;
        BgFxStartDorranLimit(a->x, a->y, a->z, left ? 192 : 64);
        PlaySong(670);
        work->steps = 10;
        work->scaleX = 10;
        // From here dashSpeed holds an angle, which StateDarkLimitDash reads back.
        work->dashSpeed = angle;
    }
    work->vz = 0;
    // Spreads the sprite from a sliver to full width in ten frames; the dash starts when steps
    // runs out.
    ApproachValue(&work->scaleX, 256, work->steps);
    if (--work->steps <= 0) {
        work->scaleX = 256;
        EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_LIMIT_DASH);
    }
}

static void StateDarkLimitDash(BtlDorranWork* work) {
    BtlObj* a = &work->actor;
    FocusBtlActorCameraOf(work);
    if (work->stateTimer == 0) PlaySong(671);
    Afterimage(work);
    const u8 angle = u8(work->dashSpeed & 0xFF);
    a->x += gSineTable[angle] * 12;
    // A quarter turn further on in the sine table is the cosine. The index can reach 319, so the
    // table must go on a quarter past the full turn. Angle 64 moves right, 0 moves up.
    a->y -= gSineTable[angle + 64] * 12;
    if (ApplyAttackBox(9, a->x, a->y, a->z, 24, 16, 24) == 1) PlaySong(658);
    work->vz = 0;
    // The count goes up after each full dash, so five are flown to the end and the sixth is cut
    // short here, half way across.
    if (work->stateTimer == 15 && work->limitDashCount > 4) {
        EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_LIMIT_FINISH);
        return;
    }
    if (work->stateTimer > 30) {
        EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_LIMIT_ENTRY);
        work->limitDashCount++;
    }
}

static void StateDarkLimitFinish(BtlDorranWork* work) {
    BtlObj* a = &work->actor;
    FocusBtlActorCameraOf(work);
    if (work->stateTimer == 0) {
        PlayBtlActorAnimation(work, 32);
        work->steps = 40;
    }
    work->vz = 0;
    if (work->steps > 0) {
        // Glides back to the origin on all three axes over 40 frames. The closing effect starts on
        // the last of them, and the wait for its end begins a frame later.
        ApproachValue(&a->x, a->originX, work->steps);
        ApproachValue(&a->y, a->originY, work->steps);
        ApproachValue(&a->z, a->originZ, work->steps);
        if (--work->steps == 0) BgFxStartDorranLimitFinish(a->x, a->y - 8192, 0);
        return;
    }
    if (BgFxIsActive() || !BtlActorAnimEnded(work)) return;
    // Cleared only now that the actor is back inside, or the bounds would pull it in at once.
    a->flags &= ~BTLOBJ_FLAG_IGNORE_BOUNDS;
    FinishDarkMove(work);
    FadeStartIn(9, 30);
}

// ---------------------------------------------------------------------------

static void StateDarkDashSideways(BtlDorranWork* work, const BtlActorKeys* keys) { StateDarkDash(work, keys, false); }
// These two wrappers fit StateDarkDash, with its extra argument, to the table's signature.
static void StateDarkDashVertical(BtlDorranWork* work, const BtlActorKeys* keys) { StateDarkDash(work, keys, true); }

// The dark form's states: one handler a row, given the keys where the state steers.
static const struct {
    u32 state;
    // Each row fills exactly one of the two pointers: the runner calls steer whenever run is null,
    // without testing it.
    void (*run)(BtlDorranWork*);
    void (*steer)(BtlDorranWork*, const BtlActorKeys*);
} kDarkStates[] = {
    {BTL_DORRAN_STATE_DARK_MODE_START, StateDarkModeStart, nullptr},
    {BTL_DORRAN_STATE_DARK_MODE_TRANSFORM, StateDarkModeTransform, nullptr},
    {BTL_DORRAN_STATE_DARK_MODE_END, StateDarkModeEnd, nullptr},
    {BTL_DORRAN_STATE_DARK_MODE_REVERT, StateDarkModeRevert, nullptr},
    {BTL_DORRAN_STATE_DARK_IDLE, nullptr, StateDarkIdle},
    {BTL_DORRAN_STATE_DARK_JUMP, nullptr, StateDarkJump},
    {BTL_DORRAN_STATE_DARK_AIRBORNE, nullptr, StateDarkAirborne},
    {BTL_DORRAN_STATE_DARK_LAND, nullptr, StateDarkLand},
    {BTL_DORRAN_STATE_DARK_AIR_SLASH, StateDarkAirSlash, nullptr},
    {BTL_DORRAN_STATE_DARK_VERTICAL_SLASH, StateDarkVerticalSlash, nullptr},
    {BTL_DORRAN_STATE_DARK_DIVE, StateDarkDive, nullptr},
    {BTL_DORRAN_STATE_DARK_DIVE_RISE, StateDarkDiveRise, nullptr},
    {BTL_DORRAN_STATE_DARK_DIVE_FALL, StateDarkDiveFall, nullptr},
    {BTL_DORRAN_STATE_DARK_DIVE_REBOUND, StateDarkDiveRebound, nullptr},
    {BTL_DORRAN_STATE_DARK_DIVE_END, StateDarkDiveEnd, nullptr},
    {BTL_DORRAN_STATE_DARK_FIREBALL, StateDarkFireball, nullptr},
    {BTL_DORRAN_STATE_DARK_LIMIT, StateDarkLimit, nullptr},
    {BTL_DORRAN_STATE_DARK_LIMIT_JUMP, StateDarkLimitJump, nullptr},
    {BTL_DORRAN_STATE_DARK_LIMIT_EXIT, StateDarkLimitExit, nullptr},
    {BTL_DORRAN_STATE_DARK_LIMIT_ENTRY, StateDarkLimitEntry, nullptr},
    {BTL_DORRAN_STATE_DARK_LIMIT_DASH, StateDarkLimitDash, nullptr},
    {BTL_DORRAN_STATE_DARK_LIMIT_FINISH, StateDarkLimitFinish, nullptr},
    {BTL_DORRAN_STATE_DARK_LEAP, StateDarkLeap, nullptr},
    {BTL_DORRAN_STATE_DARK_DASH, nullptr, StateDarkDashSideways},
    {BTL_DORRAN_STATE_DARK_DASH_VERTICAL, nullptr, StateDarkDashVertical},
    {BTL_DORRAN_STATE_DARK_DASH_LAND, StateDarkDashLand, nullptr},
    {BTL_DORRAN_STATE_DARK_SLASH, StateDarkSlash, nullptr},
    {BTL_DORRAN_STATE_DARK_LUNGE_SLASH, StateDarkLungeSlash, nullptr},
};

// The state is looked up once, so a state entered by a handler first runs on the next frame. Dark
// hurt, stunned, recover, hazard and card-broken have no row here; for them the 0 sends the caller
// on to RunBtlDorranState.
u8 RunBtlDorranDarkState(BtlDorranWork* work, const BtlActorKeys* keys) {
    for (const auto& s : kDarkStates) {
        if (s.state != work->state) continue;
        if (s.run)
            s.run(work);
        else
            s.steer(work, keys);
        return 1;
    }
    return 0;
}
