/*
 * Drives a lesson as a state machine that handles one state per call of Tutorial_1. States 0 to 4
 * are shared services (a pause, the delay before a window, the window itself), and the higher ones
 * are script steps. A script step stores its successor in nextState and enters a service, which
 * jumps there when it is done. Each jump zeroes timer, so a step knows its first call by timer
 * being 0. The steps learn what the player did from battle flags, keys and card queries, and
 * Tutorial_2 draws the arrow whatever the state.
 */
#include "btl/btl_tutorial.h"

#include <cstdint>

#include "bg.h"
#include "btl/btl_effect.h"
#include "btl/btl_work.h"
#include "btl/pickup_card.h"
#include "card/btl_art.h"
#include "card/card_request.h"
#include "engine_math.h"
#include "engine_regs.h"
#include "gba/io_reg.h"
#include "key.h"
#include "main.h"
#include "msg/msgwin.h"
#include "port/harness.h"
#include "port/port.h"
#include "port/wideview.h"
#include "random.h"
#include "sprite.h"

#define TUTORIAL_ARROW_TILE_BYTES 256
#define TUTORIAL_RANDOM_SEED 2
#define MESSAGE_DELAY_FRAMES 20
#define LINE_FREEZE_FRAMES 8
#define UNLOCK_FRAME 10  // a practice step frees its control on its tenth frame
#define CYCLE_COOLDOWN 10
#define DISPLAY_MODE_MASK 7
#define ARROW_FLAGS SPRITE_FLAG_NO_MOSAIC

// All raised at the start; each exercise then clears the bits it needs. The actor, jump and dodge
// locks aren't raised again once a lesson has cleared them.
constexpr u64 kAllLocks = BTL_FLAG_TUTORIAL_LOCK_ACTOR | BTL_FLAG_TUTORIAL_LOCK_USE | BTL_FLAG_TUTORIAL_LOCK_SELECT |
                          BTL_FLAG_TUTORIAL_LOCK_STOCK | BTL_FLAG_TUTORIAL_LOCK_LIST | BTL_FLAG_TUTORIAL_LOCK_JUMP |
                          BTL_FLAG_TUTORIAL_LOCK_DODGE | BTL_FLAG_TUTORIAL_LOCK_STOCK_USE;

// ---- Script operations -----------------------------------------------------------------

void TutorialQueueMessage(TutorialWork* w, u16 message, u32 nextState) {
    // The delay counts up from 0, so an old value would shorten it.
    w->timer = 0;
    w->state = TUTORIAL_STATE_MESSAGE_DELAY;
    w->nextState = nextState;
    w->message = message;
}

// The window is opened but not waited for: the step in nextState runs underneath it and has to
// close it with TutorialCloseMessage.
void TutorialQueuePersistentMessage(TutorialWork* w, u16 message, u32 nextState) {
    TutorialQueueMessage(w, message, nextState);
    w->state = TUTORIAL_STATE_PERSISTENT_DELAY;
}

// Shares count with the practice steps and leaves its length behind in it, so a step that counts
// must zero count on entry.
void TutorialWait(TutorialWork* w, s16 count, u32 nextState) {
    w->timer = 0;
    w->state = TUTORIAL_STATE_WAIT;
    w->nextState = nextState;
    w->count = count;
}

// The arrow stays up through messages and pauses until its flag is cleared. Animation 1 makes it
// swing sideways, another one up and down.
void TutorialShowArrow(TutorialWork* w, u16 x, u16 y, u16 animId) {
    w->flags |= TUTORIAL_FLAG_SHOW_ARROW;
    w->arrowX = x;
    w->arrowY = y;
    AnimStart(&w->anim, animId, ANIM_FLAG_LOOP);
}

void TutorialHideArrow(TutorialWork* w) { w->flags &= u16(~TUTORIAL_FLAG_SHOW_ARROW); }

// Replaces the three mode bits and keeps the rest. On the GBA, mode 2 has no text layers, so BG0,
// which Tutorial_0 sets up, can show in mode 1 but not in mode 2.
static void SetDisplayMode(u16 mode) { gDispCnt = u16((gDispCnt & ~DISPLAY_MODE_MASK) | mode); }

