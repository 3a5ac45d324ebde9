// The second actor in the whole program: the battle checker started for the
// second story on the battle cartridge, a key script that jumps, rolls, walks
// to the test enemy and plays cards; the battle trace shows each step.
#include <gtest/gtest.h>

#include <string>

#include "btl_cart.h"
#include "btl_run.h"
#include "temp_dir.h"

namespace {

TEST(DorranRun, TheSecondStoryFightsWithTheSecondActor) {
    TempDir dir;
    ASSERT_TRUE(MakeBattleCart().WriteFile(dir.File("baserom.gba")));
    const std::string keys = "30:A,150-152:B,200:LEFT,204:LEFT,250-280:RIGHT+UP,281-295:UP,296-312:RIGHT" +
                             KeyPresses(330, 430, 4, "A");
    // The test enemy's battle, second story.
    ChildResult r = RunChild(TavroPath(), BattleRunOptions(dir.path, "144:0:1", keys, 480));
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectInOrder(log, {"dorran state 1", "dorran state 2", "dorran state 3", "dorran state 4", "dorran state 22",
                        "dorran state 23", "dorran card action move"});
    EXPECT_EQ(log.find("keldan state"), std::string::npos) << "the first actor never runs";
    ExpectNoErrorLine(log, {"battle:", "anim:"});
}

}  // namespace
