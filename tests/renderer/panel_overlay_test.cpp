// Screen-panel overlay: which backgrounds form the panel, the split at a
// column, and the overlay line's priorities and alpha.
#include "video/window.h"
#include "world_fixture.h"

namespace {

struct PanelOverlayTest : WorldFixture {
    int savedW = gPortOverlayW;
    void TearDown() override {
        gPortOverlayW = savedW;
        WorldFixture::TearDown();
    }

    // A world on BG1 (so the frame is wide) and on BG0 a 256-colour panel
    // whose pixel in GBA column c has palette index 1 + c.
    void Scene(int overlayW) {
        Canvas(480, 270, -1);
        BuildWorld(2, 2);
        ShowInVram(136, 120, 0, 0);
        Latch(true, 136, 120);
        gPortOverlayW = overlayW;
        gPortScreenLayer = 1;
        uint8_t* chr = GBA_PTR(uint8_t, VRAM_START + 0x8000);
        uint16_t* map = GBA_PTR(uint16_t, VRAM_START + 9 * 0x800);
        for (int t = 0; t < 30; t++)
            for (int py = 0; py < 8; py++)
                for (int px = 0; px < 8; px++) chr[t * 64 + py * 8 + px] = uint8_t(1 + t * 8 + px);
        for (int j = 0; j < 32; j++)
            for (int i = 0; i < 32; i++) map[j * 32 + i] = uint16_t(i < 30 ? i : 31);
        for (int i = 16; i < 256; i++) Pal(i, uint16_t(i));
        Reg(REG_OFFSET_BG0CNT, 0x0080 | 2 << 2 | 9 << 8);
        Reg(REG_OFFSET_DISPCNT, 0x0300);
    }
    static uint32_t Column(int c) { return sColorLut[PlttBase()[1 + c]] | 0xFF000000u; }
    static uint32_t Overlay(int o, int gy) { return gPortOverlay[size_t(gy) * gPortOverlayW + o]; }
};

TEST_F(PanelOverlayTest, SplitPanelKeepsItsProportions) {
    for (int bands : {0, 1}) {
        Scene(286);  // margin 23
        PortBgSplit(0, 120);
        PortBgSplitBands(0, bands);
        PortPpuRenderFrame();
        ASSERT_EQ(gPortScreen.wide, 1);
        ASSERT_EQ(PortPpuOverlayActive(), 1);
        EXPECT_EQ(sScreenBg[0], 1);
        EXPECT_EQ(sScreenBg[1], 0);  // the world stays in the picture
        for (int gy : {3, 50, 155}) {
            SCOPED_TRACE(testing::Message() << "bands " << bands << " line " << gy);
            for (int o = 0; o < 120; o++) ASSERT_EQ(Overlay(o, gy), Column(o)) << o;
            for (int o = 166; o < 286; o++) ASSERT_EQ(Overlay(o, gy), Column(o - 46)) << o;
            bool edge = bands && (gy < 8 || gy >= 152);
            for (int o = 120; o < 166; o++) ASSERT_EQ(Overlay(o, gy), edge ? Column(232 + ((o - 120) & 7)) : 0u) << o;
        }
        // The panel is not in the main picture: the world shows there.
        EXPECT_EQ(C15(Px(5, 50)), WorldColour(136 + 5, 120 + 50));
    }
}

TEST_F(PanelOverlayTest, OverlayOfGbaWidthIsThePanelAsItIs) {
    Scene(240);
    PortBgSplit(0, 120);
    PortPpuRenderFrame();
    for (int o = 0; o < 240; o++) ASSERT_EQ(Overlay(o, 70), Column(o)) << o;
}

TEST_F(PanelOverlayTest, PanelBackgroundsByWorldContentAndMarks) {
    Scene(286);
    PortPpuRenderFrame();
    EXPECT_EQ(ExtPanelBgs(), 0xDu);  // every background but the world's
    PortScreenBg(1, 1);
    PortPpuRenderFrame();
    EXPECT_EQ(ExtPanelBgs(), 0xFu);
    // Without the screen layer nothing is a panel and the overlay is idle.
    gPortScreenLayer = 0;
    PortPpuRenderFrame();
    EXPECT_EQ(ExtPanelBgs(), 0u);
    EXPECT_EQ(PortPpuOverlayActive(), 0);
}

TEST_F(PanelOverlayTest, SemiTransparentPanelSpriteTakesTheAlphaCoefficient) {
    for (auto [eva, alpha] : {std::pair{8, 0x80u}, std::pair{16, 0xFFu}, std::pair{3, 0x30u}}) {
        Scene(286);
        Reg(REG_OFFSET_DISPCNT, 0x1200 | 0x40);  // BG1 and sprites, no panel background
        memset(GBA_PTR(uint8_t, VRAM_START + 0x10000 + 32), 0x11, 32);
        Pal(256 + 1, 0x03E0);
        Obj(0, 0x0400 | 20, 10, 1);  // semi-transparent, 8x8 at (10, 20)
        PortOamTagsReset();
        sOamTag[0].screen = 1;
        Reg(REG_OFFSET_BLDALPHA, uint16_t(eva | 4 << 8));
        PortPpuRenderFrame();
        SCOPED_TRACE(eva);
        EXPECT_EQ(Overlay(23 + 10, 20), (alpha << 24) | (sColorLut[0x03E0] & 0xFFFFFF));
        EXPECT_EQ(Overlay(23 + 9, 20), 0u);
        // The sprite went to the overlay, not the picture.
        EXPECT_EQ(C15(Px(10, 20)), WorldColour(136 + 10, 120 + 20));
    }
}

}  // namespace
