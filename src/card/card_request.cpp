// Card requests: the posting functions of both sides, the queries that
// actors, bosses and the link battle read, and the player side's per-frame
// update, which carries out the posted codes.
#include "card/card_battle.h"
#include "card/card_play.h"
#include "card/card_reload.h"
#include "card/card_request.h"
#include "engine_math.h"
#include "game_state.h"
#include "lib/m4a.h"
#include "main.h"
#include "port/harness.h"
#include "port/port.h"
#include "records/battle_work.h"

// Passes card commands through one-value slots, two per side: one for card actions and one for
// items and king reloads. Posting overwrites whatever is waiting, so the last call before the
// update wins. Once per frame cardbattleKeldan_1 takes the Keldan card request, then the item
// request, then adds picked-up cards, then starts a pending reload, and finally updates the task
// pools. That order matters, because a request can empty the list or mark an action that the later
// stages check. The queries read the selected card and the shared battle state, and return fixed
// fallback values when either is absent.
u32 sKeldanCardRequest, sKeldanCardReloadRequest;
u32 sDorranCardRequest, sDorranCardReloadRequest;

#define UC_EFFECT_NO_PLAIN_MAGIC 39  // magic cards without SUMMON cannot be used
#define UC_EFFECT_NO_SUMMONS 38      // summon cards cannot be used
#define AUTO_CYCLE_60 60
#define AUTO_CYCLE_180 180
#define AUTO_CYCLE_300 300
#define STOCK_VALUE_STEPS_FP 8

// ---- Posting -------------------------------------------------------------------

void RequestKeldanNextCard() { sKeldanCardRequest = CARD_REQUEST_NEXT_CARD; }
void RequestKeldanPrevCard() { sKeldanCardRequest = CARD_REQUEST_PREV_CARD; }
void RequestKeldanCardUse() { sKeldanCardRequest = CARD_REQUEST_USE_CARD; }
void RequestKeldanCardStock() { sKeldanCardRequest = CARD_REQUEST_STOCK_CARD; }
void RequestKeldanStockUse() { sKeldanCardRequest = CARD_REQUEST_USE_STOCK; }
// Opens both sides with one call. Use RequestOpenDorranCards to open the other side alone.
void RequestOpenCards() {
    sKeldanCardRequest = CARD_REQUEST_OPEN_CARDS;
    RequestOpenDorranCards();
}
void RequestCloseCards() {
    sKeldanCardRequest = CARD_REQUEST_CLOSE_CARDS;
    RequestCloseDorranCards();
}
void RequestCycleKeldanCardList() { sKeldanCardRequest = CARD_REQUEST_CYCLE_LIST; }
void RequestSwitchKeldanCardList() { sKeldanCardRequest = CARD_REQUEST_SWITCH_LIST; }
void RequestKeldanAutoCycle60() { sKeldanCardRequest = CARD_REQUEST_AUTO_CYCLE_60; }
void RequestKeldanAutoCycle180() { sKeldanCardRequest = CARD_REQUEST_AUTO_CYCLE_180; }
void RequestKeldanAutoCycle300() { sKeldanCardRequest = CARD_REQUEST_AUTO_CYCLE_300; }
// Also the way to lift a close request, which the dispatcher leaves in the slot. A waiting item
// request sits in the other slot and is not affected.
void ClearKeldanCardRequest() { sKeldanCardRequest = CARD_REQUEST_NONE; }
void RequestKeldanUnstock() { sKeldanCardRequest = CARD_REQUEST_UNSTOCK; }
// Item and king reload requests have their own slot, so one of them and a card action can be
// carried out in the same frame.
void RequestKeldanKingReload0() { sKeldanCardReloadRequest = CARD_REQUEST_KING_RELOAD_0; }
void RequestKeldanKingReload1() { sKeldanCardReloadRequest = CARD_REQUEST_KING_RELOAD_1; }
void RequestKeldanKingReload2() { sKeldanCardReloadRequest = CARD_REQUEST_KING_RELOAD_2; }
void RequestKeldanPotion() { sKeldanCardReloadRequest = CARD_REQUEST_POTION; }
void RequestKeldanHiPotion() { sKeldanCardReloadRequest = CARD_REQUEST_HI_POTION; }
void RequestKeldanMegaPotion() { sKeldanCardReloadRequest = CARD_REQUEST_MEGA_POTION; }
void RequestKeldanRemoveItemCards() { sKeldanCardReloadRequest = CARD_REQUEST_REMOVE_ITEM_CARDS; }
void RequestKeldanEther() { sKeldanCardReloadRequest = CARD_REQUEST_ETHER; }
void RequestKeldanMegaEther() { sKeldanCardReloadRequest = CARD_REQUEST_MEGA_ETHER; }
void RequestKeldanElixir() { sKeldanCardReloadRequest = CARD_REQUEST_ELIXIR; }
void RequestKeldanGrandtonic() { sKeldanCardReloadRequest = CARD_REQUEST_GRANDTONIC; }

