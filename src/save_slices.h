#pragma once
// The slices that subsystems contribute to a save record, in their stored
// layouts, with the calls that fill and read them.
#include <cstddef>

#include "card/card_collection.h"
#include "card/deck.h"
#include "card/map_card.h"
#include "game_state.h"
#include "map/map_floor.h"
#include "gba/types.h"

#define BRM_STATE_SIZE 68

// The card collection and decks of a first-story record.
struct SaveLargeSlice {
    u8 activeDeck;
    u8 mapCardCounts[MAP_CARD_ID_COUNT];
    u8 pad_10F;
    u16 cards[CARD_COLLECTION_SIZE];
    u16 cardCount;
    Deck decks[DECK_COUNT];
};
static_assert(offsetof(SaveLargeSlice, mapCardCounts) == 1);
static_assert(offsetof(SaveLargeSlice, cards) == 272);
static_assert(offsetof(SaveLargeSlice, cardCount) == 2270);
static_assert(offsetof(SaveLargeSlice, decks) == 2272);
static_assert(sizeof(SaveLargeSlice) == 2944);

// The second story keeps only the map-card counts.
struct SaveSmallSlice {
    u8 mapCardCounts[MAP_CARD_ID_COUNT];
    u16 unk_10E;
};
static_assert(sizeof(SaveSmallSlice) == 272);

struct SaveSliceE6C {
    u16 unk_00;
    u16 unk_02;
};
static_assert(sizeof(SaveSliceE6C) == 4);

struct SavePomkinShop {
    u16 packBoughtFlags[32];
    u16 freePackFlags[2];
};
static_assert(offsetof(SavePomkinShop, freePackFlags) == 64);
static_assert(sizeof(SavePomkinShop) == 68);

// Card subsystem.
void WriteCardSaveSlice(SaveLargeSlice* out);
void ReadCardSaveSlice(const SaveLargeSlice* in);
void CopyMapCardInventory(SaveSmallSlice* out);
void RestoreMapCardInventory(const SaveSmallSlice* in);

// The two saved 16-bit values.
void ResetSaveSliceE6C();
void WriteSaveSliceE6C(SaveSliceE6C* out);
void ReadSaveSliceE6C(const SaveSliceE6C* in);

// The picture-book mini-game's state, through the mini-game's calls.
void ResetBrmState();
void SaveBrmState(u8* out);
void LoadBrmState(const u8* in);

// The field's slice (MapProgress, map/map_floor.h) and the card shop's,
// filled by their owners.
void ClearPomkinShopFlags();
void SavePomkinShopFlags(SavePomkinShop* out);
void LoadPomkinShopFlags(const SavePomkinShop* in);
