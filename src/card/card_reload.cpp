// Reloads of the player side: used cards come back (cards removed for the
// battle do not) and are dealt into the ring one by one, last available card
// first. Reloads cost more each time; item requests restore chosen kinds of
// cards first; the king summon reloads at once; cards picked up in battle
// join list 0.
#include "card/card_battle.h"
#include "card/card_hud.h"
#include "card/card_play.h"
#include "card/card_reload.h"
#include "card/card_request.h"
#include "fade.h"
#include "game_state.h"
#include "lib/m4a.h"
#include "port/port.h"
#include "records/battle_obj.h"
#include "records/battle_work.h"

// Works in two stages. A reload start sets marks on the card slots, empties the ring and raises
// reloadPending; BeginKeldanReloadDeal then picks the pending flag up and switches the task to
// UpdateKeldanReloadDeal, which deals card after card until EndDeal hands the task back to
// cardbattleKeldan_1. The quick reload, the item restores and picked-up cards skip that deal and
// rebuild the ring in the same call. The paths share the slot marks, cardsLeft, the cursors and
// sKeldanSelectedCard. Slot marks have to be settled before available cards are counted, and old
// displays removed before a new ring is built.
#define RELOAD_COUNT_MAX 2
#define RELOAD_DISCOUNT 2
#define GAUGE_FULL_FRAME 4
#define GAUGE_ANIM 2
#define AUTO_RELOAD_HP_COST 2
#define AUTO_RELOAD_HP_MIN 4
#define DEAL_FRAMES 8
#define DEAL_TURN_FRAMES 4
#define DEAL_SWING 8192
#define DEAL_PRIORITY 50
#define DEAL_LAST_PRIORITY 60
#define DEAL_PRIORITY_STEP 4
#define RELOAD_FADE_MODE 2
#define RELOAD_FADE_AMOUNT 16
#define RELOAD_FADE_FRAMES 20
#define PICKED_GIMMICK_FIRST 655
#define PICKED_GIMMICK_LAST 659
// Picked-up cards go into places counted back from the end of list 0. With 30 slots the gimmick
// card goes to slot 25 and friend cards to 16, 17 and so on, which gives nine friend cards room
// before the gimmick slot.
#define PICKED_GIMMICK_FROM_END 5
#define PICKED_FRIEND_FROM_END 14

// ---- Counts and slot marks -------------------------------------------------------

void IncrementReloadCount(CardBattleWork* work) {
    u8 li = u8(work->listIndex);
    // Only the main and magic lists have a count that grows. It stops at 2, so the third reload in
    // a row leaves it where the second put it.
    if (li != CARD_LIST_MAIN && li != CARD_LIST_MAGIC) return;
    if (work->reloadCounts[li] < RELOAD_COUNT_MAX) work->reloadCounts[li]++;
}

// Every reload start: one more (not under effect 25), two fewer under effect 10.
static void ApplyReloadCountRule(CardBattleWork* work) {
    s32 e = gBtlWork->ucEffect;
    if (e != UC_EFFECT_FREE_RELOAD) IncrementReloadCount(work);
    if (e == UC_EFFECT_RELOAD_DISCOUNT) {
        // The increment has already run here: a count of 1 goes to 2 and then to 0, while a count
        // of 0 goes to 1 and would end at -1 without the clamp.
        s16& count = work->reloadCounts[u8(work->listIndex) & 3];
        count = s16(count - RELOAD_DISCOUNT < 0 ? 0 : count - RELOAD_DISCOUNT);
    }
}

// Call this after ApplyReloadCountRule. The counter is a copy of the list's reload count, so an
// earlier call would hand the gauge the value from before this reload.
static void ResetGaugeForReloadStart(CardBattleWork* work) {
    CardBattleState* s = gCardBattleState;
    s->keldanReloadCounter = u16(work->reloadCounts[u8(work->listIndex) & 3]);
    s->keldanReloadGauge = 0;
    s->keldanGaugeFullFrame = GAUGE_FULL_FRAME;
}

