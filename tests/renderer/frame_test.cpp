// Canvas, colour table and the line driver of the picture renderer.
#include "machine/dma.h"
#include "port/irq.h"
#include "renderer_fixture.h"

namespace {

using PpuFrameTest = PpuTest;

TEST_F(PpuFrameTest, ResolutionClampsAndCentresTheGbaPicture) {
    struct Case {
        int w, h, width, height, originX, originY;
    };
    const Case cases[] = {
        {240, 160, 240, 160, 0, 0},         {241, 160, 241, 160, 0, 0},          {100, 50, 240, 160, 0, 0},
        {1920, 1080, 1920, 1080, 840, 460}, {9999, 9999, 2560, 1440, 1160, 640},
    };
    for (const Case& c : cases) {
        PortPpuSetResolution(c.w, c.h);
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_EQ(gPortScreen.width, c.width);
        EXPECT_EQ(gPortScreen.height, c.height);
        EXPECT_EQ(gPortScreen.originX, c.originX);
        EXPECT_EQ(gPortScreen.originY, c.originY);
        EXPECT_EQ(gPortViewLeft, -c.originX);
        EXPECT_EQ(gPortViewTop, -c.originY);
        EXPECT_EQ(gPortViewRight, c.width - c.originX);
        EXPECT_EQ(gPortViewBottom, c.height - c.originY);
    }
}

TEST_F(PpuFrameTest, ColourTableWithAndWithoutCorrectionSwitchesNextFrame) {
    Pal(0, 0x7FFF);
    PortPpuRenderFrame();
    EXPECT_EQ(Px(0, 0), 0xFFFFFFFFu);
    gPortConfig.colorCorrection = 1;
    PortPpuRenderFrame();
    // White through the LCD model: blue falls to 0.98 before the gamma.
    EXPECT_EQ(Px(0, 0), 0xFFFFFFFCu);
    Pal(0, 0x001F);
    gPortConfig.colorCorrection = 0;
    PortPpuRenderFrame();
    EXPECT_EQ(Px(0, 0), 0xFFFF0000u);
}

TEST_F(PpuFrameTest, ForcedBlankIsWhiteInsideTheViewAndBlackBesideIt) {
    Canvas(300, 200, 0);  // not wide: only the GBA rectangle is drawn
    Reg(REG_OFFSET_DISPCNT, 0x80);
    PortPpuRenderFrame();
    EXPECT_EQ(Px(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(Px(239, 159), 0xFFFFFFFFu);
    EXPECT_EQ(Px(-1, 0), 0xFF000000u);
    EXPECT_EQ(Px(240, 159), 0xFF000000u);
    EXPECT_EQ(Px(0, -1), 0u);  // rows outside the view stay empty
    EXPECT_EQ(Px(0, 160), 0u);

    Canvas(300, 200, 1);
    Reg(REG_OFFSET_DISPCNT, 0x80);
    PortPpuRenderFrame();
    EXPECT_EQ(CanvasPx(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(CanvasPx(299, 199), 0xFFFFFFFFu);
}

TEST_F(PpuFrameTest, BackdropIsBlackOutsideTheWorld) {
    Canvas(300, 200, 1);
    Pal(0, 0x03E0);
    PortPpuRenderFrame();
    EXPECT_EQ(C15(Px(0, 0)), 0x03E0);
    EXPECT_EQ(C15(Px(239, 159)), 0x03E0);
    EXPECT_EQ(Px(-1, 0), 0xFF000000u);
    EXPECT_EQ(Px(0, -1), 0xFF000000u);
    EXPECT_EQ(Px(240, 160), 0xFF000000u);
}

// Mode 3 with colour = picture x, so a pixel shows the reference point's x.
class PpuAffineLatchTest : public PpuTest {
protected:
    void SetUp() override {
        PpuTest::SetUp();
        uint16_t* bitmap = GBA_PTR(uint16_t, VRAM_START);
        for (int y = 0; y < 160; y++)
            for (int x = 0; x < 240; x++) bitmap[y * 240 + x] = uint16_t(x);
        Reg(REG_OFFSET_DISPCNT, 0x0403);
        Reg(REG_OFFSET_BG2PA, 0x100);
        Reg(REG_OFFSET_BG2PD, 0x100);
    }
    static int XAt(int gx, int gy) { return C15(Px(gx, gy)); }
};

int sWriteLine;
uint32_t sWriteValue;
void WriteBg2XAfterLine(int line) {
    if (line == sWriteLine) REG32(REG_OFFSET_BG2X) = sWriteValue;
}

TEST_F(PpuAffineLatchTest, HBlankWriteToBg2xTakesEffectOnTheNextLine) {
    Reg(REG_OFFSET_BG2PB, 0x100);  // x advances one pixel per line while BG2X is untouched
    sWriteLine = 9;
    sWriteValue = 100 << 8;
    gPpuHBlankHook = WriteBg2XAfterLine;
    PortPpuRenderFrame();
    EXPECT_EQ(XAt(0, 0), 0);
    EXPECT_EQ(XAt(0, 9), 9);
    EXPECT_EQ(XAt(0, 10), 100);
    EXPECT_EQ(XAt(0, 11), 101);
    // The next frame latches the register afresh.
    sWriteLine = -1;
    PortPpuRenderFrame();
    EXPECT_EQ(XAt(0, 0), 100);
    EXPECT_EQ(XAt(0, 5), 105);
}

TEST_F(PpuAffineLatchTest, HBlankDmaToBg2xMovesTheNextLine) {
    // A repeating HBlank channel writes table[line] into BG2X after each line.
    uint32_t* table = GBA_PTR(uint32_t, EWRAM_START + 0x1000);
    for (int i = 0; i < 160; i++) table[i] = uint32_t(i) << 8;
    PortDmaSet(0, table, GBA_PTR(void, REG_ADDR(REG_OFFSET_BG2X)),
               DMA_ENABLE | DMA_START_HBLANK | DMA_REPEAT | DMA_32BIT | DMA_DEST_RELOAD | 1);
    PortPpuRenderFrame();
    PortDmaSet(0, table, GBA_PTR(void, REG_ADDR(REG_OFFSET_BG2X)), 0);
    EXPECT_EQ(XAt(0, 0), 0);
    for (int line : {1, 2, 50, 100, 159}) EXPECT_EQ(XAt(0, line), line - 1) << "line " << line;
}

TEST_F(PpuFrameTest, ReferencePointExtrapolatedAboveAndSteppedBelowThePicture) {
    // Affine BG2, 128x128 with wrap: tile row r holds tile r, whose pixels are
    // index r+1, so a pixel's colour tells which map row it came from.
    Canvas(240, 200, 1);  // 20 rows above and below the picture
    uint8_t* vram = VramBase();
    for (int ty = 0; ty < 16; ty++)
        for (int tx = 0; tx < 16; tx++) vram[0x800 + ty * 16 + tx] = uint8_t(ty);
    for (int t = 0; t < 16; t++) memset(vram + 0x4000 + t * 64, t + 1, 64);
    for (int i = 1; i <= 16; i++) Pal(i, uint16_t(i));
    Reg(REG_OFFSET_BG2CNT, 0x2000 | 1 << 8 | 1 << 2);
    Reg(REG_OFFSET_DISPCNT, 0x0402);
    Reg(REG_OFFSET_BG2PA, 0x100);
    Reg(REG_OFFSET_BG2PD, 0x100);
    PortPpuRenderFrame();
    for (int gy : {-20, -9, -1, 0, 100, 159, 160, 170, 179}) {
        int row = ((gy % 128) + 128) % 128;
        EXPECT_EQ(C15(Px(0, gy)), row / 8 + 1) << "line " << gy;
    }
}

// Map entry 0 of an affine map at 0x800, set after line 40.
void WriteAffineMapAfterLine(int line) {
    if (line == 40) VramBase()[0x800] = 12;
}

TEST_F(PpuFrameTest, AffineMapChangesShowOnTheNextFrameOrTheNextLine) {
    // Affine BG2, 128x128 with wrap, one texel a pixel: tile row r holds tile
    // r, whose pixels are index r+1; line gy shows map row gy % 128.
    uint8_t* vram = VramBase();
    for (int ty = 0; ty < 16; ty++)
        for (int tx = 0; tx < 16; tx++) vram[0x800 + ty * 16 + tx] = uint8_t(ty);
    for (int t = 0; t < 16; t++) memset(vram + 0x4000 + t * 64, t + 1, 64);
    for (int i = 1; i <= 16; i++) Pal(i, uint16_t(i));
    Reg(REG_OFFSET_BG2CNT, 0x2000 | 1 << 8 | 1 << 2);
    Reg(REG_OFFSET_DISPCNT, 0x0402);
    Reg(REG_OFFSET_BG2PA, 0x100);
    Reg(REG_OFFSET_BG2PD, 0x100);
    PortPpuRenderFrame();
    EXPECT_EQ(C15(Px(0, 20)), 3);
    EXPECT_EQ(C15(Px(8, 44)), 6);
    // Between frames: one character pixel and one map entry, then one colour.
    vram[0x4000 + 2 * 64 + 4 * 8 + 3] = 9;  // tile 2, row 4, column 3
    vram[0x800 + 5 * 16 + 1] = 0;           // map row 5, column 1: tile 0
    PortPpuRenderFrame();
    EXPECT_EQ(C15(Px(3, 20)), 9);
    EXPECT_EQ(C15(Px(2, 20)), 3);
    EXPECT_EQ(C15(Px(8, 44)), 1);
    EXPECT_EQ(C15(Px(0, 44)), 6);
    Pal(3, 0x1234);
    PortPpuRenderFrame();
    EXPECT_EQ(C15(Px(2, 20)), 0x1234);
    // During a frame: lines after the write show it.
    gPpuHBlankHook = WriteAffineMapAfterLine;
    PortPpuRenderFrame();
    EXPECT_EQ(C15(Px(0, 2)), 1);
    EXPECT_EQ(C15(Px(0, 130)), 13);
    EXPECT_EQ(C15(Px(8, 130)), 1);
}

uint16_t sStat[160], sVcount[160];
void RecordLine(int line) {
    sStat[line] = REG_DISPSTAT;
    sVcount[line] = REG_VCOUNT;
}

TEST_F(PpuFrameTest, LineDriverSetsVcountAndTheMatchFlag) {
    Reg(REG_OFFSET_DISPSTAT, 77 << 8);
    gPpuHBlankHook = RecordLine;
    PortPpuRenderFrame();
    for (int line : {0, 76, 77, 78, 159}) {
        EXPECT_EQ(sVcount[line], line);
        EXPECT_TRUE(sStat[line] & DISPSTAT_HBLANK) << line;  // inside HBlank
        EXPECT_EQ((sStat[line] & DISPSTAT_VCOUNT) != 0, line == 77) << line;
    }
    EXPECT_FALSE(REG_DISPSTAT & DISPSTAT_HBLANK);
    Reg(REG_OFFSET_DISPSTAT, 227 << 8);
    PortPpuVBlankLines();
    EXPECT_EQ(REG_VCOUNT, 0);
    EXPECT_TRUE(REG_DISPSTAT & DISPSTAT_VCOUNT);  // line 227 matched last
}

}  // namespace
