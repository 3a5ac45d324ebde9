// One real window under Xvfb: the screenshot switch draws every page off screen, after the
// install switch has installed a synthetic dump at start-up.
#include <gtest/gtest.h>

#include <cstdlib>

#include <SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define VL_LSAN_PAUSE() __lsan_disable()
#define VL_LSAN_RESUME() __lsan_enable()
#else
#define VL_LSAN_PAUSE()
#define VL_LSAN_RESUME()
#endif

#include "app.h"
#include "launcher.h"
#include "olvane_fixture.h"
#include "versions.h"

namespace fs = std::filesystem;

namespace {

struct Rgb {
    int r, g, b;
};

Rgb Pixel(SDL_Surface* s, int x, int y) {
    Uint32 v = 0;
    const Uint8* p = (const Uint8*)s->pixels + y * s->pitch + x * s->format->BytesPerPixel;
    memcpy(&v, p, s->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return {r, g, b};
}

int CountPixels(SDL_Surface* s, int y0, int y1, bool (*test)(Rgb)) {
    int n = 0;
    for (int y = y0; y < y1 && y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) n += test(Pixel(s, x, y));
    return n;
}

TEST(Window, ScreenshotsOfEveryPage) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (run the tests under xvfb-run)";
    fs::path root = MakeTempFolder("window");
    fs::path shots = root / "shots";
    fs::create_directories(shots);
    WriteBytes(root / "dump.gba", MakeDump("Q4XP"));
    fs::create_directories(root / "bin");
    WriteText(root / "bin" / "tavro", "");  // the European program is here: a playable install
    WriteText(root / "olvane.ini", "version=jp\ngame_language=fr\nui_language=2\n");
    setenv("OLVANE_SHOT", shots.c_str(), 1);
    setenv("OLVANE_INSTALL", (root / "dump.gba").c_str(), 1);
    VL_LSAN_PAUSE();  // the X, D-Bus and Mesa libraries keep allocations of their own for good
    int status = RunLauncher(root);
    VL_LSAN_RESUME();
    unsetenv("OLVANE_SHOT");
    unsetenv("OLVANE_INSTALL");
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(fs::exists(root / "roms" / "Q4XP.gba"));
    // Nothing was verified at the scan, so the selection read stayed and was written back as
    // read; the install at start-up then selected the European version without writing it.
    EXPECT_EQ(ReadText(root / "olvane.ini"), "version=jp\ngame_language=fr\nui_language=2\n");
    EXPECT_EQ(sSelected, 0);
    EXPECT_EQ(sGameLanguage, 2);

    int w = (int)(1180 * sScale), h = (int)(760 * sScale);
    std::vector<size_t> sizes;
    for (int page = 0; page < 5; ++page) {
        fs::path file = shots / ("olvane_" + std::to_string(page) + ".bmp");
        ASSERT_TRUE(fs::exists(file)) << file;
        SDL_Surface* s = SDL_LoadBMP(file.c_str());
        ASSERT_NE(s, nullptr) << SDL_GetError();
        EXPECT_EQ(s->w, w);
        EXPECT_EQ(s->h, h);
        Rgb corner = Pixel(s, 2, 2);
        EXPECT_GT(corner.r, 240) << "page " << page;  // the light background
        EXPECT_GT(corner.g, 240) << "page " << page;
        // The header line is in the accent red.
        EXPECT_GT(CountPixels(s, 0, h / 12, [](Rgb c) { return c.r > 200 && c.g < 90 && c.b < 90; }), 50)
            << "page " << page;
        // The selected page button is near-black.
        EXPECT_GT(CountPixels(s, h / 8, h / 4, [](Rgb c) { return c.r < 20 && c.g < 20 && c.b < 20; }), 1000)
            << "page " << page;
        // The install notice, in green, on the bottom line.
        EXPECT_GT(CountPixels(s, h - (int)(40 * sScale), h, [](Rgb c) { return c.g > 100 && c.r < 80 && c.b < 100; }),
                  20)
            << "page " << page;
        SDL_FreeSurface(s);
    }
    fs::remove_all(root);
}

}  // namespace
