// The second actor's states outside the dark form: moving and rolling, the
// weapon chain, items, hit and status states, the king summon, the freeze and
// the end of the battle.
#include "btl/btl_actor_moves.h"
#include "btl/btl_attack.h"
#include "btl/btl_dorran.h"
#include "btl/btl_effect.h"
#include "btl/btl_space.h"
#include "card/card_request.h"
#include "engine_math.h"
#include "fade.h"
#include "lib/m4a.h"
#include "port/port.h"
#include "random.h"

// Runs one frame of a battle actor's current state. RunBtlDorranState switches on work->state and
// calls one handler, which does its setup while stateTimer is 0, acts on set later values of it,
// and leaves through EnterBtlDorranState or SetBtlDorranState. The handlers do not advance the
// timer themselves, except the frozen one. Movement and flight go mostly to helpers shared with
// other actors, so what stays here is chiefly animation numbers, timings and the order of states.
// Effects such as ucEffect are read from the actor's own side, while hit stop, damage scale and
// dark points are read from gBtlWork.
static void PlaySong(u16 song) { m4aSongNumStart(song); }
static u16 Idle(bool dark) { return dark ? BTL_DORRAN_STATE_DARK_IDLE : BTL_DORRAN_STATE_IDLE; }
// Returns the number without playing it, because StateHazard hands this function itself to
// RunBtlActorHazard.
static u16 HurtSong() { return u16(263 + GetRandom() % 3); }
static void HurtVoice() { PlaySong(HurtSong()); }

// ---------------------------------------------------------------------------
// The weapon chain.

static const s32 sBtlDorranAttackIds[3] = {0, 1, 2};

// The third value points at one entry of sBtlDorranAttackIds, so attackIds[0] in ApplySwingBox
// reads that entry and not the start of the table.
static const DorranAttackDef sBtlDorranSwing1 = {1, 15, &sBtlDorranAttackIds[0], 0, 655, 0, 0, nullptr};
static const DorranAttackDef sBtlDorranSwing2 = {2, 17, &sBtlDorranAttackIds[1], 0, 656, 0, 0, nullptr};
static const DorranAttackDef sBtlDorranSwing3 = {4, 21, &sBtlDorranAttackIds[2], 0, 657, 0, 0, nullptr};
// The last value links an aerial swing to its ground counterpart. PickSwing follows it when the
// actor is no longer airborne later in the chain.
static const DorranAttackDef sBtlDorranAirSwing1 = {5,   15, &sBtlDorranAttackIds[1], 0,
                                                    655, 0,  COMBO_FLAG_AERIAL_SWING, &sBtlDorranSwing1};
static const DorranAttackDef sBtlDorranAirSwing2 = {5,   15, &sBtlDorranAttackIds[0], 0,
                                                    656, 0,  COMBO_FLAG_AERIAL_SWING, &sBtlDorranSwing2};
static const DorranAttackDef sBtlDorranAirSwing3 = {6,   15, &sBtlDorranAttackIds[2], 0,
                                                    657, 0,  COMBO_FLAG_AERIAL_SWING, &sBtlDorranSwing3};
// The one swing with a vertical speed of its own: StateCombo copies -640 into work->vz at the
// start, and negative z is up, so the actor hops.
static const DorranAttackDef sBtlDorranAirSwing1Hop = {6,   15,   &sBtlDorranAttackIds[0], 0,
                                                       656, -640, COMBO_FLAG_AERIAL_SWING, &sBtlDorranSwing1};
// Animation 3 is used by this swing alone, and ApplySwingBox keys its own box on that number.
static const DorranAttackDef sBtlDorranSwing1Wide = {3, 15, &sBtlDorranAttackIds[0], 0, 655, 0, 0, nullptr};

// By ComboType.
static const DorranAttackDef* const sChains[5][3] = {
    {&sBtlDorranSwing1, &sBtlDorranSwing2, &sBtlDorranSwing3},
    {&sBtlDorranSwing2, &sBtlDorranSwing1, &sBtlDorranSwing3},
    {&sBtlDorranAirSwing1, &sBtlDorranAirSwing2, &sBtlDorranAirSwing3},
    {&sBtlDorranAirSwing1Hop, &sBtlDorranAirSwing1, &sBtlDorranAirSwing3},
    {&sBtlDorranSwing1Wide, &sBtlDorranSwing2, &sBtlDorranSwing3},
};

u16 GetBtlDorranComboType(BtlDorranWork* work) { return GetBtlActorComboType(BtlActorSideOf(work), &work->actor); }

