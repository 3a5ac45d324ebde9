// Save states in the whole program: a state saved by the frame switch in one
// run is loaded at start-up by the next.
#include <gtest/gtest.h>

#include <string>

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
}

}  // namespace
