// The redrawn text in the game program: the file screens on the synthetic
// cartridge, shot from the window with "hd_text" off and on. Off, the game's
// own glyph sprites show (stored picture); on, they are left out of the
// picture and drawn with the outline font instead, so the shots differ in the
// text's area and nowhere else.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "child_process.h"
#include "file_screen_cart.h"
#include "gba/memory.h"
#include "golden_image.h"
#include "../screens/save_fixture.h"
#include "temp_dir.h"

namespace {

struct Shot {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint32_t At(int x, int y) const { return px[size_t(y) * w + x] & 0xFFFFFF; }
};

Shot LoadShot(const std::string& path) {
    Shot shot;
    SDL_Surface* s = SDL_LoadBMP(path.c_str());
    if (!s) return shot;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_XRGB8888, 0);
    SDL_FreeSurface(s);
    if (!rgb) return shot;
    shot.w = rgb->w;
    shot.h = rgb->h;
    shot.px.resize(size_t(rgb->w) * rgb->h);
    for (int y = 0; y < rgb->h; y++)
        memcpy(&shot.px[size_t(y) * rgb->w], static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch, 4 * rgb->w);
    SDL_FreeSurface(rgb);
    return shot;
}

// The 480x320 window shows the 240x160 picture at twice its size.
constexpr int kScale = 2;

// A rectangle in GBA pixels, inclusive.
struct Rect {
    int x0, y0, x1, y1;
    // The window pixel (x, y) lies inside, with a margin for outline ink.
    bool Holds(int x, int y) const {
        const int m = 2;
        return x >= kScale * x0 - m && x < kScale * (x1 + 1) + m && y >= kScale * y0 - m && y < kScale * (y1 + 1) + m;
    }
    int Area() const { return kScale * kScale * (x1 - x0 + 1) * (y1 - y0 + 1); }
};

// A file screen reached from power-on by pulses of A.
struct Screen {
    const char* name;  // golden pictures "<name>_hd0.png" and "<name>_hd1.png"
    SaveFixture save;
    int lastPulse;     // A pulses stop before the screen takes input
    int shot;          // a frame once the screen stands still
    int glyphs;        // glyph sprites of its text
    Rect text;         // the text's cells
    uint32_t face;     // the text's face colour as the picture shows it
};

// The new-game screen's prompt "CHOOSE A FILE" (centred, y 134) and the load
// screen's world name "WORLD" beside the first file (x 100, y 65).
const Screen kScreens[] = {
    {"file_new", {}, 850, 940, 11, {84, 132, 160, 148}, 0xFFFFFF},
    {"file_load", {.largeFileWorld = {4, -1}}, 850, 960, 5, {98, 63, 140, 79}, 0xFFE77B},
};

std::string PulseA(int last) {
    std::string script;
    for (int f = 20; f < last; f += 8) script += std::to_string(f) + "-" + std::to_string(f + 1) + ":A,";
    return script + "0";
}

struct ScreenRun {
    ChildResult result;
    Shot shot;
};

ScreenRun RunScreen(const Screen& s, int hdText) {
    TempDir dir;
    ScreenRun run;
    EXPECT_TRUE(MakeFileScreenCart().WriteFile(dir.File("baserom.gba")));
    BuildSave(s.save);
    dir.Write("tavro.sav", std::string(GBA_PTR(const char, SRAM_START), SRAM_SIZE));
    dir.Write("tavro.ini", "config_version=11\nvsync=0\nhd_text=" + std::to_string(hdText) + "\n");
    ChildOptions o = HeadlessGameOptions(dir.path);
    const std::string frame = std::to_string(s.shot);
    o.env["TAVRO_KEYS"] = PulseA(s.lastPulse);
    o.env["TAVRO_OUTPUT_SHOT"] = frame;
    o.env["TAVRO_HD_TEXT_TRACE"] = frame;
    o.env["TAVRO_QUIT"] = std::to_string(s.shot + 1);
    o.timeoutSeconds = 60;
    run.result = RunChild(TavroPath(), o);
    char name[32];
    snprintf(name, sizeof name, "out_%05d.bmp", s.shot);
    run.shot = LoadShot(dir.File(name));
    return run;
}

int CountColour(const Shot& shot, const Rect& r, uint32_t colour) {
    int n = 0;
    for (int y = 0; y < shot.h; y++)
        for (int x = 0; x < shot.w; x++) n += r.Holds(x, y) && shot.At(x, y) == colour;
    return n;
}

struct HdTextRun : testing::TestWithParam<Screen> {};

TEST_P(HdTextRun, TheTextIsRedrawnInItsOwnAreaAndNowhereElse) {
    const Screen& s = GetParam();
    ScreenRun off = RunScreen(s, 0), on = RunScreen(s, 1);
    for (const ScreenRun* r : {&off, &on}) {
        EXPECT_EQ(r->result.exitStatus, 0) << r->result.stderrText;
        for (const char* bad : {"FATAL", "error", "could not"})
            EXPECT_EQ(r->result.stderrText.find(bad), std::string::npos) << bad << "\n" << r->result.stderrText;
    }
    EXPECT_EQ(off.result.stderrText.find("hd-text:"), std::string::npos) << "nothing redrawn with hd_text off";
    const std::string listed =
        "hd-text: frame=" + std::to_string(s.shot) + " layer=0 flowing=" + std::to_string(s.glyphs) + " ";
    EXPECT_NE(on.result.stderrText.find(listed), std::string::npos) << on.result.stderrText;
    ASSERT_EQ(off.shot.w, 240 * kScale);
    ASSERT_EQ(off.shot.h, 160 * kScale);
    ASSERT_EQ(on.shot.w, off.shot.w);
    ASSERT_EQ(on.shot.h, off.shot.h);

    int inside = 0, outside = 0;
    for (int y = 0; y < off.shot.h; y++)
        for (int x = 0; x < off.shot.w; x++)
            if (off.shot.At(x, y) != on.shot.At(x, y)) (s.text.Holds(x, y) ? inside : outside)++;
    EXPECT_EQ(outside, 0) << "the picture outside the text is the same";
    EXPECT_GT(inside, 40 * s.glyphs) << "the text area differs";
    // Off, the game's glyphs carry the face colour; on, the outline font's
    // solid ink does, each glyph some.
    EXPECT_GT(CountColour(off.shot, s.text, s.face), 0);
    EXPECT_GT(CountColour(on.shot, s.text, s.face), 10 * s.glyphs);

    const std::string golden = std::string(VL_TEST_SOURCE_DIR) + "/hd/golden/" + s.name;
    EXPECT_EQ(CompareWithGolden(golden + "_hd0.png", off.shot.px.data(), off.shot.w, off.shot.h), 0);
    // Another machine's font may draw the outline glyphs a little otherwise.
    int differing = CompareWithGolden(golden + "_hd1.png", on.shot.px.data(), on.shot.w, on.shot.h);
    EXPECT_GE(differing, 0);
    EXPECT_LE(differing, s.text.Area() / 10);
}

INSTANTIATE_TEST_SUITE_P(FileScreens, HdTextRun, testing::ValuesIn(kScreens),
                         [](const testing::TestParamInfo<Screen>& i) { return std::string(i.param.name); });

}  // namespace
