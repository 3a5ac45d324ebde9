// The launcher's window on a display lower than its design size, and the events that
// close it. One X server of its own, 1280 x 720, for a child test process that takes every
// page's shots with no dump and after an install, and then closes the window with Alt+F4.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include <SDL.h>

#include "../support/child_body.h"
#include "app.h"
#include "frame.h"
#include "launcher.h"
#include "olvane_fixture.h"
#include "ui_harness.h"
#include "widgets.h"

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

// The items of the frames the shots were taken from, "<page>/top/<name>" or
// "<page>/end/<name>" (the page scrolled to its end): the last frame of each picture.
std::map<std::string, ItemRect>* sShotItems = nullptr;

void RecordShotItem(const std::string& name, ImVec2 min, ImVec2 max) {
    (*sShotItems)[std::to_string(sPage) + (gPageAtEnd ? "/end/" : "/top/") + name] = ItemRect{min, max};
}

// The child's part: each prepared data folder's pages drawn off screen (their size is the
// window's), a dump named in in.gba installed at start, the items written beside the
// shots; then the frame loop with an Alt+F4 waiting in the queue, which must end it.
CHILD_BODY(WindowFitChild, Run) {
    const char* baseText = std::getenv("OLVANE_FIT_CHILD");
    ASSERT_NE(baseText, nullptr) << "the child of Window.FitsA1280x720Display";
    alarm(60);  // a loop that does not end is a failure, not a hang
    fs::path base = baseText;
    for (const char* run : {"before", "after"}) {
        fs::path root = base / run;
        ResetLauncher(root);
        std::map<std::string, ItemRect> items;
        sShotItems = &items;
        gItemProbe = RecordShotItem;
        setenv("OLVANE_SHOT", (root / "shots").c_str(), 1);
        if (fs::exists(root / "in.gba")) setenv("OLVANE_INSTALL", (root / "in.gba").c_str(), 1);
        EXPECT_EQ(RunLauncher(root), 0) << run;
        unsetenv("OLVANE_SHOT");
        unsetenv("OLVANE_INSTALL");
        gItemProbe = nullptr;
        sShotItems = nullptr;
        std::ofstream out(root / "shots" / "items.txt");
        for (auto& [name, r] : items)
            out << r.min.x << ' ' << r.min.y << ' ' << r.max.x << ' ' << r.max.y << ' ' << name << '\n';
    }
    fs::path root = base / "before";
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

// One page's picture as the child left it: the shot and the items of its last frame.
struct PagePicture {
    Shot shot;
    std::map<std::string, ItemRect> items;
};

// The shots of a run and their items: [page][0] at the top, [page][1] at the end (empty
// when the page did not scroll).
std::array<std::array<PagePicture, 2>, 5> ReadRun(const fs::path& shots) {
    std::array<std::array<PagePicture, 2>, 5> run;
    std::ifstream in(shots / "items.txt");
    ItemRect r;
    std::string key;
    while (in >> r.min.x >> r.min.y >> r.max.x >> r.max.y && std::getline(in >> std::ws, key)) {
        size_t slash = key.find('/', 2);
        int page = std::atoi(key.c_str());
        if (page < 0 || page > 4 || slash == std::string::npos) continue;
        run[page][key.compare(2, 3, "end") == 0 ? 1 : 0].items[key.substr(slash + 1)] = r;
    }
    for (int page = 0; page < 5; ++page) {
        run[page][0].shot = ReadBmpShot(shots / ("olvane_" + std::to_string(page) + ".bmp"));
        if (!run[page][1].items.empty())
            run[page][1].shot = ReadBmpShot(shots / ("olvane_" + std::to_string(page) + "_end.bmp"));
    }
    return run;
}

PixelBox Box(const ItemRect& r) {
    return {int(std::lround(r.min.x)), int(std::lround(r.min.y)), int(std::lround(r.max.x)), int(std::lround(r.max.y))};
}

bool Within(const ItemRect& inner, const ItemRect& outer) {
    return inner.min.x + 0.5f >= outer.min.x && inner.max.x <= outer.max.x + 0.5f &&
           inner.min.y + 0.5f >= outer.min.y && inner.max.y <= outer.max.y + 0.5f;
}

// Text and lines: pixels clearly darker than the light panels.
bool Ink(uint32_t p) { return (((p >> 16) & 0xFF) * 3 + ((p >> 8) & 0xFF) * 6 + (p & 0xFF)) / 10 < 150; }

// What a person sees of the launcher at 1280 x 720, with no dump and after one is installed
// at start: every page's last control within the window and drawn, scrolled to where the
// page scrolls; the cover whole; the notice on its line below the page; the tables line
// apart from the check's line and the row's rule.
void CheckRun(const fs::path& shots, bool installed) {
    const char* last[5] = {"import", "/>", "sfx_volume", "/toggle", "reset-controls"};
    auto run = ReadRun(shots);
    const std::string which = installed ? "after the install" : "with no dump";
    for (int page = 0; page < 5; ++page) {
        std::string where = which + ", page " + std::to_string(page);
        const PagePicture& top = run[page][0];
        ASSERT_GT(top.shot.w, 0) << where << ": no shot";
        EXPECT_LE(top.shot.w, 1280) << where;
        EXPECT_GE(top.shot.w, 1180) << where << ": its design width kept";
        EXPECT_EQ(top.shot.h, 720) << where << ": as high as the screen, no higher";
        ASSERT_TRUE(top.items.count("page")) << where;
        const PagePicture& shown = run[page][1].items.empty() ? top : run[page][1];
        ASSERT_GT(shown.shot.w, 0) << where << ": no shot at the end";
        std::string name = LastControl(shown.items);
        EXPECT_NE(name.find(last[page]), std::string::npos) << where << ": the last control is " << name;
        const ItemRect& control = shown.items.at(name);
        ItemRect window{ImVec2(0, 0), ImVec2(float(shown.shot.w), float(shown.shot.h))};
        EXPECT_TRUE(Within(control, shown.items.at("page")) && Within(control, window))
            << where << ": " << name << " is cut off at " << Describe(Box(control));
        PixelBox box = Clip(shown.shot, Box(control));
        long fill = InkIn(shown.shot, box, ColourNear(0xE8E4E4, 6)) + InkIn(shown.shot, box, ColourNear(0xB5ADAD, 6));
        EXPECT_GE(fill * 10, long(box.w()) * box.h()) << where << ": " << name << " is not drawn";
        EXPECT_GE(InkIn(shown.shot, box, Ink), 20) << where << ": " << name << " shows no caption";
    }
    const PagePicture& home = run[0][0];
    const ItemRect& region = home.items.at("page");
    // The cover card whole, its bottom border drawn.
    const ItemRect& cover = home.items.at("card/cover");
    EXPECT_LE(cover.max.y, region.max.y + 0.5f) << which << ": the cover is cut";
    PixelBox coverBox = Box(cover);
    long border = 0;
    for (int y = coverBox.y1 - 2; y < coverBox.y1; ++y)
        border = std::max(border, InkIn(home.shot, {coverBox.x0, y, coverBox.x1, y + 1}, ColourNear(0xB5ADAD, 24)));
    EXPECT_GE(border * 10, long(coverBox.w()) * 9) << which << ": the cover card's bottom edge is not drawn";
    if (!installed) return;

    // The install's notice on its line below the page, in the success colour.
    ASSERT_TRUE(home.items.count("notice")) << "no notice";
    const ItemRect& notice = home.items.at("notice");
    EXPECT_GE(notice.min.y, region.max.y);
    EXPECT_LE(notice.max.y, float(home.shot.h));
    EXPECT_GE(InkIn(home.shot, Clip(home.shot, Box(notice)), ColourNear(0x178538, 40)), 100)
        << "the notice is not drawn";

    // The tables line: a line of its own under the check's line, clear of the row's rule, as
    // long as the small font writes it.
    const ItemRect& row = home.items.at("version/0");
    PixelBox code = Box(home.items.at("version/0/code"));
    PixelBox tables = Box(home.items.at("version/0/tables=data: 29 of 29 tables from the dump; placeholders: none"));
    PixelBox codeInk = InkBounds(home.shot, code, Ink);
    int rule = Box(row).y1 - 3;
    PixelBox below = {tables.x0, code.y1, tables.x1, rule};
    std::vector<PixelBox> lines = InkLines(home.shot, below, Ink);
    ASSERT_EQ(lines.size(), 1u) << "one line of text under the check's line, in " << Describe(below);
    PixelBox line = InkBounds(home.shot, lines[0], Ink);
    EXPECT_FALSE(codeInk.empty()) << "the check's line is not drawn";
    EXPECT_GE(line.y0 - codeInk.y1, 3) << "the tables line touches the check's line";
    EXPECT_GE(rule - line.y1, 3) << "the tables line touches the row's rule";
    EXPECT_GE(line.h(), 10) << "the tables line is too small to read";
    EXPECT_GE(line.w() * 10, tables.w() * 9) << "the tables line is cut";
}

TEST(Window, FitsA1280x720DisplayAndClosesOnAltF4) {
    if (system("command -v Xvfb > /dev/null 2>&1") != 0) GTEST_SKIP() << "needs Xvfb";
    fs::path base = MakeTempFolder("window-fit");
    fs::create_directories(base / "before" / "shots");
    // After: an older dump in roms (its last game's tables in the log), the program, a save,
    // Spanish, and a new dump installed at start.
    fs::path after = base / "after";
    fs::create_directories(after / "shots");
    fs::create_directories(after / "roms");
    fs::create_directories(after / "bin");
    std::vector<uint8_t> dump = MakeDump("Q4XP");
    WriteBytes(after / "in.gba", dump);
    dump[0x200] ^= 1;
    WriteBytes(after / "roms" / "Q4XP.gba", dump);
    WriteText(after / "bin" / "tavro", "");
    WriteText(after / "tavro.log",
              "[   0.000] Tavro PC\n[   0.120] data: 29 of 29 tables from the dump; placeholders: none\n");
    WriteBytes(after / "tavro.sav", MakeSaveImage('3'));
    WriteText(after / "olvane.ini", "ui_language=1\n");

    pid_t server = -1;
    int display = StartXvfb("1280x720x24", &server);
    ASSERT_GE(display, 0) << "Xvfb did not start";
    pid_t child = fork();
    if (child == 0) {
        setenv("DISPLAY", (":" + std::to_string(display)).c_str(), 1);
        unsetenv("SDL_VIDEODRIVER");
        setenv("OLVANE_FIT_CHILD", base.c_str(), 1);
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
    CheckRun(base / "before" / "shots", false);
    CheckRun(after / "shots", true);
    EXPECT_EQ(ReadBytes(after / "roms" / "Q4XP.gba"), ReadBytes(after / "in.gba")) << "the new dump is installed";
    if (::testing::Test::HasFailure())
        std::printf("the shots are kept in %s\n", base.c_str());
    else
        fs::remove_all(base);
}

}  // namespace
