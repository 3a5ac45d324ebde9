// The automatic player's battle rules in the whole program, headless on the
// test cartridge: a launcher boss battle fought on the main card list alone
// (the enemy-card list holds nothing here), the reload charged when the cards
// run out, the boss dealt his defeat, his prize card walked over, and the
// battle's end back in the launcher; and the acid gauge's battle filled with
// the weapon's sleight.
#include <gtest/gtest.h>

#include <string>

#include "btl_run.h"
#include "field_run.h"
#include "temp_dir.h"
#include "test_cart.h"

namespace {

// A launcher battle on the test cartridge with the automatic player's keys
// alone, and `modes` (TAVRO_MODE) at their frames.
ChildOptions BotBattleOptions(const TempDir& dir, const char* battle, int frames, const char* modes) {
    ChildOptions o = BattleRunOptions(dir.path, battle, "", frames);
    o.env["TAVRO_BOT"] = "1";
    o.env["TAVRO_TRACE_MODES"] = "1";
    o.env["TAVRO_MODE"] = modes;
    return o;
}

int CountBefore(const std::string& log, const std::string& s, size_t end) {
    int n = 0;
    for (size_t at = log.find(s); at != std::string::npos && at < end; at = log.find(s, at + 1)) n++;
    return n;
}

TEST(BotBattleRun, ABossIsFoughtOnTheMainListAndHisVictoryEndsOverThePrizeCard) {
    TempDir dir;
    ASSERT_TRUE(MakeTestCart().WriteFile(dir.File("baserom.gba")));
    // No keys but the automatic player's; the boss is dealt his defeat after
    // the card cycle's round that used to open the enemy-card list.
    ChildOptions o = BotBattleOptions(dir, "177", 6000, "2600:battlewin");
    o.env["TAVRO_SHOTS"] = "1900";
    o.terminateWhenLog = UntilBackInLauncher(148);
    const ChildResult r = RunChild(TavroPath(), o);
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectNoErrorLine(log, {"battle:"});
    // The victory waits for the prize card: the launcher again means it was picked up.
    ExpectInOrder(log, {"chkbtl: entry 177 starts battle 148", "mode: mode_battle arg 148", "card play value",
                        "battle phase 4", "mode: mode_chkbtl arg 0"});
    const size_t won = log.find("battle phase 4");
    ASSERT_NE(won, std::string::npos) << log;
    EXPECT_GE(CountBefore(log, "card reload deal list 0", won), 1) << "the reload charged once the cards ran out";
    EXPECT_EQ(CountBefore(log, " card request 10 ", won), 0) << "the enemy-card list opened";
    EXPECT_EQ(CountBefore(log, " list 3\n", won), 0) << "card keys on the empty enemy-card list";
    EXPECT_EQ(CountBefore(log, " battle phase 3\n", won), 0) << "never defeated";
    Shot fight = ReadShot(dir.path, 1900);
    ASSERT_GT(fight.w, 0);
    EXPECT_GE(DistinctColours(fight, 0, fight.w), 3u) << "the battle shows";
}

// Where the acid gauge shows, a player who knows the weapon's sleight stocks
// three weapon cards of the right sum and plays them at the bodies in line:
// the gauge fills before the last enemy falls, and the battle ends.
TEST(BotBattleRun, TheAcidGaugeFillsWithTheWeaponsSleight) {
    TempDir dir;
    ASSERT_TRUE(MakeTestCart().WriteFile(dir.File("baserom.gba")));
    ChildOptions o = BotBattleOptions(dir, "121", 9000, "60:statusnew");
    o.env["TAVRO_SEED"] = "1";
    const std::string full = "acid gauge defeat, full";
    o.terminateWhenLog = UntilBackInLauncher(
        121, [full](const std::string& log) { return log.find(full) != std::string::npos; });
    const ChildResult r = RunChild(TavroPath(), o);
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectNoErrorLine(log, {"battle:"});
    const size_t filled = log.find(full);
    ASSERT_NE(filled, std::string::npos) << log;
    ExpectInOrder(log, {"mode: mode_battle arg 121", "card stock name 50", "card stock play value", full,
                        "battle phase 4", "mode: mode_chkbtl arg 0"});
    // Each defeat counted in the hold before the fill adds 20.
    EXPECT_NE(log.find("acid gauge defeat, hold, value 20\n"), std::string::npos);
    const size_t tryStart = log.rfind("mode: mode_battle arg 121", filled);
    EXPECT_LT(CountBefore(log, " enemy kind 0 defeated", filled) - CountBefore(log, " enemy kind 0 defeated", tryStart),
              53)
        << "the gauge filled before the last enemy fell";
}

}  // namespace
