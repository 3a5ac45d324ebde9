/*
 * The tests program DMA channels through PortDmaSet, advance time by calling PortDmaHBlank and
 * PortDmaVBlank, and then read back GBA memory, the DMA registers and the channel state. Immediate
 * transfers finish inside PortDmaSet, while timed ones wait for the matching call. The fixture
 * lays out a known source pattern and a guarded destination before each test, so both a wrong byte
 * and a write too far show up. Channel state and GBA memory are shared by the whole process, so
 * the fixture also stops the channels after each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "machine/dma.h"
#include "gba/io_reg.h"
#include "gba/ptr.h"
#include "port/irq.h"

namespace {

constexpr u32 kSrc = EWRAM_START;
constexpr u32 kDst = EWRAM_START + 0x10000;
constexpr u8 kGuard = 0xEE;

// The multiplier is odd, so the pattern takes 256 different values before it repeats, and
// neighbouring units differ. Offsets a multiple of 0x100 apart hold equal bytes.
u8 SrcByte(u32 i) { return u8(i * 13 + 5); }

void* Addr(u32 a) { return GBA_PTR(void, a); }

struct DmaTest : testing::Test {
    void SetUp() override {
        // A control value without DMA_ENABLE disarms the channel, so nothing left by an earlier
        // test runs at this one's blanks.
        for (u32 ch = 0; ch < 4; ch++) PortDmaSet(ch, nullptr, nullptr, 0);
        for (u32 i = 0; i < 0x1000; i++) GbaMem(kSrc)[i] = SrcByte(i);
        memset(GbaMem(kDst), kGuard, 0x1000);
    }
    void TearDown() override {
        for (u32 ch = 0; ch < 4; ch++) PortDmaSet(ch, nullptr, nullptr, 0);
    }
    // Copies the four channels out of the visited state and returns one. The copy is static so
    // that the lambda can reach it without a capture. The size check guards the memcpy should the
    // state's layout change.
    static DmaChannel Channel(u32 ch) {
        static DmaChannel copy[4];
        PortDmaVisitState([](void* data, size_t size) {
            ASSERT_EQ(size, sizeof copy);
            memcpy(copy, data, size);
        });
        return copy[ch];
    }
};

TEST_F(DmaTest, DisabledOnlyWritesRegisters) {
    PortDmaSet(5, Addr(kSrc), Addr(kDst), DMA_32BIT | 4);  // channel 5 & 3 = 1
    EXPECT_EQ(REG_DMA_SAD(1), kSrc);
    EXPECT_EQ(REG_DMA_DAD(1), kDst);
    EXPECT_EQ(REG_DMA_CNT(1), DMA_32BIT | 4);
    EXPECT_EQ(GbaMem(kDst)[0], kGuard);
    EXPECT_EQ(Channel(1).armed, 0);
}

TEST_F(DmaTest, ImmediateTransfers) {
    struct Case {
        const char* name;
        u32 ch, src, dst, cnt;
        std::vector<int> out;  // bytes expected from kDst on: source byte index, -1 zero, -2 guard
    };
    const u32 E = DMA_ENABLE, W = DMA_32BIT;
    // Units step by 2 bytes, or by 4 with DMA_32BIT. In the destination decrement case three units
    // land at +4, +2 and +0, so memory reads 4, 5, 2, 3, 0, 1 from kDst on.
    const Case cases[] = {
        {"16-bit increment", 3, kSrc, kDst, E | 3, {0, 1, 2, 3, 4, 5, -2}},
        {"32-bit increment, interrupt and repeat bits kept",
         1,
         kSrc + 4,
         kDst,
         E | W | DMA_INTR | DMA_REPEAT | 2,
         {4, 5, 6, 7, 8, 9, 10, 11, -2}},
        {"destination decrement", 0, kSrc, kDst + 4, E | DMA_DEST_DEC | 3, {4, 5, 2, 3, 0, 1, -2}},
        {"source decrement", 2, kSrc + 8, kDst, E | W | DMA_SRC_DEC | 2, {8, 9, 10, 11, 4, 5, 6, 7, -2}},
        {"source fixed fills", 3, kSrc + 2, kDst, E | DMA_SRC_FIXED | 3, {2, 3, 2, 3, 2, 3, -2}},
        {"source 3 is fixed too", 3, kSrc + 2, kDst, E | DMA_SRC_MASK | 2, {2, 3, 2, 3, -2}},
        {"destination fixed keeps the last unit", 3, kSrc, kDst, E | DMA_DEST_FIXED | 3, {4, 5, -2}},
        {"null source writes zeros", 3, 0, kDst, E | W | 2, {-1, -1, -1, -1, -1, -1, -1, -1, -2}},
        {"null destination writes nothing", 3, kSrc, 0, E | W | 2, {}},
    };
    for (const Case& c : cases) {
        // Lays the pattern and guard out again, since the cases share one test and the last
        // transfer is still in kDst.
        SetUp();
        PortDmaSet(c.ch, Addr(c.src), Addr(c.dst), c.cnt);
        for (size_t i = 0; i < c.out.size(); i++) {
            int e = c.out[i];
            u8 expected = e == -2 ? kGuard : e == -1 ? 0 : SrcByte(u32(e));
            EXPECT_EQ(GbaMem(kDst)[i], expected) << c.name << " byte " << i;
        }
        // An empty list gives the loop nothing to compare, so the guard is checked here.
        if (c.out.empty()) {
            EXPECT_EQ(GbaMem(kDst)[0], kGuard) << c.name;
        }
        // An immediate transfer clears only the enable bit, even when DMA_REPEAT is set.
        EXPECT_EQ(REG_DMA_CNT(c.ch), c.cnt & ~DMA_ENABLE) << c.name;
        EXPECT_EQ(Channel(c.ch).armed, 0) << c.name;
    }
}

TEST_F(DmaTest, ImmediateCountZeroIsTheChannelMaximum) {
    struct Case {
        u32 ch, bytes;
    };
    // A count of zero means 0x10000 units on channel 3 and 0x4000 on channels 0 and 2. At 4 bytes
    // each that is 0x40000 and 0x10000 bytes.
    for (const Case& c : {Case{3, 0x40000}, Case{0, 0x10000}, Case{2, 0x10000}}) {
        // Fills one word more than the longest transfer. The word at index 0x10000 is 0x79B10000,
        // so a copy one unit too long would replace the 0xDEADBEEF marker behind EWRAM.
        for (u32 i = 0; i < 0x40000 / 4 + 1; i++) reinterpret_cast<u32*>(RomBase())[i] = i * 2654435761u;
        memset(GbaMem(EWRAM_START), 0, 0x40000);
        *GbaPtrFrom<u32>(EWRAM_START + 0x40000) = 0xDEADBEEF;
        PortDmaSet(c.ch, RomBase(), GbaMem(EWRAM_START), DMA_ENABLE | DMA_32BIT);
        EXPECT_EQ(memcmp(GbaMem(EWRAM_START), RomBase(), c.bytes), 0) << c.ch;
        if (c.bytes < 0x40000) {
            EXPECT_EQ(*GbaPtrFrom<u32>(EWRAM_START + c.bytes), 0u) << c.ch;
        }
        EXPECT_EQ(*GbaPtrFrom<u32>(EWRAM_START + 0x40000), 0xDEADBEEFu) << c.ch;
        EXPECT_EQ(REG_DMA_CNT(c.ch), DMA_32BIT) << c.ch;
    }
    memset(RomBase(), 0, 0x40004);
}

// One 32-bit unit per line into BG0HOFS/BG0VOFS, destination reloaded after each.
constexpr u32 kScrollCnt = DMA_ENABLE | DMA_START_HBLANK | DMA_REPEAT | DMA_32BIT | DMA_DEST_RELOAD | 1;

u32 Word(u32 base, u32 index) { return *GbaPtrFrom<u32>(base + 4 * index); }

TEST_F(DmaTest, HBlankRepeatFeedsOneUnitPerLineAndRestartsEachFrame) {
    const u32 scroll = REG_ADDR(REG_OFFSET_BG0HOFS);
    REG32(REG_OFFSET_BG0HOFS) = 0;  // an earlier test may have scrolled BG0
    PortDmaSet(0, Addr(kSrc), Addr(scroll), kScrollCnt);
    EXPECT_EQ(REG32(REG_OFFSET_BG0HOFS), 0u);  // waits for its timing
    for (int frame = 0; frame < 2; frame++) {
        for (u32 line = 0; line < 160; line++) {
            PortDmaHBlank();
            ASSERT_EQ(REG32(REG_OFFSET_BG0HOFS), Word(kSrc, line)) << "frame " << frame << " line " << line;
        }
        PortDmaVBlank();
        EXPECT_EQ(REG32(REG_OFFSET_BG0HOFS + 4), 0u);  // never past the reloaded destination
        EXPECT_EQ(REG_DMA_CNT(0), kScrollCnt);
    }
}

TEST_F(DmaTest, SourceRewrittenBetweenLines) {
    const u32 scroll = REG_ADDR(REG_OFFSET_BG0HOFS);
    PortDmaSet(1, Addr(kSrc), Addr(scroll), kScrollCnt);
    for (int line = 0; line < 3; line++) PortDmaHBlank();
    EXPECT_EQ(REG32(REG_OFFSET_BG0HOFS), Word(kSrc, 2));
    // Writes the register directly, without PortDmaSet. The next line must start from the new
    // source: word 0 there differs from word 3, which the old position would have given.
    REG_DMA_SAD(1) = kSrc + 0x800;
    PortDmaHBlank();
    EXPECT_EQ(REG32(REG_OFFSET_BG0HOFS), Word(kSrc + 0x800, 0));
    PortDmaHBlank();
    EXPECT_EQ(REG32(REG_OFFSET_BG0HOFS), Word(kSrc + 0x800, 1));
}

TEST_F(DmaTest, VBlankTransfers) {
    // Without repeat: runs once at the next VBlank, not at HBlank, then disables itself.
    const u32 cnt = DMA_ENABLE | DMA_START_VBLANK | DMA_32BIT | 2;
    PortDmaSet(2, Addr(kSrc), Addr(kDst), cnt);
    PortDmaHBlank();
    EXPECT_EQ(GbaMem(kDst)[0], kGuard);
    PortDmaVBlank();
    EXPECT_EQ(memcmp(GbaMem(kDst), GbaMem(kSrc), 8), 0);
    EXPECT_EQ(GbaMem(kDst)[8], kGuard);
    EXPECT_EQ(REG_DMA_CNT(2), cnt & ~DMA_ENABLE);
    memset(GbaMem(kDst), kGuard, 8);
    // The channel has disabled itself, so the guard just put back must survive this VBlank.
    PortDmaVBlank();
    EXPECT_EQ(GbaMem(kDst)[0], kGuard);

    // With repeat: starts again from the registers every frame.
    PortDmaSet(2, Addr(kSrc), Addr(kDst), cnt | DMA_REPEAT);
    for (int frame = 0; frame < 3; frame++) {
        // Without a fresh guard, the first frame's copy would satisfy the checks of the later
        // ones.
        memset(GbaMem(kDst), kGuard, 16);
        PortDmaVBlank();
        for (int line = 0; line < 160; line++) PortDmaHBlank();
        EXPECT_EQ(memcmp(GbaMem(kDst), GbaMem(kSrc), 8), 0) << frame;
        EXPECT_EQ(GbaMem(kDst)[8], kGuard) << frame;
    }
}

// The channel records its source and control value and counts as armed, but neither blank moves
// data or clears the enable bit.
TEST_F(DmaTest, SpecialTimingIsArmedButNeverRun) {
    const u32 cnt = DMA_ENABLE | DMA_START_SPECIAL | DMA_REPEAT | DMA_32BIT | DMA_DEST_FIXED | 4;
    PortDmaSet(1, Addr(kSrc), Addr(kDst), cnt);
    DmaChannel c = Channel(1);
    EXPECT_EQ(c.armed, 1);
    EXPECT_EQ(c.src, kSrc);
    EXPECT_EQ(c.regCnt, cnt);
    PortDmaHBlank();
    PortDmaVBlank();
    EXPECT_EQ(GbaMem(kDst)[0], kGuard);
    EXPECT_EQ(REG_DMA_CNT(1), cnt);
}

}  // namespace
