// A whole battle headless: the game started on the battle cartridge goes into
// the battle mode, shows the stage and runs 600 frames cleanly.
#include <gtest/gtest.h>

#include <string>

#include "btl_cart.h"
#include "btl_run.h"
#include "temp_dir.h"

namespace {

TEST(BattleRun, SixHundredFramesOfABattleOnTheSyntheticCartridge) {
    TempDir dir;
    ASSERT_TRUE(MakeBattleCart().WriteFile(dir.File("baserom.gba")));
    ChildOptions o = HeadlessGameOptions(dir.path);
    o.env["TAVRO_MODE"] = "10:mode_battle:0";
    o.env["TAVRO_KEYS"] = "100-101:A,300-301:B,0";
    o.env["TAVRO_SHOTS"] = "200";
    o.env["TAVRO_QUIT"] = "615";
    o.timeoutSeconds = 90;
    ChildResult r = RunChild(TavroPath(), o);
    ExpectCleanExit(r);
    EXPECT_NE(r.stderrText.find("mode: mode_battle arg 0"), std::string::npos) << r.stderrText;
    ExpectNoErrorLine(r.stderrText, {"battle:"});
    EXPECT_GT(ColoursIn(dir.File("shot_00200.bmp")), 4u) << "the stage shows";
}

// The developer start point leads through the battle launcher: A there
// starts the entry's battle.
TEST(BattleRun, TheLauncherStartsABattleThatRunsSixHundredFrames) {
    TempDir dir;
    ASSERT_TRUE(MakeBattleCart().WriteFile(dir.File("baserom.gba")));
    ChildOptions o = HeadlessGameOptions(dir.path);
    o.env["TAVRO_BATTLE"] = "42";
    o.env["TAVRO_KEYS"] = "30:A,200-201:A,0";
    o.env["TAVRO_SHOTS"] = "300";
    o.env["TAVRO_QUIT"] = "660";
    o.timeoutSeconds = 90;
    ChildResult r = RunChild(TavroPath(), o);
    EXPECT_EQ(r.exitStatus, 0) << r.stderrText;
    size_t start = r.stderrText.find("chkbtl: entry 42 starts battle 42\nmode: mode_battle arg 42");
    EXPECT_NE(start, std::string::npos) << r.stderrText;
    ExpectNoErrorLine(r.stderrText, {"battle:"});
    EXPECT_GT(ColoursIn(dir.File("shot_00300.bmp")), 4u) << "the stage shows";
}

}  // namespace
