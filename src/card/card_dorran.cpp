// The second side's card displays: its one shown card at the card place on
// the right, which widens when selected and narrows away when not, the
// no-card card, the reload card with its gauge, and the moves into play, into
// the stock and off the screen. Effects are read from gDorranBtlWork; the
// play flags stay gBtlWork's.
#include <cstring>

#include "asset_addresses.h"
#include "card/card_battle.h"
#include "card/card_battle_dorran.h"
#include "card/card_display.h"
#include "card/card_hud.h"
#include "card/card_play.h"
#include "card/card_side_motion.h"
#include "card/deck_menu.h"
#include "engine_math.h"
#include "fade.h"
#include "gba/memory.h"
#include "heap.h"
#include "lib/m4a.h"
#include "port/port.h"
#include "port/wideview.h"
#include "random.h"
#include "records/battle_work.h"
#include "sprite.h"

// Positions and radii carry 8 fractional bits: 36 << 8 is 9216 and stands for 36 pixels, which the
// draw functions get back with >> 8. Scales use 256 for full size.
#define DORRAN_RING_RADIUS (36 << 8)
#define DORRAN_IDLE_PRIORITY 80
#define DORRAN_THROWN_PRIORITY 76
// Number of frames a card takes to widen when it is created or dealt. The width changes while the
// timer runs 4, 3, 2, 1; on the next frame it is 0 and the card counts as settled.
#define DORRAN_TIMER 4
#define STOCK_PLAYED_X (120 << 8)
#define STOCK_PLAYED_Y (140 << 8)
#define STOCK_VANISH (1u << 30)  // the stocked card vanishes (bit set by the stock rules)
#define UC_EFFECT_GUARD_ATTACK 2
#define UC_EFFECT_HIDE_SHOWN 7
#define UC_EFFECT_STOCK_COUNTS 15
#define UC_EFFECT_RANDOM_VALUES 16
#define UC_EFFECT_ZERO_VALUES 17
#define UC_EFFECT_HIDE_STOCK 28
#define UC_EFFECT_FLIPPED_VALUES 31
#define UC_EFFECT_RELOADS_AT_TWO 47
#define RELOAD_CARD_BACK 3

// Card place, deck corner and the stock slots by stockIndex 0-2.
static constexpr s32 sDorranStockSlotX[CARD_STOCK_MAX] = {200 << 8, 188 << 8, 176 << 8};
static constexpr s32 sDorranStockSlotY = 24 << 8;
// StockIntoPlay doubles these, and a full turn is 65536. 23040 becomes 46080, table step 180, left
// of the centre; 0 is straight above; 44032 becomes 88064, which wraps to 22528, step 88, on the
// right.
static constexpr s32 sPlayedCardAngles[CARD_STOCK_MAX] = {23040, 0, 44032};

static CardDisplayWork* Card(void* w) { return static_cast<CardDisplayWork*>(w); }
// Without a second-side work this gives 0, which matches none of the effect ids above, so the
// callers behave as if no effect were in force.
static s32 OwnEffect() { return gDorranBtlWork ? gDorranBtlWork->ucEffect : 0; }
static void ClearOpponentBusy() {
    if (gBtlWork) gBtlWork->flags &= ~BTL_FLAG_OPPONENT_CARD_BUSY;
}

// These updates are the states of one task and share one CardDisplayWork. An idle card goes to
// MoveToPlay, WaitPlayEnd, then ShrinkAway or BreakFall; a stocked one goes through MoveToSlot and
// Hold before its own play states. FlyOff ends a card that was thrown. A state returns 1 to stay
// alive and 0 to end the display, and the timer it finds must have been set by the state that
// switched to it.
u8 DorranCardUpdate(void* w, Task* task);
u8 DorranCardDeal(void* w, Task* task);
u8 DorranCardClosed(void* w, Task* task);
u8 DorranCardMoveToPlay(void* w, Task* task);
u8 DorranCardWaitPlayEnd(void* w, Task* task);
u8 DorranCardShrinkAway(void* w, Task* task);
u8 DorranCardBreakFall(void* w, Task* task);
u8 DorranCardFlyOff(void* w, Task* task);
u8 DorranStockMoveToSlot(void* w, Task* task);
u8 DorranStockHold(void* w, Task* task);
u8 DorranStockMoveToPlay(void* w, Task* task);
u8 DorranStockWaitPlayEnd(void* w, Task* task);
u8 DorranStockVanish(void* w, Task* task);
u8 DorranUmbralsCardShow(void* w, Task* task);
u8 Reload_Card_1(void* w, Task* task);

// ---- Creation and the shown value -------------------------------------------------

