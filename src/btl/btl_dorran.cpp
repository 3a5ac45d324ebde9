// The second playable actor: creation, the frame (battle end, level-up,
// enemy-card statuses, keys, escape, reaction, state, physics, animation),
// the card action with its move table, drawing and destruction.
#include "btl/btl_dorran.h"

#include <cstdarg>

#include "btl/btl_actor_moves.h"
#include "btl/btl_collider.h"
#include "btl/btl_effect.h"
#include "btl/btl_keldan.h"
#include "btl/btl_obj.h"
#include "btl/btl_smn.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "btl_dorran_anims.h"
#include "btl_keldan_anims.h"
#include "card/card_sleight.h"
#include "engine_regs.h"
#include "game_state.h"
#include "lib/m4a.h"
#include "port/port.h"
#include "sprite.h"

// Runs the second playable actor as a task: gTaskDescBtlDorran lists its create, update, draw and
// destroy callbacks, which share one BtlDorranWork. An update reads the keys, turns a pending
// reaction into a state, runs that state's handler and then applies physics, so what a handler
// sets moves the actor in the same frame. Drawing uses the pose the update left and records it for
// the afterimages. Whether the dark form is on, and its points, live in gBtlWork, so most state
// changes here first ask BtlDorranIsDark and pick one of two states.
#define DORRAN_PALETTE_BYTES 32
#define DORRAN_AFTERIMAGE_TILE_BYTES 1600
#define MOVE_WEAPON 18
#define MOVE_KING 45
#define MOVE_DARK_MODE 46
#define MOVE_KING_PAIR 0x800A7E9Fu
#define MOVE_KING_TRIPLE 0xE9FA7E9Fu

// Declared apart from its body to carry the attribute, which makes the compiler check the
// arguments against the format string.
static void TraceBtlDorran(const char* format, ...) __attribute__((format(printf, 1, 2)));
static void TraceBtlDorran(const char* format, ...) {
    va_list args;
    va_start(args, format);
    TraceBtlActorV(gBtlDorranTraits.traceName, format, args);
    va_end(args);
}

// ---------------------------------------------------------------------------
// Small helpers shared by the actor's files.

u8 BtlDorranIsDark() { return (gBtlWork->flags & BTL_FLAG_DARK_MODE) ? 1 : 0; }
// Leaves the action flags alone, so a card action can run on through several states.
// SetBtlDorranState is the one for ending an action.
void EnterBtlDorranState(BtlDorranWork* work, u32 state) { EnterBtlActorStateOf(work, state); }
void HoldBtlDorranStateTimer() { HoldBtlActorStateTimer<BtlDorranWork>(); }

// Callers return at once on 1. Because the timer is held meanwhile, their stateTimer == 0 setup
// runs on the first frame on the ground, even when the card was played in mid-air.
u8 WaitBtlDorranLanding(BtlDorranWork* work) {
    FocusBtlDorranCameraOnTarget(work);
    if (!BtlActorInAir(work)) return 0;
    HoldBtlDorranStateTimer();  // the state counts from the landing
    return 1;
}

void SetBtlDorranState(BtlDorranWork* work, u32 state) {
    EnterBtlDorranState(work, state);
    ClearBtlObjActionFlags(&work->actor);
}

void SetBtlDorranAnimation(BtlDorranWork* work, u16 index, u16 flags) {
    // An index past the table leaves the current animation running.
    if (index >= DORRAN_ANIM_COUNT) return;
    const DorranAnimSet& set = gDorranAnims[index];
    ChangeBtlActorAnimationOf(work, set, set.animId, flags, gBtlDorranTraits);
}

void SetBtlDorranDirAnimation(BtlDorranWork* work, u16 row, u16 flags) {
    SetBtlActorDirAnimationFrom(work, gDorranDirSets, DORRAN_DIR_COLUMNS, DORRAN_DIR_ROWS, row, flags,
                                gBtlDorranTraits);
}

