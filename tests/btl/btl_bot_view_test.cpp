// What the automatic player sees of a battle: the nearest body, the nearest
// that can be hit, and the kind of battle.
#include <gtest/gtest.h>

#include "btl/btl_bot_view.h"
#include "btl/btl_work.h"
#include "btl_fixture.h"
#include "card/card_battle.h"
#include "main.h"

namespace {

struct BtlBotView : testing::Test {
    BattleStepper battle;
    void SetUp() override { battle.Begin(BATTLE_NONE); }
    void TearDown() override { battle.End(); }
};

TEST_F(BtlBotView, TheNearestBodyAndTheNearestThatCanBeHit) {
    ASSERT_NE(gBtlWork->actor, nullptr);
    const s32 px = gBtlWork->actor->x, py = gBtlWork->actor->y;
    BtlObj* nearBody = battle.AddBody(px + (20 << 8), py);
    BtlObj* farBody = battle.AddBody(px - (80 << 8), py + (10 << 8));
    battle.Step();
    PortBotBattle v;
    BtlBotBattle(&v);
    ASSERT_TRUE(v.hasTarget && v.hasHittable);
    EXPECT_EQ(v.dx, (nearBody->x - px) >> 8);
    EXPECT_EQ(v.hittableDx, v.dx);
    // A fire on the floor (no hit lands on it) stays the nearest body; the
    // nearest that can be hit is the one farther off.
    nearBody->flags |= BTLOBJ_FLAG_UNHITTABLE;
    BtlBotBattle(&v);
    EXPECT_EQ(v.dx, (nearBody->x - px) >> 8);
    EXPECT_EQ(v.hittableDx, (farBody->x - px) >> 8);
    EXPECT_EQ(v.hittableDy, (farBody->y - py) >> 8);
    farBody->flags |= BTLOBJ_FLAG_UNHITTABLE;
    BtlBotBattle(&v);
    EXPECT_FALSE(v.hasHittable);
    EXPECT_FALSE(v.humanoid);
    EXPECT_EQ(v.battleId, BATTLE_NONE);
    gBtlWork->flags |= BTL_FLAG_HUM_BATTLE;
    BtlBotBattle(&v);
    EXPECT_TRUE(v.humanoid && v.boss);
}

// A break as a person sees it: the other side's card in play, then the
// player's own in its place on the next frame; a tie leaves none in play.
TEST_F(BtlBotView, ABreakIsSeenWhenThePlayersCardTakesTheOtherSidesPlace) {
    CardBattleState cards{};
    gCardBattleState = &cards;
    PortBotBattle v;
    auto theirs = [&] {
        gFrameCounter++;
        gBtlWork->flags |= BTL_FLAG_CARD_ACTIVE;
        gBtlWork->keldanOwnsPlay = 0;
        BtlBotBattle(&v);
        EXPECT_TRUE(v.enemyCard);
    };
    theirs();
    gFrameCounter++;
    gBtlWork->keldanOwnsPlay = 1;
    BtlBotBattle(&v);
    EXPECT_EQ(v.brokeFrames, 0);
    gFrameCounter += 5;
    BtlBotBattle(&v);
    EXPECT_EQ(v.brokeFrames, 5);
    theirs();
    gFrameCounter++;
    gBtlWork->flags &= ~BTL_FLAG_CARD_ACTIVE;  // a tie
    BtlBotBattle(&v);
    EXPECT_EQ(v.brokeFrames, 7);
    gCardBattleState = nullptr;
}

// A boss's summoned bodies: those of under a quarter of the main body's hit
// points that can be hit, the nearest first, whether the cursor marks it,
// and the nearest other body that can be hit.
TEST_F(BtlBotView, TheSummonedBodiesBesideTheBoss) {
    const s32 px = gBtlWork->actor->x, py = gBtlWork->actor->y;
    BtlObj* boss = battle.AddBody(px + (60 << 8), py);
    BtlObj* hand = battle.AddBody(px + (30 << 8), py);
    BtlObj* nearMinion = battle.AddBody(px - (40 << 8), py + (8 << 8));
    BtlObj* farMinion = battle.AddBody(px + (90 << 8), py);
    boss->maxHp = boss->hp = hand->maxHp = hand->hp = 1000;
    nearMinion->maxHp = nearMinion->hp = farMinion->maxHp = farMinion->hp = 100;
    battle.Step();
    gBtlWork->actor2 = nearMinion;
    PortBotBattle v;
    BtlBotBattle(&v);
    ASSERT_TRUE(v.hasMinion && v.hasBig);
    EXPECT_EQ(v.minionDx, -40);
    EXPECT_EQ(v.minionDy, 8);
    EXPECT_TRUE(v.lockedOnMinion);
    EXPECT_EQ(v.bigDx, 30);
    // The hand out of reach of blows: the boss's own body is the other one;
    // the nearer summoned one down: the farther is fought, the cursor elsewhere.
    hand->flags |= BTLOBJ_FLAG_UNHITTABLE;
    nearMinion->hp = 0;
    gBtlWork->actor2 = boss;
    BtlBotBattle(&v);
    EXPECT_EQ(v.bigDx, 60);
    EXPECT_EQ(v.minionDx, 90);
    EXPECT_FALSE(v.lockedOnMinion);
    farMinion->hp = 0;
    BtlBotBattle(&v);
    EXPECT_FALSE(v.hasMinion);
}

// How the nearest summoned body (a fire on the dragon's floor) moved since the
// last frame: nothing at first sight, nor when it was not seen the frame before.
TEST_F(BtlBotView, HowTheSummonedBodyMovedSinceTheLastFrame) {
    const s32 px = gBtlWork->actor->x, py = gBtlWork->actor->y;
    BtlObj* boss = battle.AddBody(px + (120 << 8), py);
    BtlObj* fire = battle.AddBody(px + (60 << 8), py);
    boss->maxHp = boss->hp = 1000;
    fire->maxHp = fire->hp = 20;
    battle.Step();
    PortBotBattle v;
    BtlBotBattle(&v);
    ASSERT_TRUE(v.hasMinion);
    EXPECT_EQ(v.minionVx, 0);
    gFrameCounter++;
    fire->x -= 3 << 8, fire->y += 1 << 8;
    BtlBotBattle(&v);
    EXPECT_EQ(v.minionVx, -3 << 8);
    EXPECT_EQ(v.minionVy, 1 << 8);
    gFrameCounter += 2;
    fire->x -= 3 << 8;
    BtlBotBattle(&v);
    EXPECT_EQ(v.minionVx, 0) << "not seen on the frame before";
}

// A prize seen this frame or the last, its height against the player's
// floor: a card on the ground under the raised floor the player stands on
// lies below it.
TEST_F(BtlBotView, APrizeIsSeenWithItsHeightAgainstThePlayersFloor) {
    BtlObj* player = gBtlWork->actor;
    const s32 px = player->x, py = player->y;
    player->groundZ = player->z = -(32 << 8);
    BtlBotPrizeAt(px + (2 << 8), py + (2 << 8), 0);
    PortBotBattle v;
    BtlBotBattle(&v);
    ASSERT_TRUE(v.hasPrize);
    EXPECT_EQ(v.prizeDx, 2);
    EXPECT_EQ(v.prizeDy, 2);
    EXPECT_EQ(v.prizeRise, -32);
    // Still falling, above the player's floor.
    BtlBotPrizeAt(px, py, -(50 << 8));
    BtlBotBattle(&v);
    EXPECT_EQ(v.prizeRise, 18);
    gFrameCounter += 2;
    BtlBotBattle(&v);
    EXPECT_FALSE(v.hasPrize) << "not seen since the frame before last";
}

}  // namespace
