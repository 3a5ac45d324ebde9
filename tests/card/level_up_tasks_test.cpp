// The level-up screen's small tasks: the rising logo over a character and the
// sleight information window, each created with its own arguments.
#include <gtest/gtest.h>

#include <algorithm>

#include "btl/btl_work.h"
#include "btl_fixture.h"
#include "btl_recorders.h"
#include "card/level_up.h"
#include "game_state.h"
#include "player_progression.h"

namespace {

struct LevelUpTasks : testing::Test {
    BattleStepper battle;
    TaskPool pool{};
    void SetUp() override {
        battle.Begin(0);
        TaskPoolInit(&pool, 2);
    }
    void TearDown() override {
        TaskPoolDestroy(&pool);
        battle.End();
    }
};

// It rises at 2.5 px a frame, slowing by 25/256 px each frame, plays its
// sound once and ends after 60 frames.
TEST_F(LevelUpTasks, TheRisingLogoRisesSlowsAndEndsAfterSixtyFrames) {
    SoundRecorder sounds;
    const LevelUpEffectArgs args = {100 << 8, 120 << 8, 0, nullptr, nullptr, nullptr};
    Task* t = TaskCreate(&pool, &gTaskDescLvupLogo, &args);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(std::count(sounds.songs.begin(), sounds.songs.end(), 570), 1);
    const LevelUpEffectWork* w = static_cast<LevelUpEffectWork*>(t->work.get());
    s32 y = 120 << 8, vy = -640;
    int frames = 0;
    while (IsTaskActive(t) && frames < 100) {
        TaskPoolUpdate(&pool);
        frames++;
        y += vy;
        vy += 25;
        if (IsTaskActive(t)) {
            EXPECT_EQ(w->y[0], y) << frames;
        }
    }
    EXPECT_EQ(frames, 60);
}

// Milestone m learns its sleight at once (milestones up to 10), rises from
// y 188 to 108 over 16 frames, then plays the message sound and waits for its
// flag; it raises the milestone when it goes.
TEST_F(LevelUpTasks, TheSleightInformationLearnsRisesWaitsAndAdvancesTheMilestone) {
    struct Case {
        u16 milestone;
        s32 stock;  // -1: none learned
    } const cases[] = {{0, 0}, {2, 4}, {6, 36}, {10, 32}, {11, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.milestone);
        gGameState.progression.learnedStocks = 0;
        gGameState.progression.learnedStocks2 = 0;
        gGameState.progression.levelMilestone = c.milestone;
        static u8 active;
        active = 1;
        const StatIncreaseDisplayArgs args = {&active, 0};
        SoundRecorder sounds;
        Task* t = TaskCreate(&pool, &gTaskDescStockInfo, &args);
        ASSERT_NE(t, nullptr);
        if (c.stock >= 0) {
            EXPECT_TRUE(IsStockLearned(u32(c.stock)));
        } else {
            EXPECT_EQ(gGameState.progression.learnedStocks | gGameState.progression.learnedStocks2, 0u);
        }
        const StockInfoWork* w = static_cast<StockInfoWork*>(t->work.get());
        EXPECT_EQ(w->x, 76 << 8);
        EXPECT_EQ(w->y, 188 << 8);
        for (int f = 0; f < 15; f++) TaskPoolUpdate(&pool);
        EXPECT_GT(w->y, 108 << 8);
        EXPECT_EQ(std::count(sounds.songs.begin(), sounds.songs.end(), 202), 0);
        TaskPoolUpdate(&pool);
        EXPECT_EQ(w->y, 108 << 8);
        EXPECT_EQ(std::count(sounds.songs.begin(), sounds.songs.end(), 202), 1);
        for (int f = 0; f < 30; f++) TaskPoolUpdate(&pool);
        EXPECT_TRUE(IsTaskActive(t)) << "waits while its flag is set";
        active = 0;
        TaskPoolUpdate(&pool);
        EXPECT_FALSE(IsTaskActive(t));
        EXPECT_EQ(gGameState.progression.levelMilestone, c.milestone + 1);
    }
}

}  // namespace