void UpdateDorranCardValue(CardDisplayWork* d) {
    // A display without a definition, such as the no-card or reload card, counts as 0.
    u8 own = d->cardDef ? d->cardDef->value : 0;
    switch (OwnEffect()) {
        case UC_EFFECT_FLIPPED_VALUES:
            d->valueModified = 1;
            // A 3 becomes 7 and a 9 becomes 1, but 0 stays 0, since 10 would not be a one-digit
            // value.
            d->value = own == 0 ? 0 : u8(10 - own);
            break;
        case UC_EFFECT_ZERO_VALUES:
            d->valueModified = 1;
            d->value = 0;
            break;
        case UC_EFFECT_RANDOM_VALUES:
            // The value is rolled again on each idle frame while the card is selected, so it keeps
            // changing between 0 and 9. The u16 cast keeps the remainder from going negative. A
            // card that is not selected falls through to its own value.
            if (d->flags & CARD_DISP_FLAG_SELECTED) {
                d->value = u8(u16(GetRandom()) % 10);
                d->valueModified = 1;
                break;
            }
            [[fallthrough]];
        default:  // rooms do not change the second side's values
            d->value = own;
            d->valueModified = 0;
            break;
    }
}

// Sets the state shared by all three kinds of display. Only the height starts at full size;
// StepSelection brings scaleX up to 256 over the first frames, while IdleTail moves the card from
// the deck corner to the card place.
static void SetUpDisplay(CardDisplayWork* d, const CardDisplayArgs* args) {
    *d = CardDisplayWork{};
    d->args = *args;
    d->scaleY = 256;
    d->timer = DORRAN_TIMER;
    d->ringRadius = d->ringRadiusTarget = DORRAN_RING_RADIUS;
    d->priority = DORRAN_IDLE_PRIORITY;
    d->ringCenterX = DORRAN_CARD_X;
    d->ringCenterY = DORRAN_CARD_Y;
    d->x = DORRAN_DECK_CORNER_X;
    d->y = DORRAN_DECK_CORNER_Y;
}

void DorranCardInit(void* w, const void* arg) {
    CardDisplayWork* d = Card(w);
    const CardDisplayArgs* args = static_cast<const CardDisplayArgs*>(arg);
    SetUpDisplay(d, args);
    const CardSlot* slot = args->slot;
    // Index 0xFFFF asks for the no-card display. It gets no definition even if a slot was passed,
    // because the slot is looked at only in the other branch.
    if (args->index == 0xFFFF) {
        d->flags = CARD_DISP_FLAG_NO_CARD;
    } else if (slot) {
        if (slot->cardId == CARD_ID_RELOAD) d->flags |= CARD_DISP_FLAG_RELOAD_CARD;
        // Ids from CARD_ID_RELOAD up have no definition here, and DorranCardDraw skips a display
        // without one. The id is handed over with its premium bit still in it.
        if (slot->cardId < CARD_ID_RELOAD) d->cardDef = GetCardDef(u16(slot->cardId));
        d->premium = (slot->cardId & CARD_FLAG_PREMIUM) && slot->cardId < CARD_ID_RELOAD ? 1 : 0;
    }
    d->value = d->cardDef ? d->cardDef->value : 0;
    d->valueModified = 0;
    d->flags &= ~CARD_DISP_FLAG_SETTLED;
    // Starting open and selected makes the first DorranCardUpdate load the graphics and begin
    // widening.
    d->flags |= CARD_DISP_FLAG_OPEN | CARD_DISP_FLAG_SELECTED;
}

// A display that ends is forgotten by the side, also as a list's kept card:
// a kept card that narrowed away would otherwise be shown again after free.
static void ForgetDorranCard(CardDisplayWork* d) {
    ForgetCardDisplay(d);
    CardBattleWork* side = gCardBattleState ? gCardBattleState->dorranWork.get() : nullptr;
    if (!side) return;
    for (GbaPtr<CardDisplayWork>& kept : side->selectedCards)
        if (kept.get() == d) kept = nullptr;
}

void DorranCardDestroy(void* w) {
    ReleaseCardDisplayGfx(Card(w));
    ForgetDorranCard(Card(w));
}

// StepSelection calls this on each narrowing frame, so the flag has to be cleared for the release
// to happen just once. DorranCardDraw needs the same flag, and DorranCardUpdate loads the graphics
// again if the card is selected once more.
static void ReleaseIfLoaded(CardDisplayWork* d) {
    if (!(d->flags & CARD_DISP_FLAG_GFX_LOADED)) return;
    ReleaseCardDisplayGfx(d);
    d->flags &= ~CARD_DISP_FLAG_GFX_LOADED;
}

static void Approach(s32* value, s32 target, u16 timer) { ApproachValue(value, target, timer); }

