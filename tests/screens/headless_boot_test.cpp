// The whole game headless on a synthetic cartridge with scripted keys (A
// pressed every few frames) and a save file: language select, both notice
// pages, the title and its menu, and on to the file screens and beyond.
// Screens are black where the cartridge has no art; the logic runs in full.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "child_process.h"
#include "gba/memory.h"
#include "save_fixture.h"
#include "synthetic_cart.h"
#include "temp_dir.h"

namespace {

// A pressed for two frames in every eight, from frame 20 on.
std::string PulseA(int lastFrame) {
    std::string script;
    for (int f = 20; f < lastFrame; f += 8) script += std::to_string(f) + "-" + std::to_string(f + 1) + ":A,";
    return script + "0";  // an entry without a colon ends the script
}

struct HeadlessBoot : testing::Test {
    TempDir dir;
    void SetUp() override { ASSERT_TRUE(SyntheticCart().WriteFile(dir.File("baserom.gba"))); }
    void WriteSave(const SaveFixture& f) {
        BuildSave(f);
        dir.Write("tavro.sav", std::string(GBA_PTR(const char, SRAM_START), SRAM_SIZE));
    }
    ChildResult Run(const std::string& until) {
        ChildOptions o = HeadlessGameOptions(dir.path);
        o.env["TAVRO_QUIT"] = "4000";
        o.env["TAVRO_KEYS"] = PulseA(4000);
        o.terminateWhenSeen = until;
        o.timeoutSeconds = 60;
        return RunChild(TavroPath(), o);
    }
    // Each line must appear, in this order.
    static void ExpectInOrder(const std::string& log, const std::vector<std::string>& lines) {
        size_t at = 0;
        for (const std::string& line : lines) {
            size_t found = log.find(line, at);
            ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << line << "\n" << log;
            at = found + line.size();
        }
    }
};

TEST_F(HeadlessBoot, NewGameFromABlankSaveRequestsTheOpeningMovie) {
    ChildResult r = Run("mode: mode_movie arg 1");
    EXPECT_EQ(r.signal, 0) << r.stderrText;
    ExpectInOrder(r.stderrText,
                  {"mode: mode_lang arg 0\n", "mode: mode_copyright1 arg 0\n", "mode: mode_copyright1 arg 1\n",
                   "mode: mode_copyright2 arg 1\n", "mode: mode_title arg 0\n", "title: menu layout 1 on choice 0\n",
                   "mode: Mode_MenuNew arg 0\n", "mode: mode_movie arg 1"});
}

TEST_F(HeadlessBoot, DamagedSaveShowsTheSaveLostMessageBeforeTheTitle) {
    WriteSave({.largeFileWorld = {4, 6}, .damageLarge0 = true});
    ChildResult r = Run("title: menu layout");
    EXPECT_EQ(r.signal, 0) << r.stderrText;
    ExpectInOrder(r.stderrText,
                  {"mode: mode_copyright1 arg 0\n", "notice: damaged save records were cleared\n",
                   "mode: Mode_MenuMsg arg 0\n", "mode: mode_copyright1 arg 0\n", "mode: mode_copyright1 arg 1\n",
                   "mode: mode_copyright2 arg 1\n", "mode: mode_title arg 0\n", "title: menu layout 0 on choice 1\n"});
    EXPECT_EQ(r.stderrText.find("notice: damaged", r.stderrText.find("Mode_MenuMsg")), std::string::npos)
        << "the second check passes";
}

TEST_F(HeadlessBoot, LoadingAWorld13FileEntersThePictureBook) {
    WriteSave({.largeFileWorld = {13, -1}});
    ChildResult r = Run("mode: mode_bramble arg 2");
    EXPECT_EQ(r.signal, 0) << r.stderrText;
    ExpectInOrder(r.stderrText, {"mode: mode_title arg 0\n", "title: menu layout 0 on choice 1\n",
                                 "mode: Mode_MenuLoad arg 0\n", "mode: mode_bramble arg 2"});
}

}  // namespace
