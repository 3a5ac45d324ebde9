// Rows outside the GBA picture rendered in bands on worker threads: the same
// picture, byte for byte, as the calling thread renders alone.
#include <string>
#include <vector>

#include "bg.h"
#include "renderer_fixture.h"
#include "video/window.h"
#include "video_state.h"
#include "wide_scene.h"

namespace {

class PpuBandsTest : public PpuTest {
protected:
    void TearDown() override {
        gPpuThreads = 0;
        PpuTest::TearDown();
    }

    // The frame and the menu background rendered on `threads` threads.
    static std::vector<uint32_t> Render(int threads) {
        gPpuThreads = threads;
        PortPpuRenderFrame();
        const size_t n = size_t(gPortScreen.width) * gPortScreen.height;
        std::vector<uint32_t> px(gPortFrame, gPortFrame + n);
        px.insert(px.end(), gPortMenuBackground, gPortMenuBackground + n);
        return px;
    }

    // Every count starts from the same registers (the line hook changes them).
    static void ExpectSameOnEveryCount() {
        uint16_t io[0x58 / 2];
        memcpy(io, GBA_PTR(void, IO_START), sizeof io);
        const std::vector<uint32_t> one = Render(1);
        ASSERT_EQ(gPpuLastBands, 1);
        for (int threads : {2, 3, 4, 8}) {
            memcpy(GBA_PTR(void, IO_START), io, sizeof io);
            std::vector<uint32_t> banded = Render(threads);
            EXPECT_EQ(gPpuLastBands, threads);
            size_t diff = 0;
            for (size_t i = 0; i < one.size(); i++) diff += one[i] != banded[i];
            EXPECT_EQ(diff, 0u) << threads << " threads";
        }
    }

    // The busy scene on a wide canvas, its sprites spread over the margins.
    static void BusyWide(int w, int h, uint16_t dispcnt) {
        Canvas(w, h, 1);
        VideoState s;
        MakeVideoState(&s, 11, VF_BUSY);
        s.io[0] = dispcnt;
        LoadVideoState(s);
        uint16_t* oam = GBA_PTR(uint16_t, OAM_START);
        for (int i = 0; i < 128; i += 2) {
            int x = -gPortScreen.originX + (i * 211) % w, y = -gPortScreen.originY + (i * 97) % h;
            oam[i * 4] = uint16_t((oam[i * 4] & ~0xFF) | (y & 0xFF));
            oam[i * 4 + 1] = uint16_t((oam[i * 4 + 1] & ~0x1FF) | (x & 0x1FF));
            PortOamSetPosition(i, x, y);
        }
    }
};

// Each picture line moves the text layers and restarts an affine point, so
// the rows below the picture see other registers than the rows above.
void ScrollEachLine(int line) {
    REG16(REG_OFFSET_BG1HOFS) = uint16_t(REG16(REG_OFFSET_BG1HOFS) + 3);
    REG16(REG_OFFSET_BG3VOFS) = uint16_t(line * 5);
    REG32(REG_OFFSET_BG2X) = uint32_t(line * 0x180);
}

TEST_F(PpuBandsTest, TextAndAffineLayersWithSpritesAndEffects) {
    struct Case {
        const char* name;
        uint16_t dispcnt, bldcnt, bg2cnt;
    } cases[] = {
        {"four text layers, alpha", 0x1F00, 0x3F50, 0},
        {"text and affine, brighten", 0x1F01, 0x3FBF, 0},
        {"two wrapping affine layers, darken", 0x1C02, 0x3FFF, 0x2000},
        {"large affine map beside the picture", 0x1402, 0x3F50, 0x8000},
    };
    // Without line work the margins render alongside the picture lines.
    for (const Case& c : cases)
        for (bool lineWork : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (lineWork ? ", line work" : ""));
            BusyWide(640, 400, c.dispcnt);
            Reg(REG_OFFSET_BLDCNT, c.bldcnt);
            Reg(REG_OFFSET_BLDY, 6);
            Reg(REG_OFFSET_BG2CNT, uint16_t((REG16(REG_OFFSET_BG2CNT) & 0x1FFF & ~0x40) | c.bg2cnt));
            gPpuHBlankHook = lineWork ? ScrollEachLine : nullptr;
            ExpectSameOnEveryCount();
        }
}

TEST_F(PpuBandsTest, WindowsAndTheSpriteWindowInTheMargins) {
    BusyWide(480, 320, 0xFF00);
    Reg(REG_OFFSET_WIN0H, 0x10A0);
    Reg(REG_OFFSET_WIN0V, 0x0090);
    Reg(REG_OFFSET_WIN1H, 0x80F0);
    Reg(REG_OFFSET_WIN1V, 0x2040);
    Reg(REG_OFFSET_WININ, 0x1F3B);
    Reg(REG_OFFSET_WINOUT, 0x2A35);
    // A few of the spread sprites become the sprite window.
    uint16_t* oam = GBA_PTR(uint16_t, OAM_START);
    for (int i = 0; i < 128; i += 8) oam[i * 4] = uint16_t((oam[i * 4] & ~0x0C00) | 0x0800);
    ExpectSameOnEveryCount();
}

// The latched world in the margins with a split menu panel over it, as the
// field shows one (the renderer benchmark's wide scene).
TEST_F(PpuBandsTest, WorldMarginsUnderAPanel) {
    Canvas(800, 480, -1);
    VideoState s;
    MakeVideoState(&s, 7, VF_BUSY);
    LoadWorldUnderPanel(s, 4, 4, 512, 512);
    PortPpuRenderFrame();
    ASSERT_EQ(gPortScreen.wide, 1);
    ASSERT_TRUE(PortPpuOverlayActive());
    ExpectSameOnEveryCount();
}

// Game callbacks for world tiles are called from the calling thread only.
TEST_F(PpuBandsTest, WorldCallbackFramesStayOnTheCallingThread) {
    Canvas(640, 400, -1);
    Reg(REG_OFFSET_BG1CNT, 8 << 8);
    Reg(REG_OFFSET_DISPCNT, 0x0200);
    PortSetBgWorld(
        1, [](int, int, int) { return 0; }, 0, 0);
    BgEntry none[4] = {};
    PortLatchBgMaps(none);
    gPpuThreads = 4;
    PortPpuRenderFrame();
    ASSERT_EQ(gPortScreen.wide, 1);
    EXPECT_EQ(gPpuLastBands, 1);
}

}  // namespace