// These mirror the Keldan functions but write the Dorran slots, so a request for one side cannot
// overwrite one for the other.
void RequestDorranNextCard() { sDorranCardRequest = CARD_REQUEST_NEXT_CARD; }
void RequestDorranPrevCard() { sDorranCardRequest = CARD_REQUEST_PREV_CARD; }
void RequestDorranCardUse() { sDorranCardRequest = CARD_REQUEST_USE_CARD; }
void RequestDorranCardStock() { sDorranCardRequest = CARD_REQUEST_STOCK_CARD; }
void RequestDorranStockUse() { sDorranCardRequest = CARD_REQUEST_USE_STOCK; }
void RequestOpenDorranCards() { sDorranCardRequest = CARD_REQUEST_OPEN_CARDS; }
void RequestCloseDorranCards() { sDorranCardRequest = CARD_REQUEST_CLOSE_CARDS; }
void RequestCycleDorranCardList() { sDorranCardRequest = CARD_REQUEST_CYCLE_LIST; }
void RequestSwitchDorranCardList() { sDorranCardRequest = CARD_REQUEST_SWITCH_LIST; }
void RequestDorranAutoCycle60() { sDorranCardRequest = CARD_REQUEST_AUTO_CYCLE_60; }
void RequestDorranAutoCycle180() { sDorranCardRequest = CARD_REQUEST_AUTO_CYCLE_180; }
void RequestDorranAutoCycle300() { sDorranCardRequest = CARD_REQUEST_AUTO_CYCLE_300; }
void ClearDorranCardRequest() { sDorranCardRequest = CARD_REQUEST_NONE; }
void RequestDorranPotion() { sDorranCardReloadRequest = CARD_REQUEST_POTION; }
void RequestDorranHiPotion() { sDorranCardReloadRequest = CARD_REQUEST_HI_POTION; }
void RequestDorranMegaPotion() { sDorranCardReloadRequest = CARD_REQUEST_MEGA_POTION; }
void RequestDorranEther() { sDorranCardReloadRequest = CARD_REQUEST_ETHER; }
void RequestDorranMegaEther() { sDorranCardReloadRequest = CARD_REQUEST_MEGA_ETHER; }
void RequestDorranElixir() { sDorranCardReloadRequest = CARD_REQUEST_ELIXIR; }
void RequestDorranGrandtonic() { sDorranCardReloadRequest = CARD_REQUEST_GRANDTONIC; }

// ---- Queries -------------------------------------------------------------------

static u8 IsReloadCard(const CardDisplayWork* d) { return d && (d->flags & CARD_DISP_FLAG_RELOAD_CARD) ? 1 : 0; }
u8 IsKeldanReloadCardSelected() { return IsReloadCard(sKeldanSelectedCard); }
u8 IsDorranReloadCardSelected() { return IsReloadCard(sDorranSelectedCard); }

// Returns the flag bit itself rather than 1, so test for nonzero. A missing selection gives 0, the
// same as a selection that holds a card.
static u32 NoCardBit(const CardDisplayWork* d) { return d ? d->flags & CARD_DISP_FLAG_NO_CARD : 0; }
u32 IsKeldanSelectionEmpty() { return NoCardBit(sKeldanSelectedCard); }
u32 IsDorranSelectionEmpty() { return NoCardBit(sDorranSelectedCard); }

