// Whole-program run in the default window: the margins beside the fitted
// picture belong to the screen shown. A shop menu paints its own margins,
// then a state loaded over it plays the first story's last boss battle (won
// by the harness), the ending and the staff roll, whose margins must show
// nothing of the shop's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "btl_run.h"
#include "child_process.h"
#include "field_run.h"
#include "temp_dir.h"
#include "test_cart.h"

namespace {

// The fitted 240x160 picture in a window shot, and the margins beside it.
struct Fitted {
    int x0, y0, w, h;
};

Fitted FittedPicture(const Shot& s) {
    const float k = std::min(s.w / 240.0f, s.h / 160.0f);
    return {int((s.w - 240 * k) * 0.5f), int((s.h - 160 * k) * 0.5f), int(240 * k), int(160 * k)};
}

// The shot was read and has side margins at least `least` pixels wide.
testing::AssertionResult HasMargins(const Shot& s, int least = 32) {
    if (s.px.empty()) return testing::AssertionFailure() << "no shot";
    const int wide = FittedPicture(s).x0;
    if (wide < least) return testing::AssertionFailure() << "margins only " << wide << " wide";
    return testing::AssertionSuccess();
}

// Why the side margins hold a colour other than black or, beside a picture of
// one colour, that colour; "" when they do not.
std::string ForeignMargins(const Shot& s) {
    const Fitted p = FittedPicture(s);
    const uint32_t own = s.at(p.x0 + 2, p.y0 + 2) & 0xFFFFFF;
    bool flat = true;
    for (int y = p.y0; y < p.y0 + p.h && flat; y += 4)
        for (int x = p.x0; x < p.x0 + p.w && flat; x += 4) flat = (s.at(x, y) & 0xFFFFFF) == own;
    long foreign = 0;
    uint32_t first = 0;
    for (int y = p.y0; y < p.y0 + p.h; y++)
        for (int x = 0; x < s.w; x++) {
            // A pixel of slack beside the picture's edge.
            if (x >= p.x0 - 1 && x <= p.x0 + p.w) continue;
            const uint32_t c = s.at(x, y) & 0xFFFFFF;
            if (c == 0 || (flat && c == own)) continue;
            if (foreign++ == 0) first = c;
        }
    if (!foreign) return "";
    char text[96];
    snprintf(text, sizeof text, "%ld margin pixels of another colour, the first %06x", foreign, first);
    return text;
}

// Pixels of the picture that are not black.
long Drawn(const Shot& s) {
    const Fitted p = FittedPicture(s);
    long n = 0;
    for (int y = p.y0; y < p.y0 + p.h; y++)
        for (int x = p.x0; x < p.x0 + p.w; x++) n += (s.at(x, y) & 0xFFFFFF) != 0;
    return n;
}

Shot OutputShot(const TempDir& dir, int frame) {
    char name[32];
    snprintf(name, sizeof name, "out_%05d.bmp", frame);
    Shot s;
    s.px = LoadShot(dir.File(name), &s.w, &s.h);
    return s;
}

// The default window: no size given.
ChildOptions DefaultWindowOptions(const TempDir& dir) {
    ChildOptions o = HeadlessGameOptions(dir.path);
    o.env.erase("TAVRO_WINDOW");
    o.env["TAVRO_TRACE_MODES"] = "1";
    o.env["TAVRO_TRACE_STORY"] = "1";
    return o;
}

TEST(FittedMarginsRun, StaffRollAfterABossBattleKeepsNoMarginOfAnEarlierScreen) {
    TempDir dir;
    ASSERT_TRUE(MakeTestCart().WriteFile(dir.File("baserom.gba")));
    // The first story's last boss, from the event before his battle.
    ChildOptions save = DefaultWindowOptions(dir);
    save.env["TAVRO_STORY"] = "70";
    save.env["TAVRO_SAVESTATE"] = "4:ending.vlst";
    save.env["TAVRO_QUIT"] = "6";
    ExpectCleanExit(RunChild(TavroPath(), save));

    const int shop = 250, battle = 1000, rolls[] = {2600, 3000, 3400};
    ChildOptions o = DefaultWindowOptions(dir);
    o.env["TAVRO_MODE"] = "5:mode_ms_top,800:battlewin";
    o.env["TAVRO_LOADSTATE"] = "300:ending.vlst";
    o.env["TAVRO_OUTPUT_SHOT"] = "250,1000,2600,3000,3400";
    o.env["TAVRO_QUIT"] = "3500";
    o.timeoutSeconds = 120;
    const ChildResult r = RunChild(TavroPath(), o);
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectInOrder(
        log, {"mode: mode_ms_top", "state: load", "story: event 70 requests mode_battle 156", "story: event 71 start",
              "story: movie 4 requests mode_StaffRoll 0", "story: staff roll starts (first story)"});
    ExpectNoErrorLine(log);
    // Each shot in the screen it is meant for; the battle's after the 180
    // frames its picture covers the window.
    EXPECT_LT(ModeFrame(log, "mode_ms_top"), shop);
    EXPECT_GT(ModeFrame(log, "Event"), shop);
    EXPECT_LT(ModeFrame(log, "mode_battle") + 180, battle);
    EXPECT_GT(ModeFrame(log, "Event", 1), battle);
    EXPECT_LT(ModeFrame(log, "mode_StaffRoll"), rolls[0]);

    // The shop's margins are its own strips: colour there to leak.
    const Shot shopShot = OutputShot(dir, shop);
    ASSERT_TRUE(HasMargins(shopShot)) << "frame " << shop;
    EXPECT_NE(ForeignMargins(shopShot), "") << "the shop's margins are black";
    for (int frame : {battle, rolls[0], rolls[1], rolls[2]}) {
        const Shot s = OutputShot(dir, frame);
        ASSERT_TRUE(HasMargins(s)) << "frame " << frame;
        EXPECT_EQ(ForeignMargins(s), "") << "frame " << frame;
        EXPECT_GT(Drawn(s), 200) << "frame " << frame << ": a picture beside the margins";
    }
}

}  // namespace