// Clears the gauge state but not work->reloadCounts, where the next reload start reads its count;
// Redeal therefore zeroes that count as well.
void ResetKeldanReloadGauge() {
    CardBattleState* s = gCardBattleState;
    if (!s) return;
    s->keldanReloadGauge = 0;
    s->keldanReloadCounter = 0;
    s->keldanGaugeFullFrame = GAUGE_FULL_FRAME;
    s->keldanGaugeAnim = GAUGE_ANIM;
    s->reloadGaugeFull[0] = 0;
}

// Yields null and a count of 0 for a list number out of range or a list without slots, so callers
// can loop straight away without checks of their own.
static CardSlot* Slots(CardBattleWork* work, u8 list, s16* count) {
    *count = list < CARD_LIST_COUNT && work->slots[list] ? work->slotCounts[list] : 0;
    return *count ? work->slots[list].get() : nullptr;
}

// Prepares a list for a new deal. Unlike ClearUsedCardSlots it also drops the held mark, so cards
// that an item request held back return here.
void ResetCardSlotsForReload(CardBattleWork* work, u8 list) {
    s16 n;
    CardSlot* slots = Slots(work, list, &n);
    // Item cards taken out for a while come back only in the second story, out of dark mode.
    bool restore = (gGameState.flags & GAME_FLAG_DORRAN) && !(gBtlWork->flags & BTL_FLAG_DARK_MODE);
    for (s16 i = 0; i < n; i++) {
        CardSlot& s = slots[i];
        // A stocked card is skipped whole: it keeps its used, held and removed marks through the
        // reload.
        if (s.stocked) continue;
        s.used = s.held = 0;
        // restoreOnReload tells cards taken out by RemoveItemCards from cards removed for another
        // reason; the latter stay out. Both marks are cleared together so that a later removal
        // starts afresh.
        if (restore && s.restoreOnReload) s.removed = s.restoreOnReload = 0;
    }
}

// Leaves the held mark alone on purpose of order: Redeal calls this after RestoreCards, and the
// cards just held back must stay held.
void ClearUsedCardSlots(CardBattleWork* work, u8 list) {
    s16 n;
    CardSlot* slots = Slots(work, list, &n);
    for (s16 i = 0; i < n; i++)
        if (!slots[i].stocked) slots[i].used = 0;
}

static void ShowCardsLeftCounter(CardBattleWork* work, u8 list) {
    // The shown flag keeps a second counter from being created for the same list. The task
    // receives addresses inside work, not values, so work has to outlive it.
    if (work->revCountShown[list]) return;
    CreateREVCOUNTTask(&work->tasks, &work->listIndex, &work->cardsLeft[list], &work->revCountShown[list],
                       CARD_SIDE_KELDAN);
}

static void ShowMainList(CardBattleWork* work) {
    work->listIndex = CARD_LIST_MAIN;
    gCardBattleState->keldanListIndex = CARD_LIST_MAIN;
}

void StartReloadFade() {
    if (FadeGetAmount() == 0) FadeFromAmount(RELOAD_FADE_MODE, RELOAD_FADE_AMOUNT, RELOAD_FADE_FRAMES);
}

// ---- Reload starts ---------------------------------------------------------------

u8 StartKeldanChargedReload(CardBattleWork* work) {
    u8 li = u8(work->listIndex) & 3;
    // The quick reload skips the pending deal: the pool update lets the removed displays go before
    // the new ring is created, and the slot marks are reset before the count that fills cardsLeft.
    if (gBtlWork->ucEffect == UC_EFFECT_QUICK_RELOAD) {
        RemoveKeldanCardDisplays(work);
        TaskPoolUpdate(&work->tasks);
        ApplyReloadCountRule(work);
        ResetGaugeForReloadStart(work);
        ResetCardSlotsForReload(work, CARD_LIST_MAIN);
        work->cardsLeft[CARD_LIST_MAIN] = CountAvailableCardSlots(work, CARD_LIST_MAIN);
        work->cursors[CARD_LIST_MAIN] = 0;
        CreateKeldanCardRing(work, CARD_LIST_MAIN);
        TickKeldanUcEffectOnReload();
        TraceCardRule("quick reload", work->reloadCounts[li]);
        return 1;
    }
    gBtlWork->flags |= BTL_FLAG_RELOAD_DEAL;
    RemoveKeldanCardDisplays(work);
    ApplyReloadCountRule(work);
    ResetGaugeForReloadStart(work);
    ClearUsedCardSlots(work, CARD_LIST_MAIN);
    work->cursors[li] = 0;
    // Starts at zero because DealSlot adds one for each card it deals.
    work->cardsLeft[li] = 0;
    work->reloadPending[li] = 1;
    // With no selection, BeginKeldanReloadDeal neither waits for a reload card to finish nor shows
    // the banner.
    sKeldanSelectedCard = nullptr;
    sKeldanCardRequest = CARD_REQUEST_NONE;
    TraceCardRule("reload", work->reloadCounts[li]);
    return 0;
}

