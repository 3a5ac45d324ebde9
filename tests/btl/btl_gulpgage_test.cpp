// The acid gauge of battle 121: defeats fill it, 121 quiet frames start a
// blinking drain, and a full gauge wins once the field is clear, 100 frames
// after filling at the earliest.
#include <gtest/gtest.h>

#include <string>

#include "btl/btl_gulpgage.h"
#include "btl/btl_work.h"
#include "btl_fixture.h"

namespace {

// Runs the gauge that battle 121 itself creates: SetUp finds its task by descriptor in the actors
// pool and moves the battle to the idle phase, as the gauge does nothing in the start phase.
// Update plays one frame; a defeat reaches the gauge only as a flag in gBtlWork, which the gauge
// clears when it counts it. The tests write value, enemyCount and phase directly to get to an edge
// quickly.
struct Gulpgage : testing::Test {
    BattleStepper battle;
    Task* task = nullptr;
    GulpgageWork* gauge = nullptr;
    void SetUp() override {
        battle.Begin(BATTLE_HUNDRED_FOES);
        for (Task* t = static_cast<Task*>(ListPoolFirst(&BtlPool(BTL_POOL_ACTORS)->head)); t;
             t = static_cast<Task*>(ListPoolNext(&t->node)))
            if (t->desc.get() == &gTaskDescGulpgage) task = t;
        ASSERT_TRUE(task) << "battle 121 creates the gauge";
        gauge = static_cast<GulpgageWork*>(task->work.get());
        gBtlWork->phase = BTL_PHASE_IDLE;
    }
    void TearDown() override { battle.End(); }
    u8 Update(bool defeat = false) {
        if (defeat) gBtlWork->flags |= BTL_FLAG_ENEMY_DEFEATED;
        return gTaskDescGulpgage.update(gauge, task);
    }
};

TEST_F(Gulpgage, ThirteenDefeatsFillItAndEachFrameCountsOneDefeat) {
    // Each defeat is worth 20, so 12 make 240 and the next one passes 255.
    for (int i = 0; i < 12; i++) Update(true);
    EXPECT_EQ(gauge->value, 240);
    EXPECT_EQ(gauge->state, GULPGAGE_STATE_HOLD);
    EXPECT_FALSE(gBtlWork->flags & BTL_FLAG_ENEMY_DEFEATED) << "the gauge consumes the flag";
    Update(true);
    EXPECT_EQ(gauge->value, GULPGAGE_VALUE_FULL);
    EXPECT_EQ(gauge->state, GULPGAGE_STATE_FULL);
}

TEST_F(Gulpgage, FullOnlyAbove255) {
    const struct {
        s32 before, after;
        u32 state;
    } cases[] = {{235, 255, GULPGAGE_STATE_HOLD}, {236, 256, GULPGAGE_STATE_FULL}};
    for (const auto& c : cases) {
        // State, timer and value are set anew, so the second case does not depend on what the
        // first left.
        gauge->state = GULPGAGE_STATE_HOLD;
        gauge->timer = 5;
        gauge->value = c.before;
        Update(true);
        EXPECT_EQ(gauge->value, c.after) << c.before;
        EXPECT_EQ(gauge->state, c.state) << c.before;
    }
}

TEST_F(Gulpgage, QuietFramesDrainItBlinkingAndADefeatHoldsItAgain) {
    gauge->value = 100;
    Update(true);  // a defeat does not restart the hold
    for (int i = 0; i < 120; i++) Update();
    EXPECT_EQ(gauge->state, GULPGAGE_STATE_HOLD);
    Update();
    EXPECT_EQ(gauge->state, GULPGAGE_STATE_DRAIN);
    std::string blink;
    for (int i = 0; i < 16; i++) {
        Update();
        blink += gauge->visible ? '#' : '.';
    }
    EXPECT_EQ(blink, "####....####....");
    EXPECT_EQ(gauge->value, 120 - 4) << "one less every fourth frame";
    // The seventeenth draining frame still takes its one, and the defeat adds 20 in the same
    // update: 120 - 5 + 20 = 135.
    Update(true);
    EXPECT_EQ(gauge->state, GULPGAGE_STATE_HOLD);
    EXPECT_EQ(gauge->timer, 0);
    EXPECT_EQ(gauge->value, 120 - 5 + 20);
    Update();
    EXPECT_TRUE(gauge->visible);
}

TEST_F(Gulpgage, AFullGaugeWinsWhenTheFieldIsClearAfterAHundredFrames) {
    // 250 + 20 passes 255, so the defeat below fills the gauge. Victory is flagged while two
    // enemies remain, but the end of the battle waits.
    gauge->value = 250;
    gBtlWork->enemyCount = 2;
    Update(true);
    Update();
    EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_VICTORY);
    EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_BONUS_CONDITION);
    gBtlWork->enemyCount = 0;
    // One full frame has gone by already, so these bring the count to 99.
    for (int i = 0; i < 98; i++) Update();
    EXPECT_FALSE(gBtlWork->flags & BTL_FLAG_END_REQUESTED) << "not before 100 frames";
    gBtlWork->enemyCount = 1;
    for (int i = 0; i < 50; i++) Update();
    EXPECT_FALSE(gBtlWork->flags & BTL_FLAG_END_REQUESTED) << "enemies are still on the field";
    gBtlWork->enemyCount = 0;
    // The hundred frames are long over, so the first frame with a clear field requests the end.
    Update();
    EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_END_REQUESTED);
    gBtlWork->phase = BTL_PHASE_END;
    EXPECT_EQ(Update(), 0);
}

TEST_F(Gulpgage, NothingHappensDuringTheIntro) {
    // In this phase the gauge neither counts nor clears the flag, so the defeat stays pending.
    gBtlWork->phase = BTL_PHASE_START;
    Update(true);
    EXPECT_EQ(gauge->value, 0);
    EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_ENEMY_DEFEATED);
}

}  // namespace
