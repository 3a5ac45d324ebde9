// Sprites: slot allocation, matrices, draw entries, the priority sort and the
// OAM image the build writes.
#include "display_fixture.h"
#include "port/ppu.h"

namespace {

struct SpriteTest : DisplayTest {
    CartBuilder cart;
    // The cull tests count against these edges, so the view is pinned to the GBA's own 240x160
    // screen: a piece at x 239 is still drawn and one at x 240 is not.
    void SetUp() override {
        DisplayTest::SetUp();
        gPortViewLeft = 0, gPortViewTop = 0, gPortViewRight = 240, gPortViewBottom = 160;
    }
    const u16* Frame(u32 address) { return At<const u16>(address); }
    // An OAM entry is four halfwords. Words 0 to 2 are the sprite's attributes, and word 3 holds
    // one affine parameter, so a matrix is spread over four entries.
    u16 Oam(u32 entry, u32 word) { return At(OAM_START)[4 * entry + word]; }
};

// Piece attribute helpers: shape (0 square, 1 wide, 2 tall) and size as in OAM.
constexpr u16 A0(u16 shape, s32 y) { return u16(shape << 14 | (y & 0xFF)); }
// The x coordinate is a 9-bit two's complement field: -100 is stored as 412 (0x19C), and code that
// reads it back has to sign-extend it. The y coordinate in A0 wraps in the same way within 8 bits.
constexpr u16 A1(u16 size, s32 x) { return u16(size << 14 | (x & 0x1FF)); }
constexpr u16 A2(u16 tile, u16 priority, u16 palette) { return u16(palette << 12 | priority << 10 | tile); }

// The count holds the extra references, not the total: the first load leaves it at 0 and the
// second raises it to 1. Two releases are therefore needed, and only the one that finds the count
// at 0 frees the slot. A live slot's self field points at the slot itself and is cleared on
// freeing, which is how a stale pointer is recognised.
TEST_F(SpriteTest, SharedTilesAreReferenceCounted) {
    const u32 tiles = cart.Pattern(256, 9);
    cart.Load();
    ObjTiles* a = LoadObjTiles(At(tiles), 256);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(LoadObjTiles(At(tiles), 256), a);
    EXPECT_EQ(a->refCount, 1);
    FlushDma3Queue();
    EXPECT_EQ(memcmp(At(OBJ_VRAM0), At(tiles), 256), 0);
    ReleaseObjTiles(a);
    EXPECT_EQ(a->self.get(), a);
    ReleaseObjTiles(a);
    EXPECT_EQ(a->self.get(), nullptr);
    ReleaseObjTiles(a);  // no longer live: ignored
    ReleaseAllocatedObjTiles(a);
    // The two surplus releases must not have disturbed the pool, so the full range of 1024 tiles
    // is free again and the next load starts at index 0.
    EXPECT_EQ(CanAllocObjTiles(1024), 1);
    ObjTiles* b = LoadObjTiles(At(tiles), 256);
    EXPECT_EQ(b->index, 0);
    EXPECT_EQ(b->refCount, 0);
}

// Sizes are in bytes at 32 per tile, while indices count tiles. The three slots cover 0-63, 64-127
// and 128-191, and releasing the middle one opens a gap of 64 tiles.
TEST_F(SpriteTest, TileSlotsAreFirstFitWithGapReuse) {
    ObjTiles* a = AllocObjTiles(64 * 32, nullptr);
    ObjTiles* b = AllocObjTiles(64 * 32, nullptr);
    ObjTiles* c = AllocObjTiles(64 * 32, nullptr);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(c->index, 128);
    ReleaseObjTiles(b);
    struct Case {
        u32 tiles;
        u16 index;
    };
    // 32 tiles fit the gap at 64; 64 do not fit the rest of it and go after the last slot.
    for (Case k : {Case{32, 64}, Case{64, 192}, Case{32, 96}, Case{1, 256}}) {
        // The gap is filled in two steps: 32 tiles take 64-95, the request for 64 goes to 192-255,
        // and the next 32 take 96-127. With no gap left, the single tile lands at 256.
        ObjTiles* t = AllocObjTiles(k.tiles * 32, nullptr);
        ASSERT_NE(t, nullptr) << k.tiles;
        EXPECT_EQ(t->index, k.index) << k.tiles;
    }
    // The active list stays in index order.
    u16 last = 0;
    // Allocation order was 0, 64, 128, 64, 192, 96, 256, so a list that simply appended new slots
    // would fail here. The first-fit search finds its gaps between neighbours, which needs the
    // list sorted by index.
    for (ObjTiles* t = static_cast<ObjTiles*>(ListPoolFirst(&gSpriteWork->tilePool.pool)); t;
         t = static_cast<ObjTiles*>(ListPoolNext(&t->node))) {
        EXPECT_GE(t->index, last);
        last = t->index;
    }
}

TEST_F(SpriteTest, TileRangeLimits) {
    EXPECT_EQ(AllocObjTiles(1025 * 32, nullptr), nullptr);  // larger than the whole range
    ObjTiles* all = AllocObjTiles(1024 * 32, nullptr);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(AllocObjTiles(32, nullptr), nullptr);
    EXPECT_EQ(AllocSpriteFrameTiles(32), nullptr);
    EXPECT_EQ(CanAllocObjTiles(1), 0);
    EXPECT_EQ(AllocObjTiles(0, nullptr), nullptr);
    ReleaseAllocatedObjTiles(all);

    // The end of the range is clamped to the tile total: 1000 + 100 becomes 1024, not 1100. That
    // leaves 24 tiles, so a request for 25 fails and one for 24 starts at 1000.
    SetObjTileRange(1000, 100);
    EXPECT_EQ(gSpriteWork->tilePool.rangeEnd, 1024);
    EXPECT_EQ(AllocObjTiles(25 * 32, nullptr), nullptr);
    ObjTiles* t = AllocObjTiles(24 * 32, nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->index, 1000);

    SetObjTileRange(0, 1024);
    // The slot at 1000 has to go first, because it would hold one of the 128 slot records. The
    // loop then uses just 128 of 1024 tiles, so the refusal after it comes from the records
    // running out and not the tiles.
    ReleaseObjTiles(t);
    for (int i = 0; i < 128; i++) ASSERT_NE(AllocObjTiles(32, nullptr), nullptr) << i;
    EXPECT_EQ(AllocObjTiles(32, nullptr), nullptr);  // all 128 slots in use
}

// Palettes are counted in banks of 16 colours, 32 bytes each. The 64-byte load takes banks 0 and
// 1, and the next one starts at 2. Each loaded bank is also registered with the fade code in slot
// 16 + bank, so the fade slots checked are 16 and 17 for the first palette and 18 for the second.
TEST_F(SpriteTest, PaletteSlotsLoadThroughTheFadeSlots) {
    const u32 p1 = cart.Pattern(64, 0x10);
    const u32 p2 = cart.Pattern(32, 0x50);
    cart.Load();
    ObjPalette* a = LoadObjPalette(At(p1), 64);
    ObjPalette* b = LoadObjPalette(At(p2), 32);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->index, 0);
    EXPECT_EQ(a->count, 2);
    EXPECT_EQ(b->index, 2);
    EXPECT_EQ(LoadObjPalette(At(p1), 64), a);
    FlushDma3Queue();
    EXPECT_EQ(memcmp(At(OBJ_PLTT), At(p1), 64), 0);
    EXPECT_EQ(memcmp(At(OBJ_PLTT + 64), At(p2), 32), 0);
    for (u32 slot : {16u, 17u, 18u}) EXPECT_NE(gFadeWork->slots[slot].src.get(), nullptr) << slot;
    EXPECT_EQ(gFadeWork->slots[18].dst.get(), At(OBJ_PLTT + 64));

