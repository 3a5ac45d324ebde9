// Story events in the whole program with their messages: the question events
// answered by scripted keys, and a picture of an open window.
#include <gtest/gtest.h>

#include <vector>

#include "story_run.h"
#include "temp_dir.h"

namespace {

// Event 68 asks; B (after A shows the choice) is no: the event ends at once
// and the game leaves for the field without advancing the floor story.
TEST(StoryRun, EventSixtyEightAnsweredNoLeavesForTheField) {
    TempDir dir;
    ChildResult r = RunChild(TavroPath(), StoryRunOptions(dir.path, 68, "80:A,95:B", 400));
    ExpectCleanExit(r);
    ExpectInOrder(r.stderrText,
                  {"story: event 68 message 0 portrait 1 position 1", "story: event 68 answer no",
                   "story: event 68 skipped at frame 20", "story: event 68 requests the map\n", "mode: Mode_MapF"});
    EXPECT_EQ(r.stderrText.find("story advanced"), std::string::npos);
    ExpectNoErrorLine(r.stderrText, {"event:"});
}

// Event 83 answered Up, A is yes: battle 121 at stage 5.
TEST(StoryRun, EventEightyThreeAnsweredYesEntersItsBattle) {
    TempDir dir;
    ChildResult r = RunChild(TavroPath(), StoryRunOptions(dir.path, 83, "80:A,95:UP,110:A", 600));
    ExpectCleanExit(r);
    ExpectInOrder(r.stderrText, {"story: event 83 message 0 portrait 1 position 1", "story: event 83 answer yes",
                                 "story: event 83 ends at frame 180", "story: event 83 requests mode_battle 121",
                                 "mode: mode_battle arg 121"});
    ExpectNoErrorLine(r.stderrText, {"event:"});
}

}  // namespace

namespace {

// The developer list preset to event 0: A plays it with its cues, its
// narration and a portrait message typed and paged, then the list returns
// without grants.
TEST(StoryRun, EventListPlaysEventZeroWithItsMessagesAndReturns) {
    TempDir dir;
    ChildOptions o = StoryRunOptions(dir.path, 0, StoryKeyTaps("A", 10, 250, 15), 520);
    o.env.erase("TAVRO_STORY");
    o.env["TAVRO_EVENT"] = "0:0";
    o.env["TAVRO_SHOTS"] = "150";
    ChildResult r = RunChild(TavroPath(), o);
    ExpectCleanExit(r);
    ExpectInOrder(
        r.stderrText,
        {"mode: mode_eventselect", "story: event 0 start background text", "story: event 0 cue song 5 frame 0",
         "story: event 0 message 0 portrait 62 position 1", "story: event 0 cue song 302 frame 30",
         "story: event 0 message 1 portrait 0 position 0", "story: event 0 message 2 portrait 0 position 4",
         "story: event 0 ends at frame 180", "mode: mode_eventselect"});
    EXPECT_EQ(r.stderrText.find("story: event 0 friends"), std::string::npos) << "no grants";
    ExpectNoErrorLine(r.stderrText, {"event:"});
    // The window's colours (the event's picture is grey) on the left of the top rows; the portrait is right.
    int w = 0, h = 0;
    std::vector<uint32_t> px = LoadShot(dir.File("shot_00150.bmp"), &w, &h);
    int coloured = 0;
    for (int y = 0; y < h / 4; y++)
        for (int x = 0; x < w / 3; x++) {
            uint32_t p = px[size_t(y) * w + x];
            coloured += ((p >> 16) & 0xFF) != ((p >> 8) & 0xFF) || ((p >> 8) & 0xFF) != (p & 0xFF);
        }
    EXPECT_GT(coloured, w * h / 100) << "the open window";
}

}  // namespace
