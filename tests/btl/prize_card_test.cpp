// Prize cards: which map card a defeated enemy leaves (the decision steps,
// the per-world tiers, the caps), the boss prize by battle id, and a prize
// card's life from the floor into the player.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "btl/btl_work.h"
#include "btl/prize_card.h"
#include "btl_fixture.h"
#include "card/card_collection.h"
#include "card/map_card.h"
#include "game_state.h"
#include "gba/memory.h"

namespace {

// Checks which prize is decided for a battle id, world and floor, and then how a prize card task
// runs. The decision tests call the deciding functions many times from a fixed seed and check
// every result, without stepping the battle. The task tests create a card in the actor pool and
// read its work or step the battle. The tests share the global map card counts and progression
// flags, so Begin puts these into a known state once the battle is up, and a test makes its own
// changes after that.
struct PrizeCards : testing::Test {
    BattleStepper battle;

    void Begin(u32 id, const GameStateBuilder& state) {
        battle.Begin(id, state);
        SeedBattleRandom(11);
        ClearMapCardInventory();
        // Marks the first map card prize as already given; otherwise the first decision of a test
        // would be card two whatever the world.
        gGameState.progression.tutorialFlags |= TUTORIAL_FLAG_MAP_CARD_PRIZE;
    }
    void TearDown() override {
        if (gBtlWork) battle.End();
    }
    // Holds `n` regular map cards of kinds that no world offers as value 0 first.
    static void HoldRegular(u16 n) {
        // With n = 99, ids 0 to 98 get one card each. No value comes near its cap of 9 and no kind
        // near 90, so only the total is tested.
        for (u16 i = 0; i < n; i++) gMapCardCounts[i % 220] = u8(gMapCardCounts[i % 220] + 1);
    }
    // Flattens all tiers of one world into a set of value-0 ids. An id is kind * 10 + value: card
    // 57 is kind 5, value 7, and its base is 50.
    static std::set<u16> BasesOf(u16 world, bool dorran) {
        std::set<u16> bases;
        const PrizeMapCardGroupList& l = (dorran ? sDorranPrizeMapCardGroups : sKeldanPrizeMapCardGroups)[world];
        for (u16 t = 0; t < l.size; t++)
            for (u16 e = 0; e < l.data[t].count; e++) bases.insert(l.data[t].entries[e].cardId);
        return bases;
    }
};

TEST_F(PrizeCards, TheFirstMapCardPrizeOfAGameIsCardTwo) {
    for (u8 world : {0, 5, 9}) {
        Begin(42, GameStateBuilder().World(world).Floor(3));
        // Begin has just set the flag, so it is cleared again to act as a game without a prize so
        // far.
        gGameState.progression.tutorialFlags = 0;
        EXPECT_EQ(DecidePrizeMapCard(), PRIZE_MAP_CARD_FIRST) << "world " << int(world);
        EXPECT_TRUE(gGameState.progression.tutorialFlags & TUTORIAL_FLAG_MAP_CARD_PRIZE);
        // Same battle, second call: the first call set the flag, so the ordinary rules apply now.
        EXPECT_NE(DecidePrizeMapCard(), PRIZE_MAP_CARD_FIRST) << "only the first";
        battle.End();
    }
}

TEST_F(PrizeCards, OnFloorZeroAPlayerWithoutValueZeroCardsGetsOne) {
    Begin(42, GameStateBuilder().World(1).Floor(0));
    const std::set<u16> bases = BasesOf(1, false);
    // The test adds nothing between draws, so all 50 are decided without a value-0 card in hand.
    for (int i = 0; i < 50; i++) {
        const u16 id = DecidePrizeMapCard();
        EXPECT_TRUE(bases.count(id)) << id << " is a value-0 card of the world";
    }
    AddMapCard(11);  // any value-0 card held: an ordinary pick
    gMapCardCounts[11] = 0;
    // The loop below runs with just card 10 held, which is kind 1 with value 0.
    gMapCardCounts[10] = 1;
    bool nonZero = false;
    // One draw with another value is enough to show that the value-0 rule no longer applies.
    for (int i = 0; i < 50; i++) nonZero |= DecidePrizeMapCard() % 10 != 0;
    EXPECT_TRUE(nonZero);
}

TEST_F(PrizeCards, TheWorldPickKeepsToItsTiersAndCaps) {
    for (bool dorran : {false, true}) {
        for (u16 world = 0; world < PRIZE_WORLD_COUNT; world++) {
            Begin(42, GameStateBuilder().Dorran(dorran).World(u8(world)).Floor(2));
            const std::set<u16> bases = BasesOf(world, dorran);
            for (int i = 0; i < 40; i++) {
                const u16 id = PickPrizeMapCardForWorld(world);
                ASSERT_NE(id, PRIZE_MAP_CARD_NONE);
                // Taking off the last digit gives the base: 57 - 7 = 50. The value is free, but
                // the kind must be in the world's list.
                EXPECT_TRUE(bases.count(u16(id - id % 10))) << "world " << world << " card " << id;
            }
            battle.End();
        }
    }
    // A kind held 90 times is never picked; a value held 9 times is drawn again.
    Begin(42, GameStateBuilder().World(0).Floor(2));
    for (u16 v = 0; v < 10; v++) gMapCardCounts[120 + v] = 9;  // kind 12: 90 held
    // Card 13 is value 3 of kind 1. Only this value is full, so other cards of kind 1 may still
    // come up.
    gMapCardCounts[13] = 9;
    for (int i = 0; i < 200; i++) {
        const u16 id = PickPrizeMapCardForWorld(0);
        EXPECT_NE(id / 10, 12u);
        EXPECT_NE(id, 13u);
    }
}

TEST_F(PrizeCards, NinetyNineRegularCardsGiveNoRegularPrizeButStillTheKeyCard) {
    struct Case {
        u32 battle;
        u8 world;
        s8 floor;
    };
    // An ordinary battle, the two battles with kinds of their own, and floor zero: the total cap
    // has to hold on each of these paths.
    for (const Case& c : {Case{42, 1, 2}, Case{126, 1, 2}, Case{132, 1, 2}, Case{42, 1, 0}}) {
        Begin(c.battle, GameStateBuilder().World(c.world).Floor(c.floor));
        HoldRegular(99);
        for (int i = 0; i < 30; i++) EXPECT_EQ(DecidePrizeMapCard(), PRIZE_MAP_CARD_NONE) << "battle " << c.battle;
        battle.End();
    }
    Begin(42, GameStateBuilder().World(12).Floor(2));
    HoldRegular(99);
    bool key = false;
    // At 16%, 300 draws give about 48 key cards, so not seeing one means the cap wrongly holds it
    // back.
    for (int i = 0; i < 300; i++) {
        const u16 id = DecidePrizeMapCard();
        key |= id == PRIZE_KEY_CARD;
        EXPECT_TRUE(id == PRIZE_KEY_CARD || id == PRIZE_MAP_CARD_NONE);
    }
    EXPECT_TRUE(key) << "world 12 offers the key card 16% of the time";
}

TEST_F(PrizeCards, SpecialBattlesGiveTheirOwnKinds) {
    Begin(132, GameStateBuilder().World(4).Floor(2));
    for (int i = 0; i < 30; i++) {
        const u16 id = DecidePrizeMapCard();
        // Ids 160 to 169 are kind 16 in all its values; every draw in battle 132 must be one of
        // them.
        EXPECT_GE(id, 160);
        EXPECT_LE(id, 169);
    }
    battle.End();
    Begin(126, GameStateBuilder().World(4).Floor(2));
    int special = 0;
    // Kind 21 is ids 210 to 219. One in five of 300 is 60, so the limit of 30 leaves wide room for
    // chance.
    for (int i = 0; i < 300; i++) special += DecidePrizeMapCard() / 10 == 21;
    EXPECT_GT(special, 30) << "about one in five";
    battle.End();
    // A plain world or a held key card never gives the key card.
    Begin(42, GameStateBuilder().World(12).Floor(2));
    // World 12 does offer the key card, so holding one is the only thing that can keep it away
    // here.
    AddMapCard(PRIZE_KEY_CARD);
    for (int i = 0; i < 300; i++) EXPECT_NE(DecidePrizeMapCard(), PRIZE_KEY_CARD);
}

TEST_F(PrizeCards, TheBossPrizeTableByBattle) {
    struct Case {
        u32 battle;
        u16 card;
    };
    // 0xFFFF means that the battle has no boss prize. Two battles may share a card, as 157 and 158
    // do.
    const Case cases[] = {{120, 545}, {121, 293}, {124, 413}, {148, 541},    {156, 562},  {157, 555},
                          {158, 555}, {161, 236}, {175, 560}, {166, 0xFFFF}, {0, 0xFFFF}, {176, 0xFFFF}};
    for (const Case& c : cases) EXPECT_EQ(GetBossPrizeCardId(c.battle), c.card) << "battle " << c.battle;
}

TEST_F(PrizeCards, ABossPrizeIsGivenOnlyOnceExceptInTheHundredFoes) {
    struct Case {
        u32 battle;
        bool owned;
        bool spawns;
    };
    // 148 shows the rule with and without the card owned, 121 is the exception that spawns again,
    // and 166 has no prize at all.
    for (const Case& c :
         {Case{148, false, true}, Case{148, true, false}, Case{121, true, true}, Case{166, false, false}}) {
        Begin(c.battle, GameStateBuilder());
        // Empties the collection, so ownership depends only on the next line.
        InitCardCollection();
        if (c.owned) ObtainCard(GetBossPrizeCardId(c.battle));
        const s32 at[3] = {256 << 8, 380 << 8, -(70 << 8)};
        CreateBossPrizeCardTask(BtlPool(BTL_POOL_ACTORS), at);
        battle.Step(2);
        EXPECT_EQ(gBtlWork->prizeCount, c.spawns ? 1 : 0) << "battle " << c.battle << " owned " << c.owned;
        battle.End();
    }
}

// The map card: pickable from its 20th frame, added at the touch, then 25
// frames of shrinking after the name; the boss card falls first and is added
// to the collection.
TEST_F(PrizeCards, APrizeCardIsTakenAddedAndShrinksIntoThePlayer) {
    struct Case {
        const TaskDesc* desc;
        s32 cardId;
        s32 z;
    };
    for (const Case& c : {Case{&gTaskDescPrizeMapCard, 57, 0}, Case{&gTaskDescPrizeBoss, 0x1C2, -(70 << 8)}}) {
        Begin(0, GameStateBuilder());
        InitCardCollection();
        // The boss card is detected as a rise over this count; the map card's count was already
        // cleared by Begin.
        const u16 cards0 = CountCardsById(u16(c.cardId));
        PrizeCardTaskArgs args = {};
        args.x = 256 << 8;
        args.y = 380 << 8;
        args.z = c.z;
        args.cardId = c.cardId;
        Task* t = TaskCreate(BtlPool(BTL_POOL_ACTORS), c.desc, &args);
        ASSERT_TRUE(t);
        BtlObj* player = gBtlWork->actor;
        int takenAt = -1, endedAt = -1;
        for (int f = 0; f < 600 && endedAt < 0; f++) {
            // Until the card is taken the player is put on its spot every frame. Afterwards the
            // player is held 2000 units up, so the rest must run without contact.
            if (takenAt < 0) {
                player->x = 256 << 8;
                player->y = 380 << 8;
                player->z = 0;
            } else {
                player->z = -(2000 << 8);
            }
            battle.Step();
            if (takenAt < 0 &&
                (c.desc == &gTaskDescPrizeMapCard ? gMapCardCounts[57] : CountCardsById(u16(c.cardId)) - cards0))
                takenAt = f;
            // The end is read from the prize count, so the card has to be counted by the end of
            // the first step or the loop stops at once.
            if (gBtlWork->prizeCount == 0) endedAt = f;
        }
        // f starts at 0, so 19 is the 20th frame. The boss card has to fall 70 units first, hence
        // the later bound of 59.
        EXPECT_GE(takenAt, c.desc == &gTaskDescPrizeMapCard ? 19 : 59) << "not pickable before";
        // A card taken at 19 may not end before 75: 25 frames of shrinking plus more than 30 for
        // flight and name.
        EXPECT_GT(endedAt, takenAt + 30 + 25) << "flight, name and shrink";
        battle.End();
    }
}

// The catalog's face and back addresses are frame lists: the card shows
// their frame 0, not the list read as a frame.
TEST_F(PrizeCards, AMapCardPrizeShowsFrameZeroOfItsFaceAndBackLists) {
    Begin(0, GameStateBuilder());
    const MapCardDef& def = gMapCardDefs[57];
    const MapCardBackDef& back = gMapCardBackDefs[def.backIndex];
    // Two different marker addresses, so a mix-up of face and back would show as well.
    const u32 faceFrame = 0x09ED0400u, backFrame = 0x09ED0410u;
    // The lists lie in memory shared with other tests, so their first entries are kept and written
    // back at the end.
    const u32 saved[2] = {*GBA_PTR(u32, def.sprites), *GBA_PTR(u32, back.sprites)};
    *GBA_PTR(u32, def.sprites) = faceFrame;
    *GBA_PTR(u32, back.sprites) = backFrame;
    PrizeCardTaskArgs args = {};
    args.cardId = 57;
    Task* t = TaskCreate(BtlPool(BTL_POOL_ACTORS), &gTaskDescPrizeMapCard, &args);
    ASSERT_TRUE(t);
    // Read with no step in between: the frames must already be set when the task is created.
    const PrizeCardWork* w = static_cast<const PrizeCardWork*>(t->work.get());
    EXPECT_EQ(GbaAddr(w->faceFrame.get()), faceFrame);
    EXPECT_EQ(GbaAddr(w->backFrame2.get()), backFrame);
    *GBA_PTR(u32, def.sprites) = saved[0];
    *GBA_PTR(u32, back.sprites) = saved[1];
}

}  // namespace
