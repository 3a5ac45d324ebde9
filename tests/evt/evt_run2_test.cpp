// Story events in the whole program with their messages: the question events
// answered by scripted keys, and a picture of an open window.
#include <gtest/gtest.h>

#include <set>

#include "story_run.h"
#include "temp_dir.h"

namespace {

// Event 68 asks; B (after A shows the choice) is no: the event ends at once
// and the game leaves for the field without advancing the floor story.
TEST(StoryRun, EventSixtyEightAnsweredNoLeavesForTheField) {
    TempDir dir;
    ChildResult r = RunChild(TavroPath(), StoryRunOptions(dir.path, 68, "80:A,95:B", 400));
    ExpectCleanExit(r);
    ExpectInOrder(r.stderrText, {"story: event 68 message 0 portrait 1 position 1", "story: event 68 answer no",
                                 "story: event 68 skipped at frame 20", "story: event 68 requests the map\n",
                                 "mode: Mode_MapFld"});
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
