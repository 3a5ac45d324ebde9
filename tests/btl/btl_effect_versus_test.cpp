// Effects in a versus battle, without a link: the second side's work record
// stands in for the rival's, and the acting side is chosen by the card-action
// flag as the link battle does.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "btl/btl_effect.h"
#include "btl/btl_work.h"
#include "btl_fixture.h"
#include "btl_recorders.h"
#include "heap.h"
#include "random.h"

namespace {

constexpr s32 PX = 256;

struct BtlEffVersus : testing::Test {
    BattleStepper battle;
    BtlObj* rival = nullptr;
    BtlObj* bystander = nullptr;  // an ordinary body of the enemy list
    void SetUp() override {
        battle.Begin(0);
        gDorranBtlWork = static_cast<BtlWork*>(EwramAlloc(sizeof(BtlWork)));
        ASSERT_NE(gDorranBtlWork, nullptr);
        std::memset(static_cast<void*>(gDorranBtlWork), 0, sizeof(BtlWork));
        rival = battle.AddBody(300 * PX, 380 * PX, 0);
        bystander = battle.AddBody(320 * PX, 380 * PX, 0);
        battle.Step();
        gDorranBtlWork->actor = rival;
        gBtlWork->flags |= BTL_FLAG_VS_BATTLE;
        ASSERT_NE(gBtlWork->actor, nullptr);
    }
    void TearDown() override {
        gBtlWork->flags &= ~(BTL_FLAG_VS_BATTLE | BTL_FLAG_PLAYER_CARD_ACTION);
        if (gDorranBtlWork) EwramFree(gDorranBtlWork);
        gDorranBtlWork = nullptr;
        battle.End();
    }
    static void Acting(bool player) {
        if (player)
            gBtlWork->flags |= BTL_FLAG_PLAYER_CARD_ACTION;
        else
            gBtlWork->flags &= ~BTL_FLAG_PLAYER_CARD_ACTION;
    }
};

// The sync succeeds on one draw in five; then both fighters take the hit
// points, each capped by its own maximum; a miss shows a pop. Bodies of the enemy list are not
// touched in a versus battle.
TEST_F(BtlEffVersus, SyncSucceedsOnADrawDivisibleByFive) {
    BtlObj* player = gBtlWork->actor;
    int successes = 0, misses = 0;
    for (u32 seed = 1; seed <= 60; seed++) {
        SCOPED_TRACE(seed);
        player->maxHp = 100, player->hp = 80;
        rival->maxHp = 50, rival->hp = 40;
        bystander->maxHp = 90, bystander->hp = 90;
        SeedBattleRandom(seed);
        const bool success = GetRandom() % 5 == 0;
        SeedBattleRandom(seed);
        const size_t tasks = battle.TaskNames(BTL_POOL_ACTORS).size();
        BgFxApplySyncHp(70);
        // The first miss shows a pop; the pop's cool-down keeps later ones back.
        if (!success && misses == 0) {
            EXPECT_EQ(battle.TaskNames(BTL_POOL_ACTORS).size(), tasks + 1);
        }
        EXPECT_EQ(player->hp, success ? 70 : 80);
        EXPECT_EQ(rival->hp, success ? 50 : 40);
        EXPECT_EQ(bystander->hp, 90);
        (success ? successes : misses)++;
    }
    EXPECT_GT(successes, 0);
    EXPECT_GT(misses, successes);
}

// The sync glow flies to the acting side's own body, whatever the lock-on.
TEST_F(BtlEffVersus, SyncTargetIsTheActingSidesOwnBody) {
    gBtlWork->actor2 = bystander;
    Acting(true);
    EXPECT_EQ(BgFxGetSyncTarget(), gBtlWork->actor.get());
    Acting(false);
    EXPECT_EQ(BgFxGetSyncTarget(), rival);
    gBtlWork->actor2 = nullptr;
}

// The whirlwind lifts only the other fighter, around its own caster.
TEST_F(BtlEffVersus, WhirlwindLiftsOnlyTheOtherFighter) {
    BtlObj* player = gBtlWork->actor;
    Acting(true);
    BgFxStartTornado(rival->x - 20 * PX, rival->y, 0, 113, 0);
    BgFxGet()->x = rival->x - 20 * PX;
    const s32 rivalZ = rival->z, bystanderX = bystander->x, playerX = player->x;
    bystander->knockbackSpeed = -300;
    BgFxTornadoLiftOpponents(0, 1);
    BgFxTornadoLiftOpponents(8, 0);
    EXPECT_EQ(rival->knockbackSpeed, -220);
    EXPECT_LT(rival->z, rivalZ);
    EXPECT_EQ(bystander->knockbackSpeed, -300);
    EXPECT_EQ(bystander->x, bystanderX);
    EXPECT_EQ(player->x, playerX);
}

// The opponent side's spells keep the player's sounds in a versus battle.
TEST_F(BtlEffVersus, OpponentSpellsSoundAsThePlayers) {
    gBtlWork->flags |= BTL_FLAG_OPPONENT_CARD_ACTION;
    SoundRecorder sounds;
    BgFxStartFire(0, 100 * PX, 380 * PX, 0, 200 * PX, 380 * PX, 0, 0, 66);
    BgFxStartBlizzard(0, 100 * PX, 380 * PX, 0, 200 * PX, 380 * PX, 0, 0, 69);
    EXPECT_EQ(sounds.songs, (std::vector<u16>{504, 508}));
    gBtlWork->flags &= ~BTL_FLAG_OPPONENT_CARD_ACTION;
}

// The stock-sequence release reads the acting side's record: the rival's
// when the player side is not acting.
TEST_F(BtlEffVersus, StockReleaseFollowsTheActingSide) {
    gDorranBtlWork->flags |= BTL_FLAG_STOCK_SEQUENCE;
    gDorranBtlWork->stockMove = -1;  // moves still to come
    for (bool player : {false, true}) {
        SCOPED_TRACE(player ? "player acts" : "rival acts");
        gBtlWork->flags |= BTL_FLAG_STOP_BGFX;
        battle.Step();
        Acting(player);
        BgFxStartPotion(100 * PX, 380 * PX, 0);  // 45 frames, released 20 before the end
        battle.Step(26);
        EXPECT_EQ(BgFxIsActive(), player ? 1 : 0);
    }
}

}  // namespace
