// The halls in the whole program, headless on make_test_cart's cartridge with
// the field trace on: the first story's exit hall of floor 11 is left by its
// upward stair with scripted keys into floor 12's entrance hall, which
// "roomtransition" leaves for the world's first room; then the "castle"
// command starts a new game in floor 0's entrance hall.
#include <gtest/gtest.h>

#include <string>

#include "btl_run.h"
#include "field_run.h"

namespace {

TEST_F(FieldRun, TheExitHallsStairLeadsToTheNextFloorsEntranceHall) {
    // The hall's own point is 64 pixels left of its upward stair: walk right.
    ChildResult r = Run("480x320", "10:room:30011,400:roomtransition,500:castle", "60-160:RIGHT,", "50,390,470,570",
                        580);
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectNoErrorLine(log, {"refused", "harness: no mode", "malformed", "does not decode", "unreadable", "lacks"});
    ExpectInOrder(log, {
                           "harness: room fixture actor=keldan mode=3 world=1 floor=11 room=253",
                           "mode: Mode_MapFix arg 0",
                           "trace: field hall built: floor 11 room 253 record 2 side 5 spawn (384, 320)",
                           "trace: field hall state main",
                           "trace: field stair stepped on: next floor",
                           "trace: field hall state leaveexit",
                           "trace: field stair to the next floor 12",
                           "trace: floor next: floor 12 world 0 room 254 side 1 step 0 progress 24",
                           "mode: Mode_MapFix arg 0",
                           "trace: field hall built: floor 12 room 254 record 1 side 1 spawn (140, 408)",
                           "trace: field hall state main",
                           "trace: field hall state leaveentrance",
                           "trace: field stair into world 10",
                           "trace: story enter world: floor 12 world 10 room 0 side 1 ",
                           "mode: Mode_MapFld arg 0",
                           "trace: field room built: floor 12 room 0 world 10 ",
                           "mode: Mode_MapFix arg 0",
                           "trace: field hall built: floor 0 room 254 record 0 side 0",
                       });
    // No floor-leaving event on floor 11, and the floor was left once.
    EXPECT_EQ(log.find("floor-leaving event"), std::string::npos);
    EXPECT_EQ(log.find("trace: floor next", log.find("trace: floor next") + 1), std::string::npos);
    // The three halls show their block maps (the checker of two tiles and the
    // band), and the room between them shows.
    for (int frame : {50, 390, 470, 570}) {
        Shot s = ReadShot(dir.path, frame);
        ASSERT_GT(s.w, 0) << frame;
        EXPECT_GE(DistinctColours(s, 0, s.w), 3u) << frame;
    }
}

}  // namespace
