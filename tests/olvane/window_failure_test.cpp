// The launcher without a usable display: it says why on stderr and exits 1.
#include <cstdlib>
#include <string>

#include "app.h"
#include "launcher.h"
#include "olvane_fixture.h"

namespace {

using WindowFailure = OlvaneTest;

TEST_F(WindowFailure, SaysWhyItCannotOpenItsWindow) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    const std::string saved = old ? old : "";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStderr();
    int status = RunLauncher(root);
    std::string err = testing::internal::GetCapturedStderr();
    if (old)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("olvane: cannot start video: "), std::string::npos) << err;
}

// Without a display and without a driver chosen by the user it says so at once.
TEST_F(WindowFailure, NoDisplayIsSaid) {
    const char* names[] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
    std::string saved[3];
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        const char* v = std::getenv(names[i]);
        had[i] = v != nullptr;
        saved[i] = v ? v : "";
        unsetenv(names[i]);
    }
    testing::internal::CaptureStderr();
    int status = RunLauncher(root);
    std::string err = testing::internal::GetCapturedStderr();
    for (int i = 0; i < 3; ++i)
        if (had[i]) setenv(names[i], saved[i].c_str(), 1);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err.rfind("olvane: no display to open its window on", 0), 0u) << err;
}

// At rest the loop waits for events: not before the library has settled, never past the
// notice's end, and at most kIdleWakeMs.
TEST_F(WindowFailure, IdleWaits) {
    EXPECT_EQ(IdleWaitMs(0), 0);
    EXPECT_EQ(IdleWaitMs(kSettleFrames - 1), 0);
    EXPECT_EQ(IdleWaitMs(kSettleFrames), kIdleWakeMs);
    PostNotice("short", false);
    int wait = IdleWaitMs(kSettleFrames);
    EXPECT_GT(wait, 0);
    EXPECT_LE(wait, kIdleWakeMs);
    sNoticeTime = UiTime() - (kNoticeSeconds - 0.5);
    wait = IdleWaitMs(kSettleFrames);
    EXPECT_GT(wait, 400);
    EXPECT_LE(wait, 502);
    PostNotice("sticky", true, true);
    EXPECT_EQ(IdleWaitMs(kSettleFrames), kIdleWakeMs);
    sLaunch = true;
    EXPECT_EQ(IdleWaitMs(kSettleFrames), 0);
}

}  // namespace
