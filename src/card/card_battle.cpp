// The card battle's shared state and the player side's task: its lists built
// from the equipped deck (or the cartridge's tutorial deck), the slot
// searches, and the side's init, draw and destroy. The per-frame update is in
// card_request.cpp, the ring in card_ring.cpp.
#include "card/card_battle.h"

#include <cstring>

#include "asset_addresses.h"
#include "card/boss_card.h"
#include "card/card_collection.h"
#include "card/card_display.h"
#include "card/card_hud.h"
#include "card/card_request.h"
#include "card/card_stock_value.h"
#include "card/deck.h"
#include "game_state.h"
#include "heap.h"
#include "port/port.h"
#include "port/wideview.h"
#include "records/battle_obj.h"
#include "records/battle_work.h"

// Owns the state both card sides share and builds, searches and tears down the player side's card
// lists. cardbattle_0 fills the main and enemy lists from the equipped or tutorial deck, then
// creates the shared state if needed, the card ring and the side's small tasks. A slot is never
// taken out of its list; flags mark it unavailable and the searches step over it. Cursors hold
// slot indexes, with -1 for a list that has nothing to select. cardbattle_3 undoes this in an
// order that ends the tasks before the memory they use is freed.
CardBattleState* gCardBattleState;

#define CARD_SIDE_TASKS 30
#define CARD_STATE_TASKS 6
#define CARD_GAUGE_FULL_FRAME 4
#define CARD_GAUGE_ANIM 2
#define CARD_STOCK_VALUE_X 40
// Both ends are included: kinds 32 to 40 get a boss card.
#define BOSS_CARD_KIND_FIRST 32
#define BOSS_CARD_KIND_LAST 40

// The player's flags of a card play that a new card side starts without.
#define BTL_FLAGS_CARD_PLAY (BTL_FLAG_CARD_ACTIVE | BTL_FLAG_BIT_8 | (1ull << 9) | BTL_FLAG_CARD_PLAY_START)

// ---- Slots -------------------------------------------------------------------

bool IsCardSlotAvailable(const CardSlot* slot) {
    // One flag is enough to make a slot unavailable. The searches and the available-card counts
    // rest on this test.
    return !slot->held && !slot->stocked && !slot->used && !slot->removed;
}

static CardSlot MakeSlot(u32 cardId, u16 index) { return CardSlot{cardId, index, 0, 0, 0, 0, 0}; }

// The reload card after the n cards, then the reserved slots that picked-up
// cards are written into; returns the list's slot count.
static s16 AppendReloadAndReserved(CardSlot* slots, s16 n) {
    // The array must have room for n + 1 + CARD_RESERVED_SLOTS entries. With 40 cards the reload
    // card is slot 40 and the reserved slots begin at 41.
    slots[n] = MakeSlot(CARD_ID_RELOAD, u16(n));
    for (s16 i = 1; i <= CARD_RESERVED_SLOTS; i++) {
        CardSlot& s = slots[n + i];
        s = MakeSlot(CARD_ID_NONE, u16(n + i));
        // With the flags set, searches and counts pass over a reserved slot until a card is put in
        // it.
        s.held = s.stocked = s.used = s.removed = 1;
    }
    return s16(n + 1 + CARD_RESERVED_SLOTS);
}

// A deck from a save may name cards past the catalog; the deck queries leave
// them out, and the battle says so once.
static void LogUnknownDeckCards() {
    const Deck* deck = GetActiveDeck();
    u16 unknown = 0;
    for (u16 slot : deck->cards) {
        if (slot == DECK_SLOT_HOLE) continue;
        // The range test comes first because the slot value is then used as an index into the
        // collection.
        if (slot >= CARD_COLLECTION_SIZE || !GetCardDef(gCardCollection[slot])) unknown++;
    }
    if (unknown)
        PortLog("card: %u entries of the equipped deck name no card; left out of the battle", unsigned(unknown));
}

// Returns how many slots were written, between 0 and DECK_CARD_CAPACITY. The caller's array must
// be large enough for the count of the same card set.
s16 LoadActiveDeckCardSlots(CardSlot* slots, s32 cardSet) {
    u16 ids[DECK_CARD_CAPACITY];
    s16 n = CountActiveDeckCards(cardSet);
    if (n < 0) n = 0;
    if (n > DECK_CARD_CAPACITY) n = DECK_CARD_CAPACITY;
    CopyActiveDeckCards(cardSet, ids);
    for (s16 i = 0; i < n; i++) slots[i] = MakeSlot(ids[i], u16(i));
    return n;
}