// The selected display must be a settled reload gauge. With one of the three flags missing the
// result is 0, so a gauge still moving into place does not charge.
static u8 ReloadChargeReady(const CardDisplayWork* d) {
    constexpr u32 kNeeded = CARD_DISP_FLAG_SELECTED | CARD_DISP_FLAG_SETTLED | CARD_DISP_FLAG_RELOAD_GAUGE;
    return d && (d->flags & kNeeded) == kNeeded ? 1 : 0;
}
void SetKeldanReloadCharging() {
    // Writes 0 as well as 1, so a call with the wrong card selected cancels a charge posted
    // earlier in the frame. The stand-alone gauge clears the byte when it reads it, so a held
    // reload needs this call in every frame.
    if (gCardBattleState) gCardBattleState->keldanReloadCharging = ReloadChargeReady(sKeldanSelectedCard);
}
void SetDorranReloadCharging() {
    if (gCardBattleState) gCardBattleState->dorranReloadCharging = ReloadChargeReady(sDorranSelectedCard);
}

u8 GetKeldanCardListIndex() { return gCardBattleState ? gCardBattleState->keldanListIndex : u8(CARD_LIST_NONE); }
u8 GetKeldanListIndex() { return gCardBattleState ? gCardBattleState->keldanListIndex : u8(CARD_LIST_NONE); }
// Without battle state this gives 0, unlike the Keldan version's CARD_LIST_NONE, so the result
// alone does not show whether a battle is running.
u8 GetDorranCardListIndex() { return gCardBattleState ? gCardBattleState->dorranListIndex : 0; }
u8 GetKeldanStockCount() { return gCardBattleState ? gCardBattleState->keldanStockCount : 0; }
u8 GetDorranStockCount() { return gCardBattleState ? gCardBattleState->dorranStockCount : 0; }
u8 GetDorranCardsLeft() { return gCardBattleState ? u8(gCardBattleState->dorranCardsLeft) : 0; }
u8 GetActiveCardValue() { return gCardBattleState ? u8(gCardBattleState->activeValue) : 0; }
// 255 stands for no selection. A selected display returns its value even if it is a reload card.
u8 GetDorranSelectedCardValue() { return sDorranSelectedCard ? sDorranSelectedCard->value : 255; }

u32 GetDorranSelectedMove() {
    const CardDisplayWork* d = sDorranSelectedCard;
    // Reload cards, gauges and displays without a definition have no move of their own and share
    // the MOVE_STOCK_SEQUENCE result.
    if (!d || (d->flags & (CARD_DISP_FLAG_RELOAD_CARD | CARD_DISP_FLAG_RELOAD_GAUGE)) || !d->cardDef)
        return MOVE_STOCK_SEQUENCE;
    // The opponent's card logic tells enemy cards apart by this offset.
    return d->cardDef->category == CARD_CATEGORY_ENEMY ? d->cardDef->move + 65535 : d->cardDef->move;
}

// Gives the move without the enemy offset and without filtering out reload cards, so the two
// queries can differ for the same selection.
u32 GetDorranSelectedCardMoveRaw() {
    const CardDisplayWork* d = sDorranSelectedCard;
    return d && d->cardDef ? d->cardDef->move : MOVE_STOCK_SEQUENCE;
}

static u8 CanUseSelected(const CardDisplayWork* d, const BtlWork* side) {
    // Nothing to judge counts as usable. UseCard and StockCard therefore test for an empty
    // selection themselves before they ask.
    if (!d || !d->cardDef || !side) return 1;
    const CardDef* def = d->cardDef;
    if (def->category != CARD_CATEGORY_MAGIC) return 1;
    bool summon = def->flags & CARD_DEF_FLAG_SUMMON;
    // The two effects split the magic category: under 39 only summons pass, under 38 only magic
    // without SUMMON passes. Cards of other categories were let through above.
    if (side->ucEffect == UC_EFFECT_NO_PLAIN_MAGIC && !summon) return 0;
    if (side->ucEffect == UC_EFFECT_NO_SUMMONS && summon) return 0;
    return 1;
}
u8 CanUseKeldanSelectedCard() { return CanUseSelected(sKeldanSelectedCard, gBtlWork); }
u8 CanUseDorranSelectedCard() { return CanUseSelected(sDorranSelectedCard, gDorranBtlWork); }

u8 GetCardBattleAlwaysZero() { return gCardBattleState ? gCardBattleState->alwaysZero : 0; }

// ---- The player side's update ----------------------------------------------------

static constexpr s16 sKeldanStockValueX[CARD_STOCK_MAX] = {40, 52, 64};


