#pragma once
// A blank GBA picture state and a canvas for the renderer's tests.
#include <gtest/gtest.h>

#include <cstring>

#include "gba/io_reg.h"
#include "port/config.h"
#include "port/ppu.h"
#include "port/wideview.h"
#include "ppu/ppu_internal.h"
#include "ppu/wideview_state.h"

class PpuTest : public testing::Test {
protected:
    void SetUp() override {
        ClearWideView();
        Canvas(240, 160, -1);
    }
    void TearDown() override {
        ClearWideView();
        gPpuForceWide = -1;
        gPpuHBlankHook = nullptr;
        gPortConfig.colorCorrection = 0;
        for (int i = 0; i < 128; i++) PortOamSetPosition(i, 0, 0);
        PortPpuSetResolution(240, 160);
    }

    // Every wide-view call back to its idle state.
    static void ClearWideView() {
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
        PortSceneNarrow(0);
        sSceneNarrow = 0;
        while (sScreenDepth > 0) PortScreenEnd();
        PortTakeScreenMark();
        gPortScreenLayer = 0;
        while (sHudDepth > 0) PortHudEnd();
        PortMenuHeaderSource(nullptr, nullptr, nullptr);
        PortOamTagsReset();
    }

    // Clears registers, palette, VRAM and OAM (all sprites hidden) and sets
    // the canvas; wide is -1 to leave the decision to the extensions.
    static void Canvas(int w, int h, int wide) {
        gPortConfig.colorCorrection = 0;
        memset(GBA_PTR(void, IO_START), 0, 0x58);
        memset(GBA_PTR(void, PLTT_START), 0, PLTT_SIZE);
        memset(GBA_PTR(void, VRAM_START), 0, VRAM_SIZE);
        uint16_t* oam = GBA_PTR(uint16_t, OAM_START);
        for (int i = 0; i < 128; i++) {
            oam[i * 4] = 0x0200;
            oam[i * 4 + 1] = oam[i * 4 + 2] = oam[i * 4 + 3] = 0;
            PortOamSetPosition(i, 0, 0);
        }
        PortPpuSetResolution(w, h);
        PortCanvasAlloc();
        gPpuForceWide = wide;
    }

    static void Reg(int offset, uint16_t v) { REG16(offset) = v; }
    static void Reg32(int offset, uint32_t v) { REG32(offset) = v; }
    static void Pal(int i, uint16_t c) { PlttBase()[i] = c; }
    static void Obj(int i, uint16_t a0, uint16_t a1, uint16_t a2) {
        uint16_t* o = GBA_PTR(uint16_t, OAM_START) + i * 4;
        o[0] = a0;
        o[1] = a1;
        o[2] = a2;
    }
    // Fills 4bpp character `tile` of the block at base with one colour index.
    static void SolidTile4(uint32_t base, int tile, int index) {
        memset(GBA_PTR(uint8_t, VRAM_START + base + tile * 32), index | index << 4, 32);
    }

    // The canvas pixel at GBA coordinates (gx, gy) of the frame or the menu background.
    static uint32_t Px(int gx, int gy, const uint32_t* buf = gPortFrame) {
        return buf[size_t(gy + gPortScreen.originY) * gPortScreen.width + gx + gPortScreen.originX];
    }
    static uint32_t CanvasPx(int x, int y) { return gPortFrame[size_t(y) * gPortScreen.width + x]; }
    // 15-bit colour of a canvas pixel (colour correction off).
    static uint16_t C15(uint32_t p) {
        return uint16_t(((p >> 19) & 31) | ((p >> 11) & 31) << 5 | ((p >> 3) & 31) << 10);
    }
};
