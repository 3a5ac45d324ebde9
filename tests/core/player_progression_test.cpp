/*
 * Checks the rules that change the player's progression record: levelling, capped stat gains,
 * experience, and the bit sets for stocks, card kinds and journal flags. The tests start from what
 * InitPlayerProgression sets up and compare raw fields as well as the query functions, so the bit
 * layout is fixed along with the behaviour. Stocks and journal flags keep a mark for new entries
 * beside the entry itself, and setting an entry again does not bring a cleared mark back.
 */
#include <gtest/gtest.h>

#include "gamestate_fixture.h"
#include "player_progression.h"

namespace {

PlayerProgression& P() { return gGameState.progression; }

// Progression bits as a new game has them before any card is obtained.
struct ProgressionTest : GameStateTest {
    void SetUp() override {
        GameStateTest::SetUp();
        InitPlayerProgression();
    }
};

// Level plus pending levels decides: 97 + 1 and 98 + 0 pass, while 98 + 1 = 99 is refused. nextExp
// grows by 3 times the square of the new level plus one, so reaching level 2 adds 3 * 3 * 3 = 27.
TEST_F(ProgressionTest, LevelUpCountsPendingLevels) {
    struct Case {
        u8 level, pending;
        u8 result, levelAfter, pendingAfter;
        u32 nextExpAfter;  // from 25
    } cases[] = {
        {1, 0, 1, 2, 1, 25 + 27},
        {97, 1, 1, 98, 2, 25 + 3 * 99 * 99},
        {98, 1, 0, 98, 1, 25},
        {98, 0, 1, 99, 1, 25 + 3 * 100 * 100},
    };
    // Static, because gBtlWork is left pointing at it when the test body returns.
    static BtlWork battle;
    battle = BtlWork{};
    gBtlWork = &battle;
    for (const Case& c : cases) {
        P().level = c.level;
        P().nextExp = 25;
        battle.pendingLevelUps = c.pending;
        EXPECT_EQ(LevelUp(), c.result) << int(c.level) << "+" << int(c.pending);
        EXPECT_EQ(P().level, c.levelAfter);
        EXPECT_EQ(battle.pendingLevelUps, c.pendingAfter);
        EXPECT_EQ(P().nextExp, c.nextExpAfter);
    }
}

TEST_F(ProgressionTest, LevelUpOutsideABattleCountsNoPendingLevels) {
    P().level = 98;
    EXPECT_EQ(LevelUp(), 1);
    EXPECT_EQ(LevelUp(), 0);
}

// The full gain is returned even when the cap swallows part of it: 550 + 15 stops at 560 and still
// reports 15.
TEST_F(ProgressionTest, StatGainsAreCappedButReportTheRuleAmount) {
    struct Case {
        s16* stat;
        s32 (*raise)();
        s16 before, after;
        s32 gain;
    } cases[] = {
        {&P().maxHp, LevelUpMaxHp, 550, 560, 15},
        {&P().maxHp, LevelUpMaxHp, 560, 560, 15},
        {&P().cp, LevelUpCp, 9990, 9999, 25},
        {&P().cp, LevelUpCp, 32760, -32751, 25},  // the signed 16-bit sum wraps below the cap
        {&P().dp, LevelUpDp, 998, 999, 2},
        {&P().ap, LevelUpAp, 10, 11, 1},
    };
    for (const Case& c : cases) {
        *c.stat = c.before;
        EXPECT_EQ(c.raise(), c.gain) << c.before;
        EXPECT_EQ(*c.stat, c.after) << c.before;
    }
}

TEST_F(ProgressionTest, ExperienceAndEnemyStats) {
    P().exp = 0xFFFFFFF0u;
    P().nextExp = 0xFFFFFFFFu;
    EXPECT_EQ(CanLevelUp(), 0);
    AddExp(0x20);
    EXPECT_EQ(P().exp, 0x10u);  // 32-bit wrap
    P().nextExp = 0x10;
    // Experience equal to nextExp is already enough.
    EXPECT_EQ(CanLevelUp(), 1);

    ASSERT_NE(GetEnemyBaseStats(0), nullptr);
    EXPECT_EQ(GetEnemyBaseStats(0)->hp, 33);
    EXPECT_EQ(GetEnemyBaseStats(40)->exp, 313);
    EXPECT_EQ(GetEnemyBaseStats(53)->attack, 3);
    EXPECT_EQ(GetEnemyBaseStats(54), nullptr);
}

TEST_F(ProgressionTest, StockBits) {
    // The first word holds stocks 0 to 30, so stock 31 is bit 0 of the second word and stock 94
    // its last bit, 94 - 31 = 63.
    LearnStock(31);
    EXPECT_EQ(P().learnedStocks2, 1u);
    EXPECT_EQ(P().newStocks2, 1u);
    LearnStock(30);
    EXPECT_EQ(P().learnedStocks, u64(1) << 30);
    EXPECT_TRUE(IsStockLearned(30));
    EXPECT_TRUE(IsStockNew(30));
    LearnStock(94);
    EXPECT_EQ(P().learnedStocks2 >> 63, 1u);

    ClearStockNew(30);
    LearnStock(30);  // already learned: the new mark stays clear
    EXPECT_FALSE(IsStockNew(30));

    LearnStock(95);  // past the last stock: nothing
    EXPECT_FALSE(IsStockLearned(95));

    LearnStock(STOCK_ALL);
    EXPECT_EQ(P().learnedStocks, ~u64(0));
    EXPECT_EQ(P().learnedStocks2, ~u64(0));
    EXPECT_FALSE(IsStockNew(5));
    ClearStockNew(STOCK_ALL);
    EXPECT_EQ(P().newStocks | P().newStocks2, 0u);

    gGameState.linkLearnedStocks2 = 4;
    gGameState.linkPartnerLearnedStocks = 8;
    // 33 - 31 = 2, and bit 2 of the second word is the value 4 set above.
    EXPECT_TRUE(IsLinkStockLearned(33));
    EXPECT_TRUE(IsLinkPartnerStockLearned(3));
    EXPECT_FALSE(IsLinkPartnerStockLearned(33));
}

TEST_F(ProgressionTest, CardKindBits) {
    SetCardKindObtained(70);
    EXPECT_EQ(P().obtainedCardKinds, u64(1) << 6);
    EXPECT_TRUE(IsCardKindObtained(6));
    SetCardKindObtained(CARD_KIND_OBTAINED_ALL);
    EXPECT_EQ(P().obtainedCardKinds, ~u64(0));
}

TEST_F(ProgressionTest, JournalFlags) {
    SetPipwickFlag(100);
    // 100 = 64 + 36, so the flag is bit 36 of word 1; its new mark sits four words later, in word
    // 5.
    EXPECT_EQ(P().pipwickFlags[1], u64(1) << 36);
    EXPECT_EQ(P().pipwickFlags[5], u64(1) << 36);
    ClearPipwickFlagNew(100);
    SetPipwickFlag(100);
    EXPECT_TRUE(IsPipwickFlagSet(100));
    EXPECT_FALSE(IsPipwickFlagNew(100));

    // 300 / 64 is 4, so an unchecked index would land among the new marks.
    SetPipwickFlag(300);  // no such flag: the new words stay untouched
    EXPECT_EQ(P().pipwickFlags[4] | P().pipwickFlags[6] | P().pipwickFlags[7], 0u);

    SetPipwickFlag(PIPWICK_FLAG_ALL);
    for (int i = 0; i < 8; i++) EXPECT_EQ(P().pipwickFlags[i], ~u64(0));
    ClearPipwickFlagNew(PIPWICK_FLAG_ALL);
    for (int i = 0; i < 8; i++) EXPECT_EQ(P().pipwickFlags[i], i < 4 ? ~u64(0) : 0u);
}

}  // namespace
