// The player's battle actor: creation, the frame (battle end, level-up,
// enemy-card statuses, keys, escape, reaction, state, physics, animation),
// the card action with its move table, drawing and destruction.
#include "btl/btl_keldan.h"

#include <cstdarg>

#include "btl/btl_collider.h"
#include "btl/btl_effect.h"
#include "btl/btl_frd.h"
#include "btl/btl_obj.h"
#include "btl/btl_smn.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "btl_keldan_anims.h"
#include "fade.h"
#include "game_state.h"
#include "lib/m4a.h"
#include "port/port.h"
#include "sprite.h"

// Runs the player's body in battle through four task callbacks: one fills the work struct and ties
// the body to its battle side, one runs a frame, one draws and one releases. A frame reads the
// keys, applies a forced escape, handles the hit reaction, runs the current state, then moves the
// body and its child tasks. Each step may replace the state that the next one sees, so their order
// matters. A card action arrives as a reaction; the move table turns it into a state and leaves
// its parameters in work fields such as variant, breakAnim and comboCount.
#define KELDAN_PALETTE_BYTES 32

void TraceBtlKeldan(const char* format, ...) {
    va_list args;
    va_start(args, format);
    TraceBtlActorV(gBtlKeldanTraits.traceName, format, args);
    va_end(args);
}

// ---------------------------------------------------------------------------
// Small helpers shared by the actor's files.

u8 BtlKeldanFacingLeft(const BtlKeldanWork* work) { return BtlActorFacingLeft(work); }
u8 BtlKeldanInAir(const BtlKeldanWork* work) { return BtlActorInAir(work); }
void EnterBtlKeldanState(BtlKeldanWork* work, u32 state) { EnterBtlActorStateOf(work, state); }
void HoldBtlKeldanStateTimer() { HoldBtlActorStateTimer<BtlKeldanWork>(); }

void SetBtlKeldanState(BtlKeldanWork* work, u32 state) {
    EnterBtlKeldanState(work, state);
    ClearBtlObjActionFlags(&work->actor);
}

// Writes the state directly instead of through EnterBtlKeldanState, so the counters keep running
// across the change; the action flags are cleared all the same.
void SetBtlKeldanStateNoReset(BtlKeldanWork* work, u32 state) {
    work->state = state;
    ClearBtlObjActionFlags(&work->actor);
}

void SetBtlKeldanAnimation(BtlKeldanWork* work, u16 index, u16 flags) {
    // An index past the table leaves the current animation playing instead of reading beyond
    // gKeldanAnims.
    if (index >= KELDAN_ANIM_COUNT) return;
    const KeldanAnimRef& ref = gKeldanAnims[index];
    ChangeBtlActorAnimationOf(work, gKeldanAnimSets[ref.set], ref.animId, flags, gBtlKeldanTraits);
}

void SetBtlKeldanDirAnimation(BtlKeldanWork* work, u16 row, u16 flags) {
    SetBtlActorDirAnimationFrom(work, gKeldanDirSets, KELDAN_DIR_COLUMNS, KELDAN_DIR_ROWS, row, flags,
                                gBtlKeldanTraits);
}

void StartBtlKeldanKnockback(BtlKeldanWork* work) { StartBtlActorKnockbackOf(work, gBtlKeldanTraits); }
BtlObj* PickBtlKeldanTarget(BtlKeldanWork* work) { return PickBtlPlayableTarget(work->mainSide); }
BtlObj* GetBtlKeldanActiveOpponent(BtlKeldanWork* work) { return GetBtlActorActiveOpponent(work->mainSide); }

void FocusBtlKeldanCameraOnTarget(BtlKeldanWork* work) {
    FocusBtlActorCameraOnTarget(&work->actor, work->mainSide, gBtlKeldanTraits);
}

// Follows the effect at the main side's body.
void FocusBtlKeldanCameraOnBgFx(BtlKeldanWork* work) { FocusBtlActorCameraOnBgFx(gBtlWork->actor, work->mainSide); }