    ReleaseObjPalette(b);
    // Releasing a palette must also clear its fade slot; otherwise the fade code would keep a
    // source for a bank that may since belong to another sprite.
    EXPECT_EQ(gFadeWork->slots[18].src.get(), nullptr);
    ReleaseObjPalette(b);  // not live: ignored
    // This palette was loaded twice, so one release leaves it live and still holding banks 0 and
    // 1. That is why exactly 14 single banks can be allocated before the pool is full.
    ReleaseObjPalette(a);
    EXPECT_EQ(a->self.get(), a);  // one reference left
    for (int i = 0; i < 14; i++) ASSERT_NE(AllocObjPalette(32), nullptr) << i;
    EXPECT_EQ(CanAllocObjPalette(1), 0);
    EXPECT_EQ(AllocObjPalette(32), nullptr);

    ObjPalette fixed;
    InitObjPaletteAtSlot(&fixed, 15, At(p2), 64);  // would run past palette 15: nothing
    // The request count was emptied by the flush above, and plain allocations queue nothing, so 0
    // here shows that the refused palette did not queue even the one bank that would have fitted.
    EXPECT_EQ(gDma3Requests->requestCount, 0);
    // Loading by bank number does not go through the allocator: bank 7 is held by one of the 14
    // allocations above and the load still registers fade slot 16 + 7 = 23.
    LoadObjPaletteBank(7, At(p2));
    EXPECT_NE(gFadeWork->slots[23].src.get(), nullptr);
}

