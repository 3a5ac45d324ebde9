// The test cartridge from power-on, as a new user meets it: the language
// screen, the notices, the title and its menu, the file screen, the new-game
// wizard, the opening movie, event 0 with its messages, world select, events
// 1 and 2 and the first battle with its tutor's line and first instruction,
// by scripted keys alone. Each screen shows its art with words (the panels'
// ink or the message text's colour), world select's tutorial message stands
// on the window's panel. The same run then goes on by switches over the
// road's next stretches (the lesson ended, event 3 into the hall, two field
// battles there), and nothing on the way logs an art, song or story error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "btl_run.h"
#include "field_run.h"
#include "shot_checks.h"
#include "story_steps_run.h"
#include "temp_dir.h"
#include "typeface_font.h"

namespace {

constexpr int kShotStep = 50;
constexpr int kQuit = 4300;

// The frame of the mode's first "harness: frame N mode M" line after frame `after`, or -1.
int EntryOf(const std::string& log, const std::string& mode, int after = -1) {
    const size_t from = after < 0 ? 0 : log.find("harness: frame " + std::to_string(after) + " ");
    const size_t at = from == std::string::npos ? from : log.find(" mode " + mode + "\n", from + 1);
    if (at == std::string::npos) return -1;
    const size_t line = log.rfind("harness: frame ", at);
    return line == std::string::npos ? -1 : atoi(log.c_str() + line + 15);
}

// The frame of the battle lesson's "trace: frame N tutorial step S" line, or -1.
int StepFrame(const std::string& log, int step) {
    const size_t at = log.find(" tutorial step " + std::to_string(step) + "\n");
    const size_t line = at == std::string::npos ? at : log.rfind("trace: frame ", at);
    return line == std::string::npos ? -1 : atoi(log.c_str() + line + 13);
}

// Within a step of the 5-bit colour the shot was widened from.
bool Near(uint32_t v, uint32_t want) { return v + 8 >= want && v <= want + 8; }
bool Is(uint32_t r, uint32_t g, uint32_t b, uint32_t R, uint32_t G, uint32_t B) {
    return Near(r, R) && Near(g, G) && Near(b, B);
}

TEST(PowerOnRoad, EveryScreenToTheFirstBattleShowsItsArtAndWords) {
    TempDir dir;
    ChildOptions o = TestCartRunOptions(dir.path, kQuit);
    std::string keys, shots;
    for (int f = 20; f < kQuit; f += 8) keys += std::to_string(f) + ":A,";
    for (int f = kShotStep; f < kQuit; f += kShotStep) shots += (shots.empty() ? "" : ",") + std::to_string(f);
    o.env["TAVRO_KEYS"] = keys + "0";
    o.env["TAVRO_SHOTS"] = shots;
    o.env["TAVRO_WINDOW"] = "240x160";
    // The wizard's first page confirmed as it stands, then its last entry (start).
    o.env["TAVRO_WIZARD_KEYS"] = "10:3,20:1,30:1,40:3";
    o.env["TAVRO_TRACE_BATTLE"] = "1";
    // After the lesson's first instruction: the lesson ended, then two field
    // battles from the hall event 3 leads to, each ended.
    o.env["TAVRO_MODE"] = "2720:battleend,3500:mode_battle:134,3800:battleend,3900:mode_battle:50,4200:battleend";
    ChildResult r = RunChild(TavroPath(), o);
    EXPECT_FALSE(r.timedOut);
    const std::string& log = r.stderrText;
    ExpectInOrder(log, {"mode: mode_lang",          "Sound: song table at 0x",   "mode: mode_copyright1",
                        "mode: mode_copyright2",    "mode: mode_title",          "title: menu layout",
                        "mode: Mode_MenuNew",       "wizard: version=",          "mode: mode_movie arg 1",
                        "story: event 0 message 1", "mode: mode_worldselect",    "story: worldselect chooses world 10",
                        "story: event 1 start",     "story: event 2 start",      "mode: mode_battle arg 178",
                        "tutorial step 9",          "tutorial step 10",          "story: event 3 start",
                        "mode: Mode_MapFix",        "mode: mode_battle arg 134", "mode: Mode_MapFix",
                        "mode: mode_battle arg 50", "mode: Mode_MapFix"});
    ExpectNoErrorLine(log, {"anim: ", "sprite: ", "m4a: ", "song table not found", "refused",
                            "event: ", "lang: ", "title: no", "notice: "});

    // Per screen, the most pixels of its ink among the shots while it shows.
    struct Screen {
        const char* mode;
        const char* next;
        uint32_t r, g, b;  // the words' colour
        long least;
    } const kScreens[] = {
        {"mode_lang", "mode_copyright1", 248, 248, 248, 150},       // "Language" and five names
        {"mode_copyright1", "mode_copyright2", 248, 248, 248, 40},  // "Notice"
        {"mode_title", "Mode_MenuNew", 248, 248, 248, 150},         // the title's words
        {"Mode_MenuNew", "mode_movie", 248, 248, 248, 40},          // "CHOOSE A FILE"
        {"Event", "mode_worldselect", 96, 56, 24, 40},              // event 0's message text
        {"mode_worldselect", "Event", 232, 216, 176, 2000},         // the message window's panel
    };
    auto most = [&](int from, int to, uint32_t R, uint32_t G, uint32_t B) {
        long best = 0;
        for (int f = (from / kShotStep + 1) * kShotStep; f < to; f += kShotStep) {
            char name[32];
            snprintf(name, sizeof name, "shot_%05d.bmp", f);
            best = std::max(best, CountShotPixels(dir.File(name), [&](uint32_t r, uint32_t g, uint32_t b) {
                                return Is(r, g, b, R, G, B);
                            }));
        }
        return best;
    };
    for (const Screen& s : kScreens) {
        const int from = EntryOf(log, s.mode), to = EntryOf(log, s.next, from);
        ASSERT_GE(from, 0) << s.mode;
        ASSERT_GT(to, from) << s.mode;
        EXPECT_GE(most(from, to, s.r, s.g, s.b), s.least) << s.mode << ": its words or panel";
    }
    // The lesson: the tutor's line in the message window's text colour until
    // the first instruction is queued, then the instruction's white words.
    const int battle = EntryOf(log, "mode_battle"), instruction = StepFrame(log, 9), moving = StepFrame(log, 10);
    ASSERT_GT(instruction, battle);
    ASSERT_GT(moving, instruction);
    EXPECT_GE(most(battle, instruction, 96, 56, 24), 40) << "the tutor's line";
    EXPECT_GE(most(moving, moving + 3 * kShotStep, 255, 255, 255), 100) << "the instruction's words";
    // They stand out from the stage behind them (the window-less lesson text).
    const int words = (moving / kShotStep + 1) * kShotStep;
    const Shot lesson = ReadShot(dir.path, words);
    ASSERT_GT(lesson.w, 0);
    const double melted = LowContrastShare(lesson, {0, lesson.h / 2, lesson.w, lesson.h},
                                           ColourNear(ShownColour(255, 255, 255)));
    EXPECT_GE(melted, 0) << "no words at frame " << words;
    EXPECT_LE(melted, kMeltedShare) << "the instruction's edges that melt into the stage at frame " << words;

    // The wizard's help lines have their arrows: the first page's up and
    // down, the last page's left and right as well.
    const std::pair<const char*, std::vector<uint32_t>> pages[] = {{"options_0010_00.bmp", {10, 11}},
                                                                   {"options_0040_00.bmp", {10, 11, 12, 13}}};
    for (const auto& [file, codes] : pages) {
        Shot page;
        page.px = LoadShot(dir.File(file), &page.w, &page.h);
        ASSERT_GT(page.w, 0) << file;
        EXPECT_EQ(GlyphsMissing(page, codes, kWizardHelpGrey), "") << file;
    }

    // The hall event 3 leads to shows its stair, once its fade-in is over.
    const int hall = EntryOf(log, "Mode_MapFix"), inHall = (hall + 40) / kShotStep * kShotStep + kShotStep;
    ASSERT_LT(inHall, 3500);
    EXPECT_GE(HallStairLandings(ReadShot(dir.path, inHall), kWholeShot), 1)
        << "the tutorial hall's stair at frame " << inHall;
}

}  // namespace