static const Deck* TutorialDeck() { return reinterpret_cast<const Deck*>(uintptr_t(AssetAddr(ASSET_TUTORIAL_DECK))); }
static const u16* TutorialDeckCardIds() {
    return reinterpret_cast<const u16*>(uintptr_t(AssetAddr(ASSET_TUTORIAL_DECK_CARD_IDS)));
}

// Entries that index past the id table or name no catalog card are skipped.
s16 LoadTutorialDeckCardSlots(CardSlot* slots) {
    const Deck* deck = TutorialDeck();
    const u16* ids = TutorialDeckCardIds();
    // The stored count is capped so that the loop stays within the deck's cards and the caller's
    // slots.
    u16 count = deck->cardCount < DECK_CARD_CAPACITY ? deck->cardCount : DECK_CARD_CAPACITY;
    s16 n = 0;
    u16 bad = 0;
    for (u16 i = 0; i < count; i++) {
        u16 entry = deck->cards[i];
        if (entry >= TUTORIAL_DECK_CARD_ID_COUNT || !GetCardDef(ids[entry])) {
            bad++;
            continue;
        }
        // Uses n rather than i, so skipped entries leave no gap: if the second of three entries is
        // bad, the other two become slots 0 and 1.
        slots[n] = MakeSlot(ids[entry], u16(n));
        n++;
    }
    if (bad || deck->cardCount > DECK_CARD_CAPACITY)
        PortLog("card: the tutorial deck has %u bad entries (count %u); left out", unsigned(bad),
                unsigned(deck->cardCount));
    return n;
}

// May return null, which callers have to handle. The list belongs to the side, and cardbattle_3
// frees it.
static CardSlot* AllocSlots(s16 count) {
    CardSlot* slots = static_cast<CardSlot*>(EwramAlloc(u32(count) * sizeof(CardSlot)));
    if (!slots) PortLog("card: no memory for a card list of %d slots", int(count));
    return slots;
}

// List 0 from n cards: the cards, the reload card and the reserved slots.
static void SetMainList(CardBattleWork* work, CardSlot* slots, s16 n) {
    // Without memory the list is left empty with its cursor at -1, so searches find nothing and
    // nothing is written to it.
    work->slots[CARD_LIST_MAIN] = slots;
    work->slotCounts[CARD_LIST_MAIN] = slots ? AppendReloadAndReserved(slots, n) : 0;
    // Counts the reload card but not the reserved slots: 40 cards give 41 here, while slotCounts
    // also includes the reserved ones.
    work->cardsLeft[CARD_LIST_MAIN] = slots ? s16(n + 1) : 0;
    work->cursors[CARD_LIST_MAIN] = slots ? 0 : -1;
}

// List 3 of m enemy cards, or the placeholder slot showing no card.
static void SetEnemyList(CardBattleWork* work, s16 m) {
    // Even an empty list gets one slot, for the placeholder.
    CardSlot* slots = AllocSlots(m > 0 ? m : 1);
    work->slots[CARD_LIST_ENEMY] = slots;
    if (!slots) {
        // The counts are left alone here; they are still zero from the clear in cardbattle_0.
        work->cursors[CARD_LIST_ENEMY] = -1;
        return;
    }
    if (m > 0) {
        LoadActiveDeckCardSlots(slots, DECK_CARD_SET_ENEMY);
        work->slotCounts[CARD_LIST_ENEMY] = work->cardsLeft[CARD_LIST_ENEMY] = m;
        work->cursors[CARD_LIST_ENEMY] = 0;
    } else {
        slots[0] = MakeSlot(CARD_NO_ENEMY_CARD, 0);
        work->slotCounts[CARD_LIST_ENEMY] = 1;
        work->cardsLeft[CARD_LIST_ENEMY] = 0;
        // With -1 the searches return null, so the placeholder cannot be selected through the
        // cursor.
        work->cursors[CARD_LIST_ENEMY] = -1;
    }
}

