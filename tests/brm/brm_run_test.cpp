// The picture-book world in the whole game, headless on the synthetic
// cartridge's plain map: entered by the developer mode switch and played with
// scripted keys out by the upper exit, and resumed from the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "brm/brm_state.h"
#include "brm_cart.h"
#include "field_run.h"
#include "shot_checks.h"
#include "btl_run.h"
#include "child_process.h"
#include "fld_player_cart.h"
#include "game_state.h"
#include "map/map_floor.h"
#include "resume_save.h"
#include "synthetic_cart.h"
#include "temp_dir.h"

namespace {

struct BrmRun : testing::Test {
    TempDir dir;
    void SetUp() override {
        SyntheticCart cart;
        PutBrmCart(cart);
        PutFieldSprites(cart);
        ASSERT_TRUE(cart.WriteFile(dir.File("baserom.gba")));
    }
    ChildOptions Options() {
        ChildOptions o = HeadlessGameOptions(dir.path);
        o.env["TAVRO_TRACE_BRAMBLE"] = "1";
        o.timeoutSeconds = 60;
        return o;
    }
    // The world's own error lines (other screens' art is not on this cartridge).
    static void ExpectNoErrorLine(const std::string& log) {
        for (const char* error : {"bramble: ", "table 0920", "CRASH"})
            EXPECT_EQ(log.find(error), std::string::npos) << error << "\n" << log;
    }
};

// The logo ends before frame 520 (the mode starts at frame 97). The swipe at
// 745 knocks the scenery by the upper exit, which drops its prizes (where
// they bounce to is random: taking one is left to the fixture tests).
TEST_F(BrmRun, WalksJumpsSwipesCallsAndLeavesByTheUpperExit) {
    ChildOptions o = Options();
    o.env["TAVRO_MOVIE"] = "0";
    o.env["TAVRO_MODE"] = "30:mode_bramble:0";
    o.env["TAVRO_KEYS"] = "520-535:RIGHT,560-580:B,620:A,660-700:R,720-735:UP,745:A,760-860:UP,880:LEFT,890:A,0";
    o.env["TAVRO_SHOTS"] = "528,547,760";
    o.env["TAVRO_QUIT"] = "1100";
    o.terminateWhenSeen = "trace: bramble entrance hall";
    ChildResult r = RunChild(TavroPath(), o);
    EXPECT_EQ(r.signal, 0) << r.stderrText;
    ExpectInOrder(
        r.stderrText,
        {"trace: bramble enter 0\n", "trace: bramble player at (304, 232)\n", "trace: bramble logo\n",
         "trace: bramble player walk\n", "trace: bramble player stand\n", "trace: bramble player jump start\n",
         "trace: bramble player jump rise\n", "trace: bramble player jump fall\n", "trace: bramble player jump land\n",
         "trace: bramble player swipe\n", "trace: bramble player call\n", "trace: bramble player walk\n",
         "trace: bramble player swipe\n", "trace: bramble prize dropped kind 2 at (344, 200)\n",
         "trace: bramble exit 195\n", "trace: bramble entrance hall\n"});
    // The bear leaves idle: he looks at what draws him, then walks to it.
    ExpectInOrder(r.stderrText,
                  {"trace: bramble bear at (", "trace: bramble bear look\n", "trace: bramble bear walk\n"});
    ExpectNoErrorLine(r.stderrText);
    // The field, the blocked patch and the player with his shadow.
    EXPECT_GT(ColoursIn(dir.File("shot_00528.bmp")), 4u);
    EXPECT_GT(ColoursIn(dir.File("shot_00760.bmp")), 4u);
    // The map's tile animation in the blocked patch: one frame's colour in
    // each shot, and the next one 19 frames on.
    auto frameShown = [&](const char* shot) {
        int shown = -1;
        for (int f = 0; f < 4; f++)
            if (CountShotColour(dir.File(shot), kBrmCartAnimColours[f]) > 64) shown = shown == -1 ? f : -2;
        return shown;
    };
    const int first = frameShown("shot_00528.bmp"), next = frameShown("shot_00547.bmp");
    EXPECT_GE(first, 0);
    EXPECT_EQ(next, (first + 1) % 4);
}

// The automatic player from the world's start: through the logo, walked to
// the lower exit (Bramble left behind), the leave question answered YES, on
// to the event that ends the world.
TEST_F(BrmRun, TheAutomaticPlayerLeavesByTheLowerExit) {
    ChildOptions o = Options();
    o.env["TAVRO_MOVIE"] = "0";
    o.env["TAVRO_MODE"] = "30:mode_bramble:0";
    o.env["TAVRO_BOT"] = "1";
    o.env["TAVRO_QUIT"] = "2400";
    o.terminateWhenSeen = "trace: bramble event";
    ChildResult r = RunChild(TavroPath(), o);
    EXPECT_EQ(r.signal, 0) << r.stderrText;
    ExpectInOrder(r.stderrText,
                  {"trace: bramble enter 0\n", "trace: bramble logo\n", "trace: bramble player walk\n", "bot: frame ",
                   " leaving the picture-book world\n", "trace: bramble exit 146\n", "trace: bramble event 146\n"});
    EXPECT_EQ(r.stderrText.find("given up"), std::string::npos) << r.stderrText;
    ExpectNoErrorLine(r.stderrText);
}

// A suspend record in world 13, in a room: the title offers RESUME only.
// The bear starts idle with a full gauge.
void WriteWorld13Suspend(const TempDir& dir, BrmPos player = {1200 * 256, 800 * 256, 0, 0},
                         BrmPos bramble = {1180 * 256, 820 * 256, 0, 0}, u16 eventsDone = 0) {
    BeginResumeSave();
    gGameState.world = 13;
    gMapFloorState.world = 13;
    gMapFloorState.room = 3;
    memset(&gBrmState, 0, sizeof gBrmState);
    gBrmState.pos2 = player;
    gBrmState.pos = bramble;
    gBrmState.eventsDone = eventsDone;
    gBrmState.gauge = BRM_GAUGE_FULL;
    gBrmState.gaugeTimer = BRM_GAUGE_TIMER_FULL;
    SetBrmFlag(BRM_FLAG_LOGO_SHOWN);
    WriteResumeSave(dir);
}

TEST_F(BrmRun, ResumedFromTheTitleStartsAtTheSavedPlaceWithoutTheLogo) {
    WriteWorld13Suspend(dir);
    ChildOptions o = Options();
    o.env["TAVRO_KEYS"] = PulseKeys(20, 3000) + "0";  // through the screens to RESUME, then swipes
    o.env["TAVRO_QUIT"] = "3000";
    o.terminateWhenSeen = "trace: bramble player swipe";
    ChildResult r = RunChild(TavroPath(), o);
    EXPECT_EQ(r.signal, 0) << r.stderrText;
    ExpectInOrder(r.stderrText, {"mode: mode_title arg 0\n", "mode: mode_bramble arg 1\n", "trace: bramble enter 1\n",
                                 "trace: bramble player at (1200, 800)\n", "trace: bramble player swipe"});
    EXPECT_EQ(r.stderrText.find("trace: bramble logo"), std::string::npos) << r.stderrText;
    ExpectNoErrorLine(r.stderrText);
}

// Beside Nubbin, the bear on his far side: called, the bear walks into him,
// which leaves for Nubbin's event. The mode starts at frame 889.
TEST_F(BrmRun, ResumedBesideNubbinTheCalledBearStartsHisEvent) {
    WriteWorld13Suspend(dir, {712 * 256, 529 * 256, 0, 0}, {640 * 256, 529 * 256, 0, 0});
    ChildOptions o = Options();
    o.env["TAVRO_TRACE_STORY"] = "1";
    o.env["TAVRO_KEYS"] = PulseKeys(20, 880) + PulseKeys(904, 2000, "R") + "0";
    o.env["TAVRO_SHOTS"] = "940";
    o.env["TAVRO_QUIT"] = "2000";
    o.terminateWhenSeen = "story: event 134 start";
    ChildResult r = RunChild(TavroPath(), o);
    EXPECT_EQ(r.signal, 0) << r.stderrText;
    ExpectInOrder(r.stderrText,
                  {"mode: mode_bramble arg 1\n", "trace: bramble bear at (640, 529)\n", "trace: bramble player call\n",
                   "trace: bramble bear walk\n", "trace: bramble exit 134\n", "trace: bramble event bit 0\n",
                   "trace: bramble request 4\n", "trace: bramble event 134\n", "story: event 134 start"});
    ExpectNoErrorLine(r.stderrText);
    // The field, the player, Nubbin, the bear and the butterflies; with the
    // sprite memory used up the bear and the small sprites are missing (8).
    EXPECT_GT(ColoursIn(dir.File("shot_00940.bmp")), 16u);
}

// After the wagon sank, in the cabbage field: the bear walks there and trips
// at the field's odds (one in two; one in 128 elsewhere), drawn beside the
// player's swipes, without an error line.
TEST_F(BrmRun, ResumedInTheCabbageFieldTheBearTripsWithoutAnError) {
    WriteWorld13Suspend(dir, {2740 * 256, 1420 * 256, 0, 0}, {2740 * 256, 1420 * 256, 0, 0}, 1u << BRM_EVENT_WAGON);
    ChildOptions o = Options();
    o.env["TAVRO_KEYS"] = PulseKeys(20, 3000) + "0";
    o.env["TAVRO_SHOTS"] = "1000,1100,1200,1300,2900";
    o.env["TAVRO_QUIT"] = "3000";
    ChildResult r = RunChild(TavroPath(), o);
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectInOrder(log, {"mode: mode_bramble arg 1\n", "trace: bramble enter 1\n",
                        "trace: bramble player at (2740, 1420)\n", "trace: bramble bear at (2740, 1420)\n",
                        "trace: bramble bear walk\n", "trace: bramble bear trip\n", "trace: bramble player swipe"});
    int trips = 0;
    for (size_t at = log.find("trace: bramble bear trip\n"); at != std::string::npos;
         at = log.find("trace: bramble bear trip\n", at + 1))
        trips++;
    EXPECT_GE(trips, 2) << "the field's odds";
    ExpectNoErrorLine(log);
    // The bear's own colours (his first palette) in the shots while he walks.
    std::vector<uint32_t> bear;
    for (uint32_t i = 1; i < 16; i++) {
        const uint16_t c = BrmBrambleCartColour(0, i);
        bear.push_back(ShownColour(uint8_t((c & 31) << 3), uint8_t((c >> 5 & 31) << 3), uint8_t((c >> 10 & 31) << 3)));
    }
    long most = 0;
    for (int f : {1000, 1100, 1200, 1300}) {
        const Shot s = ReadShot(dir.path, f);
        most = std::max(most, PixelsOf(s, WholeShot(s), bear));
    }
    EXPECT_GE(most, 200) << "the bear drawn";
    EXPECT_GT(ColoursIn(dir.File("shot_02900.bmp")), 4u);
}

}  // namespace
