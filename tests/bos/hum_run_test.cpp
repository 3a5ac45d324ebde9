// Humanoid opponents in the whole program: the battle checker starts battle
// 162 on the battle cartridge, the automatic player fights it down from a low
// hit-point cap for either playable character, and the blade opponent's lesson
// (tutorial 179) runs to the launcher.
#include <gtest/gtest.h>

#include <string>

#include "btl_cart.h"
#include "btl_run.h"
#include "temp_dir.h"

namespace {

// The boss palette's warm ramp (tests/support/bos_cart.cpp): full red, little blue.
bool BossColour(uint32_t r, uint32_t g, uint32_t b) { return r >= 0xF0 && g >= 0x10 && g <= 0xF0 && b <= 0x80 && g > b; }

struct HumRun : testing::Test {
    TempDir dir;
    void SetUp() override { ASSERT_TRUE(MakeBattleCart().WriteFile(dir.File("baserom.gba"))); }
    ChildResult Fight(const std::string& entry, int quit, const std::string& shot) {
        ChildOptions o = BattleRunOptions(dir.path, entry, "30:A", quit);
        o.env["TAVRO_BOT"] = "1";
        o.env["TAVRO_BOSS_HP"] = "40";
        o.env["TAVRO_SHOTS"] = shot;
        o.env["TAVRO_TRACE_MODES"] = "1";
        o.timeoutSeconds = 120;
        return RunChild(TavroPath(), o);
    }
};

TEST_F(HumRun, TheAutomaticPlayerDefeatsTheFireOpponentWithEitherCharacter) {
    struct Case {
        const char* entry;
        const char* actor;  // the playable actor's trace
        bool opponentPlays;  // the second character wins before the opponent's first card
        int quit;            // the orbs the automatic player does not seek take it a while
    };
    for (const Case& c : {Case{"190", "keldan state", true, 1500}, Case{"190:0:1", "dorran state", false, 3400}}) {
        SCOPED_TRACE(c.entry);
        ChildResult r = Fight(c.entry, c.quit, "120");
        ExpectCleanExit(r);
        const std::string& log = r.stderrText;
        ExpectInOrder(log, {"mode: mode_battle arg 162", "boss task_hum_brannoch state ENTER",
                            "boss task_hum_brannoch state IDLE", "second side request", "card action move",
                            "boss task_hum_brannoch hp", "boss task_hum_brannoch state HURT",
                            "boss task_hum_brannoch state DEFEATED", "battle phase 4",
                            "boss task_hum_brannoch state DEFEAT_EFFECT", "boss task_hum_brannoch state DROP_PRIZES",
                            "mode: mode_chkbtl arg 0"});
        EXPECT_NE(log.find(c.actor), std::string::npos);
        if (c.opponentPlays) {
            EXPECT_NE(log.find("boss card action move"), std::string::npos) << "the opponent's card";
        }
        EXPECT_NE(log.find("bot: frame"), std::string::npos) << "the automatic player's status line";
        ExpectNoErrorLine(log, {"battle:", "anim:", "card:", "chara:", "switch:"});
        EXPECT_GT(CountShotPixels(dir.File("shot_00120.bmp"), BossColour), 50) << "the opponent on the stage";
    }
}

}  // namespace