// Called during the first or second swing, this moves on to the next one. In any other state, or
// during the third swing, it starts a new chain. The three swings are copied at the start, so a
// change of combo type halfway through does not alter a running chain.
void StartBtlDorranCombo(BtlDorranWork* work) {
    if (work->state == BTL_DORRAN_STATE_COMBO && work->comboCount < 2) {
        work->comboCount++;
        // Back to 0 so that StateCombo runs its setup block again for the new swing without the
        // state being entered again.
        work->stateTimer = 0;
        work->steps = 0;
        return;
    }
    // The combo type is used as the row with no range check, so it must stay below 5.
    const DorranAttackDef* const* chain = sChains[GetBtlDorranComboType(work)];
    for (int i = 0; i < 3; i++) work->attacks[i] = chain[i];
    EnterBtlDorranState(work, BTL_DORRAN_STATE_COMBO);
    work->comboCount = 0;
    // Lets combo plus add its extra swing once more in the new chain.
    work->flags &= u16(~BTL_ACTOR_FLAG_COMBO_EXTENDED);
}

// Called on each frame of a combo, not just at the start of a swing, and it can change comboCount.
// StateCombo therefore has to call it before it tests the count.
static const DorranAttackDef* PickSwing(BtlDorranWork* work) {
    const BtlWork* side = BtlActorSideOf(work);
    const DorranAttackDef* swing;
    // Every swing becomes the finisher. Forcing the count to 2 also makes the next
    // StartBtlDorranCombo begin a new chain instead of advancing this one.
    if (side->ucEffect == 5) {
        work->comboCount = 2;
        swing = work->attacks[2];
    } else if (side->ucEffect == 3 && work->comboCount == 2 && !(work->flags & BTL_ACTOR_FLAG_COMBO_EXTENDED)) {
        // Combo plus: one more middle swing before the finisher.
        work->comboCount = 1;
        // The mark limits this to once a chain. The count is back at 1, so the next press takes it
        // to 2 again, and with the mark set the finisher plays.
        work->flags |= BTL_ACTOR_FLAG_COMBO_EXTENDED;
        swing = work->attacks[0];
    } else {
        swing = work->attacks[work->comboCount < 3 ? work->comboCount : 2];
    }
    // The first swing keeps its aerial form even after touching down, since this needs a count
    // above 0. Later ones change to the ground form, with its hit frame, box and song, as soon as
    // the side's airborne flag is gone.
    if (swing && work->comboCount > 0 && (swing->flags & COMBO_FLAG_AERIAL_SWING) && swing->next &&
        !(side->flags & BTL_FLAG_PLAYER_AIRBORNE))
        swing = swing->next;
    return swing;
}

// Makes one attack check and sorts the result. 1 is a hit: song, optional zoom and the hit flag. 2
// sends the actor to the guarded state, so the caller must look at the state again afterwards. Any
// result but 1 clears the hit flag.
static void ApplySwingBox(BtlDorranWork* work, const DorranAttackDef* swing) {
    BtlObj* a = &work->actor;
    const bool wide = BtlActorSideOf(work)->ucEffect == 34;
    s32 attack = swing->attackIds[0];
    // Only the third swing gambles: an odd draw replaces the attack id with 164, an even one keeps
    // the swing's own id and creates the miss pop.
    if (BtlActorSideOf(work)->ucEffect == 49 && work->comboCount == 2) {
        if (GetRandom() & 1)
            attack = 164;
        else
            CreateBtlPopTask(a, BTL_POP_MISS);
    }
    // Defaults for animations without a case below. BtlActorForward turns dx to the facing side,
    // and a negative dz raises the box. The wide effect changes only hx and hy, for example 20 by
    // 16 to 32 by 20 here, and leaves hz and the offsets alone.
    s32 dx = 9216, dz = 0;
    s16 hx = 20, hy = 16, hz = 32;
    if (swing->animId == 3) {
        dx = 8192;
        hy = 26;
        if (wide) hx = 32, hy = 35;
    } else if (swing->animId == 5) {
        dx = 5120;
        dz = -7168;
        hx = 28;
        hy = 20;
        hz = 44;
        if (wide) hx = 40, hy = 24;
    } else if (wide) {
        hx = 32;
        hy = 20;
    }
    const s32 result = ApplyAttackBox(attack, a->x + BtlActorForward(work, dx), a->y, a->z + dz, hx, hy, hz);
    // Cleared only after the box has been applied, and kept when the wide effect is on.
    if (!wide) gBtlWork->damageScale = 0;
    if (result == 1) {
        PlaySong(swing->song);
        if (swing->flags & COMBO_FLAG_ZOOM_ON_HIT)
            SetBattleZoom(8, 384, a->x + BtlActorForward(work, 5120), a->y + a->z - 5120);
        work->flags |= BTL_ACTOR_FLAG_SWING_HIT;
        return;
    }
    work->flags &= u16(~BTL_ACTOR_FLAG_SWING_HIT);
    if (result == 2) {
        SetBattleZoom(8, 256, gBtlWork->x2, gBtlWork->y2);
        SetBtlDorranState(work, BTL_DORRAN_STATE_GUARDED);
        a->flags |= BTLOBJ_FLAG_CARD_USE_BLOCKED;
    }
}

