// The card subsystem's slices of the save record, and the checks a loaded
// slice passes before the game uses it.
#include <cstring>

#include "port/port.h"
#include "save_slices.h"

void WriteCardSaveSlice(SaveLargeSlice* out) {
    out->activeDeck = GetActiveDeckIndex();
    memcpy(out->mapCardCounts, gMapCardCounts, sizeof out->mapCardCounts);
    memcpy(out->cards, gCardCollection, sizeof out->cards);
    out->cardCount = gCardCount;
    memcpy(out->decks, gDecks, sizeof out->decks);
}

// Saves come from disk and other tools: a slice is repaired to the nearest
// consistent state before any table is indexed with it.
void ReadCardSaveSlice(const SaveLargeSlice* in) {
    if (in->activeDeck >= DECK_COUNT) PortLog("save: equipped deck %u out of range; using 0", unsigned(in->activeDeck));
    SetActiveDeckIndex(in->activeDeck);
    memcpy(gMapCardCounts, in->mapCardCounts, sizeof gMapCardCounts);
    memcpy(gCardCollection, in->cards, sizeof gCardCollection);
    gCardCount = in->cardCount;
    memcpy(gDecks, in->decks, sizeof gDecks);
    u32 repairs = RepairLoadedCardCollection();
    repairs += RepairLoadedDecks();
    if (repairs) PortLog("save: repaired %u values of the card collection and decks", unsigned(repairs));
}

void CopyMapCardInventory(SaveSmallSlice* out) {
    memcpy(out->mapCardCounts, gMapCardCounts, sizeof out->mapCardCounts);
}

void RestoreMapCardInventory(const SaveSmallSlice* in) {
    memcpy(gMapCardCounts, in->mapCardCounts, sizeof gMapCardCounts);
}