// Plays the refusal sound and nothing else. The caller still has to return.
static void Refuse() { m4aSongNumStart(CARD_SOUND_REFUSE); }

// False without a selection, so callers need no null check of their own.
static bool SelectedSettled() { return sKeldanSelectedCard && (sKeldanSelectedCard->flags & CARD_DISP_FLAG_SETTLED); }

// The second story's reload card reloads the list at once, without charging.
static void ReloadKeldanListNow(CardBattleWork* work, u8 li) {
    RemoveKeldanCardDisplays(work);
    // The displays have just been removed, so the selection must not keep pointing at one of them.
    sKeldanSelectedCard = nullptr;
    gBtlWork->flags |= BTL_FLAG_RELOAD_DEAL;
    work->cardsLeft[li] = 0;
    // The update checks this mark later in the same frame, so the deal can begin without waiting
    // for the next one.
    work->reloadPending[li] = 1;
}

// A turn of one card: three or more cards turn the ring, two swap.
static void TurnBy(CardBattleWork* work, u8 li, bool forward) {
    // A turn asked for while the card is still moving is lost, not queued: the dispatcher has
    // already emptied the slot.
    if (!SelectedSettled()) return;
    if (work->cardsLeft[li] >= 3) {
        if (forward)
            SelectNextKeldanCard(work, li);
        else
            SelectPrevKeldanCard(work, li, 4);
    } else if (work->cardsLeft[li] == 2) {
        SelectOtherKeldanCard(work, li, 4);
    }
}

static const CardDef* SelectedDef() { return sKeldanSelectedCard ? sKeldanSelectedCard->cardDef.get() : nullptr; }

// The order of the tests decides the outcome. Enemy cards go first and can be used even while a
// reload is pending. Reload cards come next and are finished here either way. A pending reload
// then blocks gimmick and ordinary cards, and ordinary cards alone go through the empty and effect
// checks.
static void UseCard(CardBattleWork* work, u8 li) {
    CardDisplayWork* sel = sKeldanSelectedCard;
    const CardDef* def = SelectedDef();
    bool reload = IsKeldanReloadCardSelected();
    if (def && def->category == CARD_CATEGORY_ENEMY && !reload) {
        UseKeldanUmbralsCard(work);
        return;
    }
    if (reload) {
        // Without this game flag a use request on the reload card does nothing and makes no sound,
        // because charging is handled elsewhere.
        if (gGameState.flags & GAME_FLAG_DORRAN) ReloadKeldanListNow(work, li);
        return;
    }
    if (work->reloadPending[li]) return;
    if (def && (def->flags & CARD_DEF_FLAG_GIMMICK)) {
        UseKeldanGimmickCard(work);
        return;
    }
    if (!sel || (sel->flags & CARD_DISP_FLAG_NO_CARD) || !CanUseKeldanSelectedCard()) {
        // The refusal sound needs an open card, so requests stay silent while the cards are not
        // open.
        if (sel && (sel->flags & CARD_DISP_FLAG_OPEN)) Refuse();
        return;
    }
    UseKeldanCard(work);
}

static bool AllStockSettled(CardBattleWork* work) {
    CardDisplayWork* stock[CARD_STOCK_MAX];
    // The count is capped to the size of the local array before the pointers are copied.
    u8 n = work->stockCount < CARD_STOCK_MAX ? work->stockCount : CARD_STOCK_MAX;
    for (u8 i = 0; i < n; i++) stock[i] = work->stock[i];
    return AreCardsSettled(stock, n);
}

static void UseStock(CardBattleWork* work) {
    // If a stocked card is still moving, the request is dropped without a sound. Callers make sure
    // beforehand that the stock is not empty.
    if (AllStockSettled(work)) UseKeldanStock(work);
}

