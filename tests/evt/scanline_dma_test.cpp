// The scanline DMA stream: set-up by unit and source kind, queued buffers
// swapped only at the vertical blank after enabling, reset, and a rendered
// frame whose lines each take their own BG0 offset.
#include <gtest/gtest.h>

#include "../renderer/renderer_fixture.h"
#include "gba/memory.h"
#include "scanline_dma.h"

namespace {

#define BG0HOFS_ADDR 0x04000010u

vu16* Bg0HOfs() { return GBA_PTR(vu16, BG0HOFS_ADDR); }
u32 Dma0Cnt() { return REG_DMA_CNT(0); }

struct ScanlineDmaTest : testing::Test {
    static u32 sBufA[160], sBufB[160], sBufC[160];
    void SetUp() override {
        ScanlineDmaReset();
        for (u32 i = 0; i < 160; i++) {
            sBufA[i] = 0x1000 + i;
            sBufB[i] = 0x2000 + i;
            sBufC[i] = 0x3000 + i;
        }
        *Bg0HOfs() = 0;
    }
    void TearDown() override { ScanlineDmaReset(); }
    static const void* Plus(const void* p, u32 bytes) { return static_cast<const u8*>(p) + bytes; }
};
u32 ScanlineDmaTest::sBufA[160], ScanlineDmaTest::sBufB[160], ScanlineDmaTest::sBufC[160];

TEST_F(ScanlineDmaTest, InitBySizeAndSourceKind) {
    const struct {
        u32 cnt;
        void (*prime)();
        u32 skip;
    } kCases[] = {{SCANLINE_DMA_HBLANK_16, ScanlineDmaPrime16Bit, 2},
                  {SCANLINE_DMA_HBLANK_16 | SCANLINE_DMA_32BIT, ScanlineDmaPrime32Bit, 4},
                  {SCANLINE_DMA_HBLANK_16 | SCANLINE_DMA_SRC_FIXED, ScanlineDmaPrime16Bit, 0},
                  {SCANLINE_DMA_HBLANK_16 | SCANLINE_DMA_SRC_FIXED | SCANLINE_DMA_32BIT, ScanlineDmaPrime32Bit, 0}};
    for (auto c : kCases) {
        SCOPED_TRACE(c.cnt);
        EXPECT_EQ(ScanlineDmaInit(Bg0HOfs(), sBufA, c.cnt), c.cnt);
        const DmaStream* s = GetScanlineDmaStream();
        EXPECT_EQ(s->enabled, 0);
        EXPECT_EQ(s->update.get(), c.prime);
        EXPECT_EQ(s->src[0].get(), sBufA);
        EXPECT_EQ(s->src[1].get(), sBufA);
        EXPECT_EQ(s->dmaSrc.get(), Plus(sBufA, c.skip));
        EXPECT_EQ(s->cnt, c.cnt);
    }
}

// A buffer queued while disabled becomes current at the first vertical blank
// after enabling; of two queued in one frame the second wins.
TEST_F(ScanlineDmaTest, QueuedBuffersSwapOnlyAtTheVBlankAfterEnable) {
    ScanlineDmaInit(Bg0HOfs(), sBufA, SCANLINE_DMA_HBLANK_16);
    ScanlineDmaQueueBuffer(sBufB);
    ScanlineDmaUpdate();
    ScanlineDmaUpdate();
    EXPECT_EQ(GetScanlineDmaStream()->srcIdx, 0);
    EXPECT_EQ(*Bg0HOfs(), 0) << "disabled: nothing primed";
    EXPECT_EQ(Dma0Cnt() & 0x80000000u, 0u);

    ScanlineDmaEnable();
    ScanlineDmaUpdate();
    const DmaStream* s = GetScanlineDmaStream();
    EXPECT_EQ(s->srcIdx, 1);
    EXPECT_EQ(s->dmaSrc.get(), Plus(sBufB, 2));
    EXPECT_EQ(*Bg0HOfs(), 0x2000) << "line 0's element primed";
    EXPECT_EQ(Dma0Cnt(), SCANLINE_DMA_HBLANK_16);
    EXPECT_EQ(REG_DMA_SAD(0), GbaAddr(Plus(sBufB, 2)));
    EXPECT_EQ(REG_DMA_DAD(0), BG0HOFS_ADDR);

    ScanlineDmaQueueBuffer(sBufA);
    ScanlineDmaQueueBuffer(sBufC);
    ScanlineDmaUpdate();
    EXPECT_EQ(*Bg0HOfs(), 0x3000) << "the second queued buffer";
    ScanlineDmaUpdate();
    EXPECT_EQ(*Bg0HOfs(), 0x3000) << "no swap without a queue";

    // A fixed source reads the first element for every line.
    ScanlineDmaInit(Bg0HOfs(), sBufA, SCANLINE_DMA_HBLANK_16 | SCANLINE_DMA_SRC_FIXED);
    ScanlineDmaEnable();
    ScanlineDmaQueueBuffer(sBufB);
    ScanlineDmaUpdate();
    EXPECT_EQ(REG_DMA_SAD(0), GbaAddr(sBufB));
}

TEST_F(ScanlineDmaTest, ResetStopsDmaZeroAndLeavesTheRegister) {
    ScanlineDmaInit(Bg0HOfs(), sBufA, SCANLINE_DMA_HBLANK_16);
    ScanlineDmaEnable();
    ScanlineDmaUpdate();
    EXPECT_NE(Dma0Cnt() & 0x80000000u, 0u);
    ScanlineDmaReset();
    EXPECT_EQ(Dma0Cnt() & 0xB6000000u, 0u) << "enable, repeat, request and timing cleared";
    *Bg0HOfs() = 77;
    ScanlineDmaEnable();  // re-enabled without a stream: still nothing to write
    ScanlineDmaUpdate();
    EXPECT_EQ(*Bg0HOfs(), 77);
    EXPECT_EQ(Dma0Cnt() & 0x80000000u, 0u);
    const DmaStream* s = GetScanlineDmaStream();
    EXPECT_EQ(s->cnt, 0u);
    EXPECT_EQ(s->update.get(), nullptr);
    EXPECT_EQ(s->src[0].get(), nullptr);
}

// BG0 has a red first tile column; each line's offset from the table moves it.
struct ScanlineDmaFrame : PpuTest {};

TEST_F(ScanlineDmaFrame, EveryLineTakesItsOwnEntryLineZeroIncluded) {
    static u16 table[161];  // line 159's HBlank loads one entry past the last line
    for (int y = 0; y < 160; y++) table[y] = u16(24 + (y * 37) % 220);
    Pal(1, 0x001F);
    SolidTile4(0, 1, 1);
    u16* map = GBA_PTR(u16, VRAM_START + 0xF800);  // screen block 31
    for (int row = 0; row < 32; row++) map[row * 32] = 1;
    Reg(REG_OFFSET_BG0CNT, 31 << 8);
    Reg(REG_OFFSET_DISPCNT, 0x0100);
    ScanlineDmaReset();
    ScanlineDmaInit(Bg0HOfs(), table, SCANLINE_DMA_HBLANK_16);
    ScanlineDmaEnable();
    ScanlineDmaUpdate();
    PortPpuRenderFrame();
    for (int y = 0; y < 160; y++) {
        int x = 256 - table[y];
        ASSERT_EQ(Px(x, y), 0xFFFF0000u) << "line " << y;
        ASSERT_NE(Px(x - 1, y), 0xFFFF0000u) << "line " << y;
        ASSERT_EQ(Px(x + 7, y), 0xFFFF0000u) << "line " << y;
        ASSERT_NE(Px(x + 8, y), 0xFFFF0000u) << "line " << y;
    }
    ScanlineDmaReset();
}

}  // namespace