// Widening while selected, narrowing away when not. 0: the display ends.
// The reload card keeps its graphics while it narrows and stops charging.
static u8 StepSelection(CardDisplayWork* d, bool reloadCard) {
    if (d->flags & CARD_DISP_FLAG_SELECTED) {
        if (d->timer > 0) {
            d->flags &= ~(CARD_DISP_FLAG_SETTLED | CARD_DISP_FLAG_DEALING);
            Approach(&d->scaleX, 256, d->timer);
            d->timer--;
            // A reload card does not charge until it is fully wide. Reload_Card_1 updates the
            // gauge before this step, so this 0 is the value left at the end of the frame.
            if (reloadCard && gCardBattleState) gCardBattleState->dorranReloadCharging = 0;
        } else {
            d->flags |= CARD_DISP_FLAG_SETTLED;
        }
        return 1;
    }
    // Narrowing needs a running timer: with 4 there are four narrowing frames and the fifth call
    // ends the display, while a deselected card whose timer is already 0 ends at once. The s16
    // cast makes a wrapped timer such as 0xFFFF count as finished.
    if (s16(d->timer) <= 0) return 0;
    d->flags &= ~(CARD_DISP_FLAG_SETTLED | CARD_DISP_FLAG_DEALING | CARD_DISP_FLAG_SELECTED);
    Approach(&d->scaleX, 0, d->timer);
    if (!reloadCard) ReleaseIfLoaded(d);
    d->timer--;
    if (reloadCard && gCardBattleState) gCardBattleState->dorranReloadCharging = 0;
    return 1;
}

// ---- Commands ---------------------------------------------------------------------

static void ThrowDorranCard(CardDisplayWork* d) { CardMotionThrow(d, d->ringAngle + 16, 1); }

// Reached only from an unfrozen, open idle card. The command is not cleared here; switching the
// update function is what keeps it from being carried out again.
static u8 DispatchDorranCardCommand(CardDisplayWork* d, Task* task) {
    switch (d->command) {
        case CARD_DISP_COMMAND_PLAY:
            d->timer = 10;
            // This takes 80 down to 76, but DorranCardMoveToPlay puts the idle priority back on
            // its first frame.
            d->priority = u8(d->priority - 4);
            d->scaleX = 256;
            SetTaskUpdate(task, DorranCardMoveToPlay);
            return 1;
        case CARD_DISP_COMMAND_STOCK:
            d->timer = 8;
            d->priority = u8(d->priority - 4);
            d->flags &= ~CARD_DISP_FLAG_SETTLED;
            d->flags |= CARD_DISP_FLAG_STOCKED | CARD_DISP_FLAG_GFX_LOADED;
            // The command stays at STOCK, which the stock states ignore; they wait for it to be
            // changed to PLAY.
            SetTaskUpdate(task, DorranStockMoveToSlot);
            return 1;
        case CARD_DISP_COMMAND_REMOVE:
            d->ringRadius = 0x500;
            d->timer = 256;
            return 0;
        case CARD_DISP_COMMAND_FLY_OFF:
            ThrowDorranCard(d);
            SetTaskUpdate(task, DorranCardFlyOff);
            return 1;
        case CARD_DISP_COMMAND_UMBRALS:
            d->timer = 10;
            d->priority = u8(d->priority - 4);
            SetTaskUpdate(task, DorranUmbralsCardShow);
            return 1;
        // With no command the value is worked out afresh each frame, so an effect that starts or
        // ends shows on the next idle frame.
        default: UpdateDorranCardValue(d); return 1;
    }
}

// Steps 5-8 of an idle frame: frozen, placed, closed, commands.
static u8 IdleTail(CardDisplayWork* d, Task* task) {
    // A frozen card keeps its place, bob and value, and its command waits until it is unfrozen.
    // Its width step has already run in the caller.
    if (d->flags & CARD_DISP_FLAG_FROZEN) return 1;
    // StepSelection has already lowered the timer, so on a new card's first frame the width moves
    // with 4 and the position with 3.
    Approach(&d->x, d->ringCenterX, d->timer);
    Approach(&d->y, d->ringCenterY, d->timer);
    // The angle wraps at 256, so steps of 4 give one bob every 64 frames.
    d->bobAngle = u8(d->bobAngle + 4);
    // Closing comes before commands. A command given in the same frame stays stored, and
    // DorranCardClosed acts only on REMOVE.
    if (!(d->flags & CARD_DISP_FLAG_OPEN)) {
        d->flags &= ~(CARD_DISP_FLAG_OPEN | CARD_DISP_FLAG_SETTLED);
        SetTaskUpdate(task, DorranCardClosed);
        return 1;
    }
    return DispatchDorranCardCommand(d, task);
}

u8 DorranCardUpdate(void* w, Task* task) {
    CardDisplayWork* d = Card(w);
    if ((d->flags & CARD_DISP_FLAG_SELECTED) && !(d->flags & CARD_DISP_FLAG_GFX_LOADED)) {
        LoadCardDisplayGfx(d);
        d->flags |= CARD_DISP_FLAG_GFX_LOADED;
    }
    // This must come before StepSelection, which clears the dealing flag and would lose the deal.
    if (d->flags & CARD_DISP_FLAG_DEALING) {
        d->timer = DORRAN_TIMER;
        SetTaskUpdate(task, DorranCardDeal);
        return 1;
    }
    if (!StepSelection(d, false)) return 0;
    return IdleTail(d, task);
}

