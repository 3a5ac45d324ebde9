// The redrawn text in the game program on the synthetic cartridge, shot from
// the window with "hd_text" off and on: the file screens' glyph sprites and
// the deck editor's counters, registered background cells. Off, the game's
// own glyphs show (stored picture); on, they are left out of the picture and
// drawn with the outline font instead, so the shots differ in the text's
// area and nowhere else. (The title draws its words as pictures, no text.)
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "child_process.h"
#include "deck_screen_art.h"
#include "file_screen_cart.h"
#include "gba/memory.h"
#include "golden_image.h"
#include "overlay_cart.h"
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

// A screen with text, reached by a key script or a start switch.
struct Screen {
    const char* name;  // golden pictures "<name>_hd0.png" and "<name>_hd1.png"
    SyntheticCart (*cart)();
    SaveFixture save;
    std::map<std::string, std::string> env;  // keys and start switches
    int shot;                                // a frame once the screen stands still
    const char* listed;                      // the glyph counts the text layer logs
    std::vector<Rect> text;                  // the text's cells
    uint32_t face;                           // a face colour of the text as the picture shows it
};

// A pressed for two frames in eight until `last`, which comes before the
// screen takes input.
std::string PulseA(int last) {
    std::string script;
    for (int f = 20; f < last; f += 8) script += std::to_string(f) + "-" + std::to_string(f + 1) + ":A,";
    return script + "0";
}

SyntheticCart DeckCart() {
    SyntheticCart cart;
    PutDeckScreenArt(cart);
    PutOverlayFont(cart);
    return cart;
}

// The new-game screen's prompt "CHOOSE A FILE" (glyph sprites, centred at
// y 134); the load screen's world name "Low Fen" beside the first file (x 100,
// y 65); the deck editor's category and card counts (registered background
// cells) and its deck names (glyph sprites).
// clang-format off
const Screen kScreens[] = {
    {"file_new", MakeFileScreenCart, {}, {{"TAVRO_KEYS", PulseA(850)}}, 940, "flowing=11 subtitles=0 small=0",
     {{84, 132, 160, 148}}, 0xFFFFFF},
    {"file_load", MakeFileScreenCart, {.largeFileWorld = {4, -1}}, {{"TAVRO_KEYS", PulseA(850)}}, 960,
     "flowing=6 subtitles=0 small=0", {{98, 63, 164, 79}}, 0xFFE77B},
    {"deck", DeckCart, {}, {{"TAVRO_MOVIE", "0"}, {"TAVRO_MODE", "10:Mode_Deck"}}, 150,
     "flowing=15 subtitles=0 small=14", {{44, 28, 68, 116}, {96, 20, 210, 40}, {98, 70, 222, 90}, {98, 118, 222, 138}},
     0xFFFFFF},
};
// clang-format on

void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

struct ScreenRun {
    ChildResult result;
    Shot shot;
};

ScreenRun RunScreen(const Screen& s, int hdText, const std::map<std::string, std::string>& extraEnv = {}) {
    TempDir dir;
    ScreenRun run;
    EXPECT_TRUE(s.cart().WriteFile(dir.File("baserom.gba")));
    BuildSave(s.save);
    dir.Write("tavro.sav", std::string(GBA_PTR(const char, SRAM_START), SRAM_SIZE));
    dir.Write("tavro.ini", "config_version=11\nvsync=0\nhd_text=" + std::to_string(hdText) + "\n");
    ChildOptions o = HeadlessGameOptions(dir.path);
    for (const auto& [k, v] : s.env) o.env[k] = v;
    for (const auto& [k, v] : extraEnv) o.env[k] = v == "@" ? dir.File("fonts.conf") : v;
    dir.Write("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
    const std::string frame = std::to_string(s.shot);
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

bool InText(const Screen& s, int x, int y) {
    for (const Rect& r : s.text)
        if (r.Holds(x, y)) return true;
    return false;
}

int CountColour(const Screen& s, const Shot& shot, uint32_t colour) {
    int n = 0;
    for (int y = 0; y < shot.h; y++)
        for (int x = 0; x < shot.w; x++) n += InText(s, x, y) && shot.At(x, y) == colour;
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
    const std::string listed = "hd-text: frame=" + std::to_string(s.shot) + " layer=0 " + s.listed + "\n";
    EXPECT_NE(on.result.stderrText.find(listed), std::string::npos) << on.result.stderrText;
    ASSERT_EQ(off.shot.w, 240 * kScale);
    ASSERT_EQ(off.shot.h, 160 * kScale);
    ASSERT_EQ(on.shot.w, off.shot.w);
    ASSERT_EQ(on.shot.h, off.shot.h);

    int inside = 0, outside = 0, area = 0;
    for (int y = 0; y < off.shot.h; y++)
        for (int x = 0; x < off.shot.w; x++)
            if (off.shot.At(x, y) != on.shot.At(x, y)) (InText(s, x, y) ? inside : outside)++;
    for (const Rect& r : s.text) area += r.Area();
    EXPECT_EQ(outside, 0) << "the picture outside the text is the same";
    int flowing = 0, subtitles = 0, small = 0;
    ASSERT_EQ(sscanf(s.listed, "flowing=%d subtitles=%d small=%d", &flowing, &subtitles, &small), 3);
    EXPECT_GT(inside, 20 * (flowing + subtitles + small)) << "the text area differs";
    // Off, the game's glyphs carry the face colour; on, the outline font's
    // solid ink does.
    EXPECT_GT(CountColour(s, off.shot, s.face), 0);
    EXPECT_GT(CountColour(s, on.shot, s.face), 50);

    const std::string golden = std::string(VL_TEST_SOURCE_DIR) + "/hd/golden/" + s.name;
    EXPECT_EQ(CompareWithGolden(golden + "_hd0.png", off.shot.px.data(), off.shot.w, off.shot.h), 0);
    // Another machine's font may draw the outline glyphs a little otherwise.
    int differing = CompareWithGolden(golden + "_hd1.png", on.shot.px.data(), on.shot.w, on.shot.h);
    EXPECT_GE(differing, 0);
    EXPECT_LE(differing, area / 10);
}

// With no font to be found the text stays the game's own, as with hd_text
// off, and the log says so once.
TEST(HdTextRunNoFont, TheGamesOwnTextIsDrawn) {
    const Screen& s = kScreens[0];
    ScreenRun run = RunScreen(s, 1, {{"FONTCONFIG_FILE", "@"}});
    EXPECT_EQ(run.result.exitStatus, 0) << run.result.stderrText;
    const std::string& log = run.result.stderrText;
    size_t at = log.find(
        "HD text: no usable font (bundled fonts not found (assets/fonts/VLMenu.otf, "
        "assets/fonts/ComicLumens.otf); no system font matches); the game's own text is drawn "
        "instead\n");
    EXPECT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find("HD text:", at + 1), std::string::npos) << "one line\n" << log;
    EXPECT_EQ(log.find("hd-text:"), std::string::npos) << "nothing redrawn";
    ASSERT_EQ(run.shot.w, 240 * kScale);
    EXPECT_GT(CountColour(s, run.shot, s.face), 0) << "ink in the text area";
    const std::string golden = std::string(VL_TEST_SOURCE_DIR) + "/hd/golden/" + s.name;
    EXPECT_EQ(CompareWithGolden(golden + "_hd0.png", run.shot.px.data(), run.shot.w, run.shot.h), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, HdTextRun, testing::ValuesIn(kScreens),
                         [](const testing::TestParamInfo<Screen>& i) { return std::string(i.param.name); });

}  // namespace
