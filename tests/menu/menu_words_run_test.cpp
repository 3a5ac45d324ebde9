// Words a person reads on the menus, in the whole program on make_test_cart's
// cartridge: every letter of world select's two lessons on the opening's
// first visit, world inspect's description on its two rows inside the panel,
// the save point's question, choice and done text and the pause menu's quick
// save question, each checked letter by letter in the shot's pixels.
#include <gtest/gtest.h>

#include <string>

#include "btl_run.h"
#include "field_run.h"
#include "fld_player_anims.h"
#include "shot_checks.h"
#include "map/map_menu.h"
#include "menu/mode_worldselect.h"
#include "msg/msgwin.h"
#include "msg/text.h"
#include "rom_texts.h"
#include "test_cart.h"
#include "world_descriptions.h"

namespace {

// The typeface font's text palettes' face colours (brown, white).
const uint32_t kBrown = ShownColour(96, 56, 24);
const uint32_t kWhite = ShownColour(248, 248, 248);

std::string English(const LocalizedText& t) { return t.strings[0]; }

struct MenuWordsRun : testing::Test {
    TempDir dir;
    void SetUp() override {
        static const SyntheticCart cart = MakeTestCart();
        ASSERT_TRUE(cart.WriteFile(dir.File("baserom.gba")));
    }
    ChildResult Go(const std::map<std::string, std::string>& env, const std::string& keys, const std::string& shots,
                   int quit) {
        ChildOptions o = HeadlessGameOptions(dir.path);
        o.args.push_back("--rom");
        o.args.push_back(dir.File("baserom.gba"));
        for (const auto& [k, v] : env) o.env[k] = v;
        o.env["TAVRO_KEYS"] = keys + "0";
        o.env["TAVRO_SHOTS"] = shots;
        o.env["TAVRO_QUIT"] = std::to_string(quit);
        o.timeoutSeconds = 60;
        return RunChild(TavroPath(), o);
    }
};

// The opening event ends on world select's first visit, with its one world;
// the two lessons type out in the lower window (brown glyphs from (16, 108),
// wrapped at 155). After worldfloors the lessons are over.
TEST_F(MenuWordsRun, WorldSelectLessonsShowEveryLetter) {
    std::string keys;
    for (int f = 30; f <= 400; f += 15) keys += std::to_string(f) + ":A,";
    keys += "660:A,";
    ChildResult r = Go({{"TAVRO_STORY", "0"}, {"TAVRO_TRACE_STORY", "1"}}, keys, "650,860", 870);
    ExpectCleanExit(r);
    ExpectInOrder(r.stderrText, {"story: worldselect 1 worlds, first visit 1", "story: worldselect message 70",
                                 "story: worldselect message 71"});
    EXPECT_EQ(r.stderrText.find("left blank"), std::string::npos) << r.stderrText;
    const struct {
        int frame;
        u16 id;
    } kLessons[] = {{650, CARD_MSG_WORLDSELECT_TUTORIAL_0}, {860, CARD_MSG_WORLDSELECT_TUTORIAL_1}};
    for (const auto& l : kLessons) {
        SCOPED_TRACE(l.frame);
        Shot s = ReadShot(dir.path, l.frame);
        ASSERT_EQ(s.w, 240);
        const std::string text = English(*gCardMessageDefs[l.id].text);
        EXPECT_EQ(UninkedLetters(s, text, 16, 108, kBrown, TEXT_WRAP_WIDTH), "") << text;
        const std::string other = English(*gCardMessageDefs[l.id ^ 1].text);  // 70 <-> 71
        EXPECT_NE(UninkedLetters(s, other, 16, 108, kBrown, TEXT_WRAP_WIDTH), "") << "the other lesson is not shown";
    }

    // Floors with worlds were chosen at world select: its lessons were seen.
    ChildResult f = Go(
        {{"TAVRO_MODE", "10:room:10103,100:worldfloors:3,110:mode_worldselect"}, {"TAVRO_TRACE_STORY", "1"}}, "", "",
        200);
    ExpectCleanExit(f);
    EXPECT_NE(f.stderrText.find("story: worldselect 13 worlds, first visit 0"), std::string::npos) << f.stderrText;
    EXPECT_EQ(f.stderrText.find("story: worldselect message"), std::string::npos);
}

// Floor 2's panel: its description on two rows from (97, 54), nothing of it
// past the panel's right edge.
TEST_F(MenuWordsRun, WorldInspectDescriptionOnTwoRowsInsideThePanel) {
    ChildResult r = Go(
        {{"TAVRO_MODE", "10:room:10103,100:worldfloors:3,110:mode_worldinspect"}, {"TAVRO_TRACE_MENUS", "1"}},
        "170:RIGHT,180:A,", "200", 210);
    ExpectCleanExit(r);
    ExpectInOrder(r.stderrText, {"trace: menus: worldinspect panel open world 3 desc 6"});
    Shot s = ReadShot(dir.path, 200);
    ASSERT_EQ(s.w, 240);
    const std::string text = English(gWorldDescriptions[6]);
    EXPECT_EQ(UninkedLetters(s, text, 97, 54, kBrown), "") << text;
    auto brown = [&s](int x0, int x1, int y0, int y1) {
        long n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) n += (s.at(x, y) & 0xFFFFFF) == kBrown;
        return n;
    };
    EXPECT_GT(brown(97, 130, 66, 78), 0) << "the second row";
    EXPECT_EQ(brown(232, 240, 54, 80), 0) << "no letter past the panel";
}

