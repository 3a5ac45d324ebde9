// The second card side's task: its lists from the opponent's deck, the one
// card it shows, its per-frame request dispatch, item restores and reloads.
// Plays are in card_play_dorran.cpp, the displays in card_dorran.cpp.
#include "card/card_battle_dorran.h"

#include <cstring>

#include "card/card_battle.h"
#include "card/card_hud.h"
#include "card/card_play.h"
#include "card/card_reload.h"
#include "card/card_request.h"
#include "card/card_sleight.h"
#include "card/card_stock_value.h"
#include "engine_math.h"
#include "fade.h"
#include "heap.h"
#include "lib/m4a.h"
#include "main.h"
#include "port/harness.h"
#include "port/port.h"
#include "random.h"
#include "records/battle_obj.h"
#include "records/battle_work.h"

#define DORRAN_SIDE_TASKS 30
// Equals the first entry of sDorranStockValueX, so the digit starts where it rests for a single
// stocked card.
#define DORRAN_STOCK_VALUE_X 184
// Lower priorities are in front, so a card set up at 50 covers the one that ShowSlot brings in at
// 60.
#define DORRAN_SHOW_PRIORITY 50
#define DORRAN_NEXT_PRIORITY 60
#define DORRAN_TURN_FRAMES 4
#define DORRAN_DEAL_FRAMES 8
#define DORRAN_DEAL_SOUND 145
#define DORRAN_GAUGE_FULL_FRAME 4
#define DORRAN_GAUGE_ANIM 2
#define DORRAN_LINK_DECK_ENTRIES DECK_CARD_CAPACITY
#define UC_EFFECT_QUICK_RELOAD 9
#define UC_EFFECT_RELOAD_AT_ONCE 40
// Fraction bits used while the digit slides: 184 px becomes 47104 and is shifted back down
// afterwards.
#define STOCK_VALUE_FP 8

// Where the stock-value digit slides for 1, 2 and 3 stocked cards (px).
const s16 sDorranStockValueX[CARD_STOCK_MAX] = {184, 172, 160};

// Battle id to fixed deck and the number of its entries read; any other id
// takes the link partner's deck.
struct DorranDeckRow {
    // A byte is enough for the ids in the table, but the search compares against the full 32-bit
    // battle id, so 413 does not match row 157.
    u8 battle;
    u8 deck;
    // How many leading entries of the deck are read; the rest of the deck is ignored in this
    // battle.
    u8 entries;
};
// Ids 157 and 179 share deck 20. Id 178 has no row, so it falls through to the link partner's deck
// like any id outside the table.
static constexpr DorranDeckRow sDorranDeckRows[] = {
    {157, 20, 9}, {158, 4, 43},  {159, 1, 25},  {160, 2, 30},  {161, 5, 36},  {162, 0, 14},
    {163, 3, 33}, {164, 7, 37},  {165, 13, 63}, {166, 14, 21}, {167, 17, 49}, {168, 6, 45},
    {169, 9, 53}, {170, 10, 66}, {171, 16, 45}, {172, 18, 66}, {173, 12, 57}, {174, 11, 54},
    {175, 8, 47}, {176, 15, 33}, {177, 19, 87}, {179, 20, 9},
};

// The RELOAD banner's argument.
struct DorranReloadArgs {
    u8 listIndex;
    u8 side;
    // Points into the side's own work record, whose task pool also runs the banner.
    GbaPtr<u8> state;  // cleared by the banner when it ends
};

// Linear search of the table. Battle 158, for example, returns deck 4 with *entries set to 43.
// *entries is written on both paths, but the returned deck can be null in the link case, so
// callers test it.
const Deck* GetDorranBattleDeck(u32 battleId, u16* entries) {
    for (const DorranDeckRow& row : sDorranDeckRows) {
        if (row.battle != battleId) continue;
        *entries = row.entries;
        return &sDorranDecks[row.deck];
    }
    *entries = DORRAN_LINK_DECK_ENTRIES;
    return GetLinkPartnerDeck();
}

// ---- Lists ----------------------------------------------------------------------

static bool InListSet(u8 category, u8 list) {
    // The enemy list takes enemy cards and nothing else. Any other list takes all the remaining
    // categories together, which is why this side's list 0 also holds the magic and item cards.
    return list == CARD_LIST_ENEMY ? category == CARD_CATEGORY_ENEMY : category != CARD_CATEGORY_ENEMY;
}

// The five zeroed state bytes make the new slot available.
static CardSlot MakeSlot(u32 cardId, u16 index) { return CardSlot{cardId, index, 0, 0, 0, 0, 0}; }

// Copies the ids that belong to the list into consecutive slots and returns how many were written.
// The index is the position in the output, not in the deck: a main card, a hole, an enemy card and
// another main card give list 0 two slots, numbered 0 and 1. The caller must provide room for each
// match.
s16 FillCardSlotsFromIds(CardSlot* out, const u16* ids, s16 count, u8 list) {
    s16 n = 0;
    for (s16 i = 0; i < count; i++) {
        // The hole marker is tested first so that it is not looked up as a card id.
        const CardDef* def = ids[i] == DECK_SLOT_HOLE ? nullptr : GetCardDef(ids[i]);
        if (!def || !InListSet(def->category, list)) continue;
        // The deck flag is masked off, so slots hold the bare card id and can be compared with ids
        // such as CARD_ID_RELOAD.
        out[n] = MakeSlot(u32(ids[i] & ~CARD_FLAG_IN_ANY_DECK), u16(n));
        n++;
    }
    return n;
}

// Holes are skipped; an id past the catalog is left out and reported once.
static s16 CountDorranDeckCards(const Deck* deck, u16 entries, u8 list, u16* unknown) {
    // Sizes the allocation that FillCardSlotsFromIds later fills, so both must skip the same
    // entries. If the filters drift apart, the fill can run past the end of the slots.
    s16 n = 0;
    for (u16 i = 0; deck && i < entries; i++) {
        u16 id = deck->cards[i];
        if (id == DECK_SLOT_HOLE) continue;
        const CardDef* def = GetCardDef(id);
        if (!def) {
            if (unknown) (*unknown)++;
            continue;
        }
        if (InListSet(def->category, list)) n++;
    }
    return n;
}