// Deal and Closed serve the ordinary, no-card and reload displays alike, so the flag decides which
// idle update they return to.
static void BackToIdle(CardDisplayWork* d, Task* task) {
    if (d->flags & CARD_DISP_FLAG_RELOAD_CARD) {
        if (gCardBattleState) gCardBattleState->dorranReloadCharging = 0;
        SetTaskUpdate(task, Reload_Card_1);
    } else {
        SetTaskUpdate(task, DorranCardUpdate);
    }
}

u8 DorranCardDeal(void* w, Task* task) {
    CardDisplayWork* d = Card(w);
    // A deal cut short by closing keeps its dealing flag, so after reopening the idle update
    // starts the deal again from a full timer.
    if (!(d->flags & CARD_DISP_FLAG_OPEN)) {
        SetTaskUpdate(task, DorranCardClosed);
        return 1;
    }
    Approach(&d->scaleX, 256, d->timer);
    u16 old = d->timer;
    if (d->timer > 0) d->timer--;
    // The test uses the timer from before the decrement: 4, 3, 2, then 1 finishes on the fourth
    // frame. The timer is left at 0, so a selected card settles on its next idle frame.
    if (old <= 1) {
        d->flags &= ~CARD_DISP_FLAG_DEALING;
        d->scaleX = 256;
        BackToIdle(d, task);
    }
    return 1;
}

u8 DorranCardClosed(void* w, Task* task) {
    CardDisplayWork* d = Card(w);
    if (d->command == CARD_DISP_COMMAND_REMOVE || (d->flags & CARD_DISP_FLAG_REMOVE)) return 0;
    d->ringRadius >>= 1;
    // Each frame covers half of the remaining way to the deck corner: from 64 pixels away to 32,
    // 16, 8 and so on.
    d->x += (DORRAN_DECK_CORNER_X - d->x) / 2;
    d->y += (DORRAN_DECK_CORNER_Y - d->y) / 2;
    if (d->flags & CARD_DISP_FLAG_OPEN) BackToIdle(d, task);
    return 1;
}

// ---- Into play ----------------------------------------------------------------------

u8 DorranCardMoveToPlay(void* w, Task* task) {
    CardDisplayWork* d = Card(w);
    BtlWork* bw = gBtlWork;
    d->priority = DORRAN_IDLE_PRIORITY;
    CardMotionApproach(d, CARD_PLAY_X, CARD_PLAY_Y);
    s32 old = s16(d->timer);
    // The timer may go to -1 and then stays there, so now is 0 on one frame only, the one where
    // old is 1.
    s32 now = (old > 0 ? old : 0) - 1;
    d->timer = u16(now);
    if (bw->flags & BTL_FLAG_CARD_ACTIVE) {
        // CARD_ACTIVE and IN_PLAY are expected to be set elsewhere while the card travels. From a
        // timer of 10 they have seven frames; on the eighth, when old is 3, a card without both is
        // thrown off.
        if (d->flags & CARD_DISP_FLAG_IN_PLAY) {
            if (now == 0) SetTaskUpdate(task, DorranCardWaitPlayEnd);
            return 1;
        }
        if (old > 3) return 1;
        // Played against the card in play and lost: thrown off.
        ThrowDorranCard(d);
        d->flags |= CARD_DISP_FLAG_IN_PLAY;
        // An item card that loses is used up: its slot is no longer held.
        if (d->cardDef && (d->cardDef->flags & CARD_DEF_FLAG_ITEM) && d->args.slot) d->args.slot->held = 0;
        m4aSongNumStart(204);
        SetTaskUpdate(task, DorranCardFlyOff);
        return 1;
    }
    // No card is in play, so the card is thrown without the sound of a lost clash.
    if (old <= 3) {
        ThrowDorranCard(d);
        SetTaskUpdate(task, DorranCardFlyOff);
    }
    return 1;
}

u8 DorranCardWaitPlayEnd(void* w, Task* task) {
    CardDisplayWork* d = Card(w);
    BtlWork* bw = gBtlWork;
    CardBattleState* s = gCardBattleState;
    // The end of the play is tested before a break, so if both arrive in one frame the card
    // shrinks away. DorranStockWaitPlayEnd tests them the other way round.
    if (bw->flags & BTL_FLAG_CARD_PLAY_ENDED) {
        d->timer = 8;
        d->spinSpeed = 8;
        if (s) {
            s->activeCardCount = 0;
            s->activeValue = 0;
            s->dorranStockActive = 0;
        }
        // A single card ends the whole play by itself, so it clears all the play flags here. A
        // stock leaves this to its last card.
        bw->flags &= ~(BTL_FLAG_CARD_PLAY_ENDED | BTL_FLAG_CARD_ACTIVE | BTL_FLAG_OPPONENT_CARD_BUSY);
        if (OwnEffect() == UC_EFFECT_GUARD_ATTACK && d->cardDef && d->cardDef->category == CARD_CATEGORY_ATTACK)
            CountDownUcEffect(gDorranBtlWork);
        SetTaskUpdate(task, DorranCardShrinkAway);
    } else if (d->flags & CARD_DISP_FLAG_BROKEN) {
        ThrowDorranCard(d);
        SetTaskUpdate(task, DorranCardBreakFall);
    }
    return 1;
}