void StartBtlDorranKnockback(BtlDorranWork* work) { StartBtlActorKnockbackOf(work, gBtlDorranTraits); }
BtlObj* GetBtlDorranActiveOpponent(BtlDorranWork* work) { return GetBtlActorActiveOpponent(work->mainSide); }

void FocusBtlDorranCameraOnTarget(BtlDorranWork* work) {
    FocusBtlActorCameraOnTarget(&work->actor, work->mainSide, gBtlDorranTraits);
}

void FocusBtlDorranCameraOnBgFx(BtlDorranWork* work) { FocusBtlActorCameraOnBgFx(&work->actor, work->mainSide); }

// The main side follows paletteData, which the dark form switches; the other side has one fixed
// palette, so a change of form does not recolour it. Both values are addresses held as u32 and
// widened before the cast.
static const void* PaletteSource(const BtlDorranWork* work) {
    const u32 src = work->mainSide ? work->paletteData : DORRAN_OTHER_SIDE_PALETTE_ADDR;
    return reinterpret_cast<const void*>(uintptr_t(src));
}

// Also borrows the side's tile slot again, or null when the actor has no card side. A failed
// palette load is logged and the actor carries on with a null palette.
void LoadBtlDorranPalette(BtlDorranWork* work) {
    const BtlWork* side = BtlActorSideOf(work);
    work->tiles = side ? side->tiles.get() : nullptr;
    work->palette = LoadObjPalette(PaletteSource(work), DORRAN_PALETTE_BYTES);
    if (!work->palette) PortLog("battle: no sprite palette for the second actor");
}

// Writes the colours into the bank already held, with no new allocation, so sprites using that
// bank change at once. Set paletteData first, as PaletteSource reads it here.
void ReloadBtlDorranPalette(BtlDorranWork* work) {
    if (work->palette) LoadObjPaletteBank(work->palette->index, PaletteSource(work));
}

// Called on the first frame of an attack, so these five effects lose one use per swing whether or
// not it hits. The side is read unchecked: the actor must have one.
void LoseBtlDorranEffectCounts(BtlDorranWork* work) {
    BtlWork* side = BtlActorSideOf(work);
    switch (side->ucEffect) {
        case 8:
        case 34:
        case 43:
        case 44:
        case 49: side->ucEffectCount--; break;
        default: break;
    }
}

// ---------------------------------------------------------------------------
// Creation.