void LoadBtlKeldanPalette(BtlKeldanWork* work) {
    // The tiles belong to the battle side and are only borrowed here; without a side the pointer
    // is null.
    work->tiles = BtlActorSideOf(work) ? BtlActorSideOf(work)->tiles.get() : nullptr;
    const u32 src = work->mainSide ? KELDAN_PALETTE_ADDR : KELDAN_OTHER_SIDE_PALETTE_ADDR;
    work->palette = LoadObjPalette(reinterpret_cast<const void*>(uintptr_t(src)), KELDAN_PALETTE_BYTES);
    // A failed load is only logged and leaves the palette null, which is why the draw callback
    // tests it before reading its source.
    if (!work->palette) PortLog("battle: no sprite palette for the player actor");
}

void EnableBtlKeldanPassThrough(BtlKeldanWork* work) { SetBtlActorPassThrough(work, true); }
void DisableBtlKeldanPassThrough(BtlKeldanWork* work) { SetBtlActorPassThrough(work, false); }

// The looping song of the water-spray, heal-all, holy and tornado states.
void StopBtlKeldanLoopingSong(BtlKeldanWork* work) {
    // The song is chosen by the current state, so call this before entering the next one;
    // afterwards the old state is gone and its loop would play on.
    switch (work->state) {
        case BTL_KELDAN_STATE_WATER_SPRAY_FIRE: m4aSongNumStop(590); break;
        case BTL_KELDAN_STATE_HEAL_ALL: m4aSongNumStop(660); break;
        case BTL_KELDAN_STATE_HOLY: m4aSongNumStop(662); break;
        case BTL_KELDAN_STATE_TORNADO: m4aSongNumStop(666); break;
        default: break;
    }
}

// ---------------------------------------------------------------------------
// Creation.

static void task_btl_keldan_0(void* p, const void* argp) {
    BtlKeldanWork* work = static_cast<BtlKeldanWork*>(p);
    const BtlTaskArg* arg = static_cast<const BtlTaskArg*>(argp);
    BtlObj* a = &work->actor;
    *work = BtlKeldanWork{};
    work->flags = 0;
    // With an argument this is a link battle: `side` fixes the starting place and key source,
    // while `mainSide` separately picks whose HP and attack are loaded. Without one, the values
    // come from the saved progression.
    if (arg) {
        work->sioKeysA = arg->side == 0;
        // In 24.8 these are 320 px for side 1, which also faces left, and 192 px for side 0.
        a->x = arg->side == 1 ? 0x14000 : 0xC000;
        if (arg->side == 1) a->flags |= BTLOBJ_FLAG_FACING_LEFT;
        work->mainSide = arg->mainSide ? 1 : 0;
        if (work->mainSide) {
            a->hp = a->maxHp = s16(gGameState.linkMaxHp);
            a->attack = s16(gGameState.linkAp);
        } else {
            a->hp = a->maxHp = s16(gGameState.linkPartnerMaxHp);
            a->attack = s16(gGameState.linkPartnerAp);
        }
    } else {
        work->mainSide = 1;
        work->sioKeysA = 1;
        // 192 px in the tutorial and hum battles, 256 px in the others.
        a->x = (gBtlWork->flags & (BTL_FLAG_TUTORIAL | BTL_FLAG_HUM_BATTLE)) ? 0xC000 : 0x10000;
        a->maxHp = gGameState.progression.maxHp;
        a->attack = gGameState.progression.ap;
        // HP carries over between battles but is capped at the maximum, so maxHp has to be set
        // first: 95 saved against a maximum of 80 starts at 80.
        a->hp = gGameState.hp < a->maxHp ? gGameState.hp : a->maxHp;
    }
    BtlWork* side = BtlActorSideOf(work);
    if (!side) side = gBtlWork;  // a partner without its card side still stands somewhere
    SetUpBtlActorBody(a, side, work->mainSide, 32, BTLOBJ_FLAG_IMMUNE_TERROR);
    // Copied after SetUpBtlActorBody, because up to that call only x has been given a place here.
    side->targetX = a->x;
    side->targetY = a->y;
    side->targetZ = a->z;
    LoadBtlKeldanPalette(work);
    side->actor = a;
    AnimInit(&work->anim, nullptr, nullptr);
    SetBtlKeldanAnimation(work, 1, ANIM_FLAG_LOOP);
    work->state = work->nextState = BTL_KELDAN_STATE_ENTER;
    // 2 is the default break animation; StartBtlKeldanCardMove restores it before each move.
    work->breakAnim = 2;
    work->scaleX = work->scaleY = 256;
    work->groundSongs = GetBtlActorGroundSongs(gBtlKeldanTraits);
    StartBtlActorTasks(&work->tasks, a, "player's");
}

