// The title after the first story on the test cartridge: a save with the
// first story cleared and one file offers four entries, each shown whole
// in the picture, and Continue's load screen shows its four slots, the
// used one with its floor, level and time, the empty ones as empty.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "child_process.h"
#include "asset_addresses.h"
#include "field_run.h"
#include "hall_art_cart.h"
#include "map_hall_art.h"
#include "game_state.h"
#include "gba/memory.h"
#include "main.h"
#include "resume_save.h"
#include "save.h"
#include "shot_checks.h"
#include "temp_dir.h"
#include "test_cart.h"

namespace {

// Power-on: a language, the notices, the title's intro skipped, its menu
// opened, Continue chosen.
constexpr int kMenuStart = 850, kMenuShot = 945, kContinue = 960, kLoadShot = 1260, kTitleRunQuit = 1280;

TEST(TitleMenuRun, AfterTheFirstStoryTheFourEntriesShowWholeAndTheFileSlotsTellUsedFromEmpty) {
    TempDir dir;
    const SyntheticCart cart = MakeTestCart();
    ASSERT_TRUE(cart.WriteFile(dir.File("baserom.gba")));
    BeginResumeSave();
    gGameState.flags |= GAME_FLAG_KELDAN_CLEAR;
    gGameState.progression.level = 12;
    gGameState.floor = 3;
    gGameState.world = 2;
    gGameState.playTime = 3723;  // 1:02:03
    SaveWriteFileLarge(0);
    dir.Write("tavro.sav", std::string(GBA_PTR(const char, SRAM_START), SRAM_SIZE));
    ResetGameState();

    ChildOptions o = HeadlessGameOptions(dir.path);
    o.args.insert(o.args.end(), {"--rom", dir.File("baserom.gba")});
    o.env["TAVRO_TRACE_MODES"] = "1";
    o.env["TAVRO_KEYS"] = "40:A,800:START," + std::to_string(kMenuStart) + ":START," + std::to_string(kContinue) +
                          ":START,0";
    o.env["TAVRO_SHOTS"] = std::to_string(kMenuShot) + "," + std::to_string(kLoadShot);
    o.env["TAVRO_QUIT"] = std::to_string(kTitleRunQuit);
    ChildResult r = RunChild(TavroPath(), o);
    EXPECT_EQ(r.exitStatus, 0);
    const std::string& log = r.stderrText;
    ASSERT_NE(log.find("title: menu layout 3 on choice 1"), std::string::npos) << "the four entries\n" << log;

    // The second story's title art: the menu on the right half, its rows at
    // y 16, 40, 64 and 88; each entry's words whole and inside the picture.
    const Shot menu = ReadShot(dir.path, kMenuShot);
    ASSERT_GT(menu.w, 0);
    const int dx = (menu.w - 240) / 2, dy = (menu.h - 160) / 2;
    const char* const kEntries[4] = {"Story one", "Story two", "Continue", "Link battle"};
    for (int row = 0; row < 4; row++) {
        SCOPED_TRACE(kEntries[row]);
        // Right of the cursor and inside the panel's frame (its light lines at
        // x 228-231 and y 16-19).
        const PixelBox band{dx + 144, dy + 20 + 24 * row, dx + 228, dy + 32 + 24 * row};
        const InkTest words = [](uint32_t p) { return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) > 400; };
        EXPECT_EQ(LinesInked(menu, band, words, {{kEntries[row]}}), "") << "in " << Describe(band);
        const PixelBox ink = InkBounds(menu, band, words);
        EXPECT_LT(ink.x1, band.x1 - 4) << "its words run to the panel's frame: " << Describe(ink);
    }

    // Continue: the load screen's four rows (17 + 32 x row): the file's floor
    // name (the selected row's dark on light) and its time, the empty slots'
    // picture and no digits.
    ASSERT_NE(log.find("mode: Mode_MenuLoad arg 0"), std::string::npos) << log;
    const Shot load = ReadShot(dir.path, kLoadShot);
    ASSERT_GT(load.w, 0);
    const InkTest light = ColourNear(ShownColour(232, 216, 160)), dark = ColourNear(ShownColour(80, 52, 120));
    for (int row = 0; row < 4; row++) {
        SCOPED_TRACE("row " + std::to_string(row));
        const int y = dy + 17 + 32 * row;
        const PixelBox name{dx + 96, y + 8, dx + 176, y + 16}, time{dx + 152, y + 16, dx + 216, y + 24};
        if (row == 0) {
            EXPECT_EQ(LinesInked(load, name, dark, {{"FLOOR 3"}}, 2), "") << "the file's floor";
            EXPECT_GE(InkIn(load, time, light), 6 * 8) << "its play time's six digits in " << Describe(time);
        } else {
            EXPECT_EQ(LinesInked(load, name, light, {{"NO FILE"}}, 2), "") << "the empty slot's picture";
            EXPECT_EQ(InkIn(load, time, light), InkIn(load, {time.x0 + 16, time.y0, time.x0 + 24, time.y1}, light) * 2)
                << "no digits, only the two colons, in " << Describe(time);
        }
    }
    // The first story's file selected: its characters from their field
    // sprites, the protagonist's figure (x 48-64, y 80-112) before the
    // companions' blocks, the knight at (40, 96) and the duck mage at (72, 96).
    auto shown = [](uint16_t bgr) {
        return [bgr](uint32_t p) {
            return ((p >> 19) & 31) == (bgr & 31u) && ((p >> 11) & 31) == ((bgr >> 5) & 31u) &&
                   ((p >> 3) & 31) == ((bgr >> 10) & 31u);
        };
    };
    const uint32_t palette = AssetAddr(ASSET_KELDAN_PALETTE) - ROM_START;
    const uint16_t trousers = uint16_t(cart.bytes[palette + 28] | cart.bytes[palette + 29] << 8);  // colour 14
    EXPECT_GT(InkIn(load, {dx + 48, dy + 96, dx + 64, dy + 112}, shown(trousers)), 20) << "the protagonist";
    EXPECT_EQ(InkIn(load, {dx + 24, dy + 64, dx + 48, dy + 96}, shown(HallArtBlockColour(MAP_HALL_ART_TUMBREL))),
              24 * 32)
        << "the knight";
    EXPECT_EQ(InkIn(load, {dx + 64, dy + 64, dx + 88, dy + 96}, shown(HallArtBlockColour(MAP_HALL_ART_QUILLAN))),
              24 * 32)
        << "the duck mage";
}

}  // namespace
