// The battle's referee, run once a frame before the actors move: the aim
// point and gravity, the card keys, one enemy's card, the HUD pool, the card
// battle's signals turned into actions of the right bodies, and the phases
// from the intro to victory or defeat.
#include "btl/btl_phase.h"

#include <cstdint>

#include "btl/btl_effect.h"
#include "btl/btl_hud.h"
#include "btl/btl_hud_tasks.h"
#include "btl/btl_obj.h"
#include "btl/btl_start.h"
#include "btl/btl_work.h"
#include "btl/pickup_card.h"
#include "btl/prize_card.h"
#include "card/boss_card.h"
#include "card/card_battle.h"
#include "card/card_request.h"
#include "card/card_sleight.h"
#include "card/enemy_card.h"
#include "card/level_up.h"
#include "card/premire_chance.h"
#include "engine_regs.h"
#include "fade.h"
#include "fade_mosaic.h"
#include "game_state.h"
#include "gba/divide.h"
#include "gba/io_reg.h"
#include "key.h"
#include "lib/m4a.h"
#include "main.h"
#include "mode.h"
#include "mode_table.h"
#include "port/harness.h"
#include "port/input.h"
#include "port/port.h"
#include "random.h"

// Each frame the aim and gravity are set, keys become requests, and the HUD pool runs the card
// battle tasks, which answer with break and start signals in the battle's flags. Those signals are
// passed to the bodies as pending bits, which the bodies' reactions consume later. Then the
// outcome is latched and the current phase takes one step. The shared state is the battle work
// block plus a second one for a card-playing opponent; phaseStep counts progress inside a phase
// and must be reset whenever the phase changes.
#define GRAVITY_NORMAL 66
#define GRAVITY_LOW 38
#define UC_EFFECT_LOW_GRAVITY 53
#define UC_EFFECT_WANDERING_AIM 19
#define WANDER_PERIOD 30
#define HOLD_SCROLL_FRAMES 32
#define LIST3_RETURN_FRAMES 15
#define GAME_OVER_FADE_STEP 140
#define GAME_OVER_FADE_FRAMES 100
#define END_FADE_FRAMES 15
#define END_CAMERA_FRAMES 8
#define PHASE_STEP_WAIT 0xFFFF  // END: a roulette or level-up task runs
#define PHASE_STEP_LEFT 0x7FFF  // GAME_OVER and END: the next mode is requested
#define ZOOM_ONE 256
#define ROOM_EFFECT_FRIEND 5
#define TUTORIAL_FLAG_ESCAPE 0x20
// Tasks are known by their description's own name pointer (the same text
// elsewhere is not the same name).
#define INTRO_TASK_NAME (gTaskDescBtlStart.name)
#define ROULETTE_TASK_NAME (gTaskDescPremireChance.name)

// Bodies that cannot play a card now.
constexpr u64 kNoCardUse = BTLOBJ_FLAG_DAMAGE_PENDING | BTLOBJ_FLAG_CARD_USE_BLOCKED | BTLOBJ_FLAG_NEVER_USES_CARDS |
                           BTLOBJ_FLAG_HURT | BTLOBJ_FLAG_STUN_PENDING;

static bool IsTutorial(const BtlWork* w) { return w->flags & BTL_FLAG_TUTORIAL; }
// Tutorials are excluded even if they carry the flag, so code that needs the second side in a
// tutorial has to name that battle itself.
static bool IsHumBattle(const BtlWork* w) { return (w->flags & BTL_FLAG_HUM_BATTLE) && !IsTutorial(w); }

// A failed creation is only logged; the battle goes on without that piece.
static void CreateOrLog(BtlTaskPool pool, const TaskDesc* desc, const void* arg = nullptr) {
    if (!TaskCreate(BtlPool(pool), desc, arg))
        PortLog("battle: could not create %s", desc->name ? desc->name : "a task");
}

static void SetPhase(BtlWork* w, s32 phase) {
    w->phase = phase;
    w->phaseStep = 0;
}

// ---- Enemy card use and the aim point ----------------------------------------------

void RequestEnemyCardUse(BtlObj* body) {
    // This skips the dice and the range test. There is one slot for the request, so the last body
    // to ask in a frame wins, and UpdateEnemyCardUse reads it on the next battle update.
    if (body && !(body->flags & kNoCardUse)) gBtlWork->actor4 = body;
}

static s32 RandomArenaX() {
    const BtlWork* w = gBtlWork;
    // The + 1 makes both borders possible: from 16 to 495 there are 480 values. The shift turns
    // the whole unit into 24.8.
    return (s32(ModU32(GetRandom(), u32(w->xMax - w->xMin + 1))) + w->xMin) << 8;
}
static s32 RandomArenaY() {
    const BtlWork* w = gBtlWork;
    return (s32(ModU32(GetRandom(), u32(w->yMax - w->yMin + 1))) + w->yMin) << 8;
}

