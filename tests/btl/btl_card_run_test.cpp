// A whole battle with the cards, headless: the fight begins after the intro,
// the key script turns the ring and plays a card, and the battle trace shows
// the requests and phases.
#include <gtest/gtest.h>

#include <string>

#include "btl_cart.h"
#include "child_process.h"
#include "temp_dir.h"

namespace {

TEST(BattleCardRun, AKeyScriptTurnsTheRingAndPlaysACard) {
    TempDir dir;
    ASSERT_TRUE(MakeBattleCart().WriteFile(dir.File("baserom.gba")));
    ChildOptions o = HeadlessGameOptions(dir.path);
    o.env["TAVRO_MODE"] = "10:mode_battle:0";
    o.env["TAVRO_TRACE_BATTLE"] = "1";
    o.env["TAVRO_KEYS"] = "200-201:L,240-241:R,280-281:L,320:A,400:SELECT,0";
    o.env["TAVRO_QUIT"] = "615";
    o.timeoutSeconds = 90;
    ChildResult r = RunChild(TavroPath(), o);
    EXPECT_EQ(r.signal, 0) << r.stderrText;
    EXPECT_EQ(r.exitStatus, 0) << r.stderrText;
    const std::string& log = r.stderrText;
    for (const char* line : {"battle phase 1", "card request 6 list 0", "card request 1 list 0",
                             "card request 2 list 0", "card request 3 list 0", "battle phase 2",
                             "card request 10 list 0"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    // The play ends and the fight goes on.
    EXPECT_NE(log.find("battle phase 1", log.find("battle phase 2")), std::string::npos) << log;
    for (const char* bad : {"FATAL", "error", "could not", "no memory", "card:"})
        EXPECT_EQ(log.find(bad), std::string::npos) << bad << "\n" << log;
}

}  // namespace
