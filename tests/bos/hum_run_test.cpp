// Humanoid opponents in the whole program: the battle checker starts battle
// 162 on the battle cartridge, the automatic player fights it down from a low
// hit-point cap for either playable character, and the blade opponent's lesson
// (tutorial 179) runs to the launcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bos_cart.h"
#include "bos_defs.h"
#include "bos_fixture.h"
#include "btl_cart.h"
#include "btl_run.h"
#include "temp_dir.h"

namespace {

// The fire opponent's and the blade opponent's test colours (tests/support/carts/bos_cart.h).
bool FireOpponentColour(uint32_t r, uint32_t g, uint32_t b) {
    return IsBosTestColour(int(BOS_DEF_COUNT) + int(HUM_DEF_BRANNOCH), r, g, b);
}
bool BladeOpponentColour(uint32_t r, uint32_t g, uint32_t b) {
    return IsBosTestColour(int(BOS_DEF_COUNT) + int(HUM_DEF_ARDWYN), r, g, b);
}

struct HumRun : testing::Test {
    TempDir dir;
    void SetUp() override { ASSERT_TRUE(MakeBattleCart().WriteFile(dir.File("baserom.gba"))); }
    ChildResult Fight(const std::string& entry, int quit, const std::string& shot,
                      std::function<bool(const std::string&)> ready) {
        ChildOptions o = BattleRunOptions(dir.path, entry, "30:A" + BosPrizeSweepKeys(1200, quit), quit);
        o.env["TAVRO_BOT"] = "1";
        o.env["TAVRO_BOSS_HP"] = "40";
        o.env["TAVRO_SHOTS"] = shot;
        o.env["TAVRO_GIMMICK"] = "200,260";
        o.env["TAVRO_TRACE_MODES"] = "1";
        o.timeoutSeconds = 120;
        o.terminateWhenLog = UntilBackInLauncher(162, ready);
        return RunChild(TavroPath(), o);
    }
};

TEST_F(HumRun, TheAutomaticPlayerDefeatsTheFireOpponentWithEitherCharacter) {
    struct Case {
        const char* entry;
        const char* actor;   // the playable actor's trace
        bool opponentPlays;  // the second character wins before the opponent's first card
        int quit;            // the orbs the automatic player does not seek take it a while
    };
    for (const Case& c : {Case{"190", "keldan state", true, 9000}, Case{"190:0:1", "dorran state", false, 9000}}) {
        SCOPED_TRACE(c.entry);
        auto opponentPlayed = [](const std::string& log) {
            return log.find("boss card action move") != std::string::npos;
        };
        // clang-format off
        const std::vector<std::string> order = {
            "mode: mode_battle arg 162", "boss task_hum_brannoch state ENTER", "boss task_hum_brannoch state IDLE",
            "second side request", "card action move", "boss task_hum_brannoch hp",
            "boss task_hum_brannoch state HURT", "boss task_hum_brannoch state DEFEATED", "battle phase 4",
            "boss task_hum_brannoch state DEFEAT_EFFECT", "boss task_hum_brannoch state DROP_PRIZES",
            "mode: mode_chkbtl arg 0"};
        // clang-format on
        ChildResult r = Fight(c.entry, c.quit, "120", [&](const std::string& log) {
            return HasInOrder(log, order) && log.find(c.actor) != std::string::npos &&
                   (!c.opponentPlays || opponentPlayed(log));
        });
        ExpectCleanExit(r);
        const std::string& log = r.stderrText;
        ExpectInOrder(log, order);
        EXPECT_NE(log.find(c.actor), std::string::npos);
        if (c.opponentPlays) {
            EXPECT_TRUE(opponentPlayed(log)) << "the opponent's card";
        }
        EXPECT_NE(log.find("bot: frame"), std::string::npos) << "the automatic player's status line";
        ExpectInOrder(log, {"frame 200 gimmick 0 used", "frame 260 gimmick 0 used"});
        ExpectNoErrorLine(log, {"battle:", "anim:", "card:", "chara:", "switch:"});
        EXPECT_GT(CountShotPixels(dir.File("shot_00120.bmp"), FireOpponentColour), 50) << "the opponent on the stage";
    }
}

}  // namespace

namespace {

// The blade opponent's lesson (launcher entry 208, tutorial 179) on a deck
// that lasts it, under one round of keys over and over: A held (lines, card
// plays), L presses, a list switch, a turn, B, then the L+R chord that stocks
// a card and, once three are stocked, plays the stock, and A again. The opponent answers
// each practice play with a card of its own, and the lesson ends in the
// launcher.
TEST(HumTutorRun, TheBladeOpponentsLessonRunsToItsEnd) {
    TempDir dir;
    SyntheticCart cart = MakeBattleCart();
    PutLessonTutorialDeck(cart);
    ASSERT_TRUE(cart.WriteFile(dir.File("baserom.gba")));
    std::string keys = "30:A";
    for (int f = 200, n = 0; f < 5000; f += 130, n++) {
        const std::string side = n % 2 ? "LEFT" : "RIGHT";
        keys += "," + std::to_string(f) + "-" + std::to_string(f + 36) + ":A";
        for (int d : {40, 62, 76}) keys += "," + std::to_string(f + d) + ":L";
        keys += "," + std::to_string(f + 44) + ":SELECT";
        keys += "," + std::to_string(f + 50) + ":" + side + "," + std::to_string(f + 54) + ":" + side;
        keys += "," + std::to_string(f + 98) + ":B";
        keys += "," + std::to_string(f + 110) + "-" + std::to_string(f + 111) + ":L+R";
        keys += "," + std::to_string(f + 120) + ":A";  // closes a line typed out by the hold
    }
    ChildOptions o = BattleRunOptions(dir.path, "208", keys, 5000);
    o.env["TAVRO_SHOTS"] = "150";
    o.timeoutSeconds = 120;
    // Stop once the lesson has handed back to the launcher.
    o.terminateWhenLog = UntilBackInLauncher(179);
    ChildResult r = RunChild(TavroPath(), o);
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    // clang-format off
    std::vector<std::string> lines = {"chkbtl: entry 208 starts battle 179", "boss task_hum_ardwyn state ENTER",
                                      "boss task_hum_ardwyn state IDLE", "tutorial step 45\n",
                                      "boss task_hum_ardwyn state COUNTER", "opponent card keys 0x20: use",
                                      "boss task_hum_ardwyn state CARD_ACTION", "tutorial step 46\n",
                                      "tutorial step 47\n", "tutorial step 57\n"};
    // clang-format on
    for (int i = 0; i < 3; i++) lines.push_back("card stock value");
    for (const char* line : {"tutorial step 58\n", "tutorial step 60\n", "card stock play value", "tutorial step 61\n",
                             "tutorial step 64\n", "battle phase 4", "mode: mode_chkbtl arg 0"})
        lines.push_back(line);
    ExpectInOrder(log, lines);
    ExpectNoErrorLine(log, {"battle:", "anim:", "card:"});
    EXPECT_GT(CountShotPixels(dir.File("shot_00150.bmp"), BladeOpponentColour), 50) << "the opponent on the stage";
}

}  // namespace