// Decides by chance and range whether this enemy asks to play its card. It only leaves a request;
// the card itself is played by UpdateEnemyCardUse.
void TryEnemyCardUse(BtlObj* body) {
    BtlWork* w = gBtlWork;
    if (!body || (body->flags & kNoCardUse)) return;
    // More enemies make each one rarer, so the group keeps about the same pace: interval 100 with
    // three enemies is one chance in 300 for each call.
    u32 chance = u32(body->cardInterval) * w->enemyCount;
    u16 r = GetRandom();
    if (chance == 0 || r % chance != 0) return;  // with no enemy counted nobody plays
    s32 tx, ty;
    if (body->badStatus == BAD_STATUS_CONFUSE) {
        tx = body->confuseTargetX;
        ty = body->confuseTargetY;
        // One time in six a confused enemy judges its range against a random arena point instead
        // of its fixed one.
        if (GetRandom() % 6 == 0) {
            tx = RandomArenaX();
            ty = RandomArenaY();
        }
    } else {
        tx = w->targetX;
        ty = w->targetY;
    }
    // A range of zero means the card needs no aim and can be used from anywhere.
    if (body->attackRangeX != 0) {
        s32 offset = s32(body->attackOffset) << 8;
        s32 c = (body->flags & BTLOBJ_FLAG_FACING_LEFT) ? body->x - offset : body->x + offset;
        s32 rx = s32(body->attackRangeX) << 8, ry = s32(body->attackRangeY) << 8;
        // The window is shifted a little towards larger x. A body at 100 facing right with offset
        // 80 and range 32 has its centre at 180 and accepts targets from 152 to 224.
        if (tx < c - rx + (4 << 8) || tx > c + rx + (12 << 8)) return;
        if (ty < body->y - ry || ty > body->y + ry + (8 << 8)) return;
    }
    w->actor4 = body;
}

// Gives the point an enemy should aim at, with the same confusion rule as TryEnemyCardUse. Each
// call draws anew, so two calls in one frame can differ for a confused body. Unwanted outputs may
// be null.
void GetEnemyTargetPosition(BtlObj* body, s32* x, s32* y, s32* z) {
    const BtlWork* w = gBtlWork;
    s32 tx = w->targetX, ty = w->targetY, tz = w->targetZ;
    if (body && body->badStatus == BAD_STATUS_CONFUSE) {
        tx = body->confuseTargetX;
        ty = body->confuseTargetY;
        tz = body->confuseTargetZ;
        if (GetRandom() % 6 == 0) {
            tx = RandomArenaX();
            ty = RandomArenaY();
            tz = 0;
        }
    }
    if (x) *x = tx;
    if (y) *y = ty;
    if (z) *z = tz;
}

void UpdateEnemyCardUse() {
    BtlWork* w = gBtlWork;
    constexpr u64 kBusy = BTL_FLAG_OPPONENT_CARD_ACTION | BTL_FLAG_CARD_BREAK | BTL_FLAG_OPPONENT_CARD_BUSY;
    BtlObj* body = w->actor4;
    // The body is checked again because it may have been hit since it asked. A request that fails
    // here is not kept, since UpdateBattleState empties the slot right after the keys are read.
    if ((w->flags & kBusy) || !body || (body->flags & kNoCardUse)) return;
    // UseEnemyCard receives only the kind, so this records which body plays; HandlePlayStart and
    // HandleCardBreak send their signal to it.
    w->actor3 = body;
    UseEnemyCard(u16(body->kind));
}

// Ends a play from outside the phase steps and lets both sides act again.
void EndCardPlay() {
    BtlWork* w = gBtlWork;
    w->phase = BTL_PHASE_IDLE;
    w->flags &= ~(BTL_FLAG_PLAYER_CARD_ACTION | BTL_FLAG_OPPONENT_CARD_ACTION);
    // During a card break the end of the play is not announced.
    if (!(w->flags & BTL_FLAG_CARD_BREAK)) w->flags |= BTL_FLAG_CARD_PLAY_ENDED;
}

// ---- Gimmick cards ---------------------------------------------------------------

void DropGimmickCard(u8 index, s32 x, s32 y, s32 z) {
    if (index >= GIMMICK_CARD_COUNT) return;
    // The task takes whole units, so the 24.8 fraction is dropped.
    CreateGimmickCardTask(BtlPool(BTL_POOL_ACTORS), s16(x >> 8), s16(y >> 8), s16(z >> 8),
                          u16(GIMMICK_CARD_FIRST + index));
}

void SetGimmickTarget(s32 x, s32 y, s32 z) {
    gBtlWork->gimmickX = x;
    gBtlWork->gimmickY = y;
    gBtlWork->gimmickZ = z;
}

void SetGimmickFlag(u8 index) {
    // Each gimmick card has one bit, so setting it twice before it is consumed counts once.
    if (index < GIMMICK_CARD_COUNT) gBtlWork->gimmickFlags |= u8(1 << index);
}

// Returns 1 once for a flag that was set and clears it; a second call returns 0 until it is set
// again.
u8 ConsumeGimmickFlag(u8 index) {
    if (index >= GIMMICK_CARD_COUNT || !(gBtlWork->gimmickFlags & (1 << index))) return 0;
    gBtlWork->gimmickFlags &= u8(~(1 << index));
    return 1;
}

void SetBattleActorPosition(s32 x, s32 y, s32 z) {
    if (BtlObj* body = gBtlWork->actor) {
        body->x = x;
        body->y = y;
        body->z = z;
    }
}