// A work block's pair is released and forgotten whether it is held in GBA
// memory or in plain pointers; a null holder or an empty one is passed over.
TEST_F(SpriteTest, ReleaseObjGfxFreesAndForgetsThePair) {
    const u32 tiles = cart.Pattern(256, 9), palette = cart.Pattern(32, 0x50);
    cart.Load();
    ObjTiles* t = LoadObjTiles(At(tiles), 256);
    ObjPalette* p = LoadObjPalette(At(palette), 32);
    ASSERT_TRUE(t && p);
    // ReleaseObjGfx sets the caller's own pointers to null, so copies are kept to look at the slot
    // records afterwards.
    ObjTiles* const t0 = t;
    ObjPalette* const p0 = p;
    ReleaseObjGfx(&t, &p);
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(t0->self.get(), nullptr);
    EXPECT_EQ(p0->self.get(), nullptr);
    ReleaseObjGfx(&t, &p);  // empty: nothing happens

    GbaPtr<ObjTiles> gt = LoadObjTiles(At(tiles), 256);
    GbaPtr<ObjPalette> gp = LoadObjPalette(At(palette), 32);
    ASSERT_TRUE(gt && gp);
    ObjTiles* const gt0 = gt;
    // Either holder may be null, which releases one half of a pair and leaves the other live.
    ReleaseObjGfx(&gt, nullptr);
    EXPECT_EQ(gt.get(), nullptr);
    EXPECT_EQ(gt0->self.get(), nullptr);
    EXPECT_NE(gp.get()->self.get(), nullptr);  // its palette is not touched
    ReleaseObjGfx(nullptr, &gp);
    EXPECT_EQ(gp.get(), nullptr);
    EXPECT_EQ(CanAllocObjTiles(1024), 1);
}

// Angles run 256 to a full turn, so 64 is a quarter turn, and 256 stands for a scale of 1.0. An
// unrotated, unscaled and undoubled sprite needs no matrix, so the first two calls return null and
// use up no index.
TEST_F(SpriteTest, AffineMatrices) {
    EXPECT_EQ(AllocObjAffineAngle(0, 0), nullptr);
    EXPECT_EQ(AllocObjAffine(0, 256, 256, 0), nullptr);
    ObjAffine* r = AllocObjAffineAngle(64, 1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->index, 0);
    EXPECT_EQ(r->pa, 0);
    EXPECT_EQ(r->pb, 256);
    EXPECT_EQ(r->pc, -256);
    EXPECT_EQ(r->pd, 0);
    // The arguments are the size on screen, while the hardware matrix maps screen to texture and
    // so holds the inverse: 0x10000 / 512 = 128 for pa and 0x10000 / 128 = 512 for pd.
    ObjAffine* s = AllocObjAffine(0, 512, 128, 0);
    EXPECT_EQ(s->index, 1);
    EXPECT_EQ(s->pa, 128);
    EXPECT_EQ(s->pd, 512);
    // The two functions differ in the order of scaling and rotation, which shows only when both
    // apply. At a quarter turn pa and pd vanish, and the inverse scales 128 and 512 swap places
    // between pb and pc: here pb takes the x scale, while AllocObjAffine below gives it the y
    // scale.
    ObjAffine* f = AllocObjAffineScaleFirst(64, 512, 128, 0);
    EXPECT_EQ(f->pb, 128);
    EXPECT_EQ(f->pc, -512);
    ObjAffine* g = AllocObjAffine(64, 512, 128, 0);
    EXPECT_EQ(g->pb, 512);
    EXPECT_EQ(g->pc, -128);
    // Four matrices are already taken, so this loop fills the remaining 28 of the hardware's 32
    // and the next request must fail.
    for (int i = 4; i < 32; i++) ASSERT_NE(AllocObjAffineMatrix(1, 2, 3, 4, 0), nullptr) << i;
    EXPECT_EQ(AllocObjAffineMatrix(1, 2, 3, 4, 0), nullptr);
    UpdateSpriteOam();
    EXPECT_EQ(Oam(0, 3), 0);  // matrix 0: pa, pb, pc, pd in the fourth words of entries 0-3
    EXPECT_EQ(Oam(1, 3), 256);
    EXPECT_EQ(Oam(2, 3), u16(-256));
    // Matrix n occupies entries 4n to 4n + 3, so entry 7 is pd of matrix 1 and entry 127 is pd of
    // matrix 31, the 4 passed in the loop.
    EXPECT_EQ(Oam(7, 3), 512);
    EXPECT_EQ(Oam(127, 3), 4);
    EXPECT_NE(AllocObjAffineAngle(1, 0), nullptr);  // the build frees all 32
}