// Unlike the charged start, this keeps the selected display, so BeginKeldanReloadDeal waits until
// that display reports RELOAD_DONE and then shows the banner.
void CheckKeldanAutoReload(CardBattleWork* work) {
    u8 li = u8(work->listIndex) & 3;
    CardDisplayWork* sel = sKeldanSelectedCard;
    constexpr u32 kEmptyAndSettled = CARD_DISP_FLAG_NO_CARD | CARD_DISP_FLAG_SETTLED;
    // Both flags must be set: an empty place that has not settled yet does not start a reload. The
    // pending check stops a second start, and a second HP cost, while the first is waiting.
    if (work->reloadPending[li] || !sel || (sel->flags & kEmptyAndSettled) != kEmptyAndSettled) return;
    // A list without cards (cursor -1) holds only its placeholder slot.
    if (work->cursors[li] < 0 || CountAvailableCards(work, li) == 0) return;
    if ((sel->flags & CARD_DISP_FLAG_RELOAD_CARD) && work->cardsLeft[li] == 1) return;
    work->reloadPending[li] = 1;
    sel->command = CARD_DISP_COMMAND_REMOVE;
    // The cost applies from 4 HP up, so it cannot bring the player below 2: 4 HP becomes 2, while
    // 3 HP stays 3 and the reload still goes ahead.
    if (BtlObj* body = gBtlWork->actor)
        if (body->hp >= AUTO_RELOAD_HP_MIN) body->hp = s16(body->hp - AUTO_RELOAD_HP_COST);
    gBtlWork->flags |= BTL_FLAG_RELOAD_DEAL;
    ApplyReloadCountRule(work);
    TraceCardRule("auto reload", work->reloadCounts[li]);
}

// ---- The deal --------------------------------------------------------------------

// Deals one slot into the selected place: it enters in front of the others.
static void DealSlot(CardBattleWork* work, u8 li, s16 index) {
    CardSlot* slot = &work->slots[li][index];
    // If no display can be created, the selection and both counters stay as they were, so the card
    // does not count as dealt.
    CardDisplayWork* d = CreateKeldanSlotDisplay(work, li, slot, index);
    if (!d) return;
    PlaceKeldanDisplay(d, 1);
    d->swingAngle = d->swingAngleTarget = DEAL_SWING;
    // UpdateKeldanReloadDeal deals the next card once this timer stands at 0, so it sets the pace
    // of the deal.
    d->timer = DEAL_FRAMES;
    d->priority = DEAL_PRIORITY;
    d->flags &= ~CARD_DISP_FLAG_SETTLED;
    d->flags |= CARD_DISP_FLAG_VISIBLE | CARD_DISP_FLAG_DEALING | CARD_DISP_FLAG_SELECTED;
    sKeldanSelectedCard = d;
    work->dealtCount++;
    work->cardsLeft[li]++;
}