// ---- Card keys -------------------------------------------------------------------

// Holding one shoulder key alone scrolls one card a frame after 32 frames.
static void HoldScroll(BtlWork* w, u16 held, u8 reloadSelected, void (*next)(), void (*prev)()) {
    // On the reload card the counts restart, so holding a key stops there instead of running past
    // it.
    if (reloadSelected) {
        w->lHeldFrames = w->rHeldFrames = 0;
        return;
    }
    bool l = held & L_BUTTON, r = held & R_BUTTON;
    // The count stops at 255. If it wrapped to 0, a long hold would stop scrolling for another 32
    // frames. Pressing both keys resets both counts.
    w->lHeldFrames = l && !r ? u8(w->lHeldFrames < 255 ? w->lHeldFrames + 1 : 255) : 0;
    w->rHeldFrames = r && !l ? u8(w->rHeldFrames < 255 ? w->rHeldFrames + 1 : 255) : 0;
    // The test is greater than 32, so the first automatic step comes on the 33rd frame of holding.
    if (w->lHeldFrames > HOLD_SCROLL_FRAMES) next();
    if (w->rHeldFrames > HOLD_SCROLL_FRAMES) prev();
}

// The busy flags are read from the block that is passed in, the body from whichever side wants to
// play. A missing body does not block.
static bool CardUseBlocked(const BtlWork* w, const BtlObj* body, u64 busyFlags) {
    constexpr u64 kBodyBlocked = BTLOBJ_FLAG_CARD_USE_BLOCKED | BTLOBJ_FLAG_DAMAGE_PENDING;
    return (body && (body->flags & kBodyBlocked)) || (w->flags & busyFlags);
}

// Reading empties the keys, so each press set by the opponent acts once.
static u8 TakeDorranKeys() {
    u8 keys = gBtlWork->dorranKeys;
    gBtlWork->dorranKeys = 0;
    return keys;
}

// Stock and play wait while the opponent's body takes damage, a break shows or a play runs.
static bool DorranCardUseBlocked() {
    constexpr u64 kBusy = BTL_FLAG_OPPONENT_CARD_ACTION | BTL_FLAG_CARD_BREAK | BTL_FLAG_OPPONENT_CARD_BUSY;
    return CardUseBlocked(gBtlWork, gDorranBtlWork->actor, kBusy);
}

static void TraceDorranKeys(u8 keys, const char* what) {
    if (PortHarnessTraceBattle())
        PortLog("trace: frame %u opponent card keys 0x%02x: %s", unsigned(gFrameCounter), unsigned(keys), what);
}

static bool IsFirstStory() { return !(gGameState.flags & GAME_FLAG_DORRAN); }

// The shoulder keys are excluded so that stocking or scrolling with A held does not begin a
// reload.
static bool ReloadChargeKeys(u16 held) {
    return (held & A_BUTTON) && !(held & (L_BUTTON | R_BUTTON)) && IsFirstStory();
}

// Turns the player's keys into requests to the card battle; nothing is played here. The early
// exits come first because they shut out all keys, while the later block only stops stocking and
// using, so cards can still be selected during a play.
void HandleKeldanCardInput() {
    BtlWork* w = gBtlWork;
    if (w->flags & BTL_FLAG_GIMMICK_CARD_FLYING) return;
    if (w->listSwitchTimer > 0) {
        // While the timer runs all card keys are ignored, and the switch is requested on the frame
        // it reaches zero.
        if (--w->listSwitchTimer == 0) RequestSwitchKeldanCardList();
        return;
    }
    u16 held = GetKeysHeld();
    if ((w->flags & BTL_FLAG_RELOAD_READY) && ReloadChargeKeys(held)) SetKeldanReloadCharging();
    if (w->flags & BTL_FLAG_RELOAD_CHARGING) return;
    if (PortTakeUnstock()) RequestKeldanUnstock();
    // The chord reader tells L, R and both together apart, so that stocking does not also move the
    // selection.
    u16 chord = ReadKeyChord(L_BUTTON, R_BUTTON);
    if (chord == R_BUTTON) RequestKeldanPrevCard();
    if (chord == L_BUTTON) RequestKeldanNextCard();
    if (GetKeysPressed() & SELECT_BUTTON) RequestSwitchKeldanCardList();
    HoldScroll(w, held, IsKeldanReloadCardSelected(), RequestKeldanNextCard, RequestKeldanPrevCard);
    constexpr u64 kBusy = BTL_FLAG_PLAYER_CARD_BUSY | BTL_FLAG_CARD_BREAK | BTL_FLAG_PLAYER_CARD_ACTION;
    if (CardUseBlocked(w, w->actor, kBusy)) return;
    if (chord == (L_BUTTON | R_BUTTON)) {
        // The same chord first fills the stock and then, once it holds CARD_STOCK_MAX cards, plays
        // it.
        if (GetKeldanStockCount() < CARD_STOCK_MAX)
            RequestKeldanCardStock();
        else
            RequestKeldanStockUse();
    } else if (GetKeysPressed() & A_BUTTON) {
        RequestKeldanCardUse();
        // A used card of list 3 sends the display back to the main list.
        if (GetKeldanCardListIndex() == CARD_LIST_ENEMY && !IsKeldanSelectionEmpty())
            w->listSwitchTimer = LIST3_RETURN_FRAMES;
    }
}

