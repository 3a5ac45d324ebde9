// The halls in the whole program, headless on make_test_cart's cartridge with
// the field trace on: the first story's exit hall of floor 11 is left by its
// upward stair with scripted keys into floor 12's entrance hall, which
// "roomtransition" leaves for the world's first room; then the "castle"
// command starts a new game in floor 0's entrance hall. A first-story
// entrance hall shows the floor's banner, then its two party members.
#include <gtest/gtest.h>

#include <string>

#include "btl_run.h"
#include "field_run.h"
#include "shot_checks.h"
#include "hall_art_cart.h"
#include "map_hall_art.h"

namespace {

// Pixels of a BGR555 colour in a shot.
long PixelsOf(const std::string& shot, uint16_t bgr) {
    return CountShotPixels(shot, [bgr](uint32_t r, uint32_t g, uint32_t b) {
        return (r >> 3) == (bgr & 31u) && (g >> 3) == ((bgr >> 5) & 31u) && (b >> 3) == ((bgr >> 10) & 31u);
    });
}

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
    for (int frame : {50, 390, 570})
        ExpectHallShows(ReadShot(dir.path, frame), "the hall at frame " + std::to_string(frame));
    ExpectRoomShows(ReadShot(dir.path, 470), "the room at frame 470");
}

TEST_F(FieldRun, AnEntranceHallShowsTheFloorBannerThenThePartyMembers) {
    // The banner holds the player for 120 frames; then a walk up and right
    // brings both members into view.
    ChildResult r = Run("480x320", "10:room:20101", "140-230:UP+RIGHT,", "60,240", 250);
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectNoErrorLine(log, {"refused", "harness: no mode", "has no name", "past the talk tables"});
    ExpectInOrder(log, {
                           "harness: room fixture actor=keldan mode=2 world=0 floor=1 room=254",
                           "mode: Mode_MapFix arg 0",
                           "trace: field hall built: floor 1 room 254 record 1 side 5 ",
                           "trace: field hall state main",
                       });
    EXPECT_EQ(log.find("trace: field stair"), std::string::npos) << "no stair stepped on";
    const std::string banner = dir.File("shot_00060.bmp"), members = dir.File("shot_00240.bmp");
    constexpr long kBlock = 32 * 32;  // a member's whole sprite
    EXPECT_GT(PixelsOf(banner, HallArtBannerColour()), kBlock) << "the banner's bar, 64 x 32 under its text";
    EXPECT_EQ(PixelsOf(members, HallArtBannerColour()), 0) << "the banner is gone";
    EXPECT_EQ(PixelsOf(members, HallArtBlockColour(MAP_HALL_ART_QUILLAN)), kBlock) << "the duck mage";
    EXPECT_EQ(PixelsOf(members, HallArtBlockColour(MAP_HALL_ART_TUMBREL)), kBlock) << "the knight";
    EXPECT_EQ(PixelsOf(members, HallArtBlockColour(MAP_HALL_ART_CORVIN)), 0) << "no story character";
}

}  // namespace
