// The monster bosses with bodies of their own in the whole program: each
// launcher entry starts its battle on the battle cartridge, the automatic
// player fights the boss down from a low hit-point cap, the battle's gimmick
// is used once, and a shot shows the stage and the boss's colours.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bos_fixture.h"
#include "bos_ga_cart.h"
#include "bos_jg_cart.h"
#include "bos_gcs_cart.h"
#include "bos_grubwell_cart.h"
#include "bos_pc_cart.h"
#include "bos_zq_cart.h"
#include "bos_nethra_cart.h"
#include "btl_cart.h"
#include "btl_run.h"
#include "temp_dir.h"

namespace {

// Shots are requested and later read with the same loop, from frame 300 up to 1980, which makes 57
// files. Both loops must stay in step, as the file names are built from the frame numbers.
constexpr int kShotStep = 30, kShotsUntil = 2000;

// One row describes one boss. The task name makes the prefix of every trace line searched for, so
// "task_bos_ga" leads to lines that begin with "boss task_bos_ga".
struct MonsterRun {
    const char* entry;
    int battle;
    const char* task;
    // hp is the cap on the boss's hit points, sweepFrom and quit time the scripted keys, and
    // gimmickFrame says when the gimmick is used.
    int hp, sweepFrom, quit, gimmickFrame;
    std::vector<std::string> attackStates;  // two or more of them appear
    const char* gimmick;                    // the gimmick's trace
    std::vector<std::string> defeatSteps;
    uint16_t bossColour, stageColour;  // 5 bits a channel
    const char* attackWord = "state";  // the trace word before an attack's name
};

// Red sits in the lowest five bits, then green, then blue. All three channels have to match.
bool Near(uint16_t c, uint32_t r, uint32_t g, uint32_t b) {
    // A five-bit level is scaled to eight bits before comparing: 16 becomes 16 * 255 / 31 = 131,
    // so 119 to 143 pass. The margin absorbs rounding differences in how a shot expands its
    // colours.
    auto near = [](int five, uint32_t eight) { return std::abs(five * 255 / 31 - int(eight)) <= 12; };
    return near(c & 31, r) && near((c >> 5) & 31, g) && near((c >> 10) & 31, b);
}

// The most boss-coloured pixels in a shot that also shows the stage.
long BestBossShot(const TempDir& dir, uint16_t bossColour, uint16_t stageColour) {
    // Stays 0 when no shot shows more than 1000 stage pixels, so boss-coloured pixels on some
    // other screen cannot pass the test.
    long best = 0;
    for (int f = 300; f < kShotsUntil; f += kShotStep) {
        char name[32];
        std::snprintf(name, sizeof name, "shot_%05d.bmp", f);
        long stage = CountShotPixels(dir.File(name),
                                     [&](uint32_t r, uint32_t g, uint32_t b) { return Near(stageColour, r, g, b); });
        long body = CountShotPixels(dir.File(name),
                                    [&](uint32_t r, uint32_t g, uint32_t b) { return Near(bossColour, r, g, b); });
        if (stage > 1000 && body > best) best = body;
    }
    return best;
}

// Adds the automatic player, the hit-point cap, the gimmick frame and the shot list to the plain
// battle options, all through environment variables of the child process.
ChildOptions MonsterRunOptions(const TempDir& dir, const char* entry, const std::string& keys, int quit, int hp,
                               int gimmickFrame) {
    ChildOptions o = BattleRunOptions(dir.path, entry, keys, quit);
    o.env["TAVRO_BOT"] = "1";
    o.env["TAVRO_BOSS_HP"] = std::to_string(hp);
    o.env["TAVRO_GIMMICK"] = std::to_string(gimmickFrame);
    std::string shots;
    // Builds a comma-separated list, "300,330,360" and so on, with no comma before the first
    // number.
    for (int f = 300; f < kShotsUntil; f += kShotStep) shots += (shots.empty() ? "" : ",") + std::to_string(f);
    o.env["TAVRO_SHOTS"] = shots;
    o.env["TAVRO_TRACE_MODES"] = "1";
    // This is the upper limit for a boss that is never beaten; a good run is stopped earlier by
    // the log condition set in the test.
    o.timeoutSeconds = 150;
    return o;
}

class BosMonsterRun : public testing::TestWithParam<MonsterRun> {};

// The child process is judged by its trace log and its shots alone. The log must show the stages
// of the battle in order, at least two different attacks and the gimmick, and then the return to
// the launcher.
TEST_P(BosMonsterRun, TheAutomaticPlayerDefeatsTheBossThroughItsOwnAttacks) {
    const MonsterRun& c = GetParam();
    TempDir dir;
    ASSERT_TRUE(MakeBattleCart().WriteFile(dir.File("baserom.gba")));
    // The A press at frame 30 comes first; the later keys depend on the row's sweepFrom and quit
    // frames.
    const std::string keys = "30:A" + BosPrizeSweepKeys(c.sweepFrom, c.quit) + BosListGlanceKeys(c.quit);
    ChildOptions o = MonsterRunOptions(dir, c.entry, keys, c.quit, c.hp, c.gimmickFrame);
    const std::string boss = std::string("boss ") + c.task;
    // Counts different attacks, not uses: a name found ten times still adds 1. The closing line
    // break keeps "FIRE" from matching a line that says "FIRE_TWICE".
    auto attacks = [&](const std::string& log) {
        int n = 0;
        for (const std::string& s : c.attackStates)
            n += log.find(boss + " " + c.attackWord + " " + s + "\n") != std::string::npos;
        return n;
    };
    // The launcher starts its battles again: a run stops once its checks can be read.
    std::vector<std::string> order = {"mode: mode_battle arg " + std::to_string(c.battle), boss + " state IDLE",
                                      boss + " hp", boss + " state DEFEATED", "battle phase 4"};
    // The steps of the defeat are appended behind "battle phase 4", so they must be logged after
    // it, in the order the row gives them.
    for (const std::string& s : c.defeatSteps) order.push_back(boss + " state " + s);
    order.push_back("mode: mode_chkbtl arg 0");
    // The log condition also waits for frame 2000. Without that, a quick victory could stop the
    // child before the last shots are written.
    o.terminateWhenLog = UntilBackInLauncher(c.battle, [&](const std::string& log) {
        // The gimmick text is searched without a line break, so its trace line may go on after
        // these words.
        return HasInOrder(log, order) && attacks(log) >= 2 && log.find(boss + " " + c.gimmick) != std::string::npos &&
               LastLoggedFrame(log) >= kShotsUntil;
    });
    ChildResult r = RunChild(TavroPath(), o);
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    // The stop condition is asserted again piece by piece, because a run that ended in another way
    // may have met only part of it. A failure then names the missing piece.
    ExpectInOrder(log, order);
    EXPECT_GE(attacks(log), 2) << log;
    EXPECT_NE(log.find(boss + " " + c.gimmick), std::string::npos) << c.gimmick;
    // A line that reports an error under one of these prefixes fails the run even when the boss
    // was beaten.
    ExpectNoErrorLine(log, {"battle:", "anim:", "card:", "chara:", "switch:", "sprite:"});
    // BestBossShot returns the best single shot, so 50 pixels spread over several shots are not
    // enough.
    EXPECT_GT(BestBossShot(dir, c.bossColour, c.stageColour), 50) << "the boss on the stage in a shot";
}

// The battle number is the launcher entry minus 29 in each row, as 177 starts battle 148. One row
// sets attackWord to "attack", since that boss traces its attacks under this word instead of
// "state". The test names are built from the entry, so an entry may appear only once.
INSTANTIATE_TEST_SUITE_P(
    Bosses, BosMonsterRun,
    testing::Values(MonsterRun{"177",
                               148,
                               "task_bos_ga",
                               10,
                               1700,
                               5000,
                               700,
                               {"STOMP", "THRUST", "ORBIT", "JUMP", "BODY_CHASE", "BODY_DASH", "BODY_JUMP"},
                               "state GIMMICK",
                               {"START_HEAD_SLIDE", "HEAD_FALL", "START_DEATH", "DEATH"},
                               kBosGaColour,
                               kBosGaStageColour},
                    MonsterRun{"179",
                               150,
                               "task_bos_jg",
                               60,
                               2500,
                               4600,
                               100,
                               {"FIRE", "FIRE_TWICE", "SLAM_TABLE", "SLAM_GROUND", "SLAM_GROUND_SLOW", "SPIN",
                                "WALK_LEFT", "WALK_RIGHT"},
                               "table RISING",
                               {"SHOW", "PARTS_GONE", "GONE"},
                               kBosJgColour,
                               kBosJgStageColour},
                    MonsterRun{"183",
                               154,
                               "task_bos_gcs",
                               10,
                               2000,
                               5500,
                               700,
                               {"SUMMON", "ENERGY_HOMING", "SHOCKWAVE", "ENERGY_RAIN"},
                               "platform ENTER",
                               {"LOAD_FRAME", "START_DISSOLVE", "DISSOLVE", "END"},
                               kBosGcsColour,
                               kBosGcsStageColour},
                    MonsterRun{"181",
                               152,
                               "task_bos_pc",
                               45,
                               2700,
                               10000,
                               700,
                               {"SLAM_BACK", "SLAM_MID", "SLAM_FRONT", "GIMMICK_SLAM", "BEAM", "TACKLE"},
                               "platform GIMMICK",
                               {"SET_DEFEATED", "END"},
                               kBosPcColour,
                               kBosPcStageColour,
                               "attack"},
                    MonsterRun{"178",
                               149,
                               "task_bos_zq",
                               20,
                               2500,
                               5000,
                               400,
                               {"SWITCH_SIDE", "ROCK_THROW", "SLAM", "BEAM", "SWEEP_BEAM"},
                               "pillars GIMMICK",
                               {"DEATH_FX", "DEATH_FLASH", "PRIZES", "END"},
                               kBosZqColour,
                               kBosZqStageColour},
                    MonsterRun{"180",
                               151,
                               "task_bos_nethra",
                               30,
                               2200,
                               5000,
                               700,
                               {"THUNDER", "BUBBLE", "CHARGE", "WINDUP"},
                               "gimmick SINK",
                               {"DEATH_BURST", "FLASH", "GONE"},
                               kBosNethraColour,
                               kBosNethraStageColour},
                    // The player jumps onto the stage once the gimmick opens the
                    // fence; the faces play out before it.
                    MonsterRun{"184",
                               155,
                               "task_bos_grubwell",
                               10,
                               2200,
                               4000,
                               1800,
                               {"DICE_THROW", "DICE_FACE", "WAIT_TASK", "SUMMON", "ATTACK_HIT"},
                               "fence OPEN",
                               {"DEATH_FX", "FLASH"},
                               kBosGrubwellColour,
                               kBosGrubwellStageColour}),
    [](const testing::TestParamInfo<MonsterRun>& i) { return std::string("Entry") + i.param.entry; });

}  // namespace