void HandleDorranAiCardInput() {
    BtlWork* b = gBtlWork;
    BtlWork* d = gDorranBtlWork;
    if (!b || !d) return;
    // Tested before the timer, so a pending list switch waits while a reload charges. Keys are not
    // taken on these early exits and remain for a later frame.
    if (d->flags & BTL_FLAG_RELOAD_CHARGING) return;
    if (d->listSwitchTimer > 0) {
        if (--d->listSwitchTimer == 0) RequestSwitchDorranCardList();
        return;
    }
    u8 keys = TakeDorranKeys();
    // Each request overwrites the side's one slot: the last selection key wins.
    if (keys & DORRAN_KEY_NEXT_CARD) RequestDorranNextCard();
    if (keys & DORRAN_KEY_PREV_CARD) RequestDorranPrevCard();
    if (keys & DORRAN_KEY_SWITCH_LIST) RequestSwitchDorranCardList();
    // The keys are already taken here, so a stock or use key that arrives while blocked is lost,
    // not delayed.
    if (DorranCardUseBlocked()) return;
    if (keys & DORRAN_KEY_STOCK) {
        TraceDorranKeys(keys, "stock");
        if (GetDorranStockCount() < CARD_STOCK_MAX)
            RequestDorranCardStock();
        else
            RequestDorranStockUse();
    }
    if (keys & DORRAN_KEY_USE_CARD) {
        TraceDorranKeys(keys, "use");
        RequestDorranCardUse();
        if (GetDorranCardListIndex() == CARD_LIST_ENEMY && !IsDorranSelectionEmpty())
            d->listSwitchTimer = LIST3_RETURN_FRAMES;
    }
}

// In the tutorial the opponent can only use a card. Its other keys are taken and dropped.
void HandleDorranTutorialCardInput() {
    if (!gBtlWork || !gDorranBtlWork) return;
    u8 keys = TakeDorranKeys();
    if (!(keys & DORRAN_KEY_USE_CARD) || DorranCardUseBlocked()) return;
    TraceDorranKeys(keys, "use");
    RequestDorranCardUse();
}

// The same keys for the second side's cards; no battle mode calls it.
void HandleDorranCardInput() {
    BtlWork* w = gBtlWork;
    BtlWork* d = gDorranBtlWork;
    if (!d || (w->flags & BTL_FLAG_GIMMICK_CARD_FLYING)) return;
    if (d->listSwitchTimer > 0) {
        if (--d->listSwitchTimer == 0) RequestSwitchDorranCardList();
        return;
    }
    if (d->flags & BTL_FLAG_RELOAD_CHARGING) return;
    u16 chord = ReadKeyChord(L_BUTTON, R_BUTTON);
    if (chord == R_BUTTON) RequestDorranPrevCard();
    if (chord == L_BUTTON) RequestDorranNextCard();
    if (GetKeysPressed() & SELECT_BUTTON) RequestSwitchDorranCardList();
    // The hold counts are kept in the second side's block, separate from those of the first side.
    HoldScroll(d, GetKeysHeld(), IsDorranReloadCardSelected(), RequestDorranNextCard, RequestDorranPrevCard);
    constexpr u64 kBusy = BTL_FLAG_OPPONENT_CARD_ACTION | BTL_FLAG_CARD_BREAK | BTL_FLAG_OPPONENT_CARD_BUSY;
    if (CardUseBlocked(w, d->actor, kBusy)) return;
    if (chord == (L_BUTTON | R_BUTTON)) {
        if (GetDorranStockCount() < CARD_STOCK_MAX)
            RequestDorranCardStock();
        else
            RequestDorranStockUse();
    } else if (GetKeysPressed() & A_BUTTON) {
        RequestDorranCardUse();
        if (GetDorranCardListIndex() == CARD_LIST_ENEMY && !IsDorranSelectionEmpty())
            d->listSwitchTimer = LIST3_RETURN_FRAMES;
    }
}

