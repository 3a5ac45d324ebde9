// Save states in the whole program: a state saved by the frame switch in one
// run is loaded at start-up by the next; a refused one is told on screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "btl_run.h"
#include "child_process.h"
#include "synthetic_cart.h"
#include "temp_dir.h"

namespace {

TEST(StateRun, SavedInOneRunLoadedInTheNext) {
    TempDir dir;
    ASSERT_TRUE(SyntheticCart().WriteFile(dir.File("baserom.gba")));

    ChildOptions save = HeadlessGameOptions(dir.path);
    save.env["TAVRO_SAVESTATE"] = "40:snap/a.vlst";
    save.env["TAVRO_QUIT"] = "60";
    save.env["TAVRO_OUTPUT_SHOT"] = "20";  // the window with no notice
    ChildResult first = RunChild(TavroPath(), save);
    EXPECT_EQ(first.exitStatus, 0) << first.stderrText;
    EXPECT_NE(first.stderrText.find("state: save " + dir.File("snap/a.vlst") + " -> ok"), std::string::npos)
        << first.stderrText;
    ASSERT_TRUE(dir.Exists("snap/a.vlst"));
    EXPECT_EQ(dir.Read("snap/a.vlst").substr(0, 4), "VLST");

    ChildOptions load = HeadlessGameOptions(dir.path);
    load.env["TAVRO_LOADSTATE"] = "snap/a.vlst";
    load.env["TAVRO_QUIT"] = "30";
    ChildResult second = RunChild(TavroPath(), load);
    EXPECT_EQ(second.exitStatus, 0) << second.stderrText;
    EXPECT_NE(second.stderrText.find("state: load " + dir.File("snap/a.vlst") + " -> 1"), std::string::npos)
        << second.stderrText;

    // A file of another build is refused and the game goes on.
    std::string file = dir.Read("snap/a.vlst");
    file[8] ^= 1;
    dir.Write("snap/b.vlst", file);
    load.env["TAVRO_LOADSTATE"] = "snap/b.vlst";
    ChildResult third = RunChild(TavroPath(), load);
    EXPECT_EQ(third.exitStatus, 0) << third.stderrText;
    EXPECT_NE(third.stderrText.find("is from another build"), std::string::npos) << third.stderrText;
    EXPECT_NE(third.stderrText.find("state: load " + dir.File("snap/b.vlst") + " -> -1"), std::string::npos)
        << third.stderrText;

    // Nor is a file that is no state at all; its notice shows at the window's
    // top left, and nothing else of the window changes.
    ASSERT_EQ(rename(dir.File("out_00020.bmp").c_str(), dir.File("plain.bmp").c_str()), 0);
    dir.Write("snap/c.vlst", "VLSX" + file.substr(4));
    load.env["TAVRO_LOADSTATE"] = "snap/c.vlst";
    load.env["TAVRO_OUTPUT_SHOT"] = "20";
    load.env["TAVRO_QUIT"] = "21";
    ChildResult fourth = RunChild(TavroPath(), load);
    EXPECT_EQ(fourth.exitStatus, 0) << fourth.stderrText;
    EXPECT_NE(fourth.stderrText.find("state: load " + dir.File("snap/c.vlst") + " -> -1"), std::string::npos)
        << fourth.stderrText;
    int w = 0, h = 0, pw = 0, ph = 0;
    const std::vector<uint32_t> shot = LoadShot(dir.File("out_00020.bmp"), &w, &h);
    const std::vector<uint32_t> plain = LoadShot(dir.File("plain.bmp"), &pw, &ph);
    ASSERT_TRUE(!shot.empty() && w == pw && h == ph);
    long inNotice = 0, elsewhere = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            if ((shot[size_t(y) * w + x] & 0xFFFFFF) == (plain[size_t(y) * w + x] & 0xFFFFFF)) continue;
            (x < 4 + 256 && y < 4 + 14 ? inNotice : elsewhere)++;
        }
    EXPECT_GT(inNotice, 300) << "the notice's box and text";
    EXPECT_EQ(elsewhere, 0);
}

}  // namespace
