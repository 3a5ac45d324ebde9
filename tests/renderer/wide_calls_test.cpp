// The game's wide-view calls: what each records, and the queries that stay
// idle until the HD-layer capture exists.
#include <vector>

#include "renderer_fixture.h"
#include "video/window.h"

namespace {

using WideCallsTest = PpuTest;

TEST_F(WideCallsTest, HdCaptureQueriesShowNothing) {
    // The queries answer for the last frame drawn: draw a blank narrow one, so
    // a wide frame of an earlier test does not answer here.
    Reg(REG_OFFSET_DISPCNT, 0x0080);
    PortPpuRenderFrame();
    PortTextGlyph glyphs[4];
    PortHudDigit digits[4];
    int rect[4];
    EXPECT_EQ(PortPpuTextGlyphs(glyphs, 4, 0), 0);
    EXPECT_EQ(PortPpuHudActive(), 0);
    EXPECT_EQ(PortPpuHudDigits(digits, 4), 0);
    EXPECT_EQ(PortPpuEnemyHudRect(rect), 0);
    EXPECT_EQ(PortNarrowEdgeKind(1, 10), -1);  // not a narrow scene
    EXPECT_EQ(PortMenuHeaderPixel(5, 0), 0u);  // no header
    EXPECT_EQ(PortMenuTabPixel(20, 0, -1), 0u);
    EXPECT_EQ(PortPpuOverlayActive(), 0);
}

TEST_F(WideCallsTest, FramesWithoutWorldContentStayNarrow) {
    Canvas(640, 360, -1);
    Pal(0, 0x001F);
    Reg(REG_OFFSET_DISPCNT, 0x0100);
    PortPpuRenderFrame();
    EXPECT_EQ(gPortScreen.wide, 0);
    EXPECT_EQ(C15(Px(0, 0)), 0x001F);
    EXPECT_EQ(Px(-1, 0), 0xFF000000u);
    EXPECT_EQ(Px(0, -1), 0u);
    EXPECT_EQ(C15(Px(0, 0, gPortMenuBackground)), 0x001F);
}

TEST_F(WideCallsTest, HudAnchorsShiftByTheCanvasMargins) {
    PortPpuSetResolution(480, 270);  // origin 120, 55
    gPortScreen.wide = 1;
    struct Case {
        int ax, ay, shiftX, shiftY;
    };
    const Case cases[] = {{-1, -1, -120, -55}, {1, 1, 120, 55}, {0, 1, 0, 55}, {2, 1, 0, 55}, {2, -1, 0, -55}};
    for (const Case& c : cases) {
        PortHudBegin(c.ax, c.ay);
        EXPECT_EQ(gPortSpriteShiftX, c.shiftX) << c.ax << "," << c.ay;
        EXPECT_EQ(gPortSpriteShiftY, c.shiftY) << c.ax << "," << c.ay;
        PortHudEnd();
        EXPECT_EQ(gPortSpriteShiftX, 0);
        EXPECT_EQ(gPortSpriteShiftY, 0);
    }
    // From a GBA position: the left third, the upper third.
    PortHudBeginAt(79, 54);
    EXPECT_EQ(gPortSpriteShiftX, -120);
    EXPECT_EQ(gPortSpriteShiftY, 0);
    PortHudEnd();
    PortHudBeginAt(160, 80);
    EXPECT_EQ(gPortSpriteShiftX, 120);
    EXPECT_EQ(gPortSpriteShiftY, 55);
    PortHudEnd();
    // Not wide: anchors do not move anything.
    gPortScreen.wide = 0;
    PortHudBegin(1, 1);
    EXPECT_EQ(gPortSpriteShiftX, 0);
    EXPECT_EQ(gPortSpriteShiftY, 0);
    PortHudEnd();
}

TEST_F(WideCallsTest, HudStackSavesSixteenLevels) {
    PortPpuSetResolution(480, 270);
    gPortScreen.wide = 1;
    for (int i = 0; i < 16; i++) PortHudBegin(i % 2 ? 1 : -1, 0);  // level 16 anchors right
    PortHudBegin(-1, 1);                                           // level 17: not saved
    EXPECT_EQ(gPortSpriteShiftX, -120);
    PortHudEnd();
    // The 17th level's shift stays until an end that restores a saved level.
    EXPECT_EQ(gPortSpriteShiftX, -120);
    EXPECT_EQ(gPortSpriteShiftY, 55);
    PortHudEnd();
    // Restores what the 16th begin saved: level 15, anchored left.
    EXPECT_EQ(gPortSpriteShiftX, -120);
    EXPECT_EQ(gPortSpriteShiftY, 0);
    EXPECT_EQ(sHudAx, -1);
    for (int i = 0; i < 15; i++) PortHudEnd();
    EXPECT_EQ(gPortSpriteShiftX, 0);
    EXPECT_EQ(sHudDepth, 0);
    // An unbalanced end restores what the outermost begin saved.
    PortHudBegin(1, 1);
    PortHudEnd();
    gPortSpriteShiftX = 77;
    PortHudEnd();
    EXPECT_EQ(gPortSpriteShiftX, 0);
}

TEST_F(WideCallsTest, ArenaBandsAreStoredOnlyWhenConsistent) {
    struct Case {
        int v[6];
        bool kept;
    };
    const Case cases[] = {
        {{100, 900, 100, 16, 800, 16}, true},   {{0, 1024, 0, 1, 1023, 1}, true},
        {{100, 1025, 100, 16, 800, 16}, false}, {{100, 900, 890, 16, 800, 16}, false},
        {{100, 900, 100, 16, 890, 16}, false},  {{100, 900, 99, 16, 800, 16}, false},
        {{100, 900, 100, 0, 800, 16}, false},   {{900, 900, 900, 1, 900, 1}, false},
    };
    for (const Case& c : cases) {
        PortSetBattleArenaBands(1, 2, 1, 1, 1, 1);
        PortSetBattleArenaBands(c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5]);
        for (int i = 0; i < 6; i++) EXPECT_EQ(sArenaBands[i], c.kept ? c.v[i] : 0) << c.v[0] << "," << c.v[1];
    }
    // The battle view, on or off, clears the bands and the clips.
    for (int on : {0, 1}) {
        PortSetBattleArenaBands(100, 900, 100, 16, 800, 16);
        PortBgClip(2, 1);
        PortSetBattleView(on);
        EXPECT_EQ(sArenaBands[1], 0);
        EXPECT_EQ(sBgClip[2], 0);
    }
}

