// The premium roulette: which cards fill the wheel, when A stops it and which
// deck card turns premium, B's cancel, and an empty wheel that still closes.
#include <gtest/gtest.h>

#include <vector>

#include "btl_cards.h"
#include "btl_cart.h"
#include "card/card_collection.h"
#include "asset_addresses.h"
#include "card/card_def.h"
#include "card/card_display.h"
#include "card/deck.h"
#include "card/premire_chance.h"
#include "engine_reset.h"
#include "gba/io_reg.h"
#include "gba/memory.h"
#include "mode.h"
#include "player_progression.h"
#include "synthetic_cart.h"

namespace {

// Attack 3, item 400, attack 12, enemy 450, magic 180: three eligible cards.
const std::vector<u16> kShortDeck = {3, 400, 12, 450, 180};

// Drives one roulette task by hand, frame by frame, in a pool of its own. The tests read the
// task's work, the shared card list and the collection flags directly between frames.
struct Roulette : testing::Test {
    TaskPool pool{};
    Task* task = nullptr;

    // The deck must be equipped before the task is created, since the wheel is filled from the
    // equipped deck. The display reset comes first so that a second Start within one test begins
    // from a fresh engine. The cartridge is built once but loaded into ROM on each call.
    void Start(const std::vector<u16>& deck) {
        ResetDisplayEngineForTest();
        static const SyntheticCart cart = MakeBattleCart();
        cart.LoadIntoRom();
        SetEquippedDeck(deck);
        TaskPoolInit(&pool, 1);
        task = TaskCreate(&pool, &gTaskDescPremireChance, nullptr);
        ASSERT_TRUE(task);
    }
    PremireChanceWork* Work() const { return static_cast<PremireChanceWork*>(task->work.get()); }
    bool Running() const { return ListPoolFirst(&pool.head) != nullptr; }
    // One whole frame: keys, update, draw, then the display flush. Without an argument the keys
    // are released, so a press followed by a plain Step lasts a single frame.
    void Step(u16 keys = 0) {
        FeedKeys(keys);
        TaskPoolUpdate(&pool);
        TaskPoolDraw(&pool);
        ModeFlushDisplay();
    }
    // Steps until the wheel turns (the cards have grown onto the arc).
    int StepUntilSpinning(int limit = 100) {
        // Returns how many frames were stepped before the first card began turning, or -1 when the
        // limit runs out. The card count is tested first because an empty wheel has no first card
        // whose state could be read.
        for (int f = 0; f < limit; f++) {
            if (Work()->cardCount && static_cast<PremireChanceCardWork*>(ListPoolFirst(&gCardListWork->cards))->state ==
                                         PREMIRE_CARD_TURNING)
                return f;
            Step();
        }
        return -1;
    }
    // Goes from the deck position through the active deck to the collection entry, because the
    // premium flag is kept with the owned card and not with its place in the deck.
    bool Premium(u16 deckIndex) const { return gCardCollection[GetActiveDeck()->cards[deckIndex]] & CARD_FLAG_PREMIUM; }
    void TearDown() override {
        TaskPoolDestroy(&pool);
        FeedKeys(0);
    }
};

TEST_F(Roulette, AShortDeckRepeatsItsEligibleCardsToTen) {
    ResetDisplayEngineForTest();
    SetEquippedDeck(kShortDeck);
    CardSlot slots[PREMIRE_CHANCE_SLOTS] = {};
    ASSERT_EQ(CollectPremireChanceSlots(slots), 10);
    // Entries 0, 2 and 4 are the eligible cards, dealt in rounds: three full rounds make nine
    // slots and the tenth starts again at entry 0.
    const u16 deckIndex[10] = {0, 2, 4, 0, 2, 4, 0, 2, 4, 0};
    for (u8 i = 0; i < 10; i++) {
        EXPECT_EQ(slots[i].index, deckIndex[i]) << "slot " << int(i);
        EXPECT_EQ(slots[i].held, i) << "starting position";
    }
    EXPECT_EQ(slots[3].cardId, 3u);
    // Premium, item and enemy cards are left out; a deck of them has none.
    SetEquippedDeck({3 | CARD_FLAG_PREMIUM, 400, 450});
    EXPECT_EQ(CollectPremireChanceSlots(slots), 0);
}

TEST_F(Roulette, AStopsTheWheelAndTheMarkedCardTurnsPremium) {
    Start(kShortDeck);
    ASSERT_GE(StepUntilSpinning(), 0);
    EXPECT_EQ(Work()->cardCount, 10);
    Step(A_BUTTON);  // at once, before any advance: slot 3 (deck entry 0) is marked
    EXPECT_TRUE(Work()->stopped);
    // Forty frames leave time for the result to appear, so that the next A closes the roulette
    // instead of stopping the wheel.
    for (int f = 0; f < 40; f++) Step();
    EXPECT_TRUE(Premium(0));
    EXPECT_FALSE(Premium(2));
    EXPECT_FALSE(Premium(4));
    EXPECT_TRUE(Work()->cursorHidden);
    Step(A_BUTTON);
    for (int f = 0; f < 60 && Running(); f++) Step();
    EXPECT_FALSE(Running()) << "A on the result closes the roulette";
    EXPECT_FALSE(gCardListWork);
    EXPECT_TRUE(IsPipwickFlagSet(245));
}

// The backs table holds six-word records; a card takes its category's, and its
// back tiles are that record's tiles.
TEST_F(Roulette, EachCardTakesTheBackRecordOfItsCategory) {
    Start(kShortDeck);
    ASSERT_GE(StepUntilSpinning(), 0);
    const u32 backs = AssetAddr(ASSET_CARD_BACKS);
    int checked = 0;
    for (auto* c = static_cast<PremireChanceCardWork*>(ListPoolFirst(&gCardListWork->cards)); c;
         c = static_cast<PremireChanceCardWork*>(ListPoolNext(&c->node))) {
        const CardDef* def = static_cast<const CardDef*>(static_cast<const void*>(c->cardDef));
        ASSERT_TRUE(def);
        // Six words are 24 bytes, and the mask keeps the index within four records: category 2
        // gives backs + 48.
        const u32 entry = backs + 24 * (def->category & 3);
        EXPECT_EQ(GbaAddr(c->cardBack.get()), entry) << "category " << int(def->category);
        // A card without loaded tiles has nothing to compare, so the count after the loop makes
        // sure that at least one comparison took place.
        if (c->gfxLoaded && c->tiles2) {
            const auto* record = static_cast<const CardBackRecord*>(GBA_PTR(const void, entry));
            EXPECT_EQ(GbaAddr(c->tiles2->src.get()), record->tiles);
            checked++;
        }
    }
    EXPECT_GT(checked, 0);
}

TEST_F(Roulette, AIsHeardOnlyAtTheSlowestAndTheFullSpeed) {
    Start(kShortDeck);
    ASSERT_GE(StepUntilSpinning(), 0);
    bool triedMid = false;
    // spinDelay falls from 10 at the slowest to 4 at full speed. The loop waits for a value
    // strictly between them with input off, presses A once there and stops.
    for (int f = 0; f < 200 && !triedMid; f++) {
        if (Work()->spinDelay < 10 && Work()->spinDelay > 4 && !Work()->inputEnabled) {
            Step(A_BUTTON);
            triedMid = true;
        } else {
            Step();
        }
        FeedKeys(0);
    }
    ASSERT_TRUE(triedMid);
    EXPECT_FALSE(Work()->stopped) << "ignored while speeding up";
    for (int f = 0; f < 200 && !(Work()->spinDelay == 4 && Work()->inputEnabled); f++) Step();
    Step(A_BUTTON);
    EXPECT_TRUE(Work()->stopped) << "heard at full speed";
}

TEST_F(Roulette, BCancelsWithoutChangingTheDeckButNotAfterA) {
    Start(kShortDeck);
    ASSERT_GE(StepUntilSpinning(), 0);
    Step(B_BUTTON);
    for (int f = 0; f < 60 && Running(); f++) Step();
    EXPECT_FALSE(Running());
    for (u16 i = 0; i < 5; i++) EXPECT_FALSE(Premium(i));

    // Start sets the pool up anew, so the first run has to be taken down here; TearDown sees just
    // the second.
    TaskPoolDestroy(&pool);
    Start(kShortDeck);
    ASSERT_GE(StepUntilSpinning(), 0);
    Step(A_BUTTON);
    Step();
    Step(B_BUTTON);
    for (int f = 0; f < 40; f++) Step();
    EXPECT_TRUE(Premium(0)) << "B after A changes nothing";
}

// Nothing to win: the wheel is empty, A cannot stop it, B still closes it.
TEST_F(Roulette, AnEmptyWheelWaitsForBAndCloses) {
    Start({3 | CARD_FLAG_PREMIUM, 400, 450});
    EXPECT_EQ(Work()->cardCount, 0);
    // A is down on even frames and up on odd ones, which gives 30 separate presses rather than one
    // long hold.
    for (int f = 0; f < 60; f++) Step(f % 2 ? 0 : A_BUTTON);
    EXPECT_TRUE(Running());
    EXPECT_FALSE(Work()->stopped);
    Step(B_BUTTON);
    for (int f = 0; f < 60 && Running(); f++) Step();
    EXPECT_FALSE(Running());
}

}  // namespace