TEST_F(SpriteTest, OamImageOfASceneOfFrames) {
    // f1: one 16x8 piece at (0, 0), tile 2, OAM priority 1, palette 1.
    const u32 f1 = cart.Halfwords({1, A0(1, 0), A1(0, 0), A2(2, 1, 1)});
    // f2: a 32x32 piece far left (culled where drawn), then an 8x8 piece at (4, -3).
    const u32 f2 = cart.Halfwords({2, A0(0, 0), A1(2, -100), A2(0, 0, 0), A0(0, -3), A1(0, 4), A2(0, 2, 0)});
    // f3: one 16x16 piece at (0, 0).
    const u32 f3 = cart.Halfwords({1, A0(0, 0), A1(1, 0), A2(5, 0, 2)});
    const u32 gfx = cart.Pattern(32 * 32, 0);
    cart.Load();
    // Taking 40 tiles first moves the slots under test off index 0, so a build that forgot to add
    // the slot's base tile would give wrong attributes.
    ASSERT_NE(AllocObjTiles(40 * 32, nullptr), nullptr);
    ObjTiles* shared = LoadObjTiles(At(gfx), 8 * 32);   // tiles 40-47
    // In this kind of slot a piece's tiles follow from the pieces before it: f2 needs 16 + 1 = 17
    // tiles, and its second piece, though numbered 0 in the frame, is drawn from 48 + 16 = 64.
    ObjTiles* alloc = AllocObjTiles(17 * 32, At(gfx));  // tiles 48-64
    // Occupies banks 0 to 2, so the palette used for drawing has a nonzero base that must be added
    // to each piece's own number: f1 gives 3 + 1 = 4 and f3 gives 3 + 2 = 5.
    ObjPalette* pal3 = AllocObjPalette(3 * 32);
    ObjPalette* pal = AllocObjPalette(32);  // palette 3
    ASSERT_TRUE(shared && alloc && pal3 && pal);
    ASSERT_EQ(pal->index, 3);
    ObjAffine* m0 = AllocObjAffineAngle(64, 0);
    ObjAffine* m1 = AllocObjAffine(0, 512, 512, 1);

    // The calls are deliberately not in priority order. H-flip mirrors a piece about the draw
    // position: the new left edge is 100 - 0 - 16 = 84.
    EXPECT_EQ(DrawSprite(100, 50, Frame(f1), shared, pal, nullptr, SPRITE_FLAG_HFLIP, 5), 1);
    EXPECT_EQ(DrawSprite(20, 40, Frame(f2), alloc, pal, nullptr, SPRITE_FLAG_VFLIP | 0x800, 1), 1);
    EXPECT_EQ(DrawSprite(120, 80, Frame(f3), shared, pal, m1, SPRITE_FLAG_BLEND, 3), 1);
    // A draw returns 1 when its entry is queued, even if nothing of it is visible. Culling happens
    // piece by piece in the build, so this sprite and the one at x -16 are accepted here but
    // missing from the expected image.
    EXPECT_EQ(DrawSprite(240, 0, Frame(f1), shared, pal, nullptr, 0, 0), 1);   // off the right edge
    EXPECT_EQ(DrawSprite(239, -7, Frame(f1), shared, pal, nullptr, 0, 9), 1);  // last visible column and row
    EXPECT_EQ(DrawSprite(-16, 10, Frame(f1), shared, pal, nullptr, 0, 9), 1);  // just off the left edge
    EXPECT_EQ(DrawSprite(60, 60, Frame(f3), shared, pal, m0, 0, 4), 1);
    SortSprites();
    UpdateSpriteOam();

    struct Expected {
        u16 a0, a1, a2;
    };
    // The image is in ascending priority: 1, 3, 4, 5, 9. The sprites with priority 0 and the
    // second 9 are culled and leave no gap.
    const Expected oam[] = {
        // f2 (priority 1): the culled piece still takes its 16 tiles; V-flip: y = 40 - (-3) - 8.
        {A0(0, 35), u16(A1(0, 24) | 0x2000), u16((48 + 16) | 2 << 10 | 3 << 12 | 0x800)},
        // f3 doubled by matrix 1: the centre moves from 8 to 16, the box doubles to 32.
        {u16(A0(0, 80) | 0x300 | 0x400), u16(A1(1, 120) | 1 << 9), u16((40 + 5) | 5 << 12)},
        // f3 rotated a quarter turn by matrix 0, not doubled: centre (8, 8) -> (-8, 8).
        {u16(A0(0, 60) | 0x100), u16(A1(1, 60 - 16)), u16((40 + 5) | 5 << 12)},
        // f1 H-flipped at x 100 lands at 84.
        {A0(1, 50), u16(A1(0, 84) | 0x1000), u16((40 + 2) | 1 << 10 | 4 << 12)},
        {A0(1, -7), A1(0, 239), u16((40 + 2) | 1 << 10 | 4 << 12)},
    };
    const u32 n = sizeof oam / sizeof oam[0];
    for (u32 i = 0; i < n; i++) {
        EXPECT_EQ(Oam(i, 0), oam[i].a0) << "OAM " << i;
        EXPECT_EQ(Oam(i, 1), oam[i].a1) << "OAM " << i;
        EXPECT_EQ(Oam(i, 2), oam[i].a2) << "OAM " << i;
    }
    // 0x200 in the first attribute hides an OAM entry. The build has to write it to the whole
    // unused tail, or sprites of an earlier frame would stay on screen.
    for (u32 i = n; i < 128; i++) ASSERT_EQ(Oam(i, 0), 0x200) << "OAM " << i;
    EXPECT_EQ(gSpriteWork->entryCount, 0);
    // The allocated slot streamed f2's pieces one after another.
    FlushDma3Queue();
    EXPECT_EQ(memcmp(At(OBJ_VRAM0 + 48 * 32), At(gfx), 17 * 32), 0);
}