TEST_F(WideCallsTest, ArenaBandsMirrorOutwardFromTheArenaEdges) {
    PortSetBattleView(1);
    PortSetBattleArenaBands(100, 900, 100, 16, 800, 16);
    struct Case {
        int px, expected;
    };
    const Case cases[] = {{99, 100}, {84, 115}, {83, 115}, {68, 100}, {900, 815}, {915, 800}, {916, 800}, {500, 500}};
    for (const Case& c : cases) {
        int px = c.px, py = 10;
        ExtArenaPixel(-5, 10, 1024, &px, &py);
        EXPECT_EQ(px, c.expected) << c.px;
    }
    // Inside the GBA columns, or with py outside the map, nothing moves.
    int px = 84, py = 10;
    ExtArenaPixel(5, 10, 1024, &px, &py);
    EXPECT_EQ(px, 84);
    py = 1024;
    ExtArenaPixel(-5, 10, 1024, &px, &py);
    EXPECT_EQ(px, 84);
}

// The row against a plain per-pixel modulo: rows crossing the GBA columns,
// negative points, exact multiples of the band widths, py outside the map
// and the wide view's bottom clamp.
TEST_F(WideCallsTest, ArenaRowMatchesAPerPixelMirror) {
    auto mirrored = [](int d, int width) {
        int phase = d % (2 * width);
        return phase < width ? phase : 2 * width - 1 - phase;
    };
    struct Case {
        int bands[6];
        int gx, gy, wide, size;
        int px0, step, py0, pyStep;  // px = px0 + i * step, py = py0 + i * pyStep (in 1/16)
    };
    const Case cases[] = {
        {{100, 900, 100, 16, 800, 16}, -900, 10, 1, 1024, -2000, 3, 10 * 16, 0},
        {{100, 900, 100, 16, 800, 16}, -100, 10, 1, 1024, 100 - 1000, 1, 10 * 16, 0},
        {{0, 1024, 0, 1, 1023, 1}, -300, 50, 1, 1024, -400, 2, -40 * 16, 1},
        {{64, 448, 64, 7, 300, 5}, 200, 170, 1, 512, 440, 1, 500 * 16, 2},
        {{64, 448, 64, 7, 300, 5}, -640, 170, 0, 512, 4000, -7, 500 * 16, 3},
        {{10, 20, 10, 10, 10, 10}, -500, 0, 1, 1024, -8000000, 16000, 0, -5},
    };
    for (const Case& c : cases) {
        PortSetBattleView(1);
        const int* b = c.bands;
        PortSetBattleArenaBands(b[0], b[1], b[2], b[3], b[4], b[5]);
        ASSERT_EQ(sArenaBands[1], b[1]);
        gPortScreen.wide = c.wide;
        const int n = 1200;
        std::vector<int> px(n), py(n), ex(n), ey(n);
        for (int i = 0; i < n; i++) {
            px[i] = ex[i] = c.px0 + i * c.step;
            py[i] = ey[i] = (c.py0 + i * c.pyStep) / 16;
            if (c.gy >= 160 && c.wide && ey[i] > c.size - 1) ey[i] = c.size - 1;
            const int gx = c.gx + i;
            if ((gx >= 0 && gx < 240) || unsigned(ey[i]) >= unsigned(c.size)) continue;
            if (ex[i] < b[0])
                ex[i] = b[2] + mirrored(b[0] - 1 - ex[i], b[3]);
            else if (ex[i] >= b[1])
                ex[i] = b[4] + b[5] - 1 - mirrored(ex[i] - b[1], b[5]);
        }
        ExtArenaRow(c.gx, c.gy, c.size, px.data(), py.data(), n);
        for (int i = 0; i < n; i++) {
            ASSERT_EQ(px[i], ex[i]) << "case " << &c - cases << " column " << i;
            ASSERT_EQ(py[i], ey[i]) << "case " << &c - cases << " column " << i;
        }
    }
    gPortScreen.wide = 0;
}