static void Home(BtlDorranWork* work, const DorranAttackDef* swing) {
    LungeBtlActor(&work->actor, &work->vz, BtlActorSideOf(work), BtlActorAnimFrame(work),
                  swing->flags & COMBO_FLAG_AERIAL_SWING, 4096);
}

static void StateCombo(BtlDorranWork* work) {
    BtlObj* a = &work->actor;
    FocusBtlDorranCameraOnTarget(work);
    const DorranAttackDef* swing = PickSwing(work);
    if (!swing) {
        SetBtlDorranState(work, BTL_DORRAN_STATE_IDLE);
        return;
    }
    // Comes round once per swing, not once per chain. Setting vz here also ends whatever rise or
    // fall the last swing left, as most swings carry 0.
    if (work->stateTimer == 0) {
        MakeOpponentsHittable();
        PlayBtlActorAnimation(work, u16(swing->animId));
        PlaySong(u16(work->comboCount == 2 ? (GetRandom() & 1) + 257 : GetRandom() % 3 + 254));
        work->vz = swing->vz;
        LoseBtlDorranEffectCounts(work);
    }
    if (work->stateTimer == swing->hitFrame) {
        ApplySwingBox(work, swing);
        // A guarded swing has already changed the state. Going on would run the rest of the combo,
        // and perhaps a return to idle, over the new state.
        if (work->state != BTL_DORRAN_STATE_COMBO) return;
    }
    // Two frames after the strike the zoom goes back to 256. If the swing hit and is not the
    // third, the card action flag is dropped before the animation ends. Swing 1 strikes at 15, so
    // this comes at 17.
    if (work->stateTimer == swing->hitFrame + 2) {
        if (swing->flags & COMBO_FLAG_ZOOM_ON_HIT) SetBattleZoom(15, 256, gBtlWork->x2, gBtlWork->y2);
        if (work->comboCount < 2 && (work->flags & BTL_ACTOR_FLAG_SWING_HIT)) a->flags &= ~BTLOBJ_FLAG_IN_CARD_ACTION;
    }
    // An aerial swing whose animation is over stays in this state until the airborne flag clears.
    if (work->stateTimer > 0 && BtlActorAnimEnded(work) && !(BtlActorSideOf(work)->flags & BTL_FLAG_PLAYER_AIRBORNE)) {
        SetBtlDorranState(work, BTL_DORRAN_STATE_IDLE);
        return;
    }
    Home(work, swing);
}

// ---------------------------------------------------------------------------
// Moving.

static const BtlActorGait kGait = {0, -1, 512, 768, true};

void UpdateBtlDorranWalk(BtlDorranWork* work, u16 held) { UpdateBtlActorWalk(work, held, kGait); }

// A double tap left or right (the second press while the first one's window runs).
static bool TryDodge(BtlDorranWork* work, const BtlActorKeys* keys) {
    // The facing is set opposite to the tap, because StateDodge moves the actor backward: a left
    // tap turns it right, and it then slides left. The first press must have left its tap timer
    // running.
    if ((keys->pressed & BTL_ACTOR_KEY_LEFT) && work->tapTimers[0])
        work->actor.flags &= ~BTLOBJ_FLAG_FACING_LEFT;
    else if ((keys->pressed & BTL_ACTOR_KEY_RIGHT) && work->tapTimers[1])
        work->actor.flags |= BTLOBJ_FLAG_FACING_LEFT;
    else
        return false;
    work->actor.originX = work->actor.x;
    EnterBtlDorranState(work, BTL_DORRAN_STATE_DODGE);
    return true;
}

// Held on its first frame for 70 frames, then played; then the stand until the fight begins.
static void StateEnter(BtlDorranWork* work) {
    FocusBtlDorranCameraOnTarget(work);
    RunBtlActorEntrance(work, 70, 11, 0, false);
}

