// What the automatic player sees of a battle: the body it aims at is the
// nearest that can be hit while any can, and the kind of boss battle.
#include <gtest/gtest.h>

#include "btl/btl_bot_view.h"
#include "btl/btl_work.h"
#include "btl_fixture.h"

namespace {

struct BtlBotView : testing::Test {
    BattleStepper battle;
    void SetUp() override { battle.Begin(BATTLE_NONE); }
    void TearDown() override { battle.End(); }
};

TEST_F(BtlBotView, AimsAtTheNearestBodyThatCanBeHit) {
    ASSERT_NE(gBtlWork->actor, nullptr);
    const s32 px = gBtlWork->actor->x, py = gBtlWork->actor->y;
    BtlObj* nearBody = battle.AddBody(px + (20 << 8), py);
    BtlObj* farBody = battle.AddBody(px - (80 << 8), py + (10 << 8));
    battle.Step();
    PortBotBattle v;
    BtlBotBattle(&v);
    ASSERT_TRUE(v.hasTarget);
    EXPECT_EQ(v.dx, (nearBody->x - px) >> 8);
    // A fire on the floor (no hit lands on it) is passed over for a body farther off.
    nearBody->flags |= BTLOBJ_FLAG_UNHITTABLE;
    BtlBotBattle(&v);
    EXPECT_EQ(v.dx, (farBody->x - px) >> 8);
    EXPECT_EQ(v.dy, (farBody->y - py) >> 8);
    // With none to hit, still the nearest.
    farBody->flags |= BTLOBJ_FLAG_UNHITTABLE;
    BtlBotBattle(&v);
    EXPECT_EQ(v.dx, (nearBody->x - px) >> 8);
    EXPECT_FALSE(v.humanoid);
    gBtlWork->flags |= BTL_FLAG_HUM_BATTLE;
    BtlBotBattle(&v);
    EXPECT_TRUE(v.humanoid && v.boss);
}

}  // namespace