void InitKeldanCardList(CardBattleWork* work, s32 cardSet) {
    if (cardSet == DECK_CARD_SET_MAIN) {
        LogUnknownDeckCards();
        s16 n = CountActiveDeckCards(DECK_CARD_SET_MAIN);
        if (n > DECK_CARD_CAPACITY) n = DECK_CARD_CAPACITY;
        CardSlot* slots = AllocSlots(s16(n + 1 + CARD_RESERVED_SLOTS));
        // n is replaced by the number really loaded, which decides where the reload card goes.
        if (slots) n = LoadActiveDeckCardSlots(slots, DECK_CARD_SET_MAIN);
        SetMainList(work, slots, n);
    } else {
        s16 m = CountActiveDeckCards(DECK_CARD_SET_ENEMY);
        SetEnemyList(work, m > DECK_CARD_CAPACITY ? DECK_CARD_CAPACITY : m);
    }
}

void InitKeldanTutorialCardList(CardBattleWork* work, s32 cardSet) {
    if (cardSet != DECK_CARD_SET_MAIN) {
        // The tutorial has no enemy cards, so the list gets only its placeholder.
        SetEnemyList(work, 0);
        return;
    }
    // Allocated for a full deck because the number of usable entries is known only after loading.
    CardSlot* slots = AllocSlots(DECK_CARD_CAPACITY + 1 + CARD_RESERVED_SLOTS);
    s16 k = slots ? LoadTutorialDeckCardSlots(slots) : 0;
    SetMainList(work, slots, k);
}

// Starts with the slot at *index itself, goes upward and wraps round once. With 5 slots and index
// 3 the order is 3, 4, 0, 1, 2. A bad list, an empty list or an index out of range gives null.
CardSlot* FindNextAvailableSlot(CardBattleWork* work, u8 list, s16* index) {
    s16 count = list < CARD_LIST_COUNT ? work->slotCounts[list] : 0;
    CardSlot* slots = list < CARD_LIST_COUNT ? work->slots[list].get() : nullptr;
    if (!slots || count <= 0 || *index < 0 || *index >= count) return nullptr;
    s16 i = *index;
    do {
        if (IsCardSlotAvailable(&slots[i])) {
            *index = i;
            return &slots[i];
        }
        // *index keeps its starting value during the walk because the loop ends on coming back to
        // it. It changes only when a slot is found.
        i = s16(i + 1 >= count ? 0 : i + 1);
    } while (i != *index);
    return nullptr;
}

// The same search downward: with 5 slots and index 1 the order is 1, 0, 4, 3, 2. To move off the
// current slot, the caller has to change the index first.
CardSlot* FindPrevAvailableSlot(CardBattleWork* work, u8 list, s16* index) {
    s16 count = list < CARD_LIST_COUNT ? work->slotCounts[list] : 0;
    CardSlot* slots = list < CARD_LIST_COUNT ? work->slots[list].get() : nullptr;
    if (!slots || count <= 0 || *index < 0 || *index >= count) return nullptr;
    s16 i = *index;
    do {
        if (IsCardSlotAvailable(&slots[i])) {
            *index = i;
            return &slots[i];
        }
        i = s16(i <= 0 ? count - 1 : i - 1);
    } while (i != *index);
    return nullptr;
}

// The reload card counts here too; CountAvailableCards leaves it out.
s16 CountAvailableCardSlots(CardBattleWork* work, u8 list) {
    if (list >= CARD_LIST_COUNT || !work->slots[list]) return 0;
    s16 n = 0;
    for (s16 i = 0; i < work->slotCounts[list]; i++)
        if (IsCardSlotAvailable(&work->slots[list][i])) n++;
    return n;
}

s16 CountAvailableCards(CardBattleWork* work, u8 list) {
    if (list >= CARD_LIST_COUNT || !work->slots[list]) return 0;
    s16 n = 0;
    for (s16 i = 0; i < work->slotCounts[list]; i++) {
        const CardSlot& s = work->slots[list][i];
        if (IsCardSlotAvailable(&s) && s.cardId != CARD_ID_RELOAD) n++;
    }
    const CardDisplayWork* sel = sKeldanSelectedCard;
    if (n == 0 && sel && (sel->flags & CARD_DISP_FLAG_RELOAD_CARD)) return 0;
    return n;
}

