// The decks: adding and removing cards with their totals and the
// collection's deck bits kept consistent, and the queries of the battles.
#include "card/deck.h"

#include <cstring>

#include "card/card_collection.h"
#include "card/card_def.h"
#include "game_state_services.h"
#include "port/port.h"

// Keeps the decks as lists of indexes into gCardCollection, so the card itself and its premium
// flag are read from the collection entry. Adding, removing and clearing change three things
// together: the deck's card list, its cpCost and cardCount totals, and the deck's bit in the
// entry. The queries look slots up through DeckSlotEntry, which also passes over holes. Link decks
// are separately allocated and hold card values instead of slots, since a slot means nothing
// outside this collection. RepairLoadedDecks trusts the card lists and rebuilds totals and bits
// from them.
Deck gDecks[DECK_COUNT];
Deck* gLinkSendDeck;
Deck* gLinkPartnerDeck;
static u8 sActiveDeck;

// Deck 0 gives CARD_FLAG_IN_DECK_1 itself and deck 2 the same flag shifted up by two; callers
// check the index first.
static u16 DeckBit(u8 deck) { return u16(CARD_FLAG_IN_DECK_1 << deck); }

// The collection entry a player-deck slot refers to, or null for a hole or a
// slot index past the collection.
static u16* DeckSlotEntry(u16 slot) { return slot < CARD_COLLECTION_SIZE ? &gCardCollection[slot] : nullptr; }

// An index past the last deck falls back to deck 0, so the result is never null.
Deck* GetDeck(u8 i) { return &gDecks[i < DECK_COUNT ? i : 0]; }
Deck* GetActiveDeck() { return &gDecks[sActiveDeck]; }
u8 GetActiveDeckIndex() { return sActiveDeck; }
// Out-of-range values become 0 here, which lets GetActiveDeck index gDecks without a check.
void SetActiveDeckIndex(u8 i) { sActiveDeck = i < DECK_COUNT ? i : 0; }
u16 GetDeckCpCost(u8 i) { return GetDeck(i)->cpCost; }
u16 GetDeckCardCount(u8 i) { return GetDeck(i)->cardCount; }
u8* GetDeckName(u8 i) { return GetDeck(i)->name; }

u8 AddCardToDeck(u16 slot, u8 deck) {
    u16* entry = DeckSlotEntry(slot);
    if (deck >= DECK_COUNT || !entry) return 0;
    Deck* d = &gDecks[deck];
    // The card goes into the first hole, so gaps left by removals are refilled before later
    // positions. With no hole left the function returns 0 and has changed nothing.
    for (u16& card : d->cards) {
        if (card != DECK_SLOT_HOLE) continue;
        card = slot;
        *entry |= DeckBit(deck);
        d->cpCost += GetCardCpCost(*entry);
        d->cardCount++;
        return 1;
    }
    return 0;
}

u8 AddCardToActiveDeck(u16 slot) { return AddCardToDeck(slot, sActiveDeck); }

// deckSlot must point into the cards of that same deck, because the bit and the totals are taken
// from `deck`. The hole is written last, since the entry lookup still needs the old slot.
void RemoveCardFromDeck(u16* deckSlot, u8 deck) {
    if (deck >= DECK_COUNT || *deckSlot == DECK_SLOT_HOLE) return;
    Deck* d = &gDecks[deck];
    if (u16* entry = DeckSlotEntry(*deckSlot)) {
        *entry &= ~DeckBit(deck);
        d->cpCost -= GetCardCpCost(*entry);
    }
    // A slot past the collection has no entry and so no cost to subtract, but it still counted as
    // a card.
    d->cardCount--;
    *deckSlot = DECK_SLOT_HOLE;
}

void ClearDeck(u8 deck) {
    if (deck >= DECK_COUNT) return;
    Deck* d = &gDecks[deck];
    for (u16& card : d->cards) {
        if (card == DECK_SLOT_HOLE) continue;
        if (u16* entry = DeckSlotEntry(card)) *entry &= ~DeckBit(deck);
        card = DECK_SLOT_HOLE;
    }
    d->cpCost = 0;
    d->cardCount = 0;
}

static u16 SumDeckCpCost(const Deck* d) {
    u16 cost = 0;
    for (u16 card : d->cards)
        if (const u16* entry = DeckSlotEntry(card)) cost += GetCardCpCost(*entry);
    return cost;
}

void RecalculateInactiveDeckCpCosts() {
    for (u8 i = 0; i < DECK_COUNT; i++)
        if (i != sActiveDeck) gDecks[i].cpCost = SumDeckCpCost(&gDecks[i]);
}