void HandleTutorialCardInput() {
    BtlWork* w = gBtlWork;
    // The flags are copied once, so every lock below is judged on the state at the start of the
    // call.
    u64 f = w->flags;
    u16 held = GetKeysHeld();
    if ((f & BTL_FLAG_RELOAD_READY) && !(f & BTL_FLAG_TUTORIAL_LOCK_USE) && ReloadChargeKeys(held))
        SetKeldanReloadCharging();
    if (f & BTL_FLAG_RELOAD_CHARGING) return;
    PortTakeUnstock();  // read, but the tutorial has no unstock
    u16 chord = ReadKeyChord(L_BUTTON, R_BUTTON);
    // Each kind of input has its own lock, which lets a lesson allow one action at a time.
    // Selecting by press and by holding share one lock.
    if (!(f & BTL_FLAG_TUTORIAL_LOCK_SELECT)) {
        if (chord == R_BUTTON) RequestKeldanPrevCard();
        if (chord == L_BUTTON) RequestKeldanNextCard();
    }
    if ((GetKeysPressed() & SELECT_BUTTON) && !(f & BTL_FLAG_TUTORIAL_LOCK_LIST)) RequestSwitchKeldanCardList();
    if (!(f & BTL_FLAG_TUTORIAL_LOCK_SELECT))
        HoldScroll(w, held, IsKeldanReloadCardSelected(), RequestKeldanNextCard, RequestKeldanPrevCard);
    constexpr u64 kBusy = BTL_FLAG_PLAYER_CARD_BUSY | BTL_FLAG_CARD_BREAK | BTL_FLAG_PLAYER_CARD_ACTION;
    if (CardUseBlocked(w, w->actor, kBusy)) return;
    if (chord == (L_BUTTON | R_BUTTON)) {
        // Filling the stock and playing it are locked separately although both use the same chord.
        if (GetKeldanStockCount() < CARD_STOCK_MAX) {
            if (!(f & BTL_FLAG_TUTORIAL_LOCK_STOCK)) RequestKeldanCardStock();
        } else if (!(f & BTL_FLAG_TUTORIAL_LOCK_STOCK_USE)) {
            RequestKeldanStockUse();
        }
    } else if ((GetKeysPressed() & A_BUTTON) && !(f & BTL_FLAG_TUTORIAL_LOCK_USE)) {
        RequestKeldanCardUse();
    }
}

// ---- The phase steps -------------------------------------------------------------

static bool EscapeGaugeAllowed(const BtlWork* w) {
    u32 id = w->battleId;
    if (w->flags & (BTL_FLAG_BOSS_BATTLE | BTL_FLAG_HUM_BATTLE)) return false;
    if (id == BATTLE_CARD_SOLDIERS || (id >= 122 && id <= 124)) return false;
    if (id >= BATTLE_TUTORIAL_FIRST && id <= BATTLE_TUTORIAL_LAST) return false;
    // In an ordinary battle the gauge also needs the escape bit in the saved progress, or debug
    // bit 0.
    return (gDebugFlags & 1) || (gGameState.progression.tutorialFlags & TUTORIAL_FLAG_ESCAPE);
}

static void SetUpFight(BtlWork* w) {
    // Lifts the block that the pause task set when it was created, so Start works from here on.
    w->flags &= ~BTL_FLAG_PAUSE_DISABLED;
    w->flags |= BTL_FLAG_ENEMY_MOVE_ENABLED;
    CreateOrLog(BTL_POOL_ACTORS, &gTaskDescBtlLockon);
    CreateOrLog(BTL_POOL_HUD, &gTaskDescBtlHpply);
    if (!IsTutorial(w)) CreateOrLog(BTL_POOL_HUD, &gTaskDescBtlHpenm);
    CreateOrLog(BTL_POOL_HUD, &gTaskDescBtlExp);
    if (EscapeGaugeAllowed(w)) CreateOrLog(BTL_POOL_ACTORS, &gTaskDescBtlEscape);
    CreateOrLog(BTL_POOL_HUD, &gTaskDescCardBattleKeldan);
    // Battle 179 is the tutorial against a card-playing opponent.
    if (IsHumBattle(w) || w->battleId == BATTLE_TUTORIAL_FIRST + 1)
        CreateOrLog(BTL_POOL_HUD, &gTaskDescCardBattleDorran);
    // The card battle tasks are created before they are asked to open.
    RequestOpenCards();
    RequestBossCardOpen();
}

// Runs the intro in steps: create the intro task, wait for the fade, exclude palettes, wait for
// the intro, set up the fight, and go idle one frame later.
static void StepStart(BtlWork* w) {
    if (w->phaseStep == 0) {
        w->task = nullptr;
        if (!IsTutorial(w)) {
            // If this fails, or in a tutorial, the task stays null and the wait below is skipped,
            // so the fight starts anyway.
            w->task = TaskCreate(BtlPool(BTL_POOL_HUD), &gTaskDescBtlStart, nullptr);
            if (!w->task) PortLog("battle: could not create %s", INTRO_TASK_NAME);
        }
        w->phaseStep = 1;
    }
    if (FadeIsActive()) return;
    if (w->phaseStep == 1) {
        // One bit stands for one palette slot: a mask of 5 excludes slots 0 and 2. This waits for
        // the end of the opening fade, so those palettes still take part in it.
        for (u32 slot = 0; slot < FADE_SLOT_COUNT; slot++)
            if (u32(w->fadeExcludedPalettes) & (1u << slot)) FadeSetPaletteExcluded(slot, 1);
        w->phaseStep = 2;
    }
    if (w->task && IsTaskActiveNamed(w->task, INTRO_TASK_NAME)) return;
    if (w->phaseStep == 2) {
        w->task = nullptr;
        SetUpFight(w);
        w->phaseStep = 3;
    } else if (w->phaseStep == 3) {
        SetPhase(w, BTL_PHASE_IDLE);
        // This room effect starts the fight with a friend card, 120 units above the player's
        // height at x 256.
        if (gGameState.roomEffect == ROOM_EFFECT_FRIEND)
            if (const BtlObj* body = w->actor) DropFriendCard(256 << 8, body->y, body->z - (120 << 8));
    }
}