// A failure is only logged: StepMessage counts the line as opened and moves on once it finds no
// window open.
void TutorialOpenMessage(u16 message) {
    SetDisplayMode(1);
    if (!CreateCardMessageTask(BtlPool(BTL_POOL_HUD), 0, message))
        PortLog("battle: tutorial line %u not shown", message);
}

// Leaves the display mode alone, so closing this window needs no TutorialRestoreBgMode.
void TutorialOpenPersistentMessage(u16 message) {
    if (!CreatePersistentSysmsgwinTask(BtlPool(BTL_POOL_HUD), message))
        PortLog("battle: tutorial instruction %u not shown", message);
}

void TutorialRestoreBgMode() { SetDisplayMode(2); }

void TutorialCloseMessage() { CloseMessageWindow(); }

// ---- Helpers of the steps --------------------------------------------------------------

static BtlWork* Btl() { return gBtlWork; }
// True if at least one bit of the mask is set; asking for two flags at once therefore takes two
// calls, as in the jump and dodge step.
static bool Has(u64 flag) { return Btl()->flags & flag; }
// Also raises bits that aren't locks, such as the end request.
static void Lock(u64 flag) { Btl()->flags |= flag; }
static void Unlock(u64 flag) { Btl()->flags &= ~flag; }

static void Go(TutorialWork* w, u32 state) {
    w->state = state;
    w->timer = 0;
}

// Counts completed player card actions: a rising edge of the battle's flag
// marks one running, the falling edge completes it. True on a rising edge.
static bool CountCardActions(TutorialWork* w) {
    // The edge memory is kept in w->flags between calls. A step must clear it on entry, or a bit
    // left over from earlier would turn an idle first call into a falling edge and count a card
    // nobody played.
    bool running = Has(BTL_FLAG_PLAYER_CARD_ACTION);
    if (!(w->flags & TUTORIAL_FLAG_CARD_ACTION_ACTIVE) && running) {
        w->flags |= TUTORIAL_FLAG_CARD_ACTION_ACTIVE;
        return true;
    }
    if ((w->flags & TUTORIAL_FLAG_CARD_ACTION_ACTIVE) && !running) {
        w->flags &= u16(~TUTORIAL_FLAG_CARD_ACTION_ACTIVE);
        w->count++;
    }
    return false;
}

// The equality opens the lock on one call only, with timer at 10. Steps call this before their end
// test, so the Lock they set on leaving wins.
static void UnlockOnTenth(const TutorialWork* w, u64 lock) {
    if (w->timer == UNLOCK_FRAME) Unlock(lock);
}

// ---- The robed tutor's lesson ------------------------------------------------------------

