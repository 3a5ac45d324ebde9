// Windows, colour effects and composition of the picture renderer.
#include <vector>

#include "renderer_fixture.h"

namespace {

using PpuComposeTest = PpuTest;

TEST_F(PpuComposeTest, EffectFormulasClampPerChannel) {
    struct Case {
        const char* what;
        uint16_t got, want;
    };
    const Case cases[] = {
        {"white on white at 16+16", Blend(0x7FFF, 0x7FFF, 16, 16), 0x7FFF},
        {"half and half", Blend(0x001F, 0x7C00, 8, 8), 0x3C0F},
        {"red 31*8+10*4", Blend(0x001F, 0x000A, 8, 4), 0x0012},
        {"one channel over 31 only", Blend(0x03FF, 0x03E0, 16, 16), 0x03FF},
        {"brighten 16 is white", Brighten(0x1234, 16), 0x7FFF},
        {"brighten 8", Brighten(0x0000, 8), 0x3DEF},
        {"darken 16 is black", Darken(0x7FFF, 16), 0x0000},
        {"darken 4", Darken(0x7FFF, 4), 0x6318},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

// Window 0 lets colour effects through and BLDCNT brightens the backdrop to
// white at 16, so white marks the columns and rows inside the window.
class PpuWindowSpanTest : public PpuTest {
protected:
    void Window0(uint16_t h, uint16_t v) {
        Canvas(400, 240, 1);  // GBA x -80..319, y -40..199
        Reg(REG_OFFSET_DISPCNT, 0x2000);
        Reg(REG_OFFSET_WIN0H, h);
        Reg(REG_OFFSET_WIN0V, v);
        Reg(REG_OFFSET_WININ, 0x20);
        Reg(REG_OFFSET_WINOUT, 0);
        Reg(REG_OFFSET_BLDCNT, 0x20 | 2 << 6);
        Reg(REG_OFFSET_BLDY, 31);  // above 16 acts as 16
        PortPpuRenderFrame();
    }
    static bool In(int gx, int gy) { return Px(gx, gy) == 0xFFFFFFFFu; }
};

TEST_F(PpuWindowSpanTest, HorizontalSpansOnAWideCanvas) {
    struct Case {
        uint16_t h;
        std::vector<int> inside, outside;
    };
    const Case cases[] = {
        {0x00F0, {-80, 0, 239, 319}, {}},               // 0..240 spans the whole canvas
        {0x0080, {0, 127}, {-1, 128, 300, -80}},        // from 0, ending early: no margin
        {0x40F0, {64, 239}, {63, 240, 319, -80}},       // to 240 from 64: no margin
        {0xC840, {200, 319, -80, 63}, {64, 199, 100}},  // wrapped: to the canvas edges
        {0x40FF, {64, 239}, {240, 300, 63, -80}},       // X2 past 240 acts as 240
    };
    for (const Case& c : cases) {
        Window0(c.h, 0x00A0);
        for (int x : c.inside) {
            EXPECT_TRUE(In(x, 50)) << std::hex << c.h << std::dec << " x " << x;
        }
        for (int x : c.outside) {
            EXPECT_FALSE(In(x, 50)) << std::hex << c.h << std::dec << " x " << x;
        }
    }
}

TEST_F(PpuWindowSpanTest, VerticalSpanFromTopToBottomCoversTheMargins) {
    Window0(0x00F0, 0x00A0);
    EXPECT_TRUE(In(0, -40));
    EXPECT_TRUE(In(0, 199));
    Window0(0x00F0, 0x1090);  // 16..144
    EXPECT_FALSE(In(0, 15));
    EXPECT_TRUE(In(0, 16));
    EXPECT_TRUE(In(0, 143));
    EXPECT_FALSE(In(0, 144));
    EXPECT_FALSE(In(0, 199));
}

TEST_F(PpuComposeTest, Window0WinsOverWindow1AndTheObjectWindow) {
    // BG0 solid colour 1; each window region shows BG0 or not.
    Pal(0, 0x0000);
    Pal(1, 0x7FFF);
    SolidTile4(0, 1, 1);
    uint16_t* map = GBA_PTR(uint16_t, VRAM_START + 0x800);
    for (int i = 0; i < 1024; i++) map[i] = 1;
    Reg(REG_OFFSET_BG0CNT, 1 << 8);
    // An object-window sprite 16x16 at (0,0) with an opaque tile.
    SolidTile4(0x10000, 0, 1);
    SolidTile4(0x10000, 1, 1);
    SolidTile4(0x10000, 32, 1);
    SolidTile4(0x10000, 33, 1);
    Obj(0, 0x0800, 0x4000, 0);
    Reg(REG_OFFSET_DISPCNT, 0xF100 | 0x1000);
    Reg(REG_OFFSET_WIN0H, 0x0004);  // x 0..3
    Reg(REG_OFFSET_WIN1H, 0x0008);  // x 0..7
    Reg(REG_OFFSET_WIN0V, 0x00A0);
    Reg(REG_OFFSET_WIN1V, 0x00A0);
    Reg(REG_OFFSET_WININ, 0x0001 | 0x0000 << 8);   // window 0 shows BG0, window 1 hides it
    Reg(REG_OFFSET_WINOUT, 0x0000 | 0x0001 << 8);  // outside hides, object window shows
    PortPpuRenderFrame();
    EXPECT_EQ(Px(0, 0), 0xFFFFFFFFu);   // window 0
    EXPECT_EQ(Px(5, 0), 0xFF000000u);   // window 1 over the object window
    EXPECT_EQ(Px(10, 0), 0xFFFFFFFFu);  // object window
    EXPECT_EQ(Px(20, 0), 0xFF000000u);  // outside
}

TEST_F(PpuComposeTest, CoefficientsAbove16ActAs16) {
    Pal(0, 0x7FFF);
    Reg(REG_OFFSET_BLDCNT, 0x20 | 3 << 6);  // darken the backdrop
    Reg(REG_OFFSET_BLDY, 17);
    PortPpuRenderFrame();
    EXPECT_EQ(Px(0, 0), 0xFF000000u);
    // Alpha: the backdrop as first and second target blends with itself.
    Pal(0, 0x001F);
    Reg(REG_OFFSET_BLDCNT, 0x20 | 1 << 6 | 0x2000);
    Reg(REG_OFFSET_BLDALPHA, 0x1F | 0x1F << 8);
    PortPpuRenderFrame();
    EXPECT_EQ(C15(Px(0, 0)), 0x001F);  // 31*16+31*16 clamps to 31
    Reg(REG_OFFSET_BLDALPHA, 8 | 4 << 8);
    PortPpuRenderFrame();
    EXPECT_EQ(C15(Px(0, 0)), 23);  // (31*8 + 31*4) >> 4
}

// A line of a background that is clear all through takes no part: the layer
// behind it is in front and a semi-transparent sprite blends with that; on
// the next tile row the same background shows and blends.
TEST_F(PpuComposeTest, ClearBackgroundLineTakesNoPart) {
    for (int wide : {1, 0}) {
        Canvas(320, 180, wide);
        Pal(1, 0x001F);
        Pal(2, 0x03E0);
        Pal(256 + 3, 0x7C00);
        SolidTile4(0, 1, 1);
        SolidTile4(0, 2, 2);
        SolidTile4(0x10000, 1, 3);
        uint16_t* front = GBA_PTR(uint16_t, VRAM_START + 0x800);
        uint16_t* back = GBA_PTR(uint16_t, VRAM_START + 0x1000);
        front[32] = 1;  // tile row 1, column 0; the rest is the empty tile 0
        for (int i = 0; i < 1024; i++) back[i] = 2;
        Obj(0, 1 << 10, 16, 1);  // semi-transparent, at (16, 0)
        Reg(REG_OFFSET_BG0CNT, 1 << 8);
        Reg(REG_OFFSET_BG1CNT, 1 | 2 << 8);
        Reg(REG_OFFSET_DISPCNT, 0x1300);
        Reg(REG_OFFSET_BLDCNT, 0x01 | 1 << 6 | 0x0200);  // BG0 over BG1
        Reg(REG_OFFSET_BLDALPHA, 8 | 8 << 8);
        PortPpuRenderFrame();
        EXPECT_EQ(C15(Px(0, 0)), 0x03E0) << wide;
        EXPECT_EQ(C15(Px(16, 0)), Blend(0x7C00, 0x03E0, 8, 8)) << wide;
        EXPECT_EQ(C15(Px(0, 8)), Blend(0x001F, 0x03E0, 8, 8)) << wide;
        EXPECT_EQ(C15(Px(8, 8)), 0x03E0) << wide;
        if (!wide) {
            EXPECT_EQ(C15(Px(16, 0, gPortMenuBackground)), 0x03E0);  // the line without sprites
        }
    }
}

// BG0 (colour 1) and a 8x8 sprite (colour 2) at (0,0), both priority p.
class PpuPriorityTest : public PpuTest {
protected:
    void SetUp() override {
        PpuTest::SetUp();
        Pal(1, 0x001F);
        Pal(256 + 2, 0x03E0);
        Pal(256 + 3, 0x7C00);
        SolidTile4(0, 1, 1);
        uint16_t* map = GBA_PTR(uint16_t, VRAM_START + 0x800);
        for (int i = 0; i < 1024; i++) map[i] = 1;
        SolidTile4(0x10000, 1, 2);
        SolidTile4(0x10000, 2, 3);
        Reg(REG_OFFSET_DISPCNT, 0x1100);
    }
};

TEST_F(PpuPriorityTest, SpriteOfEqualPriorityIsInFrontOfTheBackground) {
    for (int p = 0; p < 4; p++) {
        Reg(REG_OFFSET_BG0CNT, uint16_t(p | 1 << 8));
        Obj(0, 0, 0, uint16_t(1 | p << 10));
        PortPpuRenderFrame();
        EXPECT_EQ(C15(Px(0, 0)), 0x03E0) << p;
        EXPECT_EQ(C15(Px(8, 0)), 0x001F) << p;
        // The menu background is the same line without sprites.
        EXPECT_EQ(C15(Px(0, 0, gPortMenuBackground)), 0x001F) << p;
    }
    Obj(0, 0, 0, uint16_t(1 | 1 << 10));
    Reg(REG_OFFSET_BG0CNT, uint16_t(0 | 1 << 8));
    PortPpuRenderFrame();
    EXPECT_EQ(C15(Px(0, 0)), 0x001F);  // a lower priority value wins
}

TEST_F(PpuPriorityTest, EqualPrioritySpritesShowTheLowerSlot) {
    Reg(REG_OFFSET_DISPCNT, 0x1000);
    Obj(0, 0, 4, 1);  // slot 0 at x 4
    Obj(1, 0, 0, 2);  // slot 1 at x 0
    PortPpuRenderFrame();
    EXPECT_EQ(C15(Px(0, 0)), 0x7C00);
    EXPECT_EQ(C15(Px(4, 0)), 0x03E0);
    EXPECT_EQ(C15(Px(8, 0)), 0x03E0);
}

}  // namespace