void ConvertActiveDeckCardToPremium(u16 deckSlot) {
    Deck* d = GetActiveDeck();
    if (deckSlot >= DECK_CARD_CAPACITY) return;
    u16* entry = DeckSlotEntry(d->cards[deckSlot]);
    if (!entry) return;
    // The old cost comes off before the flag is set and the new one goes on after it, so the
    // active total moves by the difference. A card that is already premium leaves it unchanged.
    d->cpCost -= GetCardCpCost(*entry);
    *entry |= CARD_FLAG_PREMIUM;
    d->cpCost += GetCardCpCost(*entry);
    // The same collection entry may sit in the other decks too.
    RecalculateInactiveDeckCpCosts();
}

static u8 CardCategoryOf(u16 cardId) {
    // An id without a catalog entry gets CARD_CATEGORY_COUNT, which keeps it out of both card
    // sets.
    const CardDef* def = GetCardDef(cardId);
    return def ? def->category : u8(CARD_CATEGORY_COUNT);
}

static bool InCardSet(s32 set, u8 category) {
    if (set == DECK_CARD_SET_MAIN) return category <= CARD_CATEGORY_ITEM;
    if (set == DECK_CARD_SET_ENEMY) return category == CARD_CATEGORY_ENEMY;
    return false;
}

u16 CountDeckCardsOfCategory(u8 category, u8 deck) {
    u16 n = 0;
    for (u16 card : GetDeck(deck)->cards)
        if (const u16* entry = DeckSlotEntry(card))
            if (CardCategoryOf(*entry) == category) n++;
    return n;
}

u16 CountActiveDeckCardsOfCategory(u8 category) { return CountDeckCardsOfCategory(category, sActiveDeck); }

s16 CountActiveDeckCards(s32 set) {
    s16 n = 0;
    for (u16 card : GetActiveDeck()->cards)
        if (const u16* entry = DeckSlotEntry(card))
            if (InCardSet(set, CardCategoryOf(*entry))) n++;
    return n;
}

// Writes no terminator, so `out` needs room for as many values as CountActiveDeckCards returns for
// the same set. The deck bits are masked off; premium flag and card index stay.
void CopyActiveDeckCards(s32 set, u16* out) {
    for (u16 card : GetActiveDeck()->cards)
        if (const u16* entry = DeckSlotEntry(card))
            if (InCardSet(set, CardCategoryOf(*entry))) *out++ = *entry & (CARD_FLAG_PREMIUM | CARD_INDEX_MASK);
}

// Holes and empty marks name no catalog entry, so they are skipped here.
s16 CountDeckCards(s32 set, const Deck* deck) {
    // Reads the values as card ids, not collection slots, and looks at the first cardCount
    // positions only, capped at the array size.
    u16 count = deck->cardCount < DECK_CARD_CAPACITY ? deck->cardCount : DECK_CARD_CAPACITY;
    s16 n = 0;
    for (u16 i = 0; i < count; i++)
        if (InCardSet(set, CardCategoryOf(deck->cards[i]))) n++;
    return n;
}

static u16 CountActiveDeckPremium() {
    u16 n = 0;
    for (u16 card : GetActiveDeck()->cards)
        if (const u16* entry = DeckSlotEntry(card))
            if (*entry & CARD_FLAG_PREMIUM) n++;
    return n;
}

u8 HasNonPremiumCardsInActiveDeck() { return CountActiveDeckPremium() != GetActiveDeck()->cardCount; }

u8 IsActiveDeckAllPremium() {
    u16 attackAndMagic = CountActiveDeckCardsOfCategory(CARD_CATEGORY_ATTACK) +
                         CountActiveDeckCardsOfCategory(CARD_CATEGORY_MAGIC);
    return CountActiveDeckPremium() == attackAndMagic;
}

static Deck* AllocDeck() {
    Deck* d = static_cast<Deck*>(EwramAlloc(sizeof(Deck)));
    if (!d) PortLog("card: no memory for a link deck");
    return d;
}

Deck* CreateLinkSendDeck() {
    FreeLinkSendDeck();
    Deck* d = AllocDeck();
    if (!d) return nullptr;
    const Deck* active = GetActiveDeck();
    // Slots are turned into entry values at the same positions, so holes stay holes.
    for (int i = 0; i < DECK_CARD_CAPACITY; i++) {
        const u16* entry = DeckSlotEntry(active->cards[i]);
        d->cards[i] = entry ? *entry : DECK_SLOT_HOLE;
    }
    memcpy(d->name, active->name, DECK_NAME_SIZE);
    d->cpCost = active->cpCost;
    d->cardCount = active->cardCount;
    d->unk_DE = 0;
    gLinkSendDeck = d;
    return d;
}