static void task_btl_dorran_0(void* p, const void* argp) {
    BtlDorranWork* work = static_cast<BtlDorranWork*>(p);
    const BtlTaskArg* arg = static_cast<const BtlTaskArg*>(argp);
    BtlObj* a = &work->actor;
    *work = BtlDorranWork{};
    // With an argument the actor is placed by side and gets fixed stats. Positions are in 1/256
    // pixel: 0x14000 is x 320, facing left, and 0xC000 is x 192, facing right.
    if (arg) {
        work->sioKeysA = arg->side == 0;
        a->x = arg->side != 0 ? 0x14000 : 0xC000;
        if (arg->side != 0) a->flags |= BTLOBJ_FLAG_FACING_LEFT;
        work->mainSide = arg->mainSide ? 1 : 0;
        a->hp = a->maxHp = 1000;
        a->attack = 10;
    } else {
        // Without an argument this is the player's own actor, with stats from the saved
        // progression. Stored HP above the maximum is cut down to it.
        work->mainSide = work->sioKeysA = 1;
        a->x = (gBtlWork->flags & BTL_FLAG_HUM_BATTLE) ? 0xC000 : 0x10000;
        a->attack = gGameState.progression.ap;
        a->maxHp = gGameState.progression.maxHp;
        a->hp = gGameState.hp < a->maxHp ? gGameState.hp : a->maxHp;
    }
    BtlWork* side = BtlActorSideOf(work);
    if (!side) side = gBtlWork;  // a partner without its card side still stands somewhere
    SetUpBtlActorBody(a, side, work->mainSide, 40, BTLOBJ_FLAG_IMMUNE_GRAVITY | BTLOBJ_FLAG_IMMUNE_WARP);
    gBtlWork->targetX = a->x;
    gBtlWork->targetY = a->y;
    gBtlWork->targetZ = a->z;
    work->paletteData = DORRAN_PALETTE_ADDR;
    work->afterimageTiles = AllocObjTiles(DORRAN_AFTERIMAGE_TILE_BYTES, nullptr);
    LoadBtlDorranPalette(work);
    side->actor = a;
    AnimInit(&work->anim, nullptr, nullptr);
    SetBtlDorranAnimation(work, 0, ANIM_FLAG_LOOP);
    work->gfx = AnimUpdate(&work->anim);
    work->state = BTL_DORRAN_STATE_ENTER;
    work->scaleX = work->scaleY = 256;
    work->groundSongs = GetBtlActorGroundSongs(gBtlDorranTraits);
    StartBtlActorTasks(&work->tasks, a, "second actor's");
    // Comes after the tiles and the animation are set, since the snapshot copies both. The other
    // slots start as copies of it, so an afterimage drawn in the first frames has a real pose and
    // place.
    SaveBtlDorranAfterimage(work, &work->drawInfo[0]);
    for (int i = 1; i < BTL_DORRAN_DRAW_INFO_COUNT; i++) work->drawInfo[i] = work->drawInfo[0];
    work->drawCount = 0;
}

// ---------------------------------------------------------------------------
// The frame.

static bool InSummonFlight(const BtlDorranWork* work) {
    // Relies on the enum order: takeoff, exit, offscreen and return are 24 to 27. The landing
    // after the return, 28, is not part of the flight, so a state added among them would count as
    // flying.
    return work->state >= BTL_DORRAN_STATE_SUMMON_TAKEOFF && work->state <= BTL_DORRAN_STATE_SUMMON_RETURN;
}

// Does nothing for a visible actor, so its palette is not loaded a second time.
static void Unhide(BtlDorranWork* work) {
    if (!(work->flags & BTL_ACTOR_FLAG_HIDDEN)) return;
    work->flags &= u16(~BTL_ACTOR_FLAG_HIDDEN);
    LoadBtlDorranPalette(work);
}

// The battle ended while a card action ran: break it off and call everything back.
static void BreakOffAtBattleEnd(BtlDorranWork* work) {
    const bool dark = BtlDorranIsDark();
    // In flight the actor may be off the screen and hidden, so it is put back, shown and left to
    // fall in an airborne state; physics then brings it to the landing state. Elsewhere the
    // recover state is enough.
    if (InSummonFlight(work)) {
        ReturnBtlActorToOrigin(work);
        Unhide(work);
        EnterBtlDorranState(work, dark ? BTL_DORRAN_STATE_DARK_AIRBORNE : BTL_DORRAN_STATE_AIRBORNE);
    } else {
        EnterBtlDorranState(work, dark ? BTL_DORRAN_STATE_DARK_RECOVER : BTL_DORRAN_STATE_RECOVER);
    }
    // Needed because the states above were entered without clearing the action flags.
    ClearBtlObjActionFlags(&work->actor);
    ResetBtlActorAfterInterruption(work);
    gBtlWork->flags |= BTL_FLAG_STOP_BGFX;
}

// A hit's dark points: +1 in the normal form, -5 in the dark form.
static void AddHitDarkPoints() { AddDarkPoints(BtlDorranIsDark() ? -5 : 1); }

