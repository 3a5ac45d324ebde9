// The pause overlay: Start toggles the pause once the fight has begun (never
// during the intro), the battle frame stops, the fade holds and the banner's
// halves meet in the middle.
#include <gtest/gtest.h>

#include "btl/btl_hud_tasks.h"
#include "btl/btl_work.h"
#include "btl_cards.h"
#include "btl_fixture.h"
#include "fade.h"
#include "frame_wait.h"
#include "gba/io_reg.h"

namespace {

// Plays a battle frame by frame with scripted keys and watches the pause work beside the battle
// and fade state. Frame() feeds the keys before it steps, so that step already sees them. Work()
// gives the first pause task's data, or null if the pool is empty.
struct Pause : testing::Test {
    BattleStepper battle;
    void TearDown() override {
        if (gBtlWork) battle.End();
    }
    void Frame(u16 keys) {
        FeedKeys(keys);
        battle.Step();
    }
    BtlPauseWork* Work() {
        Task* t = static_cast<Task*>(ListPoolFirst(&BtlPool(BTL_POOL_PAUSE)->head));
        return t ? static_cast<BtlPauseWork*>(t->work.get()) : nullptr;
    }
};

TEST_F(Pause, StartTogglesThePauseOnlyAfterTheIntro) {
    battle.withFades = true;
    battle.Begin(0);
    ASSERT_TRUE(Work());
    // Start is down on every odd frame only, which makes ten separate presses.
    for (int i = 0; i < 20; i++) {
        Frame(i % 2 ? START_BUTTON : 0);
        EXPECT_FALSE(gBtlWork->paused) << "frame " << i << " of the intro";
    }
    RunFramesWhile([] { return gBtlWork->phase == BTL_PHASE_START; }, [&] { Frame(0); }, 600,
                   "in the battle's start phase");

    // A running fade gives the pause something to hold: its amount must not change over the 30
    // paused frames.
    FadeStartOut(FADE_MODE_BLACK, 40);
    Frame(0);
    Frame(START_BUTTON);
    ASSERT_TRUE(gBtlWork->paused);
    u32 amount = gFadeWork->amount;
    s32 phaseStep = gBtlWork->phaseStep;
    u32 flags = u32(gBtlWork->flags);
    s32 lastGap = Work()->x2 - Work()->x;
    for (int i = 0; i < 30; i++) {
        Frame(0);
        s32 gap = Work()->x2 - Work()->x;
        // The gap may stand still but never widen while the halves close in.
        EXPECT_LE(gap, lastGap);
        lastGap = gap;
    }
    EXPECT_EQ(Work()->x, 120 << 8) << "the halves meet in the middle";
    EXPECT_EQ(Work()->x2, 120 << 8);
    EXPECT_EQ(gBtlWork->phaseStep, phaseStep);
    EXPECT_EQ(u32(gBtlWork->flags), flags) << "nothing but the pause pool runs";
    EXPECT_EQ(gFadeWork->amount, amount) << "the fade holds";

    // Start has to be up for a frame before it can count as a new press.
    Frame(0);
    Frame(START_BUTTON);
    EXPECT_FALSE(gBtlWork->paused);
    EXPECT_FALSE(Work()->visible);
    Frame(0);
    EXPECT_GT(gFadeWork->amount, amount) << "the fade goes on";
}

}  // namespace
