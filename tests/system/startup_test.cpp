// Start-up and quit of the whole program, run as a child process.
#include <gtest/gtest.h>

#include "child_process.h"
#include "synthetic_cart.h"
#include "temp_dir.h"

namespace {

ChildOptions Headless(const TempDir& dir) { return HeadlessGameOptions(dir.path); }

TEST(Startup, NoDumpIsFatal) {
    TempDir dir;
    ChildOptions o = Headless(dir);
    o.args.push_back("--rom");
    o.args.push_back(dir.File("missing.gba"));
    ChildResult r = RunChild(TavroPath(), o);
    EXPECT_EQ(r.exitStatus, 1);
    const std::string first = "FATAL: Velmark Lumens: Ledger of Echoes (Europe) ROM not found.\n\n" +
                              dir.File("missing.gba") + " (given with --rom): missing.\n";
    const char* last = "Place your cartridge dump (Q4XP, 32 MiB) in that data folder as \"baserom.gba\".\n";
    EXPECT_NE(r.stderrText.find(first), std::string::npos) << r.stderrText;
    EXPECT_NE(r.stderrText.find(last), std::string::npos) << r.stderrText;
    std::string log = dir.Read("tavro.log");
    EXPECT_NE(log.find(first), std::string::npos) << log;
    EXPECT_EQ(dir.Read("tavro.ini"), "config_version=11\nvsync=0\n");  // not rewritten
}

TEST(Startup, RunsWithASyntheticDumpUntilQuit) {
    TempDir dir;
    ASSERT_TRUE(SyntheticCart().WriteFile(dir.File("baserom.gba")));
    ChildOptions o = Headless(dir);
    o.terminateWhenSeen = "Game globals:";  // SDL turns SIGTERM into a quit event
    ChildResult r = RunChild(TavroPath(), o);
    EXPECT_EQ(r.exitStatus, 0) << r.stderrText;
    EXPECT_NE(r.stderrText.find("Tavro PC - SDL 2."), std::string::npos);
    EXPECT_NE(r.stderrText.find("ROM: " + dir.File("baserom.gba")), std::string::npos) << r.stderrText;
    EXPECT_NE(r.stderrText.find("Game globals: data "), std::string::npos);
    EXPECT_EQ(dir.Read("tavro.ini").rfind("# Velmark Lumens: Ledger of Echoes (PC) settings\n", 0), 0u);
    EXPECT_NE(dir.Read("tavro.log").find("ROM: "), std::string::npos);
}

}  // namespace