TEST_F(SpriteTest, UnsortedEntriesComeFirstAndSortingIsByPriority) {
    const u32 f = cart.Halfwords({1, A0(0, 0), A1(0, 0), A2(0, 0, 0)});
    const u32 gfx = cart.Pattern(32, 0);
    cart.Load();
    ObjTiles* t = LoadObjTiles(At(gfx), 32);
    ObjPalette* p = AllocObjPalette(32);
    // Both come out at entries 0 and 1 in call order, 7 before 3, since these draws have no
    // priority to sort by.
    const u16 unsortedX[] = {7, 3};
    for (u16 x : unsortedX) ASSERT_EQ(DrawSpriteUnsorted(s16(x), 0, Frame(f), t, p, 0), 1);
    const u16 priorities[] = {9, 2, 7, 2, 0, 5, 11, 1, 3, 8, 6, 4, 10, 2};
    // Each priority is encoded in the x position, so it can be read back from OAM: priority 11 is
    // drawn at 130, and (130 - 20) / 10 gives 11 again. Priority 2 occurs three times, so the
    // check below allows equal neighbours.
    for (u16 pr : priorities) ASSERT_EQ(DrawSprite(s16(pr * 10 + 20), 0, Frame(f), t, p, nullptr, 0, pr), 1);
    SortSprites();
    UpdateSpriteOam();
    EXPECT_EQ(Oam(0, 1) & 0x1FF, 7);
    EXPECT_EQ(Oam(1, 1) & 0x1FF, 3);
    s32 last = -1;
    for (u32 i = 2; i < 2 + sizeof priorities / 2; i++) {
        const s32 pr = ((Oam(i, 1) & 0x1FF) - 20) / 10;
        EXPECT_GE(pr, last) << "OAM " << i;
        last = pr;
    }
}