static void HandleCardBroken(BtlDorranWork* work) {
    BtlObj* a = &work->actor;
    // Tested before a new state is entered, since it reads the current one. The actor stays hidden
    // here; the update shows it again later in the same frame.
    if (InSummonFlight(work)) {
        ReturnBtlActorToOrigin(work);
        a->flags &= ~BTLOBJ_FLAG_NO_BREAK_POP;
        CreateBtlPopTask(a, BTL_POP_CARD_BREAK);
    }
    ResetBtlActorAfterInterruption(work);
    // The dark form survives a card break while at least one point is left. Otherwise it ends
    // here, which does nothing if the actor was in its normal form.
    if (BtlDorranIsDark() && gBtlWork->darkPoints >= 1) {
        EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_CARD_BROKEN);
    } else {
        EndDorranDarkMode(work);
        EnterBtlDorranState(work, BTL_DORRAN_STATE_CARD_BROKEN);
    }
}

static void HandleHazard(BtlDorranWork* work) {
    // The background effect is left running while the opponent's card action is on. The zoom goes
    // back to 256, which is normal size.
    if (!(gBtlWork->flags & BTL_FLAG_OPPONENT_CARD_ACTION)) gBtlWork->flags |= BTL_FLAG_STOP_BGFX;
    SetBattleZoom(12, 256, gBtlWork->x2, gBtlWork->y2);
    ResetBtlActorAfterInterruption(work);
    EnterBtlDorranState(work, BtlDorranIsDark() ? BTL_DORRAN_STATE_DARK_HAZARD : BTL_DORRAN_STATE_HAZARD);
}

static void StartCardAction(BtlDorranWork* work);

static void HandleReaction(BtlDorranWork* work, s32 r) {
    switch (r) {
        case BTL_REACTION_HURT:
        case BTL_REACTION_GRAVITY:
            work->speed = 0;
            // This changes points, not the form. At 3 points a hit gives 3 - 5, held at 0, and the
            // actor still takes the dark hurt state; the form ends when StateDarkIdle next sees no
            // points.
            AddHitDarkPoints();
            EnterBtlDorranState(work, BtlDorranIsDark() ? BTL_DORRAN_STATE_DARK_HURT : BTL_DORRAN_STATE_HURT);
            break;
        case BTL_REACTION_HEALED: HealBtlActor(work); break;
        case BTL_REACTION_DEFEATED:
        case BTL_REACTION_GRAVITY_DEFEATED:
            // The form ends first, so that the revive and defeated states, which have no dark
            // versions, run with the normal palette.
            EndDorranDarkMode(work);
            DefeatBtlActor(work, BTL_DORRAN_STATE_REVIVE, BTL_DORRAN_STATE_DEFEATED);
            break;
        case BTL_REACTION_CARD_BROKEN: HandleCardBroken(work); break;
        case BTL_REACTION_CARD_ACTION: StartCardAction(work); break;
        case BTL_REACTION_STUNNED:
        case BTL_REACTION_WARPED:
            work->speed = 0;
            AddHitDarkPoints();
            EnterBtlDorranState(work, BtlDorranIsDark() ? BTL_DORRAN_STATE_DARK_STUNNED : BTL_DORRAN_STATE_STUNNED);
            break;
        case BTL_REACTION_HAZARD: HandleHazard(work); break;
        case BTL_REACTION_STOPPED: StopBtlActor(work, BTL_DORRAN_STATE_STOPPED); break;
        default: break;
    }
}

// ---------------------------------------------------------------------------
// The card action and the move table.

static void StartKing(BtlDorranWork* work, u8 level) {
    // Stores what to summon and its level, 0 to 2 for one card, a pair or a triple, before the
    // flight states start.
    work->summonDesc = &gTaskDescSmnKing;
    work->variant[0] = level;
    EnterBtlDorranState(work, BTL_DORRAN_STATE_SUMMON_TAKEOFF);
}

