// The test cartridge's title screen in the default window (the wide view a
// person gets): the press-start tag slid in whole inside the picture, and the
// options opened there with the arrows of their help line, the selected
// value's arrows and the list's scroll mark inked. Then the load screen with a
// used file, its world name apart from its play time, and the options opened
// over it with the quit key's hint clear of the scroll mark.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../screens/save_fixture.h"
#include "btl_run.h"
#include "field_run.h"
#include "file_screen_cart.h"
#include "map/map_floor.h"
#include "msg/text.h"
#include "shot_checks.h"
#include "story_steps_run.h"
#include "temp_dir.h"
#include "title/file_screens.h"
#include "typeface_font.h"

namespace {

// A for two frames in every eight, from frame 20 up to `until`.
std::string APulses(int until) {
    std::string keys;
    for (int f = 20; f < until; f += 8) keys += std::to_string(f) + "-" + std::to_string(f + 1) + ":A,";
    return keys;
}

TEST(TitleRun, TheTagStandsWholeAndTheOptionsShowTheirArrows) {
    TempDir dir;
    ChildOptions o = TestCartRunOptions(dir.path, 820);
    o.env.erase("TAVRO_WINDOW");
    // A through the language screen and the notices; at the title one A
    // skips its intro, and the tag slides in (done by frame 780). It blinks
    // (shown 30 frames, hidden 15): one of two shots 20 frames apart has it.
    o.env["TAVRO_KEYS"] = APulses(400) + "700:A,0";
    o.env["TAVRO_SHOTS"] = "780,800";
    o.env["TAVRO_OPTIONS_SHOT"] = "810";
    ChildResult r = RunChild(TavroPath(), o);
    ExpectCleanExit(r);
    ExpectInOrder(r.stderrText, {"harness: frame ", " mode mode_title\n"});
    EXPECT_EQ(r.stderrText.find("title: menu layout"), std::string::npos) << "still at press start";

    // The tag's frame (the panels' gold) runs along its top and bottom rows,
    // 144 and 159 of the handheld's picture, both inside it.
    int w = 0, h = 0;
    std::vector<uint32_t> shot;
    auto near = [](uint32_t v, uint32_t want) { return v + 8 >= want && v <= want + 8; };
    auto goldOnRow = [&](int y) {
        const int ox = (w - 240) / 2, oy = (h - 160) / 2;
        int n = 0;
        for (int x = 80; x < 170; x++) {
            const uint32_t p = shot[size_t(oy + y) * size_t(w) + size_t(ox + x)];
            n += near((p >> 16) & 0xFF, 255) && near((p >> 8) & 0xFF, 222) && near(p & 0xFF, 57);
        }
        return n;
    };
    int top = 0, bottom = 0;
    for (const char* file : {"shot_00780.bmp", "shot_00800.bmp"}) {
        shot = LoadShot(dir.File(file), &w, &h);
        ASSERT_GE(w, 240) << file;
        ASSERT_GE(h, 160) << file;
        if (goldOnRow(144) > top) top = goldOnRow(144), bottom = goldOnRow(159);
    }
    EXPECT_GE(top, 60) << "the tag's top edge";
    EXPECT_GE(bottom, 60) << "the tag's bottom edge, above the picture's foot";

    // The options: the help line's four arrows in grey, the selected value's
    // in the accent colour, the list's scroll mark in the face colour.
    SyntheticCart font;
    ASSERT_TRUE(PutTypefaceFont(font));
    const std::vector<uint32_t> menu = LoadShot(dir.File("shot_options.bmp"), &w, &h);
    ASSERT_GT(w, 0);
    struct Mark {
        uint32_t code, colour;
        const char* what;
    } const kMarks[] = {
        {10, 0x9C9494, "help up"},     {11, 0x9C9494, "help down"},    {12, 0x9C9494, "help left"},
        {13, 0x9C9494, "help right"},  {12, 0x9C1000, "value's left"}, {13, 0x9C1000, "value's right"},
        {11, 0x080808, "scroll mark"},
    };
    for (const Mark& m : kMarks) EXPECT_GE(GlyphsInPicture(font, m.code, menu, w, h, m.colour), 1) << m.what;
}

// The overlay's glyph codes of a UTF-8 text: the four arrows as 10-13.
std::vector<uint32_t> OverlayCodes(const std::string& text) {
    std::vector<uint32_t> codes;
    for (size_t i = 0; i < text.size(); i++) {
        const uint8_t c = uint8_t(text[i]);
        if (c == 0xE2 && i + 2 < text.size() && uint8_t(text[i + 1]) == 0x86) {
            const uint8_t last = uint8_t(text[i + 2]);
            codes.push_back(last == 0x90 ? 12 : last == 0x91 ? 10 : last == 0x92 ? 13 : 11);
            i += 2;
        } else {
            codes.push_back(c);
        }
    }
    return codes;
}

bool Overlap(const TextPlace& a, const TextPlace& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + 10 && b.y < a.y + 10;
}

// A file of the first story in world 10 after 2 min 51 s: the load screen
// shows its world name from x 100, a blank or more before the play time; the
// options opened over that screen show the help line, the list's down mark
// and the quit key's hint each whole and none on another.
TEST(TitleRun, LoadScreenNameClearsThePlayTimeAndOptionsHintClearsTheMark) {
    TempDir dir;
    ChildOptions o = TestCartRunOptions(dir.path, 975);
    BuildSave({.largeFileWorld = {10, -1}, .playTime = 171});
    dir.Write("tavro.sav", std::string(GBA_PTR(const char, SRAM_START), SRAM_SIZE));
    // A through the language screen, the notices and the title's menu, whose
    // first choice with a file is the load screen (there by frame 890, still
    // after its fade and slides by 940).
    o.env["TAVRO_KEYS"] = APulses(850) + "0";
    o.env["TAVRO_SHOTS"] = "960";
    o.env["TAVRO_OPTIONS_SHOT"] = "965";
    ChildResult r = RunChild(TavroPath(), o);
    ExpectCleanExit(r);
    ExpectInOrder(r.stderrText, {" mode Mode_MenuLoad\n"});

    const std::string name = reinterpret_cast<const char*>(GetMapWorldName(10));
    const Shot load = ReadShot(dir.path, 960);
    ASSERT_EQ(load.w, 240);
    ASSERT_EQ(load.h, 160);
    // Row 0's line of the name (drawn from y 65 - 2) and the play time.
    const InkTest nameInk = ColourNear(ShownColour(248, 224, 120), 0);
    const InkTest digitInk = ColourNear(ShownColour(232, 216, 160), 0);
    EXPECT_EQ(UninkedLetters(load, name, FILE_WORLD_NAME_X, 63, ShownColour(248, 224, 120)), "") << name;
    const PixelBox line{FILE_WORLD_NAME_X - 4, 62, 220, 79};
    const PixelBox nameBox = InkBounds(load, line, nameInk), timeBox = InkBounds(load, line, digitInk);
    ASSERT_FALSE(nameBox.empty());
    ASSERT_FALSE(timeBox.empty());
    EXPECT_GE(timeBox.x0, kFileSlotTimeX) << Describe(timeBox);
    EXPECT_LE(nameBox.x1 + TEXT_SLOT_SPACE_ADVANCE, timeBox.x0)
        << "name " << Describe(nameBox) << " runs into the time " << Describe(timeBox);

    SyntheticCart font;
    ASSERT_TRUE(PutTypefaceFont(font));
    int w = 0, h = 0;
    const std::vector<uint32_t> menu = LoadShot(dir.File("shot_options.bmp"), &w, &h);
    ASSERT_GT(w, 0);
    struct Piece {
        const char* text;
        uint32_t colour;
    } const kPieces[] = {
        {"Options", 0x080808},
        {"Alt+F4 Quit", 0x9C9494},
        {"↑↓ Select   ←→ Change   B Back", 0x9C9494},
        {"↓", 0x080808},
    };
    std::vector<TextPlace> at;
    for (const Piece& p : kPieces) {
        const std::vector<TextPlace> found = TextInPicture(font, OverlayCodes(p.text), menu, w, h, p.colour);
        ASSERT_EQ(found.size(), 1u) << "drawn whole once: " << p.text;
        at.push_back(found[0]);
    }
    for (size_t a = 0; a < at.size(); a++)
        for (size_t b = a + 1; b < at.size(); b++)
            EXPECT_FALSE(Overlap(at[a], at[b])) << kPieces[a].text << " meets " << kPieces[b].text;
}

}  // namespace
