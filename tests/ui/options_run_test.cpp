// The whole program headless on a synthetic cartridge: the options overlay
// driven by its scripted-input switches, and a new game through the wizard.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "overlay_cart.h"
#include "temp_dir.h"

namespace {

// Runs the real program as a child process in a temporary folder and judges it from outside, by
// its exit, its log on stderr, the pictures it writes and the settings file. SetUp must put the
// synthetic cartridge there first, as baserom.gba. Environment variables script the input by tick
// or frame, so each test is a script followed by checks on what it left behind.
struct OptionsRun : testing::Test {
    TempDir dir;
    void SetUp() override {
        SyntheticCart cart;
        PutOverlayFont(cart);
        PutMenuArt(cart);
        // A failed ASSERT in SetUp keeps the test body from running, so no child starts without a
        // cartridge.
        ASSERT_TRUE(cart.WriteFile(dir.File("baserom.gba")));
    }
    // Each search begins where the last match ended, so the lines must appear in this order, with
    // other output allowed between them. ASSERT leaves only this helper; the calling test goes on.
    static void ExpectLines(const std::string& log, const std::vector<std::string>& lines) {
        size_t at = 0;
        for (const std::string& line : lines) {
            size_t found = log.find(line, at);
            ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << line << "\n" << log;
            at = found + line.size();
        }
    }
};

// A pressed for two frames in every eight, from frame 20 on.
std::string PulseA(int lastFrame) {
    // PulseA(36) gives 20-21:A,28-29:A,0 since the end frame itself is excluded.
    std::string script;
    for (int f = 20; f < lastFrame; f += 8) script += std::to_string(f) + "-" + std::to_string(f + 1) + ":A,";
    return script + "0";
}

TEST_F(OptionsRun, ScriptedActionsChangeTheSettingsAndClosingWritesThem) {
    ChildOptions o = HeadlessGameOptions(dir.path);
    o.env["TAVRO_OPTIONS_TOGGLE"] = "30";
    // Ticks 5 and 6 name only items that do not exist.
    o.env["TAVRO_OPTIONS_ACTIONS"] = "1:19:-1,2:11:1,3:22:1,3:8:1,4:2:1,5:40:1,6:22:1,6:29:-1,6:38:1";
    // Each action above reads tick, item, direction: 1:19:-1 lowers the music volume at tick 1
    // from 100% to 90%.
    o.env["TAVRO_OPTIONS_HOLD"] = "6";
    o.env["TAVRO_QUIT"] = "60";
    o.env["TAVRO_FADE_SHOTS"] = "1";
    ChildResult r = RunChild(TavroPath(), o);
    EXPECT_EQ(r.exitStatus, 0) << r.stderrText;
    ExpectLines(r.stderrText, {"options-test: tick=1 item=19 enabled=1 before=[100%] after=[90%]\n",
                               "options-test: tick=2 item=11 enabled=1 before=[Off] after=[25%]\n",
                               "options-test: tick=3 item=8 enabled=1 before=[Off] after=[On]\n",
                               "options-video: tick=3 fullscreen=", "options-test: tick=4 item=2 enabled=1"});
    EXPECT_EQ(r.stderrText.find("item=22"), std::string::npos) << "the header is never scripted";
    EXPECT_EQ(r.stderrText.find("item=40"), std::string::npos);
    // A shot for every tick whose entries ran, named by the cursor they left.
    std::vector<std::string> shots;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
        std::string name = entry.path().filename();
        if (name.rfind("options_", 0) == 0) shots.push_back(name);
    }
    // The directory is listed in no fixed order; the zero-padded tick makes sorting by name the
    // same as sorting by time.
    std::sort(shots.begin(), shots.end());
    EXPECT_EQ(shots, (std::vector<std::string>{"options_0001_19.bmp", "options_0002_11.bmp", "options_0003_08.bmp",
                                               "options_0004_02.bmp"}));
    // Eight frames each: the game darkens, the menu brightens, darkens, the game brightens.
    EXPECT_TRUE(dir.Exists("fade_031.bmp"));
    // Four stretches of eight are 32 frames, numbered from 0, so 031 is the last.
    EXPECT_FALSE(dir.Exists("fade_032.bmp"));
    std::string ini = dir.Read("tavro.ini");
    for (const char* line : {"\nmusic_volume=90\n", "\nscanlines=25\n", "\nfullscreen=1\n"})
        EXPECT_NE(ini.find(line), std::string::npos) << line << ini;
}

TEST_F(OptionsRun, NewGameGoesThroughTheWizard) {
    ChildOptions o = HeadlessGameOptions(dir.path);
    // This script and the quit frame would each skip the wizard; it opens because
    // TAVRO_WIZARD_KEYS is set too. There each entry is tick and key, with 1 for down, 2 for
    // toggle and 3 for confirm.
    o.env["TAVRO_KEYS"] = PulseA(4000);
    o.env["TAVRO_QUIT"] = "4000";
    // Remake, Expert, redrawn text off again, one-button actions off, Start.
    o.env["TAVRO_WIZARD_KEYS"] = "2:1,4:3,6:1,8:3,10:2,12:1,14:2,16:1,18:3";
    o.terminateWhenSeen = "mode: mode_movie arg 1";
    o.timeoutSeconds = 60;
    ChildResult r = RunChild(TavroPath(), o);
    EXPECT_EQ(r.signal, 0) << r.stderrText;
    // The log gives step and cursor before the key acts: tick 2 still shows cursor 0, and tick 4
    // shows the 1 it moved to.
    ExpectLines(r.stderrText,
                {"mode: Mode_MenuNew arg 0\n", "wizard-test: tick=2 step=0 cursor=0 key=1\n",
                 "wizard-test: tick=4 step=0 cursor=1 key=3\n", "wizard-test: tick=8 step=1 cursor=2 key=3\n",
                 "wizard-test: tick=18 step=2 cursor=2 key=3\n",
                 "wizard: version=1 remake_mode=1 difficulty=2 hd_text=0 one_button=0\n", "mode: mode_movie arg 1"});
    std::string ini = dir.Read("tavro.ini");
    for (const char* line : {"\nremake_mode=1\n", "\nremake_difficulty=2\n", "\nhd_text=0\n", "\ndodge_button=0\n",
                             "\nstock_button=0\n", "\nunstock_button=0\n"})
        EXPECT_NE(ini.find(line), std::string::npos) << line << ini;
}

TEST_F(OptionsRun, OptionsShotWritesTheMainPage) {
    ChildOptions o = HeadlessGameOptions(dir.path);
    o.env["TAVRO_OPTIONS_SHOT"] = "10";
    // Later than the shot at 10, so the picture is written before the run ends.
    o.env["TAVRO_QUIT"] = "12";
    ChildResult r = RunChild(TavroPath(), o);
    EXPECT_EQ(r.exitStatus, 0) << r.stderrText;
    EXPECT_TRUE(dir.Exists("shot_options.bmp"));
}

}  // namespace
