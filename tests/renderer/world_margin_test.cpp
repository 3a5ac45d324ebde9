// World backgrounds in the margins: the latched block table and the world
// callback, their validation against VRAM, the padding colour, the battle
// world's wrap.
#include <string>

#include "golden_image.h"
#include "world_fixture.h"

namespace {

using WorldMarginTest = WorldFixture;

// Every canvas pixel shows the world pixel under it (black where the world ends).
static void ExpectWorldEverywhere(int x, int y) {
    auto c15 = [](uint32_t p) { return int(((p >> 19) & 31) | ((p >> 11) & 31) << 5 | ((p >> 3) & 31) << 10); };
    int bad = 0;
    for (int cy = 0; cy < gPortScreen.height; cy++)
        for (int cx = 0; cx < gPortScreen.width; cx++) {
            int gx = cx - gPortScreen.originX, gy = cy - gPortScreen.originY;
            int c = WorldFixture::WorldColour(x + gx, y + gy);
            uint32_t p = gPortFrame[size_t(cy) * gPortScreen.width + cx];
            bool ok = c < 0 ? p == 0xFF000000u : c15(p) == c;
            if (!ok && bad++ < 5) ADD_FAILURE() << "GBA pixel " << gx << "," << gy;
        }
    EXPECT_EQ(bad, 0);
}

TEST_F(WorldMarginTest, LatchedBlockTableFillsTheMargins) {
    Canvas(480, 270, -1);
    BuildWorld(2, 2);
    ShowInVram(136, 120, 24, 200);
    Latch(true, 136, 120);
    PortPpuRenderFrame();
    EXPECT_EQ(gPortScreen.wide, 1);
    EXPECT_EQ(sBgLatch[kBg].valid, 1);
    ExpectWorldEverywhere(136, 120);
    EXPECT_EQ(
        CompareWithGolden(std::string(VL_TEST_SOURCE_DIR) + "/renderer/golden/world_latch.png", gPortFrame, 480, 270),
        0);
}

TEST_F(WorldMarginTest, WorldCallbackFillsTheMarginsAndPadsNothing) {
    Canvas(480, 270, -1);
    BuildWorld(2, 2);
    ShowInVram(40, 16, 0, 0);
    PortSetBgWorld(kBg, Callback, 40, 16);
    Latch(false, 0, 0);
    PortPpuRenderFrame();
    EXPECT_EQ(gPortScreen.wide, 1);
    EXPECT_EQ(sBgWorldLatched[kBg].valid, 1);
    // The world starts 40 pixels left of the picture and 16 above it: beyond
    // that the callback has no tiles and the margin stays black.
    ExpectWorldEverywhere(40, 16);
    EXPECT_EQ(CompareWithGolden(std::string(VL_TEST_SOURCE_DIR) + "/renderer/golden/world_callback.png", gPortFrame,
                                480, 270),
              0);
    // With horizontal mosaic the margins go pixel by pixel, in mosaic blocks.
    Reg(REG_OFFSET_BG0CNT + 2 * kBg, kScreenBlock << 8 | 0x40);
    Reg(REG_OFFSET_MOSAIC, 0x0003);
    PortPpuRenderFrame();
    EXPECT_EQ(C15(Px(-8, 30)), WorldColour(40 - 8, 16 + 30));
    EXPECT_EQ(C15(Px(-7, 30)), WorldColour(40 - 8, 16 + 30));
    EXPECT_EQ(Px(-41, 30), 0xFF000000u);
}

TEST_F(WorldMarginTest, SourcesDisagreeingWithVramAreDropped) {
    // Up to two of the nine sample points may disagree.
    const int samples[3][2] = {{8, 8}, {120, 80}, {232, 152}};
    for (int wrong = 0; wrong <= 3; wrong++)
        for (bool table : {true, false}) {
            Canvas(480, 270, -1);
            BuildWorld(2, 2);
            ShowInVram(136, 120, 0, 0);
            PortSetBgWorld(kBg, table ? nullptr : Callback, 136, 120);
            Latch(table, 136, 120);
            for (int i = 0; i < wrong && i < 3; i++) {
                uint16_t* map = GBA_PTR(uint16_t, VRAM_START + kScreenBlock * 0x800);
                map[(samples[i][1] >> 3) * 32 + (samples[i][0] >> 3)] ^= 0x800;
            }
            PortPpuRenderFrame();
            SCOPED_TRACE(testing::Message() << wrong << " wrong, table " << table);
            EXPECT_EQ(gPortScreen.wide, wrong <= 2 ? 1 : 0);
            if (wrong > 2) {
                EXPECT_EQ(Px(-1, 10), 0xFF000000u);  // the margins stay empty
            }
        }
}

TEST_F(WorldMarginTest, MessageWindowsAndDisabledLayersHaveNoWorld) {
    Canvas(480, 270, -1);
    BuildWorld(2, 2);
    ShowInVram(136, 120, 0, 0);
    Latch(true, 136, 120);
    Reg(REG_OFFSET_DISPCNT, 0x0100);  // BG1 off
    PortPpuRenderFrame();
    EXPECT_EQ(gPortScreen.wide, 0);
    // Forced blank, the spotlight and narrow scenes are never wide either.
    Reg(REG_OFFSET_DISPCNT, 0x0280);
    PortPpuRenderFrame();
    EXPECT_EQ(gPortScreen.wide, 0);
    Reg(REG_OFFSET_DISPCNT, 0x0200);
    PortSetSpotlight(1);
    PortPpuRenderFrame();
    EXPECT_EQ(gPortScreen.wide, 0);
    PortScreenBg(1, 1);  // unless the panel holds BG1
    PortPpuRenderFrame();
    EXPECT_EQ(gPortScreen.wide, 1);
    // A docked background draws no world.
    PortSetSpotlight(0);
    PortScreenBg(1, 0);
    PortDockBg(kBg, 0);
    Latch(true, 136, 120);
    PortPpuRenderFrame();
    EXPECT_EQ(Px(-1, 10), 0xFF000000u);
}

TEST_F(WorldMarginTest, SolidCornerTileGivesThePadding) {
    Canvas(480, 270, -1);
    BuildWorld(2, 2);
    // World from x = -40: the left margin lies partly beyond the world's edge.
    ShowInVram(40, 0, 0, 0);
    Latch(true, 40, 0);
    PortPpuRenderFrame();
    ASSERT_EQ(gPortScreen.wide, 1);
    EXPECT_EQ(Px(-41, 10), 0xFF000000u);  // no solid corner: transparent, black backdrop
    EXPECT_EQ(C15(Px(-40, 10)), WorldColour(0, 10));
    // Tile 7, solid colour 5, at the top-left corner.
    memset(GBA_PTR(uint8_t, VRAM_START + 7 * 32), 0x55, 32);
    GBA_PTR(uint16_t, kBlocks)[0] = 7;
    PortPpuRenderFrame();
    EXPECT_EQ(C15(Px(-41, 10)), PlttBase()[5]);
    EXPECT_EQ(C15(Px(-110, 100)), PlttBase()[5]);
    // Two different nibbles are not solid.
    memset(GBA_PTR(uint8_t, VRAM_START + 7 * 32), 0x56, 32);
    PortPpuRenderFrame();
    EXPECT_EQ(Px(-41, 10), 0xFF000000u);
}

TEST_F(WorldMarginTest, BattleWorldsRepeatSideways) {
    Canvas(480, 270, -1);
    BuildWorld(4, 1);
    ShowInVram(0, 0, 0, 0);
    Latch(true, 0, 0);
    PortPpuRenderFrame();
    ASSERT_EQ(gPortScreen.wide, 1);
    EXPECT_EQ(Px(-1, 20), 0xFF000000u);
    PortSetBattleView(1);
    PortPpuRenderFrame();
    for (int gx : {-1, -8, -120}) EXPECT_EQ(C15(Px(gx, 20)), WorldColour(1024 + gx, 20)) << gx;
}

}  // namespace