s16 CountRemainingAttackCards(CardBattleWork* work, u8 list) {
    if (list >= CARD_LIST_COUNT || !work->slots[list]) return 0;
    s16 n = 0;
    for (s16 i = 0; i < work->slotCounts[list]; i++) {
        const CardSlot& s = work->slots[list][i];
        // Only removed cards are skipped, so held, stocked and used attack cards still count.
        // Reserved slots drop out because they start as removed.
        if (s.removed || s.cardId == CARD_ID_RELOAD) continue;
        const CardDef* def = GetCardDef(u16(s.cardId));
        if (def && def->category == CARD_CATEGORY_ATTACK) n++;
    }
    return n;
}

// A missing display counts as not settled, while a count of 0 gives 1.
u8 AreCardsSettled(CardDisplayWork* const* displays, s32 count) {
    for (s32 i = 0; i < count; i++)
        if (!displays[i] || !(displays[i]->flags & CARD_DISP_FLAG_SETTLED)) return 0;
    return 1;
}

s16 CountKeldanCardDisplays(CardBattleWork* work, u8 list) {
    if (list >= CARD_LIST_COUNT) return 0;
    s16 n = 0;
    for (auto* d = static_cast<CardDisplayWork*>(ListPoolFirst(&work->cardDisplays[list])); d;
         d = static_cast<CardDisplayWork*>(ListPoolNext(&d->node)))
        n++;
    return n;
}

// True when every card still playable is in the stock; the reload card does not matter here.
u8 IsKeldanOnlyStockLeft(CardBattleWork* work) {
    return CountAvailableCards(work, CARD_LIST_MAIN) == 0 && work->stockCount > 0;
}

void ClearKeldanCardPlayFlags() {
    if (gBtlWork) gBtlWork->flags &= ~BTL_FLAGS_CARD_PLAY;
}

// ---- The shared state ----------------------------------------------------------

void LoadPremiumCardGfx(CardBattleState* state) { LoadCardBattleStateGfx(state); }

void CreateCardBattleState() {
    CardBattleState* s = static_cast<CardBattleState*>(EwramAlloc(sizeof(CardBattleState)));
    gCardBattleState = s;
    if (!s) {
        PortLog("card: no memory for the card battle state");
        return;
    }
    // Cleared first, then the fields whose resting value is not zero are set. The stock names need
    // STOCK_NONE because 0 is itself a sleight with a banner.
    memset(s, 0, sizeof *s);
    s->pickedFriendCardId = s->pickedGimmickCardId = CARD_PICKED_NONE;
    s->keldanStockName = s->dorranStockName = STOCK_NONE;
    s->keldanGaugeFullFrame = s->dorranGaugeFullFrame = CARD_GAUGE_FULL_FRAME;
    s->keldanGaugeAnim = s->dorranGaugeAnim = CARD_GAUGE_ANIM;
    s->bannerWords[0] = s->bannerWords[1] = 0x100;
    s->unusedWords[0] = s->unusedWords[1] = 145;
    TaskPoolInit(&s->tasks, CARD_STATE_TASKS);
    LoadPremiumCardGfx(s);
}

static void FreeCardBattleState() {
    CardBattleState* s = gCardBattleState;
    if (!s) return;
    // The pool lies inside the record, so its tasks must end before the record is freed.
    TaskPoolDestroy(&s->tasks);
    FreeCardBattleStateGfx(s);
    EwramFree(s);
    // Banners and other readers test this pointer, so it must not keep pointing at the freed
    // record.
    gCardBattleState = nullptr;
}

// ---- The player side's task ----------------------------------------------------

static void CreateBossCardForFirstBoss(CardBattleWork* work) {
    for (auto* body = static_cast<BtlObj*>(ListPoolFirst(&gBtlWork->pool)); body;
         body = static_cast<BtlObj*>(ListPoolNext(&body->node))) {
        // The first body in range decides, and the function returns after it even if the task
        // could not be created.
        if (body->kind < BOSS_CARD_KIND_FIRST || body->kind > BOSS_CARD_KIND_LAST) continue;
        // The kind itself is passed as the pointer value, and Bosscard_0 turns it back into a
        // number.
        if (!TaskCreate(&work->tasks, &gTaskDescBosscard, reinterpret_cast<const void*>(uintptr_t(body->kind))))
            PortLog("card: could not create the boss card");
        return;
    }
}

