// The launcher's enemy battles in the whole program: three test-spawn rows of
// different kinds fight their own enemy, and battle 121 brings its kind-0
// enemies out in waves as the player, pressing A, defeats them.
#include <gtest/gtest.h>

#include <string>

#include "btl_cart.h"
#include "btl_run.h"
#include "temp_dir.h"

namespace {

// Counts occurrences of the text, not log lines: each search resumes one character past the last
// hit, so two hits on one line add two.
int CountLines(const std::string& log, const std::string& what) {
    int n = 0;
    for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) n++;
    return n;
}

TEST(LauncherRun, TestRowsFightTheirOwnEnemy) {
    TempDir dir;
    ASSERT_TRUE(MakeBattleCart().WriteFile(dir.File("baserom.gba")));
    struct Case {
        const char* row;
        const char* task;
    } const cases[] = {{"145", "task_emy_00"}, {"157", "task_emy_19"}, {"206", "task_emy_trump_h"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        ChildOptions o = BattleRunOptions(dir.path, c.row, "30:A" + KeyPresses(200, 560, 12, "A", 2), 600);
        ChildResult r = RunChild(TavroPath(), o);
        ExpectCleanExit(r);
        // All three rows enter the mode with the same argument, 185, so only the spawn line shows
        // which enemy a row brought. The mode line has to come first.
        ExpectInOrder(r.stderrText, {"mode: mode_battle arg 185", std::string("chkbtl spawn ") + c.task});
        ExpectNoErrorLine(r.stderrText, {"battle:", "anim:", "has no enemy", "out of range"});
    }
}

TEST(LauncherRun, Battle121SpawnsItsEnemiesInWaves) {
    TempDir dir;
    ASSERT_TRUE(MakeBattleCart().WriteFile(dir.File("baserom.gba")));
    const std::string keys = "30:A" + KeyPresses(150, 2990, 5, "A", 2) + KeyPresses(153, 2990, 40, "LEFT", 6);
    ChildOptions o = BattleRunOptions(dir.path, "121", keys, 3000);
    // This run is given 3000 where the row test gives 600, so it sets its own time limit.
    o.timeoutSeconds = 120;
    ChildResult r = RunChild(TavroPath(), o);
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectInOrder(log, {"mode: mode_battle arg 121", "enemy kind 0 spawned"});
    const int spawned = CountLines(log, "enemy kind 0 spawned");
    const int gone = CountLines(log, "enemy kind 0 defeated");
    // The total has to land in 9 to 53. Eight would pass with the opening waves alone, so a ninth
    // spawn shows that later waves arrive.
    EXPECT_GT(spawned, 8) << "more than the first waves that fill the tile budget\n" << log;
    // One defeat is enough here; the spawn count above carries the proof of the waves.
    EXPECT_GT(gone, 0);
    EXPECT_LE(spawned, 53);
    ExpectNoErrorLine(log, {"battle:", "anim:"});
}

}  // namespace