static void StateIdle(BtlDorranWork* work, const BtlActorKeys* keys) {
    BtlObj* a = &work->actor;
    FocusBtlDorranCameraOnTarget(work);
    SetBtlActorPassThrough(work, false);
    // Smaller z is higher, so this catches an actor that is off the ground and hands it over
    // before any ground move is read.
    if (a->z < a->groundZ) {
        EnterBtlDorranState(work, BTL_DORRAN_STATE_AIRBORNE);
        return;
    }
    if (TryDodge(work, keys)) return;
    UpdateBtlDorranWalk(work, keys->held);
    if (keys->pressed & BTL_ACTOR_KEY_B) {
        PlaySong(work->groundSongs[2]);
        EnterBtlDorranState(work, BTL_DORRAN_STATE_JUMP);
    }
}

static void StateJump(BtlDorranWork* work, const BtlActorKeys* keys) {
    FocusBtlDorranCameraOnTarget(work);
    RunBtlActorJump(work, keys, -1664, BTL_DORRAN_STATE_AIRBORNE);
}

// Air control shared by the normal and dark airborne states.
void SteerBtlDorranInAir(BtlDorranWork* work, const BtlActorKeys* keys) { SteerBtlActorInAir(work, keys->held, 512); }

static void StateAirborne(BtlDorranWork* work, const BtlActorKeys* keys) {
    FocusBtlDorranCameraOnTarget(work);
    RunBtlActorAirborne(work, keys, 0, 512);
}

static void StateLand(BtlDorranWork* work, const BtlActorKeys* keys) {
    FocusBtlDorranCameraOnTarget(work);
    if (work->stateTimer == 0) {
        BeginBtlActorLanding(work);
        return;
    }
    // From the second landing frame a jump or a dodge can cut the landing short. Otherwise it ends
    // when the timer reaches 7.
    if (keys->pressed & BTL_ACTOR_KEY_B) {
        PlaySong(work->groundSongs[2]);
        BtlActorSideOf(work)->flags |= BTL_FLAG_PLAYER_AIRBORNE;
        EnterBtlDorranState(work, BTL_DORRAN_STATE_JUMP);
        work->stateTimer = 1;  // the crouch's first-frame setup is skipped
        return;
    }
    if (TryDodge(work, keys)) return;
    if (work->stateTimer > 6) EnterBtlDorranState(work, BTL_DORRAN_STATE_IDLE);
}

// Slides backward for 20 frames, then waits for the ground. Card use is blocked on the first frame
// and stays blocked into StateDodgeLand, which lifts it when its animation ends.
static void StateDodge(BtlDorranWork* work, const BtlActorKeys* keys) {
    BtlObj* a = &work->actor;
    FocusBtlDorranCameraOnTarget(work);
    if (work->stateTimer == 0) {
        work->speed = 0;
        work->dashSpeed = 2176;
        work->steps = 20;
        a->flags |= BTLOBJ_FLAG_CARD_USE_BLOCKED;
        work->vz = -819;
        PlaySong(u16(256 - (GetRandom() & 1)));
        work->angle = BtlActorFacingLeft(work) ? 192 : 64;
    }
    // The pose follows the vertical speed. The start at -819 gives 2, speeds from -511 to 511 give
    // 3, and 512 or more gives 4.
    SetBtlDorranDirAnimation(work, work->vz <= -512 ? 2 : work->vz < 512 ? 3 : 4, 0);
    // The first four frames can still be hit. The hit lock and pass-through set here are both
    // undone on touchdown below.
    if (work->stateTimer == 4) {
        SetBtlActorPassThrough(work, true);
        a->flags |= BTLOBJ_FLAG_HIT_LOCKED;
    }
    if (work->steps > 0) {
        a->x -= BtlActorForward(work, work->dashSpeed);
        ApproachValue(&work->dashSpeed, 0, work->steps);
        work->steps--;
        // Up and down drift the slide only while the actor is off the ground.
        if (a->z < a->groundZ) {
            if (keys->held & BTL_ACTOR_KEY_UP) a->y -= 384;
            if (keys->held & BTL_ACTOR_KEY_DOWN) a->y += 384;
        }
        return;
    }
    // Reached only when the 20 steps are used up, so an early touchdown does not shorten the
    // slide.
    if (a->z < a->groundZ) return;
    a->flags &= ~BTLOBJ_FLAG_HIT_LOCKED;
    SetBtlActorPassThrough(work, false);
    EnterBtlDorranState(work, BTL_DORRAN_STATE_DODGE_LAND);
}

