// Menu header and tab sources: the header's slice, its mirror left of where
// it starts, released resources, the tab pixels and the fade.
#include "renderer_fixture.h"
#include "sprite.h"

namespace {

struct MenuHeaderTest : PpuTest {
    static constexpr uint32_t kTiles = 0x0203C000, kPalette = 0x0203C040, kFrame = 0x0203C080;
    ObjTiles* tiles = GBA_PTR(ObjTiles, kTiles);
    ObjPalette* palette = GBA_PTR(ObjPalette, kPalette);
    uint16_t* frame = GBA_PTR(uint16_t, kFrame);

    // Two 32x16 objects side by side, tiles laid out one after another:
    // the left one alternates colours 1 and 2 by row, the right one is
    // colour 3 above colour 4.
    void SetUp() override {
        PpuTest::SetUp();
        Build();
    }
    void Build() {
        memset(tiles, 0, sizeof *tiles);
        memset(palette, 0, sizeof *palette);
        tiles->allocated = 1;
        tiles->self = tiles;
        palette->self = palette;
        const uint16_t f[] = {2, 0x4000, 0x8000, 0, 0x4000, 0x8000 | 32, 0};
        memcpy(frame, f, sizeof f);
        uint8_t* obj = GBA_PTR(uint8_t, VRAM_START + 0x10000);
        for (int t = 0; t < 16; t++)
            for (int row = 0; row < 8; row++) {
                int ty = (t / 4 % 2) * 8 + row;
                int index = t < 8 ? 1 + (ty & 1) : (ty < 8 ? 3 : 4);
                memset(obj + t * 32 + row * 4, index * 0x11, 4);
            }
        for (int i = 1; i <= 4; i++) Pal(256 + i, uint16_t(0x1111 * i));
        Reg(REG_OFFSET_DISPCNT, 0x1040);
        PortMenuHeaderSource(frame, tiles, palette);
        PortMenuLatch();
    }
    static uint32_t ObjC(int i) { return sColorLut[PlttBase()[256 + i] & 0x7FFF]; }
};

TEST_F(MenuHeaderTest, SliceIsTheCalmestFullColumnPair) {
    PortPpuRenderFrame();
    for (int phase : {0, 1})
        for (int y = 0; y < 32; y++) {
            int expected = y < 8 ? 0x3333 : y < 16 ? 0x4444 : -1;
            EXPECT_EQ(HeaderBandColor(y, phase), expected) << y;
        }
    EXPECT_EQ(HeaderBandColor(32, 0), -1);
    gPortScreen.wide = 1;
    EXPECT_EQ(PortMenuHeaderPixel(3, 0), ObjC(3));
    EXPECT_EQ(PortMenuHeaderPixel(20, 0), 0u);
}

TEST_F(MenuHeaderTest, HeaderOnAFrameThatIsNotWideMustMatchThePicture) {
    Canvas(480, 270, 0);
    Build();
    PortPpuRenderFrame();
    EXPECT_EQ(PortMenuHeaderPixel(3, 0), 0u);  // the picture's first column is black
    for (int j = 0; j < 16; j++) gPortFrame[size_t(55 + j) * 480 + 120] = ObjC(j < 8 ? 3 : 4);
    PortPpuRenderFrame();
    for (int j = 0; j < 16; j++) gPortFrame[size_t(55 + j) * 480 + 120] = ObjC(j < 8 ? 3 : 4);
    EXPECT_EQ(PortMenuHeaderPixel(3, 0), ObjC(3));
}

TEST_F(MenuHeaderTest, LeftOfTheHeaderItsStartIsMirrored) {
    PortMenuHeaderAt(-4);
    PortMenuLatch();
    PortPpuRenderFrame();
    // d = 0..3 lie left of the header's start: columns 3..0 of the left object.
    EXPECT_EQ(PortMenuHeaderPixelAt(1, 0), ObjC(2));
    EXPECT_EQ(PortMenuHeaderPixelAt(2, 3), ObjC(1));
    EXPECT_EQ(PortMenuHeaderPixelAt(2, 4), ObjC(3));  // from there on the slice
    EXPECT_EQ(PortMenuHeaderPixelAt(10, 9), ObjC(4));
}

TEST_F(MenuHeaderTest, ReleasedResourcesKeepTheLastSliceOfTheSameFrame) {
    PortMenuHeaderAt(-4);
    PortMenuLatch();
    PortPpuRenderFrame();
    EXPECT_EQ(HeaderBandColor(3, 0), 0x3333);
    tiles->self = nullptr;
    PortPpuRenderFrame();
    EXPECT_EQ(HeaderBandColor(3, 0), 0x3333);
    EXPECT_EQ(PortMenuHeaderPixelAt(1, 0), 0u);  // the header itself yields nothing
    // Another frame pointer with released resources: no slice at all.
    PortMenuHeaderSource(frame + 8, tiles, palette);
    PortMenuLatch();
    PortPpuRenderFrame();
    EXPECT_EQ(HeaderBandColor(3, 0), -1);
}

TEST_F(MenuHeaderTest, EmptyAndOversizedFramesShowNothing) {
    for (uint16_t count : {0, 129}) {
        frame[0] = count;
        PortMenuHeaderSource(frame + 8, tiles, palette);  // a fresh key each time
        PortMenuHeaderSource(frame, tiles, palette);
        PortMenuLatch();
        PortPpuRenderFrame();
        for (int y : {0, 5, 12}) EXPECT_EQ(HeaderBandColor(y, 0), -1) << count;
    }
}

TEST_F(MenuHeaderTest, HeaderFadesWithTheSprites) {
    Reg(REG_OFFSET_BLDCNT, 0x00D0);  // darken, sprites first target
    Reg(REG_OFFSET_BLDY, 16);
    PortPpuRenderFrame();
    gPortScreen.wide = 1;
    EXPECT_EQ(PortMenuHeaderPixel(3, 0), 0xFF000000u);
    Reg(REG_OFFSET_BLDCNT, 0x00C0);  // sprites not a target
    EXPECT_EQ(PortMenuHeaderPixel(3, 0), ObjC(3));
}

TEST_F(MenuHeaderTest, TabPixelsFromASpriteOrABackground) {
    PortMenuTabSprite(frame, tiles, palette);
    PortMenuLatch();
    EXPECT_EQ(PortMenuTabPixel(16, 0, -1), ObjC(1));
    EXPECT_EQ(PortMenuTabPixel(17, 0, -1), ObjC(2));
    EXPECT_EQ(PortMenuTabPixel(40, 0, -1), 0u);
    // The right tab: BG2's map at pixel column 8, rows 16.. of its map.
    SolidTile4(0, 5, 6);
    Pal(6, 0x0123);
    GBA_PTR(uint16_t, VRAM_START + 10 * 0x800)[(16 >> 3) * 32 + 1] = 5;
    Reg(REG_OFFSET_BG2CNT, 10 << 8);
    PortPpuRenderFrame();  // the background palettes as the renderer reads them
    PortMenuTabBg(1, 2, 8, 8);
    PortMenuLatch();
    EXPECT_EQ(PortMenuTabPixel(24, 0, 1), sColorLut[0x0123]);  // map row 16
    EXPECT_EQ(PortMenuTabPixel(31, 0, 1), sColorLut[0x0123]);
    EXPECT_EQ(PortMenuTabPixel(15, 0, 1), 0u);   // above the tab rows
    EXPECT_EQ(PortMenuTabPixel(32, 0, 1), 0u);   // below them
    EXPECT_EQ(PortMenuTabPixel(16, 0, 1), 0u);   // map row 8: transparent
    EXPECT_EQ(PortMenuTabPixel(32, 0, -1), 0u);  // no left background
}

TEST_F(MenuHeaderTest, HeaderSpritesLeftOfTheCanvasEdgeTakeTheSlice) {
    Canvas(480, 270, 1);
    Build();
    Obj(0, 0x4000 | 4, 0x8000 | (uint16_t(-16) & 0x1FF), 8);  // the right object's tiles at x = -16
    PortOamSetPosition(0, -16, 4);
    PortOamTagsReset();
    sOamTag[0].header = 1;
    PortPpuRenderFrame();
    for (int gx = -16; gx < 0; gx++) EXPECT_EQ(C15(Px(gx, 4 + 2)), 0x3333) << gx;
    EXPECT_EQ(C15(Px(0, 4 + 12)), 0x4444);
}

}  // namespace
