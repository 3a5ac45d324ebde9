// The whole game headless on a zero-filled synthetic cartridge: the first
// mode, the start options and the soft-reset chord.
#include <gtest/gtest.h>

#include <string>

#include "child_process.h"
#include "synthetic_cart.h"
#include "temp_dir.h"

namespace {

struct GameRun : testing::Test {
    TempDir dir;
    void SetUp() override { ASSERT_TRUE(SyntheticCart().WriteFile(dir.File("baserom.gba"))); }
    ChildResult Run(std::map<std::string, std::string> env) {
        ChildOptions o = HeadlessGameOptions(dir.path);
        o.env["TAVRO_QUIT"] = "120";
        for (auto& [k, v] : env) o.env[k] = v;
        return RunChild(TavroPath(), o);
    }
};

TEST_F(GameRun, ColdStartReachesLanguageSelectAndKeepsTurningFrames) {
    ChildResult r = Run({});
    EXPECT_EQ(r.exitStatus, 0) << r.stderrText;  // quit at frame 120
    EXPECT_NE(r.stderrText.find("mode: mode_lang arg 0\n"), std::string::npos) << r.stderrText;
    EXPECT_EQ(r.stderrText.find("start: soft reset"), std::string::npos);
}

TEST_F(GameRun, SoftResetChordStartsTheFirstNoticeScreen) {
    ChildResult r = Run({{"TAVRO_KEYS", "30-40:A+B+SELECT,40:START"}});
    EXPECT_EQ(r.exitStatus, 0) << r.stderrText;
    const std::string& log = r.stderrText;
    size_t lang = log.find("mode: mode_lang arg");
    size_t reset = log.find("start: soft reset\n");
    size_t notice = log.find("mode: mode_copyright1 arg 0\n");
    ASSERT_NE(reset, std::string::npos) << log;
    EXPECT_LT(lang, reset);
    EXPECT_LT(reset, notice);
    EXPECT_NE(notice, std::string::npos);
    // Released with the reset: one reset only.
    EXPECT_EQ(log.find("start: soft reset", reset + 1), std::string::npos) << log;
}

TEST_F(GameRun, DeveloperStartPointsRequestTheirMode) {
    struct Case {
        const char* variable;
        const char* value;
        const char* line;
    } cases[] = {
        {"TAVRO_BATTLE", "5:3:1", "mode: mode_chkbtl arg 0\n"},
        {"TAVRO_EVENT", "2:7", "mode: mode_eventselect arg 0\n"},
        {"TAVRO_MOVIE", "3", "mode: mode_movie arg 3\n"},
    };
    for (const Case& c : cases) {
        ChildResult r = Run({{c.variable, c.value}});
        EXPECT_EQ(r.exitStatus, 0) << c.variable << "\n" << r.stderrText;
        EXPECT_NE(r.stderrText.find(c.line), std::string::npos) << c.variable << "\n" << r.stderrText;
    }
}

}  // namespace

namespace {

// The frame-numbered developer switches that reach the harness, the renderer
// and the save states, each at its frame.
TEST_F(GameRun, HarnessSwitchesActAtTheirFrames) {
    ChildResult r = Run({{"TAVRO_TRACE_MODES", "1"},
                         {"TAVRO_MODE", "30:mode_status:3,31:nosuch,bad"},
                         {"TAVRO_OAMDUMP", "40"},
                         {"TAVRO_OPTIONS_SHOT", "45"},
                         {"TAVRO_SAVESTATE", "50:x.state"},
                         {"TAVRO_QUIT", "60"}});
    EXPECT_EQ(r.exitStatus, 0) << r.stderrText;
    const std::string& log = r.stderrText;
    EXPECT_NE(log.find("harness: frame 0 mode mode_lang\n"), std::string::npos) << log;
    EXPECT_NE(log.find("mode: mode_status arg 3\n"), std::string::npos) << log;
    EXPECT_NE(log.find("harness: frame 31 mode mode_status\n"), std::string::npos) << log;
    size_t noMode = log.find("harness: no mode nosuch\n");
    EXPECT_NE(noMode, std::string::npos) << log;
    EXPECT_EQ(log.find("harness: no mode nosuch\n", noMode + 1), std::string::npos) << "logged once";
    EXPECT_NE(log.find("\nframe 40\n"), std::string::npos) << log;  // then one line per shown sprite
    EXPECT_NE(log.find("state: save " + dir.File("x.state")), std::string::npos) << log;
    EXPECT_TRUE(dir.Exists("shot_options.bmp"));
}

}  // namespace

namespace {

TEST_F(GameRun, TimingReportsEvery300Frames) {
    ChildResult r = Run({{"TAVRO_TIMING", "1"}, {"TAVRO_QUIT", "601"}});
    EXPECT_EQ(r.exitStatus, 0) << r.stderrText;
    const std::string& log = r.stderrText;
    size_t first = log.find("bgm: song ");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_NE(log.find("| sound ident 68736d53 mix freq 13379 spv 224 | dma1 "), std::string::npos) << log;
    size_t second = log.find("bgm: song ", first + 1);
    ASSERT_NE(second, std::string::npos) << log;
    // The rate line comes from the second report on.
    size_t timing = log.find("timing: 300 frames in ");
    EXPECT_GT(timing, second);
    EXPECT_NE(log.find("vblanks 600, game updates", timing), std::string::npos) << log;
}

TEST_F(GameRun, SideLogOnTheFitPath) {
    // A 960x540 window gives a 320x180 canvas, wider than the GBA picture: the
    // fit path, with the language screen's side style.
    ChildResult r = Run({{"TAVRO_DBGSIDE", "1"}, {"TAVRO_WINDOW", "960x540"}, {"TAVRO_QUIT", "3"}});
    EXPECT_EQ(r.exitStatus, 0) << r.stderrText;
    EXPECT_NE(r.stderrText.find("side f1 style 2 fit 0.00 wide 0 src "), std::string::npos) << r.stderrText;
}

}  // namespace
