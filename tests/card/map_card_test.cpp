/*
 * Checks the map card inventory, an array of counts indexed by card id, together with the card
 * catalog and the selected card. Most cases write counts straight into the array, call one
 * function and compare its result and the counts left behind. The fixture empties the inventory
 * before each test, and the table-driven test does so again for each case. Ids below 220 are room
 * cards, which share a limit of 99; key cards follow rules of their own.
 */
#include <gtest/gtest.h>

#include "gamestate_fixture.h"

namespace {

struct MapCardTest : GameStateTest {
    void SetUp() override {
        GameStateTest::SetUp();
        InitPlayerProgression();
        ClearMapCardInventory();
    }
};

// Spreads n room cards over ids 0-219 without touching the ids a case uses.
void HoldRoomCards(u16 n, u16 avoid) {
    // Fills ids from 0 upwards with nine each and the rest on the last: 95 gives ids 0 to 9 nine
    // cards and id 10 five. The whole group of ten around the avoided id is skipped.
    for (u16 id = 0; n && id < MAP_CARD_REGULAR_END; id++) {
        if (id / 10 == avoid / 10) continue;
        u8 take = n < 9 ? u8(n) : 9;
        gMapCardCounts[id] = take;
        n -= take;
    }
}

TEST_F(MapCardTest, AddRules) {
    struct Case {
        u16 roomCards;  // held before, elsewhere
        u16 id;
        u8 countBefore;
        s32 result;
        u8 countAfter;
    } cases[] = {
        {95, 50, 3, 1, 4},                            // 98 room cards: the 99th is still accepted
        {96, 50, 3, 0, 3},                            // 99 held: room cards refused
        {0, 50, 9, 0, 9},                             // nine of one room card
        {96, 50, 9, 0, 9},      {99, 221, 9, 1, 10},  // key cards pass nine once the room limit is reached
        {98, 221, 9, 0, 9},                           // below it they stop at nine
        {99, 221, 255, 0, 255},                       // a count never wraps
        {0, 260, 0, 0, 0},                            // no catalog entry
        {0, 270, 0, 0, 0},
    };
    // A refused card returns 0 and must leave its count as it was. Id 260 has a count but no
    // catalog entry, while 270 lies past the array, so its count is neither written nor read.
    for (const Case& c : cases) {
        ClearMapCardInventory();
        HoldRoomCards(c.roomCards, c.id);
        if (c.id < MAP_CARD_ID_COUNT) gMapCardCounts[c.id] = c.countBefore;
        EXPECT_EQ(AddMapCard(c.id), c.result) << c.roomCards << " " << c.id << " " << int(c.countBefore);
        if (c.id < MAP_CARD_ID_COUNT) {
            EXPECT_EQ(gMapCardCounts[c.id], c.countAfter) << c.id;
        }
    }
}

// The flag number is 209 plus the card's kind: 214 for kind 5 and 234 for kind 25.
TEST_F(MapCardTest, AddSetsTheKindsJournalFlag) {
    EXPECT_EQ(AddMapCard(191), 1);  // group 19, kind 5
    EXPECT_TRUE(IsPipwickFlagSet(209 + 5));
    EXPECT_EQ(AddMapCard(251), 1);  // key kind 25
    EXPECT_TRUE(IsPipwickFlagSet(234));
}

TEST_F(MapCardTest, RemoveAndCounters) {
    EXPECT_EQ(RemoveMapCard(12), 0);
    EXPECT_EQ(gMapCardCounts[12], 0);
    for (u16 id = 190; id < 200; id++) gMapCardCounts[id] = 2;
    gMapCardCounts[200] = 7;
    gMapCardCounts[220] = 3;
    gMapCardCounts[260] = 4;
    EXPECT_EQ(CountMapCardsOfKind(190), 20);
    EXPECT_EQ(CountRegularMapCards(), 27);
    // Of the ten ids in 190 to 199 only one counts here, giving 2; ids 200, 220 and 260 add 7, 3
    // and 4.
    EXPECT_EQ(CountZeroValueMapCards(), 2 + 7 + 3 + 4);
    EXPECT_EQ(RemoveMapCard(200), 1);
    EXPECT_EQ(gMapCardCounts[200], 6);
    EXPECT_EQ(HasMapCard(200), 1);
    EXPECT_EQ(HasMapCard(12), 0);
    for (u8& c : gMapCardCounts) c = 1;
    EXPECT_EQ(CountMapCards(), 270 - 256);  // the sum is kept in 8 bits
}

TEST_F(MapCardTest, StartingInventory) {
    InitMapCardInventory();
    EXPECT_EQ(gMapCardCounts[191], 1);
    EXPECT_EQ(CountMapCards(), 1);
    EXPECT_EQ(CountRegularMapCards(), 1);

    gDebugFlags = DEBUG_FLAG_ALL_MAP_CARD;
    // The second call starts from an empty inventory: id 191 holds one card again, not two.
    InitMapCardInventory();
    EXPECT_EQ(gMapCardCounts[211], 1);
    EXPECT_EQ(gMapCardCounts[191], 1);
    for (u16 g = 0; g < 22; g++) EXPECT_EQ(gMapCardCounts[g * 10], 1) << g;
    for (u16 id : {221, 231, 241, 251}) EXPECT_EQ(gMapCardCounts[id], 1) << id;
    EXPECT_EQ(CountMapCards(), 2 + 22 + 4);
}

TEST_F(MapCardTest, CatalogAndHandOff) {
    EXPECT_EQ(gMapCardDefs[0].attributes.kind, 1);
    EXPECT_EQ(gMapCardDefs[257].attributes.value, 7);
    EXPECT_EQ(gMapCardDefs[257].attributes.color, MAP_CARD_COLOR_GOLD);
    EXPECT_EQ(gMapCardDefs[95].tiles, 0x094BFFE0u);
    // Looking up a kind's base id and reading the kind back must return the same number.
    for (u16 kind = 0; kind < MAP_CARD_KIND_COUNT; kind++)
        EXPECT_EQ(gMapCardDefs[sMapCardKindBaseIds[kind]].attributes.kind, kind) << kind;
    for (const MapCardDef& d : gMapCardDefs) EXPECT_EQ(d.backIndex, d.attributes.color);

    EXPECT_EQ(GetSelectedMapCard(), nullptr);
    SetSelectedMapCard(&gMapCardDefs[191].attributes);
    SetMapCardDelivered(1);
    EXPECT_EQ(GetSelectedMapCard()->kind, 5);
    EXPECT_EQ(IsMapCardDelivered(), 1);
    // The reset clears both the selected card and the delivered mark.
    ResetSelectedMapCard();
    EXPECT_EQ(GetSelectedMapCard(), nullptr);
    EXPECT_EQ(IsMapCardDelivered(), 0);

    EXPECT_STREQ(GetRoomName(99), "");
    EXPECT_STREQ(GetRoomName(28), "") << "28 names: the kinds, the unknown place, the hidden chamber";
    EXPECT_STRNE(GetRoomName(27), "");
    gLanguage = 7;
    // Language 7 gets the first language's name, compared by address.
    EXPECT_EQ(GetRoomName(3), gRoomNames[3][0]);
}

}  // namespace
