// Field enemies in the whole program, headless on the synthetic cartridge:
// from the "room" fixture (world 2, whose flyers dive at the player) with the
// player standing still, an enemy comes and touches the player; the battle
// starts with the id the field chose, is won, and the field comes back to the
// same room, unbuilt, with its cached enemies and one enemy fewer left.
// "fieldfreeze" keeps the room empty.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "btl_run.h"
#include "field_run.h"
#include "shot_checks.h"

namespace {

const std::map<std::string, std::string> kTraces = {{"TAVRO_TRACE_BATTLE", "1"}, {"TAVRO_TRACE_MODES", "1"}};

// The unsigned number after `prefix` in the first line holding it, or -1.
int NumberAfter(const std::string& log, const std::string& prefix, size_t from = 0) {
    size_t at = log.find(prefix, from);
    unsigned n = 0;
    if (at == std::string::npos || sscanf(log.c_str() + at + prefix.size(), "%u", &n) != 1) return -1;
    return int(n);
}

TEST_F(FieldRun, EnemyTouchStartsTheBattleAndTheRoomComesBack) {
    // The first run finds when the touch hands over to the battle; the game is
    // deterministic, so the second run replays it and wins the battle.
    ChildResult scout = Run("240x160", "10:room:10101", "", "", 1500, kTraces);
    ExpectCleanExit(scout);
    int battleFrame = ModeFrame(scout.stderrText, "mode_battle");
    ASSERT_GT(battleFrame, 11) << "an enemy touches the player within 1,500 frames";

    // The second finds the return; the last stops pressing A there (A would
    // make the player attack in the room) and takes the pictures.
    const std::string modes = "10:room:10101," + std::to_string(battleFrame + 300) + ":battlewin";
    ChildResult won = Run("240x160", modes, APresses(battleFrame + 350, battleFrame + 1300), "", battleFrame + 1400,
                          kTraces);
    ExpectCleanExit(won);
    int returned = ModeFrame(won.stderrText, "Mode_MapFld", 1);
    ASSERT_GT(returned, battleFrame + 300) << "the battle is won and the field comes back";
    int backFrame = returned + 34;  // the fade-in over, the spawner still waiting
    ChildResult r = Run("240x160", modes, APresses(battleFrame + 350, returned), "40," + std::to_string(backFrame),
                        backFrame + 10, kTraces);
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectNoErrorLine(log, {"refused", "harness: no mode", "malformed"});
    ASSERT_EQ(ModeFrame(log, "mode_battle"), battleFrame) << "the replay is the same run";
    ASSERT_EQ(ModeFrame(log, "Mode_MapFld", 1), returned);
    ExpectInOrder(log, {
                           "trace: floor room 0 made: type ",
                           "trace: field room built: floor 1 room 0 world 2",
                           "trace: field enemy spawn: kind 4 by the spawner at (",
                           "trace: field enemy contact: kind 4",
                           "trace: field enemy battle ",
                           "trace: field battle hand-over: battle ",
                           "mode: mode_battle arg ",
                           "trace: battle starts with id ",
                           "mode: Mode_MapFld arg 0",
                           "trace: field room kept: floor 1 room 0",
                           "trace: field enemies restored from the cache: 0",
                           "trace: field enemies left in room 0: ",
                       });
    // The same id in the field and the battle, the one the formula gives:
    // world 2's base 50 plus an offset of the room type's range.
    int id = NumberAfter(log, "trace: field enemy battle ");
    EXPECT_EQ(NumberAfter(log, "trace: battle starts with id "), id);
    EXPECT_EQ(NumberAfter(log, "trace: field battle hand-over: battle "), id);
    size_t offsets = log.find(" offsets ", log.find("trace: field enemy battle "));
    unsigned lo = 0, hi = 0;
    ASSERT_EQ(sscanf(log.c_str() + offsets, " offsets %u-%u", &lo, &hi), 2);
    EXPECT_GE(id, int(50 + lo));
    EXPECT_LE(id, int(50 + hi));
    EXPECT_EQ(log.find("(first strike)"), std::string::npos) << "touched, not struck";
    // Built once; one enemy fewer left after the won battle.
    size_t built = log.find("trace: field room built");
    EXPECT_EQ(log.find("trace: field room built", built + 1), std::string::npos);
    int made = NumberAfter(log, " enemies ", log.find("trace: floor room 0 made:"));
    EXPECT_EQ(NumberAfter(log, "trace: field enemies left in room 0: "), made - 1);

    // The room as before the battle, within a pixel: the player has not moved.
    Shot before = ReadShot(dir.path, 40), back = ReadShot(dir.path, backFrame);
    ASSERT_EQ(before.w, 240);
    ASSERT_EQ(back.w, 240);
    ExpectRoomShows(back, "the room after the battle");
    EXPECT_LT(LeastDifferencesWithinAPixel(before, back), long(before.px.size() / 100));
}

TEST_F(FieldRun, FieldFreezeKeepsEnemiesAway) {
    ChildResult r = Run("240x160", "10:room:10101,12:fieldfreeze", "", "", 1012);
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectNoErrorLine(log, {"refused", "harness: no mode"});
    ExpectInOrder(log, {"trace: field state main", "harness: fieldfreeze applied"});
    EXPECT_EQ(log.find("trace: field enemy spawn"), std::string::npos);
    EXPECT_EQ(log.find("trace: field state battle"), std::string::npos);
}

}  // namespace
