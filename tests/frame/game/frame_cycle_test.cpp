// Interrupt delivery and the host frame cycle, run in-process on the test
// game's interrupt table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "machine/dma.h"
#include "frame/frame.h"
#include "gba/io_reg.h"
#include "port/config.h"
#include "port/irq.h"
#include "port/sram.h"
#include "temp_dir.h"
#include "frame_wait.h"
#include "test_game.h"

namespace {

// The registers, handler table, hooks and counters are globals shared by the tests, so each test
// starts by clearing them. The table is emptied before the handlers are installed, because the
// other order would wipe them out.
struct FrameCycle : testing::Test {
    void SetUp() override {
        memset(GbaMem(IO_START), 0, IO_SIZE);
        memset(gIntrTable, 0, sizeof gIntrTable);
        TestGameInstallHandlers();
        gTestHooks = {};
        gVBlankRuns = gHBlankRuns = gVCountRuns = 0;
        gVCountLine = gVCountDispstat = gVBlankDispstat = 0;
    }
    // A hook left in place would still run in the frames of a later test.
    void TearDown() override { gTestHooks = {}; }
};

// One interrupt request and what must come of it. With slotSet false the VCount entry of the
// handler table is emptied first; ifAfter is the whole of REG_IF afterwards, not just the raised
// bit.
struct IrqCase {
    const char* name;
    u16 ime, ie;
    int flag;
    bool slotSet;
    bool delivered;
    u16 ifAfter;
};

// A delivered request runs its handler and drops its flag. A request that cannot be delivered runs
// nothing and stays raised in REG_IF, as with two bits at once, where VCount 4 and HBlank 2 leave
// 6.
TEST_F(FrameCycle, DeliversOnlyWhenEverythingAllowsIt) {
    const IrqCase cases[] = {
        {"vcount enabled", 1, INTR_FLAG_VCOUNT, INTR_FLAG_VCOUNT, true, true, 0},
        {"IME 0", 0, INTR_FLAG_VCOUNT, INTR_FLAG_VCOUNT, true, false, INTR_FLAG_VCOUNT},
        {"IE bit clear", 1, INTR_FLAG_VBLANK, INTR_FLAG_VCOUNT, true, false, INTR_FLAG_VCOUNT},
        {"two bits at once", 1, 0x3FFF, INTR_FLAG_VCOUNT | INTR_FLAG_HBLANK, true, false, 6},
        {"bit above 13", 1, 0xFFFF, 1 << 14, true, false, 1 << 14},
        {"empty slot", 1, INTR_FLAG_VCOUNT, INTR_FLAG_VCOUNT, false, false, INTR_FLAG_VCOUNT},
    };
    for (const IrqCase& c : cases) {
        // The undelivered cases leave flags raised and one leaves an empty slot, so each case
        // needs the fixture set up anew.
        SetUp();
        if (!c.slotSet) gIntrTable[3] = nullptr;
        REG_IME = c.ime;
        REG_IE = c.ie;
        PortRaiseIrq(c.flag);
        // Both counters are added up, so the wrong handler running would show as well as the right
        // one not running.
        EXPECT_EQ(gVCountRuns + gHBlankRuns, c.delivered ? 1u : 0u) << c.name;
        EXPECT_EQ(REG_IF, c.ifAfter) << c.name;
        EXPECT_EQ(REG_IE, c.ie) << c.name;
        EXPECT_EQ(REG_IME, c.ime) << c.name;
    }
}

// The slot is not the bit number: serial is bit 7 but uses slot 0, and timer 3 is bit 6 but uses
// slot 7.
TEST_F(FrameCycle, SerialAndTimerBitsMapToTheirSlots) {
    // Static, because the table holds plain function pointers and a lambda with captures does not
    // convert to one. The value is set apart from the declaration so that a repeated run also
    // starts from -1.
    static int sCalled;
    sCalled = -1;
    gIntrTable[0] = [] { sCalled = 0; };
    gIntrTable[7] = [] { sCalled = 7; };
    REG_IME = 1;
    REG_IE = 0x3FFF;
    PortRaiseIrq(INTR_FLAG_SERIAL);
    EXPECT_EQ(sCalled, 0);
    PortRaiseIrq(INTR_FLAG_TIMER3);
    EXPECT_EQ(sCalled, 7);
}

TEST_F(FrameCycle, HandlerFindsNoNestingAndItsIeWritesUndone) {
    // The handler opens IME and IE for HBlank itself, so nothing but the running handler can hold
    // the second request back. Its last write leaves a different IE behind, which must be gone
    // after the return.
    gTestHooks.vcount = [] {
        REG_IE = 0;
        REG_IME = 0;
        REG_IME = 1;
        REG_IE = INTR_FLAG_HBLANK;
        PortRaiseIrq(INTR_FLAG_HBLANK);  // not nested, not queued
        REG_IE = INTR_FLAG_VBLANK;
    };
    REG_IME = 1;
    REG_IE = INTR_FLAG_VCOUNT | INTR_FLAG_HBLANK;
    PortRaiseIrq(INTR_FLAG_VCOUNT);
    EXPECT_EQ(gVCountRuns, 1u);
    EXPECT_EQ(gHBlankRuns, 0u);
    EXPECT_EQ(REG_IE, INTR_FLAG_VCOUNT | INTR_FLAG_HBLANK);
    EXPECT_EQ(REG_IME, 1);
    // The VCount flag went with its delivery, while the HBlank request made inside the handler is
    // still raised.
    EXPECT_EQ(REG_IF, INTR_FLAG_HBLANK);
    gTestHooks.vcount = nullptr;
    PortRaiseIrq(INTR_FLAG_HBLANK);  // delivery works again after the handler
    // Exactly one run: the request refused earlier is not made up for now.
    EXPECT_EQ(gHBlankRuns, 1u);
}

TEST_F(FrameCycle, VBlankHandlerOncePerFrameOnlyWhileDispstatAsks) {
    REG_IME = 1;
    REG_IE = INTR_FLAG_VBLANK;
    // IE and IME both allow VBlank here, but DISPSTAT does not ask for it, so not even the flag is
    // raised.
    for (int i = 0; i < 3; i++) PortMovieFrame();
    EXPECT_EQ(gVBlankRuns, 0u);
    EXPECT_EQ(REG_IF & INTR_FLAG_VBLANK, 0);

    REG_DISPSTAT = DISPSTAT_VBLANK_INTR;
    for (int i = 0; i < 3; i++) PortMovieFrame();
    EXPECT_EQ(gVBlankRuns, 3u);
    // The mask 7 keeps the three status bits, as the handler saw them.
    EXPECT_EQ(gVBlankDispstat & 7, DISPSTAT_VBLANK);  // in VBlank, no HBlank, no match
    EXPECT_EQ(REG_DISPSTAT & DISPSTAT_VBLANK, 0);
    EXPECT_EQ(REG_VCOUNT, 0);

    REG_IE = 0;  // requested but masked: the flag stays raised
    PortMovieFrame();
    EXPECT_EQ(gVBlankRuns, 3u);
    EXPECT_EQ(REG_IF & INTR_FLAG_VBLANK, INTR_FLAG_VBLANK);
}

TEST_F(FrameCycle, VCountHandlerRunsAfterTheMatchingLine) {
    REG_IME = 1;
    REG_IE = INTR_FLAG_VCOUNT;
    // The line to match goes into the high byte of DISPSTAT.
    REG_DISPSTAT = DISPSTAT_VCOUNT_INTR | (100 << 8);
    for (int i = 0; i < 4; i++) PortMovieFrame();
    EXPECT_EQ(gVCountRuns, 4u);
    EXPECT_EQ(gVCountLine, 100);
    EXPECT_EQ(gVCountDispstat & (DISPSTAT_VCOUNT | DISPSTAT_HBLANK), DISPSTAT_VCOUNT | DISPSTAT_HBLANK);

    // Line 160 matches when VBlank starts, but raises nothing there.
    gVCountRuns = 0;
    // 160 is the first VBlank line. The VBlank handler must see the match bit there although no
    // VCount handler runs.
    REG_IE = INTR_FLAG_VCOUNT | INTR_FLAG_VBLANK;
    REG_DISPSTAT = DISPSTAT_VCOUNT_INTR | DISPSTAT_VBLANK_INTR | (160 << 8);
    PortMovieFrame();
    EXPECT_EQ(gVCountRuns, 0u);
    EXPECT_EQ(gVBlankDispstat & DISPSTAT_VCOUNT, DISPSTAT_VCOUNT);
}

TEST_F(FrameCycle, HBlankHandlerOnEveryLineButLine160) {
    REG_IME = 1;
    REG_IE = INTR_FLAG_HBLANK;
    REG_DISPSTAT = DISPSTAT_HBLANK_INTR;
    PortMovieFrame();
    // 160 picture lines and 67 of the 68 VBlank lines, which is 227 of the 228 lines.
    EXPECT_EQ(gHBlankRuns, 160u + 67u);
}

TEST_F(FrameCycle, HBlankDmaFeedsOneRegisterValuePerLine) {
    u16* table = GBA_PTR(u16, EWRAM_START + 0x1000);
    // The values differ from line to line and are never 0, so a skipped, repeated or missing
    // transfer cannot pass for the right one. There are entries for all 228 lines, though only the
    // first 160 should be used.
    for (int i = 0; i < 228; i++) table[i] = u16(i * 3 + 1);
    static u16 sSeen[160];
    gTestHooks.hblank = [] {
        // The handler also runs on VBlank lines, which would index past the end of sSeen. Reading
        // the register here also shows that the transfer comes before the handler of the same
        // line.
        if (REG_VCOUNT < 160) sSeen[REG_VCOUNT] = REG_BGHOFS(0);
    };
    REG_IME = 1;
    REG_IE = INTR_FLAG_HBLANK;
    REG_DISPSTAT = DISPSTAT_HBLANK_INTR;
    // A count of 1 moves one 16-bit value per HBlank. Repeat keeps the channel going for the next
    // line, and the destination reload aims each transfer at BG0HOFS again.
    PortDmaSet(0, table, GBA_PTR(void, REG_ADDR(REG_OFFSET_BG0HOFS)),
               DMA_ENABLE | DMA_START_HBLANK | DMA_REPEAT | DMA_DEST_RELOAD | 1);
    for (int frame = 0; frame < 2; frame++) {  // the second frame starts the table again
        // Without this the values of the first frame could pass for those of the second.
        memset(sSeen, 0, sizeof sSeen);
        PortMovieFrame();
        for (int line = 0; line < 160; line++)
            ASSERT_EQ(sSeen[line], table[line]) << "frame " << frame << " line " << line;
    }
    // The last picture line left 159 * 3 + 1 = 478; a transfer in VBlank would have put a later
    // entry here.
    EXPECT_EQ(REG_BGHOFS(0), table[159]);  // no HBlank DMA in the VBlank lines
    // SetUp makes no DMA call, so the channel is stopped here before other tests run frames.
    PortDmaSet(0, nullptr, nullptr, 0);
}

TEST_F(FrameCycle, CycleClearsTheCheckWordAndReleasesTheKeys) {
    *GBA_PTR(vu16, INTR_CHECK_ADDR) = 0x8001;
    // The key register is active low: 0 means every key held, and KEYS_MASK means none.
    REG_KEYINPUT = 0;
    uint32_t before = PortFrameCount();
    PortMovieFrame();
    // Only bit 0 is cleared; the other bits of the check word must survive.
    EXPECT_EQ(*GBA_PTR(vu16, INTR_CHECK_ADDR), 0x8000);
    EXPECT_EQ(REG_KEYINPUT, KEYS_MASK);
    EXPECT_EQ(PortFrameCount(), before + 1);
}

TEST_F(FrameCycle, FrameLogWritesALinePerFrameAfterItsHeader) {
    TempDir dir;
    setenv("TAVRO_FRAMELOG", dir.File("frames.csv").c_str(), 1);
    gFrameCounter = 7;
    // The count that the first of the three frames will have.
    uint32_t first = PortFrameCount() + 1;
    for (int i = 0; i < 3; i++) PortMovieFrame();
    unsetenv("TAVRO_FRAMELOG");
    std::string log = dir.Read("frames.csv");
    EXPECT_EQ(log.rfind("frame,interval_ms,render_work_ms,logic,screen\n", 0), 0u) << log;
    EXPECT_NE(log.find("\n" + std::to_string(first + 1) + ","), std::string::npos) << log;
    EXPECT_NE(log.find("\n" + std::to_string(first + 2) + ","), std::string::npos) << log;
    EXPECT_NE(log.find(",7,0\n"), std::string::npos) << log;
    // The header and two rows, since the first logged frame gets no row. The rows carry first + 1
    // and first + 2.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3) << log;
}

TEST_F(FrameCycle, BatterySaveWrittenOnEverySixtiethFrame) {
    TempDir dir;
    PortConfigSetDataPath(dir.path.c_str());
    PortSramLoad();
    // Starting just past a multiple of 60 leaves nearly a full period in which the changed byte
    // must not reach the disk.
    RunFramesWhile([] { return PortFrameCount() % 60 != 1; }, PortMovieFrame, 60, "short of frame 1 modulo 60");
    SramBase()[0] = 0x42;  // written at frame 61 (modulo 60)
    RunFramesWhile([] { return PortFrameCount() % 60 != 59; }, PortMovieFrame, 60, "short of frame 59 modulo 60");
    EXPECT_FALSE(dir.Exists("tavro.sav"));
    // This frame brings the count to a multiple of 60, the one that writes.
    PortMovieFrame();
    ASSERT_TRUE(dir.Exists("tavro.sav"));
    EXPECT_EQ(dir.Read("tavro.sav")[0], 0x42);
    // Takes the 0x42 out of the shared battery memory and syncs while the temporary folder still
    // exists.
    memset(SramBase(), 0xFF, SRAM_SIZE);
    PortSramSyncIfDirty();
}

}  // namespace
