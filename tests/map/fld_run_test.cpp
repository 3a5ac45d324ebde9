// The field in the whole program, headless on make_test_cart's cartridge with
// the field trace on: a floor fixture's room is built, the player walks,
// jumps and attacks, the camera moves the background (also in a wide window),
// and a battle started in the room returns to the same room, unbuilt, with
// the player where it was and the background as before.
#include <gtest/gtest.h>

#include <string>

#include "btl_run.h"
#include "field_run.h"
#include "shot_checks.h"

namespace {

TEST_F(FieldRun, ARoomPlaysAndABattleReturnsToIt) {
    // Walk right and down, jump, attack in the air, then an enemy's touch (battle 0),
    // won at once; A through the victory screens, then nothing more.
    // Enemies are frozen before any appears; the return is found from the mode trace.
    ChildResult r = Run("480x320", "10:room:10101,20:fieldfreeze,300:fieldbattle:0,600:battlewin",
                        "100-160:RIGHT,170-200:DOWN,210:B,240:A," + APresses(650, 1360),
                        "99,290," + ShotFrames(1200, 1500, 5), 1510, {{"TAVRO_TRACE_MODES", "1"}});
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectNoErrorLine(log, {"refused", "harness: no mode", "malformed"});
    ExpectInOrder(log, {
                           "harness: room fixture actor=keldan mode=1 world=2 floor=1 room=0",
                           "mode: Mode_MapFld arg 0",
                           "trace: field room built: floor 1 room 0 world 2 seed",
                           "trace: field player keldan at (",
                           "trace: field state main",
                           "trace: field player keldan state 2",
                           "trace: field player keldan state 3",
                           "trace: field player keldan state 12",
                           "trace: field player keldan state 5",
                           "trace: field player keldan state 0",
                           "trace: field state battle",
                           "trace: field battle hand-over: battle 0, player at (",
                           "mode: mode_battle arg 0",
                           "mode: Mode_MapFld arg 0",
                           "trace: field room kept: floor 1 room 0",
                           "(resumed)",
                       });
    // Built once; the return draws nothing and puts the player where it was.
    size_t first = log.find("trace: field room built");
    EXPECT_EQ(log.find("trace: field room built", first + 1), std::string::npos);
    EXPECT_NE(log.find("trace: field room kept: floor 1 room 0 cols"), std::string::npos);
    EXPECT_NE(log.find(" draws 0\n", log.find("trace: field room kept")), std::string::npos);
    std::string before = After(log, "battle hand-over: battle 0, player at (");
    size_t resumed = log.find("(resumed)");
    ASSERT_NE(resumed, std::string::npos);
    std::string again = After(log.substr(log.rfind("trace: field player keldan at (", resumed)),
                              "trace: field player keldan at (");
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(before, again);

    // A picture soon after the return, before the spawner's first wait ends.
    int returned = ModeFrame(log, "Mode_MapFld", 1);
    ASSERT_GE(returned, 1200);
    ASSERT_LE(returned, 1460);
    int backFrame = (returned + 34) / 5 * 5;  // the fade-in over, the spawner still waiting
    Shot start = ReadShot(dir.path, 99), moved = ReadShot(dir.path, 290), back = ReadShot(dir.path, backFrame);
    ASSERT_EQ(start.w, 240);
    ASSERT_EQ(moved.w, 240);
    ASSERT_EQ(back.w, 240);
    ExpectRoomShows(start, "the room");
    EXPECT_GT(Differences(start, moved, 0, 0), long(start.px.size() / 10)) << "the background moved with the camera";
    // The camera's dead zone leaves it up to 1.6 pixels short of its target
    // before the battle, and it snaps onto the target after it: the same
    // picture within two pixels.
    EXPECT_LT(LeastDifferencesWithin(moved, back, 2), long(moved.px.size() / 100));
}

TEST_F(FieldRun, TheRoomFillsAWideWindow) {
    ChildResult r = Run("960x540", "10:room:10101", "100-180:RIGHT,", "99,200", 210);
    ExpectCleanExit(r);
    ExpectNoErrorLine(r.stderrText, {"refused", "harness: no mode"});
    Shot a = ReadShot(dir.path, 99), b = ReadShot(dir.path, 200);
    ASSERT_GT(a.w, 240) << "a wide picture";
    ASSERT_EQ(a.w, b.w);
    int margin = (a.w - 240) / 2;
    // The margins beside the GBA picture show the room's tiles, and move with it.
    for (PixelBox side : {PixelBox{0, 0, margin, a.h}, PixelBox{a.w - margin, 0, a.w, a.h}})
        EXPECT_GE(RoomArtPixels(a, side), long(side.w()) * side.h() / 2) << "the margin " << Describe(side);
    long marginDiff = 0;
    for (int y = 0; y < a.h; y++)
        for (int x = 0; x < margin; x++) marginDiff += a.at(x, y) != b.at(x, y);
    EXPECT_GT(marginDiff, long(margin * a.h / 10));
}

}  // namespace
