// The humanoid bosses with moves of their own in the whole program: each
// launcher entry starts its battle on the battle cartridge, the automatic
// player fights the boss down from a hit-point cap that leaves room for a few
// of its attacks, and a shot taken while one of them runs shows the boss.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bos_cart.h"
#include "bos_defs.h"
#include "bos_fixture.h"
#include "btl_cart.h"
#include "btl_run.h"
#include "temp_dir.h"

namespace {

// Shots are asked for at frames 10, 20 and so on up to 2990, because the loop that builds the list
// stops short of kShotsUntil. The same bound keeps the child running: it is not stopped early
// before its log has reached frame 3000, so the last shot is behind it even when the boss falls
// sooner.
constexpr int kShotStep = 10, kShotsUntil = 3000;  // the boss attacks well before
// Default start of the prize sweep. The "202" row moves it to 2600; the "203" row spells it out
// only because it has to fill the fields after it.
constexpr int kSweepFrom = 1200;

// One row per launcher entry: what to start, how far to weaken the boss, and what the log and the
// shots must show. Rows are filled by position and the fields with defaults stand last, so a row
// that needs a late field must repeat the ones before it, as "202" repeats the defeat states and
// the colour flag to reach sweepFrom.
struct BossRun {
    const char* entry;
    int battle;
    const char* task;
    HumDefId def;
    // hp is handed to the child as TAVRO_BOSS_HP. quit goes to the prize sweep, the list glance
    // and the run options alike, so raising it lengthens all three together.
    int hp, quit;
    std::vector<std::string> ownStates;     // at least two of them appear
    std::vector<std::string> attackStates;  // a shot inside one shows the boss
    // Searched as plain text after the boss's name, so a value that ends in "state " accepts
    // whichever state is logged, while "afterimage state ON" asks for that one.
    const char* subObject;                  // a line of its sub-object ("<sub> state <NAME>"), or none
    // The defeat after DEFEATED: the short show, or the long death of some bosses.
    std::vector<std::string> defeatStates = {"DEFEAT_EFFECT", "DROP_PRIZES"};
    bool rageColour = false;                    // a shot may show the enraged palette instead
    int sweepFrom = kSweepFrom;                 // the prize sweep's first frame, once the boss is down
    int startFrame = 30;                        // the launcher's A: where the battle's draws start from
    // Checked apart from the main order, so these lines may fall anywhere among the others as long
    // as they follow each other.
    std::vector<std::string> alsoInOrder = {};  // more lines the run shows, in this order
};

// The frame of each "boss <task> state <NAME>" line, with the state that follows it.
struct StateSpan {
    std::string name;
    int from, to;
};
// Each state line opens a span at its frame and closes the span before it. With SLASH logged at
// frame 412 and IDLE at 455 the first span is {SLASH, 412, 455}. The last span is never closed:
// its end equals its start, so the shot loop finds no frame in it.
std::vector<StateSpan> StateSpans(const std::string& log, const std::string& task) {
    std::vector<StateSpan> spans;
    // The word "state" has to follow the task name directly. That keeps out the lines of
    // sub-objects, which put their own name between the two.
    const std::string key = "boss " + task + " state ";
    for (size_t at = log.find(key); at != std::string::npos; at = log.find(key, at + 1)) {
        // The match lies in mid-line, so step back to the line's start to read its frame number;
        // on the first line of the log there is no newline before it and the start is 0.
        size_t line = log.rfind('\n', at);
        line = line == std::string::npos ? 0 : line + 1;
        size_t f = log.find("frame ", line);
        // A line without a frame number would otherwise take the number of some later line, so a
        // find beyond the match is dropped.
        if (f == std::string::npos || f > at) continue;
        int frame = std::atoi(log.c_str() + f + 6);
        size_t end = log.find('\n', at);
        // Should the log break off without a newline, end is npos and the length comes out huge;
        // substr cuts it to what is left.
        std::string name = log.substr(at + key.size(), end - at - key.size());
        if (!spans.empty()) spans.back().to = frame;
        spans.push_back({name, frame, frame});
    }
    return spans;
}

class HumBossRun : public testing::TestWithParam<BossRun> {};

// The whole program runs as a child process, steered only by scripted keys and environment
// variables. Everything is judged afterwards from two outputs: the order of lines on its stderr,
// and the pictures whose frames fall inside an attack span found in that same log.
TEST_P(HumBossRun, TheAutomaticPlayerDefeatsTheBossThroughItsOwnMoves) {
    const BossRun& c = GetParam();
    TempDir dir;
    // The cartridge goes into the directory the child is run with, and the shots are read back
    // from there by name at the end.
    ASSERT_TRUE(MakeBattleCart().WriteFile(dir.File("baserom.gba")));
    // With the default startFrame the key script opens with "30:A". Another startFrame changes
    // which draws the battle gets, and with them the moves the boss picks.
    ChildOptions o = BattleRunOptions(
        dir.path, c.entry,
        std::to_string(c.startFrame) + ":A" + BosPrizeSweepKeys(c.sweepFrom, c.quit) + BosListGlanceKeys(c.quit),
        c.quit);
    o.env["TAVRO_BOT"] = "1";
    o.env["TAVRO_BOSS_HP"] = std::to_string(c.hp);
    std::string shots;
    // Builds "10,20,...,2990", 299 frames, with the comma put before each entry but the first.
    for (int f = kShotStep; f < kShotsUntil; f += kShotStep) shots += (shots.empty() ? "" : ",") + std::to_string(f);
    o.env["TAVRO_SHOTS"] = shots;
    o.env["TAVRO_TRACE_MODES"] = "1";
    o.timeoutSeconds = 150;
    const std::string boss = std::string("boss ") + c.task;
    // Counts how many of the listed states appear at all, not how often: a SLASH seen nine times
    // adds 1. The newline in the search makes the name match whole, so COMBO_FINISH does not also
    // count as COMBO.
    auto ownStates = [&](const std::string& log) {
        int own = 0;
        for (const std::string& s : c.ownStates) own += log.find(boss + " state " + s + "\n") != std::string::npos;
        return own;
    };
    // A row without a sub-object passes at once; the test for null must come first, as the text is
    // appended to a string after it.
    auto subObject = [&](const std::string& log) {
        return !c.subObject || log.find(boss + " " + c.subObject) != std::string::npos;
    };
    // The launcher starts its battles again: a run stops once its checks can be read.
    std::vector<std::string> order = {"mode: mode_battle arg " + std::to_string(c.battle),
                                      boss + " state ENTER",
                                      boss + " state IDLE",
                                      boss + " hp",
                                      boss + " state DEFEATED",
                                      "battle phase 4"};
    // The defeat states come after the fourth battle phase and before the return to mode_chkbtl,
    // so the list covers the battle from its start to its way out.
    for (const std::string& s : c.defeatStates) order.push_back(boss + " state " + s);
    order.push_back("mode: mode_chkbtl arg 0");
    // Asks for the same lines as the checks below, so that a run is cut short only when they would
    // pass. A log check added below belongs here as well, or the child may be stopped before it
    // has printed the line.
    o.terminateWhenLog = UntilBackInLauncher(c.battle, [&](const std::string& log) {
        return HasInOrder(log, order) && HasInOrder(log, c.alsoInOrder) && ownStates(log) >= 2 && subObject(log) &&
               LastLoggedFrame(log) >= kShotsUntil;
    });
    ChildResult r = RunChild(TavroPath(), o);
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    // A run that ended without meeting the stop condition arrives here too, and these checks then
    // tell which part was missing.
    ExpectInOrder(log, order);
    ExpectInOrder(log, c.alsoInOrder);
    EXPECT_GE(ownStates(log), 2) << "the boss's own states";
    EXPECT_TRUE(subObject(log)) << c.subObject;
    ExpectNoErrorLine(log, {"battle:", "anim:", "card:", "chara:", "switch:"});
    // A shot inside one of its attacks shows the boss's colour.
    long best = -1;
    for (const StateSpan& s : StateSpans(log, c.task)) {
        bool attack = false;
        for (const std::string& a : c.attackStates) attack |= s.name == a;
        if (!attack) continue;
        // Starts at the first shot strictly after the state began: from 412 gives 420, and from
        // 420 gives 430, which passes over the frame of the change itself. The end is left out
        // because the next state begins there. A short span such as 421 to 429 holds no shot.
        for (int f = (s.from / kShotStep + 1) * kShotStep; f < s.to; f += kShotStep) {
            char name[32];
            // The frame is padded to five digits, so frame 420 is shot_00420.bmp.
            std::snprintf(name, sizeof name, "shot_%05d.bmp", f);
            long n = CountShotPixels(dir.File(name), [&](uint32_t r, uint32_t g, uint32_t b) {
                // The humanoid opponents' test colours follow those of the other bosses, hence the
                // offset of BOS_DEF_COUNT before the definition's own number.
                return IsBosTestColour(int(BOS_DEF_COUNT) + int(c.def), r, g, b) ||
                       (c.rageColour && IsMorvathRageColour(r, g, b));
            });
            // The best single shot counts, not the sum: two shots with 30 and 40 matching pixels
            // fail, one with 51 passes.
            if (n > best) best = n;
        }
    }
    EXPECT_GT(best, 50) << "the boss on a shot during an attack\n" << log;
}

// Each boss has two lists with different jobs. The states list proves that he uses his own moves,
// two of them being enough; the attacks list names the spans in which a shot is examined. They
// need not agree: JUMP_CROUCH counts as a move but opens no span, while DIVE_RECOIL opens one
// without being counted.
const std::vector<std::string> kRivalStates = {"JUMP_CROUCH", "JUMP_AIR",       "JUMP_LAND",   "DASH_SLASH",
                                               "SWEEP",       "VERTICAL_SLASH", "DIVE_CROUCH", "DIVE"};
const std::vector<std::string> kRivalAttacks = {"DASH_SLASH", "SWEEP", "VERTICAL_SLASH",
                                                "DIVE_RISE",  "DIVE",  "DIVE_RECOIL"};

const std::vector<std::string> kFireStates = {"WARP",  "SLASH", "SLASH_FOLLOWUP", "THROW_APPROACH", "THROW_WINDUP",
                                              "THROW", "CATCH", "CHAKRAM_IGNITE", "FIRE_WALL"};
// WARP and FIRE_WALL are not among these: the warp squeezes his sprite to under a quarter of its
// width, and the fire wall puts him behind the background effect.
const std::vector<std::string> kFireAttacks = {"SLASH", "SLASH_FOLLOWUP", "THROW_WINDUP", "THROW", "CATCH"};

const std::vector<std::string> kDarknessStates = {
    "GUARDIAN_STRIKE", "GUARDIAN_SUMMON", "GUARDIAN_ERUPT", "WAVE", "RUSH_START", "RUSH", "GUARD"};
const std::vector<std::string> kDarknessAttacks = {"GUARDIAN_STRIKE", "GUARDIAN_ERUPT", "WAVE", "RUSH"};

const std::vector<std::string> kSwordStates = {"SLASH_LONG",  "SLASH_SHORT", "AIR_FOLLOW",
                                               "JUMP_CROUCH", "JUMP_AIR",    "HUNDREDCUT_RISE",
                                               "CROSS_SLASH", "LEAP_RISE",   "LEAP_FLY"};
const std::vector<std::string> kSwordAttacks = {"SLASH_LONG", "SLASH_SHORT", "AIR_FOLLOW",
                                                "AIR_HANG",   "DIVE",        "LANDING_SLASH"};

const std::vector<std::string> kVillainStates = {
    "ENRAGE",         "FLAMERISE_SHOT",     "NAIL_OF_FLAME", "FLAMEPEAK_BALL_START",
    "FLAMEPEAK_BALL", "FLAME_SPREAD_START", "FLAME_SPREAD"};
const std::vector<std::string> kVillainAttacks = {
    "ENRAGE",       "FLAMERISE_SHOT",  "NAIL_OF_FLAME", "FLAMEPEAK_BALL_START", "FLAME_SPREAD_START",
    "FLAME_SPREAD", "FLAME_SPREAD_END"};

const std::vector<std::string> kPirateStates = {"LUNGE",      "SLASH",  "DASH_SLASH",   "JUMP_CROUCH", "JUMP_AIR",
                                                "BOMB_THROW", "FLURRY", "BOMB_SCATTER", "BOMB_BARRAGE"};
const std::vector<std::string> kPirateAttacks = {"LUNGE",  "SLASH",         "DASH_SLASH",   "BOMB_THROW",
                                                 "FLURRY", "FLURRY_FINISH", "BOMB_SCATTER", "BOMB_BARRAGE"};

const std::vector<std::string> kLightningStates = {"COMBO",       "THUNDER_WINDUP", "THUNDER",     "THUNDER_END",
                                                   "KNIFE_THROW", "THUNDER_COMBO",  "BEAM_WINDUP", "BEAM",
                                                   "WARP_SLASH",  "WARP_THROW"};
const std::vector<std::string> kLightningAttacks = {"COMBO",         "THUNDER_WINDUP", "THUNDER",    "KNIFE_THROW",
                                                    "THUNDER_COMBO", "BEAM",           "WARP_SLASH", "WARP_THROW"};

const std::vector<std::string> kRockStates = {"COMBO",      "COMBO_FINISH", "AXE_THROW", "AXE_RECALL",
                                              "ROCK_RAISE", "ROCK_SMASH",   "QUAKE"};
const std::vector<std::string> kRockAttacks = {"COMBO", "COMBO_FINISH", "AXE_THROW", "QUAKE", "ROCK_SMASH"};

const std::vector<std::string> kScytheStates = {"SWING",       "RETREAT", "SCYTHE_WAVE", "KAMA_WINDUP", "KAMA_SLASH",
                                                "PETAL_STORM", "STAMP",   "DASH_WINDUP", "DASH_SLASH"};
const std::vector<std::string> kScytheAttacks = {"SCYTHE_WAVE", "KAMA_SLASH", "PETAL_STORM", "STAMP",
                                                 "DASH_WINDUP", "DASH_SLASH", "DASH_END"};

const std::vector<std::string> kIceStates = {
    "LUNGE",      "BLIZZARD",      "NEEDLE_WINDUP", "NEEDLE_TRAIL", "ICE_FALL", "GROUND_ICE_WINDUP",
    "GROUND_ICE", "FREEZE_WINDUP", "FREEZE_CHARGE", "FREEZE"};
// FREEZE lasts until the ice has ended, at least 82 frames, so a single cast spans several shots.
const std::vector<std::string> kIceAttacks = {"LUNGE",         "BLIZZARD",       "NEEDLE_TRAIL",
                                              "ICE_FALL",      "GROUND_ICE",     "FREEZE_WINDUP",
                                              "FREEZE_CHARGE", "FREEZE_RELEASE", "FREEZE"};

// In each row the leading number of the entry is the battle id plus 28, as in "189" for battle
// 161. Some bosses appear in several rows, so the entry, not the boss, tells the cases apart.
INSTANTIATE_TEST_SUITE_P(
    Bosses, HumBossRun,
    testing::Values(
        BossRun{"189", 161, "task_hum_dorran", HUM_DEF_DORRAN, 60, 9000, kRivalStates, kRivalAttacks,
                "afterimage state ON"},
        BossRun{"198", 170, "task_hum_dorran", HUM_DEF_DORRAN, 45, 16000, kRivalStates, kRivalAttacks,
                "afterimage state ON"},
        BossRun{"201", 173, "task_hum_brannoch", HUM_DEF_BRANNOCH, 60, 16000, kFireStates, kFireAttacks, nullptr},
        BossRun{"190:0:1", 162, "task_hum_brannoch", HUM_DEF_BRANNOCH, 60, 16000, kFireStates, kFireAttacks, nullptr},
        BossRun{"194", 166, "task_hum_veyrad", HUM_DEF_VEYRAD, 60, 16000, kDarknessStates, kDarknessAttacks,
                "guardian state "},
        BossRun{"205", 177, "task_hum_veyrad", HUM_DEF_VEYRAD, 60, 16000, kDarknessStates, kDarknessAttacks,
                "guardian state "},
        BossRun{"187", 159, "task_hum_ravik", HUM_DEF_RAVIK, 200, 16000, kSwordStates, kSwordAttacks, nullptr},
        BossRun{"188",
                160,
                "task_hum_morvath",
                HUM_DEF_MORVATH,
                300,
                16000,
                kVillainStates,
                kVillainAttacks,
                "flames state ON",
                {"BOSS_DEATH", "BOSS_DEATH_FLASH"},
                true},
        BossRun{"186",
                158,
                "task_hum_skarrow",
                HUM_DEF_SKARROW,
                60,
                16000,
                kPirateStates,
                kPirateAttacks,
                "bomb state ",
                {"BOSS_DEATH", "BOSS_DEATH_FLASH"}},
        BossRun{"191", 163, "task_hum_ysolde", HUM_DEF_YSOLDE, 60, 16000, kLightningStates, kLightningAttacks, nullptr},
        BossRun{"202",
                174,
                "task_hum_ysolde",
                HUM_DEF_YSOLDE,
                70,
                16000,
                kLightningStates,
                kLightningAttacks,
                "knife state ",
                {"DEFEAT_EFFECT", "DROP_PRIZES"},
                false,
                2600},
        BossRun{"195", 167, "task_hum_grummond", HUM_DEF_GRUMMOND, 60, 16000, kRockStates, kRockAttacks,
                "weapon state "},
        BossRun{"193", 165, "task_hum_tessaly", HUM_DEF_TESSALY, 120, 16000, kScytheStates, kScytheAttacks, nullptr},
        // Battle 175's draws bring the freeze early: the player is
        // encased, breaks out and the ice shatters.
        BossRun{"203",
                175,
                "task_hum_calder",
                HUM_DEF_CALDER,
                40,
                16000,
                kIceStates,
                kIceAttacks,
                "task_hum_calder_frz state ",
                {"DEFEAT_EFFECT", "DROP_PRIZES"},
                false,
                kSweepFrom,
                30,
                {"keldan state 83", "task_hum_calder_frz state FROZEN", "task_hum_calder_frz state SHATTER"}},
        // Battle 164's boss decides every 30th frame at most: the
        // cap leaves him time for a few card moves.
        BossRun{"192", 164, "task_hum_calder", HUM_DEF_CALDER, 120, 16000, kIceStates, kIceAttacks, nullptr},
        BossRun{"204", 176, "task_hum_calder", HUM_DEF_CALDER, 60, 16000, kIceStates, kIceAttacks, nullptr},
        // The second character lands few blows on him, and the
        // prizes bring several level-ups: a longer run.
        BossRun{"192:0:1", 164, "task_hum_calder", HUM_DEF_CALDER, 60, 22000, kIceStates, kIceAttacks, nullptr}),
    [](const testing::TestParamInfo<BossRun>& i) {
        // Test names may hold only letters, digits and underscores and must be unique, so
        // "192:0:1" becomes Entry192_0_1, distinct from Entry192.
        std::string name = std::string("Entry") + i.param.entry;
        for (char& ch : name)
            if (ch == ':') ch = '_';
        return name;
    });

}  // namespace