// The work argument is unused. The caller has already allocated the slots from
// CountDorranDeckCards, and the entry count is clamped here in the same way as there so that both
// walk the same part of the deck.
s16 LoadDorranDeckCardSlots(CardBattleWork*, CardSlot* slots, u8 list) {
    u16 entries = 0;
    const Deck* deck = GetDorranBattleDeck(gBtlWork->battleId, &entries);
    if (!deck) return 0;
    if (entries > DECK_CARD_CAPACITY) entries = DECK_CARD_CAPACITY;
    return FillCardSlotsFromIds(slots, deck->cards, s16(entries), list);
}

// Makes count swaps of two randomly picked positions, which may be the same one. An empty list
// returns early because the modulo would divide by zero.
void ShuffleCardSlots(CardSlot* slots, s16 count) {
    if (count <= 0) return;
    for (s16 i = 0; i < count; i++) {
        u16 a = u16(GetRandom() % u16(count));
        u16 b = u16(GetRandom() % u16(count));
        CardSlot t = slots[a];
        slots[a] = slots[b];
        slots[b] = t;
    }
    // The swaps carried the old indices along. Turning and dealing step from a display's slot
    // index, so each index must equal the slot's position again.
    for (s16 i = 0; i < count; i++) slots[i].index = u16(i);
}

// Returns null after logging when memory runs out; both list builders then fall back to
// SetEmptyList.
static CardSlot* AllocSlots(s16 count) {
    CardSlot* slots = static_cast<CardSlot*>(EwramAlloc(u32(count) * sizeof(CardSlot)));
    if (!slots) PortLog("card: no memory for the second side's list of %d slots", int(count));
    return slots;
}

// An empty list keeps one placeholder slot and counts no card.
static void SetEmptyList(CardBattleWork* work, u8 list) {
    // The placeholder gives ShowNoCard a slot to pass to its display. If even this allocation
    // fails, the list's slot pointer is null and the counts are still 0.
    CardSlot* slots = AllocSlots(1);
    work->slots[list] = slots;
    if (slots) slots[0] = MakeSlot(DORRAN_NO_CARD_ID(list), 0);
    work->slotCounts[list] = work->cardsLeft[list] = 0;
    work->cursors[list] = -1;
}

// Builds one list in three steps: count the matching cards, allocate, then fill. The enemy list
// holds just its cards. The main list adds the reload card and spare slots behind them: with 40
// cards, slots 0 to 39 are cards, 40 is the reload card and the spares start at 41.
void InitDorranCardList(CardBattleWork* work, u8 list) {
    u16 entries = 0, unknown = 0;
    const Deck* deck = GetDorranBattleDeck(gBtlWork->battleId, &entries);
    if (entries > DECK_CARD_CAPACITY) entries = DECK_CARD_CAPACITY;
    if (!deck && list == CARD_LIST_MAIN)
        PortLog("card: the second side has no deck for battle %u", unsigned(gBtlWork->battleId));
    // Unknown ids are counted for the main list alone, since both lists walk the same deck and
    // would report the same entries twice.
    s16 n = CountDorranDeckCards(deck, entries, list, list == CARD_LIST_MAIN ? &unknown : nullptr);
    if (unknown) PortLog("card: %u entries of the second side's deck name no card; left out", unsigned(unknown));
    // The shuffle touches the n loaded cards; the reload card and spares are added after it and so
    // keep their places at the end.
    bool shuffle = gBtlWork->flags & BTL_FLAG_HUM_BATTLE;
    if (list == CARD_LIST_ENEMY) {
        CardSlot* slots = n > 0 ? AllocSlots(n) : nullptr;
        if (!slots) return SetEmptyList(work, list);
        n = LoadDorranDeckCardSlots(work, slots, list);
        if (shuffle) ShuffleCardSlots(slots, n);
        work->slots[list] = slots;
        work->slotCounts[list] = work->cardsLeft[list] = n;
        return;
    }
    // The 1 is the reload card. It is added even when the deck gives no main card, so this list
    // then still has one slot in its count.
    CardSlot* slots = AllocSlots(s16(n + 1 + DORRAN_LIST_SPARE_SLOTS));
    if (!slots) return SetEmptyList(work, list);
    n = LoadDorranDeckCardSlots(work, slots, list);
    if (shuffle) ShuffleCardSlots(slots, n);
    slots[n] = MakeSlot(CARD_ID_RELOAD, u16(n));
    for (s16 i = 1; i <= DORRAN_LIST_SPARE_SLOTS; i++) {
        CardSlot& s = slots[n + i];
        s = MakeSlot(CARD_ID_NONE, u16(n + i));
        // An available slot has these fields at 0, so setting them keeps searches from picking an
        // empty spare.
        s.held = s.stocked = s.used = s.removed = 1;
    }
    work->slots[list] = slots;
    // The count includes the reload card but not the spares: 40 cards give 41.
    work->slotCounts[list] = work->cardsLeft[list] = s16(n + 1);
}

// ---- The shown card -------------------------------------------------------------

static CardDisplayWork* CreateDisplay(CardBattleWork* work, u8 list, const TaskDesc* desc, CardSlot* slot, u16 index) {
    // The pool stays null because this side shows one card at a time through sDorranSelectedCard
    // and hands the display no list to join.
    CardDisplayArgs args = {nullptr, slot, 0, index, list, u8(work->reloadCounts[list])};
    Task* t = TaskCreate(&work->tasks, desc, &args);
    if (!t) {
        PortLog("card: no room for a second-side card display");
        return nullptr;
    }
    // The cast requires that desc describes a task whose work is a CardDisplayWork.
    return static_cast<CardDisplayWork*>(t->work.get());
}

static CardDisplayWork* CreateSlotDisplay(CardBattleWork* work, u8 list, CardSlot* slot) {
    // The reload card has its own display task; all other slots share the ordinary one.
    const TaskDesc* desc = slot->cardId == CARD_ID_RELOAD ? &gTaskDescReloadCard : &gTaskDescCardDorran;
    return CreateDisplay(work, list, desc, slot, slot->index);
}