static void StepRobe(TutorialWork* w) {
    // Messages are offsets from the lesson's first line, and the successors are TutorialState
    // values: line + 0 is message 72 and leads to step 6, the card drop. The numbers 8, 24 and 28
    // have no step.
    const u16 line = CARD_MSG_ROBE_TUTORIAL_00;
    bool entry = w->timer == 0;
    switch (w->state) {
        case TUTORIAL_STATE_SAY_FRIENDS_ARE_CARDS: TutorialQueueMessage(w, line + 0, 6); break;
        case TUTORIAL_STATE_DROP_FRIEND_CARD:
            // The step lasts until timer is 121; without the entry test each call would create
            // another card.
            if (entry) CreateFriendCardTask(BtlPool(BTL_POOL_ACTORS), 320, 385, 0, 1);
            if (w->timer > 120) Go(w, 7);
            break;
        case TUTORIAL_STATE_SAY_PICK_UP_FRIENDS: TutorialQueueMessage(w, line + 1, 9); break;
        case TUTORIAL_STATE_HELP_MOVE: TutorialQueuePersistentMessage(w, line + 2, 10); break;
        case TUTORIAL_STATE_PICK_UP_FRIEND_CARD:
            if (entry) Unlock(BTL_FLAG_TUTORIAL_LOCK_ACTOR);
            if (Has(BTL_FLAG_TUTORIAL_CARD_USED)) {
                TutorialCloseMessage();
                Unlock(BTL_FLAG_TUTORIAL_CARD_USED);
                Go(w, 11);
            }
            break;
        case TUTORIAL_STATE_SELECT_FRIEND_CARD:
            if (w->timer > 20) {
                // Leaving the state in the same call keeps this to a single request.
                RequestKeldanPrevCard();
                TutorialWait(w, 30, 12);
            }
            break;
        case TUTORIAL_STATE_SAY_CARDS_ON_TOP: TutorialQueueMessage(w, line + 3, 13); break;
        case TUTORIAL_STATE_HELP_USE_FRIEND_CARD: TutorialQueuePersistentMessage(w, line + 4, 14); break;
        case TUTORIAL_STATE_USE_FRIEND_CARD:
            UnlockOnTenth(w, BTL_FLAG_TUTORIAL_LOCK_USE);
            // Leaves when the action starts, not when it ends, so use is locked again while the
            // card still plays. The next step waits for the end before it speaks.
            if (Has(BTL_FLAG_PLAYER_CARD_ACTION)) {
                TutorialCloseMessage();
                Lock(BTL_FLAG_TUTORIAL_LOCK_USE);
                Go(w, 15);
            }
            break;
        case TUTORIAL_STATE_SAY_CARDS_REAPPEAR:
            if (!Has(BTL_FLAG_PLAYER_CARD_ACTION)) TutorialQueueMessage(w, line + 5, 16);
            break;
        case TUTORIAL_STATE_SAY_CARDS_RULE: TutorialQueueMessage(w, line + 6, 17); break;
        case TUTORIAL_STATE_HELP_JUMP_AND_DODGE: TutorialQueuePersistentMessage(w, line + 7, 18); break;
        case TUTORIAL_STATE_JUMP_AND_DODGE:
            // A jump or dodge made earlier counts: the flags are cleared only here.
            if (entry) Unlock(BTL_FLAG_TUTORIAL_LOCK_JUMP | BTL_FLAG_TUTORIAL_LOCK_DODGE);
            if (Has(BTL_FLAG_TUTORIAL_DODGED) && Has(BTL_FLAG_TUTORIAL_JUMPED)) {
                TutorialCloseMessage();
                Unlock(BTL_FLAG_TUTORIAL_DODGED | BTL_FLAG_TUTORIAL_JUMPED);
                TutorialWait(w, 15, 19);
            }
            break;
        case TUTORIAL_STATE_SAY_MOVE_THEN_USE: TutorialQueueMessage(w, line + 8, 20); break;
        case TUTORIAL_STATE_HELP_USE_THREE_CARDS: TutorialQueuePersistentMessage(w, line + 9, 21); break;
        case TUTORIAL_STATE_USE_THREE_CARDS: {
            if (entry) {
                // The pause after the jump and dodge step left 15 here, which would pass the test
                // for more than 2 at once.
                w->count = 0;
                w->flags &= u16(~TUTORIAL_FLAG_CARD_ACTION_ACTIVE);
            }
            UnlockOnTenth(w, BTL_FLAG_TUTORIAL_LOCK_USE);
            // Comparing with the old value finds the one call in which the first card finished, so
            // the window is closed once and the other two cards are played without it.
            s16 before = w->count;
            CountCardActions(w);
            if (before == 0 && w->count == 1) TutorialCloseMessage();
            if (w->count > 2) {
                Lock(BTL_FLAG_TUTORIAL_LOCK_USE);
                TutorialWait(w, 30, 22);
            }
            break;
        }
        case TUTORIAL_STATE_SAY_CARDS_DISAPPEAR: TutorialQueueMessage(w, line + 10, 23); break;
        case TUTORIAL_STATE_SAY_CARDS_RUN_OUT: TutorialQueueMessage(w, line + 11, 25); break;
        case TUTORIAL_STATE_SAY_USE_UP_CARDS:
            // Stays up while the line is read; the entry of step 26 hides it.
            TutorialShowArrow(w, 14, 90, 0);
            TutorialQueueMessage(w, line + 12, 26);
            break;
        case TUTORIAL_STATE_USE_UP_CARDS:
            if (entry) TutorialHideArrow(w);
            UnlockOnTenth(w, BTL_FLAG_TUTORIAL_LOCK_USE);
            // Selecting the reload card isn't enough: a card action still running holds the step
            // back.
            if (!Has(BTL_FLAG_PLAYER_CARD_ACTION) && IsKeldanReloadCardSelected()) {
                Lock(BTL_FLAG_TUTORIAL_LOCK_USE);
                TutorialWait(w, 60, 27);
            }
            break;
        case TUTORIAL_STATE_SAY_NO_CARDS_LEFT:
            TutorialShowArrow(w, 14, 90, 0);
            TutorialQueueMessage(w, line + 13, 29);
            break;
        case TUTORIAL_STATE_SAY_FOCUS: TutorialQueueMessage(w, line + 14, 30); break;
        case TUTORIAL_STATE_HELP_RELOAD:
            TutorialHideArrow(w);
            TutorialQueuePersistentMessage(w, line + 15, 31);
            break;
        case TUTORIAL_STATE_RELOAD:
            UnlockOnTenth(w, BTL_FLAG_TUTORIAL_LOCK_USE);
            // Step 26 ended with the reload card selected, so this turns true once another card is
            // selected and the deal flag is down.
            if (!Has(BTL_FLAG_RELOAD_DEAL) && !IsKeldanReloadCardSelected()) {
                TutorialCloseMessage();
                Lock(BTL_FLAG_TUTORIAL_LOCK_USE);
                TutorialWait(w, 30, 32);
            }
            break;
        case TUTORIAL_STATE_SAY_CARDS_RETURNED: TutorialQueueMessage(w, line + 16, 33); break;
        case TUTORIAL_STATE_SAY_CARDS_LIMITED: TutorialQueueMessage(w, line + 17, 34); break;
        case TUTORIAL_STATE_HELP_CYCLE_CARDS: TutorialQueuePersistentMessage(w, line + 18, 35); break;
        case TUTORIAL_STATE_CYCLE_CARDS:
            if (entry) {
                // Still 30 from the pause after the reload, so without the reset the step would
                // end on its first call.
                w->count = 0;
                w->inputCooldown = 0;
                Unlock(BTL_FLAG_TUTORIAL_LOCK_SELECT);
            }
            // The ten calls after a counted press only run the cooldown down: after a press at
            // timer 5 the next can count at 16. Button presses are counted, not card moves, and L
            // and R in the same frame make one.
            if (w->inputCooldown > 0) {
                w->inputCooldown--;
            } else if (GetKeysPressed() & (L_BUTTON | R_BUTTON)) {
                w->inputCooldown = CYCLE_COOLDOWN;
                w->count++;
            }
            if (w->count >= 7) {
                Lock(BTL_FLAG_TUTORIAL_LOCK_SELECT);
                TutorialCloseMessage();
                Go(w, 36);
            }
            break;
        case TUTORIAL_STATE_SAY_CARD_CATEGORIES: TutorialQueueMessage(w, line + 19, 37); break;
        case TUTORIAL_STATE_SAY_CATEGORY_CONTENTS: TutorialQueueMessage(w, line + 20, 38); break;
        case TUTORIAL_STATE_HELP_SWITCH_CATEGORY: TutorialQueuePersistentMessage(w, line + 21, 39); break;
        case TUTORIAL_STATE_SWITCH_CATEGORY:
            if (entry) {
                w->count = 0;
                Unlock(BTL_FLAG_TUTORIAL_LOCK_LIST);
            }
            if (GetKeysPressed() & SELECT_BUTTON) w->count++;
            if (w->count >= 2) {
                TutorialCloseMessage();
                // The select lock is already on from step 35; the list lock is the one this step
                // opened.
                Lock(BTL_FLAG_TUTORIAL_LOCK_SELECT | BTL_FLAG_TUTORIAL_LOCK_LIST);
                Go(w, 40);
            }
            break;
        case TUTORIAL_STATE_SAY_ATTACK_OR_DEFEND: TutorialQueueMessage(w, line + 22, 41); break;
        case TUTORIAL_STATE_ROBE_FINISH: TutorialWait(w, 80, 42); break;
        // Last step: the state stays here and the request is raised again on each call.
        case TUTORIAL_STATE_ROBE_END: Lock(BTL_FLAG_END_REQUESTED); break;
        default: break;
    }
}