TEST_F(SpriteTest, CapacitiesOfEntriesAndOam) {
    // Two pieces per frame: 128 entries would need 256 OAM entries.
    const u32 f = cart.Halfwords({2, A0(0, 0), A1(0, 0), A2(0, 0, 0), A0(0, 8), A1(0, 8), A2(0, 0, 0)});
    const u32 gfx = cart.Pattern(32, 0);
    cart.Load();
    ObjTiles* t = LoadObjTiles(At(gfx), 32);
    ObjPalette* p = AllocObjPalette(32);
    // The bytes right behind OAM are saved so that a build running past entry 127 is noticed.
    u8 after[8];
    memcpy(after, At<u8>(OAM_START + OAM_SIZE), sizeof after);
    for (int i = 0; i < 128; i++) ASSERT_EQ(DrawSprite(s16(i), 20, Frame(f), t, p, nullptr, 0, 0), 1);
    // Sorted and unsorted draws share the same 128 entries, so both are refused once they are
    // full.
    EXPECT_EQ(DrawSprite(0, 0, Frame(f), t, p, nullptr, 0, 0), 0);
    EXPECT_EQ(DrawSpriteUnsorted(0, 0, Frame(f), t, p, 0), 0);
    UpdateSpriteOam();
    // The first 64 queued entries already fill OAM with two pieces each. Entry 127 is the second
    // piece of the 64th, at y 20 + 8 = 28, and the other 64 are dropped.
    EXPECT_EQ(Oam(127, 0), A0(0, 28));
    EXPECT_EQ(memcmp(after, At<u8>(OAM_START + OAM_SIZE), sizeof after), 0);

    // These follow the build because it empties the queue: a 0 now means the null argument was
    // refused and not that the queue was full.
    EXPECT_EQ(DrawSprite(0, 0, Frame(f), nullptr, p, nullptr, 0, 0), 0);
    EXPECT_EQ(DrawSprite(0, 0, Frame(f), t, nullptr, nullptr, 0, 0), 0);
    EXPECT_EQ(DrawSprite(0, 0, nullptr, t, p, nullptr, 0, 0), 0);
}

TEST_F(SpriteTest, PausedBuildLeavesOamAndLetsEntriesAccumulate) {
    const u32 f = cart.Halfwords({1, A0(0, 0), A1(0, 0), A2(0, 0, 0)});
    cart.Load();
    ObjTiles* t = LoadObjTiles(At(f), 32);
    ObjPalette* p = AllocObjPalette(32);
    DrawSprite(10, 10, Frame(f), t, p, nullptr, 0, 0);
    UpdateSpriteOam();
    SetSpriteOamUpdatesPaused(1);
    // While the build is paused this entry stays queued and OAM still shows the sprite at x 10.
    // Resuming draws it at x 50, so drawing through a long pause would use up the 128 entries.
    DrawSprite(50, 50, Frame(f), t, p, nullptr, 0, 0);
    UpdateSpriteOam();
    EXPECT_EQ(Oam(0, 1) & 0x1FF, 10);
    EXPECT_EQ(Oam(1, 0), 0x200);
    EXPECT_EQ(gSpriteWork->entryCount, 1);
    SetSpriteOamUpdatesPaused(0);
    UpdateSpriteOam();
    EXPECT_EQ(Oam(0, 1) & 0x1FF, 50);
}

TEST_F(SpriteTest, MosaicAndBlendBits) {
    const u32 f = cart.Halfwords({1, A0(0, 0), A1(0, 0), A2(0, 0, 0)});
    cart.Load();
    ObjTiles* t = LoadObjTiles(At(f), 32);
    ObjPalette* p = AllocObjPalette(32);
    SetSpriteMosaicEnabled(1);
    DrawSprite(0, 0, Frame(f), t, p, nullptr, SPRITE_FLAG_BLEND, 0);
    DrawSprite(0, 0, Frame(f), t, p, nullptr, SPRITE_FLAG_NO_MOSAIC, 1);
    UpdateSpriteOam();
    // 0x1400 is the mosaic bit 0x1000 plus the semi-transparent mode 0x400. The second sprite opts
    // out of the global mosaic switch with its own flag and gets neither.
    EXPECT_EQ(Oam(0, 0), 0x1400);
    EXPECT_EQ(Oam(1, 0), 0x0000);
    SetObjMosaicSize(3, 5);
    // Sprite mosaic uses the upper byte of the register, horizontal size in the low nibble and
    // vertical in the high one, giving 0x53.
    EXPECT_EQ(gMosaic, 0x5300);
}

