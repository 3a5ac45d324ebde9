// The field menus in the whole program, headless on make_test_cart's
// cartridge with the menu trace: the status screen after "statusnew", the
// shop top menu's first visit through the free pack into the shop, back, into
// the card selling screen and out, the four viewers from the developer menu,
// and world inspect and world warp over floor 3 whose lower floors hold worlds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "btl_run.h"
#include "field_run.h"
#include "menu_anim_cart.h"
#include "menus2_cart.h"
#include "menus_run.h"
#include "shot_checks.h"

namespace {

struct MenusRun : MenusTraceRun {
    // The screen's own art (menus2_cart.h) in shot `frame`.
    void ExpectPicture(int frame, const std::vector<Menus2Palette>& art) {
        ExpectMenus2ScreenShows(ReadShot(dir.path, frame), art, "shot " + std::to_string(frame));
    }
    // Each part's box of the game picture changes between shot `frame` and the
    // shot one animation step later (menu_anim_cart.h): the part animates.
    void ExpectAnimated(int frame, const std::vector<std::pair<const char*, PixelBox>>& parts) {
        const Shot a = ReadShot(dir.path, frame), b = ReadShot(dir.path, frame + kMenuAnimStep);
        ASSERT_GT(a.w, 0) << "shot " << frame;
        for (const auto& [what, box] : parts)
            EXPECT_GT(PictureChanges(a, b, box), 0) << what << " still from frame " << frame << " in " << Describe(box);
    }
    static std::string AnimShots(int frame) {
        return std::to_string(frame) + "," + std::to_string(frame + kMenuAnimStep);
    }
    // The world tower's floor boxes (world_cart.h) in shot `frame`, bare.
    long TowerBoxes(int frame) {
        const Shot s = ReadShot(dir.path, frame);
        EXPECT_GT(s.w, 0) << "shot " << frame;
        return WorldBoxPixels(s, kWholeShot);
    }
};

TEST_F(MenusRun, StatusScreenAfterStatusNew) {
    // Down, help open, down (the help follows), tab 1, R, B closes the help, B leaves.
    ChildResult r = Go("10:room:10101,100:statusnew:1,110:mode_status",
                       "170:DOWN,180:A,190:DOWN,200:RIGHT,210:R,220:B,230:B,", AnimShots(160) + ",200", 300);
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectNoErrorLine(log, {"harness: no mode"});
    ExpectInOrder(
        log, {"harness: statusnew 1", "mode: mode_status arg 0", "trace: menus: status bar barsin",
              "trace: menus: status list 66 9 38 19", "trace: menus: status bar idle",
              "trace: menus: status help open item 1", "trace: menus: status help item 1 index 46 page 0",
              "trace: menus: status help item 2 index 51 page 0", "trace: menus: status tab 1",
              "trace: menus: status help item 0 index 50 page 0", "trace: menus: status help close",
              "trace: menus: status bar titleout", "trace: menus: status leave return 1", "mode: Mode_MapFld arg 0"});
    ExpectPicture(200, {kStatusBgPalette, kStatusSpritePalette});
    // Before the first key: the cursor on row 0 (right of the names' column) and the character.
    ExpectAnimated(160, {{"cursor", {17, 4, 40, 20}}, {"character", {124, 40, 156, 72}}});
}

TEST_F(MenusRun, ShopTopFirstVisitFreePackShopSellingAndOut) {
    // A every 10 frames through the introduction, the free pack and into the
    // shop; there Right, A (too few points), B back to the top. Right, A opens
    // the selling screen: A, A asks, A trades the first card of the free pack
    // in; B, B back to the top; B leaves.
    const std::string keys = APresses(160, 580) +
                             "620:RIGHT,630:A,640:B,720:RIGHT,760:A,820:A,830:A,840:A,860:B,880:B,980:B,";
    ChildResult r = Go("10:room:10101,100:mode_ms_top:1", keys, "400," + AnimShots(610) + "," + AnimShots(700) + ",835",
                       1080);
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectNoErrorLine(log, {"harness: no mode"});
    // clang-format off
    ExpectInOrder(log, {"mode: mode_ms_top arg 1", "trace: menus: top clear room 0 flags",
                        "trace: menus: top open arg 1 room 0 floor 1 points 0 cursor 0", "trace: menus: top state intro",
                        "trace: menus: top message 129", "trace: menus: top message 130", "trace: menus: top message 131",
                        "trace: menus: top intro done: journal flag 27, tutorial flag set",
                        "trace: menus: top message 66", "trace: menus: top free pack floor 1 tier 0",
                        "trace: menus: shop pack category 0 tier 0: cards", "trace: menus: pack card 0 browse",
                        "trace: menus: pack released", "trace: menus: top free pack flag room 0",
                        "trace: menus: top open mode_ms_shop", "mode: mode_ms_shop arg 0",
                        "trace: menus: shop open floor 1 room 0 points 0 rows 4", "trace: menus: shop state selectpack",
                        "trace: menus: shop refused category 0 tier 0 price 100 points 0",
                        "trace: menus: shop leave to top points 0", "mode: mode_ms_top arg 2",
                        "trace: menus: top open arg 2", "trace: menus: top cursor 1",
                        "trace: menus: top open mode_ms_charge", "mode: mode_ms_charge arg 0",
                        "trace: menus: charge open arg 0 points 0 lines 2 0 0 0 cards 5 menu grid",
                        "trace: menus: charge menu value", "trace: menus: charge pomkin anim 1",
                        "trace: menus: charge sound 103", "trace: menus: charge menu confirm",
                        "trace: menus: charge sold card 3 slot 18 points 0 -> 4", "trace: menus: charge sound 210",
                        "trace: menus: charge menu value", "trace: menus: charge pomkin anim 2",
                        "trace: menus: charge menu grid", "trace: menus: charge leave to top points 4",
                        "mode: mode_ms_top arg 2", "trace: menus: top open arg 2 room 0 floor 1 points 4 cursor 1",
                        "trace: menus: top state titleout", "trace: menus: top leave to field points 4",
                        "mode: Mode_MapFld arg 0"});
    // clang-format on
    EXPECT_EQ(log.find("top state intro", log.find("mode: mode_ms_top arg 2")), std::string::npos) << "intro once";
    // The free pack turning, the shop, the top menu and the selling screen.
    const Shot pack = ReadShot(dir.path, 400);
    EXPECT_GE(Menus2ArtPixels(pack, kWholeShot, {kPackSpinPalettes}), 32 * 32) << "the free pack at frame 400";
    ExpectPicture(610, {kShopBgPalette, kShopSpritePalette});
    ExpectPicture(700, {kTopBgPalette, kTopSpritePalette, kTopSpritePalette2});
    ExpectPicture(835, {kChargeBgPalette, kChargeSpritePalette, kChargeCategoryPalettes, kCategoryBgPalettes});
    // The shop's cursor on the first row, and the floor's tier-0 packs in their tier's palette.
    ExpectAnimated(610, {{"shop cursor", {0, 0, 20, 24}}});
    EXPECT_GE(Menus2ArtPixels(ReadShot(dir.path, 610), kWholeShot, {{kShopTierPalettes.base, 1}}), 32 * 32)
        << "tier-0 packs";
    // Back at the top on the packs side: every scene sprite moves on, clear of the others and the message window.
    ExpectAnimated(700, {{"arrow", {88, 32, 120, 64}},
                         {"player", {120, 64, 152, 88}},
                         {"shopkeeper", {32, 50, 48, 82}},
                         {"packs", {64, 48, 80, 80}},
                         {"seller", {176, 68, 208, 100}}});
}

TEST_F(MenusRun, ViewersFromTheDeveloperMenu) {
    // Only the effect viewer draws more than the print layer's text.
    struct Case {
        const char* what;
        std::string keys;
        std::vector<std::string> lines;
        int shot;
    } cases[] = {
        {"object",
         "100:DOWN,110:A,160:L,170:RIGHT,180:B,",
         {"mode: mode_chkobj arg 0", "trace: menus: chkobj category 9 def 0 anim 0",
          "trace: menus: chkobj category 9 def 1 anim 0", "mode: mode_debug"},
         0},
        {"effect",
         "100:DOWN,105:DOWN,110:DOWN,120:A,160:LEFT,170:B,",
         {"mode: mode_chkeff arg 0", "trace: menus: chkeff effect 0", "trace: menus: chkeff effect 82",
          "mode: mode_debug"},
         150},
        {"sound",
         "100:UP,105:UP,110:UP,115:UP,120:UP,125:UP,130:UP,135:UP,140:UP,145:UP,150:UP,155:UP,160:UP,"
         "165:UP,170:UP,180:A,220:LEFT,230:A,240:B,",
         {"mode: mode_chksnd arg 0", "trace: menus: chksnd song 632", "mode: mode_debug"},
         0},
        {"movie",
         "100:LEFT,110:UP,120:UP,130:UP,140:UP,150:UP,160:A,200:RIGHT,210:A,",
         {"mode: mode_chkmov arg 0", "trace: menus: chkmov movie 2", "mode: mode_movie arg 2"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChildResult r = Go("10:mode_debug", c.keys, c.shot ? std::to_string(c.shot) : "", 260);
        ExpectCleanExit(r);
        ExpectNoErrorLine(r.stderrText, {"harness: no mode"});
        ExpectInOrder(r.stderrText, c.lines);
        if (c.shot) ExpectPicture(c.shot, {kChkeffBackdropPalette});
    }
}

TEST_F(MenusRun, WorldInspectPanelThenBackToThePauseMenu) {
    // Right to floor 2, A opens its panel, B closes it, up to the box of world 2, B leaves; START from a second run.
    ChildResult r = Go("10:room:10103,100:worldfloors:3,110:mode_worldinspect", "170:RIGHT,180:A,210:B,220:UP,230:B,",
                       AnimShots(160) + ",170,200", 320);
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectNoErrorLine(log, {"harness: no mode", "refused", "worldinspect: "});
    ExpectInOrder(log,
                  {"harness: worldfloors 3", "mode: mode_worldinspect arg 0", "trace: menus: worldinspect state barsin",
                   "trace: menus: worldinspect open floors 4 cursor 3 worlds 10,2,3,2,1,2,3,4,5,6,7,8",
                   "trace: menus: worldinspect state titlein", "trace: menus: worldinspect state select",
                   "trace: menus: worldinspect sound 101", "trace: menus: worldinspect cursor 2 world 3",
                   "trace: menus: worldinspect sound 102",
                   "trace: menus: worldinspect panel open world 3 desc 6 alt 0 freed 10 11",
                   "trace: menus: worldinspect sound 104", "trace: menus: worldinspect panel closed",
                   "trace: menus: worldinspect cursor 5 world 2", "trace: menus: worldinspect sound 104",
                   "trace: menus: worldinspect state titleout", "trace: menus: worldinspect state barsout",
                   "trace: menus: worldinspect state exit", "trace: menus: worldinspect ReturnToMap 1",
                   "mode: Mode_MapFld arg 0"});
    // The tower's floor boxes, then the panel laid over them and dimming them all.
    EXPECT_GE(TowerBoxes(170), 32 * 32) << "the tower";
    EXPECT_EQ(TowerBoxes(200), 0) << "the panel over the tower";
    // On floor 3's box: the arrow above it, and the highlight's edge beside its icon.
    ExpectAnimated(160, {{"arrow", {24, 90, 56, 122}}, {"highlight", {40, 122, 46, 140}}});

    ChildResult s = Go("10:room:10103,100:worldfloors:3,110:mode_worldinspect", "170:START,", "", 240);
    ExpectCleanExit(s);
    ExpectInOrder(s.stderrText, {"trace: menus: worldinspect state select", "trace: menus: worldinspect sound 104",
                                 "trace: menus: worldinspect state exit", "trace: menus: worldinspect ReturnToMap 0",
                                 "mode: Mode_MapFld arg 0"});
    EXPECT_EQ(s.stderrText.find("worldinspect state titleout"), std::string::npos) << "no slide-out";
}

TEST_F(MenusRun, WorldWarpToALowerFloor) {
    // Floors 0-3 reached on floor 3: right twice to floor 1, A warps there.
    ChildResult r = Go("10:room:10103,100:worldfloors:3,110:mode_worldwarp", "170:RIGHT,180:RIGHT,200:A,",
                       AnimShots(160) + ",190", 300);
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectNoErrorLine(log, {"harness: no mode", "refused", "worldwarp: "});
    ExpectInOrder(log, {"mode: mode_worldwarp arg 0", "trace: menus: worldwarp state barsin",
                        "trace: menus: worldwarp open floor 3 worlds 10,2,3,2,-1",
                        "trace: menus: worldwarp state select", "trace: menus: worldwarp sound 101",
                        "trace: menus: worldwarp cursor 2 world 3", "trace: menus: worldwarp sound 101",
                        "trace: menus: worldwarp cursor 1 world 2", "trace: menus: worldwarp sound 206",
                        "trace: menus: worldwarp target 1", "trace: menus: worldwarp state titleout",
                        "trace: menus: worldwarp state exit", "trace: menus: worldwarp WarpToFloor 1", "mode: "});
    EXPECT_NE(log.find("-1,-1,-1,-1,-1,-1,-1,-1,-1"), std::string::npos) << "floors 4-12 not reached";
    EXPECT_GE(TowerBoxes(190), 32 * 32) << "the tower";
    ExpectAnimated(160,
                   {{"arrow", {24, 106, 56, 138}}, {"highlight", {40, 138, 46, 156}}, {"marker", {160, 10, 192, 42}}});
}

}  // namespace