void StartBtlDorranCardMove(BtlDorranWork* work, s32 move) {
    const bool dark = BtlDorranIsDark();
    // Both king sleight constants lie above the s32 range, so a matching move arrives as a
    // negative number. They are compared in unsigned form.
    const u32 m = u32(move);
    TraceBtlDorran("card action move %d", move);
    if (move == MOVE_WEAPON) {
        // Both starters may choose the swing from the state the actor is still in, so nothing
        // before this point may change the state.
        if (dark)
            StartBtlDorranDarkSlash(work);
        else
            StartBtlDorranCombo(work);
    } else if (move == MOVE_KING) {
        StartKing(work, 0);
    } else if (m == MOVE_KING_PAIR) {
        StartKing(work, 1);
    } else if (m == MOVE_KING_TRIPLE) {
        StartKing(work, 2);
    } else if (move == MOVE_DARK_MODE) {
        EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_MODE_START);
    } else if (move >= 47 && move <= 53) {
        // Moves 47 to 53 become variants 0 to 6; move 50 gives 3.
        work->variant[0] = u8(move - 47);
        EnterBtlDorranState(work, BTL_DORRAN_STATE_ITEM);
    } else if (move == 137) {
        EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_DIVE);
    } else if (move == 138) {
        EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_FIREBALL);
    } else if (move == 139) {
        EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_LIMIT);
    } else {
        // A move the table does not know ends the action: this setter clears the action flags,
        // which the branches above keep.
        SetBtlDorranState(work, dark ? BTL_DORRAN_STATE_DARK_IDLE : BTL_DORRAN_STATE_IDLE);
    }
    EndBtlActorMoveStart(work);
}

static void StartCardAction(BtlDorranWork* work) {
    work->actor.collider.flags &= u16(~COLLIDER_FLAG_PASS_THROUGH);
    work->stateTimer = 0;
    BtlActorSideOf(work)->flags &= ~(BTL_FLAG_DISMISS_SUMMONS | BTL_FLAG_PUSHING_EDGE);
    // While this flag is set TouchColliders does not push the actor out of what it touches, so
    // moves can carry it through opponents.
    work->flags |= BTL_ACTOR_FLAG_PASS_THROUGH;
    StartBtlDorranCardMove(work, ResolveBtlActorMove(work->mainSide));
}

// ---------------------------------------------------------------------------
// The physics tail.

static void CountTapTimers(BtlDorranWork* work, const BtlActorKeys* keys) {
    const u16 p = keys->pressed;
    // Up and down are armed only if left or right was not. This runs after the state handler, so a
    // press cannot count as its own second tap; a timer armed at 13 ends this frame at 12.
    if (!ArmBtlActorTapTimers(&work->tapTimers[0], p, BTL_ACTOR_KEY_LEFT, BTL_ACTOR_KEY_RIGHT, 13))
        ArmBtlActorTapTimers(&work->tapTimers[2], p, BTL_ACTOR_KEY_UP, BTL_ACTOR_KEY_DOWN, 13);
    // The test keeps a timer of 0 from wrapping to 255, which would read as a fresh tap.
    for (u8& t : work->tapTimers)
        if (t) t--;
}

static void TouchColliders(BtlDorranWork* work) {
    BtlObj* a = &work->actor;
    Collider* c = &a->collider;
    // Only this frame's contact pushes: `other` and the push stay from the last one.
    if (!c->colliding || c->otherType == COLLIDER_TYPE_SLIPPERY) return;
    // The platform underfoot touches the actor too. Pushing out of it would shove the rider off,
    // so the contact is just noted.
    if (c->otherType == COLLIDER_TYPE_PLATFORM && (work->flags & BTL_ACTOR_FLAG_ON_PLATFORM)) {
        c->standFlags |= COLLIDER_STAND_OVER_PLATFORM;
        return;
    }
    if (work->flags & BTL_ACTOR_FLAG_PASS_THROUGH) return;
    PushBtlActorOut(a);
}

