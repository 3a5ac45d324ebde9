// The whole canvas presented at a whole scale on the software renderer, where
// the present writes it straight into the window: every window pixel is the
// canvas pixel it covers.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "port/config.h"
#include "port/ppu.h"
#include "port/ui.h"
#include "ppu/ppu_internal.h"
#include "system/startup.h"
#include "ui/ui.h"
#include "video/present.h"
#include "video/window.h"
#include "video_state.h"

namespace {

// SDL's software renderer on a 1920x1080 window, the start-up notice run out.
void SoftwareWindow1080() {
    setenv("SDL_RENDER_DRIVER", "software", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    if (!PortRenderer()) PortVideoCreate(1920, 1080);
    SDL_SetWindowSize(PortWindow(), 1920, 1080);
    static uint32_t notice[256 * 14];
    while (PortUiDrawNotice(notice, 256, 14) > 0) {
    }
}

TEST(PresentCanvas, WholeScaleCanvasReachesTheWindowPixelForPixel) {
    ASSERT_NO_FATAL_FAILURE(SoftwareWindow1080());
    struct Case {
        int zoom;  // the setting: 2 is one canvas pixel per window pixel
        int scale;
    };
    for (const Case c : {Case{2, 1}, Case{8, 4}}) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom);
        // A fit an earlier test's game marked is taken by one resolution update.
        PortConfigReset();
        PortVideoApplyConfig();
        PortUiForceClose();
        gPortConfig.viewMode = PORT_VIEW_AUTO;
        gPortConfig.zoom = c.zoom;
        gPortConfig.narrowFit = 0;
        gPortConfig.hudSize = 0;
        gPortConfig.vsync = 0;
        PortVideoApplyConfig();
        PortPpuRenderFrame();  // nothing captured from an earlier test's frame is drawn over the picture
        const int cw = gPortScreen.width, ch = gPortScreen.height;
        ASSERT_EQ(cw * c.scale, 1920);
        ASSERT_EQ(ch * c.scale, 1080);
        uint32_t seed = 77;
        for (int i = 0; i < cw * ch; i++) gPortFrame[i] = 0xFF000000u | ((seed = seed * 1664525u + 1013904223u) >> 8);
        PortPresent();
        std::vector<uint32_t> out(size_t(1920) * 1080);
        ASSERT_EQ(SDL_RenderReadPixels(PortRenderer(), nullptr, SDL_PIXELFORMAT_XRGB8888, out.data(), 1920 * 4), 0);
        const uint32_t* shown = PortCompositeBuffer();
        int wrong = 0;
        for (int y = 0; y < 1080; y++)
            for (int x = 0; x < 1920; x++) {
                const uint32_t want = shown[size_t(y / c.scale) * cw + x / c.scale] & 0xFFFFFF;
                const uint32_t got = out[size_t(y) * 1920 + x] & 0xFFFFFF;
                if (got != want && wrong++ < 4)
                    ADD_FAILURE() << "pixel " << x << "," << y << std::hex << ": " << got << " want " << want;
            }
        EXPECT_EQ(wrong, 0);
    }
    PortConfigReset();
    PortVideoApplyConfig();
}

// Where the present would only copy the canvas into the window, the next
// frame's rows go there as they are rendered: the same window, though the
// window held something else before.
TEST(PresentCanvas, RowsRenderedStraightIntoTheWindowShowTheCanvas) {
    ASSERT_NO_FATAL_FAILURE(SoftwareWindow1080());
    PortConfigReset();
    PortVideoApplyConfig();
    PortUiForceClose();
    gPortConfig.viewMode = PORT_VIEW_AUTO;
    gPortConfig.zoom = 2;
    gPortConfig.narrowFit = 0;
    gPortConfig.hudSize = 0;
    gPortConfig.vsync = 0;
    PortVideoApplyConfig();
    VideoState vs;
    MakeVideoState(&vs, 3, VF_BUSY);
    vs.io[0] = 0x1F00;
    LoadVideoState(vs);
    gPpuForceWide = 1;
    gPpuThreads = 4;
    PortPpuRenderFrame();
    ASSERT_EQ(gPortScreen.width, 1920);
    ASSERT_EQ(gPortScreen.height, 1080);
    PortPresent();
    for (int frame = 0; frame < 2; frame++) {
        SCOPED_TRACE(frame);
        SDL_SetRenderDrawColor(PortRenderer(), 255, 0, 255, 255);
        SDL_RenderClear(PortRenderer());
        SDL_RenderFlush(PortRenderer());
        REG16(REG_OFFSET_BG0HOFS) = uint16_t(REG16(REG_OFFSET_BG0HOFS) + 5);
        PortPresentBeforeRender();
        PortPpuRenderFrame();
        EXPECT_EQ(gPortRowsSunk, 1);
        PortPresent();
        std::vector<uint32_t> out(size_t(1920) * 1080);
        ASSERT_EQ(SDL_RenderReadPixels(PortRenderer(), nullptr, SDL_PIXELFORMAT_XRGB8888, out.data(), 1920 * 4), 0);
        int wrong = 0;
        for (size_t i = 0; i < out.size(); i++)
            if ((out[i] & 0xFFFFFF) != (gPortFrame[i] & 0xFFFFFF) && wrong++ < 4)
                ADD_FAILURE() << "pixel " << i % 1920 << "," << i / 1920 << std::hex << ": " << out[i] << " want "
                              << gPortFrame[i];
        EXPECT_EQ(wrong, 0);
    }
    gPpuForceWide = -1;
    gPpuThreads = 0;
    PortConfigReset();
    PortVideoApplyConfig();
}

}  // namespace
