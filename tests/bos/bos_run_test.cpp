// A humanoid opponent in the whole program: the battle checker starts battle
// 162 for the second story on the battle cartridge; the second character
// walks up and plays cards, the opponent closes in and plays from its own card
// side, and the battle trace shows each step.
#include <gtest/gtest.h>

#include <string>

#include "btl_cart.h"
#include "child_process.h"
#include "temp_dir.h"

namespace {

TEST(BosRun, TheSecondCharacterFightsAHumanoidWithItsOwnCards) {
    TempDir dir;
    ASSERT_TRUE(MakeBattleCart().WriteFile(dir.File("baserom.gba")));
    ChildOptions o = HeadlessGameOptions(dir.path);
    o.env["TAVRO_BATTLE"] = "190:0:1";  // the launcher's row of battle 162, second story
    o.env["TAVRO_TRACE_BATTLE"] = "1";
    std::string keys = "30:A,140-200:RIGHT";
    for (int f = 150; f <= 460; f += 6) keys += "," + std::to_string(f) + ":A";
    o.env["TAVRO_KEYS"] = keys + ",0";
    o.env["TAVRO_QUIT"] = "480";
    o.timeoutSeconds = 90;
    ChildResult r = RunChild(TavroPath(), o);
    EXPECT_EQ(r.signal, 0) << r.stderrText;
    EXPECT_EQ(r.exitStatus, 0) << r.stderrText;
    const std::string& log = r.stderrText;
    size_t at = 0;
    for (const char* line : {"mode: mode_battle arg 162", "boss kind 48 enters", "second side request 6",
                             "opponent card keys 0x20: use", "second side request 3", "boss kind 48 card action",
                             "dorran card action move"}) {
        at = log.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << " in order\n" << log;
    }
    EXPECT_NE(log.find("dorran state"), std::string::npos) << "the second character plays";
    EXPECT_EQ(log.find("keldan state"), std::string::npos) << "the first actor never runs";
    for (const char* bad : {"FATAL", "error", "battle:", "could not", "no memory", "anim:", "card:"})
        EXPECT_EQ(log.find(bad), std::string::npos) << bad << "\n" << log;
}

}  // namespace