static void FollowPlatformOrFall(BtlDorranWork* work, BtlWork* side, bool overPlatform, s32 ground) {
    BtlObj* a = &work->actor;
    Collider* c = &a->collider;
    // Rides only if this frame's contact is the platform remembered on the side, not some other
    // collider.
    if ((work->flags & BTL_ACTOR_FLAG_ON_PLATFORM) && side->platform && side->platform.get() == c->other.get())
        RideBtlActorPlatform(work);
    // z grows downwards, so a smaller z is higher up. Stepping off a platform turns the two idle
    // states into airborne ones; a move in progress keeps its state and falls within it.
    if (a->z < ground) {
        side->platform = nullptr;
        if (work->flags & BTL_ACTOR_FLAG_ON_PLATFORM) {
            work->flags &= u16(~BTL_ACTOR_FLAG_ON_PLATFORM);
            if (work->state == BTL_DORRAN_STATE_IDLE) EnterBtlDorranState(work, BTL_DORRAN_STATE_AIRBORNE);
            if (work->state == BTL_DORRAN_STATE_DARK_IDLE) EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_AIRBORNE);
        }
        return;
    }
    if (overPlatform) {
        // Remembered on the step onto the platform, before the flag is set, and not again while
        // the actor stays on it.
        if (!(work->flags & BTL_ACTOR_FLAG_ON_PLATFORM)) RememberBtlActorPlatform(work);
        work->flags |= BTL_ACTOR_FLAG_ON_PLATFORM;
        side->platform = c->other;
    } else {
        work->flags &= u16(~BTL_ACTOR_FLAG_ON_PLATFORM);
        side->platform = nullptr;
    }
    LandBtlActor(work, ground);
    // Only the plain airborne states change by themselves on landing. Moves that leave the ground
    // test for it in their own handlers.
    if (work->state == BTL_DORRAN_STATE_AIRBORNE) EnterBtlDorranState(work, BTL_DORRAN_STATE_LAND);
    if (work->state == BTL_DORRAN_STATE_DARK_AIRBORNE) EnterBtlDorranState(work, BTL_DORRAN_STATE_DARK_LAND);
}

static void UpdatePhysics(BtlDorranWork* work, const BtlActorKeys* keys) {
    BtlObj* a = &work->actor;
    BtlWork* side = BtlActorSideOf(work);
    CountTapTimers(work, keys);
    // A bound actor does not walk, but pushes, falling and knockback still move it.
    if (a->badStatus != BAD_STATUS_BIND) MoveBtlActorByAngle(work, gBtlDorranTraits);
    TouchColliders(work);
    // This flag also skips the clamp at the end. The escape and the limit sleight need both off to
    // leave the arena.
    if (!(a->flags & BTLOBJ_FLAG_IGNORE_BOUNDS)) ApplyBattleBounds(&a->x, &a->y, &a->z, &a->floorZ);
    bool overPlatform;
    const s32 ground = FallBtlActor(work, &overPlatform);
    FollowPlatformOrFall(work, side, overPlatform, ground);
    DecayBtlActorKnockback(work);
    if (!(a->flags & BTLOBJ_FLAG_IGNORE_BOUNDS)) ClampBtlActorToArena(work, keys, side, gBtlDorranTraits);
}

static void RunState(BtlDorranWork* work, const BtlActorKeys* keys) {
    RunBtlActorStateFrame(work, [&] {
        // The dark table is asked first and answers 0 for a state it does not hold, which then
        // goes to the normal handlers.
        if (!RunBtlDorranDarkState(work, keys)) RunBtlDorranState(work, keys);
    });
}