Deck* CreateLinkPartnerDeck() {
    FreeLinkPartnerDeck();
    Deck* d = AllocDeck();
    if (!d) return nullptr;
    for (u16& card : d->cards) card = DECK_SLOT_HOLE;
    memset(d->name, 0, DECK_NAME_SIZE);
    d->cpCost = 0;
    d->cardCount = 0;
    d->unk_DE = 0;
    gLinkPartnerDeck = d;
    return d;
}

void FreeLinkSendDeck() {
    if (gLinkSendDeck) EwramFree(gLinkSendDeck);
    gLinkSendDeck = nullptr;
}

void FreeLinkPartnerDeck() {
    if (gLinkPartnerDeck) EwramFree(gLinkPartnerDeck);
    gLinkPartnerDeck = nullptr;
}

Deck* GetLinkPartnerDeck() { return gLinkPartnerDeck; }

// Category 0 stands for the whole main set, categories 0 to 2; categories 1 and 2 asked for by
// themselves return 0.
u16 CountLinkPartnerDeckCards(u8 category) {
    if (!gLinkPartnerDeck || (category != 0 && category != CARD_CATEGORY_ENEMY)) return 0;
    s32 set = category == 0 ? DECK_CARD_SET_MAIN : DECK_CARD_SET_ENEMY;
    u16 n = 0;
    for (u16 card : gLinkPartnerDeck->cards)
        if (InCardSet(set, CardCategoryOf(card))) n++;
    return n;
}

u32 RepairLoadedDecks() {
    u32 repairs = 0;
    if (sActiveDeck >= DECK_COUNT) {
        sActiveDeck = 0;
        repairs++;
    }
    // Which decks hold each slot, rebuilt from the decks themselves.
    static u16 sHeldBits[CARD_COLLECTION_SIZE];
    // The table is static and still holds the bits of an earlier call.
    memset(sHeldBits, 0, sizeof sHeldBits);
    u16 usable = gCardCount < CARD_COLLECTION_SIZE ? gCardCount : CARD_COLLECTION_SIZE;
    for (u8 d = 0; d < DECK_COUNT; d++) {
        Deck* deck = &gDecks[d];
        u16 count = 0;
        for (u16& card : deck->cards) {
            if (card == DECK_SLOT_HOLE) continue;
            // The range test must come first, as it guards both array reads after it. For a deck
            // listing slot 5 twice, the first sets the bit and the second becomes a hole; a stored
            // cardCount of 2 is then corrected to 1, making two repairs.
            bool bad = card >= usable || gCardCollection[card] == CARD_ID_EMPTY_SLOT ||
                       (sHeldBits[card] & DeckBit(d));  // the same slot twice in one deck
            if (bad) {
                card = DECK_SLOT_HOLE;
                repairs++;
                continue;
            }
            sHeldBits[card] |= DeckBit(d);
            count++;
        }
        // Summed after the bad slots became holes, so they add no cost.
        u16 cost = SumDeckCpCost(deck);
        if (deck->cardCount != count || deck->cpCost != cost) repairs++;
        deck->cardCount = count;
        deck->cpCost = cost;
        // Names are shown as terminated text; the editor keeps at most 18 bytes.
        if (!memchr(deck->name, 0, DECK_NAME_SIZE - 1)) {
            // No zero was found in bytes 0 to 18, so bytes 18 and 19 are zeroed and the first 18
            // stay as text.
            deck->name[DECK_NAME_SIZE - 2] = 0;
            deck->name[DECK_NAME_SIZE - 1] = 0;
            repairs++;
        }
    }
    for (u16 i = 0; i < CARD_COLLECTION_SIZE; i++) {
        // Replaces all deck bits with the rebuilt ones and keeps the rest of the entry. Empty
        // entries are skipped below so that their marker value stays intact.
        u16 fixed = u16((gCardCollection[i] & ~CARD_FLAG_IN_ANY_DECK) | sHeldBits[i]);
        if (gCardCollection[i] == CARD_ID_EMPTY_SLOT) continue;
        if (fixed != gCardCollection[i]) {
            gCardCollection[i] = fixed;
            repairs++;
        }
    }
    return repairs;
}
