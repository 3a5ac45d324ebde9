// The escape gauge: 16 frames of pushing show it, 90 more fill it and leave
// the battle; letting go after it shows resets it, a shorter push keeps count.
#include <gtest/gtest.h>

#include "btl/btl_hud_tasks.h"
#include "btl/btl_work.h"
#include "btl_fixture.h"
#include "game_state.h"

namespace {

// Drives the escape gauge's update by hand, one call a frame, on a task made in the actors pool.
// SetUp opens battle 0 and keeps the task's work block; Run sets or clears the pushing flag before
// each update, because the gauge takes its input from gBtlWork. Results are read from the work
// block and from the flags the gauge raises in gBtlWork and gGameState.
struct Escape : testing::Test {
    BattleStepper battle;
    Task* task = nullptr;
    BtlEscapeWork* work = nullptr;
    void SetUp() override {
        battle.Begin(0);
        task = TaskCreate(BtlPool(BTL_POOL_ACTORS), &gTaskDescBtlEscape, nullptr);
        ASSERT_TRUE(task);
        work = static_cast<BtlEscapeWork*>(task->work.get());
    }
    void TearDown() override { battle.End(); }
    // Frames of the gauge's update, pushing or not; the last update's result.
    u8 Run(int frames, bool pushing) {
        u8 alive = 1;
        for (int i = 0; i < frames; i++) {
            if (pushing)
                gBtlWork->flags |= BTL_FLAG_PUSHING_EDGE;
            else
                gBtlWork->flags &= ~BTL_FLAG_PUSHING_EDGE;
            alive = gTaskDescBtlEscape.update(work, task);
        }
        return alive;
    }
    bool Escaped() const { return gBtlWork->flags & BTL_FLAG_ESCAPED; }
};

TEST_F(Escape, PushingSixteenThenNinetyFramesEscapes) {
    Run(16, true);
    EXPECT_FALSE(work->visible);
    Run(1, true);
    EXPECT_TRUE(work->visible);
    // With the frame that showed the gauge these make 89 steps; the ratio is taken before a
    // frame's own step, so it stands at 88.
    Run(88, true);
    EXPECT_FALSE(Escaped());
    EXPECT_EQ(work->progressRatio, 88 * 256 * 256 / BTL_ESCAPE_PROGRESS_MAX) << "the ratio before the frame's step";
    Run(1, true);
    EXPECT_TRUE(Escaped());
    EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_END_REQUESTED);
    EXPECT_TRUE(gGameState.flags & GAME_FLAG_BATTLE_NOT_WON);
    gBtlWork->flags |= BTL_FLAG_VICTORY;
    EXPECT_EQ(Run(1, true), 0) << "the gauge ends with the victory flag";
}

TEST_F(Escape, LettingGoAfterTheGaugeShowsStartsOverButAShortPushKeepsItsCount) {
    Run(10, true);
    Run(5, false);
    // 10 and 6 make 16 pushing frames; the 5 idle ones between neither add nor clear.
    Run(6, true);
    EXPECT_FALSE(work->visible);
    Run(1, true);
    EXPECT_TRUE(work->visible) << "the seventeenth frame of pushing, counted over the pause";
    Run(40, true);
    Run(1, false);
    EXPECT_FALSE(work->visible);
    EXPECT_EQ(work->progress, 0);
    EXPECT_EQ(work->timer, 0);
    // 105 frames are one short of a whole new 16 + 90, so nothing of the 57 earlier pushes is
    // left.
    Run(16 + 89, true);
    EXPECT_FALSE(Escaped());
    Run(1, true);
    EXPECT_TRUE(Escaped());
}

}  // namespace