// ---- Ardwyn's lesson ---------------------------------------------------------------------

static void StepArdwyn(TutorialWork* w) {
    const u16 line = CARD_MSG_ARDWYN_TUTORIAL_00;
    bool entry = w->timer == 0;
    // Kept in a local because the shared case below derives both the message and the successor
    // from it.
    u32 state = w->state;
    switch (state) {
        case TUTORIAL_STATE_ARDWYN_START: TutorialWait(w, 30, 44); break;
        case TUTORIAL_STATE_SAY_CARD_VALUES:
            TutorialShowArrow(w, 48, 144, 1);
            TutorialQueueMessage(w, line + 0, 45);
            break;
        case TUTORIAL_STATE_PRACTICE_BREAKS:
            // Ardwyn answers each card played here with one of its own.
            if (entry) {
                // Hides the arrow of step 44 and clears the edge memory before any card is
                // counted.
                w->flags &= u16(~(TUTORIAL_FLAG_SHOW_ARROW | TUTORIAL_FLAG_CARD_ACTION_ACTIVE));
                w->count = 0;
                Unlock(BTL_FLAG_TUTORIAL_LOCK_ACTOR | BTL_FLAG_TUTORIAL_LOCK_JUMP | BTL_FLAG_TUTORIAL_LOCK_DODGE);
                // Both bits stay raised during the practice and are lowered after the seventh
                // finished card.
                Lock(BTL_FLAG_TUTORIAL_CARD_USED | BTL_FLAG_BONUS_CONDITION);
            }
            UnlockOnTenth(w, BTL_FLAG_TUTORIAL_LOCK_USE);
            CountCardActions(w);
            if (w->count >= 7) {
                Unlock(BTL_FLAG_TUTORIAL_CARD_USED | BTL_FLAG_BONUS_CONDITION);
                Lock(BTL_FLAG_TUTORIAL_LOCK_USE);
                Go(w, 46);
            }
            break;
        case TUTORIAL_STATE_PRACTICE_END:
            if (w->timer > 30) Go(w, 47);
            break;
        case TUTORIAL_STATE_SAY_CARD_BREAK:
            // The mask covers both sides, so the line waits until neither has an action running.
            if (!Has(BTL_FLAG_PLAYER_CARD_ACTION | BTL_FLAG_OPPONENT_CARD_ACTION))
                TutorialQueueMessage(w, line + 1, 48);
            break;
        case TUTORIAL_STATE_SAY_DEFLECTED:
        case TUTORIAL_STATE_SAY_ZERO_SPECIAL:
        case TUTORIAL_STATE_SAY_ZERO_BREAKS_ALL:
        case TUTORIAL_STATE_SAY_ZERO_LAST:
        case TUTORIAL_STATE_SAY_DECK_COST:
        case TUTORIAL_STATE_SAY_STOCK_INTRO:
        case TUTORIAL_STATE_SAY_STOCKING:
        case TUTORIAL_STATE_SAY_STOCK_THREE:
            // States and messages advance together: step 51 shows line + 5 and goes to 52, and
            // step 55 shows line + 9 and goes to 56. Inserting a state or a message into this run
            // would shift the pairs.
            TutorialQueueMessage(w, u16(line + 2 + (state - TUTORIAL_STATE_SAY_DEFLECTED)), state + 1);
            break;
        case TUTORIAL_STATE_HELP_STOCK_CARDS: TutorialQueuePersistentMessage(w, line + 10, 57); break;
        case TUTORIAL_STATE_STOCK_CARDS:
            if (entry) w->count = 0;
            UnlockOnTenth(w, BTL_FLAG_TUTORIAL_LOCK_STOCK);
            // count is a latch here: it becomes 1 with the first stocked card, so the window is
            // closed only once.
            if (w->count == 0 && GetKeldanStockCount() != 0) {
                TutorialCloseMessage();
                w->count = 1;
            }
            if (GetKeldanStockCount() >= 3) {
                Lock(BTL_FLAG_TUTORIAL_LOCK_STOCK);
                Go(w, 58);
            }
            break;
        case TUTORIAL_STATE_SAY_STOCK_SUM: TutorialQueueMessage(w, line + 11, 59); break;
        case TUTORIAL_STATE_HELP_USE_STOCK: TutorialQueuePersistentMessage(w, line + 12, 60); break;
        case TUTORIAL_STATE_USE_STOCK:
            if (entry) {
                Lock(BTL_FLAG_TUTORIAL_CARD_USED);
                w->flags &= u16(~TUTORIAL_FLAG_CARD_ACTION_ACTIVE);
                // Still 1 from the stocking step, which would end this one at once.
                w->count = 0;
            }
            UnlockOnTenth(w, BTL_FLAG_TUTORIAL_LOCK_STOCK_USE);
            // The window closes when the action starts; the step ends when it finishes and count
            // becomes 1.
            if (CountCardActions(w) && w->count == 0) TutorialCloseMessage();
            if (w->count > 0) {
                Unlock(BTL_FLAG_TUTORIAL_CARD_USED);
                Lock(BTL_FLAG_TUTORIAL_LOCK_STOCK_USE);
                TutorialWait(w, 30, 61);
            }
            break;
        case TUTORIAL_STATE_SAY_SLEIGHTS: TutorialQueueMessage(w, line + 13, 62); break;
        case TUTORIAL_STATE_SAY_SLEIGHT_COST: TutorialQueueMessage(w, line + 14, 63); break;
        case TUTORIAL_STATE_ARDWYN_FINISH: TutorialWait(w, 80, 64); break;
        case TUTORIAL_STATE_ARDWYN_END: Lock(BTL_FLAG_END_REQUESTED); break;
        default: break;
    }
}

