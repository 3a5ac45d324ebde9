// Story events in the whole program: the game started headless on the story
// cartridge at an event plays it, logs it and goes where the story leads.
#include <gtest/gtest.h>

#include "frame/dev_switches.h"
#include "story_run.h"
#include "temp_dir.h"

namespace {

// Event 0 plays to its end frame (A pages through its messages), grants the
// first event's friends, sleights and worlds, and requests world select; a
// picture mid-event shows it.
TEST(StoryRun, EventZeroPlaysGrantsAndGoesToWorldSelect) {
    TempDir dir;
    ChildOptions o = StoryRunOptions(dir.path, 0, StoryKeyTaps("A", 30, 400, 15), 700);
    o.env["TAVRO_SHOTS"] = "120";
    ChildResult r = RunChild(TavroPath(), o);
    ExpectCleanExit(r);
    ExpectInOrder(
        r.stderrText,
        {"story: event 0 start background text tracks 1", "harness: frame 2 mode Event",
         "story: event 0 spawn chara 0 track 0", "story: event 0 ends at frame 180", "story: event 0 friends 0x3",
         "story: event 0 stock 57", "story: event 0 stock 59", "story: event 0 stock 60", "story: event 0 worlds 0x200",
         "story: event 0 requests mode_worldselect 0", "story: worldselect 1 worlds, first visit 1"});
    ExpectNoErrorLine(r.stderrText, {"event:"});
    EXPECT_GT(ColoursIn(dir.File("shot_00120.bmp")), 4u) << "the event's picture";
}

// Start held 64 frames does not skip; 65 frames do.
TEST(StoryRun, StartHeldSixtyFiveFramesSkips) {
    struct Case {
        const char* keys;
        const char* line;
    } const kCases[] = {{"20-83:START", "story: event 0 ends at frame 180"},
                        {"20-84:START", "story: event 0 skipped at frame"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.keys);
        TempDir dir;
        std::string keys = std::string(c.keys) + "," + StoryKeyTaps("A", 90, 400, 15);
        ChildResult r = RunChild(TavroPath(), StoryRunOptions(dir.path, 0, keys, 700));
        ExpectCleanExit(r);
        EXPECT_NE(r.stderrText.find(c.line), std::string::npos) << r.stderrText;
        EXPECT_NE(r.stderrText.find("story: event 0 requests mode_worldselect 0"), std::string::npos);
        ExpectNoErrorLine(r.stderrText, {"event:"});
    }
}

// Event 1 chains event 2, whose exit starts the first tutorial battle, which runs.
TEST(StoryRun, EventOneChainsEventTwoIntoTheTutorialBattle) {
    TempDir dir;
    ChildResult r = RunChild(TavroPath(), StoryRunOptions(dir.path, 1, "", 900));
    ExpectCleanExit(r);
    ExpectInOrder(r.stderrText, {"story: event 1 requests Event 2", "story: event 2 start background text",
                                 "story: event 2 card kind 0", "story: event 2 requests mode_battle 178",
                                 "mode: mode_battle arg 178"});
    int battle = ModeEntryFrame(r.stderrText, "mode_battle");
    ASSERT_GT(battle, 0);
    EXPECT_LE(battle + 300, 900) << "the battle runs 300 frames";
    EXPECT_EQ(r.stderrText.find(" mode ", r.stderrText.find("mode mode_battle") + 16), std::string::npos)
        << "and stays in battle";
    ExpectNoErrorLine(r.stderrText, {"event:"});
}

// Event 77 shows a boss body from its boss track, signals it, and enters battle 152.
TEST(StoryRun, BossEventShowsItsBodyAndEntersItsBattle) {
    TempDir dir;
    ChildResult r = RunChild(TavroPath(), StoryRunOptions(dir.path, 77, "", 400));
    ExpectCleanExit(r);
    ExpectInOrder(r.stderrText,
                  {"story: event 77 start background none tracks 2", "story: event 77 boss chara 96 body task_bos_pc",
                   "story: boss signal 943", "story: event 77 ends at frame 180",
                   "story: event 77 requests mode_battle 152", "mode: mode_battle arg 152"});
    ExpectNoErrorLine(r.stderrText, {"event:"});
}

TEST(StoryRun, StorySwitchTakesAnEventIdAndOptionallyAFloorAndWorld) {
    struct Case {
        const char* value;
        int event, floor, world;
    } const kCases[] = {
        {"0", 0, -1, -1},         {"194", 194, -1, -1},    {"195", -1, -1, -1},     {"-1", -1, -1, -1},
        {"12x", -1, -1, -1},      {"", -1, -1, -1},        {"114:3:1", 114, 3, 1},  {"66:12:13", 66, 12, 13},
        {"66:13:1", -1, -1, -1},  {"66:3:0", -1, -1, -1},  {"66:3:14", -1, -1, -1}, {"66:3", -1, -1, -1},
        {"66:3:1:2", -1, -1, -1}, {"66:-3:1", -1, -1, -1}, {"66:3:", -1, -1, -1},   {"255:1:1", 255, 1, 1},
        {"255", -1, -1, -1},      {"254:1:1", -1, -1, -1},
    };
    for (const Case& c : kCases) {
        PortStorySwitch s = PortParseStorySwitch(c.value);
        EXPECT_EQ(s.event, c.event) << c.value;
        EXPECT_EQ(s.floor, c.floor) << c.value;
        EXPECT_EQ(s.world, c.world) << c.value;
    }
}

}  // namespace