TEST_F(SpriteTest, FrameSlotsStreamOnlyOnChange) {
    const u32 f1 = cart.Halfwords({2, A0(0, 0), A1(1, 0), A2(3, 0, 0), A0(0, 0), A1(0, 0), A2(1, 0, 0)});
    const u32 f2 = cart.Halfwords({1, A0(0, 0), A1(0, 0), A2(7, 0, 0)});
    const u32 gfx = cart.Pattern(16 * 32, 0x80);
    cart.Load();
    // Sized for f1: 4 tiles for its 16x16 piece and 1 for its 8x8 piece. Unlike other slots it
    // starts with no graphics, and drawing from it fails until UpdateSpriteFrameTiles has been
    // called.
    ObjTiles* t = AllocSpriteFrameTiles(5 * 32);
    ObjPalette* p = AllocObjPalette(32);
    EXPECT_EQ(DrawSprite(0, 0, Frame(f1), t, p, nullptr, 0, 0), 0);  // no graphics yet
    // One copy is queued per piece. Repeating the same frame returns 0 and queues nothing, so
    // callers can call this every frame at no transfer cost.
    EXPECT_EQ(UpdateSpriteFrameTiles(t, Frame(f1), At(gfx)), 1);
    EXPECT_EQ(gDma3Requests->requestCount, 2);
    EXPECT_EQ(UpdateSpriteFrameTiles(t, Frame(f1), At(gfx)), 0);
    EXPECT_EQ(gDma3Requests->requestCount, 2);
    FlushDma3Queue();
    // Pieces are packed in order from the slot's start whatever their source tile: source tiles
    // 3-6 go to slot tiles 0-3, and source tile 1 goes to slot tile 4.
    EXPECT_EQ(memcmp(At(OBJ_VRAM0), At(gfx + 3 * 32), 4 * 32), 0);
    EXPECT_EQ(memcmp(At(OBJ_VRAM0 + 4 * 32), At(gfx + 32), 32), 0);
    // The frame case draws the slot's frame whatever frame is passed.
    EXPECT_EQ(DrawSprite(0, 0, Frame(f2), t, p, nullptr, 0, 0), 1);
    EXPECT_EQ(gSpriteWork->entries[0].sprite.get(), Frame(f1));
    EXPECT_EQ(UpdateSpriteFrameTiles(t, Frame(f2), At(gfx)), 1);
    EXPECT_EQ(UpdateSpriteFrameTiles(t, nullptr, At(gfx)), 0);
}

TEST_F(SpriteTest, MalformedFramesWriteNothingOutsideTheirSlots) {
    const u32 huge = cart.Halfwords({0xFFFF, A0(0, 0), A1(0, 0), A2(0, 0, 0)});
    // Three 32x32 pieces need 48 tiles; the slot holds 20.
    const u32 greedy = cart.Halfwords(
        {3, A0(0, 0), A1(2, 0), A2(0, 0, 0), A0(0, 0), A1(2, 0), A2(0, 0, 0), A0(0, 0), A1(2, 0), A2(0, 0, 0)});
    const u32 gfx = cart.Pattern(48 * 32, 1);
    cart.Load();
    ObjTiles* t = AllocObjTiles(20 * 32, At(gfx));
    ObjTiles* next = AllocObjTiles(32, At(gfx));
    ObjPalette* p = AllocObjPalette(32);
    ASSERT_EQ(next->index, 20);
    // A piece count of 0xFFFF cannot be real, so the frame is treated as having no tiles, yet the
    // draw is still accepted.
    EXPECT_EQ(DrawSprite(0, 0, Frame(huge), t, p, nullptr, 0, 0), 1);
    EXPECT_EQ(DrawSprite(0, 0, Frame(greedy), t, p, nullptr, 0, 0), 1);
    FlushDma3Queue();
    EXPECT_EQ(memcmp(At(OBJ_VRAM0), At(gfx), 16 * 32), 0);
    // Streaming stops at the first piece that does not fit: the first takes tiles 0-15, the second
    // would need 16-31 of a 20-tile slot. Tile 16 therefore stays empty, as does tile 20, which
    // belongs to the neighbouring slot.
    EXPECT_EQ(*At<u32>(OBJ_VRAM0 + 16 * 32), 0u);
    EXPECT_EQ(*At<u32>(OBJ_VRAM0 + 20 * 32), 0u);
    UpdateSpriteOam();
    EXPECT_EQ(GetSpriteTileBytes(Frame(huge)), 0u);
}