// Returns 0 and changes nothing while no reload is pending or the selected card has not finished
// its reload. Otherwise it deals the first card itself and leaves the rest to
// UpdateKeldanReloadDeal.
u8 BeginKeldanReloadDeal(CardBattleWork* work, Task* task) {
    u8 li = u8(work->listIndex) & 3;
    CardDisplayWork* sel = sKeldanSelectedCard;
    if (!work->reloadPending[li] || (sel && !(sel->flags & CARD_DISP_FLAG_RELOAD_DONE))) return 0;
    bool banner = sel != nullptr;
    if (banner) {
        sel->command = CARD_DISP_COMMAND_REMOVE;
        work->reloadShown = 1;
    }
    work->dealtCount = 0;
    work->reloadPending[li] = 0;
    // Has to come before the search and the count below, which would otherwise still see the cards
    // as used.
    ResetCardSlotsForReload(work, li);
    s16 last = s16(work->slotCounts[li] - 1);
    if (CountAvailableCardSlots(work, li) > 0 && FindPrevAvailableSlot(work, li, &last)) {
        DealSlot(work, li, last);
        m4aSongNumStart(CARD_SOUND_DEAL);
    } else {
        ShowKeldanNoCard(work, li);
    }
    if (work->cardsLeft[li] > 0) ShowCardsLeftCounter(work, li);
    TickKeldanUcEffectOnReload();
    if (banner) {
        ReloadArgs args = {li, CARD_SIDE_KELDAN, &work->reloadShown};
        if (!TaskCreate(&work->tasks, &gTaskDescRELOAD, &args)) PortLog("card: could not create the reload banner");
    }
    SetTaskUpdate(task, UpdateKeldanReloadDeal);
    TraceCardRule("reload deal list", li);
    return 1;
}

// Completes the ring after the last card. The final card dealt has the lowest available index, so
// its neighbour on the far side is the last available card, which is brought from place 3 to place
// 0.
static void EndDeal(CardBattleWork* work, u8 li, Task* task) {
    CardDisplayWork* at1 = FindKeldanDisplayAt(work, li, 1);
    CardDisplayWork* at2 = FindKeldanDisplayAt(work, li, 2);
    s16 last = s16(work->slotCounts[li] - 1);
    if (FindPrevAvailableSlot(work, li, &last)) {
        // With two cards, slots 0 and 1, slot 1 already stands at place 2 and no copy is made.
        // With three, slot 2 has moved back to place 3, so a second display of it is created for
        // place 0.
        bool shown = (at1 && s16(at1->args.index) == last) || (at2 && s16(at2->args.index) == last);
        if (!shown)
            if (CardDisplayWork* d = CreateKeldanSlotDisplay(work, li, &work->slots[li][last], last)) {
                PlaceKeldanDisplay(d, 3);
                MoveKeldanDisplay(d, 0, DEAL_TURN_FRAMES);
                d->priority = DEAL_LAST_PRIORITY;
            }
    }
    gBtlWork->flags &= ~(BTL_FLAG_BIT_8 | BTL_FLAG_RELOAD_DEAL);
    work->reloadShown = 0;
    m4aSongNumStop(CARD_SOUND_DEAL);
    sKeldanCardRequest = CARD_REQUEST_NONE;
    SetTaskUpdate(task, cardbattleKeldan_1);
    TraceCardRule("reload dealt", work->dealtCount);
}

