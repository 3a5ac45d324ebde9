#include <gtest/gtest.h>

#include <cstring>

#include "card/card_def.h"
#include "gamestate_fixture.h"

namespace {

struct CollectionTest : GameStateTest {
    void SetUp() override {
        GameStateTest::SetUp();
        InitPlayerProgression();
        EmptyCardsAndDecks();
    }
};

void FillUsableSlotsWith(u16 id) {
    for (u16 i = 0; i < gCardCount; i++) gCardCollection[i] = id;
}

TEST_F(CollectionTest, FirstCardOfAKindWidensTheCollection) {
    EXPECT_EQ(gCardCount, 911);
    EXPECT_EQ(CountCollectionCards(), 0);
    EXPECT_EQ(ObtainCard(5), 0);
    EXPECT_EQ(gCardCount, 912);
    EXPECT_TRUE(IsPipwickFlagSet(119));
    EXPECT_TRUE(IsCardKindObtained(0));
    EXPECT_EQ(ObtainCard(6), 1);  // same kind: no more room
    EXPECT_EQ(gCardCount, 912);
}

TEST_F(CollectionTest, NinetyNineCopiesAtMost) {
    for (int i = 0; i < 98; i++) gCardCollection[i] = 7;
    EXPECT_EQ(ObtainCard(7), 98);
    u16 count = gCardCount;
    EXPECT_EQ(ObtainCard(7), -1);
    EXPECT_EQ(gCardCount, count);
    EXPECT_EQ(CountCardsById(7), 99);
    // A premium copy counts as its own id and matches nothing.
    EXPECT_GE(ObtainCard(7 | CARD_FLAG_PREMIUM), 0);
}

TEST_F(CollectionTest, RefusedCards) {
    EXPECT_EQ(ObtainCard(240), -1);  // friend card
    EXPECT_EQ(gCardCollection[0], CARD_ID_EMPTY_SLOT);
    EXPECT_EQ(ObtainCard(950), -1);  // past the catalog
    EXPECT_EQ(ObtainCard(CARD_ID_NONE), -1);
    EXPECT_EQ(CountCollectionCards(), 0);
}

TEST_F(CollectionTest, SecondCharacterCardNeitherWidensNorJournals) {
    EXPECT_EQ(ObtainCard(660), 0);
    EXPECT_EQ(gCardCount, 911);
    for (int i = 0; i < 8; i++) EXPECT_EQ(gGameState.progression.pipwickFlags[i], 0u);
}

TEST_F(CollectionTest, FullCollection) {
    FillUsableSlotsWith(100);  // kind 10, journal flag 129
    SetPipwickFlag(129);
    EXPECT_EQ(IsCardCollectionFull(), 1);
    EXPECT_EQ(ObtainCard(101), -1);
    EXPECT_EQ(ObtainCard(0), 911);  // a new kind brings its own slot
    EXPECT_EQ(gCardCount, 912);

    // Capacity stops at 999 even when new kinds keep coming.
    gCardCount = 999;
    FillUsableSlotsWith(100);
    EXPECT_EQ(ObtainCard(10), -1);
    EXPECT_EQ(gCardCount, 999);
}

TEST_F(CollectionTest, KindEffects) {
    EXPECT_GE(ObtainCard(280), 0);  // summon kind 27
    EXPECT_TRUE(IsCardKindObtained(26));
    EXPECT_TRUE(IsStockLearned(49));
    EXPECT_TRUE(IsStockLearned(50));
    EXPECT_TRUE(IsPipwickFlagSet(145));
    EXPECT_TRUE(IsPipwickFlagSet(25));

    EXPECT_GE(ObtainCard(200), 0);  // magic kind 21: stocks 15 and 16
    EXPECT_TRUE(IsStockLearned(15));
    EXPECT_TRUE(IsStockLearned(16));
    EXPECT_TRUE(IsCardKindObtained(20));
    EXPECT_TRUE(IsPipwickFlagSet(139));

    EXPECT_GE(ObtainCard(160), 0);  // kind 16 marks obtained kind 14
    EXPECT_TRUE(IsCardKindObtained(14));
    EXPECT_TRUE(IsPipwickFlagSet(133));
}

TEST_F(CollectionTest, SecondStoryBossCardsMarkTheirTwins) {
    EXPECT_GE(ObtainCard(541), 0);  // kind 78
    EXPECT_FALSE(IsCardKindObtained(38));
    EXPECT_TRUE(IsPipwickFlagSet(195));
    gGameState.flags |= GAME_FLAG_DORRAN;
    EXPECT_GE(ObtainCard(541), 0);
    EXPECT_TRUE(IsCardKindObtained(38));
    EXPECT_EQ(CollectionHasCard(541), 0);  // the second story owns no collection
    gGameState.flags &= ~GAME_FLAG_DORRAN;
    EXPECT_EQ(CollectionHasCard(541), 1);
}

TEST_F(CollectionTest, CountsSkipSlotsPastTheCapacityAndByDeck) {
    gCardCollection[0] = 1;                                                // attack, in no deck
    gCardCollection[1] = 2 | CARD_FLAG_IN_DECK_1;                          // attack, deck 0
    gCardCollection[2] = 175 | CARD_FLAG_IN_DECK_2;                        // magic, deck 1
    gCardCollection[3] = 390 | CARD_FLAG_IN_DECK_1 | CARD_FLAG_IN_DECK_3;  // item, decks 0 and 2
    gCardCollection[4] = 450;                                              // enemy, in no deck
    gCardCollection[950] = 1;                                              // past the capacity
    EXPECT_EQ(CountCollectionCards(), 5);
    EXPECT_EQ(CountCardsInDecks(), 3);
    EXPECT_EQ(CountCardsById(1), 1);

    struct Case {
        u8 deck;
        u16 counts[4];
    } cases[] = {
        {0, {1, 1, 0, 1}}, {1, {2, 0, 1, 1}}, {2, {2, 1, 0, 1}}, {3, {1, 0, 0, 1}}, {9, {2, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        u16 out[4] = {9, 9, 9, 9};
        CountCardsNotInDeckByCategory(c.deck, out);
        for (int i = 0; i < 4; i++) EXPECT_EQ(out[i], c.counts[i]) << "deck " << int(c.deck) << " category " << i;
    }
    ClearCardCollectionSlot(&gCardCollection[0]);
    EXPECT_EQ(gCardCollection[0], CARD_ID_EMPTY_SLOT);
}

TEST_F(CollectionTest, DeckEditorKindLists) {
    gCardCollection[0] = 3;                         // kind 0, value 3
    gCardCollection[1] = 5 | CARD_FLAG_IN_DECK_2;   // kind 0, value 5, deck 1
    gCardCollection[2] = 8 | CARD_FLAG_PREMIUM;     // kind 0 premium
    gCardCollection[3] = 12 | CARD_FLAG_IN_DECK_1;  // kind 1, deck 0
    gCardCollection[4] = 453;                       // enemy: value counted at 0
    static CardKindEntry rows[CARD_KIND_LIST_ROWS];
    memset(rows, 0, sizeof rows);
    u32 freeBefore = EwramGetFreeTotal();
    CountCardsNotInDeckByKind(rows, 0, 1);  // hide deck 0's cards only
    u16 enemyKind = gCardDefs[453].kind;
    EXPECT_EQ(rows[0].count, 2);
    EXPECT_EQ(rows[1].count, 0);
    EXPECT_EQ(rows[CARD_KIND_PREMIUM_ROW].count, 1);
    EXPECT_EQ(rows[CARD_KIND_PREMIUM_ROW].kind, CARD_KIND_PREMIUM_ROW);
    EXPECT_EQ(rows[enemyKind].count, 1);

    EXPECT_EQ(ListCardsNotInDeckByKind(rows, 0, 1, CARD_KIND_LIST_ROWS), 3);
    ASSERT_TRUE(rows[0].indices);
    EXPECT_EQ(rows[0].indexCount, 2);
    EXPECT_EQ(rows[0].indices.get()[0], 0);
    EXPECT_EQ(rows[0].indices.get()[1], 1);
    EXPECT_EQ(rows[0].valueCounts[3], 1);
    EXPECT_EQ(rows[0].valueCounts[5], 1);
    EXPECT_EQ(rows[enemyKind].valueCounts[0], 1);
    for (CardKindEntry& r : rows)
        if (r.indices) EwramFree(r.indices);
    EXPECT_EQ(EwramGetFreeTotal(), freeBefore);

    // Without thisDeckOnly any deck hides a card.
    memset(rows, 0, sizeof rows);
    CountCardsNotInDeckByKind(rows, 0, 0);
    EXPECT_EQ(rows[0].count, 1);
}

TEST_F(CollectionTest, LoadedCollectionIsRepaired) {
    gCardCount = 5000;
    gCardCollection[0] = 0x0ABC;  // index 2748: no such card
    gCardCollection[1] = 245;     // a friend card, as the developer collection holds
    gCardCollection[2] = 7 | CARD_FLAG_IN_DECK_1;
    EXPECT_EQ(RepairLoadedCardCollection(), 2u);
    EXPECT_EQ(gCardCount, 999);
    EXPECT_EQ(gCardCollection[0], CARD_ID_EMPTY_SLOT);
    EXPECT_EQ(gCardCollection[1], 245);
    EXPECT_EQ(gCardCollection[2], 7 | CARD_FLAG_IN_DECK_1);

    gCardCount = 3;
    gCardCollection[500] = 7;  // the capacity rises to 911 and covers it
    EXPECT_EQ(RepairLoadedCardCollection(), 1u);
    EXPECT_EQ(gCardCount, 911);
    EXPECT_EQ(gCardCollection[500], 7);
    gCardCount = 911;
    gCardCollection[950] = 7;  // past the capacity: a slot there is always empty
    EXPECT_EQ(RepairLoadedCardCollection(), 1u);
    EXPECT_EQ(gCardCollection[950], CARD_ID_EMPTY_SLOT);
}

}  // namespace
