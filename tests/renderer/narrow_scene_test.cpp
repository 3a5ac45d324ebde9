// Narrow scenes: the switch that waits for a blank screen, and the side
// strips and edge kinds each line leaves for the presenter.
#include "renderer_fixture.h"

namespace {

struct NarrowSceneTest : PpuTest {
    // BG1 (priority 3) is the scenery: tile 1, colour index 1 + column in
    // tile; tile 2 is solid colour 12. BG0 (priority 0) holds a header bar.
    static void Scene() {
        for (int py = 0; py < 8; py++)
            for (int px = 0; px < 8; px += 2)
                GBA_PTR(uint8_t, VRAM_START)[32 + py * 4 + px / 2] = uint8_t((1 + px) | (2 + px) << 4);
        SolidTile4(0, 2, 12);
        SolidTile4(0, 3, 9);
        for (int i = 1; i < 16; i++) Pal(i, uint16_t(i * 0x0842));
        uint16_t* scenery = GBA_PTR(uint16_t, VRAM_START + 8 * 0x800);
        for (int i = 0; i < 1024; i++) scenery[i] = 1;
        Reg(REG_OFFSET_BG1CNT, 8 << 8 | 3);
        Reg(REG_OFFSET_BG0CNT, 9 << 8);
        Reg(REG_OFFSET_DISPCNT, 0x0300);
    }
    static void BarTiles(int row, int columns) {
        uint16_t* bar = GBA_PTR(uint16_t, VRAM_START + 9 * 0x800);
        for (int i = 0; i < columns; i++) bar[row * 32 + i] = 3;
    }
    static void Narrow() {
        PortSceneNarrow(1);
        sSceneNarrow = 1;
    }
    static uint32_t Lut(int index) { return sColorLut[PlttBase()[index]]; }
};

TEST_F(NarrowSceneTest, SwitchWaitsForABlankScreenOrThe31stFrame) {
    Reg(REG_OFFSET_DISPCNT, 0x0100);
    PortSceneNarrow(1);
    for (int f = 1; f <= 30; f++) {
        PortPpuRenderFrame();
        ASSERT_EQ(ExtSceneNarrow(), 0) << f;
    }
    PortPpuRenderFrame();
    EXPECT_EQ(ExtSceneNarrow(), 1);

    struct Case {
        uint16_t dispcnt, bldcnt, bldy;
    };
    const Case blank[] = {{0x0180, 0, 0}, {0x0000, 0, 0}, {0x0100, 0xDF, 0x10}};
    for (const Case& c : blank) {
        PortSceneNarrow(0);
        Reg(REG_OFFSET_DISPCNT, 0x0100);
        PortPpuRenderFrame();
        EXPECT_EQ(ExtSceneNarrow(), 1);
        Reg(REG_OFFSET_DISPCNT, c.dispcnt);
        Reg(REG_OFFSET_BLDCNT, c.bldcnt);
        Reg(REG_OFFSET_BLDY, c.bldy);
        PortPpuRenderFrame();
        EXPECT_EQ(ExtSceneNarrow(), 0) << std::hex << c.dispcnt << " " << c.bldcnt;
        PortSceneNarrow(1);
        PortPpuRenderFrame();
        Reg(REG_OFFSET_BLDCNT, 0);
    }
    // Darkened, but not to black, is not blank.
    PortSceneNarrow(0);
    Reg(REG_OFFSET_DISPCNT, 0x0100);
    Reg(REG_OFFSET_BLDCNT, 0xDF);
    Reg(REG_OFFSET_BLDY, 0x0F);
    PortPpuRenderFrame();
    EXPECT_EQ(ExtSceneNarrow(), 1);
}

TEST_F(NarrowSceneTest, StripsMirrorTheSceneryOutward) {
    Scene();
    Narrow();
    PortPpuRenderFrame();
    EXPECT_EQ(gPortScreen.wide, 0);
    for (int k : {0, 1, 7, 8, 95}) {
        EXPECT_EQ(PortNarrowSidePixel(-1, 40, k), Lut(1 + (k & 7))) << k;
        EXPECT_EQ(PortNarrowSidePixel(1, 40, k), Lut(1 + ((239 - k) & 7))) << k;
    }
    // Beyond 95 the strip repeats reversed; a negative distance reads the edge.
    EXPECT_EQ(PortNarrowSidePixel(-1, 40, 96), PortNarrowSidePixel(-1, 40, 95));
    EXPECT_EQ(PortNarrowSidePixel(-1, 40, 100), PortNarrowSidePixel(-1, 40, 91));
    EXPECT_EQ(PortNarrowSidePixel(-1, 40, -3), PortNarrowSidePixel(-1, 40, 0));
    EXPECT_EQ(PortNarrowSidePixel(-1, 160, 0), 0u);
    EXPECT_EQ(PortNarrowEdgeKind(-1, 40), 0);
    EXPECT_EQ(PortNarrowEdgeKind(-1, 160), -1);

    // A scenery uniform for 16 pixels at the edge gives a flat strip.
    uint16_t* scenery = GBA_PTR(uint16_t, VRAM_START + 8 * 0x800);
    for (int j = 0; j < 32; j++) scenery[j * 32] = scenery[j * 32 + 1] = 2;
    PortPpuRenderFrame();
    for (int k : {0, 20, 95}) EXPECT_EQ(PortNarrowSidePixel(-1, 40, k), Lut(12)) << k;
    EXPECT_EQ(PortNarrowSidePixel(1, 40, 20), Lut(1 + ((239 - 20) & 7)));
}

TEST_F(NarrowSceneTest, DeepBarsGiveTheirColourAcrossTheStrip) {
    Scene();
    BarTiles(0, 4);  // lines 0-7: 32 pixels deep
    BarTiles(1, 2);  // lines 8-15: 16 pixels, not deep
    Narrow();
    PortPpuRenderFrame();
    EXPECT_EQ(PortNarrowEdgeKind(-1, 3), 2);
    EXPECT_EQ(PortNarrowEdgeKind(-1, 12), 1);
    EXPECT_EQ(PortNarrowEdgeKind(-1, 20), 0);
    EXPECT_EQ(PortNarrowEdgeKind(1, 3), 0);
    EXPECT_EQ(PortNarrowSidePixel(-1, 3, 50), Lut(9));
    EXPECT_EQ(PortNarrowSidePixel(-1, 12, 50), Lut(1 + (50 & 7)));
    // Lines with an edge pixel in a run with a deep bar take its colour.
    PortNarrowSidesFinish();
    EXPECT_EQ(PortNarrowSidePixel(-1, 12, 50), Lut(9));
    EXPECT_EQ(PortNarrowSidePixel(-1, 20, 50), Lut(1 + (50 & 7)));
    // Not narrow: no edge kinds.
    sSceneNarrow = 0;
    EXPECT_EQ(PortNarrowEdgeKind(-1, 3), -1);
}

TEST_F(NarrowSceneTest, StripsFadeWithThePicture) {
    Scene();
    Narrow();
    Reg(REG_OFFSET_BLDCNT, 0x00C2);  // darken BG1
    for (int evy : {8, 16, 31}) {
        Reg(REG_OFFSET_BLDY, uint16_t(evy));
        PortPpuRenderFrame();
        uint16_t c = PlttBase()[1 + 3];
        EXPECT_EQ(PortNarrowSidePixel(-1, 40, 3), sColorLut[Darken(c, evy > 16 ? 16 : evy)]) << evy;
    }
    EXPECT_EQ(PortNarrowSidePixel(-1, 40, 3), 0xFF000000u);
}

// A menu's strips and edges end with it: the screens after it (and a state
// loaded over it) find none, however the scene stopped being narrow.
TEST_F(NarrowSceneTest, StripsEndWithTheNarrowScene) {
    struct Case {
        const char* how;
        uint16_t dispcnt;  // of the first frame after the menu
        bool loaded;       // the state in force set directly, as a loaded state does
    };
    const Case cases[] = {
        {"a blank frame", 0x0080, false}, {"the 31st visible frame", 0x0300, false}, {"a loaded state", 0x0300, true}};
    for (const Case& c : cases) {
        Scene();
        BarTiles(0, 4);
        Narrow();
        PortPpuRenderFrame();
        PortNarrowSidesFinish();
        ASSERT_EQ(PortNarrowSidePixel(-1, 3, 50), Lut(9)) << c.how;
        ASSERT_EQ(PortNarrowSidePixel(1, 40, 0), Lut(1 + (239 & 7))) << c.how;
        PortSceneNarrow(0);
        Reg(REG_OFFSET_DISPCNT, c.dispcnt);
        if (c.loaded) sSceneNarrow = 0;
        for (int f = 0; f < (c.dispcnt & 0x80 || c.loaded ? 1 : 31); f++) PortPpuRenderFrame();
        ASSERT_EQ(ExtSceneNarrow(), 0) << c.how;
        PortNarrowSidesFinish();
        for (int y : {3, 40, 159})
            for (int d : {0, 50, 95}) {
                EXPECT_EQ(PortNarrowSidePixel(-1, y, d), 0u) << c.how << " line " << y << " at " << d;
                EXPECT_EQ(PortNarrowSidePixel(1, y, d), 0u) << c.how << " line " << y << " at " << d;
            }
    }
}

}  // namespace