u8 DorranCardShrinkAway(void* w, Task*) { return CardMotionShrinkAway(Card(w)); }

// The side stays busy for the whole fall or flight; the flag is cleared only on the frame where
// the motion reports its end with 0.
static u8 EndClearingBusy(u8 stays) {
    if (!stays) ClearOpponentBusy();
    return stays;
}
u8 DorranCardBreakFall(void* w, Task*) { return EndClearingBusy(CardMotionBreakFall(Card(w), -2, 10)); }
u8 DorranCardFlyOff(void* w, Task*) { return EndClearingBusy(CardMotionFlyOff(Card(w))); }

u8 DorranUmbralsCardShow(void* w, Task*) {
    CardDisplayWork* d = Card(w);
    // Clearing the command each frame also drops one that arrives during the show.
    d->command = CARD_DISP_COMMAND_NONE;
    ApproachValue(&d->x, 216 << 8, d->timer);
    ApproachValue(&d->y, 100 << 8, d->timer);
    // 153 of 256 is about 0.6 of full size.
    ApproachValue(&d->scaleX, 153, d->timer);
    ApproachValue(&d->scaleY, 153, d->timer);
    if (d->timer > 0) {
        d->timer--;
        return 1;
    }
    // Reached on the eleventh call, after the timer has run from 10 to 0. The effect's count is
    // refilled before the banner task is created, and then the display ends.
    if (gDorranBtlWork) gDorranBtlWork->ucEffectCount = GetUcEffectStartCount(gDorranBtlWork->ucEffect);
    static const u8 kSide = CARD_SIDE_DORRAN;  // the banner reads its side through the pointer
    if (gCardBattleState && !TaskCreate(&gCardBattleState->tasks, &gTaskDescUCEffectName, &kSide))
        PortLog("card: could not create the second side's effect name");
    return 0;
}

// ---- The stock ------------------------------------------------------------------------

// The carousel of a stock in play: a quarter of the way round each frame.
static void PlaceOnCarousel(CardDisplayWork* d) {
    // Wrapping the difference to 16 bits picks the shorter way round. From 0 to 46080 it becomes
    // -19456, so the first step is -4864, backwards, instead of 11520 forwards.
    s32 diff = s32(s16(u16(d->ringAngleTarget - d->ringAngle)));
    d->ringAngle += diff / 4;
    u8 a = u8(d->ringAngle >> 8);
    s32 r = d->ringRadius >> 8;
    d->x = d->ringCenterX + gSineTable[a] * r;
    // The table has 256 steps a turn and cosine is read 64 steps further on, so it must hold at
    // least 320 entries. Angle 0 puts the card straight above the centre.
    d->y = d->ringCenterY - gSineTable[a + 64] * r;
}

static u8 StockIntoPlay(CardDisplayWork* d, Task* task) {
    d->timer = 15;
    d->ringRadiusTarget = 0x800;
    // A radius of 0 around the card's present position keeps it from jumping. StockMotion then
    // moves the centre to the shared spot and opens the radius to 0x800, 8 pixels.
    d->ringRadius = 0;
    d->ringAngleTarget = 2 * sPlayedCardAngles[d->stockIndex < CARD_STOCK_MAX ? d->stockIndex : 0];
    d->ringAngle = 0;
    d->ringCenterX = d->x;
    d->ringCenterY = d->y;
    // From here DorranCardDraw treats it as a shown card: it is drawn by DrawRingCard and hidden
    // by the effect for shown cards, not the one for stocks.
    d->flags &= ~CARD_DISP_FLAG_STOCKED;
    TaskUpdateFunc next = (d->flags & CARD_DISP_FLAG_UNOPPOSED) ? DorranStockWaitPlayEnd : DorranStockMoveToPlay;
    SetTaskUpdate(task, next);
    // The new state runs in this same frame, so the card does not stand still for a frame at the
    // change.
    return next(d, task);
}

static void StockTarget(const CardDisplayWork* d, s32* x, s32* y) {
    if (d->flags & CARD_DISP_FLAG_OPEN) {
        *x = sDorranStockSlotX[d->stockIndex < CARD_STOCK_MAX ? d->stockIndex : 0];
        *y = sDorranStockSlotY;
    } else {
        *x = DORRAN_DECK_CORNER_X;
        *y = DORRAN_DECK_CORNER_Y;
    }
}