// ---------------------------------------------------------------------------
// The frame.

// The battle ended while a card action ran: break it off and call everything back.
static void BreakOffAtBattleEnd(BtlKeldanWork* work) {
    BtlObj* a = &work->actor;
    // Relies on the enum order: TAKEOFF to RETURN (23 to 26) are the states in which a summon
    // takes the screen. The body must first be put back at its origin, and it then falls from
    // there as AIRBORNE.
    if (work->state >= BTL_KELDAN_STATE_SUMMON_TAKEOFF && work->state <= BTL_KELDAN_STATE_SUMMON_RETURN) {
        ReturnBtlActorToOrigin(work);
        // The draw callback skips a hidden body, so it is made visible again here and its palette
        // reloaded before the next draw.
        if (work->flags & BTL_ACTOR_FLAG_HIDDEN) {
            work->flags &= u16(~BTL_ACTOR_FLAG_HIDDEN);
            LoadBtlKeldanPalette(work);
        }
        EnterBtlKeldanState(work, BTL_KELDAN_STATE_AIRBORNE);
    } else {
        if (work->state == BTL_KELDAN_STATE_WATER_SPRAY_FIRE) m4aSongNumStop(590);
        if (work->state == BTL_KELDAN_STATE_TORNADO) m4aSongNumStop(666);
        EnterBtlKeldanState(work, BTL_KELDAN_STATE_RECOVER);
    }
    ClearBtlObjActionFlags(a);
    ColliderSetDisabled(&a->collider, 0);
    DisableBtlKeldanPassThrough(work);
    a->flags &= ~(BTLOBJ_FLAG_IGNORE_BOUNDS | BTLOBJ_FLAG_HIDE_SHADOW_2 | BTLOBJ_FLAG_NO_BREAK_POP);
    gBtlWork->flags |= BTL_FLAG_STOP_BGFX;
    // StartCardAction clears this flag again when the next card action begins. The side cannot be
    // null here, since the frame returns early without one.
    BtlActorSideOf(work)->flags |= BTL_FLAG_DISMISS_SUMMONS;
}

static BtlActorKeys ReadKeys(BtlKeldanWork* work) {
    BtlActorKeys k = ReadBtlActorKeys(&work->actor, work->sioKeysA, work->tapTimers);
    // The tutorial's locks (alike for both directions, so the confusion swap does not change them).
    const BtlWork* w = gBtlWork;
    if (!(w->flags & BTL_FLAG_TUTORIAL)) return k;
    // Drops every new press, but only A, B and the D-pad from the held keys; other held keys still
    // get through.
    if (w->flags & BTL_FLAG_TUTORIAL_LOCK_ACTOR) {
        k.pressed = 0;
        k.held &= u16(~(BTL_ACTOR_KEY_A | BTL_ACTOR_KEY_B | BTL_ACTOR_KEY_DPAD));
    }
    if (w->flags & BTL_FLAG_TUTORIAL_LOCK_JUMP) k.pressed &= u16(~BTL_ACTOR_KEY_B);
    // Only the presses are dropped. Held directions stay, so walking, which takes the held keys,
    // still works while dodging is locked.
    if (w->flags & BTL_FLAG_TUTORIAL_LOCK_DODGE) k.pressed &= u16(~(BTL_ACTOR_KEY_LEFT | BTL_ACTOR_KEY_RIGHT));
    // A is removed from both sets, unlike B under the jump lock, where a held B still reaches the
    // states.
    if (w->flags & BTL_FLAG_TUTORIAL_LOCK_USE) {
        k.pressed &= u16(~BTL_ACTOR_KEY_A);
        k.held &= u16(~BTL_ACTOR_KEY_A);
    }
    return k;
}

