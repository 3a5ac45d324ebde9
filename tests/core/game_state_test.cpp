/*
 * Checks the state a new game starts from, for the plain reset and for the two story setups, and
 * then the play clock and the random seed. The tests work on the global game state, so each one
 * writes the fields it depends on before the call it examines. Flags are often compared as whole
 * words, which also catches a bit that should not be set.
 */
#include <gtest/gtest.h>

#include "gamestate_fixture.h"

namespace {

TEST_F(GameStateTest, ResetGivesNewGameValues) {
    const GameState& g = gGameState;
    EXPECT_EQ(g.progression.level, 1);
    EXPECT_EQ(g.progression.maxHp, 80);
    EXPECT_EQ(g.hp, 80);
    EXPECT_EQ(g.progression.cp, 275);
    EXPECT_EQ(g.progression.dp, 8);
    EXPECT_EQ(g.progression.ap, 10);
    EXPECT_EQ(g.progression.nextExp, 25u);
    EXPECT_EQ(g.availableWorlds, 0xFFFF);
    EXPECT_EQ(g.world, 4);
    EXPECT_EQ(g.battleStage, 1);
    EXPECT_EQ(g.fieldAngle, 45);
    EXPECT_EQ(g.mapMenuCursor, 255);
    EXPECT_EQ(g.flags, 0u);
    // The first story's floors reset builds the starter deck.
    EXPECT_EQ(GetDeckCardCount(0), 15);
}

// Both fields get different non-zero values first, so that keeping one and clearing the other can
// be told apart.
TEST_F(GameStateTest, ResetKeepsSavedFriendFlagsOnlyThroughProgressionInit) {
    gGameState.progression.savedFriendFlags = 0x55;
    gGameState.progression.friendFlags = 0x66;
    InitPlayerProgression();
    EXPECT_EQ(gGameState.progression.savedFriendFlags, 0x55);
    EXPECT_EQ(gGameState.progression.friendFlags, 0);
}

TEST_F(GameStateTest, DeveloperSwitchStartsTheSecondStory) {
    gDebugFlags = DEBUG_FLAG_DORRAN_START | DEBUG_FLAG_CLEAR_ON_RESET | 1;
    InitCardCollection();
    ResetGameState();
    EXPECT_EQ(gGameState.flags, u32(GAME_FLAG_DORRAN | GAME_FLAG_KELDAN_CLEAR));
    EXPECT_EQ(CountCollectionCards(), 0);  // no first-story decks
    // The start switch outlives the reset, while the clear request and the extra low bit are gone.
    EXPECT_EQ(gDebugFlags, u32(DEBUG_FLAG_DORRAN_START));
}

TEST_F(GameStateTest, KeldanNewGame) {
    // Set beforehand so that the check below proves the setup clears it.
    gGameState.flags |= GAME_FLAG_DORRAN;
    SetupKeldanNewGame();
    EXPECT_EQ(gGameState.progression.friendFlags, 3);
    EXPECT_FALSE(gGameState.flags & GAME_FLAG_DORRAN);
    for (u32 f = 17; f <= 22; f++) EXPECT_TRUE(IsPipwickFlagSet(f)) << f;
    EXPECT_FALSE(IsPipwickFlagSet(16));
    EXPECT_EQ(gGameState.floor, 0);
    EXPECT_EQ(gGameState.floors[0].world, 10);
}

TEST_F(GameStateTest, DorranNewGame) {
    SetupDorranNewGame();
    EXPECT_EQ(gGameState.flags, u32(GAME_FLAG_DORRAN | GAME_FLAG_DARK_POINTS_LOCKED));
    // 0xE7FF has bits 11 and 12 clear and the other bits of the halfword set.
    EXPECT_EQ(gGameState.progression.tutorialFlags, 0xE7FF);
    EXPECT_EQ(gGameState.progression.friendFlags, 0x0080);
    for (u32 f : {0u, 17u, 21u, 22u, 237u, 239u, 243u}) EXPECT_TRUE(IsPipwickFlagNew(f)) << f;
    EXPECT_EQ(GetDeckCardCount(0), 30);  // world 0 builds fixed deck 11
    EXPECT_EQ(gGameState.floors[0].world, 0);
}

TEST_F(GameStateTest, PlayTimeCountsWholeSecondsAndStops) {
    struct Case {
        // A second is added when the frame counter is a multiple of 60, frame 0 included. The
        // clock stops at 359999, which is 99:59:59.
        u32 frame, before, after;
    } cases[] = {{0, 0, 1}, {59, 5, 5}, {120, 5, 6}, {60, 359998, 359999}, {60, 359999, 359999}};
    for (const Case& c : cases) {
        gFrameCounter = c.frame;
        gGameState.playTime = c.before;
        UpdatePlayTime();
        EXPECT_EQ(gGameState.playTime, c.after) << c.frame << " " << c.before;
    }
}

TEST_F(GameStateTest, FieldResumeReusesTheKeptSeed) {
    gGameState.randomSeed = 1234;
    RequestFieldResume();
    SeedGameRandom();
    EXPECT_EQ(gGameState.randomSeed, 1234u);
    u16 first = GetRandom();
    // The resume request is not used up by one call: seeding again restarts the same sequence.
    SeedGameRandom();
    EXPECT_EQ(GetRandom(), first);  // same seed, same sequence

    ClearFieldResume();
    SeedGameRandom();
    // Just the range is checked, since a fresh seed could happen to equal the old one.
    EXPECT_LE(gGameState.randomSeed, 0x7FFFu);
}

}  // namespace