// ---- The task ----------------------------------------------------------------------------

static void StepMessageDelay(TutorialWork* w, u32 then) {
    // The three message handlers renew this on each call. Pauses and practice steps don't, so the
    // battle can run during them.
    Btl()->hitStop = LINE_FREEZE_FRAMES;
    // timer goes from 0 to 21 in 21 calls, and the 22nd hands over.
    if (w->timer <= MESSAGE_DELAY_FRAMES)
        w->timer++;
    else
        Go(w, then);
}

// timer is a mark here, not a clock: 0 means the line is still to be opened, 1 that it has been.
// The closing is therefore looked for from the next call on.
static void StepMessage(TutorialWork* w) {
    Btl()->hitStop = LINE_FREEZE_FRAMES;
    if (w->timer == 0) {
        // A line never opens over a running background effect.
        if (BgFxIsActive()) return;
        TutorialOpenMessage(w->message);
        w->timer++;
    } else if (!IsMessageWindowOpen()) {
        // Undoes the mode 1 that TutorialOpenMessage set.
        TutorialRestoreBgMode();
        Go(w, w->nextState);
    }
}

static void StepPersistentMessage(TutorialWork* w) {
    Btl()->hitStop = LINE_FREEZE_FRAMES;
    if (BgFxIsActive()) return;
    TutorialOpenPersistentMessage(w->message);
    Go(w, w->nextState);
}