static void HandleCardBroken(BtlKeldanWork* work) {
    BtlObj* a = &work->actor;
    // For a body away on a summon, the flag that holds back the pop is cleared and the pop is
    // created here, after the return to the origin.
    if (work->state >= BTL_KELDAN_STATE_SUMMON_TAKEOFF && work->state <= BTL_KELDAN_STATE_SUMMON_RETURN) {
        ReturnBtlActorToOrigin(work);
        a->flags &= ~BTLOBJ_FLAG_NO_BREAK_POP;
        CreateBtlPopTask(a, BTL_POP_CARD_BREAK);
    }
    // Has to come before the CARD_BROKEN state is entered, as it looks at the state being
    // interrupted.
    StopBtlKeldanLoopingSong(work);
    BtlActorSideOf(work)->flags &= ~BTL_FLAG_ACTOR_MARK;
    ResetBtlActorAfterInterruption(work);
    EnterBtlKeldanState(work, BTL_KELDAN_STATE_CARD_BROKEN);
}

static void HandleHazard(BtlKeldanWork* work) {
    StopBtlKeldanLoopingSong(work);
    // The background effect is left alone while the opponent's card action runs, since it may
    // belong to that action.
    if (!(gBtlWork->flags & BTL_FLAG_OPPONENT_CARD_ACTION)) gBtlWork->flags |= BTL_FLAG_STOP_BGFX;
    SetBattleZoom(12, 256, gBtlWork->x2, gBtlWork->y2);
    ResetBtlActorAfterInterruption(work);
    EnterBtlKeldanState(work, BTL_KELDAN_STATE_HAZARD);
}

// Declared early because the reaction handler starts card actions, while the move tables they need
// come further down.
static void StartCardAction(BtlKeldanWork* work);

static void HandleReaction(BtlKeldanWork* work, s32 r) {
    BtlObj* a = &work->actor;
    switch (r) {
        case BTL_REACTION_HURT:
            work->speed = 0;
            EnterBtlKeldanState(work, BTL_KELDAN_STATE_HURT);
            break;
        case BTL_REACTION_HEALED: HealBtlActor(work); break;
        case BTL_REACTION_DEFEATED:
        case BTL_REACTION_GRAVITY_DEFEATED:
            DefeatBtlActor(work, BTL_KELDAN_STATE_REVIVE, BTL_KELDAN_STATE_DEFEATED);
            break;
        case BTL_REACTION_CARD_BROKEN: HandleCardBroken(work); break;
        case BTL_REACTION_CARD_ACTION: StartCardAction(work); break;
        case BTL_REACTION_STUNNED:
            // The knockback starts first and the walking speed is cleared after it. The warp case
            // below stuns without any knockback.
            StartBtlKeldanKnockback(work);
            work->speed = 0;
            EnterBtlKeldanState(work, BTL_KELDAN_STATE_STUNNED);
            break;
        case BTL_REACTION_GRAVITY:
            work->speed = 0;
            EnterBtlKeldanState(work, BTL_KELDAN_STATE_GRAVITY_SQUASH);
            break;
        case BTL_REACTION_HAZARD: HandleHazard(work); break;
        case BTL_REACTION_STOPPED: StopBtlActor(work, BTL_KELDAN_STATE_STOPPED); break;
        case BTL_REACTION_WARPED:
            FadeStartIn(2, 20);
            gBtlWork->hitStop = 15;
            // A body that is already stunned keeps its remaining time; only a fresh stun gets the
            // full 360.
            if (a->badStatus != BAD_STATUS_STUN) {
                a->badStatus = BAD_STATUS_STUN;
                a->badStatusTimer = 360;
            }
            work->speed = 0;
            EnterBtlKeldanState(work, BTL_KELDAN_STATE_STUNNED);
            break;
        default: break;
    }
}

// ---------------------------------------------------------------------------
// The card action and the move table.

#define MOVE_STOCK_SEQUENCE 145
#define MOVE_SLOTS 6

// Spells by catalog order 171, 181, ... 231: fire, blizzard, thunder, cure, gravity, stop, aero.
struct SpellMove {
    // The move id for one card. Two or three like cards arrive as a packed key instead and use the
    // same row with tier 1 or 2.
    s32 single;
    u32 state;
    s8 breakAnim[3];  // by tier; -1 keeps the default
};
// The row order matters, because packed keys index it by (number - 171) / 10: 171 gives row 0 and
// 201 gives row 3, cure.
static const SpellMove sSpellMoves[7] = {
    {19, BTL_KELDAN_STATE_FIRE, {1, 2, 3}},    {20, BTL_KELDAN_STATE_BLIZZARD, {1, 2, 3}},
    {21, BTL_KELDAN_STATE_THUNDER, {1, 2, 3}}, {22, BTL_KELDAN_STATE_CURE, {0, 0, 0}},
    {23, BTL_KELDAN_STATE_GRAVITY, {1, 2, 3}}, {24, BTL_KELDAN_STATE_STOP, {1, 2, 3}},
    {25, BTL_KELDAN_STATE_AERO, {-1, 2, 2}},
};