TEST_F(SpriteTest, FrameGeometry) {
    struct Case {
        u16 shape, size;
        s32 w, h;
    };
    // The last case is shape 3, which the hardware does not define. It must yield 0x0 and no
    // tiles, not an index past the size table.
    const Case cases[] = {{0, 0, 8, 8},  {0, 3, 64, 64}, {1, 0, 16, 8}, {1, 3, 64, 32},
                          {2, 1, 8, 32}, {2, 2, 16, 32}, {3, 1, 0, 0}};
    for (const Case& c : cases) {
        s32 w, h;
        GetObjSize(u16(c.shape << 14), u16(c.size << 14), &w, &h);
        EXPECT_EQ(w, c.w) << c.shape << "/" << c.size;
        EXPECT_EQ(h, c.h) << c.shape << "/" << c.size;
        EXPECT_EQ(GetObjTileCount(u16(c.shape << 14), u16(c.size << 14)), u32(c.w / 8 * (c.h / 8)));
    }
    const u32 f = cart.Halfwords({2, A0(0, -10), A1(1, -20), A2(0, 0, 0), A0(1, 5), A1(0, 30), A2(0, 0, 0)});
    const u32 g = cart.Halfwords({1, A0(0, 0), A1(0, 0), A2(0, 0, 0)});
    cart.Load();
    EXPECT_EQ(GetSpriteTileBytes(Frame(f)), 6u * 32);
    const u16* frames[] = {Frame(g), Frame(f)};
    EXPECT_EQ(GetMaxSpriteTileBytes(frames, 2), 6u * 32);
    // The right edge of the pieces is 30 + 16 = 46, so x -46 is outside and x -45 still shows one
    // column. At the other side the left piece decides: 260 - 20 = 240 is outside. Vertically, the
    // top at -10 leaves the screen at y 170.
    struct Pos {
        s32 x, y;
        u8 outside;
    };
    // Pieces: 16x16 at (-20, -10) and 16x8 at (30, 5).
    for (Pos pos : {Pos{0, 0, 0}, Pos{-46, 0, 1}, Pos{-45, 0, 0}, Pos{259, 0, 0}, Pos{260, 0, 1}, Pos{20, 169, 0},
                    Pos{20, 170, 1}})
        EXPECT_EQ(IsSpriteOutsideScreen(Frame(f), pos.x, pos.y), pos.outside) << pos.x << "," << pos.y;
    // The third argument reaches upwards and the last one to the right. This test is one pixel
    // more lenient than the one for frames: a rectangle whose edge just touches 0 (-10 + 10) or
    // 160 (170 - 10) still counts as inside.
    EXPECT_EQ(IsRectOutsideScreen(-10, 50, 4, 4, 4, 10), 0);
    EXPECT_EQ(IsRectOutsideScreen(-10, 50, 4, 4, 4, 9), 1);
    EXPECT_EQ(IsRectOutsideScreen(100, 170, 10, 4, 4, 4), 0);
    EXPECT_EQ(IsRectOutsideScreen(100, 170, 9, 4, 4, 4), 1);
}

TEST_F(SpriteTest, ResetFreesSlotsAndTurnsSpritesOn) {
    ASSERT_NE(AllocObjTiles(1024 * 32, nullptr), nullptr);
    ASSERT_NE(AllocObjPalette(16 * 32), nullptr);
    // A narrowed range would make the final check for 1024 tiles fail, so that check also covers
    // the reset of the range.
    SetObjTileRange(10, 10);
    gDispCnt = 0x40;
    gMosaic = 0x5555;
    SpriteReset();
    EXPECT_EQ(gDispCnt, 0x1040);
    // Only the sprite half of the mosaic register is cleared; the low byte belongs to the
    // backgrounds. In the same way the display control keeps its 0x40 and only gains the sprite
    // enable bit 0x1000.
    EXPECT_EQ(gMosaic, 0x0055);
    EXPECT_EQ(CanAllocObjTiles(1024), 1);
    EXPECT_EQ(CanAllocObjPalette(16), 1);
}

}  // namespace
