#pragma once
// The deck mode driven through the main loop with scripted keys, on the
// synthetic font and the deck screens' synthetic records; small builders of
// collections and decks.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "../screens/text_fixture.h"
#include "card/deck_menu.h"
#include "card/deck_modes.h"
#include "deck_records.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "intr.h"
#include "key.h"
#include "mode_table.h"
#include "port/port.h"
#include "test_reset.h"

typedef u8 (*DeckState)(void*, Task*);

// Catalog rows of the placeholder catalog used by the tests.
#define ATTACK_V1 1      // group 0, value 1, CP 10
#define ATTACK_V5 5      // group 0, value 5, CP 14
#define ATTACK_G1_V1 11  // group 1, value 1
#define MAGIC_V1 171     // magic group 17, value 1
#define ITEM_V1 381      // item group 38, value 1
#define ENEMY_450 450    // enemy card, value 0

struct DeckFixture : testing::Test {
    void SetUp() override {
        // A mode an earlier test left running or pending is forgotten: the
        // heaps it holds are set up again below.
        gCurrentMode = nullptr;
        gCurrentModeUpdate = nullptr;
        gPendingMode = nullptr;
        gModeTransitionCallback = nullptr;
        gModeVBlankCallback = nullptr;
        gModeFlags = 0;
        ColdBootForTest();
        InstallSyntheticFont();
        InstallDeckRecordsIntoRom();
        gLanguage = 0;
        ResetGameState();
        gGameState.progression.cp = 500;
        ClearAll();
    }

    // An empty collection of 911 slots and three empty, named decks.
    static void ClearAll() {
        InitCardCollection();
        for (u8 d = 0; d < DECK_COUNT; d++) {
            Deck* deck = GetDeck(d);
            memset(deck, 0, sizeof *deck);
            for (u16& c : deck->cards) c = DECK_SLOT_HOLE;
            deck->name[0] = 'D';
            deck->name[1] = u8('1' + d);
        }
        SetActiveDeckIndex(0);
    }
    // Appends cards to the collection; returns the first slot used.
    static u16 Collect(std::initializer_list<u16> ids) {
        u16 first = 0xFFFF;
        for (u16 id : ids) {
            for (u16 i = 0; i < gCardCount; i++) {
                if (gCardCollection[i] != CARD_ID_EMPTY_SLOT) continue;
                gCardCollection[i] = id;
                if (first == 0xFFFF) first = i;
                break;
            }
        }
        return first;
    }
    static void Give(u8 deck, std::initializer_list<u16> ids) {
        for (u16 id : ids) AddCardToDeck(Collect({id}), deck);
    }

    void Frame(u16 keys = 0) {
        REG_KEYINPUT = u16(~keys & KEYS_MASK);
        MainLoopFrame();
        if (gIntrTable[INTR_SLOT_VBLANK]) gIntrTable[INTR_SLOT_VBLANK]();
        gFrameCounter++;
    }
    void Press(u16 key, int after = 1) {
        Frame(key);
        for (int i = 0; i < after; i++) Frame();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; i++) Frame();
    }

    Task* T() { return GetDeckMenuTask(); }
    DeckMenuWork* W() {
        Task* t = T();
        return t ? static_cast<DeckMenuWork*>(t->work.get()) : nullptr;
    }
    bool In(DeckState s) {
        Task* t = T();
        return t && reinterpret_cast<void*>(t->update.get()) == reinterpret_cast<void*>(s);
    }
    // Runs until the state is current and no fade runs.
    bool RunUntil(DeckState s, int limit = 400) {
        for (int i = 0; i < limit; i++) {
            if (In(s) && !FadeIsActive()) return true;
            Frame();
        }
        return In(s) && !FadeIsActive();
    }
    // Opens the deck mode and waits for the deck list.
    bool Open() {
        ModeRequest(&gModeDeck, 0);
        return RunUntil(UpdateDeckMenuDeckSelect, 600);
    }
    // The pop-up open in the editor, or null.
    const TaskDesc* Popup() {
        DeckMenuWork* w = W();
        if (!w || !w->popupActive) return nullptr;
        Task* t = static_cast<Task*>(ListPoolFirst(&w->cardpool.head));
        return t ? t->desc.get() : nullptr;
    }
    // Runs until the deck mode has been left (or the frames run out).
    bool RunUntilLeft(int limit = 200) {
        for (int i = 0; i < limit; i++) {
            if (gCurrentMode != &gModeDeck) return true;
            Frame();
        }
        return gCurrentMode != &gModeDeck;
    }
    // The card sprites in list order.
    std::vector<DeckCard2Work*> Cards() {
        std::vector<DeckCard2Work*> v;
        DeckMenuWork* w = W();
        if (!w) return v;
        for (auto* c = static_cast<DeckCard2Work*>(ListPoolFirst(&w->pool)); c;
             c = static_cast<DeckCard2Work*>(ListPoolNext(&c->node)))
            if (!c->done) v.push_back(c);
        return v;
    }
};