// Friends and summons by catalog order 241, 251, ... 371.
struct SummonMove {
    s32 single;
    const TaskDesc* desc;
    // Chooses SUMMON_TAKEOFF, where the body leaves the field, over plain SUMMON, where it stays.
    u8 takesScreen;
    u8 fairy;
};
// Keep the order: packed keys index it by (number - 241) / 10, so 371 gives row 13, and moves 122,
// 128 and 129 use rows 0, 4 and 8 directly.
static const SummonMove sSummonMoves[14] = {
    {28, &gTaskDescFrdQuillan, 0, 0},  {27, &gTaskDescFrdTumbrel, 0, 0},  {29, &gTaskDescSmnMahrex, 1, 0},
    {30, &gTaskDescSmnDjarro, 1, 0},   {31, &gTaskDescSmnFawnlet, 0, 0},  {32, &gTaskDescSmnFlapwing, 1, 0},
    {33, &gTaskDescSmnFiz, 0, 1},      {34, &gTaskDescSmnEmberlin, 0, 0}, {35, &gTaskDescSmnRavik, 1, 0},
    {40, &gTaskDescFrdRashadel, 0, 0}, {41, &gTaskDescFrdLirienne, 0, 0}, {42, &gTaskDescFrdGrimsby, 0, 0},
    {43, &gTaskDescFrdLark, 0, 0},     {44, &gTaskDescFrdGrawl, 0, 0},
};

// Weapon moves: speed class and break animation (-1 keeps the default 2).
static const s8 sWeaponSwingSpeeds[18] = {2, 0, 3, 1, 2, 2, 0, 1, 3, 3, 4, 1, 1, 2, 3, 2, 0, 1};
static const s8 sWeaponBreakAnims[18] = {-1, 3, 1, -1, 0, 1, -1, 1, 1, -1, 1, -1, 3, -1, 1, -1, 0, 3};

// Raid kinds by move.
static s32 RaidKind(s32 move) {
    // The kinds do not follow the move numbers (115 is 6 but 114 is 7), so they cannot be
    // computed. The -1 also serves as the test for a move that is not a raid.
    switch (move) {
        case 100: return 0;
        case 113: return 1;
        case 116: return 2;
        case 117: return 3;
        case 118: return 4;
        case 119: return 5;
        case 115: return 6;
        case 114: return 7;
        default: return -1;
    }
}

struct SleightMove {
    s32 move;
    u32 state;
    s8 breakAnim;
};
// clang-format off
static const SleightMove sSleightMoves[] = {
    {101, BTL_KELDAN_STATE_LEAP_STRIKE, -1},     {102, BTL_KELDAN_STATE_MULTI_SLASH, -1},
    {103, BTL_KELDAN_STATE_HOVER_SHOT, 3},       {104, BTL_KELDAN_STATE_CENTRE_BLAST, 3},
    {105, BTL_KELDAN_STATE_SLIDE_DASH, -1},      {106, BTL_KELDAN_STATE_STUN_BLAST, -1},
    {107, BTL_KELDAN_STATE_VOIDSEVER, -1},       {108, BTL_KELDAN_STATE_WARP, -1},
    {109, BTL_KELDAN_STATE_BLINKFLUX, -1},       {110, BTL_KELDAN_STATE_TERROR, -1},
    {111, BTL_KELDAN_STATE_CONFUSE, -1},         {120, BTL_KELDAN_STATE_WATER_SPRAY, -1},
    {121, BTL_KELDAN_STATE_HOLY, -1},            {124, BTL_KELDAN_STATE_HEAL_ALL, -1},
    {125, BTL_KELDAN_STATE_FIRE_BURST, -1},      {126, BTL_KELDAN_STATE_FIRE_EXPLOSION, -1},
    {127, BTL_KELDAN_STATE_SHOCKWAVE, -1},       {130, BTL_KELDAN_STATE_HOMING_FIRE, -1},
    {131, BTL_KELDAN_STATE_HOMING_BLIZZARD, -1}, {132, BTL_KELDAN_STATE_SYNC, -1},
    {133, BTL_KELDAN_STATE_BIND, -1},            {134, BTL_KELDAN_STATE_TORNADO, -1},
    {135, BTL_KELDAN_STATE_QUAKE, -1},           {136, BTL_KELDAN_STATE_TELEPORT, -1},
};
// clang-format on

