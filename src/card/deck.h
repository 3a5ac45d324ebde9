#pragma once
// The three decks of the first character, the equipped deck, the link decks
// and the fixed decks of the second character.
#include <cstddef>

#include "gba/types.h"

#define DECK_COUNT 3
#define DECK_CARD_CAPACITY 99
#define DECK_NAME_SIZE 20
#define DECK_SLOT_HOLE 0xFFFF

enum DeckCardSet : s32 {
    DECK_CARD_SET_MAIN = 0,   // categories 0-2
    DECK_CARD_SET_ENEMY = 1,  // category 3
};

struct Deck {
    u16 cards[DECK_CARD_CAPACITY];  // collection slots (link decks: card ids)
    u8 name[DECK_NAME_SIZE];
    u16 cpCost;
    u16 cardCount;
    u16 unk_DE;
};
static_assert(offsetof(Deck, name) == 198);
static_assert(offsetof(Deck, cpCost) == 218);
static_assert(offsetof(Deck, cardCount) == 220);
static_assert(offsetof(Deck, unk_DE) == 222);
static_assert(sizeof(Deck) == 224);

extern Deck gDecks[DECK_COUNT];
extern Deck* gLinkSendDeck;
extern Deck* gLinkPartnerDeck;

Deck* GetDeck(u8 i);
Deck* GetActiveDeck();
u8 GetActiveDeckIndex();
void SetActiveDeckIndex(u8 i);
u16 GetDeckCpCost(u8 i);
u16 GetDeckCardCount(u8 i);
u8* GetDeckName(u8 i);

u8 AddCardToActiveDeck(u16 slot);
u8 AddCardToDeck(u16 slot, u8 deck);
void RemoveCardFromDeck(u16* deckSlot, u8 deck);
void ClearDeck(u8 deck);
void ConvertActiveDeckCardToPremium(u16 deckSlot);
void RecalculateInactiveDeckCpCosts();

u16 CountActiveDeckCardsOfCategory(u8 category);
u16 CountDeckCardsOfCategory(u8 category, u8 deck);
s16 CountActiveDeckCards(s32 set);
void CopyActiveDeckCards(s32 set, u16* out);
s16 CountDeckCards(s32 set, const Deck* deck);
u8 HasNonPremiumCardsInActiveDeck();
u8 IsActiveDeckAllPremium();

Deck* CreateLinkSendDeck();
Deck* CreateLinkPartnerDeck();
void FreeLinkSendDeck();
void FreeLinkPartnerDeck();
Deck* GetLinkPartnerDeck();
u16 CountLinkPartnerDeckCards(u8 category);

void InitKeldanDecks();
void InitDebugDecks();
void InitDorranDeckForWorld(u8 world);
void BuildDorranDeck(u8 deck);

// Brings decks, the equipped index and the collection's deck bits read from
// a save back to a consistent state; returns the number of repairs made.
u32 RepairLoadedDecks();

// Default deck names by language (data layer).
extern const char* const gDefaultDeckName0TextByLanguage[];
extern const char* const gDefaultDeckName1TextByLanguage[];
extern const char* const gDefaultDeckName2TextByLanguage[];