static u8 task_btl_dorran_1(void* p, Task*) {
    BtlDorranWork* work = static_cast<BtlDorranWork*>(p);
    BtlObj* a = &work->actor;
    BtlWork* side = BtlActorSideOf(work);
    // Returning 1 keeps the task alive, idle until it has a card side.
    if (!side) return 1;
    const s16 pointsBefore = gBtlWork->darkPoints;
    const u32 stateBefore = BeginBtlActorFrame(work, gBtlDorranTraits, BreakOffAtBattleEnd);
    const BtlActorKeys keys = ReadBtlActorKeys(a, work->sioKeysA, work->tapTimers);

    // In its first frame the escape goes ahead of any reaction. The state test keeps later frames
    // from starting it again.
    if (work->state != BTL_DORRAN_STATE_ESCAPE && (side->flags & BTL_FLAG_ESCAPED)) {
        EnterBtlDorranState(work, BTL_DORRAN_STATE_ESCAPE);
        a->flags |= BTLOBJ_FLAG_INTANGIBLE | BTLOBJ_FLAG_IGNORE_BOUNDS;
    } else {
        HandleReaction(work, UpdateBtlObjReaction(a));
    }

    // Overrides whatever state was just chosen. No handler runs, but physics still does, so the
    // velocities are zeroed to hold the actor still.
    if (side->flags & BTL_FLAG_FIELD_HIDDEN) {
        if (work->state != BTL_DORRAN_STATE_FIELD_HIDDEN) {
            EndDorranDarkMode(work);
            EnterBtlDorranState(work, BTL_DORRAN_STATE_FIELD_HIDDEN);
        }
        work->flags &= u16(~BTL_DORRAN_FLAG_AFTERIMAGE);
        a->flags &= ~BTLOBJ_FLAG_HURT;
        a->vx = a->vy = 0;
        work->speed = 0;
    } else if (a->flags & BTLOBJ_FLAG_FREEZE_REQUEST) {
        a->flags &= ~BTLOBJ_FLAG_FREEZE_REQUEST;
        EnterBtlDorranFrozen(work);
    } else {
        // Cleared before the handler runs, so a state that wants afterimages must ask for them
        // every frame.
        work->flags &= u16(~BTL_DORRAN_FLAG_AFTERIMAGE);
        RunState(work, &keys);
    }

    UpdatePhysics(work, &keys);
    TaskPoolUpdate(&work->tasks);

    // Completes a card break during a summon flight: HandleCardBroken left the actor hidden, so it
    // is shown, given its animation and put back at its origin after physics has moved it.
    if ((work->state == BTL_DORRAN_STATE_CARD_BROKEN || work->state == BTL_DORRAN_STATE_DARK_CARD_BROKEN) &&
        (work->flags & BTL_ACTOR_FLAG_HIDDEN)) {
        Unhide(work);
        SetBtlDorranAnimation(work, work->state == BTL_DORRAN_STATE_CARD_BROKEN ? 9 : 14, 0);
        ReturnBtlActorToOrigin(work);
    }
    EndBtlActorFrame(work, stateBefore, gBtlDorranTraits);
    if (gBtlWork->darkPoints != pointsBefore) TraceBtlDorran("dark points %d", gBtlWork->darkPoints);
    return 1;
}

// ---------------------------------------------------------------------------
// Drawing and destruction.

void SaveBtlDorranAfterimage(BtlDorranWork* work, BtlDrawInfo* out) {
    const BtlObj* a = &work->actor;
    out->x = a->x;
    out->y = a->y;
    out->z = a->z;
    out->flags = BtlActorFacingLeft(work) ? BTL_DRAW_INFO_FLAG_FACING_LEFT : 0;
    // The whole animation state is kept, not a graphic, so the image can be looked up when drawn.
    // The tile source is kept with it because the live slot will have moved on by then.
    out->anim = work->anim;
    out->tileSrc = work->tiles ? work->tiles->src.get() : nullptr;
    out->scale = gBtlWork->scale;
}

