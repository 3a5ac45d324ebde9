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
        {"TAVRO_BATTLE", "5:3:1", "mode: mode_chkbtl (placeholder) arg 0\n"},
        {"TAVRO_EVENT", "2:7", "mode: mode_eventselect (placeholder) arg 0\n"},
        {"TAVRO_MOVIE", "3", "mode: mode_movie (placeholder) arg 3\n"},
    };
    for (const Case& c : cases) {
        ChildResult r = Run({{c.variable, c.value}});
        EXPECT_EQ(r.exitStatus, 0) << c.variable << "\n" << r.stderrText;
        EXPECT_NE(r.stderrText.find(c.line), std::string::npos) << c.variable << "\n" << r.stderrText;
    }
}

}  // namespace
