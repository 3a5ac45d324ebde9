// Field prizes: the rolls of decorations, barrels and chests, the weighted
// card pick, world prizes and stocks, the orb's life and pickup, and when a
// prize card can be collected.
#include <gtest/gtest.h>

#include <vector>

#include "btl/prize_card.h"
#include "card/card_collection.h"
#include "enm_fixture.h"
#include "field_cart.h"
#include "fld_player_cart.h"
#include "map/field_prize_card.h"
#include "map/map_prize.h"
#include "player_progression.h"
#include "random_draws.h"

namespace {

// Runs the field's prize code on a synthetic cartridge with scripted random numbers, so that a
// roll, a pick or a pickup has one expected result. The fixture starts in world 1 with 100 of 200
// HP and 3 prize cards left in the room. Orbs are read back from the tasks3 pool and the single
// prize card from tasks5. Loops that create prizes call Reset in each turn, because a leftover
// task or room flag would change the next case. Touches are made by writing collider fields by
// hand, and TaskPoolUpdate then steps the tasks.
struct PrizeTest : EnemyTest {
    static void SetUpTestSuite() {
        SyntheticCart cart;
        PutFieldCart(cart);
        PutGeneratorFloor(cart, kMapTestLinks);
        PutFieldSprites(cart);
        cart.LoadIntoRom();
    }
    void SetUp() override {
        EnemyTest::SetUp();
        InitCardCollection();
        room().przCardsLeft = 3;
        gGameState.world = 1;
        gGameState.progression.maxHp = 200;
        gGameState.hp = 100;
    }
    void TearDown() override {
        TaskPoolDestroy(&fieldState.tasks3);
        TaskPoolDestroy(&fieldState.tasks5);
        EnemyTest::TearDown();
    }
    // Rebuilds both pools, with room for 25 orbs and one card, and clears the room flags, since a
    // set ROOM_FLAG_PRIZE_CARD_ACTIVE would refuse the next random card. The room type, the game
    // state and przCardsLeft keep their values.
    void Reset() {
        TaskPoolDestroy(&fieldState.tasks3);
        TaskPoolDestroy(&fieldState.tasks5);
        TaskPoolInit(&fieldState.tasks3, 25);
        TaskPoolInit(&fieldState.tasks5, 1);
        roomState.flags = 0;
    }
    // The pointers belong to the tasks in the pool, so they must not be used once their task has
    // ended. The descriptor is not checked: tasks3 has to hold nothing but orbs here.
    std::vector<MapPrizeWork*> Orbs() {
        std::vector<MapPrizeWork*> out;
        for (Task* t = static_cast<Task*>(ListPoolFirst(&fieldState.tasks3.head)); t;
             t = static_cast<Task*>(ListPoolNext(&t->node)))
            out.push_back(static_cast<MapPrizeWork*>(t->work.get()));
        return out;
    }
    // Null when the pool is empty or its first task is of another type, which lets a test tell a
    // refused card from a created one.
    PrizeCardWork* Card() {
        Task* t = static_cast<Task*>(ListPoolFirst(&fieldState.tasks5.head));
        return t && t->desc.get() == &gTaskDescFieldPrizeCard ? static_cast<PrizeCardWork*>(t->work.get()) : nullptr;
    }
    // Coordinates carry 8 fraction bits, so this is x 200, y 100.
    FldPos spot{200 * 256, 100 * 256, 0, 0};
};

TEST_F(PrizeTest, DecorationsAndBarrelsRollTheirOrbs) {
    struct Case {
        const char* name;
        bool barrel, second;
        std::vector<u16> rolls;
        u32 orbs;
        u16 kind;
    };
    // A decoration's first roll decides between a card (1499 and below), orbs (1500 to 7499) and
    // nothing, and its second roll picks the orbs. A barrel has only the second kind of roll. In
    // the row {1499, 0} the second story refuses the card without using a number, so the 0 is left
    // for the orb roll and gives 2 small HP orbs.
    const Case cases[] = {
        {"decoration, no prize from 7500", false, false, {7500}, 0, 0},
        {"decoration, orbs from 1500", false, false, {1500, 1999}, 2, MAP_PRIZE_HP_SMALL},
        {"decoration, orbs to 7499", false, false, {7499, 2000}, 5, MAP_PRIZE_HP_SMALL},
        {"first story 4000", false, false, {2000, 4000}, 3, MAP_PRIZE_HP_LARGE},
        {"first story 6499", false, false, {2000, 6499}, 5, MAP_PRIZE_HP_LARGE},
        {"first story 6500", false, false, {2000, 6500}, 5, MAP_PRIZE_POMKIN_POINTS_SMALL},
        {"first story 8000", false, false, {2000, 8000}, 5, MAP_PRIZE_POMKIN_POINTS_LARGE},
        {"second story 2499", false, true, {2000, 2499}, 2, MAP_PRIZE_HP_SMALL},
        {"second story 6500", false, true, {2000, 6500}, 3, MAP_PRIZE_HP_LARGE},
        {"second story 9000", false, true, {2000, 9000}, 5, MAP_PRIZE_HP_LARGE},
        {"a card roll without a card gives orbs", false, true, {1499, 0}, 2, MAP_PRIZE_HP_SMALL},
        {"barrel 2999", true, false, {2999}, 5, MAP_PRIZE_HP_SMALL},
        {"barrel 3000", true, false, {3000}, 3, MAP_PRIZE_HP_LARGE},
        {"barrel 5000", true, false, {5000}, 5, MAP_PRIZE_POMKIN_POINTS_SMALL},
        {"barrel 8000", true, false, {8000}, 5, MAP_PRIZE_POMKIN_POINTS_LARGE},
        {"second story barrel 5999", true, true, {5999}, 5, MAP_PRIZE_HP_SMALL},
        {"second story barrel 6000", true, true, {6000}, 3, MAP_PRIZE_HP_LARGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        // DORRAN is the flag that selects the second story's orb table.
        gGameState.flags = c.second ? u32(GAME_FLAG_DORRAN) : 0u;
        {
            RandomScript script(c.rolls);
            if (c.barrel)
                MapGmkBarrelDropPrizes(&spot);
            else
                DropMapGmkPrize(&spot);
        }
        // The orbs are counted before any update, so none can have expired.
        std::vector<MapPrizeWork*> orbs = Orbs();
        ASSERT_EQ(orbs.size(), c.orbs);
        for (MapPrizeWork* o : orbs) EXPECT_EQ(o->kind, c.kind);
    }
}

TEST_F(PrizeTest, TheCardPickWalksTheWorldsWeights) {
    struct Case {
        const char* name;
        u8 world;
        u8 worldPrize;
        u16 roll;
        u64 obtained;  // card kinds obtained
        int entry;     // index into gPrzCardKinds, -1 none
    };
    // With all 64 bits set no kind is locked, so those rows test the weights alone.
    const u64 all = ~0ull;
    // Rolls are tested on both sides of a list's end: the default weights run out at 5900, world
    // 11's at 9500. With a worldPrize of 1 the second weight column counts instead, so world 1
    // passes over entry 0 and roll 0 already lands on entry 2. The locked rows have no kind
    // obtained, and the entry that was hit is replaced by another.
    const Case cases[] = {
        {"default list: last entry", 0, 0, 5899, all, 31},
        {"default list: past its end at 5900", 0, 0, 5900, all, -1},
        {"world 13 uses the default list", 13, 1, 5900, all, -1},
        {"world 11: last weighted entry", 11, 0, 9499, all, 36},
        {"world 11: past its end at 9500", 11, 0, 9500, all, -1},
        {"world 11 by weight2: entry 33 is its last weighted", 11, 1, 9999, all, 33},
        {"world 1 first entry", 1, 0, 2999, all, 0},
        {"world 1 weight2 skips entry 0", 1, 1, 0, all, 2},
        {"locked kind 14 becomes entry 0", 1, 0, 5000, 0, 0},
        {"locked kind 18 becomes entry 20", 1, 0, 5300, 0, 20},
        {"locked kind 34 becomes entry 31", 1, 0, 9999, 0, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gGameState.world = c.world;
        gGameState.progression.obtainedCardKinds = c.obtained;
        RandomScript script({c.roll});
        const PrizeEntry* e = PickRandomPrzCard(c.worldPrize);
        // A miss becomes -1, so a null result compares like an index.
        EXPECT_EQ(e ? int(e - gPrzCardKinds) : -1, c.entry);
    }
}

// A refusal must not use up a random number, or the rolls that follow it would shift, as the
// {1499, 0} decoration row shows.
TEST_F(PrizeTest, RandomCardsAreGatedWithoutADraw) {
    struct Case {
        const char* name;
        u32 gameFlags, roomFlags;
        u8 cardsLeft;
    };
    const Case cases[] = {
        {"second story", GAME_FLAG_DORRAN, 0, 3},
        {"a card is out", 0, ROOM_FLAG_PRIZE_CARD_ACTIVE, 3},
        {"a closed chest stands in the room", 0, ROOM_FLAG_NO_RANDOM_PRIZE, 3},
        {"none left in the room", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        gGameState.flags = c.gameFlags;
        // Must follow Reset, which clears these flags.
        roomState.flags = c.roomFlags;
        room().przCardsLeft = c.cardsLeft;
        RandomDrawCounter draws;
        EXPECT_EQ(TryCreateRandomPrzCard(0, spot.x, spot.y, spot.z), 0);
        EXPECT_EQ(draws.Count(), 0u);
    }
    // The same call with all four gates open succeeds, which shows that the refusals above came
    // from the gates and not from the setup.
    Reset();
    gGameState.flags = 0;
    room().przCardsLeft = 3;
    RandomScript script({0, 0});  // entry 0, value 0
    EXPECT_EQ(TryCreateRandomPrzCard(0, spot.x, spot.y, spot.z), 1);
    ASSERT_NE(Card(), nullptr);
    EXPECT_EQ(Card()->cardId, 0);
    EXPECT_TRUE(roomState.flags & ROOM_FLAG_PRIZE_CARD_ACTIVE);
}

TEST_F(PrizeTest, CardValuesAreRolledForValueCardsOnlyAndNinetyNineAreEnough) {
    // Pairs of roll and value, mostly at the borders: 499 still gives 0 and 500 gives 1, which
    // lasts to 1999.
    const u16 bounds[][2] = {{499, 0},  {500, 1},  {1999, 1}, {2000, 2}, {5099, 3},
                             {5100, 4}, {7499, 5}, {8500, 7}, {9599, 8}, {9600, 9}};
    for (const auto& b : bounds) {
        RandomScript script({b[0]});
        EXPECT_EQ(RollCardValue(), b[1]) << b[0];
    }
    struct Case {
        int entry;
        u16 roll;
        u16 id;
    };
    // The value is added to the entry's base id: entry 10 with roll 2000 rolls value 2 and gives
    // 100 + 2 = 102, and entry 37 with roll 9600 rolls 9 and gives 449.
    for (const Case& c : {Case{10, 2000, 102}, Case{37, 9600, 449}, Case{38, 0, 563}, Case{39, 0, 564}}) {
        SCOPED_TRACE(c.entry);
        Reset();
        RandomScript script({c.roll});
        ASSERT_EQ(CreateMapPrzCardTask(&gPrzCardKinds[c.entry], 0, spot.x, spot.y, spot.z), 1);
        ASSERT_NE(Card(), nullptr);
        EXPECT_EQ(Card()->cardId, c.id);
    }
    // Empties the one-card pool, so that the null card at the end can only mean a refusal. Roll
    // 2000 makes card 102 again, the one now held 99 times.
    Reset();
    for (int i = 0; i < 99; i++) ObtainCard(102);
    RandomScript script({2000});
    EXPECT_EQ(CreateMapPrzCardTask(&gPrzCardKinds[10], 0, spot.x, spot.y, spot.z), 0);
    EXPECT_EQ(Card(), nullptr);
}

// Each call gives the first prize of the list that the player does not own yet: 35, then 33, while
// the chamber's 37 stays out of reach until the room type changes.
TEST_F(PrizeTest, WorldPrizesWalkTheirListInAndOutOfTheChamber) {
    gGameState.world = 2;  // stocks 35 and 33 outside, 37 in the chamber
    for (u8 want : {35, 33}) {
        Reset();
        CreateWorldPrize(spot.x, spot.y, spot.z);
        EXPECT_TRUE(IsStockLearned(want)) << int(want);
        EXPECT_FALSE(IsStockLearned(37));
        fieldState.flags = 0;
    }
    Reset();
    // Reset does not undo this, so the last call of the test also runs in the chamber.
    roomState.roomType = ROOM_TYPE_HIDDEN_CHAMBER;
    CreateWorldPrize(spot.x, spot.y, spot.z);
    EXPECT_TRUE(IsStockLearned(37));
    EXPECT_TRUE(gMapFloorState.flags & FLOOR_FLAG_CHAMBER_PRIZE_TAKEN);
    // Everything owned: a random card by weight2, a world prize.
    Reset();
    gGameState.progression.obtainedCardKinds = ~0ull;
    // The first 0 picks the entry and the second rolls value 0, so the card id equals the entry's
    // own base value.
    RandomScript script({0, 0});
    CreateWorldPrize(spot.x, spot.y, spot.z);
    ASSERT_NE(Card(), nullptr);
    EXPECT_EQ(Card()->worldPrize, 1);
    EXPECT_EQ(Card()->cardId, gPrzCardKinds[3].value) << "world 2's first entry with a weight2";
}

// Kind 16 is marked as obtained beforehand, and three calls then give 14, 57 and 56 in that order.
// The kind counts as obtained as soon as the prize is created, before anything touches it.
TEST_F(PrizeTest, WorldTwelveGivesItsThreeKindsAfterTheSecondStory) {
    gGameState.world = 12;
    gGameState.flags = GAME_FLAG_DORRAN_CLEAR;
    SetCardKindObtained(16);
    for (u8 kind : {14, 57, 56}) {
        Reset();
        EXPECT_FALSE(IsCardKindObtained(kind));
        CreateWorldPrize(spot.x, spot.y, spot.z);
        EXPECT_TRUE(IsCardKindObtained(kind)) << int(kind);
    }
    EXPECT_EQ(AreWorldPrizesCollected(), 0);
    // Card 564, a boss card, reaches the collection when touched.
    PrizeCardWork* card = Card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->cardId, 564);
    // Stands for a touch. The card enters the collection only in the update that sees it, unlike
    // its kind, which was marked on creation.
    card->collider.colliding = 1;
    TaskPoolUpdate(&fieldState.tasks5);
    EXPECT_TRUE(CollectionHasCard(564));
}

// Owns the chamber prizes of worlds 1 to 11 by walking their lists up to the end mark. For both
// prize types b1 is an index into a table, and the number to mark is that table entry's b0.
TEST_F(PrizeTest, AreWorldPrizesCollectedAsksForEveryChamberPrize) {
    for (u8 world = 1; world <= 11; world++)
        for (const PrizeEntry* e = gWorldPrizeLists[world]; e->b0 != WORLD_PRIZE_END; e++) {
            if (e->b0 == WORLD_PRIZE_CHAMBER_CARD) SetCardKindObtained(gPrzCardKinds[e->b1].b0);
            if (e->b0 == WORLD_PRIZE_CHAMBER_STOCK) LearnStock(gPrzStocks[e->b1].b0);
        }
    EXPECT_EQ(AreWorldPrizesCollected(), 1);
    // Takes back the card kinds but leaves the stocks learned: one missing group is enough for a
    // 0.
    gGameState.progression.obtainedCardKinds = 0;
    EXPECT_EQ(AreWorldPrizesCollected(), 0);
}

TEST_F(PrizeTest, AnUntouchedOrbBlinksFromFrame421AndIsGoneAfter481) {
    CreateMapPrizeTasks(MAP_PRIZE_HP_SMALL, 1, spot.x, spot.y, spot.z);
    MapPrizeWork* o = Orbs().at(0);
    int updates = 0;
    bool blinkedEarly = false, blinked = false;
    // The limit of 600 ends the loop if the orb never goes away, and the count check below then
    // fails.
    while (!Orbs().empty() && updates < 600) {
        TaskPoolUpdate(&fieldState.tasks3);
        updates++;
        // The task has ended and its work with it, so o must not be read any more.
        if (Orbs().empty()) break;
        if (updates <= 420) blinkedEarly |= !o->visible;
        if (updates == 421) blinked = !o->visible;
    }
    EXPECT_FALSE(blinkedEarly);
    EXPECT_TRUE(blinked);
    EXPECT_EQ(updates, 482) << "481 frames after the first, the 482nd ends it";
}

// A small HP orb heals 6 (100 to 106) and a small points orb adds 4 (10 to 14). HP stops at the
// 200 of maxHp and points stop at 99999.
TEST_F(PrizeTest, PickupsAreCappedAndTheOrbFliesToThePlayer) {
    struct Case {
        u16 kind;
        s16 hp;
        u32 points;
        s16 hpAfter;
        u32 pointsAfter;
    };
    const Case cases[] = {
        {MAP_PRIZE_HP_SMALL, 100, 0, 106, 0},
        {MAP_PRIZE_HP_LARGE, 195, 0, 200, 0},
        {MAP_PRIZE_HP_SMALL, 200, 0, 200, 0},
        {MAP_PRIZE_POMKIN_POINTS_SMALL, 0, 10, 0, 14},
        {MAP_PRIZE_POMKIN_POINTS_LARGE, 0, 99995, 0, 99999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Reset();
        gGameState.hp = c.hp;
        gGameState.progression.pomkinPoints = c.points;
        CreateMapPrizeTasks(c.kind, 1, spot.x, spot.y, spot.z);
        MapPrizeWork* o = Orbs().at(0);
        // A bit mask by collider type, so the touch is set as the player's bit.
        o->collider.touchedTypes = 1u << COLLIDER_TYPE_PLAYER;
        TaskPoolUpdate(&fieldState.tasks3);
        // The gain is booked in the very update that sees the touch; the flight that follows is
        // only for show.
        EXPECT_EQ(gGameState.hp, c.hpAfter);
        EXPECT_EQ(gGameState.progression.pomkinPoints, c.pointsAfter);
        EXPECT_TRUE(o->collected);
        int frames = 0;
        while (!Orbs().empty() && frames < 200) {
            TaskPoolUpdate(&fieldState.tasks3);
            frames++;
        }
        // The flight's length is the same for every case, including the one where full HP gains
        // nothing.
        EXPECT_EQ(frames, 62);
    }
}

// The random card's collider is off through 20 updates and comes on in the 21st, while the world
// prize's is on before the first.
TEST_F(PrizeTest, ARandomCardIsCollectableAfter20FramesAWorldPrizeAtOnce) {
    for (u8 world : {0, 1}) {
        SCOPED_TRACE(int(world));
        Reset();
        RandomScript script({0});
        ASSERT_EQ(CreateMapPrzCardTask(&gPrzCardKinds[10], world, spot.x, spot.y, spot.z), 1);
        PrizeCardWork* card = Card();
        ASSERT_NE(card, nullptr);
        // A skipped list node takes the collider out of the collision pass, so the flag tells
        // whether the card can be touched.
        auto enabled = [&] { return !(card->collider.node.flags & LIST_NODE_SKIP); };
        EXPECT_EQ(enabled(), world == 1);
        for (int i = 0; i < 20; i++) TaskPoolUpdate(&fieldState.tasks5);
        EXPECT_EQ(enabled(), world == 1);
        TaskPoolUpdate(&fieldState.tasks5);
        EXPECT_TRUE(enabled());
        // Read before the touch, because collecting is what lowers the count: a random card takes
        // it from 3 to 2.
        u8 left = room().przCardsLeft;
        card->collider.colliding = 1;
        TaskPoolUpdate(&fieldState.tasks5);
        EXPECT_EQ(room().przCardsLeft, world ? left : left - 1) << "world prizes do not count";
        // An interruption ends it and lets the next card come.
        fieldState.flags |= FIELD_FLAG_MENU_OPEN;
        TaskPoolUpdate(&fieldState.tasks5);
        // Cleared again so that the next turn's card is not interrupted as well.
        fieldState.flags = 0;
        EXPECT_EQ(Card(), nullptr);
        EXPECT_FALSE(roomState.flags & ROOM_FLAG_PRIZE_CARD_ACTIVE);
    }
}

}  // namespace
