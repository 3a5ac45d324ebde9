// Bosses and humanoid opponents in a running battle: they fall at 0 hit points
// through the boss defeat, the humanoid plays from its own card side, the
// tutors take no damage, and battle 149's clamp.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bos/bos.h"
#include "btl/btl_attack.h"
#include "btl/btl_work.h"
#include "btl_cards.h"
#include "btl_fixture.h"
#include "card/card_battle.h"
#include "card/card_request.h"

namespace {

const std::vector<u16> kDeck = {0x0003, 0x000C, 0x0015, 0x00B4};

struct BossBattle : testing::Test {
    BattleStepper battle;

    // Starts a battle with its fades and steps it until it is idle, checking the phase before each
    // step, for at most 300 frames. The fixed deck and seed are set after Begin and before the
    // first step, so every run plays alike. The ASSERT at the end leaves Fight alone; the calling
    // test still goes on to its next line.
    void Fight(u32 battleId) {
        battle.withFades = true;
        battle.Begin(battleId);
        SetEquippedDeck(kDeck);
        SeedBattleRandom(7);
        for (int i = 0; i < 300 && gBtlWork->phase != BTL_PHASE_IDLE; i++) battle.Step();
        ASSERT_EQ(gBtlWork->phase, BTL_PHASE_IDLE);
    }
    bool HasTask(const char* name) const {
        std::vector<std::string> names = battle.TaskNames(BTL_POOL_ACTORS);
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    // The boss body: the first body of the enemy list.
    static BtlObj* Boss() { return static_cast<BtlObj*>(ListPoolFirst(&gBtlWork->pool)); }
    // A test may end its battle itself inside its case loop. The check on gBtlWork limits this to
    // a battle still live, as after an early ASSERT or in the humanoid card test, which leaves the
    // ending to the fixture.
    void TearDown() override {
        if (gBtlWork) battle.End();
    }
};

TEST_F(BossBattle, FallsAtZeroHitPointsAndTheBattleEnds) {
    struct Case {
        u32 battleId;
        const char* task;
        bool humanoid;
    };
    const Case cases[] = {
        {151, "task_bos_nethra", false},  // the open 512 x 512 arena
        {162, "task_hum_brannoch", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.battleId);
        Fight(c.battleId);
        ASSERT_TRUE(HasTask(c.task));
        BtlObj* boss = Boss();
        ASSERT_NE(boss, nullptr);
        EXPECT_GT(boss->hp, 1);
        if (c.humanoid) {
            EXPECT_EQ(gDorranBtlWork->actor.get(), boss) << "the body plays for its card side";
        } else {
            EXPECT_TRUE(boss->flags & BTLOBJ_FLAG_BOSS);
        }
        // Positions carry 8 fraction bits while the arena bounds are whole pixels, so the shift
        // brings both to the same unit.
        const s16 xMin = gBtlWork->xMin, xMax = gBtlWork->xMax;
        EXPECT_GE(boss->x >> 8, xMin);
        EXPECT_LE(boss->x >> 8, xMax);

        // One hit short of the end changes nothing.
        boss->hp = 10;
        // A hit is handed over as an amount plus the pending flag, and a later battle step takes
        // it off. Here 10 - 9 leaves 1, the lowest value that must not start the defeat.
        boss->damage = 9;
        boss->flags |= BTLOBJ_FLAG_DAMAGE_PENDING;
        battle.Step(30);
        EXPECT_EQ(boss->hp, 1);
        EXPECT_FALSE(gBtlWork->flags & BTL_FLAG_END_REQUESTED);

        // With 1 hit point left, 5 damage overshoots zero, so the defeat has to start on a hit
        // larger than what remains and not just on an exact one.
        boss->damage = 5;
        boss->flags |= BTLOBJ_FLAG_DAMAGE_PENDING;
        battle.Step(2);
        EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_BOSS_DEFEATING);
        EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_END_REQUESTED);
        EXPECT_EQ(gBtlWork->phase, BTL_PHASE_END);
        int f = 0;
        while (f < 400 && HasTask(c.task)) battle.Step(), f++;
        EXPECT_FALSE(HasTask(c.task)) << "the defeat ends the task";
        EXPECT_FALSE(gBtlWork->flags & BTL_FLAG_BOSS_DEFEATING) << "the victory may go on";
        EXPECT_GT(gBtlWork->prizeCount, 0) << "its experience lies on the floor";
        EXPECT_EQ(gBtlWork->enemyCount, 0);
        if (c.humanoid) {
            EXPECT_EQ(gDorranBtlWork->actor.get(), nullptr);
        }
        battle.End();
    }
}

