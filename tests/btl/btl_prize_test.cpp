// Prizes of defeated enemies and bosses: the orb splits, the last enemy's
// card, the premium pickup's conditions, and an orb's life from launch to
// collection or timeout.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "btl/btl_prize.h"
#include "btl/btl_work.h"
#include "btl_cards.h"
#include "btl_fixture.h"
#include "btl_recorders.h"
#include "card/card_collection.h"
#include "card/deck.h"
#include "card/map_card.h"
#include "game_state.h"

namespace {

// Drops prizes in a stepped battle and reads the outcome from the tasks in the actor pool, the
// battle's prize count and the player's state. Begin must come first, because it sets up gBtlWork,
// which the tests then adjust before they drop anything. The drop tests look at the created tasks
// at once. The life tests step the battle and move the player onto a prize or out of its reach.
// Tests that loop over cases open and end a battle for each case, so no orb is carried over.
struct Prizes : testing::Test {
    BattleStepper battle;

    void Begin(u32 id = 0, const GameStateBuilder& state = {}) {
        battle.Begin(id, state);
        // The fixed seed makes the random draws repeat from run to run. It is set after the battle
        // has begun, so whatever the start draws does not shift the sequence.
        SeedBattleRandom(7);
        gBtlWork->enemyCount = 3;  // not the last enemy unless a test says so
    }
    void TearDown() override {
        // Looping tests have already ended their last battle here, so End runs only while a battle
        // is still open.
        if (gBtlWork) battle.End();
    }
    // A defeated enemy built by hand. Its position has 8 fractional bits (256 px, 380 px), and the
    // fields not set here are zero. It is never added to the battle, so enemyCount has to be set
    // separately.
    static BtlObj Enemy(u16 exp, s32 kind = 0) {
        BtlObj e{};
        e.kind = kind;
        e.x = 256 << 8;
        e.y = 380 << 8;
        e.exp = exp;
        return e;
    }
    // Finds tasks by descriptor address and casts their work unchecked, so W must be the work type
    // that belongs to desc. The pointers are good until the next Step, which may end a task;
    // callers collect them again each frame.
    template <typename W>
    std::vector<W*> Works(const TaskDesc* desc) const {
        std::vector<W*> out;
        const TaskPool* p = BtlPool(BTL_POOL_ACTORS);
        for (Task* t = static_cast<Task*>(ListPoolFirst(&p->head)); t; t = static_cast<Task*>(ListPoolNext(&t->node)))
            if (t->desc.get() == desc) out.push_back(static_cast<W*>(t->work.get()));
        return out;
    }
    std::vector<u16> OrbExp() const {
        std::vector<u16> exp;
        for (BtlPrizeWork* w : Works<BtlPrizeWork>(&gTaskDescBtlPrize)) exp.push_back(w->exp);
        // Sorting through reverse iterators leaves the largest value first, so the expected lists
        // don't depend on the order of tasks in the pool.
        std::sort(exp.rbegin(), exp.rend());
        return exp;
    }
    bool HasTask(const char* name) const {
        auto names = battle.TaskNames(BTL_POOL_ACTORS);
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

// The split takes the largest orb value that still fits, again and again, and stops after three
// orbs. For 95 that gives 60, then 30 of the remaining 35, then 5. What is left after the third
// orb is not paid.
TEST_F(Prizes, AnEnemyPaysAtMostThreeOrbsLargestFirst) {
    struct Case {
        u16 exp;
        std::vector<u16> orbs;
    };
    const Case cases[] = {
        {5000, {1400, 1400, 1400}},  // 4200 or more: three 1400 orbs and nothing else
        {1799, {1400, 199, 199}},    // the fourth orb's single point is lost
        {2830, {1400, 1400, 30}},
        {95, {60, 30, 5}},
        {27, {10, 10, 5}},  // the 1 left over would be a fourth orb
        {3, {1, 1, 1}},
        {0, {}},
    };
    for (const Case& c : cases) {
        Begin();
        BtlObj e = Enemy(c.exp);
        DropEnemyPrizes(&e);
        EXPECT_EQ(OrbExp(), c.orbs) << "exp " << c.exp;
        EXPECT_EQ(gBtlWork->prizeCount, s16(c.orbs.size())) << "exp " << c.exp;
        battle.End();
    }
}

// No limit of three applies here: 13131 is 9 x 1400 = 12600, 2 x 199 = 398, 2 x 60 = 120, 10 and 3
// x 1, which makes 17 orbs with nothing lost.
TEST_F(Prizes, ABossPaysItsExperienceExactlyInOrbsThatNeverVanish) {
    Begin(148);
    BtlObj boss = Enemy(13131);
    DropBossPrizes(&boss);
    std::vector<u16> expected;
    for (auto [value, n] : std::vector<std::pair<u16, int>>{{1400, 9}, {199, 2}, {60, 2}, {10, 1}, {1, 3}})
        expected.insert(expected.end(), n, value);
    EXPECT_EQ(OrbExp(), expected);
    for (BtlPrizeWork* w : Works<BtlPrizeWork>(&gTaskDescBtlPrize)) EXPECT_TRUE(w->flags & BTL_PRIZE_FLAG_NO_TIMEOUT);
}

TEST_F(Prizes, TheLastEnemyLeavesAMapCardUnlessTheBattleGivesNone) {
    struct Case {
        u32 battle;
        u8 enemies;
        s16 pending;
        bool card;
    };
    // An enemyCount of 1 still includes the enemy being defeated. A second enemy on the field or
    // one still pending withholds the card, and battles 120 and 124 withhold it even for the last
    // enemy.
    const Case cases[] = {{0, 1, 0, true}, {0, 2, 0, false}, {0, 1, 1, false}, {120, 1, 0, false}, {124, 1, 0, false}};
    for (const Case& c : cases) {
        Begin(c.battle);
        ClearMapCardInventory();
        for (u16 id : {10, 20, 30, 40}) AddMapCard(id);  // four: no enemy-card draw
        gBtlWork->enemyCount = c.enemies;
        gBtlWork->pendingEnemies = c.pending;
        BtlObj e = Enemy(10);
        DropEnemyPrizes(&e);
        EXPECT_EQ(HasTask("PrizeCardInit"), c.card) << "battle " << c.battle << " enemies " << int(c.enemies);
        battle.End();
    }
}

TEST_F(Prizes, NoPrizesAtAllWhereEnemyPrizesAreOff) {
    Begin();
    gBtlWork->flags |= BTL_FLAG_NO_ENEMY_PRIZES;
    // As the last enemy of battle 0 this one would leave a map card, so the flag has to suppress
    // the card as well as the orbs.
    gBtlWork->enemyCount = 1;
    BtlObj e = Enemy(500);
    DropEnemyPrizes(&e);
    EXPECT_EQ(gBtlWork->prizeCount, 0);
    // Shows that the pool does list tasks, so the missing card below is not just the result of an
    // empty list.
    EXPECT_TRUE(battle.TaskNames(BTL_POOL_ACTORS).size() > 0);
    EXPECT_FALSE(HasTask("PrizeCardInit"));
}

TEST_F(Prizes, TheEnemyCardDrawNeedsFiveMapCardsTheFirstStoryAndACardKind) {
    Begin();
    ClearMapCardInventory();
    for (u16 id : {10, 20, 30, 40}) AddMapCard(id);
    bool any = false;
    // The draw is random, so one false proves little. The results of many draws are combined: a
    // barred case must stay false throughout, while an allowed one needs a single success.
    for (int i = 0; i < 200; i++) any |= DrawEnemyCardDrop(0);
    EXPECT_FALSE(any) << "four map cards";
    AddMapCard(50);
    struct Case {
        u16 kind;
        bool dorran;
        bool can;
    };
    // The fifth card is held by now, so each row differs from the allowed first one in a single
    // condition: the enemy's kind or the story flag.
    for (const Case& c : {Case{0, false, true}, Case{8, false, false}, Case{32, false, false}, Case{0, true, false}}) {
        gGameState.flags = c.dorran ? u32(GAME_FLAG_DORRAN) : 0u;
        any = false;
        for (int i = 0; i < 400; i++) any |= DrawEnemyCardDrop(c.kind);
        EXPECT_EQ(any, c.can) << "kind " << c.kind << " dorran " << c.dorran;
    }
}

TEST_F(Prizes, ThePremiumPickupDropsOncePerBattleAndOnlyWhenTheDeckAllowsIt) {
    const std::vector<u16> ten = {0x0003, 0x000C, 0x0015, 0x0020, 0x0003, 0x000C, 0x0015, 0x0020, 0x0003, 0x000C};
    struct Case {
        const char* what;
        std::vector<u16> deck;
        u64 flags;
        bool dorran;
        bool drops;
    };
    const Case cases[] = {
        {"ten plain cards", ten, 0, false, true},
        {"nine cards", std::vector<u16>(ten.begin(), ten.end() - 1), 0, false, false},
        {"second story", ten, 0, true, false},
        {"enemy prizes off", ten, BTL_FLAG_NO_ENEMY_PRIZES, false, false},
        {"already dropped", ten, BTL_FLAG_PREMIUM_DROPPED, false, false},
    };
    for (const Case& c : cases) {
        Begin(0, GameStateBuilder().Dorran(c.dorran));
        SetEquippedDeck(c.deck);
        gBtlWork->flags |= c.flags;
        BtlObj e = Enemy(0);
        TryDropPremireCard(&e);
        // The second call checks the limit of one per battle: the first drop must block it, so
        // even the allowed case ends with one pickup.
        TryDropPremireCard(&e);
        EXPECT_EQ(Works<BtlPremireWork>(&gTaskDescBtlPremire).size(), c.drops ? 1u : 0u) << c.what;
        battle.End();
    }
    Begin();
    SetEquippedDeck(ten);
    // The deck's entries index the collection, where bit 0x8000 marks a card as premium. With all
    // ten marked, a deck that otherwise qualifies gets no pickup.
    for (u16 i = 0; i < 10; i++) gCardCollection[GetActiveDeck()->cards[i]] |= 0x8000;
    BtlObj e = Enemy(0);
    TryDropPremireCard(&e);
    EXPECT_TRUE(Works<BtlPremireWork>(&gTaskDescBtlPremire).empty()) << "all premium";
}

// The orb's life: it launches, becomes collectable from its 11th frame,
// spirals into the player for 61 frames and pays on contact.
TEST_F(Prizes, AnOrbIsCollectedOnlyOnceCollectableAndPaysOnTouch) {
    Begin();
    BtlObj* player = gBtlWork->actor;
    ASSERT_TRUE(player);
    player->hp = 50;
    const u32 exp0 = gGameState.progression.exp;
    BtlPrizeSrc src{player->x, player->y, 0, BTL_PRIZE_EXP_60, 0, {}};
    ASSERT_TRUE(TaskCreate(BtlPool(BTL_POOL_ACTORS), &gTaskDescBtlPrize, &src));
    src.kind = BTL_PRIZE_HP_10;
    ASSERT_TRUE(TaskCreate(BtlPool(BTL_POOL_ACTORS), &gTaskDescBtlPrize, &src));
    SoundRecorder sounds;
    // Stays -1 if no orb is ever collected, which then fails the lower bound below.
    int collectedAt = -1;
    for (int f = 0; f < 200 && gBtlWork->prizeCount > 0; f++) {
        // The player stands on the orbs while they bounce.
        for (BtlPrizeWork* w : Works<BtlPrizeWork>(&gTaskDescBtlPrize)) {
            // The player follows orbs that are still loose. Once an orb is collected it is no
            // longer followed, and it has to reach the player by its own spiral.
            if (w->collected) continue;
            player->x = w->x;
            player->y = w->y;
        }
        battle.Step();
        for (BtlPrizeWork* w : Works<BtlPrizeWork>(&gTaskDescBtlPrize))
            if (w->collected && collectedAt < 0) collectedAt = f;
    }
    // f counts from 0, so the 11th frame is f = 10. The two frames of slack allow for an orb that
    // is not touched on the very first chance.
    EXPECT_GE(collectedAt, 10) << "not before the orb is collectable";
    EXPECT_LE(collectedAt, 12);
    EXPECT_EQ(gBtlWork->prizeCount, 0) << "both spiralled in and ended";
    EXPECT_EQ(gGameState.progression.exp - exp0, 60u);
    EXPECT_EQ(player->hp, 60);
    EXPECT_EQ(std::count(sounds.songs.begin(), sounds.songs.end(), 107), 2);
}

TEST_F(Prizes, AnUncollectedOrbBlinksThenVanishesUnlessItNeverTimesOut) {
    Begin();
    BtlObj* player = gBtlWork->actor;
    // Held out of reach every frame: the real body would fall back down.
    auto stepAway = [&](int frames) {
        for (int i = 0; i < frames; i++) {
            player->z = -(1000 << 8);
            battle.Step();
        }
    };
    BtlPrizeSrc src{256 << 8, 380 << 8, 0, BTL_PRIZE_EXP_1, 0, {}};
    TaskCreate(BtlPool(BTL_POOL_ACTORS), &gTaskDescBtlPrize, &src);
    // The second orb differs from the first in this field alone, so the different ending comes
    // from it.
    src.noTimeout = 1;
    TaskCreate(BtlPool(BTL_POOL_ACTORS), &gTaskDescBtlPrize, &src);
    bool blinked = false;
    for (int f = 0; f < 420; f++) {
        stepAway(1);
        for (BtlPrizeWork* w : Works<BtlPrizeWork>(&gTaskDescBtlPrize)) {
            if (w->flags & BTL_PRIZE_FLAG_NO_TIMEOUT) continue;
            bool visible = w->flags & BTL_PRIZE_FLAG_VISIBLE;
            // The orb that can time out must be shown through f = 359. From 360 to 419 it has to
            // be hidden at least once but still exist, and two more steps end it.
            if (f < 360) {
                EXPECT_TRUE(visible) << "frame " << f;
            }
            blinked |= !visible;
        }
    }
    EXPECT_TRUE(blinked);
    EXPECT_EQ(gBtlWork->prizeCount, 2);
    stepAway(2);
    EXPECT_EQ(gBtlWork->prizeCount, 1) << "only the boss orb stays";
}

TEST_F(Prizes, OrbsStillAliveWhenTheScreensStartEndWithoutPaying) {
    Begin();
    const u32 exp0 = gGameState.progression.exp;
    // 1400 is the value of a single orb, so exactly one prize is alive when the field is hidden.
    BtlObj e = Enemy(1400);
    DropEnemyPrizes(&e);
    ASSERT_EQ(gBtlWork->prizeCount, 1);
    gBtlWork->flags |= BTL_FLAG_FIELD_HIDDEN;
    battle.Step();
    EXPECT_EQ(gBtlWork->prizeCount, 0);
    EXPECT_EQ(gGameState.progression.exp, exp0);
}

TEST_F(Prizes, CollectingThePremiumPickupMakesTheRouletteDue) {
    Begin();
    SetEquippedDeck({0x0003, 0x000C, 0x0015, 0x0020, 0x0003, 0x000C, 0x0015, 0x0020, 0x0003, 0x000C});
    BtlObj* player = gBtlWork->actor;
    BtlObj e = Enemy(0);
    TryDropPremireCard(&e);
    ASSERT_EQ(gBtlWork->prizeCount, 1);
    for (int f = 0; f < 120 && gBtlWork->prizeCount > 0; f++) {
        // The pickup is followed in height too, so contact doesn't depend on where it bounces. It
        // counts in prizeCount like an orb, and that ends the loop.
        for (BtlPremireWork* w : Works<BtlPremireWork>(&gTaskDescBtlPremire)) {
            player->x = w->x;
            player->y = w->y;
            player->z = w->z;
        }
        battle.Step();
    }
    EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_PREMIUM_CHANCE);
    EXPECT_EQ(gBtlWork->prizeCount, 0);
}

// The victory waits for every prize unless the player escaped.
TEST_F(Prizes, VictoryWaitsForOrbsButNotAfterAnEscape) {
    for (bool escaped : {false, true}) {
        Begin();
        battle.withFades = true;
        battle.Step(80);  // the intro
        BtlObj* player = gBtlWork->actor;
        player->z = -(1000 << 8);
        // noTimeout is 1, so the orb cannot end the wait by vanishing.
        BtlPrizeSrc src{256 << 8, 380 << 8, 0, BTL_PRIZE_EXP_1, 1, {}};
        TaskCreate(BtlPool(BTL_POOL_ACTORS), &gTaskDescBtlPrize, &src);
        if (escaped) gBtlWork->flags |= BTL_FLAG_ESCAPED;
        gBtlWork->flags |= BTL_FLAG_END_REQUESTED;
        battle.Step(60);
        EXPECT_EQ(gBtlWork->phase, BTL_PHASE_END);
        // Both runs reach the end phase, but with the orb alive the phase may not go past step 2.
        // After an escape it must.
        EXPECT_EQ(gBtlWork->phaseStep > 2, escaped) << "escaped " << escaped;
        battle.End();
    }
}

}  // namespace
