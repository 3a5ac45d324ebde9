// The second actor in the whole program: the battle checker started for the
// second story on the battle cartridge, a key script that jumps, rolls, walks
// to the stand-in enemy and plays cards; the battle trace shows each step.
#include <gtest/gtest.h>

#include <string>

#include "btl_cart.h"
#include "child_process.h"
#include "temp_dir.h"

namespace {

TEST(DorranRun, TheSecondStoryFightsWithTheSecondActor) {
    TempDir dir;
    ASSERT_TRUE(MakeBattleCart().WriteFile(dir.File("baserom.gba")));
    ChildOptions o = HeadlessGameOptions(dir.path);
    o.env["TAVRO_BATTLE"] = "144:0:1";  // the stand-in enemy's battle, second story
    o.env["TAVRO_TRACE_BATTLE"] = "1";
    std::string keys = "30:A,150-152:B,200:LEFT,204:LEFT,250-280:RIGHT+UP,281-295:UP,296-312:RIGHT";
    for (int f = 330; f <= 430; f += 4) keys += "," + std::to_string(f) + ":A";
    o.env["TAVRO_KEYS"] = keys + ",0";
    o.env["TAVRO_QUIT"] = "480";
    o.timeoutSeconds = 90;
    ChildResult r = RunChild(TavroPath(), o);
    EXPECT_EQ(r.signal, 0) << r.stderrText;
    EXPECT_EQ(r.exitStatus, 0) << r.stderrText;
    const std::string& log = r.stderrText;
    size_t at = 0;
    for (const char* line : {"dorran state 1", "dorran state 2", "dorran state 3", "dorran state 4", "dorran state 22",
                             "dorran state 23", "dorran card action move"}) {
        at = log.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << " in order\n" << log;
    }
    EXPECT_EQ(log.find("keldan state"), std::string::npos) << "the first actor never runs";
    for (const char* bad : {"FATAL", "error", "battle:", "could not", "no memory", "anim:"})
        EXPECT_EQ(log.find(bad), std::string::npos) << bad << "\n" << log;
}

}  // namespace