// Runs once per task update during the deal. At the end of the battle it stops the sound and
// returns 0 before the task pools are touched, since gCardBattleState may be null.
u8 UpdateKeldanReloadDeal(void* w, Task* task) {
    CardBattleWork* work = static_cast<CardBattleWork*>(w);
    u8 li = u8(work->listIndex) & 3;
    if (gBtlWork->phase == BTL_PHASE_END || !gCardBattleState) {
        gBtlWork->flags &= ~BTL_FLAG_RELOAD_CHARGING;
        m4aSongNumStop(CARD_SOUND_DEAL);
        return 0;
    }
    CardDisplayWork* sel = sKeldanSelectedCard;
    if (!sel || sel->timer == 0) {
        // The available cards are counted again for each deal step. With slots 0 to 4 and slot 3
        // removed, the order is 4, 2, 1, 0, and the fourth deal ends the run.
        if (sel && work->dealtCount < CountAvailableCardSlots(work, li)) {
            sel->flags &= ~CARD_DISP_FLAG_SELECTED;
            // Every card steps one place back; one at the back is on its way out.
            for (auto* d = static_cast<CardDisplayWork*>(ListPoolFirst(&work->cardDisplays[li])); d;
                 d = static_cast<CardDisplayWork*>(ListPoolNext(&d->node))) {
                // Displays with a command waiting are left to it. The new card is dealt after this
                // loop, or it would be pushed off the front place at once; a card's priority runs
                // 50, 54, 58 as it moves from place 1 to 3.
                if (d->command != CARD_DISP_COMMAND_NONE || d->ringIndex >= 3) continue;
                MoveKeldanDisplay(d, s8(d->ringIndex + 1), DEAL_TURN_FRAMES);
                d->priority = u8(d->priority + DEAL_PRIORITY_STEP);
            }
            s16 i = s16(sel->args.index) - 1;
            if (i < 0) i = s16(work->slotCounts[li] - 1);
            if (FindPrevAvailableSlot(work, li, &i)) DealSlot(work, li, i);
        } else {
            EndDeal(work, li, task);
        }
    }
    if (sKeldanCardRequest == CARD_REQUEST_CLOSE_CARDS) {
        // Clearing the flag lets ShowCardsLeftCounter create a counter again the next time the
        // list is shown.
        work->revCountShown[li] = 0;
        work->reloadShown = 0;
        CloseKeldanCards(work);
        m4aSongNumStop(CARD_SOUND_DEAL);
    }
    TaskPoolUpdate(&work->tasks);
    TaskPoolUpdate(&gCardBattleState->tasks);
    return 1;
}

// ---- Items and king reloads ------------------------------------------------------

enum RestoreRule : u8 {
    RESTORE_KEEP,         // unchanged
    RESTORE_NOT_REMOVED,  // those not removed come back
    RESTORE_ALL,          // all come back, removed ones too
    RESTORE_HOLD_SPENT,   // used, stocked or removed ones are held back
};
struct ItemRestore {
    u8 attack, magic;
    bool gaugeReset;
};
// Indexed by request code minus CARD_REQUEST_POTION, so the rows must stay in code order: code 21
// reads row 4. Row 20 changes no held or removed mark, yet its Redeal still clears used marks.
static constexpr ItemRestore sItemRestores[] = {
    /* 17 POTION      */ {RESTORE_NOT_REMOVED, RESTORE_HOLD_SPENT, false},
    /* 18 HI_POTION   */ {RESTORE_ALL, RESTORE_HOLD_SPENT, false},
    /* 19 MEGA_POTION */ {RESTORE_ALL, RESTORE_HOLD_SPENT, true},
    /* 20             */ {RESTORE_KEEP, RESTORE_KEEP, false},
    /* 21 ETHER       */ {RESTORE_HOLD_SPENT, RESTORE_NOT_REMOVED, false},
    /* 22 MEGA_ETHER  */ {RESTORE_HOLD_SPENT, RESTORE_ALL, true},
    /* 23 ELIXIR      */ {RESTORE_ALL, RESTORE_ALL, false},
    /* 24 GRANDTONIC  */ {RESTORE_ALL, RESTORE_ALL, true},
};

static void ApplyRestore(CardSlot& s, u8 rule) {
    switch (rule) {
        case RESTORE_NOT_REMOVED:
            if (!s.removed) s.held = 0;
            break;
        case RESTORE_ALL: s.held = s.removed = 0; break;
        case RESTORE_HOLD_SPENT:
            // After a potion, a used magic card gets held = 1 here and used = 0 in Redeal, so it
            // stays back until ResetCardSlotsForReload drops the mark. A used attack card has held
            // = 0 and is free again.
            if (s.used || s.stocked || s.removed) s.held = 1;
            break;
        default: break;
    }
}

// Works on list 0 alone. Reload cards, empty slots and cards without a definition are passed over,
// and a card that is neither attack nor magic keeps its marks.
static void RestoreCards(CardBattleWork* work, u8 attackRule, u8 magicRule) {
    s16 n;
    CardSlot* slots = Slots(work, CARD_LIST_MAIN, &n);
    for (s16 i = 0; i < n; i++) {
        CardSlot& s = slots[i];
        if (s.cardId == CARD_ID_RELOAD || s.cardId == CARD_ID_NONE) continue;
        const CardDef* def = GetCardDef(u16(s.cardId));
        if (!def) continue;
        if (def->category == CARD_CATEGORY_ATTACK) ApplyRestore(s, attackRule);
        if (def->category == CARD_CATEGORY_MAGIC) ApplyRestore(s, magicRule);
    }
}