// Shows the no-card display in place of a card. As in the other creators, the selection is
// overwritten even when the task could not be made, so sDorranSelectedCard can be null afterwards
// and its users must test it.
static void ShowNoCard(CardBattleWork* work, u8 list) {
    CardDisplayWork* d = CreateDisplay(work, list, &gTaskDescNOCard, work->slots[list], 0xFFFF);
    sDorranSelectedCard = d;
    if (!d) return;
    // With angle and target equal, the display starts at rest instead of swinging in.
    d->swingAngle = d->swingAngleTarget = DORRAN_SWING;
    d->ringIndex = 0;
    d->priority = DORRAN_SHOW_PRIORITY;
    d->flags |= CARD_DISP_FLAG_VISIBLE | CARD_DISP_FLAG_NO_CARD;
}

// Shows the first available card found from the list's cursor onwards, or the no-card display when
// there is none. Reads the slots, counts and cursor, so the list must be built first.
void CreateDorranCardDisplay(CardBattleWork* work, u8 list) {
    s16 index = work->cursors[list];
    // The count test is needed beside the -1 test: the side's init sets the cursors to 0, also for
    // an empty list.
    CardSlot* slot = index != -1 && work->slotCounts[list] > 0 ? FindNextAvailableSlot(work, list, &index) : nullptr;
    if (!slot) return ShowNoCard(work, list);
    CardDisplayWork* d = CreateSlotDisplay(work, list, slot);
    sDorranSelectedCard = d;
    if (!d) return;
    d->swingAngle = d->swingAngleTarget = DORRAN_SWING;
    d->priority = DORRAN_SHOW_PRIORITY;
    d->flags |= CARD_DISP_FLAG_VISIBLE;
}

// Brings in the card for a turn. It starts at its ring centre, behind the outgoing card, with the
// same 4-frame timer that Turn gives the old display.
static CardDisplayWork* ShowSlot(CardBattleWork* work, u8 list, CardSlot* slot) {
    CardDisplayWork* d = CreateSlotDisplay(work, list, slot);
    sDorranSelectedCard = d;
    if (!d) return nullptr;
    d->swingAngle = d->swingAngleTarget = DORRAN_SWING;
    d->priority = DORRAN_NEXT_PRIORITY;
    d->timer = DORRAN_TURN_FRAMES;
    d->x = d->ringCenterX;
    d->y = d->ringCenterY;
    d->flags |= CARD_DISP_FLAG_VISIBLE | CARD_DISP_FLAG_SELECTED;
    return d;
}

// Corrects a single step past either end. With 41 slots, 41 becomes 0 and -1 becomes 40.
static s16 Wrap(s16 index, s16 count) { return index >= count ? 0 : index < 0 ? s16(count - 1) : index; }

// index is the slot just left; the search begins one after it and wraps. When the list is empty or
// has no available card, the selection is cleared and null returned. The previous display is not
// touched, so the caller has to retire it.
CardDisplayWork* ShowNextDorranCard(CardBattleWork* work, u8 list, s16 index) {
    s16 count = work->slotCounts[list];
    if (count <= 0) return sDorranSelectedCard = nullptr;
    s16 i = Wrap(s16(index + 1), count);
    CardSlot* slot = FindNextAvailableSlot(work, list, &i);
    if (!slot) return sDorranSelectedCard = nullptr;
    return ShowSlot(work, list, slot);
}

// Deselects the shown card and brings in its neighbour. The step starts from the slot index of the
// display itself, not from the list's cursor, which ChangeList saves when the list is left.
static void Turn(CardBattleWork* work, u8 list, bool forward) {
    CardDisplayWork* old = sDorranSelectedCard;
    // With one card left there is no other to turn to, and the no-card display has no slot
    // position to step from.
    if (!old || (old->flags & CARD_DISP_FLAG_NO_CARD) || work->cardsLeft[list] == 1) return;
    old->flags &= ~(CARD_DISP_FLAG_SELECTED | CARD_DISP_FLAG_NO_CARD);
    old->timer = DORRAN_TURN_FRAMES;
    if (!forward) old->scaleX = 0;
    s16 count = work->slotCounts[list];
    if (count <= 0) return;
    s16 i = Wrap(s16(old->args.index + (forward ? 1 : -1)), count);
    CardSlot* slot = forward ? FindNextAvailableSlot(work, list, &i) : FindPrevAvailableSlot(work, list, &i);
    if (slot) ShowSlot(work, list, slot);
}

void SelectNextDorranCard(CardBattleWork* work, u8 list) { Turn(work, list, true); }
void SelectPrevDorranCard(CardBattleWork* work, u8 list) { Turn(work, list, false); }

// Lists 0 and 3 take turns; cycling from 1 goes to 0 and from 2 to 3.
static u8 OtherList(s8 list) {
    // By this test lists 0 and 1 lead to 3, and lists 2 and 3 lead to 0.
    return list == CARD_LIST_MAIN || list == CARD_LIST_MAGIC ? CARD_LIST_ENEMY : CARD_LIST_MAIN;
}

