// Doors in the whole program, headless on make_test_cart's cartridge with the
// field trace on (started as every whole-program run, through
// HeadlessGameOptions() in FieldRun): the player posed before a door strikes
// it, chooses a kind and a value on the map-card panel and walks into the
// room made behind it; B on the panel walks back instead; a story door makes
// its room without the card.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "btl_run.h"
#include "field_run.h"
#include "shot_checks.h"

namespace {

struct DoorRun : FieldRun {
    // The panel draws in the main picture in the original view, which the
    // shots show.
    void SetUp() override {
        FieldRun::SetUp();
        FILE* f = fopen(dir.File("tavro.ini").c_str(), "w");
        ASSERT_TRUE(f);
        fputs("config_version=11\nview_mode=0\n", f);
        fclose(f);
    }
};

int TraceInt(const std::string& log, const std::string& prefix) {
    std::string s = After(log, prefix);
    return s.empty() ? -1 : atoi(s.c_str());
}

TEST_F(DoorRun, AStruckDoorMakesTheRoomBehindItAndThePlayerWalksIn) {
    ChildResult r = Run("240x160", "10:room:10101,20:fieldfreeze,60:doorpose:0", "80:A,170:A,200:A,", "70,160,190,600",
                        610);
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectNoErrorLine(log, {"refused", "harness: no mode", "malformed", "unavailable"});
    ExpectInOrder(log, {
                           "trace: field room built: floor 1 room 0 world 2 seed 0x",
                           "harness: door pose side=0 event=0 room=1",
                           "trace: field door struck: side 0 room 1",
                           "trace: field state roomcreate",
                           "trace: field roomcreate approach -> select after 30 frames",
                           "trace: field roomcreate selection opens after 8 frames",
                           "trace: field map select opened: 26 kinds, required value 1",
                           "trace: field map card chosen: id 0 kind 1 value 0 color 2",
                           "trace: field roomcreate select -> cardpose",
                           "trace: field door card: kind 1 value 0 color 2; room 1",
                           "trace: floor room 1 made: type 1 name 1 value 0",
                           "trace: field map select closed: card delivered",
                           "trace: field roomcreate cardpose -> opendoor",
                           "trace: field roomcreate door effect at 16",
                           "trace: field roomcreate door opened at 40",
                           "trace: field roomcreate opendoor -> enter after 62 frames",
                           "trace: field roomcreate entered the door",
                           "trace: field state exit",
                           "trace: field exit through side 0 to room 1",
                           "mode: Mode_MapFld arg 0",
                           "trace: floor room 1 loaded: type 1 seed 0x",
                           "trace: field room built: floor 1 room 1 world 2 seed 0x",
                       });
    // The new room is built from the seed its record got at the door.
    std::string seed = After(log, "trace: floor room 1 loaded: type 1 seed 0x").substr(0, 8);
    EXPECT_NE(log.find("trace: field room built: floor 1 room 1 world 2 seed 0x" + seed), std::string::npos) << seed;
    EXPECT_EQ(log.find("trace: field room built: floor 1 room 0 world 2 seed 0x" + seed), std::string::npos);

    Shot room = ReadShot(dir.path, 70), kinds = ReadShot(dir.path, 160), values = ReadShot(dir.path, 190),
         next = ReadShot(dir.path, 600);
    ASSERT_EQ(room.w, 240);
    ASSERT_EQ(kinds.w, 240);
    ASSERT_EQ(next.w, 240);
    // The panel covers the picture: its middle is one colour band of BG1's
    // panel tiles with the row of cards; the value view differs from it.
    EXPECT_GT(Differences(room, kinds, 0, 0), long(room.px.size() / 2)) << "the panel is up";
    ExpectMapSelectPanelShows(kinds, "the panel of kinds");
    EXPECT_GT(Differences(kinds, values, 0, 0), long(kinds.px.size() / 20)) << "the value view";
    ExpectRoomShows(next, "the new room");
    EXPECT_GT(Differences(room, next, 0, 0), long(room.px.size() / 10));
}

TEST_F(DoorRun, BOnThePanelWalksThePlayerBack) {
    ChildResult r = Run("240x160", "10:room:10101,20:fieldfreeze,60:doorpose:0", "80:A,170:B,", "", 300);
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectNoErrorLine(log, {"refused", "harness: no mode", "malformed"});
    ExpectInOrder(log, {
                           "trace: field door struck: side 0 room 1",
                           "trace: field map select cancelled",
                           "trace: field map select closed",
                           "trace: field roomcreate select -> walkback",
                           "trace: field roomcreate walked back after 30 frames, player at (",
                           "trace: field state main",
                       });
    EXPECT_EQ(log.find("trace: floor room 1 made"), std::string::npos) << "no room without a card";
    EXPECT_EQ(log.find("card delivered"), std::string::npos);
    // Back (within a pixel or two: the walk covers 29/30 of the way) where it struck.
    int x0 = TraceInt(log, "player at ("), x1 = TraceInt(log, "walked back after 30 frames, player at (");
    EXPECT_NEAR(x0, x1, 2);
    // The door can be struck again.
    EXPECT_EQ(log.find("door struck", log.find("walked back")), std::string::npos);
}

TEST_F(DoorRun, TheFirstChoiceTeachesAndRefusesB) {
    ChildResult r = Run("240x160", "10:room:10101,20:fieldfreeze,60:doorpose:0,65:doortutorial",
                        "80:A,200:A,230:A,260:A,290:A,335:B,", "", 360);
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectNoErrorLine(log, {"refused", "harness: no mode", "unavailable"});
    ExpectInOrder(log, {
                           "trace: field map select opened",
                           "trace: field map select tutorial message 95",
                           "trace: field map select tutorial message 96",
                           "trace: field map select tutorial message 97",
                           "trace: field map select tutorial message 98",
                           "trace: field map select: B keeps the panel in the tutorial",
                       });
    EXPECT_EQ(log.find("tutorial message 99"), std::string::npos) << "the grid's come with the grid";
    EXPECT_EQ(log.find("map select cancelled"), std::string::npos) << "B is refused after the tutorial";
}

TEST_F(DoorRun, AStoryDoorMakesItsRoomWithoutTheCard) {
    // Room 1's side 2 leads to the floor's event room (4).
    ChildResult r = Run("240x160", "10:room:10101,20:fieldfreeze,30:roomgoto:1,100:fieldfreeze,110:doorpose:1",
                        "130:A,220:A,250:A,", "", 520);
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectNoErrorLine(log, {"refused", "harness: no mode", "unavailable"});
    ExpectInOrder(log, {
                           "harness: roomgraph floor=1 world=2 room=0",
                           "trace: field room built: floor 1 room 1 world 2",
                           "harness: door pose side=2 event=1 room=4",
                           "trace: field door struck: side 2 room 4 flags 0x11",
                           "trace: field map card chosen: id 0 kind 1 value 0",
                           "(story door: no card); room 4",
                           "trace: floor room 4 made: type ",
                           "trace: field roomcreate entered the door",
                           "trace: field story door kind 1",
                       });
    EXPECT_EQ(log.find("trace: floor room 4 made: type 1 name 1"), std::string::npos) << "not the card's room";
}

}  // namespace
