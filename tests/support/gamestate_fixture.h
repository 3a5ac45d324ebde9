#pragma once
// Shared set-up of the game-state tests: a fresh play-through state.
#include <gtest/gtest.h>

#include "btl/btl_work.h"
#include "card/card_collection.h"
#include "card/deck.h"
#include "card/map_card.h"
#include "game_state.h"
#include "game_state_services.h"

struct GameStateTest : testing::Test {
    void SetUp() override {
        EwramHeapInit(GetEwramHeapStart(), GetEwramHeapSize());
        gDebugFlags = 0;
        gLanguage = 0;
        gFrameCounter = 0;
        gBtlWork = nullptr;  // outside a battle
        ResetGameState();
    }
    void TearDown() override {
        gDebugFlags = 0;
        gBtlWork = nullptr;
    }
};

// An empty collection and three empty decks, for tests that place cards.
inline void EmptyCardsAndDecks() {
    InitCardCollection();
    for (Deck& d : gDecks) {
        for (u16& c : d.cards) c = DECK_SLOT_HOLE;
        d.cpCost = d.cardCount = 0;
    }
    SetActiveDeckIndex(0);
}