// Puts the shown card away, then brings up the other list's card. Switching is the quick form with
// 4 frames and cycling the slow one with 12. The outgoing list must be handled first, because the
// second half overwrites sDorranSelectedCard.
static void ChangeList(CardBattleWork* work, bool switching) {
    u8 from = u8(work->listIndex), to = OtherList(work->listIndex);
    u16 frames = switching ? DORRAN_TURN_FRAMES : 12;
    if (gDorranBtlWork) gDorranBtlWork->flags &= ~BTL_FLAG_RELOAD_CHARGING;
    work->revCountShown[from] = 0;
    if (CardDisplayWork* sel = sDorranSelectedCard) {
        // A list waiting for its reload keeps its display in selectedCards, so that coming back
        // shows the same one instead of a new card. Otherwise the slot index is saved as the
        // cursor, from which CreateDorranCardDisplay resumes later.
        if (work->reloadPending[from]) {
            work->selectedCards[from] = sel;
            // 65536 is a full turn, so 40960 is 225 degrees.
            sel->swingAngleTarget = 40960;
            sel->swingSteps = u8(frames);
        } else {
            work->cursors[from] = s16(sel->args.index);
            // Positions are 24.8. The screen is 240 by 160, so x 260 lies past the right edge and,
            // when cycling, y 180 lies below the bottom.
            sel->ringCenterX = (switching ? 260 : 200) << 8;
            sel->ringCenterY = (switching ? 140 : 180) << 8;
            sel->timer = frames;
            if (switching) sel->command = CARD_DISP_COMMAND_REMOVE;
        }
        sel->flags &= ~CARD_DISP_FLAG_SELECTED;
    }
    sDorranSelectedCard = nullptr;
    if (CardDisplayWork* kept = work->selectedCards[to]) {
        sDorranSelectedCard = kept;
        // When cycling, the kept display swings in from 8192, an eighth of a turn, over 12 steps.
        // When switching it is already at its target and needs one step.
        kept->swingAngle = switching ? DORRAN_SWING : 8192;
        kept->swingAngleTarget = DORRAN_SWING;
        kept->swingSteps = switching ? 1 : 12;
        kept->flags |= CARD_DISP_FLAG_SELECTED;
    } else {
        CreateDorranCardDisplay(work, to);
        if (CardDisplayWork* d = sDorranSelectedCard) {
            // Overrides the position set at creation. Cycling starts the card past the right edge
            // with 12 frames to arrive; switching starts it on screen with 1.
            d->x = (switching ? 216 : 260) << 8;
            d->y = (switching ? 128 : 140) << 8;
            d->timer = switching ? 1 : 12;
        }
    }
    work->listIndex = s8(to);
    if (gCardBattleState) gCardBattleState->dorranListIndex = to;
}

void SwitchDorranCardList(CardBattleWork* work) {
    CardDisplayWork* sel = sDorranSelectedCard;
    // A switch asked for while the shown card is still moving is dropped. Having no card selected
    // does not block it, and cycling makes no such test.
    if (sel && !(sel->flags & CARD_DISP_FLAG_SETTLED)) return;
    ChangeList(work, true);
}
void CycleDorranCardList(CardBattleWork* work) { ChangeList(work, false); }

// Sets or clears the open flag on the stocked cards and the selected card; empty places are
// skipped.
static void SetOpen(CardBattleWork* work, bool open) {
    auto set = [open](CardDisplayWork* d) {
        if (!d) return;
        if (open)
            d->flags |= CARD_DISP_FLAG_OPEN;
        else
            d->flags &= ~CARD_DISP_FLAG_OPEN;
    };
    for (u8 i = 0; i < work->stockCount && i < CARD_STOCK_MAX; i++) set(work->stock[i]);
    set(sDorranSelectedCard);
}

void OpenDorranCards(CardBattleWork* work) {
    SetOpen(work, true);
    gBtlWork->flags &= ~BTL_FLAG_CARD_PLAY_ENDED;
    if (gCardBattleState) gCardBattleState->cardsOpen = 1;
}

void CloseDorranCards(CardBattleWork* work) {
    SetOpen(work, false);
    gBtlWork->flags |= BTL_FLAG_CARD_PLAY_ENDED;
    if (CardBattleState* s = gCardBattleState) {
        s->cardsOpen = 0;
        s->keldanUcEffect = 0;
        // NameStock can then create the name banner again.
        s->dorranStockNameShown = 0;
    }
}

// ---- Init, draw, destroy --------------------------------------------------------

void cardbattleDorran_0(void* w, const void*) {
    // Sets up the side in dependency order: shared state, graphics, task pool, lists, cursors, and
    // last the first card, whose creation needs all of them.
    CardBattleWork* work = static_cast<CardBattleWork*>(w);
    memset(work, 0, sizeof *work);
    // A versus child creates this side before the first one.
    if (!gCardBattleState && (gBtlWork->flags & BTL_FLAG_VS_BATTLE)) CreateCardBattleState();
    CardBattleState* s = gCardBattleState;
    if (!s) return;  // the update ends the side
    s->dorranWork = work;
    LoadCardSideGfx(work);
    TaskPoolInit(&work->tasks, DORRAN_SIDE_TASKS);
    work->listIndex = CARD_LIST_MAIN;
    work->revCountShown[CARD_LIST_MAIN] = 1;
    work->x = DORRAN_STOCK_VALUE_X;
    for (ListPool& pool : work->cardDisplays) ListPoolInit(&pool);
    InitDorranCardList(work, CARD_LIST_MAIN);
    InitDorranCardList(work, CARD_LIST_ENEMY);
    // Replaces the -1 that SetEmptyList leaves; from here on a slot count of 0 is what marks an
    // empty list.
    for (s16& cursor : work->cursors) cursor = 0;
    work->reloadCounts[0] = work->reloadCounts[1] = work->reloadCounts[2] = 0;
    sDorranSelectedCard = nullptr;
    CreateDorranCardDisplay(work, CARD_LIST_MAIN);
    // Drops a code left in the slot from before this side existed, so the first update does not
    // act on it.
    sDorranCardRequest = CARD_REQUEST_NONE;  // the item slot keeps its code
    s->dorranListIndex = CARD_LIST_MAIN;
}

void cardbattleDorran_2(void* w) {
    CardBattleWork* work = static_cast<CardBattleWork*>(w);
    const CardBattleState* s = gCardBattleState;
    if (!s) return;
    const BtlWork* d = gDorranBtlWork;
    // The value is drawn while the cards are open and the stock has a nonzero value, except under
    // effect 28. Without a battle work there is no effect to test, and the value is drawn.
    if (s->cardsOpen && (!d || d->ucEffect != 28) && work->stockCount > 0 && work->stockValue != 0)
        DrawStockValue(work);
    TaskPoolDraw(&work->tasks);
}

