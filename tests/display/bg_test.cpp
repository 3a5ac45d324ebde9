// Backgrounds: presets, blending, loading, and large maps scrolled through
// one hardware tilemap.
#include <random>

#include "display_fixture.h"
#include "port/wideview.h"

namespace {

// Checks the background layer helpers: register presets, blending, loads into video memory, and
// maps larger than the 32x32 hardware tilemap. For the large maps, BuildMap makes four blocks
// whose entries encode their own map position, and ExpectWindowShows compares the tilemap, read
// through the scroll shadows, with what MapEntry computes for that position. Scrolls and loads
// only queue their copies, so a test flushes the queue before it reads video memory, but inspects
// the queued blits before the flush.
struct BgTest : DisplayTest {
    CartBuilder cart;
    static constexpr u32 kMapW = 2, kMapH = 2;
    u32 blockTable = 0;

    // Entry of map tile (tx, ty): block number in bits 10-11, row 5-9, column 0-4.
    static u16 MapEntry(s32 tx, s32 ty) {
        // The double modulus wraps negative positions too: tile -1 becomes 63, where a single %
        // would leave -1.
        const u32 mx = u32(((tx % 64) + 64) % 64), my = u32(((ty % 64) + 64) % 64);
        // Blocks are numbered row by row. Tile (40, 3) lies in block 1 at column 8, row 3, giving
        // 1024 + 96 + 8 = 1128.
        const u32 block = (my / 32) * kMapW + mx / 32;
        return u16(block << 10 | (my % 32) << 5 | (mx % 32));
    }
    // A 2x2-block map in the cartridge; returns the block pointer table (32-bit words).
    u32 BuildMap() {
        u32 blocks[4];
        for (u32 b = 0; b < 4; b++) {
            std::vector<u16> block(32 * 32);
            for (u32 r = 0; r < 32; r++)
                for (u32 c = 0; c < 32; c++) block[r * 32 + c] = u16(b << 10 | r << 5 | c);
            blocks[b] = cart.Halfwords(block);
        }
        return cart.Words({blocks[0], blocks[1], blocks[2], blocks[3]});
    }
    const BgMapBlock* Blocks(u32 table) { return At<const BgMapBlock>(table); }
    // Checks that the visible 31x21 tiles at the layer's scroll show map position (x, y).
    void ExpectWindowShows(s32 bg, s32 x, s32 y) {
        // A 240x160 screen that starts inside a tile touches 31 columns and 21 rows, hence the
        // window size. The ASSERTs leave only this helper, so a caller that must stop has to check
        // HasFatalFailure itself.
        const u16* hw = GetBgScreenBase(bg);
        const u32 hofs = *BgHOfsShadow(bg), vofs = *BgVOfsShadow(bg);
        // The pixel part of the scroll must match exactly; the tile part may differ from the map
        // position, since a redraw is free to place the window anywhere in the tilemap.
        ASSERT_EQ(hofs & 7, u32(x & 7));
        ASSERT_EQ(vofs & 7, u32(y & 7));
        for (s32 r = 0; r < 21; r++)
            for (s32 c = 0; c < 31; c++) {
                // The window wraps at 32 tiles as the hardware does: with hofs 16, window column
                // 30 is tilemap column (2 + 30) % 32 = 0.
                const u32 cell = (((vofs >> 3) + r) % 32) * 32 + ((hofs >> 3) + c) % 32;
                ASSERT_EQ(hw[cell], MapEntry((x >> 3) + c, (y >> 3) + r))
                    << "map (" << x << "," << y << ") window row " << r << " column " << c;
            }
    }
};

TEST_F(BgTest, LayoutPresets) {
    struct Case {
        void (*preset)();
        u16 mode;
        u16 cnt[4];
        u8 banks[4];
    };
    // 0xAAAA and bank 9 are the markers written before the preset runs, so finding them in a row
    // means the preset must leave that background alone. Mode 1 has no BG3, for example, and mode
    // 3 touches none of the four.
    const Case cases[] = {
        {SetBgMode0, 0, {0x0700, 0x0F05, 0x170A, 0x1F0F}, {0, 4, 8, 12}},
        {SetBgMode1, 1, {0x0700, 0x0F05, 0x178A, 0xAAAA}, {0, 0, 0, 9}},
        {SetBgMode2, 2, {0xAAAA, 0xAAAA, 0x6F80, 0x5F89}, {9, 9, 0, 0}},
        {SetBgMode3, 3, {0xAAAA, 0xAAAA, 0xAAAA, 0xAAAA}, {9, 9, 9, 9}},
    };
    for (const Case& c : cases) {
        for (u32 bg = 0; bg < 4; bg++) {
            *BgCntShadow(bg) = 0xAAAA;
            gBgPaletteBank[bg] = 9;
            *BgHOfsShadow(bg) = *BgVOfsShadow(bg) = 5;
        }
        // The low three bits hold a wrong mode on purpose: a preset must replace them and keep the
        // rest, so mode 2 gives 0x1142.
        gDispCnt = 0x1147;
        c.preset();
        EXPECT_EQ(gDispCnt, 0x1140 | c.mode) << c.mode;
        for (u32 bg = 0; bg < 4; bg++) {
            EXPECT_EQ(*BgCntShadow(bg), c.cnt[bg]) << "mode " << c.mode << " bg " << bg;
            EXPECT_EQ(gBgPaletteBank[bg], c.banks[bg]) << "mode " << c.mode << " bg " << bg;
        }
    }
    // Scrolls cleared by each preset: mode 0 all, 1 BG0-BG1, 3 BG2, 2 none.
    for (u32 bg = 0; bg < 4; bg++) *BgHOfsShadow(bg) = 5;
    SetBgMode1();
    EXPECT_EQ(gBg1HOfs, 0);
    EXPECT_EQ(gBg2HOfs, 5);
    SetBgMode2();
    // 0x100 is 1.0 in 8.8 fixed point, so the matrix is the identity. A start point of (-120, -80)
    // puts the map's origin at the centre of the screen.
    EXPECT_EQ(gBg2PA, 0x100);
    EXPECT_EQ(gBg3PD, 0x100);
    EXPECT_EQ(gBg3PB, 0);
    EXPECT_EQ(gBg2X, -120 * 256);
    EXPECT_EQ(gBg3Y, -80 * 256);
}

TEST_F(BgTest, BlendAndSingleSettings) {
    struct Case {
        s32 bg;
        u16 t2, t1;
        u16 bldcnt, bldalpha;
    };
    // The layer is the first target, and the other three backgrounds plus the sprites are the
    // second: for BG1, 0x1D00 names BG0, BG2, BG3 and sprites. t2 goes to the high byte of the
    // alpha value, t1 to the low one. Number 7 is handled like BG3.
    const Case cases[] = {{0, 16, 16, 0x1E41, 0x1010},
                          {1, 8, 4, 0x1D42, 0x0804},
                          {2, 0, 16, 0x1B44, 0x0010},
                          {3, 4, 12, 0x1748, 0x040C},
                          {7, 1, 2, 0x1748, 0x0102}};
    for (const Case& c : cases) {
        SetBgBlend(c.bg, c.t2, c.t1);
        EXPECT_EQ(gBldCnt, c.bldcnt) << c.bg;
        EXPECT_EQ(gBldAlpha, c.bldalpha) << c.bg;
    }
    gBg1Cnt = 0;
    SetupBg(1, 3, 30, 6);
    SetBgPriority(1, 2);
    SetBgSize(1, 0xC000);
    SetBgColorMode(1, 0x80);
    SetBgMosaic(1, 1);
    // Every setter has to change its own field only, so the fields from all five calls must still
    // be there together.
    EXPECT_EQ(gBg1Cnt, 0xC000 | 30 << 8 | 0x80 | 0x40 | 3 << 2 | 2);
    EXPECT_EQ(gBgPaletteBank[1], 6);
    EXPECT_EQ(GetBgCharBase(1), At<u8>(VRAM_START + 0xC000));
    EXPECT_EQ(GetBgScreenBase(1), At(VRAM_START + 30 * 0x800));
    SetBgColorMode(1, 0x40);
    EXPECT_EQ(gBg1Cnt & 0x80, 0);
    SetBgScroll(2, 0x345, -1);
    // Scrolls are stored in 9 bits, so 0x345 becomes 0x145 and -1 becomes 0x1FF. The getter
    // returns just the low 8 bits, and 0 for a background that does not exist.
    EXPECT_EQ(gBg2HOfs, 0x145);
    EXPECT_EQ(gBg2VOfs, 0x1FF);
    EXPECT_EQ(GetBgScrollX(2), 0x45u);
    EXPECT_EQ(GetBgScrollY(9), 0u);
    gDispCnt = 0x40;
    EnableBg(3);
    EnableBg(4);  // ignored
    EXPECT_EQ(gDispCnt, 0x840);
    SetBackdropColor(31, 1, 2);
    // Red is in the low bits: 31 + (1 << 5) + (2 << 10) = 0x083F.
    EXPECT_EQ(gBackdropColor, 0x083F);
    EXPECT_EQ(gLastBackdropColor, 0x083F);
}

TEST_F(BgTest, ResetTurnsLayersMapsAndBlendingOff) {
    const u32 table = BuildMap();
    cart.Load();
    SetBgMode0();
    SetBgMapBlocks(1, Blocks(table), 2, 2);
    gDispCnt = 0x1F40;
    gMosaic = 0x3456;
    gBldCnt = 0x1E41;
    gBackdropColor = 0x1F;
    BgReset();
    // Bits 8-11, the four backgrounds, go off while the sprite bit 0x1000 and bit 0x40 stay.
    // Likewise only the background half of the mosaic register, its low byte, is cleared.
    EXPECT_EQ(gDispCnt, 0x1040);
    EXPECT_EQ(gMosaic, 0x3400);
    EXPECT_EQ(gBldCnt, 0);
    EXPECT_EQ(gBackdropColor, 0);
    EXPECT_EQ(gBgWork->entries[1].map.get(), nullptr);
}

TEST_F(BgTest, LoadsGoToTheLayerBasesAndEnableIt) {
    const u32 tiles = cart.Pattern(64, 1);
    const u32 map = cart.Pattern(32, 2);
    const u32 palette = cart.Pattern(64, 3);
    const std::vector<u8> lz = Lz77Literal(std::vector<u8>(32, 0xC3));
    const u32 lzSrc = cart.Bytes(lz.data(), u32(lz.size()));
    // Claims more than background VRAM from character base 3.
    const std::vector<u8> tooBig = Lz77Literal(std::vector<u8>(32, 0xEE), 0x4001);
    // Character base 3 starts at 0xC000, leaving 0x4000 bytes of the 64 KiB background area. A
    // stated size of 0x4001 is one too many, so nothing may be written.
    const u32 tooBigSrc = cart.Bytes(tooBig.data(), u32(tooBig.size()));
    cart.Load();
    SetBgMode0();
    gDispCnt = 0x40;
    LoadBgTiles(1, At(tiles), 64);
    LoadBgMap(2, At(map), 32);
    LoadBgPalette(3, At(palette), 64);
    LoadBgTilesLz77(0, At(lzSrc));
    LoadBgTilesLz77(3, At(tooBigSrc));
    FlushDma3Queue();
    // Tiles, map, palette and compressed tiles each went to a different layer, and all four layers
    // end up enabled.
    EXPECT_EQ(gDispCnt, 0x0F40);
    EXPECT_EQ(memcmp(At(VRAM_START + 0x4000), At(tiles), 64), 0);
    EXPECT_EQ(memcmp(At(VRAM_START + 23 * 0x800), At(map), 32), 0);
    EXPECT_EQ(memcmp(At(PLTT_START + 12 * 32), At(palette), 64), 0);
    EXPECT_EQ(*At<u8>(VRAM_START + 31), 0xC3);
    EXPECT_EQ(*At<u8>(VRAM_START + 0xC000), 0);
    // The palette's two banks are registered for fades.
    EXPECT_NE(gFadeWork->slots[12].src.get(), nullptr);
    EXPECT_NE(gFadeWork->slots[13].src.get(), nullptr);
    EXPECT_EQ(gFadeWork->slots[14].src.get(), nullptr);
}

TEST_F(BgTest, ScrollRightBy12RedrawsOneColumn) {
    const u32 table = BuildMap();
    cart.Load();
    SetBgMode0();
    SetBgMapBlocks(0, Blocks(table), 2, 2);
    EXPECT_TRUE(gDispCnt & 0x100);
    ScrollBgMapTo(0, 0, 0);  // the first scroll redraws the whole window
    FlushDma3Queue();
    ExpectWindowShows(0, 0, 0);
    // Column 31 lies just outside the 31-column window and is still empty, so the next scroll has
    // to fill it.
    EXPECT_EQ(GetBgScreenBase(0)[31], 0);

    ScrollBgMapTo(0, 12, 0);
    // Moving 12 pixels crosses one tile edge: the window goes from columns 0-30 to 1-31, and only
    // column 31 is new.
    EXPECT_EQ(gDma3Requests->blitCount, 1);
    const Dma3Blit& b = gDma3Requests->blits[0];
    EXPECT_EQ(b.srcX, 31);
    EXPECT_EQ(b.dstX, 31);
    EXPECT_EQ(b.width, 1);
    EXPECT_EQ(b.height, 21);
    FlushDma3Queue();
    EXPECT_EQ(gBg0HOfs, 12);
    EXPECT_EQ(GetBgMapX(0), 12u);
    ExpectWindowShows(0, 12, 0);
}

TEST_F(BgTest, LargeJumpsRedrawTheWholeWindow) {
    const u32 table = BuildMap();
    cart.Load();
    SetBgMode0();
    SetBgMapBlocks(0, Blocks(table), 2, 2);
    ScrollBgMapTo(0, 0, 0);
    FlushDma3Queue();
    struct Case {
        s32 x, y;
    };
    // 30 tiles across, 20 down, and a full map width (2048 pixels wraps the tile delta to 0 in 8 bits).
    for (Case c : {Case{240, 0}, Case{245, 163}, Case{245 + 2048, 163}, Case{13, 3}}) {
        // The tilemap is wiped and the scroll set to a stray value, so a jump that redrew only
        // some edge columns would leave zeros behind. A full redraw starts again at tile 0, which
        // leaves x & 7 in the scroll: 5 for 245.
        memset(GetBgScreenBase(0), 0, 0x800);
        *BgHOfsShadow(0) = 0x1F0;
        ScrollBgMapTo(0, c.x, c.y);
        FlushDma3Queue();
        EXPECT_EQ(gBg0HOfs, u16(c.x & 7)) << c.x << "," << c.y;
        ExpectWindowShows(0, c.x, c.y);
    }
}

TEST_F(BgTest, WindowAcrossBlockEdgesTakesFourCopiesAndWrapsTheMap) {
    const u32 table = BuildMap();
    cart.Load();
    SetBgMode0();
    SetBgMapBlocks(1, Blocks(table), 2, 2);
    RedrawBgMapAt(1, 200, 100);  // tiles 25-55 across, 12-32 down
    // The window crosses column 32 and row 32, so it splits into pieces 7 and 24 tiles wide by 20
    // and 1 high.
    EXPECT_EQ(gDma3Requests->blitCount, 4);
    FlushDma3Queue();
    ExpectWindowShows(1, 200, 100);
    RedrawBgMapAt(1, 512 - 100, 512 - 60);  // right and bottom map edges: back to block 0
    EXPECT_EQ(gDma3Requests->blitCount, 4);
    FlushDma3Queue();
    ExpectWindowShows(1, 412, 452);
    EXPECT_EQ(GetBgScreenBase(1)[13], MapEntry(0, 56));  // window column 13: map column 64 wraps to 0
}

TEST_F(BgTest, RandomWalkKeepsTheWindowExact) {
    const u32 table = BuildMap();
    cart.Load();
    SetBgMode0();
    SetBgMapBlocks(2, Blocks(table), 2, 2);
    // The fixed seed repeats the same walk on every run.
    std::mt19937 rng(7);
    s32 x = 300, y = 200;
    ScrollBgMapTo(2, x, y);
    for (int step = 0; step < 300; step++) {
        x += s32(rng() % 41) - 20;
        y += s32(rng() % 29) - 14;
        // Adding 512 pixels, the full map size, keeps the position from going negative while the
        // same map tiles stay in view, though the scroll code sees a large jump.
        if (x < 0) x += 512;
        if (y < 0) y += 512;
        ScrollBgMapTo(2, x, y);
        FlushDma3Queue();
        ExpectWindowShows(2, x, y);
        // Without this a single mismatch would be reported again for each later step.
        if (HasFatalFailure()) return;
    }
}

TEST_F(BgTest, LargeMapsOnAffineLayersNeedMode0) {
    const u32 table = BuildMap();
    cart.Load();
    SetBgMode1();
    // The layer bits are cleared first so the check of 0x400 below can tell whether the refused
    // call enabled BG2.
    gDispCnt &= u16(~0x0F00);
    SetBgMapBlocks(2, Blocks(table), 2, 2);
    EXPECT_EQ(gBgWork->entries[2].map.get(), nullptr);
    EXPECT_EQ(gDispCnt & 0x400, 0);
    EXPECT_EQ(SetBgMapBlocksLz77(3, Blocks(table), 2, 2), 0);
    // BG1 is still a text layer in mode 1, so it accepts the map.
    SetBgMapBlocks(1, Blocks(table), 2, 2);
    EXPECT_EQ(gBgWork->entries[1].map.get(), Blocks(table));
}

TEST_F(BgTest, BlocksOutsideGameDataAreSkipped) {
    const u32 table = BuildMap();
    const u32 good = cart.cart.Get32(table);
    const u32 badTable = cart.Words({good, 0x0F000000, 0x0F000000, good});
    cart.Load();
    SetBgMode0();
    // A bad table is refused outright, but a good table with bad entries is accepted and its bad
    // blocks are skipped when drawn.
    SetBgMapBlocks(0, At<const BgMapBlock>(0x0F000000), 2, 2);
    EXPECT_EQ(gBgWork->entries[0].map.get(), nullptr);
    SetBgMapBlocks(0, Blocks(badTable), 2, 2);
    // The window covers map columns 25-55: seven columns come from block 0 and the rest from the
    // bad block 1, so tilemap column 7 stays 0.
    RedrawBgMapAt(0, 200, 0);  // straddles a good and a bad block
    EXPECT_EQ(gDma3Requests->blitCount, 1);
    FlushDma3Queue();
    EXPECT_EQ(GetBgScreenBase(0)[0], MapEntry(25, 0));
    EXPECT_EQ(GetBgScreenBase(0)[7], 0);
}

TEST_F(BgTest, CompressedMapBlocksAreOwnedAndFreed) {
    u32 streams[2];
    for (u32 b = 0; b < 2; b++) {
        std::vector<u8> bytes(2048);
        for (u32 i = 0; i < 1024; i++) {
            // Block b holds map rows 32 b to 32 b + 31. The second stream thus carries block
            // number 2 in its entries, as the 2x2 map would have it.
            const u16 v = MapEntry(s32(i % 32), s32(32 * b + i / 32));
            bytes[2 * i] = u8(v), bytes[2 * i + 1] = u8(v >> 8);
        }
        const std::vector<u8> lz = Lz77Literal(bytes);
        streams[b] = cart.Bytes(lz.data(), u32(lz.size()));
    }
    const u32 table = cart.Words({streams[0], streams[1]});
    // The second block claims more than the heap holds.
    const std::vector<u8> huge = Lz77Literal(std::vector<u8>(8, 0), 0xF00000);
    const u32 badTable = cart.Words({streams[0], cart.Bytes(huge.data(), u32(huge.size()))});
    cart.Load();
    SetBgMode0();
    const u32 freeBefore = EwramGetFreeTotal();

    // The first stream is valid, so a failure on the second must give back whatever memory the
    // first one took.
    EXPECT_EQ(SetBgMapBlocksLz77(0, Blocks(badTable), 1, 2), 0);
    EXPECT_EQ(EwramGetFreeTotal(), freeBefore);
    EXPECT_EQ(gBgWork->entries[0].map.get(), nullptr);

    ASSERT_EQ(SetBgMapBlocksLz77(0, Blocks(table), 1, 2), 1);
    // A second load while blocks are owned would lose the pointers to them, so it is refused until
    // FreeBgDecompressedMap.
    EXPECT_EQ(SetBgMapBlocksLz77(0, Blocks(table), 1, 2), 0);  // already owns blocks
    RedrawBgMapAt(0, 0, 40);
    FlushDma3Queue();
    // A one-block-wide map repeats its column of blocks across.
    const u16* hw = GetBgScreenBase(0);
    // y = 40 is tile row 5, so window row 20 shows map row 25.
    EXPECT_EQ(hw[0], MapEntry(0, 5));
    EXPECT_EQ(hw[20 * 32 + 30], MapEntry(30, 25));
    FreeBgDecompressedMap(0);
    EXPECT_EQ(gBgWork->entries[0].map.get(), nullptr);
    EXPECT_EQ(EwramGetFreeTotal(), freeBefore);
}

}  // namespace