void RestoreCardsForPotion(CardBattleWork* work) { RestoreCards(work, RESTORE_NOT_REMOVED, RESTORE_HOLD_SPENT); }
void RestoreCardsForHiPotion(CardBattleWork* work) { RestoreCards(work, RESTORE_ALL, RESTORE_HOLD_SPENT); }
// Same marks as the Hi-Potion; the gauge reset that sets the two apart is done by Redeal from the
// item table.
void RestoreCardsForMegaPotion(CardBattleWork* work) { RestoreCards(work, RESTORE_ALL, RESTORE_HOLD_SPENT); }
void RestoreCardsForEther(CardBattleWork* work) { RestoreCards(work, RESTORE_HOLD_SPENT, RESTORE_NOT_REMOVED); }
void RestoreCardsForMegaEther(CardBattleWork* work) { RestoreCards(work, RESTORE_HOLD_SPENT, RESTORE_ALL); }
void RestoreCardsForElixir(CardBattleWork* work) { RestoreCards(work, RESTORE_ALL, RESTORE_ALL); }

void RemoveItemCards(CardBattleWork* work) {
    s16 n;
    CardSlot* slots = Slots(work, CARD_LIST_MAIN, &n);
    for (s16 i = 0; i < n; i++) {
        CardSlot& s = slots[i];
        if (s.cardId == CARD_ID_RELOAD || s.cardId == CARD_ID_NONE) continue;
        const CardDef* def = GetCardDef(u16(s.cardId));
        if (!def || !(def->flags & CARD_DEF_FLAG_ITEM)) continue;
        // A card that was already removed does not get the restore mark, so a battle removal stays
        // permanent. A second call leaves the marks as the first set them.
        if (!s.removed) s.restoreOnReload = 1;
        s.removed = 1;
    }
}

// Call after RestoreCards. The ring is built last because it needs the cleared used marks, the new
// count and the cursor at 0.
static void Redeal(CardBattleWork* work, bool gaugeReset) {
    if (gaugeReset) {
        ResetKeldanReloadGauge();
        work->reloadCounts[CARD_LIST_MAIN] = 0;
    }
    RemoveKeldanCardDisplays(work);
    if (work->listIndex == CARD_LIST_ENEMY) ShowMainList(work);
    TaskPoolUpdate(&work->tasks);
    ClearUsedCardSlots(work, CARD_LIST_MAIN);
    work->cardsLeft[CARD_LIST_MAIN] = CountAvailableCardSlots(work, CARD_LIST_MAIN);
    work->cursors[CARD_LIST_MAIN] = 0;
    CreateKeldanCardRing(work, CARD_LIST_MAIN);
    ShowCardsLeftCounter(work, CARD_LIST_MAIN);
    TickKeldanUcEffectOnReload();
}

// The king summon's reload (and the item cards' removal): list 0 is dealt anew at once.
static void ReloadMainListNow(CardBattleWork* work) {
    sKeldanSelectedCard = nullptr;
    gBtlWork->flags |= BTL_FLAG_RELOAD_DEAL;
    work->cardsLeft[CARD_LIST_MAIN] = 0;
    work->reloadPending[CARD_LIST_MAIN] = 1;
    m4aSongNumStart(CARD_SOUND_RELOAD);
    StartReloadFade();
}

