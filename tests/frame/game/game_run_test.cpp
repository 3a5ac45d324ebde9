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

ChildResult RunScenario(const TempDir& dir, const char* scenario, std::map<std::string, std::string> env = {}) {
    EXPECT_TRUE(SyntheticCart().WriteFile(dir.File("baserom.gba")));
    ChildOptions o = HeadlessGameOptions(dir.path);
    o.args.insert(o.args.begin(), FRAME_GAME_FLAG);
    o.env["FRAMETEST_SCENARIO"] = scenario;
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
                                // (X libraries loaded and unloaded by SDL leave leaks of
                                // their own for a sanitizer build to report.)
                                {{"ASAN_OPTIONS", "detect_leaks=0"},
                                 {"SDL_VIDEODRIVER", "x11"},
                                 {"SDL_RENDER_DRIVER", "software"},
                                 {"TAVRO_RESIZE", "3:800x600"},
                                 {"TAVRO_OUTPUT_SHOT", "10,30,50"}});
    ExpectClean(r);
}

TEST(FrameGame, KeyScriptReachesTheKeyRegister) {
    TempDir dir;
    ChildResult r = RunScenario(dir, "keys", {{"TAVRO_KEYS", "100-110:A+RIGHT,200:START"}, {"TAVRO_QUIT", "203"}});
    EXPECT_EQ(r.exitStatus, 0) << r.stderrText;
    // KEYINPUT is active low: 0x3ee = A and RIGHT held, 0x3f7 = START.
    for (const char* line :
         {"keys 99 3ff", "keys 100 3ee", "keys 110 3ee", "keys 111 3ff", "keys 200 3f7", "keys 201 3ff"})
        EXPECT_NE(r.stderrText.find(std::string("frametest: ") + line + "\n"), std::string::npos) << line;
}

TEST(FrameGame, SwitchesForShotsMoviesAndQuit) {
    TempDir dir;
    dir.Write("short.vbm", "VBM\x1A" + std::string(251, '\0'));
    // clang-format off
    ChildResult r = RunScenario(dir, "keys",
                                {{"TAVRO_QUIT", "600"},
                                 {"TAVRO_SHOTS", "5,7"},
                                 {"TAVRO_VBM", dir.File("short.vbm")},
                                 {"TAVRO_MONKEY", "3"}});
    // clang-format on
    EXPECT_EQ(r.exitStatus, 0) << r.stderrText;
    EXPECT_NE(r.stderrText.find("vbm: cannot read " + dir.File("short.vbm")), std::string::npos);
    for (const char* shot : {"shot_00005.bmp", "shot_00007.bmp"}) {
        std::string bmp = dir.Read(shot);
        ASSERT_GT(bmp.size(), 54u) << shot;
        EXPECT_EQ(bmp.substr(0, 2), "BM");
    }
    EXPECT_FALSE(dir.Exists("shot_00006.bmp"));
    // The quit switch ran the quit sequence at frame 600: settings written.
    EXPECT_TRUE(dir.Exists("tavro.ini"));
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