u8 DorranStockMoveToSlot(void* w, Task* task) {
    CardDisplayWork* d = Card(w);
    // A pause of exactly 1 holds everything here, including vanishing and going into play.
    if (gBtlWork && gBtlWork->paused == 1) return 1;
    s32 tx, ty;
    StockTarget(d, &tx, &ty);
    CardMotionApproach(d, tx, ty);
    if (d->flags & CARD_DISP_FLAG_OPEN) {
        ApproachValue(&d->scaleX, 179, d->timer);
        ApproachValue(&d->scaleY, 179, d->timer);
    }
    if (d->timer > 0) {
        d->timer--;
        d->flags &= ~CARD_DISP_FLAG_SETTLED;
    } else {
        d->scaleX = d->scaleY = 256;
        d->flags |= CARD_DISP_FLAG_SETTLED;
        if (d->flags & CARD_DISP_FLAG_STOCK_NAMED) {
            // The slots wait 0, 8 and 16 frames before their first hop, so the hops run along the
            // stock like a wave.
            d->timer = u16(8 * d->stockIndex);
            SetTaskUpdate(task, DorranStockHold);
        }
    }
    // Vanish and play are tested after the switch to DorranStockHold, so either one overrides it
    // in the same frame. Neither waits for the card to reach its slot.
    if (d->flags & STOCK_VANISH) {
        SetTaskUpdate(task, DorranStockVanish);
        return 1;
    }
    if (d->command == CARD_DISP_COMMAND_PLAY) return StockIntoPlay(d, task);
    d->bobAngle = u8(d->bobAngle + 4);
    return 1;
}

u8 DorranStockHold(void* w, Task* task) {
    CardDisplayWork* d = Card(w);
    if (!(d->flags & CARD_DISP_FLAG_STOCK_NAMED)) {
        SetTaskUpdate(task, DorranStockMoveToSlot);
        return 1;
    }
    if (d->flags & STOCK_VANISH) {
        SetTaskUpdate(task, DorranStockVanish);
        return 1;
    }
    if (d->command == CARD_DISP_COMMAND_PLAY) return StockIntoPlay(d, task);
    s32 tx, ty;
    StockTarget(d, &tx, &ty);
    // Here the timer is the rest between hops. Four frames up, one down and 16 of rest make a
    // cycle of 21 frames, the same for each slot, which keeps the wave in step.
    if (d->timer > 0) {
        d->timer--;
    } else if (d->flags & CARD_DISP_FLAG_OPEN) {
        // A hop: up half a pixel a frame to 2 px above the slot, then down 2 px a frame.
        if (d->phase == 0) {
            d->y -= 0x80;
            if (d->y <= ty - (2 << 8)) d->phase = 1;
        } else {
            d->y += 2 << 8;
            if (d->y >= ty) {
                d->y = ty;
                d->phase = 0;
                d->timer = 16;
            }
        }
    }
    if (!(d->flags & CARD_DISP_FLAG_OPEN)) CardMotionApproach(d, tx, ty);
    d->bobAngle = u8(d->bobAngle + 4);
    return 1;
}

// Both play states call this before lowering the timer, so a card that goes straight to
// DorranStockWaitPlayEnd makes the same movement.
static void StockMotion(CardDisplayWork* d) {
    ApproachValue(&d->ringCenterX, STOCK_PLAYED_X, d->timer);
    ApproachValue(&d->ringCenterY, STOCK_PLAYED_Y, d->timer);
    ApproachValue(&d->ringRadius, d->ringRadiusTarget, d->timer);
    ApproachValue(&d->scaleX, 256, d->timer);
    ApproachValue(&d->scaleY, 256, d->timer);
    PlaceOnCarousel(d);
}

static void ThrowStockCard(CardDisplayWork* d, Task* task) {
    ThrowDorranCard(d);
    if (gCardBattleState) gCardBattleState->dorranStockActive = 0;
    SetTaskUpdate(task, DorranCardFlyOff);
}

u8 DorranStockMoveToPlay(void* w, Task* task) {
    CardDisplayWork* d = Card(w);
    StockMotion(d);
    s32 old = s16(d->timer);
    // Unlike the single card's timer, this one stops at 0 and never goes negative. From 15, a card
    // not in play is thrown on call 13, and one in play moves on at call 15.
    s32 now = (old > 1 ? old : 1) - 1;
    d->timer = u16(now);
    bool active = gBtlWork->flags & BTL_FLAG_CARD_ACTIVE;
    if (active && (d->flags & CARD_DISP_FLAG_IN_PLAY)) {
        if (now == 0) SetTaskUpdate(task, DorranStockWaitPlayEnd);
    } else if (old <= 3) {
        if (active) m4aSongNumStart(204);
        ThrowStockCard(d, task);
    }
    return 1;
}