// One button stocks or plays, depending on the state. On the reload card or with a full stock it
// plays the stock. Otherwise it adds the selected card, if that card may be stocked.
static void StockCard(CardBattleWork* work, u8 li) {
    CardDisplayWork* sel = sKeldanSelectedCard;
    const CardDef* def = SelectedDef();
    if (IsKeldanReloadCardSelected()) {
        if (work->stockCount > 0)
            UseStock(work);
        else
            Refuse();
        return;
    }
    // This comes before the enemy test, so a full stock can be played even while an enemy card is
    // selected.
    if (work->stockCount >= CARD_STOCK_MAX) {
        UseStock(work);
        return;
    }
    if (def && def->category == CARD_CATEGORY_ENEMY) {
        Refuse();
        return;
    }
    if (work->reloadPending[li]) return;
    if (!sel || (sel->flags & CARD_DISP_FLAG_NO_CARD) || !CanUseKeldanSelectedCard()) {
        if (sel && (sel->flags & CARD_DISP_FLAG_OPEN)) Refuse();
        return;
    }
    if (!SelectedSettled()) return;
    // The battle state is read without a null check here, which relies on the update having ended
    // early when there is none.
    if (work->stockCount <= 2 && work->cardsLeft[li] > 0 && !gCardBattleState->keldanStockActive) StockKeldanCard(work);
}

static void DispatchCardRequest(CardBattleWork* work, Task* task) {
    u8 li = u8(work->listIndex);
    u32 code = sKeldanCardRequest;
    // Handled before the slot is cleared, so closing repeats in each dispatch for as long as the
    // request remains.
    if (code == CARD_REQUEST_CLOSE_CARDS) {
        if (PortHarnessTraceBattle()) PortLog("trace: frame %u card request 7", unsigned(gFrameCounter));
        // Stays in the slot: from now on the side handles no request.
        work->revCountShown[li] = 0;
        work->reloadShown = 0;
        CloseKeldanCards(work);
        return;
    }
    if (code == CARD_REQUEST_NONE) return;
    // Cleared before the handlers run, so a request posted by a handler survives to the next
    // frame. It also means a request that cannot be carried out now is not tried again.
    sKeldanCardRequest = CARD_REQUEST_NONE;
    if (PortHarnessTraceBattle())
        PortLog("trace: frame %u card request %u list %d", unsigned(gFrameCounter), unsigned(code), int(li));
    switch (code) {
        case CARD_REQUEST_NEXT_CARD: TurnBy(work, li, true); break;
        case CARD_REQUEST_PREV_CARD: TurnBy(work, li, false); break;
        case CARD_REQUEST_USE_CARD: UseCard(work, li); break;
        case CARD_REQUEST_STOCK_CARD: StockCard(work, li); break;
        case CARD_REQUEST_USE_STOCK:
            if (work->stockCount > 0)
                UseStock(work);
            else if (!(gBtlWork->flags & BTL_FLAG_CARD_ACTIVE))
                Refuse();
            break;
        case CARD_REQUEST_OPEN_CARDS: OpenKeldanCards(work); break;
        case CARD_REQUEST_CYCLE_LIST: CycleKeldanCardList(work); break;
        case CARD_REQUEST_SWITCH_LIST: SwitchKeldanCardList(work); break;
        case CARD_REQUEST_AUTO_CYCLE_60:
        case CARD_REQUEST_AUTO_CYCLE_180:
        case CARD_REQUEST_AUTO_CYCLE_300: {
            static constexpr s16 kFrames[] = {AUTO_CYCLE_60, AUTO_CYCLE_180, AUTO_CYCLE_300};
            // The index is the distance from the first code, so the three codes must stay
            // consecutive and in the order of this table: the 180 code is one above the first and
            // picks entry 1.
            work->timer = kFrames[code - CARD_REQUEST_AUTO_CYCLE_60];
            // Swaps the task's update function for the waiting one. The rest of the current update
            // still runs after this returns.
            SetTaskUpdate(task, UpdateKeldanAutoCycle);
            break;
        }
        case CARD_REQUEST_UNSTOCK: UnstockKeldanCards(work); break;
        default: break;  // NOP and unknown codes are consumed
    }
    switch (code) {
        case CARD_REQUEST_USE_CARD:
        case CARD_REQUEST_STOCK_CARD:
        case CARD_REQUEST_USE_STOCK:
        case CARD_REQUEST_CYCLE_LIST:
        // Marks the frame as used even if the handler refused or did nothing. Picked-up cards are
        // then held back for this frame, so the list does not change twice. Turning the ring does
        // not count.
        case CARD_REQUEST_SWITCH_LIST: work->actionTaken = 1; break;
        default: break;
    }
}

static void UpdatePools(CardBattleWork* work) {
    TaskPoolUpdate(&work->tasks);
    // Needs the battle state, which the update has checked before it calls this.
    TaskPoolUpdate(&gCardBattleState->tasks);
}