void cardbattle_0(void* w, const void*) {
    CardBattleWork* work = static_cast<CardBattleWork*>(w);
    memset(work, 0, sizeof *work);
    gBtlWork->ucEffect = 0;
    // Forgets the last battle's value, so GetBossCardValue falls back to the enemy card index
    // until the first flip.
    ResetBossCardValue();
    gBtlWork->flags &= ~BTL_FLAGS_CARD_PLAY;
    LoadCardSideGfx(work);
    TaskPoolInit(&work->tasks, CARD_SIDE_TASKS);
    work->listIndex = CARD_LIST_MAIN;
    work->revCountShown[CARD_LIST_MAIN] = 1;
    work->x = CARD_STOCK_VALUE_X;
    if (gBtlWork->flags & BTL_FLAG_TUTORIAL) {
        InitKeldanTutorialCardList(work, DECK_CARD_SET_MAIN);
        InitKeldanTutorialCardList(work, DECK_CARD_SET_ENEMY);
    } else {
        InitKeldanCardList(work, DECK_CARD_SET_MAIN);
        InitKeldanCardList(work, DECK_CARD_SET_ENEMY);
    }
    // These lists start with no slots, and -1 marks them as having nothing to select.
    for (u8 l = CARD_LIST_MAGIC; l <= CARD_LIST_ITEM; l++) work->cursors[l] = -1;
    work->reloadCounts[0] = work->reloadCounts[1] = work->reloadCounts[2] = 0;
    // A versus child creates the second side first; it made the shared state.
    if (!gCardBattleState) CreateCardBattleState();
    sKeldanSelectedCard = nullptr;
    if (!gCardBattleState) return;  // the update ends the side
    // The task receives addresses inside work, so it must end before work does; cardbattle_3
    // destroys the pool first.
    CreateREVCOUNTTask(&work->tasks, &work->listIndex, &work->cardsLeft[CARD_LIST_MAIN],
                       &work->revCountShown[CARD_LIST_MAIN], CARD_SIDE_KELDAN);
    // The display pools must be ready before the ring is created.
    for (ListPool& pool : work->cardDisplays) ListPoolInit(&pool);
    CreateKeldanCardRing(work, CARD_LIST_MAIN);
    sKeldanCardRequest = CARD_REQUEST_NONE;
    sKeldanCardReloadRequest = CARD_REQUEST_NONE;
    CreateBossCardForFirstBoss(work);
    work->actionTaken = 0;
    // Comparing both masked bits means the dark points appear only with GAME_FLAG_DORRAN set and
    // GAME_FLAG_DARK_POINTS_LOCKED clear.
    if ((gGameState.flags & (GAME_FLAG_DORRAN | GAME_FLAG_DARK_POINTS_LOCKED)) == GAME_FLAG_DORRAN)
        if (!TaskCreate(&work->tasks, &gTaskDescDarkPoint, nullptr)) PortLog("card: could not create the dark points");
}

void cardbattle_2(void* w) {
    CardBattleWork* work = static_cast<CardBattleWork*>(w);
    CardBattleState* s = gCardBattleState;
    if (!s) return;
    StepCardBattleStateGfx(s);
    // The value is drawn only while the cards are open, something is stocked and its value is not
    // 0.
    if (s->cardsOpen && work->stockCount > 0 && work->stockValue != 0) {
        PortHudBegin(-1, -1);
        DrawStockValue(work);
        PortHudEnd();
    }
    TaskPoolDraw(&work->tasks);
    TaskPoolDraw(&s->tasks);
}

void cardbattle_3(void* w) {
    CardBattleWork* work = static_cast<CardBattleWork*>(w);
    // Tasks go first, as they hold addresses in the work record and may use the shared state while
    // they end.
    TaskPoolDestroy(&work->tasks);
    for (GbaPtr<CardSlot>& slots : work->slots) {
        if (slots) EwramFree(slots.get());
        slots = nullptr;
    }
    // Does nothing if the shared state was never made or is already gone.
    FreeCardBattleState();
    sKeldanSelectedCard = nullptr;
    FreeCardSideGfx(work);
}

const TaskDesc gTaskDescCardBattleKeldan = {
    "task_cardbattle_keldan", cardbattle_0, cardbattleKeldan_1, cardbattle_2, cardbattle_3, sizeof(CardBattleWork)};
