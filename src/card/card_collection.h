#pragma once
// The player's card collection: up to 999 slots of card ids, of which the
// first gCardCount are usable.
#include "gba/ptr.h"
#include "gba/types.h"

#define CARD_COLLECTION_SIZE 999
#define CARD_COLLECTION_START_COUNT 911
#define CARD_MAX_COPIES 99
#define CARD_KIND_LIST_ROWS 286  // one row per kind, then the premium rows
#define CARD_KIND_PREMIUM_ROW 143

extern u16 gCardCollection[CARD_COLLECTION_SIZE];
extern u16 gCardCount;

// One row of the deck editor's card list.
struct CardKindEntry {
    u16 valueCounts[10];
    u16 kind;
    u16 count;
    u16 indexCount;
    GbaPtr<u16> indices;  // slot indices, from the EWRAM heap
};

void InitCardCollection();
s16 ObtainCard(u16 cardId);
void ExpandCardCollectionForNewCard(u16 cardId);
u16 CountCardsById(u16 cardId);
u8 IsCardCollectionFull();
u16 CountCollectionCards();
u16 CountCardsInDecks();
u8 CollectionHasCard(u16 id);
void ClearCardCollectionSlot(u16* slot);
// Brings a collection read from a save back to its invariants (capacity
// 911-999, catalog ids or empty marks, nothing past the capacity); returns
// the number of repairs made. Friend cards are kept: the developer
// collection holds them.
u32 RepairLoadedCardCollection();
void CountCardsNotInDeckByCategory(u8 deck, u16 out[4]);
void CountCardsNotInDeckByKind(CardKindEntry* out, u8 deck, u8 thisDeckOnly);
u16 ListCardsNotInDeckByKind(CardKindEntry* out, u8 deck, u8 thisDeckOnly, u16 entryCount);

// The effects of obtaining a card of a kind (journal flag -1: none).
struct CardKindEffect {
    s16 obtainedKind;
    s16 journalFlag;
    s16 furtherJournalFlag;
    s16 stocks[2];
};
CardKindEffect GetCardKindEffect(u16 kind);