void HandleKeldanItemRequest(CardBattleWork* work, u32 code) {
    if (!gCardBattleState) return;
    TraceCardRule("item request", s32(code));
    if (code >= CARD_REQUEST_KING_RELOAD_0 && code <= CARD_REQUEST_KING_RELOAD_2) {
        RemoveKeldanCardDisplays(work);
        if (work->listIndex == CARD_LIST_ENEMY) ShowMainList(work);
        ReloadMainListNow(work);
        return;
    }
    if (code == CARD_REQUEST_REMOVE_ITEM_CARDS) {
        RemoveItemCards(work);
        // Tested before ShowMainList below: when the enemy list is on show, the main list keeps
        // its count.
        if (work->listIndex == CARD_LIST_MAIN) work->reloadCounts[CARD_LIST_MAIN] = 0;
        RemoveKeldanCardDisplays(work);
        if (work->listIndex == CARD_LIST_ENEMY) ShowMainList(work);
        ReloadMainListNow(work);
        return;
    }
    // This range check also protects the table index, since code is unsigned and a smaller code
    // would wrap to a huge number.
    if (code < CARD_REQUEST_POTION || code > CARD_REQUEST_GRANDTONIC) return;
    const ItemRestore& r = sItemRestores[code - CARD_REQUEST_POTION];
    RestoreCards(work, r.attack, r.magic);
    Redeal(work, r.gaugeReset);
}

// ---- Cards picked up in battle ---------------------------------------------------

static bool WritePickedCard(CardBattleWork* work, s32 index, u32 cardId) {
    if (!work->slots[CARD_LIST_MAIN] || index < 0 || index >= work->slotCounts[CARD_LIST_MAIN]) {
        PortLog("card: no reserved slot for picked-up card %u; dropped", unsigned(cardId));
        return false;
    }
    work->slots[CARD_LIST_MAIN][index] = CardSlot{cardId, u16(index), 0, 0, 0, 0, 0};
    return true;
}

// Takes one card per call, the gimmick card first; a friend card waiting beside it is left for a
// later call. The picked id is cleared even when the write fails, so a dropped card is not tried
// again.
void AddPickedCardToKeldanDeck(CardBattleWork* work) {
    CardBattleState* s = gCardBattleState;
    if (!s) return;
    s16 count = work->slotCounts[CARD_LIST_MAIN];
    u32 gimmick = s->pickedGimmickCardId;
    bool added;
    // Every gimmick card that can drop joins as a gimmick card.
    if (gimmick >= PICKED_GIMMICK_FIRST && gimmick <= PICKED_GIMMICK_LAST) {
        added = WritePickedCard(work, count - PICKED_GIMMICK_FROM_END, gimmick);
        s->pickedGimmickCardId = CARD_PICKED_NONE;
    } else if (s->pickedFriendCardId != CARD_PICKED_NONE) {
        added = WritePickedCard(work, count - PICKED_FRIEND_FROM_END + s->addedFriendCards[0], s->pickedFriendCardId);
        s->pickedFriendCardId = CARD_PICKED_NONE;
        if (added) s->addedFriendCards[0]++;
    } else {
        s->pickedGimmickCardId = CARD_PICKED_NONE;  // not a card that joins the list
        return;
    }
    if (!added) return;
    work->cardsLeft[CARD_LIST_MAIN]++;
    // Default for a list that is not on show. When list 0 is shown, the selected card's index
    // replaces it so the rebuilt ring keeps the player's place; 0xFFFF marks a display without a
    // slot.
    work->cursors[CARD_LIST_MAIN] = s16(count - 1);
    if (work->listIndex != CARD_LIST_MAIN) return;
    if (const CardDisplayWork* sel = sKeldanSelectedCard; sel && sel->args.index != 0xFFFF)
        work->cursors[CARD_LIST_MAIN] = s16(sel->args.index);
    for (auto* d = static_cast<CardDisplayWork*>(ListPoolFirst(&work->cardDisplays[CARD_LIST_MAIN])); d;
         d = static_cast<CardDisplayWork*>(ListPoolNext(&d->node)))
        d->command = CARD_DISP_COMMAND_REMOVE;
    // Lets the remove commands just set be handled before the new ring is created.
    TaskPoolUpdate(&work->tasks);
    CreateKeldanCardRing(work, CARD_LIST_MAIN);
    ShowCardsLeftCounter(work, CARD_LIST_MAIN);
}

void AddPickedGimmickCardToKeldanDeck(CardBattleWork* work) { AddPickedCardToKeldanDeck(work); }
