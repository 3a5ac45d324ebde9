// The launcher's window on a display lower than its design size, and the events that
// close it. One run on an X server of its own, 1280 x 720, in a child test process.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <SDL.h>

#include "../support/child_body.h"
#include "app.h"
#include "launcher.h"
#include "olvane_fixture.h"

namespace fs = std::filesystem;

namespace {

TEST(WindowPlace, FitsTheUsableArea) {
    struct Case {
        const char* name;
        float scale;
        SDL_Rect usable;
        WindowPlace want;
    } cases[] = {
        {"room enough", 1, {0, 0, 1920, 1080}, {370, 160, 1180, 760, 960, 640}},
        {"1280 x 720: lower", 1, {0, 0, 1280, 720}, {50, 0, 1180, 720, 960, 640}},
        {"a panel at the top", 1, {0, 32, 1280, 688}, {50, 32, 1180, 688, 960, 640}},
        {"smaller than the minimum", 1, {0, 0, 800, 600}, {0, 0, 800, 600, 800, 600}},
        {"scale 2 on 2560 x 1440", 2, {0, 0, 2560, 1440}, {100, 0, 2360, 1440, 1920, 1280}},
        {"second display", 1, {1920, 0, 1280, 1024}, {1970, 132, 1180, 760, 960, 640}},
    };
    for (const Case& c : cases) {
        WindowPlace p = PlaceWindow(c.scale, c.usable.x, c.usable.y, c.usable.w, c.usable.h);
        EXPECT_EQ(p.x, c.want.x) << c.name;
        EXPECT_EQ(p.y, c.want.y) << c.name;
        EXPECT_EQ(p.w, c.want.w) << c.name;
        EXPECT_EQ(p.h, c.want.h) << c.name;
        EXPECT_EQ(p.minW, c.want.minW) << c.name;
        EXPECT_EQ(p.minH, c.want.minH) << c.name;
    }
}

SDL_Event Key(SDL_Keycode key, Uint16 mod) {
    SDL_Event e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
}

TEST(WindowPlace, QuitEvents) {
    SDL_Event quit = {}, close = {}, resize = {};
    quit.type = SDL_QUIT;
    close.type = resize.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    resize.window.event = SDL_WINDOWEVENT_RESIZED;
    EXPECT_TRUE(IsQuitEvent(quit));
    EXPECT_TRUE(IsQuitEvent(close));
    EXPECT_TRUE(IsQuitEvent(Key(SDLK_F4, KMOD_LALT)));
    EXPECT_TRUE(IsQuitEvent(Key(SDLK_F4, KMOD_RALT | KMOD_NUM)));
    EXPECT_FALSE(IsQuitEvent(resize));
    EXPECT_FALSE(IsQuitEvent(Key(SDLK_F4, KMOD_NONE)));
    EXPECT_FALSE(IsQuitEvent(Key(SDLK_F4, KMOD_LCTRL)));
    EXPECT_FALSE(IsQuitEvent(Key(SDLK_x, KMOD_LALT)));
}

// The child's part: the pages drawn off screen (their size is the window's), then the
// frame loop with an Alt+F4 waiting in the queue, which must end it.
CHILD_BODY(WindowFitChild, Run) {
    const char* rootText = std::getenv("OLVANE_FIT_CHILD");
    ASSERT_NE(rootText, nullptr) << "the child of Window.FitsA1280x720Display";
    alarm(60);  // a loop that does not end is a failure, not a hang
    fs::path root = rootText;
    ResetLauncher(root);
    setenv("OLVANE_SHOT", (root / "shots").c_str(), 1);
    ASSERT_EQ(RunLauncher(root), 0);
    unsetenv("OLVANE_SHOT");
    ResetLauncher(root);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Event altF4 = Key(SDLK_F4, KMOD_LALT);
    ASSERT_EQ(SDL_PushEvent(&altF4), 1) << SDL_GetError();
    EXPECT_EQ(RunLauncher(root), 0);
    SDL_Quit();
}

// Starts an X server of its own; its display number, or -1.
int StartXvfb(const char* screen, pid_t* pid) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    *pid = fork();
    if (*pid == 0) {
        close(fds[0]);
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp", (char*)nullptr);
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    return number.empty() ? -1 : std::atoi(number.c_str());
}

TEST(Window, FitsA1280x720DisplayAndClosesOnAltF4) {
    if (system("command -v Xvfb > /dev/null 2>&1") != 0) GTEST_SKIP() << "needs Xvfb";
    pid_t server = -1;
    int display = StartXvfb("1280x720x24", &server);
    ASSERT_GE(display, 0) << "Xvfb did not start";
    fs::path root = MakeTempFolder("window-fit");
    fs::create_directories(root / "shots");
    pid_t child = fork();
    if (child == 0) {
        setenv("DISPLAY", (":" + std::to_string(display)).c_str(), 1);
        unsetenv("SDL_VIDEODRIVER");
        setenv("OLVANE_FIT_CHILD", root.c_str(), 1);
        setenv("VL_CHILD_BODY", "WindowFitChild.Run", 1);
        // The X, D-Bus and Mesa libraries keep allocations of their own for good.
        const char* asan = std::getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
        execl("/proc/self/exe", "olvane_tests", "--gtest_filter=WindowFitChild.Run", (char*)nullptr);
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    for (int page = 0; page < 5; ++page) {
        SDL_Surface* s = SDL_LoadBMP((root / "shots" / ("olvane_" + std::to_string(page) + ".bmp")).c_str());
        ASSERT_NE(s, nullptr) << "page " << page << ": " << SDL_GetError();
        EXPECT_LE(s->w, 1280) << page;
        EXPECT_EQ(s->h, 720) << page << ": as high as the screen, no higher";
        EXPECT_GE(s->w, 1180) << page << ": its design width kept";
        SDL_FreeSurface(s);
    }
    fs::remove_all(root);
}

}  // namespace
