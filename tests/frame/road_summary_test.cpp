// The road's summary from its trace lines, on a small log.
#include <gtest/gtest.h>

#include "road_run.h"

namespace {

// Feeds short hand-made logs to SummariseRoad and compares the counts, then checks the line
// FormatRoadSummary makes from them. The first test mixes many kinds of line in one log, including
// near-duplicates that must not be counted twice. The second isolates the battle with argument
// 121, whose outcome depends on the line that follows it.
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
    // Battle 178 is followed by an event and 148 by the map, so both are won; 12 is followed by
    // the title and is lost.
    EXPECT_EQ(s.battlesWon, 2);
    EXPECT_EQ(s.battlesLost, 1) << "a battle that ends on the title";
    EXPECT_EQ(s.bossesBeaten, 1);
    EXPECT_EQ(s.roomsMade, 1);
    EXPECT_EQ(s.savesUsed, 1);
    EXPECT_EQ(s.eventsPlayed, 2);
    // The highest floor of the first story comes from the bot line at frame 600; the floor 1 at
    // frame 900 comes after that story's roll and counts for the second.
    EXPECT_EQ(s.floors[0], 2);
    EXPECT_EQ(s.floors[1], 1) << "the second story's own highest floor";
    EXPECT_EQ(s.frames, 900);
    EXPECT_EQ(s.errorLines, 1);
    // Two rolls start but only the first reaches its end screen, so this total is 1 while the
    // per-story counts below are 1 each.
    EXPECT_EQ(s.staffRolls, 1);
    // Only the two "start: soft reset" lines count; the staff roll and movie lines that also
    // mention a soft reset do not.
    EXPECT_EQ(s.softResets, 2) << "each reset once, whatever asked for it";
    EXPECT_EQ(s.firstStoryResets, 1);
    EXPECT_EQ(s.secondStoryResets, 0) << "the second story's roll has had no reset yet";
    EXPECT_EQ(s.firstStoryRolls, 1);
    EXPECT_EQ(s.secondStoryRolls, 1);
    // Taken from the last "mode:" line, not from the bot line at frame 900, which names
    // Mode_MapFld.
    EXPECT_EQ(s.lastMode, "mode_title");
    EXPECT_EQ(
        FormatRoadSummary(s),
        "road: frames 900 floors 2+1 rooms 1 battles 2 won 1 lost hundred foes 0 tries (0 won 0 gauge short 0 escaped "
        "0 lost) bosses 1 saves 1 events 2 staff rolls 1 (first 1 second 1) soft resets 2 (after the first story's "
        "roll 1, the second's 0) errors 1 last mode mode_title");
}

// The hundred-foes battle's tries, each by the event its end goes to (82
// the gauge full, 83 not, 84 run from) or the continue screen; a try
// played again through its event's question has no mode line between.
TEST(RoadSummary, CountsEachHundredFoesTryByItsResult) {
    struct Case {
        const char* what;
        std::string log;
        int won, lost;                                 // battles
        int triesWon, gaugeShort, escaped, triesLost;  // the hundred-foes battle's tries
    };
    const std::string battle = "mode: mode_battle arg 121\n";
    const auto event = [](int id) {
        return "story: event " + std::to_string(id) + " start background text tracks 1\n";
    };
    // The event line gives the try its result, and the request line after it leads into the next
    // battle line.
    const auto again = [&](int id) {
        return event(id) + "story: event " + std::to_string(id) + " requests mode_battle 121\n";
    };
    // A short or escaped try is neither a won nor a lost battle. In the last case the five tries
    // end in 83, 82, Continue, 83 and 84: one won, two short, one escaped, one lost, but only one
    // battle won and one lost. Battle 150 followed by event 83 is a plain win, as the event alone
    // does not make a try.
    const Case cases[] = {
        {"the gauge full", battle + event(82), 1, 0, 1, 0, 0, 0},
        {"the gauge not full", battle + event(83), 0, 0, 0, 1, 0, 0},
        {"run from", battle + event(84), 0, 0, 0, 0, 1, 0},
        {"lost", battle + "mode: Continue arg 0\n", 0, 1, 0, 0, 0, 1},
        {"another battle, then the same event", "mode: mode_battle arg 150\n" + event(83), 1, 0, 0, 0, 0, 0},
        {"played again",
         battle + again(83) + battle + again(82) + battle + "mode: Continue arg 0\n" + battle + again(83) + battle +
             event(84) + "story: event 84 requests the map\nmode: Mode_MapFld arg 0\n",
         1, 1, 1, 2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RoadSummary s = SummariseRoad(c.log);
        EXPECT_EQ(s.battlesWon, c.won);
        EXPECT_EQ(s.battlesLost, c.lost);
        EXPECT_EQ(s.hundredFoes.won, c.triesWon);
        EXPECT_EQ(s.hundredFoes.gaugeShort, c.gaugeShort);
        EXPECT_EQ(s.hundredFoes.escaped, c.escaped);
        EXPECT_EQ(s.hundredFoes.lost, c.triesLost);
    }
    // Index 5 is the "played again" case, so a case added before it must move this index; the 5
    // tries are 1 + 2 + 1 + 1.
    EXPECT_NE(FormatRoadSummary(SummariseRoad(cases[5].log))
                  .find(" battles 1 won 1 lost hundred foes 5 tries (1 won 2 gauge short 1 escaped 1 lost) "),
              std::string::npos);
}

}  // namespace
