// The test game run as a whole program (start-up, game stack, main loop).
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "child_process.h"
#include "harness.h"
#include "synthetic_cart.h"
#include "temp_dir.h"

namespace {

std::string SelfPath() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

ChildResult RunScenario(const TempDir& dir, const char* scenario) {
    EXPECT_TRUE(SyntheticCart().WriteFile(dir.File("baserom.gba")));
    ChildOptions o;
    o.args = {FRAME_GAME_FLAG, "--data-dir", dir.path};
    o.env = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"FRAMETEST_SCENARIO", scenario},
             {"TAVRO_FAST", "1"}};
    return RunChild(SelfPath(), o);
}

void ExpectClean(const ChildResult& r) {
    EXPECT_EQ(r.exitStatus, 0) << r.stderrText;
    EXPECT_EQ(r.stderrText.find("frametest: FAIL"), std::string::npos) << r.stderrText;
    EXPECT_NE(r.stderrText.find("frametest: done"), std::string::npos) << r.stderrText;
}

TEST(FrameGame, MainLoopRunsWithItsInterrupts) {
    TempDir dir;
    ExpectClean(RunScenario(dir, "mainloop"));
}

TEST(FrameGame, SoftResetRestoresTheGameAndRestartsItsLoop) {
    TempDir dir;
    ChildResult r = RunScenario(dir, "softreset");
    ExpectClean(r);
    EXPECT_NE(r.stderrText.find("frametest: start 1 marker 00000000 keyinput 3ff"), std::string::npos);
    EXPECT_NE(r.stderrText.find("frametest: start 2 marker fedcba98 keyinput 3ff"), std::string::npos);
    EXPECT_NE(r.stderrText.find("frametest: start 3 marker fedcba98 keyinput 3ff"), std::string::npos);
}

TEST(FrameGame, QuitEventWritesSaveAndSettings) {
    TempDir dir;
    ChildResult r = RunScenario(dir, "quit");
    EXPECT_EQ(r.exitStatus, 0) << r.stderrText;
    EXPECT_EQ(r.stderrText.find("frametest: FAIL"), std::string::npos) << r.stderrText;
    ASSERT_TRUE(dir.Exists("tavro.sav"));
    EXPECT_EQ(dir.Read("tavro.sav").substr(0, 4), "VLQT");
    EXPECT_EQ(dir.Read("tavro.ini").rfind("# Velmark Lumens: Ledger of Echoes (PC) settings\n", 0), 0u);
}

}  // namespace