u8 DorranStockWaitPlayEnd(void* w, Task* task) {
    CardDisplayWork* d = Card(w);
    static constexpr u8 kPriority[CARD_STOCK_MAX] = {50, 40, 60};
    StockMotion(d);
    if (d->timer > 0) d->timer--;
    // The three cards overlap on the carousel, so each slot gets its own fixed priority.
    d->priority = kPriority[d->stockIndex < CARD_STOCK_MAX ? d->stockIndex : 0];
    CardBattleState* s = gCardBattleState;
    BtlWork* bw = gBtlWork;
    if (d->flags & CARD_DISP_FLAG_BROKEN) {
        ThrowDorranCard(d);
        if (s) s->dorranStockActive = 0;
        SetTaskUpdate(task, DorranCardBreakFall);
    } else if (bw->flags & BTL_FLAG_CARD_PLAY_ENDED) {
        d->timer = 8;
        d->spinSpeed = 8;
        if (s) {
            // The count is shared by the cards of the stock. With 3 it goes 2, 1, 0, and only the
            // last card clears the play flags; clearing them earlier would leave the others
            // waiting for an end they never see.
            if (s->activeCardCount > 0) s->activeCardCount--;
            s->activeValue = 0;
            if (s->activeCardCount == 0) {
                bw->flags &= ~(BTL_FLAG_CARD_PLAY_ENDED | BTL_FLAG_CARD_ACTIVE);
                // Inside the last card's branch, so one stock lowers the effect's count once and
                // not once per card.
                s32 e = OwnEffect();
                if (e == UC_EFFECT_STOCK_COUNTS || e == UC_EFFECT_HIDE_STOCK || e == UC_EFFECT_RELOADS_AT_TWO)
                    CountDownUcEffect(gDorranBtlWork);
            }
            s->dorranStockActive = 0;
        }
        ClearOpponentBusy();
        SetTaskUpdate(task, DorranCardShrinkAway);
    }
    return 1;
}

// The card gets thinner and taller. From 256 by 256 it ends on the twentieth call, at 16 wide and
// 496 high.
u8 DorranStockVanish(void* w, Task*) {
    CardDisplayWork* d = Card(w);
    d->scaleX -= 12;
    d->scaleY = d->scaleY + 12 > 512 ? 512 : d->scaleY + 12;
    if (d->scaleX > 24) return 1;
    // The slot counts as stocked until the card has gone from the screen.
    if (d->args.slot) d->args.slot->stocked = 0;
    return 0;
}

// ---- The reload card ------------------------------------------------------------------

static void LoadDorranReloadCardGfx(CardDisplayWork* d) { LoadReloadCardGfx(d, CARD_SIDE_DORRAN); }
static void UpdateDorranReloadGauge(CardDisplayWork* d) { UpdateReloadCardGauge(d, CARD_SIDE_DORRAN); }

void Reload_Card_0(void* w, const void* arg) {
    CardDisplayWork* d = Card(w);
    SetUpDisplay(d, static_cast<const CardDisplayArgs*>(arg));
    // The loaded flag is set from the start because Reload_Card_1, unlike DorranCardUpdate, never
    // loads graphics.
    d->flags = CARD_DISP_FLAG_RELOAD_GAUGE | CARD_DISP_FLAG_RELOAD_CARD | CARD_DISP_FLAG_OPEN |
               CARD_DISP_FLAG_SELECTED | CARD_DISP_FLAG_GFX_LOADED;
    if (gCardBattleState) gCardBattleState->dorranReloadCharging = 0;
    ReloadGauge* g = static_cast<ReloadGauge*>(EwramAlloc(sizeof(ReloadGauge)));
    if (!g) {
        PortLog("card: no memory for the second side's reload gauge");  // it shows and charges nothing
        return;
    }
    // Cleared memory gives null graphics pointers, which Reload_Card_2 tests. The gauge must be
    // attached to the display before loading, as the loader is handed just the display and the
    // side.
    memset(g, 0, sizeof *g);
    d->reloadGauge = g;
    LoadDorranReloadCardGfx(d);
}

u8 Reload_Card_1(void* w, Task* task) {
    CardDisplayWork* d = Card(w);
    if (d->flags & CARD_DISP_FLAG_DEALING) {
        d->timer = DORRAN_TIMER;
        SetTaskUpdate(task, DorranCardDeal);
        return 1;
    }
    UpdateDorranReloadGauge(d);
    if (!StepSelection(d, true)) return 0;
    return IdleTail(d, task);
}

void Reload_Card_3(void* w) {
    CardDisplayWork* d = Card(w);
    ReleaseCardDisplayGfx(d);
    if (d->reloadGauge) EwramFree(d->reloadGauge);
    d->reloadGauge = nullptr;
    ForgetDorranCard(d);
    // Without this the side would still be marked as charging after its reload card is gone.
    if (gDorranBtlWork) gDorranBtlWork->flags &= ~BTL_FLAG_RELOAD_CHARGING;
}