static void StartSummonMove(BtlKeldanWork* work, const SummonMove& m, u8 tier) {
    work->summonDesc = m.desc;
    // Tiers 0 to 2 stand for one, two or three like cards; 3 is passed only by moves 122, 128 and
    // 129.
    work->variant[0] = tier;
    if (m.fairy) work->breakAnim = 1;
    EnterBtlKeldanState(work, m.takesScreen ? BTL_KELDAN_STATE_SUMMON_TAKEOFF : BTL_KELDAN_STATE_SUMMON);
}

static void StartSpellMove(BtlKeldanWork* work, const SpellMove& m, u8 tier) {
    work->variant[0] = tier;
    // The array has three entries, so the tier must be 0 to 2; the summons' tier 3 must not be
    // passed here.
    if (m.breakAnim[tier] >= 0) work->breakAnim = u8(m.breakAnim[tier]);
    EnterBtlKeldanState(work, m.state);
}

// Returns 1 once a state has been entered, or 0 with the work untouched when no row fits. The move
// is either a small id or a packed key of up to three catalog numbers.
static u8 StartBtlKeldanMove(BtlKeldanWork* work, s32 move) {
    // Packed keys for two or three cards have the top bit set and are negative as s32. The
    // unsigned copy makes the shift by 30 give a plain count.
    const u32 m = u32(move);
    if (move >= 0 && move <= 17) {
        work->lockbrand = u8(move);
        work->swingSpeed = u8(sWeaponSwingSpeeds[move]);
        if (sWeaponBreakAnims[move] >= 0) work->breakAnim = u8(sWeaponBreakAnims[move]);
        StartBtlKeldanCombo(work);
        return 1;
    }
    for (const SpellMove& s : sSpellMoves)
        if (s.single == move) return StartSpellMove(work, s, 0), 1;
    for (const SummonMove& s : sSummonMoves)
        if (s.single == move) return StartSummonMove(work, s, 0), 1;
    if (move >= 47 && move <= 53) {
        // Items 47 to 53 become variants 0 to 6.
        work->variant[0] = u8(move - 47);
        work->breakAnim = 0;
        EnterBtlKeldanState(work, BTL_KELDAN_STATE_ITEM);
        return 1;
    }
    if (RaidKind(move) >= 0) {
        work->variant[0] = u8(RaidKind(move));
        EnterBtlKeldanState(work, BTL_KELDAN_STATE_RAID);
        return 1;
    }
    for (const SleightMove& s : sSleightMoves) {
        if (s.move != move) continue;
        if (s.breakAnim >= 0) work->breakAnim = u8(s.breakAnim);
        EnterBtlKeldanState(work, s.state);
        // The extra values here and for move 102 are written after the state is entered, so that
        // nothing done on entry can overwrite them.
        if (move == 101) work->comboCount = 2;
        if (move == 102) {
            work->nextState = BTL_KELDAN_STATE_MULTI_SLASH_FINISH;
            work->comboCount = 8;
        }
        return 1;
    }
    if (move == 122) return StartSummonMove(work, sSummonMoves[0], 3), 1;
    if (move == 128) return StartSummonMove(work, sSummonMoves[4], 3), 1;
    if (move == 129) return StartSummonMove(work, sSummonMoves[8], 3), 1;
    // Decodes to a count of 3 with catalog number 1 three times. The general code below would turn
    // it down, since 1 lies under both of its ranges.
    if (m == 0xC0100401u) {
        work->comboCount = 0;
        EnterBtlKeldanState(work, BTL_KELDAN_STATE_DASH_CHAIN);
        return 1;
    }
    // Pairs and triples of like cards: the packed key of one catalog number.
    const u32 count = m >> 30, c0 = m & 0x3FF, c1 = (m >> 10) & 0x3FF, c2 = (m >> 20) & 0x3FF;
    // A pair must leave the third number 0. Key 0x8002D4B5 has count 2 and 181 twice, so it
    // becomes tier 1 of spell row (181 - 171) / 10 = 1, blizzard.
    const bool pair = count == 2 && c0 == c1 && c2 == 0, triple = count == 3 && c0 == c1 && c1 == c2;
    // Only numbers ending in 1 head a row. Without this test 185 would be rounded down by the
    // division and cast the spell of 181.
    if ((pair || triple) && c0 % 10 == 1) {
        const u8 tier = pair ? 1 : 2;
        if (c0 >= 171 && c0 <= 231) return StartSpellMove(work, sSpellMoves[(c0 - 171) / 10], tier), 1;
        if (c0 >= 241 && c0 <= 371) return StartSummonMove(work, sSummonMoves[(c0 - 241) / 10], tier), 1;
    }
    return 0;
}