static bool AnyBodyInCardAction(const BtlWork* w) {
    if (w->actor && (w->actor->flags & BTLOBJ_FLAG_IN_CARD_ACTION)) return true;
    for (auto* b = static_cast<const BtlObj*>(ListPoolFirst(&w->pool)); b;
         b = static_cast<const BtlObj*>(ListPoolNext(&b->node)))
        if (b->flags & BTLOBJ_FLAG_IN_CARD_ACTION) return true;
    return false;
}

// The play of one side's body: the next move of a stock sequence, or the end.
static void NextMoveOrEnd(BtlWork* w, BtlWork* side, BtlObj* body, u8 moves) {
    // With three moves the sequence goes on while stockMove is 0 to 2 and ends at 3.
    if (side->stockMove >= moves) side->flags &= ~BTL_FLAG_STOCK_SEQUENCE;
    if (side->flags & BTL_FLAG_STOCK_SEQUENCE) {
        // The body starts its next move when its reaction reads this bit; the phase stays in card
        // play meanwhile.
        if (body) body->flags |= BTLOBJ_FLAG_CARD_ACTION_PENDING;
        return;
    }
    w->phase = BTL_PHASE_IDLE;
    w->flags &= ~(BTL_FLAG_PLAYER_CARD_ACTION | BTL_FLAG_OPPONENT_CARD_ACTION | BTL_FLAG_STOCK_SEQUENCE);
    // The opponent keeps the sequence flag in its own block, so it has to be cleared there as
    // well.
    if (side != w) side->flags &= ~BTL_FLAG_STOCK_SEQUENCE;
    if (!(w->flags & BTL_FLAG_CARD_BREAK)) w->flags |= BTL_FLAG_CARD_PLAY_ENDED;
}

static void StepCardPlay(BtlWork* w, bool startedThisFrame) {
    // On the starting frame the body has only the pending bit; the in-action bit comes when its
    // reaction runs. Without this exception the play would look finished before it began.
    if (startedThisFrame || AnyBodyInCardAction(w)) return;
    u8 moves = GetStockMoveCount();
    w->phaseStep = 0;
    BtlWork* d = gDorranBtlWork;
    // In a fight against a card-playing opponent, a play that is not the player's belongs to the
    // second side.
    if ((w->flags & BTL_FLAG_HUM_BATTLE) && !(w->flags & BTL_FLAG_PLAYER_CARD_ACTION) && d)
        NextMoveOrEnd(w, d, d->actor, moves);
    else
        NextMoveOrEnd(w, w, w->actor, moves);
}

// Counts frames in phaseStep: the first call shuts down the fight, call 140 starts the white fade,
// and when the fade is done the next mode is requested once.
static void StepGameOver(BtlWork* w) {
    if (w->phaseStep == PHASE_STEP_LEFT) return;
    if (w->phaseStep == 0) {
        RequestCloseCards();
        RequestBossCardClose();
        w->flags &= ~BTL_FLAG_ENEMY_MOVE_ENABLED;
        w->flags |= BTL_FLAG_CARD_PLAY_ENDED;
        w->actor2 = nullptr;
        w->pendingEnemies = 0;
    }
    w->phaseStep++;
    if (w->phaseStep == GAME_OVER_FADE_STEP) {
        FadeStartOut(FADE_MODE_WHITE, GAME_OVER_FADE_FRAMES);
        FadeLock();
        w->flags |= BTL_FLAG_PAUSE_DISABLED | BTL_FLAG_STOP_BGFX;
        w->hitStop = 100;
    } else if (w->phaseStep > GAME_OVER_FADE_STEP && !FadeIsActive()) {
        m4aMPlayAllStop();
        if (gDebugFlags & 1) {
            ModeRequest(&gModeChkbtl, 0);
        } else {
            // Nothing earned in a lost battle survives.
            gGameState.progression = w->savedProgression;
            gGameState.flags |= GAME_FLAG_BATTLE_NOT_WON;
            u16& friends = gGameState.progression.friendFlags;
            // Losing these battles also takes back certain friends. In battle 158 bit 5 goes, so
            // 0x23 becomes 0x03.
            if (w->battleId == 158) friends &= ~u16(1 << 5);
            if (w->battleId == 166) friends = 0;
            if (w->battleId == 174) friends &= ~u16(3);
            ModeRequest(&gModeContinue, 0);
        }
        w->phaseStep = PHASE_STEP_LEFT;
    }
}

static void StartEndTask(BtlWork* w, const TaskDesc* desc) {
    // The tiles are released before the new task is created.
    ReleaseBattleTiles();
    w->task = TaskCreate(BtlPool(BTL_POOL_HUD), desc, nullptr);
    if (!w->task) PortLog("battle: could not create %s", desc->name);
    w->flags |= BTL_FLAG_PAUSE_DISABLED | BTL_FLAG_FIELD_HIDDEN;
    // Stored in a signed field this becomes -1, which is why StepEnd reads the step back as
    // unsigned.
    w->phaseStep = s16(PHASE_STEP_WAIT);
}