u8 cardbattleKeldan_1(void* w, Task* task) {
    CardBattleWork* work = static_cast<CardBattleWork*>(w);
    CardBattleState* state = gCardBattleState;
    if (gBtlWork->phase == BTL_PHASE_END || !state) {
        // The charging flag is cleared on the way out so it does not outlast the task. Returning 0
        // ends it.
        gBtlWork->flags &= ~BTL_FLAG_RELOAD_CHARGING;
        return 0;
    }
    if (work->xSteps > 0) {
        // The target follows the topmost stocked card: two cards give index 1 and x 52. An empty
        // stock uses index 0, and a larger count is held at the last entry.
        u8 top = work->stockCount > 0 ? u8(work->stockCount - 1) : 0;
        // The pixel position is widened by 8 bits for the approach and cut back afterwards, so
        // just whole pixels carry over between frames.
        s32 x = s32(work->x) << STOCK_VALUE_STEPS_FP;
        ApproachValue(&x,
                      s32(sKeldanStockValueX[top < CARD_STOCK_MAX ? top : CARD_STOCK_MAX - 1]) << STOCK_VALUE_STEPS_FP,
                      work->xSteps);
        work->x = s16(x >> STOCK_VALUE_STEPS_FP);
        work->xSteps--;
    }
    // With the cards closed, requests, items and reloads are skipped, but the pools and the
    // bookkeeping below still run.
    if (!work->cardsClosed) {
        bool dispatch = true;
        CardDisplayWork* sel = sKeldanSelectedCard;
        constexpr u32 kCharged = CARD_DISP_FLAG_RELOAD_GAUGE | CARD_DISP_FLAG_RELOAD_DONE;
        // A fully charged gauge takes precedence over requests. If the reload start returns 0, the
        // waiting request is thrown away and nothing is dispatched in this frame. The call is made
        // only when both flags are set.
        if (sel && (sel->flags & kCharged) == kCharged && !StartKeldanChargedReload(work)) {
            sKeldanCardRequest = CARD_REQUEST_NONE;
            dispatch = false;
        }
        if (dispatch) DispatchCardRequest(work, task);
        u32 item = sKeldanCardReloadRequest;
        // Emptied even when card requests are held back above, so an item posted during a charged
        // reload is still handled now.
        sKeldanCardReloadRequest = CARD_REQUEST_NONE;
        // The range test relies on the king reload, potion, ether and tonic codes forming one
        // unbroken run.
        if (item >= CARD_REQUEST_KING_RELOAD_0 && item <= CARD_REQUEST_GRANDTONIC) HandleKeldanItemRequest(work, item);
        // Read again after the dispatch, because a cycle or switch request may have changed the
        // list.
        u8 li = u8(work->listIndex);
        // A picked-up card waits until no action was taken and the list has no reload pending, so
        // it is not added to a deck that is about to be dealt anew.
        if (state->pickedFriendCardId != CARD_PICKED_NONE && !work->actionTaken && !work->reloadPending[li]) {
            gBtlWork->flags |= BTL_FLAG_TUTORIAL_CARD_USED;
            AddPickedCardToKeldanDeck(work);
        }
        if (state->pickedGimmickCardId != CARD_PICKED_NONE && !work->actionTaken && !work->reloadPending[li])
            AddPickedGimmickCardToKeldanDeck(work);
        // When the deal begins, the pools still get their update, but the automatic reload check
        // and the steps after it are left out for this frame.
        if (work->reloadPending[u8(work->listIndex)] && BeginKeldanReloadDeal(work, task)) {
            UpdatePools(work);
            return 1;
        }
        CheckKeldanAutoReload(work);
        UpdateKeldanStockName(work);
    }
    UpdatePools(work);
    // GetKeldanStockCount reads this copy, so code running before this point still sees the
    // previous count.
    state->keldanStockCount = work->stockCount;
    work->actionTaken = 0;
    if (gBtlWork->flags & BTL_FLAG_DARK_MODE_STARTED) {
        gBtlWork->flags &= ~BTL_FLAG_DARK_MODE_STARTED;
        // The flag is consumed once. The stock name was already handled above, so clearing the
        // mark takes effect at its next update.
        work->stockNameChecked = 0;
    }
    return 1;
}