static void StateDodgeLand(BtlDorranWork* work) {
    FocusBtlDorranCameraOnTarget(work);
    if (work->stateTimer == 0) {
        PlaySong(work->groundSongs[3]);
        SetBtlDorranDirAnimation(work, 5, 0);
        return;
    }
    if (!BtlActorAnimEnded(work)) return;
    // Ends the card block that StateDodge set.
    work->actor.flags &= ~BTLOBJ_FLAG_CARD_USE_BLOCKED;
    EnterBtlDorranState(work, BTL_DORRAN_STATE_IDLE);
}

// ---------------------------------------------------------------------------
// Items.

typedef void ItemRequest();
// Indexed by the item number in variant[0]; both tables must keep the same order.
static constexpr ItemRequest* kMainItems[7] = {RequestKeldanPotion,    RequestKeldanHiPotion,  RequestKeldanMegaPotion,
                                               RequestKeldanEther,     RequestKeldanMegaEther, RequestKeldanElixir,
                                               RequestKeldanGrandtonic};
static constexpr ItemRequest* kSecondItems[7] = {
    RequestDorranPotion,    RequestDorranHiPotion, RequestDorranMegaPotion, RequestDorranEther,
    RequestDorranMegaEther, RequestDorranElixir,   RequestDorranGrandtonic};

// Plays the pose, starts the effect at frame 23 and makes the item request only once that effect
// has finished. In the dark form it leaves without using the item.
static void StateItem(BtlDorranWork* work) {
    BtlObj* a = &work->actor;
    if (WaitBtlDorranLanding(work)) return;
    if (BtlDorranIsDark()) {
        SetBtlDorranState(work, BTL_DORRAN_STATE_DARK_IDLE);
        return;
    }
    if (work->stateTimer == 0) SetBtlDorranAnimation(work, 10, 0);
    if (work->stateTimer == 23) BgFxStartPotion(a->x, a->y, a->z);
    if (work->stateTimer <= 23 || BgFxIsActive()) return;
    // Numbers past the table fall on its last entry, so 9 becomes 6.
    const u8 item = work->variant[0] < 7 ? work->variant[0] : 6;
    (work->mainSide ? kMainItems : kSecondItems)[item]();
    SetBtlDorranState(work, BTL_DORRAN_STATE_IDLE);
}

// ---------------------------------------------------------------------------
// Hits and statuses.

static void StateHurt(BtlDorranWork* work, u16 anim, u32 next) {
    BtlObj* a = &work->actor;
    FocusBtlDorranCameraOnTarget(work);
    a->originX = a->x;
    a->originY = a->y;
    a->originZ = a->z;
    BtlWork* side = BtlActorSideOf(work);
    if (work->stateTimer == 0) {
        PlayBtlActorAnimation(work, anim);
        gBtlWork->hitStop = s16(gBtlWork->pendingHitStop);
        StartBtlDorranKnockback(work);
        // Here steps is the number of frames before cards are allowed again. Effect 18 makes it 0,
        // which frees them on this very frame, and spends one of its counts.
        work->steps = 15;
        if (side->ucEffect == 18) {
            work->steps = 0;
            side->ucEffectCount--;
        }
    }
    if (work->stateTimer == 6) HurtVoice();
    // The form is read from the state to return to, so callers must pass the dark idle state for a
    // dark hit.
    const bool dark = next == BTL_DORRAN_STATE_DARK_IDLE;
    // With no dark points left the cards stay blocked, because the end of the animation leads to
    // the end of dark mode and not back to idle.
    if (work->stateTimer >= work->steps && (!dark || gBtlWork->darkPoints > 0))
        a->flags &= ~BTLOBJ_FLAG_CARD_USE_BLOCKED;
    if (work->stateTimer == 0 || !BtlActorAnimEnded(work)) return;
    if (dark && gBtlWork->darkPoints <= 0) {
        a->flags |= BTLOBJ_FLAG_INTANGIBLE | BTLOBJ_FLAG_CARD_USE_BLOCKED;
        SetBtlDorranState(work, BTL_DORRAN_STATE_DARK_MODE_END);
        return;
    }
    SetBtlDorranState(work, next);
}

