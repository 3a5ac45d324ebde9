// Transfer queue: capacities, copy sizes, strip and rectangle wrap, immediate
// mode, flush order; and the commit of the shadow registers.
#include "display_fixture.h"
#include "intr.h"
#include "mode.h"

namespace {

struct VTransTest : DisplayTest {
    CartBuilder cart;
};

// The offset is in bytes, while indexing the returned pointer counts halfwords: row 1 of a tilemap
// is map[32] but byte offset 0x40.
u16* Vram16(u32 offset) { return At(VRAM_START + offset); }

TEST_F(VTransTest, The257thCopyIsRefusedAndNeverMade) {
    const u32 src = cart.Pattern(257 * 4, 1);
    cart.Load();
    for (u32 i = 0; i < 256; i++) ASSERT_EQ(RequestDma3Copy(At(src + 4 * i), Vram16(4 * i), 4), 1) << i;
    EXPECT_EQ(RequestDma3Copy(At(src + 4 * 256), Vram16(4 * 256), 4), 0);
    FlushDma3Queue();
    EXPECT_EQ(memcmp(Vram16(0), At(src), 256 * 4), 0);
    // The word after the last accepted copy must still be zero: a refused request may not be
    // written late or partly.
    EXPECT_EQ(*At<u32>(VRAM_START + 4 * 256), 0u);
    EXPECT_EQ(GetVTransTransferredBytes(), 256u * 4);
    // The flush empties the queue: the next frame takes 256 again.
    EXPECT_EQ(RequestDma3Copy(At(src), Vram16(0), 4), 1);
}

TEST_F(VTransTest, CopySizesInHalfwords) {
    struct Case {
        u32 size;
        u8 accepted;
        u32 copied;
    };
    // Copies move whole halfwords, so an odd size loses its last byte: 7 copies 6, and 1 is
    // accepted but copies nothing. Size 0 and anything that needs more than 16 bits are refused.
    const Case cases[] = {{0, 0, 0}, {1, 1, 0}, {7, 1, 6}, {8, 1, 8}, {0xFFFF, 1, 0xFFFE}, {0x10000, 0, 0}};
    const u32 src = cart.Pattern(0x10000, 0x40);
    cart.Load();
    for (bool cpu : {false, true}) {
        for (const Case& c : cases) {
            // Clears two bytes beyond the largest size, so the byte right behind every copy is
            // known to be zero and shows an overrun.
            memset(Vram16(0), 0, 0x10002);
            ASSERT_EQ(RequestDma3Copy(At(src), Vram16(0), c.size), c.accepted) << c.size;
            cpu ? FlushDma3QueueWithCpu() : FlushDma3Queue();
            const u8* v = At<u8>(VRAM_START);
            EXPECT_EQ(memcmp(v, At(src), c.copied), 0) << c.size << " cpu " << cpu;
            EXPECT_EQ(v[c.copied], 0) << c.size << " cpu " << cpu;
        }
    }
}

TEST_F(VTransTest, StripsWrapAroundTheTilemap) {
    std::vector<u16> run(32);
    for (u16 k = 0; k < 32; k++) run[k] = u16(0x100 + k);
    const u32 src = cart.Halfwords(run);
    cart.Load();
    u16* map = Vram16(0x800);
    // The last argument picks the direction, 1 for a column and 0 for a row. This column fills
    // rows 30 and 31 and then carries on at row 0, which the DMA cannot do in a single run.
    ASSERT_EQ(RequestTilemapStripCopy(At(src), map, 3, 30, 1), 1);       // column 3 from row 30
    ASSERT_EQ(RequestTilemapStripCopy(At(src), map, 64 + 28, 5, 0), 1);  // row 5 from column 28 (x mod 32)
    FlushDma3Queue();
    for (u32 k = 0; k < 32; k++) {
        // Both strips cover row 5, column 3, and each has k = 7 there (30 + 7 = 37 and 28 + 7 =
        // 35, mod 32), so the cell holds 0x107 whichever is written last.
        EXPECT_EQ(map[((30 + k) % 32) * 32 + 3], 0x100 + k) << k;
        EXPECT_EQ(map[5 * 32 + (28 + k) % 32], 0x100 + k) << k;
    }
    u32 written = 0;
    for (u32 i = 0; i < 32 * 32; i++) written += map[i] != 0;
    // 32 + 32 cells less the shared one. The count works because no value in the run is zero, and
    // it catches writes outside the two strips.
    EXPECT_EQ(written, 63u);  // the two strips cross at row 5, column 3
}

TEST_F(VTransTest, RectanglesWrapInSourceAndDestination) {
    std::vector<u16> tilemap(32 * 32);
    // Each cell holds its own row and column, so a wrong copy shows where it was read from.
    for (u32 r = 0; r < 32; r++)
        for (u32 c = 0; c < 32; c++) tilemap[r * 32 + c] = u16(r << 8 | c);
    const u32 src = cart.Halfwords(tilemap);
    cart.Load();
    struct Case {
        u8 x, y, dstX, dstY;
        s8 w, h;
    };
    // The first case wraps in the source only, reading columns 30, 31, 0, 1. The second wraps
    // source rows (31, 0, 1) and also destination columns (29, 30, 31, 0, 1) and rows (30, 31, 0).
    // The third is the largest rectangle, the whole map.
    const Case cases[] = {{30, 1, 0, 0, 4, 2}, {2, 31, 29, 30, 5, 3}, {0, 0, 0, 0, 32, 32}};
    for (const Case& c : cases) {
        u16* dst = Vram16(0x1000);
        // 0xFFFF marks an untouched cell. The largest value in the source is 0x1F1F, so a copied
        // cell is never mistaken for an untouched one in the count below.
        memset(dst, 0xFF, 0x800);
        ASSERT_EQ(RequestTilemapRectCopy(At(src), dst, c.x, c.y, c.dstX, c.dstY, c.w, c.h), 1);
        FlushDma3Queue();
        for (s32 r = 0; r < c.h; r++)
            for (s32 k = 0; k < c.w; k++) {
                const u32 sr = (c.y + r) % 32, sc = (c.x + k) % 32;
                EXPECT_EQ(dst[((c.dstY + r) % 32) * 32 + (c.dstX + k) % 32], u16(sr << 8 | sc))
                    << "case x " << int(c.x) << " y " << int(c.y) << " r " << r << " c " << k;
            }
        u32 written = 0;
        for (u32 i = 0; i < 32 * 32; i++) written += dst[i] != 0xFFFF;
        EXPECT_EQ(written, u32(c.w * c.h)) << "case x " << int(c.x);
    }
}

// Each kind of request has its own queue and limit, so filling one does not block the next: 64
// rectangles, 8 strips, 4 clears, 8 callbacks and 32 decompressions.
TEST_F(VTransTest, CapacitiesAndRefusals) {
    const u32 src = cart.Pattern(0x800, 0);
    const std::vector<u8> lz = Lz77Literal(std::vector<u8>(16, 7));
    const u32 lzSrc = cart.Bytes(lz.data(), u32(lz.size()));
    cart.Load();
    u16* map = Vram16(0);
    auto nop = [] {};
    for (int i = 0; i < 64; i++) ASSERT_EQ(RequestTilemapRectCopy(At(src), map, 0, 0, 0, 0, 1, 1), 1);
    EXPECT_EQ(RequestTilemapRectCopy(At(src), map, 0, 0, 0, 0, 1, 1), 0);
    for (int i = 0; i < 8; i++) ASSERT_EQ(RequestTilemapStripCopy(At(src), map, 0, 0, 0), 1);
    EXPECT_EQ(RequestTilemapStripCopy(At(src), map, 0, 0, 0), 0);
    for (int i = 0; i < 4; i++) ASSERT_EQ(RequestDma3Clear(map, 2), 1);
    EXPECT_EQ(RequestDma3Clear(map, 2), 0);
    for (int i = 0; i < 8; i++) ASSERT_EQ(QueueVTransCallback(nop), 1);
    EXPECT_EQ(QueueVTransCallback(nop), 0);
    for (int i = 0; i < 32; i++) ASSERT_EQ(RequestLz77UnCompVram(At(lzSrc), map), 1);
    EXPECT_EQ(RequestLz77UnCompVram(At(lzSrc), map), 0);

    // Without emptying the queues the rectangles below would be refused for lack of room and not
    // for their size. The 1x1 case, which must be accepted, proves that there is room.
    VTransReset();
    struct Rect {
        s8 w, h;
        u8 accepted;
    };
    // Width and height are signed bytes, so a negative size has to be refused before it is used as
    // an unsigned length.
    for (Rect r : {Rect{0, 1, 0}, Rect{1, 0, 0}, Rect{-1, 4, 0}, Rect{4, -3, 0}, Rect{1, 1, 1}})
        EXPECT_EQ(RequestTilemapRectCopy(At(src), map, 0, 0, 0, 0, r.w, r.h), r.accepted)
            << int(r.w) << "x" << int(r.h);
}

TEST_F(VTransTest, WritesThatWouldLeaveTheirAreaAreRefused) {
    const u32 src = cart.Pattern(0x400, 0x11);
    // Claims 0x20000 bytes: more than all of VRAM.
    const std::vector<u8> tooBig = Lz77Literal(std::vector<u8>(64, 0x55), 0x20000);
    const u32 tooBigSrc = cart.Bytes(tooBig.data(), u32(tooBig.size()));
    const std::vector<u8> fits = Lz77Literal(std::vector<u8>(64, 0x66));
    const u32 fitsSrc = cart.Bytes(fits.data(), u32(fits.size()));
    cart.Load();
    u8 sentinel[4];
    memcpy(sentinel, At<u8>(OAM_START + OAM_SIZE), 4);

    EXPECT_EQ(RequestLz77UnCompVram(At(tooBigSrc), At(VRAM_START)), 0);
    // The 64 bytes that the stream declares would pass the end of VRAM by 32. The size is checked
    // when the request is made, not during the flush.
    EXPECT_EQ(RequestLz77UnCompVram(At(fitsSrc), At(VRAM_START + VRAM_SIZE - 32)), 0);
    EXPECT_EQ(RequestDma3Copy(At(src), At(OAM_START + OAM_SIZE - 8), 16), 0);
    EXPECT_EQ(RequestDma3Copy(At(src), nullptr, 16), 0);
    EXPECT_EQ(RequestDma3Copy(nullptr, At(VRAM_START), 16), 0);
    EXPECT_EQ(RequestDma3Clear(At(PLTT_START + PLTT_SIZE - 2), 4), 0);
    // The whole 0x800-byte map must lie in VRAM even for a single cell, because wrapping can reach
    // any part of it.
    EXPECT_EQ(RequestTilemapRectCopy(At(src), At(VRAM_START + VRAM_SIZE - 0x400), 0, 0, 0, 0, 1, 1), 0);
    // Ends exactly at the last byte of VRAM, so the limit itself is allowed.
    EXPECT_EQ(RequestLz77UnCompVram(At(fitsSrc), At(VRAM_START + VRAM_SIZE - 64)), 1);
    FlushDma3Queue();
    EXPECT_EQ(At<u8>(VRAM_START)[0], 0);
    EXPECT_EQ(At<u8>(VRAM_START + VRAM_SIZE - 1)[0], 0x66);
    EXPECT_EQ(memcmp(sentinel, At<u8>(OAM_START + OAM_SIZE), 4), 0);
}

TEST_F(VTransTest, ImmediateModeCopiesAtOnceAndStillQueuesTheRest) {
    const u32 src = cart.Pattern(64, 0x21);
    const std::vector<u8> lz = Lz77Literal(std::vector<u8>(8, 0x99));
    const u32 lzSrc = cart.Bytes(lz.data(), u32(lz.size()));
    cart.Load();
    // In this mode plain copies and decompressions run inside the request call and take no queue
    // entry. Strips, rectangles and clears still wait for the flush.
    gSystemFlags |= SYSTEM_FLAG_DMA3_IMMEDIATE;
    u16* map = Vram16(0x800);
    EXPECT_EQ(RequestDma3Copy(At(src), Vram16(0), 16), 1);
    EXPECT_EQ(RequestLz77UnCompVram(At(lzSrc), Vram16(0x40)), 1);
    EXPECT_EQ(RequestTilemapStripCopy(At(src), map, 0, 0, 0), 1);
    EXPECT_EQ(RequestTilemapRectCopy(At(src), map, 0, 0, 0, 1, 2, 1), 1);
    EXPECT_EQ(RequestDma3Clear(Vram16(0), 2), 1);
    // The clear of the same address is already queued but has not run, so the copied data is still
    // there. It is gone only after the flush.
    EXPECT_EQ(memcmp(Vram16(0), At(src), 16), 0);
    EXPECT_EQ(At<u8>(VRAM_START + 0x40)[7], 0x99);
    EXPECT_EQ(map[0], 0);
    EXPECT_EQ(gDma3Requests->requestCount, 0);
    EXPECT_EQ(gDma3Requests->lz77RequestCount, 0);
    FlushDma3Queue();
    EXPECT_EQ(map[0], *At(src));
    EXPECT_EQ(map[32], *At(src));
    EXPECT_EQ(*Vram16(0), 0);
}

u32 sCallbackSaw;
// A queued callback takes no arguments and returns nothing, so what it saw is passed out through a
// global.
void CallbackReadsVram() { sCallbackSaw = *At<u32>(VRAM_START); }

TEST_F(VTransTest, FlushOrderCallbacksCopiesDecompressionsStripsRectsClears) {
    const u32 src = cart.Pattern(64, 0x30);
    const std::vector<u8> lz = Lz77Literal(std::vector<u8>(4, 0xAB));
    const u32 lzSrc = cart.Bytes(lz.data(), u32(lz.size()));
    cart.Load();
    for (bool cpu : {false, true}) {
        memset(Vram16(0), 0, 0x1000);
        *At<u32>(VRAM_START) = 0x12345678;
        // Reset for each pass, or the value left by the DMA pass would let the CPU pass succeed
        // without its callback having run.
        sCallbackSaw = 0;
        // Queued in reverse order; the flush's fixed order decides what each sees.
        ASSERT_EQ(RequestDma3Clear(Vram16(0x10), 4), 1);
        ASSERT_EQ(RequestTilemapRectCopy(At(src), Vram16(0x800), 0, 0, 0, 0, 1, 1), 1);
        ASSERT_EQ(RequestLz77UnCompVram(At(lzSrc), Vram16(0x10)), 1);
        ASSERT_EQ(RequestDma3Copy(At(src), Vram16(0), 32), 1);
        ASSERT_EQ(QueueVTransCallback(CallbackReadsVram), 1);
        cpu ? FlushDma3QueueWithCpu() : FlushDma3Queue();
        EXPECT_EQ(sCallbackSaw, 0x12345678u) << cpu;        // before the copy
        EXPECT_EQ(*At<u32>(VRAM_START + 0x10), 0u) << cpu;  // cleared after copy and decompression
        // The next word still holds copied data, so the clear covered just its 4 bytes.
        EXPECT_EQ(*At<u32>(VRAM_START + 0x14), *At<u32>(src + 0x14)) << cpu;
        EXPECT_EQ(*Vram16(0x800), *At(src)) << cpu;
        // 32 bytes copied plus 4 cleared; the decompression and the rectangle are not counted.
        EXPECT_EQ(GetVTransTransferredBytes(), 36u) << cpu;  // copies and clears
    }
}

TEST_F(VTransTest, ResetDiscardsQueuedWork) {
    const u32 src = cart.Pattern(32, 5);
    cart.Load();
    ASSERT_EQ(RequestDma3Copy(At(src), Vram16(0), 32), 1);
    ASSERT_EQ(RequestDma3Clear(Vram16(0x100), 2), 1);
    VTransReset();
    FlushDma3Queue();
    EXPECT_EQ(*At<u32>(VRAM_START), 0u);
    EXPECT_EQ(GetVTransTransferredBytes(), 0u);
}

TEST_F(VTransTest, CommitWritesEveryShadowRegister) {
    // Zeroes the register image first, so values left over from before cannot pass for committed
    // ones.
    memset(GbaPtrFrom(IO_START), 0, 0x60);
    struct Reg {
        u16* shadow;
        u32 offset;
    };
    const Reg regs[] = {
        {&gMosaic, REG_OFFSET_MOSAIC},   {&gBldCnt, REG_OFFSET_BLDCNT},   {&gBldAlpha, REG_OFFSET_BLDALPHA},
        {&gBldY, REG_OFFSET_BLDY},       {&gWin0H, REG_OFFSET_WIN0H},     {&gWin1H, REG_OFFSET_WIN1H},
        {&gWin0V, REG_OFFSET_WIN0V},     {&gWin1V, REG_OFFSET_WIN1V},     {&gWinIn, REG_OFFSET_WININ},
        {&gWinOut, REG_OFFSET_WINOUT},   {&gBg0Cnt, REG_OFFSET_BG0CNT},   {&gBg1Cnt, REG_OFFSET_BG1CNT},
        {&gBg2Cnt, REG_OFFSET_BG2CNT},   {&gBg3Cnt, REG_OFFSET_BG3CNT},   {&gBg0HOfs, REG_OFFSET_BG0HOFS},
        {&gBg0VOfs, REG_OFFSET_BG0VOFS}, {&gBg1HOfs, REG_OFFSET_BG1HOFS}, {&gBg1VOfs, REG_OFFSET_BG1VOFS},
        {&gBg2HOfs, REG_OFFSET_BG2HOFS}, {&gBg2VOfs, REG_OFFSET_BG2VOFS}, {&gBg3HOfs, REG_OFFSET_BG3HOFS},
        {&gBg3VOfs, REG_OFFSET_BG3VOFS}, {&gDispCnt, REG_OFFSET_DISPCNT},
    };
    u16 value = 0x1100;
    // Each register gets its own value, so two shadows written to each other's register would be
    // noticed and not just a missing write.
    for (const Reg& r : regs) *r.shadow = value++;
    // Negative values check the sign: -2 must arrive as 0xFFFE in the 16-bit matrix registers, and
    // the reference points below must keep all 32 bits.
    gBg2PA = 0x201, gBg2PB = -2, gBg2PC = 3, gBg2PD = 0x204;
    gBg3PA = 0x301, gBg3PB = 4, gBg3PC = -5, gBg3PD = 0x304;
    gBg2X = -0x12345, gBg2Y = 0x23456, gBg3X = 0x34567, gBg3Y = -0x45678;
    gBackdropColor = 0x7ABC;
    CommitDisplayRegs();
    value = 0x1100;
    for (const Reg& r : regs) EXPECT_EQ(REG16(r.offset), value++) << "register 0x" << std::hex << r.offset;
    EXPECT_EQ(REG16(REG_OFFSET_BG2PA), 0x201);
    EXPECT_EQ(REG16(REG_OFFSET_BG2PB), 0xFFFE);
    EXPECT_EQ(REG16(REG_OFFSET_BG2PC), 3);
    EXPECT_EQ(REG16(REG_OFFSET_BG2PD), 0x204);
    EXPECT_EQ(REG16(REG_OFFSET_BG3PA), 0x301);
    EXPECT_EQ(REG16(REG_OFFSET_BG3PC), 0xFFFB);
    EXPECT_EQ(REG32(REG_OFFSET_BG2X), u32(-0x12345));
    EXPECT_EQ(REG32(REG_OFFSET_BG2Y), 0x23456u);
    EXPECT_EQ(REG32(REG_OFFSET_BG3X), 0x34567u);
    EXPECT_EQ(REG32(REG_OFFSET_BG3Y), u32(-0x45678));
    // The backdrop has no register of its own; the commit writes it to colour 0 of the background
    // palette.
    EXPECT_EQ(PlttBase()[0], 0x7ABC);
}

TEST_F(VTransTest, EngineRecordsCarryTheirHeapLabels) {
    struct Case {
        const void* record;
        const char* label;
    };
    const Case cases[] = {{gDma3Requests, "VTRANS"},
                          {gSpriteWork, "SPRITE"},
                          {gBgWork, "BG"},
                          {gFadeWork, "FADE"},
                          {GetPaletteBufferBank(0), "PALLET"}};
    for (const Case& c : cases) {
        // The heap keeps a header right in front of each allocation, so index -1 from the record
        // is its HeapBlock. This holds only for pointers to the start of an allocation.
        ASSERT_NE(c.record, nullptr) << c.label;
        EXPECT_STREQ(static_cast<const HeapBlock*>(c.record)[-1].name.get(), c.label);
    }
    EXPECT_STREQ(GetIwramHeapName(), "HEAPCPU_SYSTEM");
}

TEST_F(VTransTest, InitDisplayRegsRestoresStartValues) {
    gDispCnt = 0x1F03, gBg2PA = 7, gBg3PD = 9, gBg2X = 5, gMosaic = 0x1111;
    gBackdropColor = 0x1234;
    InitDisplayRegs();
    // 0x40 leaves every layer off and selects one-dimensional sprite tile mapping. The matrices
    // return to 0x100, which is 1.0 in 8.8 fixed point, since a zero matrix would stretch one
    // texel over the whole background.
    EXPECT_EQ(gDispCnt, 0x40);
    EXPECT_EQ(gBg2PA, 0x100);
    EXPECT_EQ(gBg3PD, 0x100);
    EXPECT_EQ(gBg2X, 0);
    EXPECT_EQ(gMosaic, 0);
    EXPECT_EQ(gBackdropColor, 0x1234);  // owned by the background code
}

// A mode's init queues a copy; the copy reaches VRAM in the CPU flush of the
// first update, while the new mode's registers are committed only later.
u32 sInitSrc;
void QueueingInit(s32) {
    RequestDma3Copy(At(sInitSrc), At(VRAM_START), 32);
    // Sets only the shadow; the hardware register keeps its old value until a commit, which the
    // test below relies on.
    gDispCnt = 0x1140;
}
const Mode kQueueingMode = {"QUEUE", QueueingInit, nullptr, nullptr};

TEST_F(VTransTest, RequestsOfAModeInitReachVramBeforeItsFirstCommit) {
    sInitSrc = cart.Pattern(32, 0x77);
    cart.Load();
    InitIntrTable();
    REG_DISPCNT = 0x80;
    // With the display held, the VBlank that follows may blank the screen but neither flushes the
    // queue nor commits the shadows.
    gModeFlags = MODE_FLAG_BLANK_PENDING | MODE_FLAG_DISPLAY_HELD;
    gPendingMode = nullptr;
    ModeStart(&kQueueingMode, 0);
    EXPECT_EQ(*At<u32>(VRAM_START), 0u);
    ModeFlushDisplay();  // VBlank: blanks, but the display is held
    EXPECT_EQ(*At<u32>(VRAM_START), 0u);
    ModeUpdate();  // first update: the CPU flush
    EXPECT_EQ(memcmp(At(VRAM_START), At(sInitSrc), 32), 0);
    // The graphics are in VRAM but the new display control is not yet visible. In the opposite
    // order a frame could show the new layers with the old mode's tiles.
    EXPECT_NE(REG_DISPCNT, 0x1140);
    ModeFlushDisplay();
    EXPECT_EQ(REG_DISPCNT, 0x1140);
}

}  // namespace
