// The test game run as a whole program (start-up, game stack, main loop).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include <map>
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

ChildResult RunScenario(const TempDir& dir, const char* scenario,
                        std::map<std::string, std::string> env = {}) {
    EXPECT_TRUE(SyntheticCart().WriteFile(dir.File("baserom.gba")));
    ChildOptions o;
    o.args = {FRAME_GAME_FLAG, "--data-dir", dir.path};
    o.env = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"FRAMETEST_SCENARIO", scenario},
             {"TAVRO_FAST", "1"}};
    for (auto& [k, v] : env) o.env[k] = v;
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

TEST(FrameGame, WindowShowsTheCanvas) {
    TempDir dir;
    ExpectClean(RunScenario(dir, "present", {{"TAVRO_OUTPUT_SHOT", "3"}}));
}

// A real X window (Xvfb in the test run): resize, F11 and Alt+Enter keep the
// picture placed where the canvas placement says.
TEST(FrameGame, WindowModesKeepThePicturePlaced) {
    if (!getenv("DISPLAY")) GTEST_SKIP() << "needs an X display";
    TempDir dir;
    dir.Write("tavro.ini", "config_version=11\nnarrow_fit=0\nvsync=0\n");
    ChildResult r = RunScenario(dir, "windowmodes",
                                // The software renderer: without a window manager nobody
                                // resizes the X window for fullscreen, so only a
                                // window-surface renderer follows SDL's idea of its size.
                                {{"SDL_VIDEODRIVER", "x11"},
                                 {"SDL_RENDER_DRIVER", "software"},
                                 {"TAVRO_RESIZE", "3:800x600"},
                                 {"TAVRO_OUTPUT_SHOT", "10,30,50"}});
    ExpectClean(r);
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
