// The wide-view queries answer "nothing to show" while the extensions are idle,
// and the GBA picture is drawn as it is.
#include "renderer_fixture.h"

namespace {

using PpuWideQueriesTest = PpuTest;

TEST_F(PpuWideQueriesTest, IdleExtensionsShowNothing) {
    PortTextGlyph glyphs[4];
    PortHudDigit digits[4];
    int rect[4];
    EXPECT_EQ(PortPpuTextGlyphs(glyphs, 4, 0), 0);
    EXPECT_EQ(PortPpuHudActive(), 0);
    EXPECT_EQ(PortPpuHudDigits(digits, 4), 0);
    EXPECT_EQ(PortPpuEnemyHudRect(rect), 0);
    EXPECT_EQ(PortNarrowEdgeKind(1, 10), -1);
    EXPECT_EQ(PortNarrowSidePixel(-1, 10, 3), 0u);
    EXPECT_EQ(PortMenuHeaderPixel(5, 0), 0u);
    EXPECT_EQ(PortMenuTabPixel(20, 0, -1), 0u);
    EXPECT_EQ(PortPpuOverlayActive(), 0);
}

TEST_F(PpuWideQueriesTest, FramesStayNarrowWhileTheExtensionsAreIdle) {
    Canvas(640, 360, -1);
    Pal(0, 0x001F);
    PortPpuRenderFrame();
    EXPECT_EQ(gPortScreen.wide, 0);
    EXPECT_EQ(C15(Px(0, 0)), 0x001F);
    EXPECT_EQ(Px(-1, 0), 0xFF000000u);
    EXPECT_EQ(Px(0, -1), 0u);
    // Not wide: the menu background is written too.
    EXPECT_EQ(C15(Px(0, 0, gPortMenuBackground)), 0x001F);
}

}  // namespace