TEST_F(WideCallsTest, SpriteTagsFollowTheDrawingState) {
    PortScreenBegin();
    gPortHeaderDraw = 1;
    gPortTextChar = 0x41;
    PortHudBegin(1, -1);
    PortSpriteTag(5);
    PortHudEnd();
    gPortHeaderDraw = 0;
    gPortTextChar = 0;
    PortScreenEnd();
    PortSpriteTag(6);
    PortOamSetSource(10, 5);
    PortOamSetSource(11, 6);
    EXPECT_EQ(sOamTag[10].screen, 1);
    EXPECT_EQ(sOamTag[10].header, 1);
    EXPECT_EQ(sOamTag[10].hud, 1);
    EXPECT_EQ(sOamTag[10].ax, 1);
    EXPECT_EQ(sOamTag[10].text, 0x41);
    EXPECT_EQ(sOamTag[11].screen, 0);
    EXPECT_EQ(sOamTag[11].hud, 0);
    // Indices outside 0..127 are ignored.
    PortSpriteTag(128);
    PortOamSetSource(-1, 5);
    PortOamSetText(128, 1, 1);
    // The subtitle font's dash.
    PortOamSetText(10, 0x19, 1);
    EXPECT_EQ(sOamTag[10].text, 0x97);
    EXPECT_EQ(sOamTag[10].screen, 0);
    PortOamSetText(10, 0x19, 0);
    EXPECT_EQ(sOamTag[10].text, 0x19);
    PortOamTagsReset();
    EXPECT_EQ(sOamTag[10].text, 0);
    // The panel mark is taken once.
    PortScreenBegin();
    PortScreenEnd();
    EXPECT_EQ(PortTakeScreenMark(), 1);
    EXPECT_EQ(PortTakeScreenMark(), 0);
}

TEST_F(WideCallsTest, MenuSourcesLatchAfterPresentation) {
    static uint16_t frame[4] = {1, 0, 0, 0};
    PortMenuHeaderSource(frame, nullptr, nullptr);
    PortMenuTabBg(1, 2, 8, 16);
    EXPECT_EQ(sMenuShown.headerFrame, nullptr);
    PortMenuHeaderAt(-4);
    PortMenuLatch();
    EXPECT_EQ(sMenuShown.headerFrame, frame);
    EXPECT_EQ(sMenuShown.headerX, -4);
    EXPECT_EQ(sMenuShown.tabBg[1], 2);
    EXPECT_EQ(sMenuPend.headerDrawn, 0);
    // A new screen clears the pending tabs and bands and shows that at once.
    PortMenuBandSource(1, 20, frame, nullptr, nullptr);
    PortMenuHeaderSource(nullptr, nullptr, nullptr);
    EXPECT_EQ(sMenuShown.headerFrame, nullptr);
    EXPECT_EQ(sMenuShown.tabBg[0], -1);
    EXPECT_EQ(sMenuShown.tabBg[1], -1);
    EXPECT_EQ(sMenuShown.bands[1].frame, nullptr);
    EXPECT_EQ(PortMenuSliding(), 1);  // a screen has just started
}

TEST_F(WideCallsTest, PanelMarginFollowsTheOverlayWidth) {
    int saved = gPortOverlayW;
    for (auto [w, m] : {std::pair{286, 23}, std::pair{240, 0}, std::pair{2560, 1160}}) {
        gPortOverlayW = w;
        EXPECT_EQ(PortScreenMarginX(), m);
    }
    gPortOverlayW = saved;
}

}  // namespace