// ---- Drawing --------------------------------------------------------------------------

// The shown card and a stocked one with the player's sprites, digits and
// priorities; the bob is always on.
void DorranCardDraw(void* w) {
    CardDisplayWork* d = Card(w);
    const CardBattleState* s = gCardBattleState;
    constexpr u32 kShown = CARD_DISP_FLAG_OPEN | CARD_DISP_FLAG_GFX_LOADED;
    // Both flags must be set, not just one. All the early returns come before PortHudBegin, so
    // each begin is matched by its end.
    if ((d->flags & kShown) != kShown || d->scaleX == 0 || !s || !d->cardDef) return;
    bool stocked = d->flags & CARD_DISP_FLAG_STOCKED;
    if (OwnEffect() == (stocked ? UC_EFFECT_HIDE_STOCK : UC_EFFECT_HIDE_SHOWN)) return;
    s16 x = s16(d->x >> 8);
    s16 y = s16((d->y >> 8) + (gSineTable[d->bobAngle] >> 8));
    PortHudBegin(-1, 1);
    if (stocked)
        DrawStockedCard(d, s, x, y);
    else
        DrawRingCard(d, s, x, y);
    PortHudEnd();
}

void NO_Card_2(void* w) {
    CardDisplayWork* d = Card(w);
    const CardBattleState* s = gCardBattleState;
    constexpr u32 kShown = CARD_DISP_FLAG_OPEN | CARD_DISP_FLAG_GFX_LOADED;
    if (!s || (d->flags & kShown) != kShown || d->scaleX == 0 || OwnEffect() == UC_EFFECT_HIDE_SHOWN) return;
    PortHudBegin(-1, 1);
    // No affine is passed, so the card back is drawn at full width; scaleX only decides whether it
    // appears. It does not bob either.
    DrawSprite(s16(d->x >> 8), s16(d->y >> 8), GetCardBackArt(0).gfx2, d->tiles2, s->palette, nullptr, 0x410,
               u16(d->priority - 1));
    PortHudEnd();
}

// The reload card narrows and widens with the card: the card, its counter
// digit, the gauge strip growing with the gauge, and the full mark.
void Reload_Card_2(void* w) {
    CardDisplayWork* d = Card(w);
    const CardBattleState* s = gCardBattleState;
    const ReloadGauge* g = d->reloadGauge;
    if (!s || !g || !(d->flags & CARD_DISP_FLAG_GFX_LOADED) || d->scaleX <= 0) return;
    const s16 x = s16(d->x >> 8);
    const s16 y = s16((d->y >> 8) + (gSineTable[d->bobAngle] >> 8));
    const u16 p = d->priority;
    PortHudBegin(-1, 1);
    // Only the width follows scaleX; the height stays at 256. The card back, digit and full mark
    // share this matrix, so they narrow together.
    ObjAffine* affine = AllocObjAffine(0, d->scaleX, 256, 0);
    DrawSprite(x, y, GetCardBackArt(RELOAD_CARD_BACK).gfx2, d->tiles2, s->palette, affine, 0x410, p);
    if (g->gfx3) DrawSprite(x, y, g->gfx3, d->tiles, s->palette2, affine, 0x410, u16(p - 2));
    // The gauge value is used directly as the strip's height scale: 128 draws it half as high and
    // 256 at full height. An empty gauge draws no strip.
    if (s->dorranReloadGauge > 0)
        DrawSprite(x, s16(y + 17), g->gfx, d->tiles3, s->palette2,
                   AllocObjAffine(0, d->scaleX, s32(s->dorranReloadGauge), 0), 0x400, u16(p - 1));
    if (s->reloadGaugeFull[1] == 1)
        DrawSprite(x, s16(y + 17), g->gfx2, d->tiles4, s->palette2, affine, 0x400, u16(p - 1));
    PortHudEnd();
}

const TaskDesc gTaskDescCardDorran = {"card",         DorranCardInit,    DorranCardUpdate,
                                      DorranCardDraw, DorranCardDestroy, sizeof(CardDisplayWork)};
// Differs from the ordinary card only in how it is drawn; DorranCardInit recognises it by index
// 0xFFFF.
const TaskDesc gTaskDescNOCard = {"NO_Card", DorranCardInit,    DorranCardUpdate,
                                  NO_Card_2, DorranCardDestroy, sizeof(CardDisplayWork)};
// Has its own creation and end functions because it owns a gauge block that must be allocated and
// freed.
const TaskDesc gTaskDescReloadCard = {"Reload_Card", Reload_Card_0, Reload_Card_1,
                                      Reload_Card_2, Reload_Card_3, sizeof(CardDisplayWork)};
