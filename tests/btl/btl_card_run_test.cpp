// A whole battle with the cards, headless: the fight begins after the intro,
// the key script turns the ring and plays cards, stocks and reloads, and the
// battle trace shows the requests, the rules' outcomes and the phases.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "btl_cart.h"
#include "btl_run.h"
#include "temp_dir.h"

namespace {

TEST(BattleCardRun, AKeyScriptTurnsTheRingAndPlaysACard) {
    TempDir dir;
    ASSERT_TRUE(MakeBattleCart().WriteFile(dir.File("baserom.gba")));
    ChildOptions o = BattleRunOptions(dir.path, "", "200-201:L,240-241:R,280-281:L,320:A,400:SELECT", 615);
    // The debug menu resets the game state first: the player's hit points come from it.
    o.env["TAVRO_MODE"] = "4:mode_debug:0,10:mode_battle:0";
    ChildResult r = RunChild(TavroPath(), o);
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    for (const char* line :
         {"battle phase 1", "card request 6 list 0", "card request 1 list 0", "card request 2 list 0",
          "card request 3 list 0", "battle phase 2", "card request 10 list 0"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    // The play ends and the fight goes on.
    EXPECT_NE(log.find("battle phase 1", log.find("battle phase 2")), std::string::npos) << log;
    ExpectNoErrorLine(log, {"card:"});
}

// A launcher entry (0: the first); A at frame 30 starts it.
ChildResult RunBattle(const TempDir& dir, const std::string& keys, int quitFrame, const char* entry = "0") {
    return RunChild(TavroPath(), BattleRunOptions(dir.path, entry, keys, quitFrame));
}

TEST(BattleCardRun, TheLauncherBattleTurnsTheRingAndPlaysACardForSixHundredFrames) {
    TempDir dir;
    ASSERT_TRUE(MakeBattleCart().WriteFile(dir.File("baserom.gba")));
    ChildResult r = RunBattle(dir, "30:A,150-151:L,170-171:R,190-191:L,210:A", 30 + 600);
    ExpectCleanExit(r);
    ExpectInOrder(r.stderrText, {"mode: mode_battle arg 0", "card request 6 list 0", "battle phase 1",
                                 "card request 1 list 0", "card request 2 list 0", "card request 1 list 0",
                                 "card request 3 list 0", "battle phase 2", "battle phase 1"});
    ExpectNoErrorLine(r.stderrText, {"card:"});
}

// The launcher's debug deck: 5 7 4 5 4 3 4 5 6 7 6 5 4 3 4 5, blizzards 6 and 5,
// cures 7 and 5, then the reload card (slot 20).
TEST(BattleCardRun, APlayAStockedSleightAndAReloadAfterTheListRunsOut) {
    TempDir dir;
    ASSERT_TRUE(MakeBattleCart().WriteFile(dir.File("baserom.gba")));
    std::string keys = "30:A,130:A";  // play slot 0
    keys += KeyPresses(145, 185, 10, "R", 1);
    keys += ",200-201:L+R,212-213:L+R,224-225:L+R,240-241:L+R";  // stock slots 16-18, play them
    // The stocked sleight (a blizzard pair, then the cure) ends near frame 379, the cure of
    // slot 19 near 469; each card's swing takes some 40 frames.
    keys += ",390:A,475-476:L";              // play slot 19, turn past the reload card
    keys += KeyPresses(485, 1325, 10, "A");  // slots 1-15
    keys += ",1340-1410:A";                  // charge the reload card
    // Entry 144: no enemy plays cards or strikes, so the script's timing is the player's own.
    ChildResult r = RunBattle(dir, keys, 1550, "144");
    ExpectCleanExit(r);
    ExpectInOrder(r.stderrText,
                  {"card play value 5", "battle phase 2", "battle phase 1", "card stock value 6", "card stock value 11",
                   "card stock value 18", "card stock name 1", "card stock play value 18", "battle phase 2",
                   "battle phase 1", "card play value 5", "card request 1 list 0", "card play value 7",
                   "card play value 5", "card reload 1", "card reload deal list 0", "card reload dealt 20"});
    ExpectNoErrorLine(r.stderrText, {"card:"});
}

// Entry 0's formation plays enemy cards: the first (a 3 today) comes in near
// frame 150 and stays in play while its owner attacks; the deck's first card,
// a 5, played over it breaks it and becomes the play.
TEST(BattleCardRun, APlayersHigherCardBreaksTheEnemysCard) {
    TempDir dir;
    ASSERT_TRUE(MakeBattleCart().WriteFile(dir.File("baserom.gba")));
    ChildResult r = RunBattle(dir, "30:A,160:A", 260);
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectInOrder(log, {"battle phase 1", "card enemy card value ", "battle phase 2", "card request 3 list 0",
                        "card break ", "keldan card action move", "battle phase 1"});
    size_t at = log.find("card break ");
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_GT(atoi(log.c_str() + at + 11), 0) << "the player's card was the higher";
    for (const char* other : {"card tie", "card enemy card break", "card enemy card tie"})
        EXPECT_EQ(log.find(other), std::string::npos) << other << "\n" << log;
    ExpectNoErrorLine(log, {"card:"});
}

}  // namespace