static void StateStunned(BtlDorranWork* work, const BtlActorKeys* keys, u16 anim, u32 next) {
    BtlObj* a = &work->actor;
    FocusBtlActorCameraOf(work);
    if (work->stateTimer == 0) {
        PlayBtlActorAnimation(work, anim);
        a->flags |= BTLOBJ_FLAG_CARD_USE_BLOCKED;
        StartBtlDorranKnockback(work);
        work->speed = 0;
    } else if (BtlActorAnimEnded(work)) {
        a->flags &= ~BTLOBJ_FLAG_HIT_LOCKED;
    }
    // Each frame with a new press takes one off the status timer, however many keys went down
    // together, and never below 0. The state itself ends only when badStatus is no longer stun.
    if ((keys->pressed & (BTL_ACTOR_KEY_A | BTL_ACTOR_KEY_B | BTL_ACTOR_KEY_DPAD)) && a->badStatusTimer > 0)
        a->badStatusTimer--;
    if (a->badStatus != BAD_STATUS_STUN) SetBtlDorranState(work, next);
}

static void StateHazard(BtlDorranWork* work, u16 anim, u32 next) {
    RunBtlActorHazard(work, anim, false, HurtSong, next);
}

static void StateStopped(BtlDorranWork* work) {
    FocusBtlActorCameraOf(work);
    // Zeroed on every frame, so no vertical speed builds up while the actor is stopped.
    work->vz = 0;
    if (work->actor.badStatus == BAD_STATUS_STOP) return;
    work->flags &= u16(~BTL_ACTOR_FLAG_PASS_THROUGH);
    SetBtlDorranState(work, BTL_DORRAN_STATE_IDLE);
}

// Plays `anim` once (or waits on the running one when anim < 0), then `next`.
static void StateOnce(BtlDorranWork* work, s32 anim, u32 next) {
    // With a real animation the end test waits for the next frame. With a negative one it runs at
    // once, so the state can end on its first frame.
    if (work->stateTimer == 0 && anim >= 0) {
        PlayBtlActorAnimation(work, u16(anim));
        return;
    }
    if (BtlActorAnimEnded(work)) SetBtlDorranState(work, next);
}

static void StateDefeated(BtlDorranWork* work, bool revive) {
    BtlObj* a = &work->actor;
    if (work->stateTimer == 0) {
        if (!revive) gBtlWork->flags |= BTL_FLAG_GAME_OVER;
        StartBtlDorranKnockback(work);
        work->flags |= BTL_ACTOR_FLAG_PASS_THROUGH;
        PlayBtlActorAnimation(work, 8);
        PlaySong(266);
        work->speed = 0;
        FadeFromAmount(3, 16, 60);
        gBtlWork->hitStop = 30;
        a->flags &= ~BTLOBJ_FLAG_HURT;
        // Needs the knockback set above: an actor thrown right faces left and the reverse, while a
        // vx of 0 keeps the facing.
        if (a->vx > 0) a->flags |= BTLOBJ_FLAG_FACING_LEFT;
        if (a->vx < 0) a->flags &= ~BTLOBJ_FLAG_FACING_LEFT;
        return;
    }
    // Set again on each frame so the hit stop does not run out while the actor is down.
    gBtlWork->hitStop = 3;
    if (work->vz > 0) work->vz = 0;
    // Without a revive this handler never leaves the state.
    if (!revive || !BtlActorAnimEnded(work)) return;
    ReviveBtlActor(work);
    // Goes back to fighting if enemies are present or still to come, and otherwise straight to the
    // end of the battle.
    EnterBtlDorranState(work, gBtlWork->enemyCount != 0 || gBtlWork->pendingEnemies > 0 ? BTL_DORRAN_STATE_IDLE
                                                                                        : BTL_DORRAN_STATE_END_BATTLE);
}

static void StateEscape(BtlDorranWork* work) { RunBtlActorEscape(work, 512); }

static void StateEndBattle(BtlDorranWork* work) {
    if (work->stateTimer == 0) SetBtlDorranAnimation(work, 0, ANIM_FLAG_LOOP);
    RunBtlActorEndBattle(work);
}

// ---------------------------------------------------------------------------
// The king summon.

struct SummonTaskArgs {
    u16 variant;
    u8 mainSide;
};
// The layout is shared with the summon task through a bare pointer: variant fills bytes 0 and 1,
// and mainSide is byte 2, which KingInit reads by that offset.
static_assert(sizeof(SummonTaskArgs) == 4);

