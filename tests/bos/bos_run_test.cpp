// A humanoid opponent in the whole program: the battle checker starts battle
// 162 for the second story on the battle cartridge; the second character
// walks up and plays cards, the opponent closes in and plays from its own card
// side, and the battle trace shows each step.
#include <gtest/gtest.h>

#include <string>

#include "btl_cart.h"
#include "btl_run.h"
#include "temp_dir.h"

namespace {

TEST(BosRun, TheSecondCharacterFightsAHumanoidWithItsOwnCards) {
    TempDir dir;
    ASSERT_TRUE(MakeBattleCart().WriteFile(dir.File("baserom.gba")));
    // The launcher's row of battle 162, second story.
    const std::string keys = "30:A,140-200:RIGHT" + KeyPresses(150, 660, 6, "A");
    ChildResult r = RunChild(TavroPath(), BattleRunOptions(dir.path, "190:0:1", keys, 700));
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    // clang-format off
    ExpectInOrder(log, {"mode: mode_battle arg 162", "boss task_hum_brannoch state ENTER", "second side request 6",
                        "boss task_hum_brannoch state IDLE",
                        "opponent card keys 0x20: use", "second side request 3", "boss card action move",
                        "dorran card action move"});
    // clang-format on
    EXPECT_NE(log.find("dorran state"), std::string::npos) << "the second character plays";
    EXPECT_EQ(log.find("keldan state"), std::string::npos) << "the first actor never runs";
    ExpectNoErrorLine(log, {"battle:", "anim:", "card:"});
}

}  // namespace
