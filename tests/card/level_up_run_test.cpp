// The level-up after a boss battle in the whole program: each boss whose
// defeat raises the level, placed in each story on the test cartridge, is
// beaten at once while the automatic player collects the prizes and picks the
// first row; the shot of the result shows the stat message's words, whatever
// the boss left on its layers, the character cheering where the screen puts it
// and the chosen-row cursor in its own colours, undimmed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "btl_end_cart.h"
#include "btl_run.h"
#include "card/level_up.h"
#include "field_run.h"
#include "msg/text.h"
#include "shot_checks.h"
#include "temp_dir.h"
#include "test_cart.h"

namespace {

struct BossLevelUp {
    const char* story;  // TAVRO_STORY: the event before the battle, or the boss door of a world
    int battle;
};

// Both stories meet bosses 148-155; the last boss's defeat gives no level-up.
constexpr BossLevelUp kFirstStory[] = {{"8", 148},  {"113", 149}, {"99", 150}, {"105", 151},
                                       {"77", 152}, {"130", 153}, {"55", 154}, {"92", 155}};
constexpr BossLevelUp kSecondStory[] = {{"255:1:10", 148}, {"255:1:1", 149}, {"255:1:4", 150}, {"255:1:2", 151},
                                        {"255:1:5", 152},  {"152", 153},     {"178", 154},     {"255:1:6", 155}};

// The message has slid in by then, and stays until the result is closed.
constexpr int kSettled = 30, kShotStep = 10, kShotsFrom = 600, kShotsUntil = 1800;
const std::string kRow = "level up row ";

// The frame of the first level-up row chosen, or -1.
int FirstRowFrame(const std::string& log) {
    const size_t at = log.find(kRow);
    if (at == std::string::npos) return -1;
    const size_t frame = log.rfind("frame ", at);
    return frame == std::string::npos ? -1 : atoi(log.c_str() + frame + 6);
}

// Once the first choice is made the run ends at the next level's choice or
// the next mode: the shots of the first result are written by then.
bool PastFirstResult(const std::string& log) {
    const size_t row = log.find(kRow);
    return row != std::string::npos &&
           (log.find(kRow, row + 1) != std::string::npos || log.find("harness: frame ", row) != std::string::npos);
}

ChildOptions BossLevelUpOptions(const TempDir& dir, const std::string& rom, const BossLevelUp& c) {
    ChildOptions o = HeadlessGameOptions(dir.path);
    o.args.insert(o.args.end(), {"--rom", rom});
    o.env["TAVRO_STORY"] = c.story;
    o.env["TAVRO_BOT"] = "1";
    o.env["TAVRO_MODE"] = "260:battlewin";
    o.env["TAVRO_TRACE_BATTLE"] = "1";
    o.env["TAVRO_TRACE_MODES"] = "1";
    o.env["TAVRO_SHOTS"] = ShotFrames(kShotsFrom, kShotsUntil, kShotStep);
    o.env["TAVRO_QUIT"] = std::to_string(kShotsUntil + kShotStep);
    o.terminateWhenLog = PastFirstResult;
    o.timeoutSeconds = 60;
    return o;
}

// Exactly the chosen-row cursor's colours: a dimmed cursor shows none of them.
long ChosenCursorPixels(const Shot& shot, PixelBox b) {
    std::vector<uint32_t> colours;
    for (uint32_t i = 1; i < 16; i++) colours.push_back(Shown(LevelUpChosenCursorColour(i)));
    return PixelsOf(shot, b, colours);
}

std::string Words(const LocalizedText& text) { return reinterpret_cast<const char*>(GetLocalizedString(&text)); }

// One boss: the battle won, the first row chosen, and the shot taken once the
// message has risen shows its line, word by word.
void ExpectMessageAfter(const std::string& rom, const BossLevelUp& c) {
    SCOPED_TRACE("TAVRO_STORY=" + std::string(c.story) + ", battle " + std::to_string(c.battle));
    TempDir dir;
    const ChildResult r = RunChild(TavroPath(), BossLevelUpOptions(dir, rom, c));
    const std::string& log = r.stderrText;
    ExpectCleanExit(r);
    ExpectNoErrorLine(log);
    ExpectInOrder(log,
                  {"battle starts with id " + std::to_string(c.battle) + "\n", "battle phase 4", kRow + "0 level "});
    const int row = FirstRowFrame(log);
    ASSERT_GE(row, 0) << log;
    const int frame = (row + kSettled + kShotStep - 1) / kShotStep * kShotStep;
    ASSERT_LE(frame, kShotsUntil) << "the first row at frame " << row;
    const Shot shot = ReadShot(dir.path, frame);
    ASSERT_EQ(shot.w, 240) << "shot of frame " << frame;
    const TextLine message = {Words(gLvupMsgHpTextByLanguage) + " " + Words(gLvupMsgIncreasedTextByLanguage) + " 15."};
    const PixelBox band{0, 96, 240, 124};  // the text's row once the box has risen
    EXPECT_EQ(LinesInked(shot, band, ColourNear(0xFFFFFF), {message}), "") << "frame " << frame;
    // The character's 32x32 block stands on (190, 80); the spark may cross it.
    EXPECT_GT(BattlePlayerPixels(shot, {174, 48, 206, 80}), 600) << "frame " << frame;
    // The 16x16 chosen-row cursor, centred at x 136 on its way from row 0 to y 48.
    EXPECT_GT(ChosenCursorPixels(shot, {124, 18, 148, 60}), 200) << "frame " << frame;
}

// One cartridge for a story's bosses; the stories run side by side.
class LevelUpBossRun : public testing::TestWithParam<bool> {};

TEST_P(LevelUpBossRun, TheFirstStatMessageShowsOverWhatTheBossLeft) {
    TempDir cart;
    ASSERT_TRUE(MakeTestCart().WriteFile(cart.File("baserom.gba")));
    for (const BossLevelUp& c : GetParam() ? kSecondStory : kFirstStory)
        ExpectMessageAfter(cart.File("baserom.gba"), c);
}

INSTANTIATE_TEST_SUITE_P(Stories, LevelUpBossRun, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "Second" : "First"; });

}  // namespace
