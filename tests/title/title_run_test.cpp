// The test cartridge's title screen in the default window (the wide view a
// person gets): the press-start tag slid in whole inside the picture, and the
// options opened there with the arrows of their help line, the selected
// value's arrows and the list's scroll mark inked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "btl_run.h"
#include "story_steps_run.h"
#include "temp_dir.h"
#include "typeface_font.h"

namespace {

TEST(TitleRun, TheTagStandsWholeAndTheOptionsShowTheirArrows) {
    TempDir dir;
    ChildOptions o = TestCartRunOptions(dir.path, 820);
    o.env.erase("TAVRO_WINDOW");
    // A through the language screen and the notices; at the title one A
    // skips its intro, and the tag slides in (done by frame 780). It blinks
    // (shown 30 frames, hidden 15): one of two shots 20 frames apart has it.
    std::string keys;
    for (int f = 20; f < 400; f += 8) keys += std::to_string(f) + "-" + std::to_string(f + 1) + ":A,";
    o.env["TAVRO_KEYS"] = keys + "700:A,0";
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

}  // namespace
