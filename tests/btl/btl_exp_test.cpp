// The EXP counter: the digits' layout, gains that accumulate while shown,
// the next-level amount and the level-up, and nothing to reach at level 99.
#include <gtest/gtest.h>

#include <vector>

#include "btl/btl_hud_tasks.h"
#include "btl/btl_work.h"
#include "btl_fixture.h"
#include "game_state.h"

namespace {

// Feeds the EXP counter by changing gGameState.progression between direct calls of its update,
// then reads back what it shows. Digits recovers each place by comparing the frame pointer in the
// work block with the art of the ten digits, and Shown folds the places into one number. The
// counter reacts to differences, so Begin has to store level, EXP and next-level EXP before it
// creates the task.
struct ExpCounter : testing::Test {
    BattleStepper battle;
    Task* task = nullptr;
    BtlExpWork* work = nullptr;
    void Begin(u8 level, u32 exp, u32 nextExp) {
        battle.Begin(0);
        gGameState.progression.level = level;
        gGameState.progression.exp = exp;
        gGameState.progression.nextExp = nextExp;
        // Creation takes the starting values: the level test below raises the level before the
        // first update and still gets a level-up.
        task = TaskCreate(BtlPool(BTL_POOL_HUD), &gTaskDescBtlExp, nullptr);
        ASSERT_TRUE(task);
        work = static_cast<BtlExpWork*>(task->work.get());
    }
    void TearDown() override {
        if (gBtlWork) battle.End();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; i++) gTaskDescBtlExp.update(work, task);
    }
    // The digit shown in each place (-1 blank) from the digit frames.
    std::vector<int> Digits() const {
        std::vector<int> d;
        for (int i = 0; i < BTL_EXP_PLACES; i++) {
            int v = -1;
            for (u8 k = 0; k < 10; k++)
                if (work->gfx2[i].get() && work->gfx2[i].get() == GetExpDigitGfx(k, 0)) v = k;
            d.push_back(v);
        }
        return d;
    }
    int Shown() const {
        // A blank counts as 0 here, so only Digits can tell a blank place from a leading zero.
        int v = 0;
        for (int d : Digits()) v = v * 10 + (d < 0 ? 0 : d);
        return v;
    }
};

TEST_F(ExpCounter, DigitLayout) {
    Begin(1, 0, 100);
    struct Case {
        u32 value;
        std::vector<int> digits;
    };
    // 123456 has more digits than there are places and shows as 99999.
    const std::vector<Case> cases = {
        {0, {-1, -1, -1, -1, 0}}, {7, {-1, -1, -1, -1, 7}}, {305, {-1, -1, 3, 0, 5}},
        {10000, {1, 0, 0, 0, 0}}, {99999, {9, 9, 9, 9, 9}}, {123456, {9, 9, 9, 9, 9}},
    };
    for (const Case& c : cases) {
        BtlExpSetNumber(work, c.value);
        EXPECT_EQ(Digits(), c.digits) << c.value;
        EXPECT_NE(work->gfx2[BTL_EXP_PLACES].get(), nullptr) << "the suffix follows the digits";
    }
}

TEST_F(ExpCounter, GainsWithinTheShowingTimeAccumulateThenTheNextLevelShows) {
    Begin(5, 1000, 1500);
    Run(3);
    EXPECT_EQ(work->state, BTL_EXP_STATE_HIDDEN);
    gGameState.progression.exp += 30;
    Run(1);
    EXPECT_EQ(work->state, BTL_EXP_STATE_GAIN);
    EXPECT_EQ(Shown(), 30);
    Run(40);
    gGameState.progression.exp += 30;
    Run(1);
    EXPECT_EQ(Shown(), 60);
    // The second gain restarts the wait: 60 frames from it, not from the first gain 41 frames
    // earlier, bring the next-level amount.
    Run(59);
    EXPECT_EQ(work->state, BTL_EXP_STATE_GAIN);
    Run(1);
    EXPECT_EQ(work->state, BTL_EXP_STATE_NEXT_LEVEL);
    EXPECT_EQ(Shown(), 1500 - 1060);
    Run(100);
    EXPECT_EQ(work->state, BTL_EXP_STATE_NEXT_LEVEL);
    Run(1);
    EXPECT_EQ(work->state, BTL_EXP_STATE_HIDDEN);
    gGameState.progression.exp += 5;
    Run(1);
    EXPECT_EQ(Shown(), 5) << "a new gain starts from nothing";
}

TEST_F(ExpCounter, ALevelUpShowsTheLevelAndAtNinetyNineNothingFollows) {
    // 10 becomes 11 and goes on to the next-level amount; 98 becomes 99 and hides. Each round ends
    // its own battle before the next Begin; the last one is left to TearDown.
    for (u8 level : {10, 98}) {
        Begin(level, 100, 200);
        gGameState.progression.level = u8(level + 1);
        Run(1);
        EXPECT_EQ(work->state, BTL_EXP_STATE_LEVEL_UP);
        EXPECT_EQ(Shown(), level + 1);
        Run(100);
        EXPECT_EQ(work->state, BTL_EXP_STATE_LEVEL_UP);
        Run(1);
        EXPECT_EQ(work->state, level + 1 >= 99 ? BTL_EXP_STATE_HIDDEN : BTL_EXP_STATE_NEXT_LEVEL) << int(level);
        battle.End();
    }
    Begin(99, 100, 200);
    gGameState.progression.exp += 50;
    // One frame shows the gain and 60 more use up its time.
    Run(61);
    EXPECT_EQ(work->state, BTL_EXP_STATE_HIDDEN) << "no next-level amount at 99";
}

TEST_F(ExpCounter, EndsWhenTheFieldIsHidden) {
    Begin(1, 0, 100);
    EXPECT_EQ(gTaskDescBtlExp.update(work, task), 1);
    gBtlWork->flags |= BTL_FLAG_FIELD_HIDDEN;
    EXPECT_EQ(gTaskDescBtlExp.update(work, task), 0);
}

}  // namespace