// The flight runs takeoff, exit, offscreen, return and return landing. Each step shows the dark
// form with animations 15 to 19 and the normal form with directional animations 1 to 5.
static void StateSummonTakeoff(BtlDorranWork* work, bool dark) {
    if (WaitBtlDorranLanding(work)) return;
    if (work->stateTimer == 0) {
        if (dark)
            SetBtlDorranAnimation(work, 15, 0);
        else
            SetBtlDorranDirAnimation(work, 1, 0);
    }
    TakeOffBtlActor(work, BTL_DORRAN_STATE_SUMMON_EXIT);
}

static void StateSummonExit(BtlDorranWork* work, bool dark) {
    // Two poses: one from the first frame, the next from frame 10.
    if (work->stateTimer == 0 || work->stateTimer == 10) {
        const bool first = work->stateTimer == 0;
        if (dark)
            SetBtlDorranAnimation(work, first ? 16 : 17, 0);
        else
            SetBtlDorranDirAnimation(work, first ? 2 : 3, 0);
    }
    if (FlyBtlActorOut(work)) EnterBtlDorranState(work, BTL_DORRAN_STATE_SUMMON_OFFSCREEN);
}

static void StateSummonOffscreen(BtlDorranWork* work, bool dark) {
    if (work->stateTimer == 0) {
        LeaveBtlActorForSummon(work, [work] {
            // These arguments are gone once the callback returns, so a summon must copy what it
            // needs when it starts, as KingInit does with the side. A missing record or a failed
            // creation is only logged, and the actor goes on to the same return check.
            const SummonTaskArgs args = {work->variant[0], work->mainSide};
            const TaskDesc* desc = work->summonDesc;
            if (!desc || !TaskCreate(BtlPool(BTL_POOL_ACTORS), desc, &args))
                PortLog("battle: could not create the king");
        });
    }
    if (!ReturnBtlActorFromSummon(work)) return;
    SetBtlDorranAnimation(work, dark ? 12 : 0, ANIM_FLAG_LOOP);
    EnterBtlDorranState(work, BTL_DORRAN_STATE_SUMMON_RETURN);
}

static void StateSummonReturn(BtlDorranWork* work, bool dark) {
    // A false result ends the frame before any flight animation is set. This is the reverse of
    // FlyBtlActorOut, where true marks the end.
    if (!FlyBtlActorBack(work, BTL_DORRAN_STATE_SUMMON_RETURN_LAND)) return;
    if (work->stateTimer == 0 || work->stateTimer == 10) {
        const bool first = work->stateTimer == 0;
        if (dark)
            SetBtlDorranAnimation(work, first ? 17 : 18, 0);
        else
            SetBtlDorranDirAnimation(work, first ? 3 : 4, 0);
    }
}

static void StateSummonReturnLand(BtlDorranWork* work, bool dark) {
    if (work->stateTimer == 0) {
        EndBtlActorFlight(work);
        if (dark)
            SetBtlDorranAnimation(work, 19, 0);
        else
            SetBtlDorranDirAnimation(work, 5, 0);
    }
    if (work->stateTimer < 7) return;
    SetBtlDorranState(work, Idle(dark));
}

// ---------------------------------------------------------------------------
// Frozen.

void EnterBtlDorranFrozen(BtlDorranWork* work) {
    work->actor.flags |= BTLOBJ_FLAG_INTANGIBLE | BTLOBJ_FLAG_CARD_USE_BLOCKED;
    work->speed = 0;
    work->flags |= BTL_ACTOR_FLAG_HIDDEN;
    EnterBtlDorranState(work, BTL_DORRAN_STATE_FROZEN);
}

static void StateFrozen(BtlDorranWork* work, const BtlActorKeys* keys) {
    BtlObj* a = &work->actor;
    if (work->stateTimer <= 285) {
        ShakeBtlActorIce(work, keys, a->z >= a->groundZ);
        // Costs a point whenever the timer is a multiple of 8, from 0 to 280, so at most 36 if it
        // counts up by one. It stops at 1 hp, so the ice alone cannot defeat the actor.
        if (work->stateTimer % 8 == 0 && a->hp > 1) a->hp--;
    } else {
        gBtlWork->flags |= BTL_FLAG_BONUS_CONDITION;
    }
    // Steps the timer by hand and holds the usual count, which would otherwise add a second step.
    // The bonus flag is set once the timer is past 285, and the thaw comes when it passes 300.
    work->stateTimer++;
    HoldBtlDorranStateTimer();  // counted here
    if (work->stateTimer <= 300) return;
    ThawBtlActor(work, Idle(BtlDorranIsDark()));
}

// ---------------------------------------------------------------------------

