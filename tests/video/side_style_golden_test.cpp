// The margins beside a fitted narrow scene on a 1920x1080 output, one golden
// picture per side style (SDL's software renderer, read back).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "golden_image.h"
#include "gba/io_reg.h"
#include "port/config.h"
#include "port/ppu.h"
#include "port/wideview.h"
#include "port/present_hooks.h"
#include "port/ui.h"
#include "ppu/ppu_internal.h"
#include "ppu/wideview_state.h"
#include "system/startup.h"
#include "ui/ui.h"
#include "video/present.h"
#include "video/present_side.h"
#include "video/present_side_rules.h"
#include "video/window.h"

namespace {

class SideStyleGolden : public testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_RENDER_DRIVER", "software", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        if (!PortRenderer()) PortVideoCreate(1920, 1080);
    }
    static void TearDownTestSuite() { unsetenv("SDL_RENDER_DRIVER"); }

    void TearDown() override {
        PortSideStyle(0);
        PortMenuPanelSide(-1);
        PortSceneNarrow(0);
        sSceneNarrow = 0;
        gPortConfig = saved;
        PortPpuSetResolution(240, 160);
    }

    // The settings and wide-view calls an earlier test may have left.
    void SetUp() override {
        PortConfigReset();
        // A fit that an earlier test's game marked is taken by one resolution
        // update; the canvas then starts at the handheld's size, as at start-up.
        PortVideoApplyConfig();
        // An earlier test's full-screen setting leaves the window at the
        // desktop's size.
        SDL_SetWindowSize(PortWindow(), 1920, 1080);
        PortVideoApplyConfig();
        PortPpuSetResolution(240, 160);
        PortUiForceClose();
        PortUiSkipPrompt(0);
        static uint32_t notice[256 * 14];
        while (PortUiDrawNotice(notice, 256, 14) > 0) {
        }
        gPpuForceWide = -1;
        for (int b = 0; b < 4; b++) {
            PortSetBgShiftX(b, 0);
            PortBgSplit(b, 0);
            PortBgSplitBands(b, 0);
            PortSetBgWorld(b, nullptr, 0, 0);
            PortScreenBg(b, 0);
        }
        PortLatchBgMaps(nullptr);
        PortSetBattleView(0);
        PortSetSpotlight(0);
        while (sScreenDepth > 0) PortScreenEnd();
        PortTakeScreenMark();
        gPortScreenLayer = 0;
        while (sHudDepth > 0) PortHudEnd();
        PortMenuHeaderSource(nullptr, nullptr, nullptr);
        PortOamTagsReset();
        // A frame presented first in every style replaces whatever an earlier
        // test left in the window and in the styles' cached strips; the edge
        // bands start without history, as in a fresh process.
        PortEdgeBandsForget();
        // A battle start covers the window with the picture for a while.
        PortCoverForget();
        Scene();
        PortPpuRenderFrame();
        for (int style = 0; style <= 11; style++) {
            PortSideStyle(style);
            PortPresent();
        }
        PortSideStyle(0);
    }
    PortConfig saved = gPortConfig;

    // A menu: a striped scenery on BG1 (priority 3), a header bar on lines
    // 0-7 and a 32-pixel panel frame on lines 40-63 of BG0.
    static void Scene() {
        memset(GBA_PTR(void, IO_START), 0, 0x58);
        memset(GBA_PTR(void, VRAM_START), 0, 0x10000);
        uint8_t* chr = GBA_PTR(uint8_t, VRAM_START);
        for (int py = 0; py < 8; py++)
            for (int px = 0; px < 8; px += 2)
                chr[32 + py * 4 + px / 2] = uint8_t((1 + (px + py * 3) % 6) | (1 + (px + 1 + py * 3) % 6) << 4);
        memset(chr + 2 * 32, 0x99, 32);
        memset(chr + 3 * 32, 0xAA, 32);
        uint16_t* pal = PlttBase();
        const uint16_t colours[] = {0x0842, 0x2D6B, 0x3DEF, 0x1CE7, 0x4E73, 0x2108, 0x0000, 0x0000, 0x7C1F, 0x03FF};
        for (int i = 0; i < 10; i++) pal[1 + i] = colours[i];
        pal[0] = 0x1400;
        uint16_t* scenery = GBA_PTR(uint16_t, VRAM_START + 8 * 0x800);
        uint16_t* bar = GBA_PTR(uint16_t, VRAM_START + 9 * 0x800);
        for (int i = 0; i < 1024; i++) scenery[i] = 1;
        for (int i = 0; i < 32; i++) bar[i] = 2;
        for (int j = 5; j < 8; j++)
            for (int i = 0; i < 4; i++) bar[j * 32 + i] = 3;
        REG_BGCNT(1) = 8 << 8 | 3;
        REG_BGCNT(0) = 9 << 8;
        REG_DISPCNT = 0x0300;
    }

    // Presents the scene with a side style and compares the window.
    static void Check(int style) {
        gPortConfig.viewMode = PORT_VIEW_AUTO;
        gPortConfig.narrowFit = 1;
        gPortConfig.filter = 0;
        gPortConfig.aspect = 0;
        gPortConfig.scanlines = 0;
        gPortConfig.vsync = 0;
        PortVideoApplyConfig();
        Scene();
        PortSceneNarrow(1);
        sSceneNarrow = 1;
        PortPpuRenderFrame();
        PortSideStyle(style);
        PortMenuPanelSide(-1);
        PortPresent();
        std::vector<uint32_t> px(1920 * 1080);
        ASSERT_EQ(SDL_RenderReadPixels(PortRenderer(), nullptr, SDL_PIXELFORMAT_XRGB8888, px.data(), 1920 * 4), 0);
        std::string path = std::string(VL_TEST_SOURCE_DIR) + "/video/golden/side_style_" + std::to_string(style) +
                           ".png";
        EXPECT_EQ(CompareWithGolden(path, px.data(), 1920, 1080), 0) << "style " << style;
        sOut = px;
    }
    static inline std::vector<uint32_t> sOut;
    static uint32_t Out(int x, int y) { return sOut[size_t(y) * 1920 + x] & 0xFFFFFF; }
};

