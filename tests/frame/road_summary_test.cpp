// The road's summary from its trace lines, on a small log.
#include <gtest/gtest.h>

#include "road_run.h"

namespace {

TEST(RoadSummary, CountsFromTheTraceLines) {
    const std::string log =
        "mode: mode_battle arg 178\n"
        "story: event 3 start background text tracks 1\n"
        "trace: floor room 1 made: type 5 name 5 value 1 enemies 2\n"
        "bot: frame 300 mode Mode_MapFld cards 2 floor 0 room 1 story 0 level 1 hp 80\n"
        "mode: mode_battle arg 148\n"
        "mode: Mode_MapFld arg 0\n"
        "trace: field save written: file slot 0 floor 1 world 2 level 3\n"
        "mode: mode_battle arg 12\n"
        "mode: mode_title arg 0\n"
        "anim: graphics 13107 of table 09F7AE90 is missing\n"
        "bot: frame 600 mode mode_title cards 2 floor 2 room 0 story 0 level 3 hp -1\n"
        "story: staff roll starts (first story)\n"
        "story: staff roll end screen closed at music frame 900\n"
        "story: staff roll soft reset\n"
        "start: soft reset\n"
        "story: movie 4 soft reset at frame 20\n"
        "story: movie 4 soft reset\n"
        "start: soft reset\n"
        "story: event 147 start background none tracks 0\n"
        "bot: frame 900 mode Mode_MapFld cards 2 floor 1 room 0 story 0 level 1 hp 80\n"
        "story: staff roll starts (second story)\n";
    const RoadSummary s = SummariseRoad(log);
    EXPECT_EQ(s.battlesWon, 2);
    EXPECT_EQ(s.battlesLost, 1) << "a battle that ends on the title";
    EXPECT_EQ(s.bossesBeaten, 1);
    EXPECT_EQ(s.roomsMade, 1);
    EXPECT_EQ(s.savesUsed, 1);
    EXPECT_EQ(s.eventsPlayed, 2);
    EXPECT_EQ(s.floors[0], 2);
    EXPECT_EQ(s.floors[1], 1) << "the second story's own highest floor";
    EXPECT_EQ(s.frames, 900);
    EXPECT_EQ(s.errorLines, 1);
    EXPECT_EQ(s.staffRolls, 1);
    EXPECT_EQ(s.softResets, 2) << "each reset once, whatever asked for it";
    EXPECT_EQ(s.firstStoryResets, 1);
    EXPECT_EQ(s.secondStoryResets, 0) << "the second story's roll has had no reset yet";
    EXPECT_EQ(s.firstStoryRolls, 1);
    EXPECT_EQ(s.secondStoryRolls, 1);
    EXPECT_EQ(s.lastMode, "mode_title");
    EXPECT_EQ(
        FormatRoadSummary(s),
        "road: frames 900 floors 2+1 rooms 1 battles 2 won 1 lost bosses 1 saves 1 events 2 staff rolls 1 (first 1 "
        "second 1) soft resets 2 (after the first story's roll 1, the second's 0) errors 1 last mode mode_title");
}

// The hundred-foes battle played again: its end goes to an event, whose
// question starts the battle anew, with no mode line between; a lost try
// goes to the continue screen.
TEST(RoadSummary, CountsEachTryOfABattlePlayedAgainThroughItsEvent) {
    const std::string log =
        "mode: mode_battle arg 121\n"
        "story: event 83 start background text tracks 1\n"
        "story: event 83 requests mode_battle 121\n"
        "mode: mode_battle arg 121\n"
        "story: event 82 start background text tracks 1\n"
        "story: event 82 requests mode_battle 121\n"
        "mode: mode_battle arg 121\n"
        "mode: Continue arg 0\n"
        "mode: mode_battle arg 121\n"
        "story: event 83 start background text tracks 1\n"
        "story: event 83 requests the map\n"
        "mode: Mode_MapFld arg 0\n";
    const RoadSummary s = SummariseRoad(log);
    EXPECT_EQ(s.battlesWon, 3);
    EXPECT_EQ(s.battlesLost, 1);
    EXPECT_EQ(s.bossesBeaten, 0);
}

}  // namespace
