/*
 * Checks the card collection and decks that a new game builds: the starter set, the two developer
 * sets and the second story's set for each world. A deck entry is an index into gCardCollection,
 * while the collection entry holds the card id plus a flag for each deck using it, so the tests
 * look at both sides. Cases that run in a loop call InitPlayerProgression first, so no case starts
 * from the previous one's cards.
 */
#include <gtest/gtest.h>

#include "card/card_def.h"
#include "card/starter_cards.h"
#include "gamestate_fixture.h"

namespace {

TEST_F(GameStateTest, StarterDeck) {
    InitKeldanDecks();
    const u16 ids[STARTER_CARD_COUNT] = {7, 6, 5, 5, 4, 3, 4, 3, 2, 2, 1, 0, 185, 386, 207};
    EXPECT_EQ(CountCollectionCards(), STARTER_CARD_COUNT);
    // Card ids repeat in the list (5, 4, 3 and 2 each occur twice), yet every copy has its own
    // collection slot, so deck entry i is simply i.
    for (u16 i = 0; i < STARTER_CARD_COUNT; i++) {
        EXPECT_EQ(gCardCollection[i], ids[i] | CARD_FLAG_IN_DECK_1) << i;
        EXPECT_EQ(GetDeck(0)->cards[i], i);
    }
    EXPECT_EQ(GetDeckCardCount(0), STARTER_CARD_COUNT);
    EXPECT_EQ(GetDeckCardCount(1), 0);
    EXPECT_EQ(GetActiveDeckIndex(), 0);
    EXPECT_STREQ(reinterpret_cast<char*>(GetDeckName(2)), gDefaultDeckName2TextByLanguage[0]);
    u16 cost = 0;
    for (u16 id : ids) cost += GetCardCpCost(id);
    EXPECT_EQ(GetDeckCpCost(0), cost);
}

TEST_F(GameStateTest, DeveloperDecks) {
    struct Case {
        void (*init)();
        u32 flags;
        u16 cards[3];
    } cases[] = {
        {InitKeldanDecks, DEBUG_FLAG_ALL_BTL_CARD, {96, 20, 31}},
        {InitDebugDecks, 0, {20, 31, 96}},
    };
    for (const Case& c : cases) {
        gDebugFlags = c.flags;
        InitPlayerProgression();
        c.init();
        for (u8 d = 0; d < 3; d++) EXPECT_EQ(GetDeckCardCount(d), c.cards[d]) << int(d);
        EXPECT_EQ(gCardCount, 999);
        EXPECT_EQ(CountCollectionCards(), 904 + 20);
        EXPECT_EQ(gCardCollection[809] & CARD_INDEX_MASK, 6);
        EXPECT_EQ(gCardCollection[904] & CARD_INDEX_MASK, 5);  // the velmark-key cards follow
        EXPECT_EQ(GetActiveDeckIndex(), 0);
        EXPECT_EQ(RepairLoadedCardCollection(), 0u);  // a saved developer set loads unchanged
        EXPECT_EQ(RepairLoadedDecks(), 0u);
    }
}

TEST_F(GameStateTest, SecondStoryDeckByWorld) {
    struct Case {
        u8 world;
        u16 cards;      // fixed list plus enemy card
        u16 firstCard;  // card id in slot 0
    } cases[] = {{0, 30, 668},  {1, 22, 667},  {9, 19, 660},  {10, 6, 664},
                 {11, 25, 669}, {12, 30, 668}, {13, 22, 667}, {200, 22, 667}};
    // The cards take the first slots in order: with 30 cards, entry 29 names slot 29. World 200
    // gets the same deck as world 1.
    for (const Case& c : cases) {
        InitPlayerProgression();
        InitDorranDeckForWorld(c.world);
        EXPECT_EQ(GetDeckCardCount(0), c.cards) << int(c.world);
        EXPECT_EQ(gCardCollection[0] & CARD_INDEX_MASK, c.firstCard) << int(c.world);
        EXPECT_EQ(GetDeck(0)->cards[c.cards - 1], c.cards - 1);
        EXPECT_EQ(gCardCollection[200], 541);  // boss cards wait outside the deck
        EXPECT_EQ(gCardCollection[213], 564);
    }
}

TEST_F(GameStateTest, SecondStoryBossCardsJoinByObtainedKind) {
    InitPlayerProgression();
    // The kinds are marked as 56 then 42, but join as 42 then 56, so the order follows the boss
    // list and not the order of obtaining. List position 1 gives slot 200 + 1 and position 13
    // gives 200 + 13, placed after the 30 fixed entries.
    SetCardKindObtained(56);
    SetCardKindObtained(42);
    InitDorranDeckForWorld(0);
    Deck* d = GetDeck(0);
    EXPECT_EQ(d->cardCount, 32);
    EXPECT_EQ(d->cards[30], 201);  // K[1] = 42 comes before K[13] = 56
    EXPECT_EQ(d->cards[31], 213);
    EXPECT_EQ(gCardCollection[201], 542 | CARD_FLAG_IN_DECK_1);
}

}  // namespace
