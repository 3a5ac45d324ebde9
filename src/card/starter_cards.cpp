// The starter set (15 cards in deck 0) and the developer collection and decks.
#include <initializer_list>

#include "card/starter_cards.h"

#include "card/card_collection.h"
#include "card/card_def.h"
#include "card/deck.h"

// Fills the card collection and builds decks from it. A deck is given collection slots, not card
// ids, so the collection has to be filled first, and the deck's content depends on which card sits
// in which slot.
static constexpr u16 sStarterCards[STARTER_CARD_COUNT] = {7, 6, 5, 5, 4, 3, 4, 3, 2, 2, 1, 0, 185, 386, 207};

// Adds a slot to a deck through the equipped-deck path, leaving the player's
// equipped deck as it was.
static void AddSlotToDeck(u16 slot, u8 deck) {
    u8 active = GetActiveDeckIndex();
    SetActiveDeckIndex(deck);
    AddCardToActiveDeck(slot);
    SetActiveDeckIndex(active);
}

void ObtainStarterCards() {
    for (u16 id : sStarterCards) ObtainCard(id);
}

// Takes slots 0 to 14, which hold the starter cards only if ObtainStarterCards has filled an empty
// collection before.
void FillStarterDeck() {
    for (u16 slot = 0; slot < STARTER_CARD_COUNT; slot++) AddSlotToDeck(slot, 0);
}

void FillDebugCardCollection() {
    u16* c = gCardCollection;
    u16 n = 0;
    for (u16 id = 0; id < 450; id++) c[n++] = id;
    // This second copy takes slots 450 to 519. Below 450 a slot's number equals its card id; from
    // here on it does not.
    for (u16 id = 380; id < 450; id++) c[n++] = id;
    c[n++] = 450;
    for (u16 id = 453; id <= 525; id += 3) c[n++] = id;
    for (u16 id : {528, 529, 532, 535, 538, 541, 543, 542, 544, 545}) c[n++] = id;
    for (u16 id = 551; id <= 561; id++) c[n++] = id;
    c[n++] = 563;
    c[n++] = 564;
    for (u16 id = 0; id < 240; id++) c[n++] = CARD_FLAG_PREMIUM | id;
    // This brings the entries to 904 (450 + 70 + 1 + 25 + 10 + 11 + 2 + 240 + 95). gCardCount
    // comes from the constant, so a changed range has to keep the total in step.
    for (int i = 0; i < 95; i++) c[n++] = 6;
    gCardCount = CARD_COLLECTION_SIZE;
}

void BuildDebugLockbrandDeck(u8 deck) {
    for (u16 slot = 0; slot <= 9; slot++) AddSlotToDeck(slot, deck);
    for (u16 slot = 73; slot <= 93; slot++) AddSlotToDeck(slot, deck);
}

void BuildDebugVelmarkKeyDeck(u8 deck) {
    static constexpr u16 sCards[] = {5, 7, 4, 5, 4, 3, 4, 5, 6, 7, 6, 5, 4, 3, 4, 5, 186, 185, 207, 205};
    for (u16 id : sCards) {
        s16 slot = ObtainCard(id);
        // A negative slot means the card was not obtained, and it is left out of the deck.
        if (slot >= 0) AddSlotToDeck(u16(slot), deck);
    }
}

void BuildDebugMixedDeck(u8 deck) {
    static constexpr u16 sSlots[] = {
        173, 176, 178, 181, 184, 189, 192, 195, 197, 202, 204, 207, 213, 216,
        219, 224, 225, 228, 234, 235, 238, 255, 257, 258, 245, 247, 248,
    };
    static constexpr u16 sEnemySlots[] = {
        450, 459, 462, 465, 468, 492, 528, 529, 453, 471, 474, 477,
        480, 486, 489, 495, 501, 504, 507, 510, 513, 519, 522,
    };
    for (u16 slot = 0; slot <= 9; slot++) AddSlotToDeck(slot, deck);
    for (u16 slot : sSlots) AddSlotToDeck(slot, deck);
    for (u16 k = 265; k <= 375; k += 10) {
        AddSlotToDeck(k, deck);
        AddSlotToDeck(k + 2, deck);
        AddSlotToDeck(k + 3, deck);
    }
    for (u16 slot : sEnemySlots) AddSlotToDeck(slot, deck);
}