void cardbattleDorran_3(void* w) {
    CardBattleWork* work = static_cast<CardBattleWork*>(w);
    // The displays hold pointers into the slot arrays, so the tasks are destroyed before the slots
    // are freed.
    TaskPoolDestroy(&work->tasks);
    for (GbaPtr<CardSlot>& slots : work->slots) {
        if (slots) EwramFree(slots.get());
        slots = nullptr;
    }
    sDorranSelectedCard = nullptr;
    // The shared pointer is cleared if it still names this record, so that a pointer to another
    // one survives.
    if (gCardBattleState && gCardBattleState->dorranWork.get() == work) gCardBattleState->dorranWork = nullptr;
    FreeCardSideGfx(work);
}

// ---- Reloads --------------------------------------------------------------------

void ResetDorranReloadGauge() {
    CardBattleState* s = gCardBattleState;
    if (!s) return;
    s->dorranReloadGauge = 0;
    s->dorranReloadCounter = 0;
    s->dorranGaugeFullFrame = DORRAN_GAUGE_FULL_FRAME;
    s->dorranGaugeAnim = DORRAN_GAUGE_ANIM;
    s->reloadGaugeFull[1] = 0;
}

// Without a battle work the effect reads as 0, which matches none of the effects tested here.
static s32 DorranEffect() { return gDorranBtlWork ? gDorranBtlWork->ucEffect : 0; }

static void SetReloadGaugeAfterStart(CardBattleWork* work) {
    CardBattleState* s = gCardBattleState;
    // The rule is applied first so that the counter below copies the reload count it leaves.
    // gCardBattleState must exist; the side's update has tested it before getting here.
    ApplyDorranReloadCountRule(work);
    s->dorranReloadCounter = u16(work->reloadCounts[u8(work->listIndex)]);
    s->dorranReloadGauge = 0;
    s->dorranGaugeFullFrame = DORRAN_GAUGE_FULL_FRAME;
}

// Puts list 0 back on screen without a deal. The slots must be cleared before they are counted,
// and the count and cursor set before the display is created.
static void ShowMainListAgain(CardBattleWork* work, bool resetForReload) {
    if (resetForReload)
        ResetCardSlotsForReload(work, CARD_LIST_MAIN);
    else
        ClearUsedCardSlots(work, CARD_LIST_MAIN);
    work->cursors[CARD_LIST_MAIN] = 0;
    work->cardsLeft[CARD_LIST_MAIN] = CountAvailableCardSlots(work, CARD_LIST_MAIN);
    CreateDorranCardDisplay(work, CARD_LIST_MAIN);
    TickDorranUcEffectOnReload();
}

// Runs once the reload card's gauge is done. Under the quick effect the main list returns at once,
// with no pending stage and no deal. Otherwise the list is marked pending and the selection
// cleared, which lets StartPendingDeal begin the deal in the same update.
static void StartChargedReload(CardBattleWork* work, CardDisplayWork* sel) {
    u8 li = u8(work->listIndex);
    if (DorranEffect() == UC_EFFECT_QUICK_RELOAD) {
        sel->flags |= CARD_DISP_FLAG_REMOVE;
        sel->command = CARD_DISP_COMMAND_REMOVE;
        SetReloadGaugeAfterStart(work);
        // Runs the side's tasks once with the removal already posted, before the new display is
        // created in the same pool.
        TaskPoolUpdate(&work->tasks);
        ShowMainListAgain(work, true);
        return;
    }
    sel->command = CARD_DISP_COMMAND_REMOVE;
    SetReloadGaugeAfterStart(work);
    ClearUsedCardSlots(work, CARD_LIST_MAIN);
    work->cursors[li] = 0;
    // DealSlot counts cardsLeft up card by card, so it must start from 0.
    work->cardsLeft[li] = 0;
    work->reloadPending[li] = 1;
    sDorranSelectedCard = nullptr;
    // A request posted for the card now going away is dropped; no card is selected for it to act
    // on.
    sDorranCardRequest = CARD_REQUEST_NONE;
    work->revCountShown[li] = 0;
}

// Empties the given list's count and marks list 0 as pending, whichever list is passed. With the
// selection cleared, StartPendingDeal has no display to wait for.
void ReloadDorranListNow(CardBattleWork* work, u8 list) {
    work->cardsLeft[list] = 0;
    work->selectedCards[list] = nullptr;
    work->reloadPending[0] = 1;
    if (CardDisplayWork* sel = sDorranSelectedCard) sel->command = CARD_DISP_COMMAND_REMOVE;
    sDorranSelectedCard = nullptr;
    // The fade starts from amount 0, so a screen that is already faded is left alone.
    if (FadeGetAmount() == 0) FadeFromAmount(2, 16, 20);
}

// Deals one card and counts it in dealtCount and cardsLeft. If no display could be made nothing is
// counted and the selection is null, which ends the deal on its next update.
static CardDisplayWork* DealSlot(CardBattleWork* work, u8 list, CardSlot* slot) {
    CardDisplayWork* d = CreateSlotDisplay(work, list, slot);
    sDorranSelectedCard = d;
    if (!d) return nullptr;
    d->ringIndex = 0;
    d->swingAngle = d->swingAngleTarget = DORRAN_SWING;
    d->priority = DORRAN_SHOW_PRIORITY;
    d->timer = DORRAN_DEAL_FRAMES;
    d->x = d->ringCenterX;
    d->y = d->ringCenterY;
    d->flags |= CARD_DISP_FLAG_VISIBLE | CARD_DISP_FLAG_DEALING | CARD_DISP_FLAG_SELECTED;
    work->dealtCount++;
    work->cardsLeft[list]++;
    return d;
}

// Resets the slots and deals the first card. The deal runs from the end of the list backwards:
// with five available slots the order is 4, 3, 2, 1, 0, so the list's first card is dealt last and
// ends up selected. With nothing available the no-card display is shown instead.
void BeginDorranReloadDeal(CardBattleWork* work) {
    u8 li = u8(work->listIndex);
    work->dealtCount = 0;
    ResetCardSlotsForReload(work, li);
    s16 i = s16(work->slotCounts[li] - 1);
    CardSlot* slot = CountAvailableCardSlots(work, li) > 0 ? FindPrevAvailableSlot(work, li, &i) : nullptr;
    if (slot)
        DealSlot(work, li, slot);
    else
        ShowNoCard(work, li);
    TickDorranUcEffectOnReload();
}

