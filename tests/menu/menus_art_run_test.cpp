// The field menus' art in the whole program, headless on make_test_cart's
// cartridge with the menu trace: the shop top menu's free pack browsed (its
// premium digit and the card's name in its category's colours), the card
// selling screen (the selected card's back, the shopkeeper and the hand
// cursor playing), and the journal's hand cursor playing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "btl_hud_cart.h"
#include "btl_run.h"
#include "field_run.h"
#include "menus2_cart.h"
#include "menus_run.h"
#include "shot_checks.h"

namespace {

struct MenusArtRun : MenusTraceRun {
    static std::vector<uint32_t> Colours(Menus2Palette p, int bank, std::vector<int> indices) {
        std::vector<uint32_t> out;
        for (int c : indices) out.push_back(Shown(Menus2Colour(p, bank, c)));
        return out;
    }
};

TEST_F(MenusArtRun, FreePackThenTheSellingScreen) {
    // A through the introduction and the free pack's message; the pack's
    // cards are shown by frame 556 and browsed until A at 580. RIGHT and A
    // open the selling screen on its grid; RIGHT onto the premium line.
    const std::string keys = APresses(160, 370) + "580:A,620:RIGHT,630:A,720:RIGHT,";
    ChildResult r = Go("10:room:10101,100:mode_ms_top:1", keys, "570,700,704", 740);
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectNoErrorLine(log, {"harness: no mode"});
    ExpectInOrder(
        log, {"trace: menus: shop pack category 0 tier 0: cards 4 32771 4 3 4", "trace: menus: pack card 1 revealed",
              "trace: menus: pack card 0 browse", "trace: menus: pack released", "mode: mode_ms_charge arg 0",
              "trace: menus: charge open arg 0 points 0 lines 2 0 0 0 cards 5 menu grid",
              "trace: menus: charge card 1 kind 0 premium 1"});
    // The browse: card 1 (at x 80) shows the premium digit in its own
    // palette (the art's spin colours, no longer shown), beside its overlay's
    // corner.
    const Shot pack = ReadShot(dir.path, 570);
    ASSERT_GT(pack.w, 0);
    EXPECT_GE(Menus2ArtPixels(pack, PictureBox(pack, {72, 62, 88, 78}), {kPackSpinPalettes}), 32)
        << "the premium digit";
    // The selling screen's grid: the selected card's back over its face in
    // the shared card palette; the shopkeeper playing pose 0 (colours 1 and 2,
    // four display frames each, partly under the arrow); the hand cursor
    // (colours 3 and 4) at the first cell.
    const Shot a = ReadShot(dir.path, 700), b = ReadShot(dir.path, 704);
    ASSERT_GT(a.w, 0);
    ASSERT_GT(b.w, 0);
    std::vector<uint32_t> card00;
    for (int i = 1; i < 16; i++) card00.push_back(Shown(BattleHudColour(kBattleHudCard00Tint, i)));
    EXPECT_GE(PixelsOf(a, PictureBox(a, {8, 76, 40, 108}), card00), 32 * 32 / 2) << "the card's back";
    const std::vector<uint32_t> pose = Colours(kPomkinPalette, 0, {1});
    const PixelBox pomkin = PictureBox(a, {8, 42, 40, 74});
    EXPECT_GE(std::labs(PixelsOf(a, pomkin, pose) - PixelsOf(b, pomkin, pose)), 200) << "the shopkeeper plays its pose";
    const PixelBox hand = PictureBox(a, {165, 24, 197, 62});
    for (const Shot* s : {&a, &b})
        EXPECT_GE(PixelsOf(*s, hand, Colours(kPomkinPalette, 0, {3, 4})), 32 * 32 / 2) << "the hand cursor";
    EXPECT_NE(PixelsOf(a, hand, Colours(kPomkinPalette, 0, {3})), PixelsOf(b, hand, Colours(kPomkinPalette, 0, {3})))
        << "the hand cursor plays";
}

TEST_F(MenusArtRun, JournalHandCursorPlays) {
    // The root list from about frame 150; the cursor's two frames are inks
    // 5 and 3 of the sheet, eight display frames each.
    ChildResult r = Go("10:room:10101,100:mode_pipwick", "", "200,208", 220);
    ExpectCleanExit(r);
    ExpectInOrder(r.stderrText, {"trace: menus: pipwick open arg 0 root 0", "trace: menus: pipwick state list"});
    const Shot a = ReadShot(dir.path, 200), b = ReadShot(dir.path, 208);
    ASSERT_GT(a.w, 0);
    ASSERT_GT(b.w, 0);
    const std::vector<uint32_t> ink5 = {Shown(0x7FE0)};
    EXPECT_GE(std::labs(PixelsOf(a, kWholeShot, ink5) - PixelsOf(b, kWholeShot, ink5)), 16 * 16 / 2)
        << "the hand cursor changes frame";
    EXPECT_GE(std::max(PixelsOf(a, kWholeShot, ink5), PixelsOf(b, kWholeShot, ink5)), 16 * 16 / 2)
        << "the hand cursor shows";
}

}  // namespace
