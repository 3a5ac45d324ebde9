// A fatal error on a desktop without a message-box program: the game shows
// the message in a window of its own (on a virtual X display).
#include <gtest/gtest.h>
#include <unistd.h>

#include "btl_run.h"
#include "child_process.h"
#include "temp_dir.h"

namespace {

TEST(FatalWindow, ShowsTheMessageWithoutAMessageBoxProgram) {
    const char* xvfb = "/usr/bin/xvfb-run";
    if (access(xvfb, X_OK) != 0) GTEST_SKIP() << "no xvfb-run";
    TempDir dir;  // no dump: the start fails
    std::string shot = dir.File("fatal.bmp");
    ChildOptions o;
    // PATH without a message-box program for SDL to call; the window's own
    // pixels are written once it is on screen, and it closes.
    // (X libraries loaded by SDL leave leaks of their own for a sanitizer
    // build to report.)
    o.args = {"-a",
              "env",
              "-u",
              "SDL_VIDEODRIVER",
              "PATH=/nonexistent",
              "SDL_AUDIODRIVER=dummy",
              "ASAN_OPTIONS=detect_leaks=0",
              "TAVRO_FATAL_SHOT=" + shot,
              TavroPath(),
              "--data-dir",
              dir.path};
    o.timeoutSeconds = 60;
    ChildResult r = RunChild(xvfb, o);
    ASSERT_FALSE(r.timedOut) << r.stderrText;
    EXPECT_EQ(r.exitStatus, 1) << r.stderrText;
    EXPECT_NE(r.stderrText.find("FATAL: Velmark Lumens: Ledger of Echoes (Europe) ROM not found."), std::string::npos)
        << r.stderrText;

    int w = 0, h = 0;
    std::vector<uint32_t> px = LoadShot(shot, &w, &h);
    ASSERT_FALSE(px.empty()) << "no shot of the window\n" << r.stderrText;
    EXPECT_EQ(w, 560);
    EXPECT_GT(h, 120);  // the message's several lines and the closing hint
    long ink = 0, band = 0;
    for (uint32_t p : px) {
        uint32_t red = p >> 16 & 0xFF, green = p >> 8 & 0xFF;
        if (red < 0x60 && green < 0x60) ink++;
        if (red == 0xB0 && green == 0x3A) band++;
    }
    EXPECT_GT(ink, 1500) << "no text in the window";
    EXPECT_EQ(band, 6L * w);
}

}  // namespace