// After the cleanup it shows the roulette first, then the level-ups, then fades to black and
// leaves. Each task sends the step back to 2, where the next thing to show is chosen, so the order
// comes from the tests and not from the step numbers.
static void StepEnd(BtlWork* w) {
    u16 step = u16(w->phaseStep);
    if (step == 0) {
        RequestCloseCards();
        RequestBossCardClose();
        w->flags &= ~BTL_FLAG_ENEMY_MOVE_ENABLED;
        if (w->flags & BTL_FLAG_SUMMON_ACTIVE) {
            w->flags |= BTL_FLAG_DISMISS_SUMMONS;
            FadeToOriginal(FADE_MODE_BLACK, END_CAMERA_FRAMES);
        }
        // Brings the camera back to normal size over eight frames.
        w->zoomScale = ZOOM_ONE;
        w->zoomSteps = END_CAMERA_FRAMES;
        w->zoomX = w->x2;
        w->zoomY = w->y2;
        w->actor2 = nullptr;
        // Ends a running card effect, so gravity and aim are normal again from the next frame.
        w->ucEffect = 0;
        w->flags |= BTL_FLAG_CARD_PLAY_ENDED | BTL_FLAG_VICTORY;
        w->phaseStep = 1;
        return;
    }
    if (step == 1) {
        w->phaseStep = 2;
        return;
    }
    // After an escape the battle does not wait for prizes still lying around.
    bool prizesDone = (w->flags & BTL_FLAG_ESCAPED) || w->prizeCount == 0;
    if (BgFxIsActive() || (w->flags & BTL_FLAG_BOSS_DEFEATING) || !prizesDone) return;
    Task* task = w->task;
    if (w->flags & BTL_FLAG_PREMIUM_CHANCE) {
        if (step == 2) {
            // If the task cannot be created it is null, which the branch below treats as finished,
            // so the end cannot hang on it.
            StartEndTask(w, &gTaskDescPremireChance);
        } else if (step == PHASE_STEP_WAIT && !(task && IsTaskActiveNamed(task, ROULETTE_TASK_NAME))) {
            // Cleared only after the roulette is over; otherwise step 2 would start it again.
            w->flags &= ~BTL_FLAG_PREMIUM_CHANCE;
            w->phaseStep = 2;
        }
    } else if (w->pendingLevelUps != 0) {
        if (step == 2) StartEndTask(w, &gTaskDescLevelUp);
        // Returning to step 2 starts the screen again as long as level-ups are pending.
        if (step == PHASE_STEP_WAIT && !(task && IsTaskActive(task))) w->phaseStep = 2;
    } else if (step == PHASE_STEP_WAIT) {
        // Reached when the last task has used up what was pending. The body then takes the new
        // maximum and is filled up to it.
        if (!(task && IsTaskActive(task))) {
            w->phaseStep = 2;
            if (BtlObj* body = w->actor) body->hp = body->maxHp = gGameState.progression.maxHp;
        }
    } else if (step == 2) {
        if (!FadeIsActive()) {
            w->flags |= BTL_FLAG_PAUSE_DISABLED;
            w->hitStop = 99;
            w->phaseStep = 3;
        }
    } else if (step == 3) {
        gBackdropColor = 0;
        FadeStartOut(FADE_MODE_BLACK, END_FADE_FRAMES);
        FadeLock();
        w->phaseStep = 4;
    } else if (step == 4) {
        if (!FadeIsActive()) {
            // Set before leaving, so a further call matches no branch and cannot leave twice.
            w->phaseStep = PHASE_STEP_LEFT;
            ExitBattle();
        }
    }
}

// ---- The frame ---------------------------------------------------------------------

static void UpdateAimAndGravity(BtlWork* w) {
    w->gravity = w->ucEffect == UC_EFFECT_LOW_GRAVITY ? GRAVITY_LOW : GRAVITY_NORMAL;
    if (w->ucEffect == UC_EFFECT_WANDERING_AIM) {
        // The aim jumps once every 30 frames and holds still in between. It also holds still
        // during an opponent's play, so that play keeps one target.
        if (gFrameCounter % WANDER_PERIOD == 0 && !(w->flags & BTL_FLAG_OPPONENT_CARD_ACTION)) {
            w->targetX = RandomArenaX();
            w->targetY = RandomArenaY();
            w->targetZ = 0;
        }
    } else if (const BtlObj* body = w->actor) {
        w->targetX = body->x;
        w->targetY = body->y;
        w->targetZ = body->z;
    }
}

static void ReadCardKeys(BtlWork* w) {
    // Keys count only while fighting; during the intro and both endings no card requests are made.
    if (w->phase != BTL_PHASE_IDLE && w->phase != BTL_PHASE_CARD_PLAY) return;
    // The tutorial is tested first, so its locks apply even when the opponent plays cards.
    if (IsTutorial(w)) {
        HandleTutorialCardInput();
        HandleDorranTutorialCardInput();
    } else if (w->flags & BTL_FLAG_HUM_BATTLE) {
        HandleKeldanCardInput();
        HandleDorranAiCardInput();
    } else {
        UpdateEnemyCardUse();
        HandleKeldanCardInput();
    }
}