static void EndDeal(CardBattleWork* work, Task* task) {
    if (gDorranBtlWork) gDorranBtlWork->flags &= ~(BTL_FLAG_BIT_8 | BTL_FLAG_RELOAD_DEAL);
    work->reloadShown = 0;
    m4aSongNumStop(DORRAN_DEAL_SOUND);
    // Requests left in the slot during the deal are dropped here instead of acting late on the new
    // card.
    sDorranCardRequest = CARD_REQUEST_NONE;
    SetTaskUpdate(task, cardbattleDorran_1);
}

// Replaces the side's normal update while a deal runs, so card and item requests wait, apart from
// closing. Returning 0 ends the side.
u8 UpdateDorranReloadDeal(void* w, Task* task) {
    CardBattleWork* work = static_cast<CardBattleWork*>(w);
    if (!gCardBattleState || gBtlWork->phase == BTL_PHASE_END) {
        if (gDorranBtlWork) gDorranBtlWork->flags &= ~BTL_FLAG_RELOAD_CHARGING;
        return 0;
    }
    u8 li = u8(work->listIndex);
    CardDisplayWork* sel = sDorranSelectedCard;
    if (!sel) {
        EndDeal(work, task);
    } else if (sel->timer == 0) {
        // The next card is dealt once the last one's timer has run out. The deal is over when as
        // many cards were dealt as the list has available.
        if (work->dealtCount < CountAvailableCardSlots(work, li)) {
            sel->flags &= ~CARD_DISP_FLAG_SELECTED;
            s16 i = Wrap(s16(s16(sel->args.index) - 1), work->slotCounts[li]);
            if (CardSlot* slot = FindPrevAvailableSlot(work, li, &i)) DealSlot(work, li, slot);
        } else {
            EndDeal(work, task);
        }
    }
    // A close request is obeyed during a deal but left in the slot, and the deal itself goes on.
    if (sDorranCardRequest == CARD_REQUEST_CLOSE_CARDS) {
        work->revCountShown[li] = 0;
        work->reloadShown = 0;
        CloseDorranCards(work);
        m4aSongNumStop(DORRAN_DEAL_SOUND);
    }
    TaskPoolUpdate(&work->tasks);
    return 1;
}

// Starts the deal of a pending reload; 1 when it started.
static u8 StartPendingDeal(CardBattleWork* work, Task* task) {
    // With a card still selected, the deal waits until its reload-done flag is set. With none
    // selected it starts at once, and the RELOAD banner and reloadShown are left out.
    u8 li = u8(work->listIndex);
    CardDisplayWork* sel = sDorranSelectedCard;
    if (!work->reloadPending[li]) return 0;
    if (sel && !(sel->flags & CARD_DISP_FLAG_RELOAD_DONE)) return 0;
    if (sel) {
        sel->flags |= CARD_DISP_FLAG_REMOVE;
        work->reloadShown = 1;
    }
    // Replaces sDorranSelectedCard with the first dealt card, so sel goes on naming the old
    // display while the selection is read again below.
    BeginDorranReloadDeal(work);
    work->reloadPending[li] = 0;
    if (gDorranBtlWork) gDorranBtlWork->flags |= BTL_FLAG_RELOAD_DEAL;
    SetTaskUpdate(task, UpdateDorranReloadDeal);
    if (CardDisplayWork* d = sDorranSelectedCard) {
        d->flags &= ~CARD_DISP_FLAG_FROZEN;
        d->flags |= CARD_DISP_FLAG_VISIBLE | CARD_DISP_FLAG_OPEN | CARD_DISP_FLAG_DEALING | CARD_DISP_FLAG_SELECTED;
    }
    if (sel) {
        DorranReloadArgs args = {li, CARD_SIDE_DORRAN, &work->reloadShown};
        // The banner clears reloadShown when it ends. If it could not be created nothing would
        // clear the flag, so that is done here.
        if (!TaskCreate(&work->tasks, &gTaskDescRELOAD, &args)) work->reloadShown = 0;
    }
    // The caller returns right after a started deal, so this frame's update of the side's tasks
    // has to happen here.
    TaskPoolUpdate(&work->tasks);
    return 1;
}

// Starts a reload by itself when the no-card display has settled but the list has available slots
// again. It runs after StartPendingDeal, so the deal begins on the next update.
static void CheckAutoReload(CardBattleWork* work) {
    u8 li = u8(work->listIndex);
    CardDisplayWork* sel = sDorranSelectedCard;
    // Both flags must be set: the display shows no card and has come to rest.
    constexpr u32 kEmpty = CARD_DISP_FLAG_NO_CARD | CARD_DISP_FLAG_SETTLED;
    if (!sel || (sel->flags & kEmpty) != kEmpty || work->reloadPending[li]) return;
    if (CountAvailableCardSlots(work, li) <= 0) return;
    work->reloadPending[li] = 1;
    work->cardsLeft[0] = 0;
    sel->command = CARD_DISP_COMMAND_REMOVE;
    work->selectedCards[li] = nullptr;
    sDorranSelectedCard = nullptr;
    // This effect reloads without the cost in hp, the count rule and the fade.
    if (DorranEffect() == UC_EFFECT_RELOAD_AT_ONCE) return;
    // The reload costs 2 hp from 4 upwards: 4 becomes 2, while 3 stays 3, so the cost alone cannot
    // bring the actor to 0.
    if (BtlObj* actor = gDorranBtlWork ? gDorranBtlWork->actor.get() : nullptr)
        if (actor->hp >= 4) actor->hp = s16(actor->hp - 2);
    ApplyDorranReloadCountRule(work);
    if (FadeGetAmount() == 0) FadeFromAmount(2, 16, 20);
}

// ---- The stock's name ------------------------------------------------------------

#define STOCK_SLEIGHT_LAST 105
// From here on the macro stands in for the StockId enumerator of the same name and value, so the
// two must stay equal.
#define STOCK_DARK_MODE 108