TEST_F(BossBattle, TheHumanoidPlaysFromItsOwnCardSide) {
    Fight(162);
    BtlObj* player = gBtlWork->actor;
    BtlObj* opponent = Boss();
    ASSERT_NE(opponent, nullptr);
    const s16 left = GetDorranCardsLeft();
    bool played = false, swung = false;
    for (int f = 0; f < 600 && !(played && swung); f++) {
        // The position is set again before each step, because a battle step may move the player.
        // The two flags are gathered with |= since they need not be up in the same frame, and the
        // loop stops once both have been seen.
        player->x = 200 << 8;  // the player waits where the opponent comes to
        battle.Step();
        played |= (gBtlWork->flags & BTL_FLAG_OPPONENT_CARD_ACTION) != 0;
        swung |= (opponent->flags & BTLOBJ_FLAG_IN_CARD_ACTION) != 0;
    }
    EXPECT_TRUE(played) << "the opponent's card play";
    EXPECT_TRUE(swung) << "the opponent's body carries it out";
    EXPECT_LT(GetDorranCardsLeft(), left);
    for (int f = 0; f < 200 && gBtlWork->phase != BTL_PHASE_IDLE; f++) battle.Step();
    EXPECT_EQ(gBtlWork->phase, BTL_PHASE_IDLE) << "the play ends";
}

TEST_F(BossBattle, TutorsTakeNoDamage) {
    for (u32 id : {178u, 179u}) {
        SCOPED_TRACE(id);
        battle.Begin(id);
        BtlObj* tutor = Boss();
        ASSERT_NE(tutor, nullptr);
        for (int f = 0; f < 40; f++) {
            gBtlWork->hitStop = 0;  // the lesson's lines hold the actors
            battle.Step();
        }
        const s16 hp = tutor->hp;
        // The flag is up just around the call, so the box strikes as part of a player's card
        // action. The return of 1 shows that it met the tutor; the unchanged hit points below
        // therefore cannot come from a miss.
        gBtlWork->flags |= BTL_FLAG_PLAYER_CARD_ACTION;
        EXPECT_EQ(ApplyAttackBox(12, tutor->x, tutor->y, tutor->z, 40, 40, 40), 1) << "the blow lands";
        gBtlWork->flags &= ~BTL_FLAG_PLAYER_CARD_ACTION;
        gBtlWork->hitStop = 0;
        battle.Step(2);
        EXPECT_EQ(tutor->hp, hp);
        EXPECT_FALSE(gBtlWork->flags & BTL_FLAG_BOSS_DEFEATING);
        battle.End();
    }
}

TEST(BosClamp, Battle149TakesItsFloorFromThePillars) {
    BattleStepper battle;
    battle.Begin(149);
    ASSERT_EQ(gBtlWork->boundsCallback.get(), &ClampBosZqBounds);
    // The start layout: the left pillar (level 7) walls off a player low on the middle one.
    s32 x = 0x1F000, y = 0x16800, z = -0x1000, floorZ = 77;
    // Height is negative upwards: -0x1000 is below the left pillar's top of -0x4000, so x 0x1F000
    // is pushed right to the wall at 0x1F600 and the floor is the middle top, -0x800. At z -0x4000
    // the same side is open and nothing is pushed.
    EXPECT_EQ(ClampBosZqBounds(&x, &y, &z, &floorZ), 1);
    EXPECT_EQ(x, 0x1F600);
    EXPECT_EQ(floorZ, -0x800);
    EXPECT_EQ(z, -0x1000) << "height is left alone";
    x = 0x1E000, z = -0x4000;
    EXPECT_EQ(ClampBosZqBounds(&x, &y, &z, &floorZ), 0);
    EXPECT_EQ(floorZ, -0x4000) << "on the left pillar's top";
    battle.End();
}

}  // namespace