void DrawBtlDorranAfterimage(BtlDorranWork* work, const BtlDrawInfo* info) {
    const u16* gfx = info->anim.frames ? AnimGetGfx(&info->anim) : nullptr;
    if (!gfx || !work->afterimageTiles || !work->palette) return;
    u16 attrs;
    // While a background effect is active its blend settings are left untouched and the image just
    // takes priority bits. Otherwise blending is set up here.
    if (BgFxIsActive()) {
        attrs = GetBattleSpritePriorityFlags(work->actor.y);
    } else {
        gBldCnt = 0x0F10;
        SetBlendAlpha(6, 12);
        attrs = 0x804;
    }
    ObjAffine* affine = nullptr;
    // The graphics face left. At scale 256 a left-facing image needs nothing and a right-facing
    // one just the flip bit; other scales take an affine matrix, mirrored by a negative x scale.
    if (info->flags & BTL_DRAW_INFO_FLAG_FACING_LEFT) {
        if (info->scale != 256) affine = AllocObjAffine(0, info->scale, info->scale, info->scale >= 256);
    } else if (info->scale == 256) {
        attrs |= SPRITE_FLAG_HFLIP;
    } else {
        const s32 s = gBtlWork->scale;
        affine = AllocObjAffine(0, -s, s, s >= 256);
    }
    s16 sx, sy;
    WorldToScreen(&sx, &sy, info->x, info->y, info->z);
    // The old pose's tiles go into the afterimages' own slot, so the live sprite's tiles stay as
    // they are.
    SetObjTileSource(work->afterimageTiles, info->tileSrc);
    DrawSprite(sx, sy, gfx, work->afterimageTiles, work->palette, affine, attrs, 0xFFF0);
}

static void task_btl_dorran_2(void* p) {
    BtlDorranWork* work = static_cast<BtlDorranWork*>(p);
    BtlObj* a = &work->actor;
    const BtlWork* side = BtlActorSideOf(work);
    if (!side || (work->flags & BTL_ACTOR_FLAG_HIDDEN)) return;
    // Returning here also skips the snapshots and the child tasks, so the trail holds poses from
    // drawn frames.
    if (BtlActorBlinkedOut(side, work->mainSide)) return;
    u16 flags = 0;
    ObjAffine* affine = GetBtlActorSpriteAffine(BtlActorFacingLeft(work), work->scaleX, work->scaleY, &flags);
    const u16 priority = GetBtlActorSpritePriority(work);
    StepBtlActorHitFlash(a, work->palette, &work->flags, PaletteSource(work));
    DrawBtlActorSprite(a, work->gfx, work->tiles, work->palette, affine, flags, priority);
    if (work->flags & BTL_DORRAN_FLAG_AFTERIMAGE) {
        // One image is drawn per frame, alternating between two ages, so a single tile slot shows
        // two. The history has not been shifted yet: slot 3 is the pose of four draws ago, slot 6
        // of seven.
        DrawBtlDorranAfterimage(work, &work->drawInfo[(work->drawCount & 1) ? 6 : 3]);
        work->drawCount++;
    }
    // Copies from the oldest down, so each snapshot is moved before it is overwritten.
    for (int i = 6; i > 0; i--) work->drawInfo[i] = work->drawInfo[i - 1];
    SaveBtlDorranAfterimage(work, &work->drawInfo[0]);
    TaskPoolDraw(&work->tasks);
}

static void task_btl_dorran_3(void* p) {
    BtlDorranWork* work = static_cast<BtlDorranWork*>(p);
    BtlObj* a = &work->actor;
    // Carries the HP over to the field. After a game over the maximum is stored in place of the
    // defeated actor's HP.
    if (gBtlWork) gGameState.hp = gBtlWork->phase == BTL_PHASE_GAME_OVER ? gGameState.progression.maxHp : a->hp;
    // This slot is the actor's own, so it is released here; `tiles` is borrowed from the side and
    // is not.
    if (work->afterimageTiles) ReleaseObjTiles(work->afterimageTiles);
    work->afterimageTiles = nullptr;
    ReleaseBtlActorBody(work);
}

extern const TaskDesc gTaskDescBtlDorran = {"task_btl_dorran", task_btl_dorran_0, task_btl_dorran_1,
                                            task_btl_dorran_2, task_btl_dorran_3, sizeof(BtlDorranWork)};