// Names that two equal neighbouring cards of a three-card stock can form.
static bool IsPairSleight(u16 id) {
    static constexpr u8 kPairs[] = {0, 1, 2, 3, 4, 11, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33, 35, 37, 39, 41, 43, 44};
    for (u8 p : kPairs)
        if (p == id) return true;
    return false;
}

static void MarkStockNamed(CardBattleWork* work, bool named) {
    for (u8 i = 0; i < work->stockCount && i < CARD_STOCK_MAX; i++)
        if (CardDisplayWork* c = work->stock[i]) {
            if (named)
                c->flags |= CARD_DISP_FLAG_STOCK_NAMED;
            else
                c->flags &= ~CARD_DISP_FLAG_STOCK_NAMED;
        }
}

// The name and the marks on the cards are updated even while a banner is up; a second banner is
// not created. The shown flag is set only when the task was made.
static void NameStock(CardBattleWork* work, u16 id) {
    CardBattleState* s = gCardBattleState;
    s->dorranStockName = id;
    MarkStockNamed(work, true);
    if (s->dorranStockNameShown) return;
    if (TaskCreate(&work->tasks, &gTaskDescStockNameDorran, nullptr)) s->dorranStockNameShown = 1;
}

// Settled once the stocked cards have; a three-card stock without a sleight
// of its own may still name the pair sleight of two equal neighbours.
static void UpdateDorranStockNameOnce(CardBattleWork* work) {
    CardBattleState* s = gCardBattleState;
    // stockNameChecked limits this to one pass, so code that changes the stock must clear it to
    // have the name looked up again.
    if (work->stockNameChecked || work->stockCount == 0) return;
    CardDisplayWork* stocked[CARD_STOCK_MAX] = {};
    u8 n = work->stockCount < CARD_STOCK_MAX ? work->stockCount : CARD_STOCK_MAX;
    for (u8 i = 0; i < n; i++) stocked[i] = work->stock[i];
    // Returns without setting stockNameChecked, so the test is repeated on each update until the
    // cards rest.
    if (!AreCardsSettled(stocked, n)) return;
    // Storage for the lookup keys, viewed through StockKeys below.
    s32 keys[6] = {-1, -1, -1, -1, -1, -1};
    u8 flag = 1;
    StockKeys* k = reinterpret_cast<StockKeys*>(keys);
    u16 id = (gBtlWork->flags & BTL_FLAG_VS_BATTLE) ? LookupLinkStockName(stocked, n, work->stockValue, k, &flag, 1)
                                                    : LookupStockName(stocked, n, work->stockValue, k, &flag);
    s->dorranStockName = id;
    if (id <= STOCK_SLEIGHT_LAST) {
        NameStock(work, id);
    } else if (id <= STOCK_DARK_MODE && n == 3) {
        // The first three keys are replaced by catalog numbers, with 0 for a card without a
        // definition, before the pair lookup reads them.
        for (u8 i = 0; i < 3; i++) keys[i] = stocked[i] && stocked[i]->cardDef ? stocked[i]->cardDef->catalogNumber : 0;
        u8 out = 0;
        u16 pair = LookupStockPairName(k, &out, 3);
        if (IsPairSleight(pair)) {
            NameStock(work, pair);
        } else {
            // A three-card stock with no usable pair loses its marks. Stocks of one or two cards
            // without a sleight do not reach this and keep the flags they have.
            MarkStockNamed(work, false);
            s->dorranStockNameShown = 0;
        }
    }
    work->stockNameChecked = 1;
}

// ---- Requests -------------------------------------------------------------------

static bool SelectedSettled() { return sDorranSelectedCard && (sDorranSelectedCard->flags & CARD_DISP_FLAG_SETTLED); }
static const CardDef* SelectedDef() { return sDorranSelectedCard ? sDorranSelectedCard->cardDef.get() : nullptr; }
static bool SelectedIsEnemyCard() {
    const CardDef* def = SelectedDef();
    // The reload card is excluded explicitly, whatever definition its display carries.
    return def && def->category == CARD_CATEGORY_ENEMY && !IsDorranReloadCardSelected();
}
static bool SelectedShowsNoCard() {
    return !sDorranSelectedCard || (sDorranSelectedCard->flags & CARD_DISP_FLAG_NO_CARD);
}

// An enemy card takes its own path before the other tests, so a pending reload or
// CanUseDorranSelectedCard does not hold it back here.
static void UseCard(CardBattleWork* work, u8 li) {
    if (SelectedIsEnemyCard()) return UseDorranUmbralsCard(work);
    if (IsDorranReloadCardSelected() || SelectedShowsNoCard() || work->reloadPending[li]) return;
    if (!CanUseDorranSelectedCard()) return;
    UseDorranCard(work);
}

// Doubles as a way to play the stock: with the reload card selected or three cards already
// stocked, the request uses the stock if there is one. Otherwise the selected card is stocked,
// unless it is an enemy card, the list awaits a reload or a stock is active.
static void StockCard(CardBattleWork* work, u8 li) {
    if (IsDorranReloadCardSelected() || work->stockCount >= CARD_STOCK_MAX) {
        if (work->stockCount > 0) UseDorranStock(work);
        return;
    }
    if (SelectedIsEnemyCard() || SelectedShowsNoCard() || work->reloadPending[li]) return;
    if (!CanUseDorranSelectedCard() || gCardBattleState->dorranStockActive) return;
    StockDorranCard(work);
}