void RunBtlDorranState(BtlDorranWork* work, const BtlActorKeys* keys) {
    // Read once, before the handler runs, so a handler that is given it works with one form for
    // the whole frame.
    const bool dark = BtlDorranIsDark();
    switch (work->state) {
        case BTL_DORRAN_STATE_ENTER: StateEnter(work); break;
        case BTL_DORRAN_STATE_IDLE: StateIdle(work, keys); break;
        case BTL_DORRAN_STATE_JUMP: StateJump(work, keys); break;
        case BTL_DORRAN_STATE_AIRBORNE: StateAirborne(work, keys); break;
        case BTL_DORRAN_STATE_LAND: StateLand(work, keys); break;
        case BTL_DORRAN_STATE_ITEM: StateItem(work); break;
        case BTL_DORRAN_STATE_HURT: StateHurt(work, 7, BTL_DORRAN_STATE_IDLE); break;
        case BTL_DORRAN_STATE_DARK_HURT: StateHurt(work, 14, BTL_DORRAN_STATE_DARK_IDLE); break;
        case BTL_DORRAN_STATE_DEFEATED: StateDefeated(work, false); break;
        case BTL_DORRAN_STATE_REVIVE: StateDefeated(work, true); break;
        case BTL_DORRAN_STATE_ESCAPE: StateEscape(work); break;
        case BTL_DORRAN_STATE_COMBO: StateCombo(work); break;
        case BTL_DORRAN_STATE_ITEM_POSE: StateOnce(work, 10, BTL_DORRAN_STATE_IDLE); break;
        case BTL_DORRAN_STATE_CARD_BROKEN:
            // While the hidden flag is set the state neither plays nor ends.
            if (!(work->flags & BTL_ACTOR_FLAG_HIDDEN)) StateOnce(work, 9, BTL_DORRAN_STATE_IDLE);
            break;
        case BTL_DORRAN_STATE_DARK_CARD_BROKEN: StateOnce(work, 14, BTL_DORRAN_STATE_DARK_IDLE); break;
        case BTL_DORRAN_STATE_GUARDED: StateOnce(work, 9, BTL_DORRAN_STATE_IDLE); break;
        case BTL_DORRAN_STATE_RECOVER: StateOnce(work, -1, BTL_DORRAN_STATE_IDLE); break;
        case BTL_DORRAN_STATE_DARK_RECOVER: StateOnce(work, -1, BTL_DORRAN_STATE_DARK_IDLE); break;
        case BTL_DORRAN_STATE_STUNNED: StateStunned(work, keys, 7, BTL_DORRAN_STATE_IDLE); break;
        case BTL_DORRAN_STATE_DARK_STUNNED: StateStunned(work, keys, 14, BTL_DORRAN_STATE_DARK_IDLE); break;
        case BTL_DORRAN_STATE_FIELD_HIDDEN:
            // Has no way out of its own: the actor is kept still and unhurt on each frame until
            // other code changes the state.
            work->actor.flags &= ~BTLOBJ_FLAG_HURT;
            work->actor.vx = work->actor.vy = 0;
            work->speed = 0;
            break;
        case BTL_DORRAN_STATE_HAZARD: StateHazard(work, 7, BTL_DORRAN_STATE_IDLE); break;
        case BTL_DORRAN_STATE_DARK_HAZARD: StateHazard(work, 14, BTL_DORRAN_STATE_DARK_IDLE); break;
        case BTL_DORRAN_STATE_STOPPED: StateStopped(work); break;
        case BTL_DORRAN_STATE_END_BATTLE: StateEndBattle(work); break;
        case BTL_DORRAN_STATE_DODGE: StateDodge(work, keys); break;
        case BTL_DORRAN_STATE_DODGE_LAND: StateDodgeLand(work); break;
        case BTL_DORRAN_STATE_SUMMON_TAKEOFF: StateSummonTakeoff(work, dark); break;
        case BTL_DORRAN_STATE_SUMMON_EXIT: StateSummonExit(work, dark); break;
        case BTL_DORRAN_STATE_SUMMON_OFFSCREEN: StateSummonOffscreen(work, dark); break;
        case BTL_DORRAN_STATE_SUMMON_RETURN: StateSummonReturn(work, dark); break;
        case BTL_DORRAN_STATE_SUMMON_RETURN_LAND: StateSummonReturnLand(work, dark); break;
        case BTL_DORRAN_STATE_FROZEN: StateFrozen(work, keys); break;
        // A state with no case here drops to the stand of the current form, so a new state needs
        // its own case.
        default: SetBtlDorranState(work, Idle(dark)); break;
    }
}
