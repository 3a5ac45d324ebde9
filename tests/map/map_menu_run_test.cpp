// The field's menus and debug mode in the whole program, headless on
// make_test_cart's cartridge with the field trace: the pause menu over the
// darkened room in a wide view and its quick save, the save-point menu that
// writes file slot 0 and the harness's save point, and the map launcher's
// debug mode with its seed editor and free camera.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "btl_run.h"
#include "field_run.h"
#include "fld_player_cart.h"
#include "map_menu_cart.h"
#include "shot_checks.h"
#include "save.h"

namespace {

constexpr size_t kSystemAt = SAVE_SYSTEM_ADDR - SRAM_START;

std::string SystemRecord(const std::string& sav) {
    return sav.size() >= kSystemAt + sizeof(SaveBlockLarge) ? sav.substr(kSystemAt, sizeof(SaveBlockLarge)) : "";
}

bool AllZero(const std::string& s) { return s.find_first_not_of('\0') == std::string::npos; }

struct MenuRun : FieldRun {
    // The wide view draws the menu into the picture itself (the automatic
    // view would give it a layer of its own, outside TAVRO_SHOTS).
    void WideView() { dir.Write("tavro.ini", "config_version=11\nvsync=0\nview_mode=1\n"); }
};

// Start at 100; the menu rests by frame 140. Up wraps to the quick save; the
// dialog opens on no; B cancels; again, Left to yes and A saves.
const char* kQuickSaveKeys = "100:START,160:UP,170:A,180:B,190:A,200:LEFT,210:A,";

TEST_F(MenuRun, PauseMenuOverTheDarkenedRoomAndTheQuickSave) {
    WideView();
    ChildResult r = Run("960x540", "10:room:10101", kQuickSaveKeys, "99,150", 260, {{"TAVRO_TRACE_MODES", "1"}});
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectNoErrorLine(log, {"refused", "harness: no mode"});
    ExpectInOrder(
        log, {"trace: field menu opened at entry 0", "trace: field state menu", "trace: field menu state slideiny",
              "trace: field menu state slideinx", "trace: field menu state input", "trace: field menu entry 6 chosen",
              "trace: field menu state confirm", "trace: field menu state input", "trace: field menu entry 6 chosen",
              "trace: field save written: system", "trace: field menu opens Mode_MenuMsg arg 1",
              "mode: Mode_MenuMsg arg 1"});
    EXPECT_EQ(log.find("trace: field save written", log.find("menu state confirm")),
              log.find("trace: field save written: system"))
        << "nothing written on cancel";
    EXPECT_FALSE(AllZero(SystemRecord(dir.Read("tavro.sav")))) << "the system record was written";

    // The lower bar crosses the picture and the right margin (the deck panel
    // covers it right of the middle); the room beside the panels is darker.
    Shot before = ReadShot(dir.path, 99), menu = ReadShot(dir.path, 150);
    ASSERT_GT(menu.w, 240);
    ASSERT_EQ(menu.w, before.w);
    const int y = menu.h - 3;
    const int m = (menu.w - 240) / 2;
    const uint32_t bar = menu.at(100, y);
    for (int x : {m + 2, 100, menu.w - 40, menu.w - m + 2}) EXPECT_EQ(menu.at(x, y), bar) << "lower bar at x " << x;
    EXPECT_NE(before.at(100, y), bar);
    auto luma = [](uint32_t c) { return int(c >> 16 & 0xFF) + int(c >> 8 & 0xFF) + int(c & 0xFF); };
    long darker = 0, total = 0;
    for (int y = 130; y < 145; y++)
        for (int x = 60; x < 100; x++, total++) darker += luma(menu.at(x, y)) < luma(before.at(x, y));
    EXPECT_GT(darker, total / 2) << "the room is darkened";
    // The menu's pieces over the room, each in its group's colour.
    const struct {
        const char* what;
        int group;
    } pieces[] = {{"the bars", kMapMenuBarGroup},
                  {"the title", kMapMenuTitleGroup},
                  {"the character window", kMapMenuCharaWindowGroup},
                  {"the status", kMapMenuStatusGroup},
                  {"the deck panel", kMapMenuPanelGroup},
                  {"the command list", kMapMenuListGroup}};
    for (const auto& p : pieces)
        EXPECT_GE(PixelsOf(menu, WholeShot(menu), {Shown(kMapMenuPanelColours[p.group + 1])}), 256) << p.what;
}

TEST_F(MenuRun, CancelledQuickSaveWritesNothing) {
    ChildResult r = Run("480x320", "10:room:10101", "100:START,160:UP,170:A,180:B,190:B,", "", 240);
    ExpectCleanExit(r);
    ExpectInOrder(r.stderrText,
                  {"trace: field menu state confirm", "trace: field menu state input",
                   "trace: field menu state slideoutx", "trace: field menu closed", "trace: field state main"});
    EXPECT_EQ(r.stderrText.find("save written"), std::string::npos);
    std::string sav = dir.Exists("tavro.sav") ? dir.Read("tavro.sav") : "";
    EXPECT_TRUE(AllZero(SystemRecord(sav)));
}

TEST_F(MenuRun, SavePointMenuWritesFileSlotZeroAndTheHarnessPlacesASavePoint) {
    // Turned toward the save point the player has it as the lock-on target:
    // the cursor stands over it, in the shadow's palette.
    ChildResult r = Run("480x320", "10:room:10101,150:mapsave,300:crystal,310:gmkcount",
                        "220:LEFT,230:A,260:A,310:RIGHT,312:0,", "325", 330);
    ExpectCleanExit(r);
    EXPECT_GE(PixelsOf(ReadShot(dir.path, 325), PixelBox{110, 40, 200, 100}, {Shown(2 * kFieldCartShadowColour)}), 200)
        << "the lock-on cursor";
    const std::string& log = r.stderrText;
    ExpectNoErrorLine(log, {"refused", "harness: no mode"});
    ExpectInOrder(
        log, {"trace: field save menu opened: hp ", "trace: field save menu state slideiny", "trace: field state menu",
              "trace: field save menu state slideinx", "trace: field save menu slot 0: no file",
              "trace: field save menu state input", "trace: field save written: file slot 0 floor 1 world ",
              "trace: field save menu state waitclose", "trace: field save menu closed", "trace: field state main",
              "harness: save crystals 1"});
    unsigned world = 0;
    size_t at = log.find("save written: file slot 0 floor 1 world ");
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(sscanf(log.c_str() + at, "save written: file slot 0 floor 1 world %u", &world), 1);
    const std::string sav = dir.Read("tavro.sav");
    const size_t header = SAVE_HEADER_ADDR - SRAM_START + offsetof(SaveHeader, data.files);
    ASSERT_GT(sav.size(), header + sizeof(SaveFileSummary));
    SaveFileSummary s;
    memcpy(&s, sav.data() + header, sizeof s);
    EXPECT_EQ(s.floor, 1);
    EXPECT_EQ(s.world, world);
    EXPECT_NE(s.level, 0);
    EXPECT_FALSE(AllZero(sav.substr(SAVE_FILE_LARGE_ADDR - SRAM_START, sizeof(SaveBlockLarge))));
}

unsigned BuiltSeed(const std::string& log, size_t from) {
    size_t at = log.find("room built: ", from);
    if (at == std::string::npos || (at = log.find(" seed 0x", at)) == std::string::npos) return 0;
    return unsigned(strtoul(log.c_str() + at + 8, nullptr, 16));
}

TEST_F(MenuRun, DebugModeFromTheMapLauncherEditsTheSeedAndMovesAFreeCamera) {
    // Developer menu: the map launcher (third row); its first mode is the debug
    // mode. An enemy's touch starts no battle. L+R+Start opens the seed editor
    // (not the free camera): Up raises the seed, A rebuilds the room with it.
    // Start alone then frees the camera.
    ChildResult r = Run("480x320", "10:mode_debug:0,140:fieldbattle:10",
                        "30:DOWN,40:DOWN,50:A,100:A,150-156:L+R,153:START,165:UP,175:A,220:START,230-270:RIGHT,"
                        "280-300:DOWN,310:START,330:SELECT,",
                        "225,305", 360);
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectNoErrorLine(log, {"refused", "harness: no mode", "mapchk: "});
    ExpectInOrder(log,
                  {"mode: Mode_MapChk arg 0", "mode: Mode_MapDbg arg 0", "trace: field room built: floor 1",
                   "trace: field debug state main", "trace: field debug: battle 10 not started",
                   "trace: field debug: edit seed", "trace: field debug state edit", "trace: field debug: edit done",
                   "mode: Mode_MapDbg arg 0", "trace: field room built: floor 1", "trace: field debug state freecamera",
                   "trace: field debug state main", "mode: Mode_MapChk arg 0"});
    EXPECT_EQ(log.find("menu opened"), std::string::npos);
    EXPECT_EQ(log.find("mode: Mode_Battle"), std::string::npos);
    const size_t first = log.find("room built: "), second = log.find("room built: ", first + 1);
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(BuiltSeed(log, second), BuiltSeed(log, first) + 1) << "the room is rebuilt from the edited seed";
    const size_t free = log.find("debug state freecamera");
    EXPECT_EQ(log.find("debug state freecamera", free + 1), std::string::npos);
    EXPECT_GT(free, log.find("debug: edit done")) << "L and R block Start";
    Shot a = ReadShot(dir.path, 225), b = ReadShot(dir.path, 305);
    ASSERT_EQ(a.w, b.w);
    EXPECT_GT(Differences(a, b, 0, 0), long(a.px.size() / 10)) << "the free camera moved the room";
}

}  // namespace