TEST_F(SideStyleGolden, EveryStyle) {
    for (int style = 0; style <= 11; style++) Check(style);
}

// The reflection, kept from frame to frame, follows a changed picture: the
// margins (x < 150 and x >= 1770) show the new picture's reflection.
TEST_F(SideStyleGolden, ReflectionFollowsThePicture) {
    Check(SIDE_STYLE_PLAIN);
    const std::vector<uint32_t> before = sOut;
    uint16_t* pal = PlttBase();
    for (int i = 1; i <= 6; i++) pal[i] = uint16_t(0x7FFF - pal[i]);
    PortPpuRenderFrame();
    PortPresent();
    std::vector<uint32_t> px(1920 * 1080);
    ASSERT_EQ(SDL_RenderReadPixels(PortRenderer(), nullptr, SDL_PIXELFORMAT_XRGB8888, px.data(), 1920 * 4), 0);
    std::vector<uint32_t> want(320 * 180);
    PortReflectionPixels(PortCompositeBuffer(), gPortScreen.width, gPortScreen.originX, gPortScreen.originY, 240, 160,
                         1920, 1080, want.data());
    int wrong = 0, changed = 0;
    for (int y = 0; y < 1080; y++)
        for (int x = 0; x < 1920; x++) {
            if (x >= 150 && x < 1770) continue;
            const uint32_t got = px[size_t(y) * 1920 + x] & 0xFFFFFF;
            const uint32_t w = want[size_t(PortStretchSource(y, 180, 1080)) * 320 + PortStretchSource(x, 320, 1920)];
            if (got != (w & 0xFFFFFF) && wrong++ < 4)
                ADD_FAILURE() << x << "," << y << std::hex << ": " << got << " want " << w;
            changed += got != (before[size_t(y) * 1920 + x] & 0xFFFFFF);
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(changed, 150 * 1080);  // most of the margins changed
}

// The edge bands, filled beside the picture's rows, and the reflection,
// left out under them, follow the picture from frame to frame: without the
// header bar its lines' margins (window lines 0-53) show the reflection,
// with it again the golden picture.
TEST_F(SideStyleGolden, BandsAndReflectionFollowThePicture) {
    Check(SIDE_STYLE_BANDS);
    const std::vector<uint32_t> before = sOut;
    uint16_t* bar = GBA_PTR(uint16_t, VRAM_START + 9 * 0x800);
    for (int i = 0; i < 32; i++) bar[i] = 0;
    PortPpuRenderFrame();
    PortPresent();
    std::vector<uint32_t> px(1920 * 1080);
    ASSERT_EQ(SDL_RenderReadPixels(PortRenderer(), nullptr, SDL_PIXELFORMAT_XRGB8888, px.data(), 1920 * 4), 0);
    std::vector<uint32_t> want(320 * 180);
    PortReflectionPixels(PortCompositeBuffer(), gPortScreen.width, gPortScreen.originX, gPortScreen.originY, 240, 160,
                         1920, 1080, want.data());
    int wrong = 0;
    for (int y = 0; y < 54; y++)
        for (int x = 0; x < 1920; x++) {
            if (x >= 150 && x < 1770) continue;
            const uint32_t got = px[size_t(y) * 1920 + x] & 0xFFFFFF;
            const uint32_t w = want[size_t(PortStretchSource(y, 180, 1080)) * 320 + PortStretchSource(x, 320, 1920)];
            if (got != (w & 0xFFFFFF) && wrong++ < 4)
                ADD_FAILURE() << x << "," << y << std::hex << ": " << got << " want " << w;
        }
    EXPECT_EQ(wrong, 0);
    for (int i = 0; i < 32; i++) bar[i] = 2;
    PortPpuRenderFrame();
    PortPresent();
    ASSERT_EQ(SDL_RenderReadPixels(PortRenderer(), nullptr, SDL_PIXELFORMAT_XRGB8888, px.data(), 1920 * 4), 0);
    size_t changed = 0;
    for (size_t i = 0; i < px.size(); i++) changed += (px[i] & 0xFFFFFF) != (before[i] & 0xFFFFFF);
    EXPECT_EQ(changed, 0u);
}

// A flat picture's colour fills the margins on every line of a window the
// picture fills from top to bottom; the next detailed picture brings its
// reflection back.
TEST_F(SideStyleGolden, FlatPictureFillsTheMarginsThenTheReflectionReturns) {
    Check(SIDE_STYLE_PLAIN);
    const std::vector<uint32_t> before = sOut;
    uint16_t* pal = PlttBase();
    uint16_t saved[11];
    memcpy(saved, pal, sizeof saved);
    for (int i = 0; i <= 10; i++) pal[i] = 0x2D6B;
    std::vector<uint32_t> px(1920 * 1080);
    for (int round = 0; round < 2; round++) {
        PortPpuRenderFrame();
        PortPresent();
        ASSERT_EQ(SDL_RenderReadPixels(PortRenderer(), nullptr, SDL_PIXELFORMAT_XRGB8888, px.data(), 1920 * 4), 0);
        if (round == 1) break;
        const uint32_t flat = sColorLut[0x2D6B] & 0xFFFFFF;
        size_t other = 0;
        for (int y = 0; y < 1080; y++)
            for (int x = 0; x < 1920; x++) other += (px[size_t(y) * 1920 + x] & 0xFFFFFF) != flat;
        EXPECT_EQ(other, 0u);
        memcpy(pal, saved, sizeof saved);
    }
    size_t changed = 0;
    for (size_t i = 0; i < px.size(); i++) changed += (px[i] & 0xFFFFFF) != (before[i] & 0xFFFFFF);
    EXPECT_EQ(changed, 0u);
}

// The picture is 1620 wide at scale 6.75 from x = 150; line y of the picture
// covers window lines 6.75 y .. 6.75 (y + 1).
TEST_F(SideStyleGolden, NarrowStripsContinueTheSceneAndItsBars) {
    Check(7);
    // The header bar and the panel frame carry straight out; elsewhere the
    // scenery is mirrored outward.
    EXPECT_EQ(Out(10, 20), sColorLut[PlttBase()[9]] & 0xFFFFFF);
    EXPECT_EQ(Out(10, int(50 * 6.75)), sColorLut[PlttBase()[10]] & 0xFFFFFF);
    EXPECT_EQ(Out(149, int(100.5 * 6.75)), PortNarrowSidePixel(-1, 100, 0) & 0xFFFFFF);
    EXPECT_EQ(Out(1770, int(100.5 * 6.75)), PortNarrowSidePixel(1, 100, 0) & 0xFFFFFF);
}

TEST_F(SideStyleGolden, DitheredStripsFadeIntoLine16) {
    Check(6);
    // Far out on a middle line only the fade colour (the edge of line 16) is left.
    uint32_t fade = gPortMenuBackground[size_t(gPortScreen.originY + 16) * gPortScreen.width + gPortScreen.originX];
    EXPECT_EQ(Out(2, 400), fade & 0xFFFFFF);
    // Next to the picture the background's edge columns still show.
    EXPECT_NE(Out(146, 400), fade & 0xFFFFFF);
}

// A screen without backgrounds shows its menu backdrop all round the
// picture, whatever the frame before left in the margins; an 8x8 sprite at
// the picture's top left covers window columns 150-203 of lines 0-53 (the
// sharp scale blends its right and bottom edge with the backdrop).
TEST_F(SideStyleGolden, ScreenWithoutBackgroundsShowsItsBackdropAllRound) {
    Check(7);
    uint16_t* oam = GBA_PTR(uint16_t, OAM_START);
    uint16_t saved[4];
    memcpy(saved, oam, sizeof saved);
    oam[0] = oam[1] = oam[2] = 0;
    memset(GBA_PTR(void, VRAM_START + 0x10000), 0x11, 32);
    PlttBase()[257] = 0x001F;
    REG_DISPCNT = 0x1040;
    PortPpuRenderFrame();
    PortPresent();
    memcpy(oam, saved, sizeof saved);
    std::vector<uint32_t> px(1920 * 1080);
    ASSERT_EQ(SDL_RenderReadPixels(PortRenderer(), nullptr, SDL_PIXELFORMAT_XRGB8888, px.data(), 1920 * 4), 0);
    const uint32_t backdrop = sColorLut[PlttBase()[0] & 0x7FFF] & 0xFFFFFF;
    const uint32_t sprite = sColorLut[0x001F] & 0xFFFFFF;
    size_t other = 0;
    for (int y = 0; y < 1080; y++)
        for (int x = 0; x < 1920; x++) {
            const bool edge = x >= 150 && x < 206 && y < 56 && (x >= 202 || y >= 52);
            const bool inSprite = x >= 150 && x < 202 && y < 52;
            if (!edge) other += (px[size_t(y) * 1920 + x] & 0xFFFFFF) != (inSprite ? sprite : backdrop);
        }
    EXPECT_EQ(other, 0u);
}

}  // namespace