void StartBtlKeldanCardMove(BtlKeldanWork* work, s32 move) {
    BtlObj* a = &work->actor;
    // Set before the table is consulted, because rows holding -1 leave the value as it is and
    // would otherwise inherit the previous move's.
    work->breakAnim = 2;
    TraceBtlKeldan("card action move %d at %d, %d px", move, a->x >> 8, a->y >> 8);
    // The stock sequence id skips the table altogether. It and unmatched moves fall back to IDLE
    // through SetBtlKeldanState, which also clears the action flags so the action does not linger.
    if (move == MOVE_STOCK_SEQUENCE || !StartBtlKeldanMove(work, move)) SetBtlKeldanState(work, BTL_KELDAN_STATE_IDLE);
    EndBtlActorMoveStart(work);
}

static void StartCardAction(BtlKeldanWork* work) {
    // Cleared before the move starts, so that a dismissal left from an earlier action does not hit
    // the summon this one may create.
    BtlActorSideOf(work)->flags &= ~(BTL_FLAG_DISMISS_SUMMONS | BTL_FLAG_PUSHING_EDGE);
    work->flags |= BTL_ACTOR_FLAG_PASS_THROUGH;
    StartBtlKeldanCardMove(work, ResolveBtlActorMove(work->mainSide));
}

// ---------------------------------------------------------------------------

static void RunState(BtlKeldanWork* work, const BtlActorKeys* keys) {
    RunBtlActorStateFrame(work, [&] {
        // Exactly one handler runs per frame. The magic and sleight handlers return 1 when the
        // state is theirs, and RunBtlKeldanState takes whatever is left, so a new state must be
        // claimed by one of them or handled there.
        if (work->state == BTL_KELDAN_STATE_COMBO)
            UpdateBtlKeldanCombo(work);
        else if (!RunBtlKeldanMagicState(work, keys) && !RunBtlKeldanSleightState(work, keys))
            RunBtlKeldanState(work, keys);
    });
}