// A save point's question with yes and no, the cursor before no and then yes,
// and "saved" once A writes the file; the pause menu's quick-save question.
TEST_F(MenuWordsRun, SavePointAsksAndSaysItSaved) {
    ChildResult r = Go({{"TAVRO_MODE", "10:room:10101,100:mapsave"}, {"TAVRO_TRACE_FIELD", "1"}}, "150:LEFT,170:A,",
                       "145,160,180", 190);
    ExpectCleanExit(r);
    ExpectInOrder(r.stderrText, {"trace: field save menu state input", "trace: field save written: file slot 0"});
    EXPECT_EQ(r.stderrText.find("text: "), std::string::npos) << r.stderrText;
    const std::string question = English(gMapSaveQuestionTextByLanguage);
    const std::string yes = English(CartridgeText(gYesChoiceTextByLanguage));
    const std::string no = English(CartridgeText(gNoChoiceTextByLanguage));
    Shot asked = ReadShot(dir.path, 145), chosen = ReadShot(dir.path, 160), saved = ReadShot(dir.path, 180);
    ASSERT_EQ(asked.w, 240);
    const int qx = 166 - GetMsgTextWidth(reinterpret_cast<const u8*>(question.c_str())) / 2;
    EXPECT_EQ(UninkedLetters(asked, question, qx, 90, kWhite), "") << question;
    EXPECT_EQ(UninkedLetters(asked, yes, 128, 112, kWhite), "") << yes;
    EXPECT_EQ(UninkedLetters(asked, no, 184, 112, kWhite), "") << no;
    // The cursor (8 pixels square, ending at its x 120 or 176, at y 110)
    // stands before the chosen word: no first, yes after Left.
    const uint32_t cursor = asked.at(172, 114) & 0xFFFFFF;
    auto cursorBefore = [cursor](const Shot& s, int x) {
        long n = 0;
        for (int y = 110; y < 118; y++)
            for (int cx = x - 8; cx < x; cx++) n += (s.at(cx, y) & 0xFFFFFF) == cursor;
        return n;
    };
    EXPECT_EQ(cursorBefore(asked, 176), 64) << "before no";
    EXPECT_EQ(cursorBefore(asked, 120), 0);
    EXPECT_EQ(cursorBefore(chosen, 120), 64) << "before yes";
    EXPECT_EQ(cursorBefore(chosen, 176), 0);
    const std::string done = English(gMapSaveDoneTextByLanguage);
    const int dx = 166 - GetMsgTextWidth(reinterpret_cast<const u8*>(done.c_str())) / 2;
    EXPECT_EQ(UninkedLetters(saved, done, dx, 100, kWhite), "") << done;

    // The pause menu's quick save asks the same way.
    ChildResult p = Go({{"TAVRO_MODE", "10:room:10101"}, {"TAVRO_TRACE_FIELD", "1"}}, "100:START,150:UP,160:A,",
                       "140,185", 190);
    ExpectCleanExit(p);
    // Before that, the player stands in the character window, its feet at
    // (172, 96), in its own colours.
    static const SyntheticCart cart = MakeTestCart();
    std::vector<uint32_t> figure;
    for (uint32_t c = 1; c < 16; c++)
        figure.push_back(Shown(uint16_t(cart.Get32(FLD_KELDAN_PALETTE + 2 * (c & ~1u)) >> (16 * (c & 1)))));
    EXPECT_GE(PixelsOf(ReadShot(dir.path, 140), PixelBox{160, 60, 188, 100}, figure), 150) << "the player's copy";
    ExpectInOrder(p.stderrText, {"trace: field menu entry 6 chosen", "trace: field menu state confirm"});
    Shot quick = ReadShot(dir.path, 185);
    ASSERT_EQ(quick.w, 240);
    const std::string ask = English(gMapMenuQuickSaveTextByLanguage);
    const int ax = 120 - GetMsgTextWidth(reinterpret_cast<const u8*>(ask.c_str())) / 2;
    EXPECT_EQ(UninkedLetters(quick, ask, ax, 62, kWhite), "") << ask;
    EXPECT_EQ(UninkedLetters(quick, yes, 80, 82, kWhite), "") << yes;
    EXPECT_EQ(UninkedLetters(quick, no, 144, 82, kWhite), "") << no;
}

}  // namespace