static void Tutorial_0(void* work, const void* arg) {
    TutorialWork* w = static_cast<TutorialWork*>(work);
    *w = {};
    // The kind is carried in the pointer value itself, which is never dereferenced; null thus
    // means kind 0, the robed tutor.
    u8 kind = u8(reinterpret_cast<uintptr_t>(arg));
    gBg0Cnt = 0;
    SetupBg(0, 2, 28, 14);
    SetBgScroll(0, 0, 0);
    // The same fields TutorialWait sets, with timer already 0 from the clearing above.
    w->count = 120;
    w->state = TUTORIAL_STATE_WAIT;
    w->nextState = kind == TUTORIAL_KIND_ROBE ? TUTORIAL_STATE_SAY_FRIENDS_ARE_CARDS : TUTORIAL_STATE_ARDWYN_START;
    Lock(kAllLocks);
    w->tiles = AllocObjTiles(TUTORIAL_ARROW_TILE_BYTES, BtlAsset(ASSET_TUTORIAL_ARROW_TILES));
    w->palette = LoadObjPalette(BtlAsset(ASSET_BSTATES_PALETTE), 32);
    BtlAnimInit(&w->anim, ASSET_TUTORIAL_ARROW_ANIMS, ASSET_TUTORIAL_ARROW_FRAMES);
    AnimStart(&w->anim, 0, ANIM_FLAG_LOOP);
    // Every tutorial battle draws the same random numbers for the same inputs.
    SeedRandom(TUTORIAL_RANDOM_SEED);
}

