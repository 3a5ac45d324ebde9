// The automatic player in the whole program, headless on make_test_cart's
// cartridge: from power-on through the menus into a new game, and from a
// floor fixture through the field into a battle and back.
#include <gtest/gtest.h>

#include <string>

#include "btl_run.h"
#include "field_cart.h"
#include "field_run.h"
#include "floor_fixture.h"
#include "fld_player_cart.h"
#include "story_cart.h"
#include "test_cart.h"

namespace {

struct BotRun : testing::Test {
    TempDir dir;
    void SetUp() override {
        SyntheticCart cart = MakeTestCart();
        ASSERT_TRUE(cart.WriteFile(dir.File("baserom.gba")));
    }
    ChildResult Run(const std::string& modes, const std::string& shots, int quit) {
        ChildOptions o = HeadlessGameOptions(dir.path);
        o.args.push_back("--rom");
        o.args.push_back(dir.File("baserom.gba"));
        o.env["TAVRO_BOT"] = "1";
        o.env["TAVRO_TRACE_MODES"] = "1";
        o.env["TAVRO_TRACE_FIELD"] = "1";
        if (!modes.empty()) o.env["TAVRO_MODE"] = modes;
        if (!shots.empty()) o.env["TAVRO_SHOTS"] = shots;
        o.env["TAVRO_QUIT"] = std::to_string(quit);
        o.timeoutSeconds = 120;
        return RunChild(TavroPath(), o);
    }
};

int Count(const std::string& log, const std::string& s) {
    int n = 0;
    for (size_t at = log.find(s); at != std::string::npos; at = log.find(s, at + 1)) n++;
    return n;
}

// The nearest shot frame (every 20 frames) at or after `frame`.
int ShotAtOrAfter(int frame) { return (frame + 19) / 20 * 20; }

TEST_F(BotRun, PlaysARoomAndABattle) {
    ChildResult r = Run("5:nosuchcommand,10:room:10101", ShotFrames(60, 3000, 20), 3000);
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectNoErrorLine(log, {"refused"});
    EXPECT_EQ(Count(log, "harness: no mode nosuchcommand\n"), 1);
    // The bot walks for the door, an enemy meets it on the way, it fights and
    // wins, and back in the room it seeks the door again.
    ExpectInOrder(log, {
                           "harness: room fixture actor=keldan mode=1 world=2 floor=1 room=0",
                           "mode: Mode_MapFld arg 0",
                           "bot: room 0 side 0 link ",
                           "bot: path cell ",
                           " mode mode_battle\n",
                           "bot: frame ",
                           " mode Mode_MapFld\n",
                           "bot: field room 0 goal ",
                       });
    const int battle = ModeFrame(log, "mode_battle");
    const int back = ModeFrame(log, "Mode_MapFld", 1);
    ASSERT_GT(battle, 11);
    ASSERT_GT(back, battle);
    EXPECT_NE(log.find("mode mode_battle cards "), std::string::npos) << "a status line in the battle";
    EXPECT_NE(log.find("mode Mode_MapFld cards ", log.find("harness: frame " + std::to_string(back))),
              std::string::npos)
        << "the field again";
    // Pictures in the room (before the fade to the battle) and in the battle.
    Shot room = ReadShot(dir.path, ShotAtOrAfter(battle - 80) - 20);
    Shot fight = ReadShot(dir.path, ShotAtOrAfter(battle + 200));
    ASSERT_GT(room.w, 0);
    ASSERT_GT(fight.w, 0);
    EXPECT_GE(DistinctColours(room, 0, room.w), 3u) << "the room shows";
    EXPECT_GE(DistinctColours(fight, 0, fight.w), 3u) << "the battle shows";
}

TEST_F(BotRun, PressesFromPowerOnIntoANewGame) {
    ChildResult r = Run("", "", 2600);
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectNoErrorLine(log, {});
    ExpectInOrder(log, {
                           "mode: mode_lang arg 0",
                           "mode: mode_copyright1 arg 0",
                           "mode: mode_copyright2 arg",
                           "mode: mode_title arg 0",
                           "mode: Mode_MenuNew arg 0",
                           "mode: mode_movie arg 1",  // a new game's first mode
                           "mode: mode_worldselect arg 0",
                           "mode: mode_battle arg 178",  // as far as the game goes today
                       });
    EXPECT_NE(log.find("bot: frame 300 mode mode_copyright"), std::string::npos) << log;
}

}  // namespace
