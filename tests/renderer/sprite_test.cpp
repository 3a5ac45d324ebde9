// Sprites of the picture renderer.
#include "renderer_fixture.h"

namespace {

// Sprite palette 0: colour 1 red, 2 green, 3 blue; object VRAM tiles filled
// by the tests. The backdrop is black.
class PpuSpriteTest : public PpuTest {
protected:
    void SetUp() override {
        PpuTest::SetUp();
        Ready();
    }
    static void Ready() {
        Pal(256 + 1, 0x001F);
        Pal(256 + 2, 0x03E0);
        Pal(256 + 3, 0x7C00);
        Reg(REG_OFFSET_DISPCNT, 0x1040);  // objects on, 1D mapping
    }
    static void ObjTile(int tile, int index) { SolidTile4(0x10000, tile, index); }
    static bool Drawn(int gx, int gy) { return Px(gx, gy) != 0xFF000000u; }
};

TEST_F(PpuSpriteTest, BottomWrapDependsOnTheViewHeight) {
    for (int t = 0; t < 64; t++) ObjTile(t, 1);
    Obj(0, 200, 100 | 3 << 14, 0);  // 64x64
    PortPpuRenderFrame();
    EXPECT_TRUE(Drawn(100, 0));  // lines -56..7
    EXPECT_TRUE(Drawn(100, 7));
    EXPECT_FALSE(Drawn(100, 8));

    Canvas(240, 480, 1);  // view lines -160..319: y 200 is on the canvas
    Ready();
    for (int t = 0; t < 64; t++) ObjTile(t, 1);
    Obj(0, 200, 100 | 3 << 14, 0);
    PortPpuRenderFrame();
    EXPECT_FALSE(Drawn(100, 7));
    EXPECT_FALSE(Drawn(100, 199));
    EXPECT_TRUE(Drawn(100, 200));
    EXPECT_TRUE(Drawn(100, 263));
}

TEST_F(PpuSpriteTest, FullPositionIsUsedWhileOamAgrees) {
    Canvas(640, 160, 1);  // x -200..439
    Ready();
    ObjTile(1, 2);
    int x = -150;
    Obj(0, 10, uint16_t(x & 0x1FF), 1);
    PortOamSetPosition(0, x, 10);
    PortPpuRenderFrame();
    EXPECT_TRUE(Drawn(-150, 10));
    // x & 0x1FF = 362 lies inside this wide view, so OAM alone would put it there.
    EXPECT_FALSE(Drawn(362, 10));

    Obj(0, 10, 20, 1);  // rewritten directly: back to the 9-bit position
    PortPpuRenderFrame();
    EXPECT_FALSE(Drawn(-150, 10));
    EXPECT_TRUE(Drawn(20, 10));
}

TEST_F(PpuSpriteTest, TileNumbersWrapWithinObjectVram) {
    ObjTile(1023, 1);
    ObjTile(0, 3);             // tile 1024 wraps to tile 0
    Obj(0, 0, 1 << 14, 1023);  // 16x16, 1D: tiles 1023, 1024, ...
    PortPpuRenderFrame();
    EXPECT_EQ(C15(Px(0, 0)), 0x001F);
    EXPECT_EQ(C15(Px(8, 0)), 0x7C00);
}

TEST_F(PpuSpriteTest, BitmapModesDrawOnlyTilesFrom512) {
    ObjTile(100, 1);
    ObjTile(600, 2);
    Obj(0, 0, 0, 100);
    Obj(1, 0, 16, 600);
    for (uint16_t mode : {3, 4, 5}) {
        Reg(REG_OFFSET_DISPCNT, uint16_t(0x1040 | mode));
        PortPpuRenderFrame();
        EXPECT_FALSE(Drawn(0, 0)) << mode;
        EXPECT_TRUE(Drawn(16, 0)) << mode;
    }
}

TEST_F(PpuSpriteTest, TwoDimensional256ColourIgnoresTheBaseTilesLowBit) {
    memset(GBA_PTR(uint8_t, VRAM_START + 0x10000 + 4 * 32), 1, 64);  // 8bpp tile at 4
    memset(GBA_PTR(uint8_t, VRAM_START + 0x10000 + 5 * 32), 2, 64);  // would start at 5
    Reg(REG_OFFSET_DISPCNT, 0x1000);
    Obj(0, 0x2000, 0, 5);
    PortPpuRenderFrame();
    EXPECT_EQ(C15(Px(0, 0)), 0x001F);
}

TEST_F(PpuSpriteTest, DoubleSizeAffineIsCentredInItsBox) {
    ObjTile(0, 1);
    uint16_t* oam = GBA_PTR(uint16_t, OAM_START);
    oam[3] = 0x100;  // group 0: identity
    oam[7] = 0;
    oam[11] = 0;
    oam[15] = 0x100;
    Obj(0, 0x0300 | 20, 20, 0);  // 8x8 in a 16x16 box at (20,20)
    PortPpuRenderFrame();
    EXPECT_FALSE(Drawn(23, 24));
    EXPECT_TRUE(Drawn(24, 24));
    EXPECT_TRUE(Drawn(31, 31));
    EXPECT_FALSE(Drawn(32, 31));
    EXPECT_FALSE(Drawn(24, 32));
}

}  // namespace