static void DispatchCardRequest(CardBattleWork* work) {
    u8 li = u8(work->listIndex);
    u32 code = sDorranCardRequest;
    if (code == CARD_REQUEST_NONE) return;
    // Closing stays posted, so it is applied again on each update until another code replaces it
    // or the slot is cleared.
    if (code == CARD_REQUEST_CLOSE_CARDS) {
        work->revCountShown[li] = 0;
        work->reloadShown = 0;
        CloseDorranCards(work);
        return;  // stays in the slot
    }
    // Cleared before the handler runs, so a request that cannot be met now, such as a turn while
    // the card is still moving, is dropped and not retried.
    sDorranCardRequest = CARD_REQUEST_NONE;
    if (PortHarnessTraceBattle())
        PortLog("trace: frame %u second side request %u list %d", unsigned(gFrameCounter), unsigned(code), int(li));
    switch (code) {
        case CARD_REQUEST_NEXT_CARD:
            if (SelectedSettled()) SelectNextDorranCard(work, li);
            break;
        case CARD_REQUEST_PREV_CARD:
            if (SelectedSettled()) SelectPrevDorranCard(work, li);
            break;
        case CARD_REQUEST_USE_CARD: UseCard(work, li); break;
        case CARD_REQUEST_STOCK_CARD: StockCard(work, li); break;
        case CARD_REQUEST_USE_STOCK:
            if (work->stockCount > 0) UseDorranStock(work);
            break;
        case CARD_REQUEST_OPEN_CARDS: OpenDorranCards(work); break;
        case CARD_REQUEST_CYCLE_LIST: CycleDorranCardList(work); break;
        case CARD_REQUEST_SWITCH_LIST: SwitchDorranCardList(work); break;
        default: break;  // NOP, the auto cycles, unstock and unknown codes are consumed
    }
}

// Item restores 17-24 except 20; any other code stays in the slot.
static void HandleItemRequest(CardBattleWork* work) {
    u32 code = sDorranCardReloadRequest;
    if (code < CARD_REQUEST_POTION || code > CARD_REQUEST_GRANDTONIC || code == CARD_REQUEST_REMOVE_ITEM_CARDS) return;
    sDorranCardReloadRequest = CARD_REQUEST_NONE;
    bool gaugeReset = false;
    switch (code) {
        case CARD_REQUEST_POTION: RestoreCardsForPotion(work); break;
        case CARD_REQUEST_HI_POTION: RestoreCardsForHiPotion(work); break;
        case CARD_REQUEST_MEGA_POTION: RestoreCardsForMegaPotion(work), gaugeReset = true; break;
        case CARD_REQUEST_ETHER: RestoreCardsForEther(work); break;
        case CARD_REQUEST_MEGA_ETHER: RestoreCardsForMegaEther(work), gaugeReset = true; break;
        case CARD_REQUEST_ELIXIR: RestoreCardsForElixir(work); break;
        default: RestoreCardsForElixir(work), gaugeReset = true; break;  // GRANDTONIC
    }
    if (gaugeReset) {
        ResetDorranReloadGauge();
        if (gCardBattleState) gCardBattleState->dorranGaugeAnim = DORRAN_GAUGE_ANIM;
        work->reloadCounts[0] = 0;
    }
    if (CardDisplayWork* sel = sDorranSelectedCard) {
        sel->command = CARD_DISP_COMMAND_REMOVE;
        if (sel->flags & CARD_DISP_FLAG_RELOAD_GAUGE) sel->flags |= CARD_DISP_FLAG_REMOVE;
        sel->flags &= ~CARD_DISP_FLAG_SELECTED;
    }
    sDorranSelectedCard = nullptr;
    // The display is rebuilt from list 0, so the side must leave the enemy list first, in its own
    // record and in the shared state alike.
    if (work->listIndex == CARD_LIST_ENEMY) {
        work->listIndex = CARD_LIST_MAIN;
        gCardBattleState->dorranListIndex = CARD_LIST_MAIN;
    }
    // Lets the old display process its removal once before ShowMainListAgain adds the new one to
    // the same pool.
    TaskPoolUpdate(&work->tasks);
    ShowMainListAgain(work, false);
}

// One frame of the side. A finished reload gauge is taken first, then requests, items and a
// pending deal, and last the automatic reload and the stock's name. The order matters because the
// earlier steps can replace or clear the selected card that the later ones read.
u8 cardbattleDorran_1(void* w, Task* task) {
    CardBattleWork* work = static_cast<CardBattleWork*>(w);
    CardBattleState* state = gCardBattleState;
    if (!state || gBtlWork->phase == BTL_PHASE_END) {
        if (gDorranBtlWork) gDorranBtlWork->flags &= ~BTL_FLAG_RELOAD_CHARGING;
        return 0;
    }
    if (work->xSteps > 0) {
        // The last stocked card picks the target: two cards use entry 1, 172 px, and three use
        // entry 2, 160 px. An empty stock uses entry 0.
        u8 top = work->stockCount > 0 ? u8(work->stockCount - 1) : 0;
        s32 x = s32(work->x) << STOCK_VALUE_FP;
        // The remaining step count goes to ApproachValue, and the position is widened to 24.8 for
        // the call and cut back to whole pixels after it.
        ApproachValue(&x, s32(sDorranStockValueX[top < CARD_STOCK_MAX ? top : CARD_STOCK_MAX - 1]) << STOCK_VALUE_FP,
                      work->xSteps);
        work->x = s16(x >> STOCK_VALUE_FP);
        work->xSteps--;
    }
    constexpr u32 kCharged = CARD_DISP_FLAG_RELOAD_GAUGE | CARD_DISP_FLAG_RELOAD_DONE;
    CardDisplayWork* sel = sDorranSelectedCard;
    // Both flags are needed: the card carries a reload gauge and the gauge is done.
    if (sel && (sel->flags & kCharged) == kCharged) StartChargedReload(work, sel);
    DispatchCardRequest(work);
    HandleItemRequest(work);
    // StartPendingDeal has already updated the tasks and swapped in the deal's update, so going on
    // would run them twice in this frame.
    if (StartPendingDeal(work, task)) return 1;
    CheckAutoReload(work);
    UpdateDorranStockNameOnce(work);
    state->dorranCardsLeft = u16(work->cardsLeft[u8(work->listIndex)]);
    TaskPoolUpdate(&work->tasks);
    // Copied after the tasks have run, so a stock change made by one of them is seen by readers in
    // this frame.
    state->dorranStockCount = work->stockCount;
    return 1;
}

const TaskDesc gTaskDescCardBattleDorran = {"task_cardbattle_dorran", cardbattleDorran_0, cardbattleDorran_1,
                                            cardbattleDorran_2,       cardbattleDorran_3, sizeof(CardBattleWork)};
