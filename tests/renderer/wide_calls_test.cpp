// The wide-view calls the game makes: HUD anchors and the idle answers.
#include "renderer_fixture.h"

namespace {

class WideCallsTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        PortPpuSetResolution(640, 360);  // origin 200, 100
        gPortScreen.wide = 1;
    }
    void TearDown() override {
        while (gPortSpriteShiftX || gPortSpriteShiftY) PortHudEnd();
        gPortScreen.wide = 0;
        RendererTest::TearDown();
    }
};

TEST_F(WideCallsTest, HudAnchorsShiftSpritesToTheCanvasEdges) {
    PortHudBegin(2, 1);  // centred on the world horizontally, bottom edge
    EXPECT_EQ(gPortSpriteShiftX, 0);
    EXPECT_EQ(gPortSpriteShiftY, 100);
    PortHudBeginAt(10, 100);  // left, bottom
    EXPECT_EQ(gPortSpriteShiftX, -200);
    EXPECT_EQ(gPortSpriteShiftY, 100);
    PortHudEnd();
    EXPECT_EQ(gPortSpriteShiftX, 0);
    EXPECT_EQ(gPortSpriteShiftY, 100);
    PortHudEnd();
    EXPECT_EQ(gPortSpriteShiftY, 0);
    EXPECT_EQ(PortWideMarginX(), 200);
}

TEST_F(WideCallsTest, SeventeenthHudLevelIsNotSaved) {
    for (int i = 0; i < 16; i++) PortHudBegin(i & 1 ? 1 : -1, 0);  // level 16: ax 1
    PortHudBegin(0, -1);                                            // level 17
    EXPECT_EQ(gPortSpriteShiftX, 0);
    EXPECT_EQ(gPortSpriteShiftY, -100);
    PortHudEnd();  // not saved: stays at level 17
    EXPECT_EQ(gPortSpriteShiftX, 0);
    EXPECT_EQ(gPortSpriteShiftY, -100);
    PortHudEnd();  // back to what the 16th begin saved: level 15 (ax -1)
    EXPECT_EQ(gPortSpriteShiftX, -200);
    EXPECT_EQ(gPortSpriteShiftY, 0);
    for (int i = 0; i < 15; i++) PortHudEnd();
    EXPECT_EQ(gPortSpriteShiftX, 0);
}

TEST_F(WideCallsTest, IdleExtensionsShowNothing) {
    PortTextGlyph glyphs[4];
    EXPECT_EQ(PortPpuTextGlyphs(glyphs, 4, 0), 0);
    EXPECT_EQ(PortPpuHudActive(), 0);
    EXPECT_EQ(PortNarrowEdgeKind(1, 10), -1);
    EXPECT_EQ(PortNarrowSidePixel(-1, 10, 3), 0u);
    EXPECT_EQ(PortMenuHeaderPixel(5, 0), 0u);
    EXPECT_EQ(PortPpuOverlayActive(), 0);
    PortSetSpotlight(1);
    EXPECT_EQ(PortSpotlightActive(), 1);
    PortSetSpotlight(0);
}

}  // namespace