static u8 Tutorial_1(void* work, Task*) {
    TutorialWork* w = static_cast<TutorialWork*>(work);
    u32 entered = w->state;
    switch (w->state) {
        case TUTORIAL_STATE_WAIT:
            // A count of 30 takes 31 calls to bring timer to 31, and the 32nd moves on.
            if (w->timer > w->count)
                Go(w, w->nextState);
            else
                w->timer++;
            break;
        case TUTORIAL_STATE_MESSAGE_DELAY: StepMessageDelay(w, TUTORIAL_STATE_MESSAGE); break;
        case TUTORIAL_STATE_MESSAGE: StepMessage(w); break;
        case TUTORIAL_STATE_PERSISTENT_DELAY: StepMessageDelay(w, TUTORIAL_STATE_PERSISTENT_MESSAGE); break;
        case TUTORIAL_STATE_PERSISTENT_MESSAGE: StepPersistentMessage(w); break;
        default: {
            u32 before = w->state;
            // The robed tutor's steps lie below 43 and Ardwyn's start there, so the state number
            // alone picks the script.
            if (before < TUTORIAL_STATE_ARDWYN_START)
                StepRobe(w);
            else
                StepArdwyn(w);
            // A step that jumped has just zeroed timer; adding one here would make its successor
            // miss its entry call.
            if (w->state == before) w->timer++;
            break;
        }
    }
    // Service states are left out, so the trace shows script steps only.
    if (w->state != entered && w->state >= TUTORIAL_STATE_SAY_FRIENDS_ARE_CARDS && PortHarnessTraceBattle())
        PortLog("trace: frame %u tutorial step %u", unsigned(gFrameCounter), unsigned(w->state));
    return 1;
}

static void Tutorial_2(void* work) {
    TutorialWork* w = static_cast<TutorialWork*>(work);
    // The animation isn't advanced while the arrow is hidden.
    if (!(w->flags & TUTORIAL_FLAG_SHOW_ARROW)) return;
    const u16* frame = AnimUpdate(&w->anim);
    // The index runs from 0 to 248 in steps of 8 and repeats every 32 frames.
    s32 bob = gSineTable[(gFrameCounter & 31) * 8] >> 7;
    s16 x = s16(w->arrowX), y = s16(w->arrowY);
    if (AnimGetId(&w->anim) == 1)
        x = s16(x + bob);
    else
        y = s16(y + bob);
    // Gets the resting position, without the swing.
    PortHudBeginAt(w->arrowX, w->arrowY);
    DrawSprite(x, y, frame, w->tiles, w->palette, nullptr, ARROW_FLAGS, 0);
    PortHudEnd();
}

static void Tutorial_3(void* work) {
    TutorialWork* w = static_cast<TutorialWork*>(work);
    ReleaseObjGfx(&w->tiles, &w->palette);
    // Ends the fixed sequence seeded in Tutorial_0, so that later draws don't continue it.
    SeedRandomFromFrame();
}

const TaskDesc gTaskDescTutorial = {"task_tutorial", Tutorial_0, Tutorial_1,
                                    Tutorial_2,      Tutorial_3, sizeof(TutorialWork)};