// A broken card ends the play of its owner at once, in the same frame.
static void HandleCardBreak(BtlWork* w) {
    w->flags &= ~BTL_FLAG_STOCK_SEQUENCE;
    if ((w->flags & BTL_FLAG_HUM_BATTLE) && gDorranBtlWork) gDorranBtlWork->flags &= ~BTL_FLAG_STOCK_SEQUENCE;
    w->flags |= BTL_FLAG_STOP_BGFX;
    w->phase = BTL_PHASE_IDLE;
    u32 flash;
    // The owner of the play is the side whose card won, so the break goes to the other side.
    if (w->keldanOwnsPlay) {
        w->flags &= ~BTL_FLAG_OPPONENT_CARD_ACTION;
        // The body answers this bit with the card-broken reaction, ahead of any waiting play or
        // hit.
        if (BtlObj* opponent = w->actor3) opponent->flags |= BTLOBJ_FLAG_CARD_BREAK_PENDING;
        flash = FADE_MODE_ADD_WHITE;
    } else {
        w->flags &= ~BTL_FLAG_PLAYER_CARD_ACTION;
        if (BtlObj* body = w->actor) body->flags |= BTLOBJ_FLAG_CARD_BREAK_PENDING;
        flash = FADE_MODE_RED;
    }
    FadeFromAmount(flash, 10, 4);
    MosaicStartIn(16, 15);
    w->zoomScale = ZOOM_ONE;
    // A single step snaps the camera back, unlike the eight frames at the end of a battle.
    w->zoomSteps = 1;
    w->zoomX = w->x2;
    w->zoomY = w->y2;
    w->phaseStep = 0;
}

static void HandlePlayStart(BtlWork* w) {
    // Cleared at once, so one signal starts one play.
    w->flags &= ~BTL_FLAG_CARD_PLAY_START;
    if (w->keldanOwnsPlay) {
        w->flags |= BTL_FLAG_PLAYER_CARD_ACTION;
        if (BtlObj* body = w->actor) body->flags |= BTLOBJ_FLAG_CARD_ACTION_PENDING;
    } else {
        w->flags |= BTL_FLAG_OPPONENT_CARD_ACTION;
        if (BtlObj* opponent = w->actor3) opponent->flags |= BTLOBJ_FLAG_CARD_ACTION_PENDING;
    }
    SetPhase(w, BTL_PHASE_CARD_PLAY);
}

static bool GivesBossPrizeCard(const BtlWork* w) {
    u32 id = w->battleId;
    return id == BATTLE_PRIZE_CARD_A || id == BATTLE_PRIZE_CARD_B ||
           (id == BATTLE_HUNDRED_FOES && (w->flags & BTL_FLAG_BONUS_CONDITION));
}

static void LatchOutcome(BtlWork* w) {
    if (w->flags & BTL_FLAG_GAME_OVER) {
        // The phase is compared so that it is set only once; setting it each frame would hold
        // phaseStep at 0. Game over is tested first, so it wins when both outcomes are requested.
        if (w->phase != BTL_PHASE_GAME_OVER) SetPhase(w, BTL_PHASE_GAME_OVER);
    } else if ((w->flags & BTL_FLAG_END_REQUESTED) && w->phase != BTL_PHASE_END) {
        SetPhase(w, BTL_PHASE_END);
        if (GivesBossPrizeCard(w)) {
            // The spawner reads a battle-space position in 24.8.
            const s32 at[3] = {256 << 8, ((w->yMin + w->yMax) / 2) << 8, -70 * 256};
            CreateBossPrizeCardTask(BtlPool(BTL_POOL_ACTORS), at);
        }
    }
}

void UpdateBattleState() {
    BtlWork* w = gBtlWork;
    s32 phaseBefore = w->phase;
    UpdateAimAndGravity(w);
    w->flags &= ~BTL_FLAG_ENEMY_FRAME_CHANGED;
    ReadCardKeys(w);
    // Requests that were not used this frame are dropped. Bodies that still want to play must ask
    // again.
    w->actor4 = nullptr;
    // Runs after the keys, so requests can be answered in the same frame, and before the signal
    // tests, so the answers are acted on without delay.
    TaskPoolUpdate(BtlPool(BTL_POOL_HUD));
    // Breaks are handled before starts. If both signals come together, the phase ends up in card
    // play, not idle.
    if (w->flags & BTL_FLAG_CARD_BREAK) HandleCardBreak(w);
    // Kept in a variable because HandlePlayStart clears the flag and StepCardPlay still needs to
    // know.
    bool playStarted = w->flags & BTL_FLAG_CARD_PLAY_START;
    if (playStarted) HandlePlayStart(w);
    LatchOutcome(w);
    switch (w->phase) {
        case BTL_PHASE_START: StepStart(w); break;
        case BTL_PHASE_CARD_PLAY: StepCardPlay(w, playStarted); break;
        case BTL_PHASE_GAME_OVER: StepGameOver(w); break;
        case BTL_PHASE_END: StepEnd(w); break;
        default: break;
    }
    // Read through the global pointer and tested again, because the step above may have left the
    // battle.
    if (gBtlWork && gBtlWork->phase != phaseBefore && PortHarnessTraceBattle())
        PortLog("trace: frame %u battle phase %d", unsigned(gFrameCounter), int(gBtlWork->phase));
}
