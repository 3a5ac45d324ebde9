// The all-map in the whole program, headless on make_test_cart's cartridge:
// opened over a room of floor 1, the cursor steps onto the next room (two
// directions at once do nothing), A opens its door panel with the card of the
// visited room beside it, B closes the panel, B again slides the map out and
// reopens the pause menu; START instead fades straight back to the field.
#include <gtest/gtest.h>

#include <string>

#include "btl_run.h"
#include "field_run.h"

namespace {

struct AllmapRun : FieldRun {
    ChildResult RunMap(const std::string& keys, const std::string& shots, int quit) {
        return Run("480x320", "10:room:10101,100:mode_allmap:0", keys, shots, quit,
                   {{"TAVRO_TRACE_MENUS", "1"}, {"TAVRO_TRACE_MODES", "1"}});
    }
};

TEST_F(AllmapRun, CursorPanelAndTwoBsBackToThePauseMenu) {
    ChildResult r = RunMap("195:UP+LEFT,200:UP,215:A,240:B,260:B,", "150,230", 330);
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectNoErrorLine(log, {"refused", "harness: no mode", "allmap: "});
    ExpectInOrder(log, {"trace: menus: allmap rooms 0x000006FF cursor 0", "trace: menus: allmap open arg 0",
                        "trace: menus: allmap state barslide", "trace: menus: allmap state intro",
                        "trace: menus: allmap state active", "trace: menus: allmap cursor room 0\n",
                        "trace: menus: allmap sound 101", "trace: menus: allmap cursor room 1\n",
                        "trace: menus: allmap prompt", "trace: menus: allmap sound 102",
                        "trace: menus: allmap panel open room 1 doors",
                        "trace: menus: allmap panel card dir 0 room 0 face 1", "trace: menus: allmap sound 104",
                        "trace: menus: allmap panel closed", "trace: menus: allmap sound 104",
                        "trace: menus: allmap bar titleout", "trace: menus: allmap bar barsout",
                        "trace: menus: allmap state fade", "trace: menus: allmap ReturnToMap 1",
                        "mode: Mode_MapFld arg 0"});
    EXPECT_EQ(log.find("allmap sound 101"), log.rfind("allmap sound 101")) << "one move only";
    // The highlight cycle: 40, 8, 8, 8, 15, 8, 8, 8 frames.
    EXPECT_NE(log.find("allmap highlight step 4"), std::string::npos);
    for (int frame : {150, 230}) {
        const Shot s = ReadShot(dir.path, frame);
        ASSERT_GT(s.w, 0) << frame;
        EXPECT_GE(DistinctColours(s, 0, s.w), 4u) << "frame " << frame;
    }
}

TEST_F(AllmapRun, StartFadesStraightBackToTheField) {
    ChildResult r = RunMap("200:START,", "", 280);
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectNoErrorLine(log, {"refused", "allmap: "});
    ExpectInOrder(log, {"trace: menus: allmap state active", "trace: menus: allmap sound 104",
                        "trace: menus: allmap state fade", "trace: menus: allmap ReturnToMap 0",
                        "mode: Mode_MapFld arg 0"});
    EXPECT_EQ(log.find("allmap bar titleout"), std::string::npos) << "no slide-out";
}

}  // namespace