static u8 task_btl_keldan_1(void* p, Task*) {
    BtlKeldanWork* work = static_cast<BtlKeldanWork*>(p);
    BtlObj* a = &work->actor;
    BtlWork* side = BtlActorSideOf(work);
    if (!side) return 1;
    // The state at the start of the frame is kept for EndBtlActorFrame, which needs it after the
    // steps below may have changed the state.
    const u32 stateBefore = BeginBtlActorFrame(work, gBtlKeldanTraits, BreakOffAtBattleEnd);
    const BtlActorKeys keys = ReadKeys(work);

    // The state test makes the entry happen once; otherwise ESCAPE would restart its counters
    // every frame while the side's flag is set.
    if ((side->flags & BTL_FLAG_ESCAPED) && work->state != BTL_KELDAN_STATE_ESCAPE) {
        EnterBtlKeldanState(work, BTL_KELDAN_STATE_ESCAPE);
        a->flags |= BTLOBJ_FLAG_INTANGIBLE | BTLOBJ_FLAG_IGNORE_BOUNDS;
    } else {
        side->flags &= ~BTL_FLAG_RELOAD_READY;
    }

    // A reaction can replace the ESCAPE state just entered; while the side's flag lasts, the test
    // above puts it back on the next frame.
    HandleReaction(work, UpdateBtlObjReaction(a));

    // While the field is hidden the state is forced anew each frame and its handler is not run;
    // speeds are zeroed because the physics step below still happens.
    if (side->flags & BTL_FLAG_FIELD_HIDDEN) {
        EnterBtlKeldanState(work, BTL_KELDAN_STATE_FIELD_HIDDEN);
        a->flags &= ~BTLOBJ_FLAG_HURT;
        a->vx = a->vy = 0;
        work->speed = 0;
    } else if (a->flags & BTLOBJ_FLAG_FREEZE_REQUEST) {
        // The request is consumed here, so FROZEN is entered once per request and has its first
        // frame right away.
        a->flags &= ~BTLOBJ_FLAG_FREEZE_REQUEST;
        a->flags |= BTLOBJ_FLAG_INTANGIBLE | BTLOBJ_FLAG_CARD_USE_BLOCKED;
        work->speed = 0;
        work->flags |= BTL_ACTOR_FLAG_HIDDEN;
        EnterBtlKeldanState(work, BTL_KELDAN_STATE_FROZEN);
        RunState(work, &keys);
    } else {
        RunState(work, &keys);
    }

    // Runs after the state, so speeds the state has just set move the body in the same frame.
    UpdateBtlKeldanPhysics(work, &keys);
    TaskPoolUpdate(&work->tasks);

    // Handles a card break that caught the body hidden. Clearing the flag makes this run once, and
    // coming after the physics step keeps this frame's movement from shifting the body off its
    // origin.
    if (work->state == BTL_KELDAN_STATE_CARD_BROKEN && (work->flags & BTL_ACTOR_FLAG_HIDDEN)) {
        work->flags &= u16(~BTL_ACTOR_FLAG_HIDDEN);
        LoadBtlKeldanPalette(work);
        // The break animations lie in a row from index 47, so the default breakAnim of 2 plays 49.
        SetBtlKeldanAnimation(work, u16(47 + work->breakAnim), 0);
        ReturnBtlActorToOrigin(work);
    }
    EndBtlActorFrame(work, stateBefore, gBtlKeldanTraits);
    return 1;
}

// ---------------------------------------------------------------------------
// Drawing and destruction.

static void task_btl_keldan_2(void* p) {
    BtlKeldanWork* work = static_cast<BtlKeldanWork*>(p);
    BtlObj* a = &work->actor;
    const BtlWork* side = BtlActorSideOf(work);
    if (!side || (work->flags & BTL_ACTOR_FLAG_HIDDEN)) return;
    u16 flags = 0;
    ObjAffine* affine = GetBtlActorSpriteAffine(BtlKeldanFacingLeft(work), work->scaleX, work->scaleY, &flags);
    const u16 priority = GetBtlActorSpritePriority(work);
    // Stepped before the blink test, so the hit flash keeps its timing on frames when the sprite
    // is not drawn.
    StepBtlActorHitFlash(a, work->palette, &work->flags, work->palette ? work->palette->src.get() : nullptr);
    if (BtlActorBlinkedOut(side, work->mainSide)) return;  // the blink skips the sprite and its pool
    DrawBtlActorSprite(a, work->gfx, work->tiles, work->palette, affine, flags, priority);
    TaskPoolDraw(&work->tasks);
}

static void task_btl_keldan_3(void* p) {
    BtlKeldanWork* work = static_cast<BtlKeldanWork*>(p);
    BtlObj* a = &work->actor;
    m4aSongNumStop(590);
    // Versus battles leave the saved HP alone. After a game over full HP is stored; otherwise the
    // body's HP is kept for the next battle, and it must be read before the body is released
    // below.
    if (gBtlWork && !(gBtlWork->flags & BTL_FLAG_VS_BATTLE))
        gGameState.hp = gBtlWork->phase == BTL_PHASE_GAME_OVER ? gGameState.progression.maxHp : a->hp;
    ReleaseBtlActorBody(work);
}

extern const TaskDesc gTaskDescBtlKeldan = {"task_btl_keldan", task_btl_keldan_0, task_btl_keldan_1,
                                            task_btl_keldan_2, task_btl_keldan_3, sizeof(BtlKeldanWork)};
