// The renderer's quick row paths (vector rows, the affine texel layout, rows
// composed in one pass or straight to the canvas) against its per-pixel ones:
// the same picture, byte for byte, also where rows end inside a vector.
#include <string>
#include <vector>

#include "renderer_fixture.h"
#include "video/window.h"
#include "video_state.h"

namespace {

class PpuRowPathsTest : public PpuTest {
protected:
    void TearDown() override {
        gPpuPlainPaths = 0;
        gPpuHBlankHook = nullptr;
        PpuTest::TearDown();
    }

    // The plain paths with a line hook that changes nothing: no state is
    // prepared once for all lines (the sprites' rows are set up on each line).
    static std::vector<uint32_t> RenderWith(int plainPaths) {
        gPpuPlainPaths = plainPaths;
        gPpuHBlankHook = plainPaths ? +[](int) {} : nullptr;
        PortPpuRenderFrame();
        const size_t n = size_t(gPortScreen.width) * gPortScreen.height;
        std::vector<uint32_t> px(gPortFrame, gPortFrame + n);
        px.insert(px.end(), gPortMenuBackground, gPortMenuBackground + n);
        return px;
    }

    // The busy scene on a w x h canvas (wide: sprites spread over it).
    // arena: the affine layers are a battle arena's, folded at its edge bands.
    static void Scene(int w, int h, int wide, uint16_t dispcnt, uint16_t bldcnt, uint16_t affineCnt,
                      bool arena = false) {
        Canvas(w, h, wide);
        VideoState s;
        MakeVideoState(&s, 5, VF_BUSY);
        s.io[0] = dispcnt;
        s.io[0x50 / 2] = bldcnt;
        for (int b = 2; b < 4; b++) {
            uint16_t& cnt = s.io[(0x08 + 2 * b) / 2];
            cnt = uint16_t((cnt & ~0x2040) | affineCnt);
            if (arena) cnt = uint16_t((cnt & 0x2043) | 12 << 8 | 0x8000);  // 512 square, block 12
        }
        LoadVideoState(s);
        PortSetBattleView(arena);
        if (arena) PortSetBattleArenaBands(40, 470, 40, 24, 430, 40);
        if (!wide) return;
        uint16_t* oam = GBA_PTR(uint16_t, OAM_START);
        for (int i = 0; i < 128; i += 3) {
            const int x = -gPortScreen.originX + (i * 131) % w, y = -gPortScreen.originY + (i * 53) % h;
            oam[i * 4] = uint16_t((oam[i * 4] & ~0xFF) | (y & 0xFF));
            oam[i * 4 + 1] = uint16_t((oam[i * 4 + 1] & ~0x1FF) | (x & 0x1FF));
            PortOamSetPosition(i, x, y);
        }
    }
};

TEST_F(PpuRowPathsTest, QuickRowsMatchThePerPixelOnes) {
    struct Case {
        const char* name;
        int w, h, wide;
        uint16_t dispcnt, bldcnt, affineCnt;
        uint16_t bldalpha = 0;  // 0: the scene's
        // No rotation: PB = PC = 0 and this PA on both affine layers.
        bool flat = false;
        int16_t pa = 0;
        bool arena = false;
    } cases[] = {
        // Rows of odd length, the picture off the vector grid.
        {"wrapping affine layers, semi-transparent sprites", 1001, 330, 1, 0x1C02, 0x3F50, 0x2000},
        {"wrapping affine layers, a background blended", 1001, 330, 1, 0x1C02, 0x3F54, 0x2000},
        {"affine layers that do not wrap", 1001, 330, 1, 0x1C02, 0x3F50, 0},
        {"wrapping affine layers under mosaic", 1001, 330, 1, 0x1C02, 0x3F50, 0x2040},
        {"wrapping affine layers, no sprites", 777, 200, 1, 0x0C02, 0x0000, 0x2000},
        {"four text layers, wide", 999, 250, 1, 0x1F00, 0x3F50, 0},
        {"four text layers with the menu background", 240, 160, 0, 0x1F00, 0x3F50, 0},
        {"text and affine, all blended", 240, 160, 0, 0x1701, 0x3F5F, 0x2000},
        // Only sprites blend: as first targets, when semi-transparent, with saturation.
        {"four text layers, sprites first targets, factors over 16", 240, 160, 0, 0x1F00, 0x3750, 0, 0x0C0B},
        {"four text layers, only semi-transparent sprites blend", 240, 160, 0, 0x1F00, 0x3B40, 0, 0x1010},
        {"four text layers, no effect", 999, 250, 1, 0x1F00, 0x2D00, 0},
        {"affine layers without rotation", 1001, 330, 1, 0x1C02, 0x3F50, 0x2000, 0, true, 256},
        {"without rotation, large maps not wrapping, double steps", 1001, 330, 1, 0x1C02, 0x3F50, 0x8000, 0, true, 512},
        {"without rotation, mirrored, under mosaic", 1001, 330, 1, 0x1C02, 0x3F50, 0x0040, 0, true, -300},
        {"without rotation, every column one point", 777, 200, 1, 0x1C02, 0x3F50, 0, 0, true, 0},
        {"arena layers, wrapping", 1001, 330, 1, 0x1C02, 0x3F50, 0x2000, 0, true, 256, true},
        {"arena layers, not wrapping, under mosaic", 1001, 330, 1, 0x1C02, 0x3F50, 0x0040, 0, true, 128, true},
        {"arena layers, rotated", 1001, 330, 1, 0x1C02, 0x3F50, 0, 0, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene(c.w, c.h, c.wide, c.dispcnt, c.bldcnt, c.affineCnt, c.arena);
        Reg(REG_OFFSET_MOSAIC, 0x0033);
        if (c.bldalpha) Reg(REG_OFFSET_BLDALPHA, c.bldalpha);
        if (c.flat)
            for (int a = 0; a < 2; a++) {
                Reg(a ? REG_OFFSET_BG3PA : REG_OFFSET_BG2PA, uint16_t(c.pa));
                Reg(a ? REG_OFFSET_BG3PB : REG_OFFSET_BG2PB, 0);
                Reg(a ? REG_OFFSET_BG3PC : REG_OFFSET_BG2PC, 0);
            }
        // The second time the arena's bands alone have moved: what the quick
        // rows kept from the frame before must not serve.
        for (int pass = 0; pass < (c.arena ? 2 : 1); pass++) {
            if (pass) PortSetBattleArenaBands(8, 500, 8, 60, 480, 12);
            // Vertical mosaic carries a margin row's point over from the last frame.
            RenderWith(1);
            const std::vector<uint32_t> plain = RenderWith(1);
            const std::vector<uint32_t> quick = RenderWith(0);
            size_t diff = 0, first = plain.size();
            for (size_t i = 0; i < plain.size(); i++)
                if (plain[i] != quick[i]) {
                    diff++;
                    if (first == plain.size()) first = i;
                }
            EXPECT_EQ(diff, 0u) << "pass " << pass << ", first at pixel " << first << " (row width "
                                << gPortScreen.width << ")";
        }
    }
}

// With the HUD layer the occlusion is recorded only in the blocks about the
// HUD sprites, the rest of those rows composed by the quick paths, and the
// layer's sprites drawn by colour index: the picture and the layer as the
// per-pixel paths give them (flips, affine, 256 colours, semi-transparent
// sprites and a faded first target among the busy scene's sprites).
TEST_F(PpuRowPathsTest, RowsAboutHudSpritesAndTheHudLayerMatchThePerPixelOnes) {
    struct Case {
        const char* name;
        uint16_t dispcnt, bldcnt, affineCnt;
    } cases[] = {
        {"four text layers, alpha", 0x1F00, 0x3F50, 0},
        {"affine layers, sprites darkened", 0x1C02, 0x3FD0, 0x2000},
        {"text layers in windows, sprites brightened", 0x7F00, 0x3F90, 0},
    };
    const int savedW = gPortHudW, savedH = gPortHudH, savedScale = gPortHudScale, savedWorld = gPortWorldScale;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene(1001, 330, 1, c.dispcnt, c.bldcnt, c.affineCnt);
        Reg(REG_OFFSET_WIN0H, 30 << 8 | 200);
        Reg(REG_OFFSET_WIN0V, 20 << 8 | 150);
        Reg(REG_OFFSET_WININ, 0x3F3F);
        Reg(REG_OFFSET_WINOUT, 0x3F2F);
        Reg(REG_OFFSET_BLDY, 6);
        gPortHudW = 480;
        gPortHudH = 300;
        gPortHudScale = 2;
        gPortWorldScale = 2;
        // Every third sprite of the scene on the HUD layer, with each anchor.
        for (int i = 0; i < 128; i += 3) {
            sOamTag[i].hud = 1;
            sOamTag[i].ax = int8_t(i % 3 - 1);
            sOamTag[i].ay = int8_t((i / 3) % 3 - 1);
        }
        std::vector<std::vector<uint32_t>> out[2];
        for (int plainPaths = 1; plainPaths >= 0; plainPaths--) {
            std::vector<uint32_t> hud(480 * 300, 0xDEADBEEF);
            out[plainPaths].push_back(RenderWith(plainPaths));
            ASSERT_EQ(PortPpuHudActive(), 1);
            PortPpuRenderHud(hud.data());
            out[plainPaths].push_back(hud);
        }
        size_t shown = 0;
        for (uint32_t p : out[0][1]) shown += p != 0;
        EXPECT_GT(shown, 500u) << "the layer shows its sprites";
        EXPECT_TRUE(out[0][0] == out[1][0]) << "the picture";
        EXPECT_TRUE(out[0][1] == out[1][1]) << "the HUD layer";
        PortOamTagsReset();
    }
    gPortHudW = savedW;
    gPortHudH = savedH;
    gPortHudScale = savedScale;
    gPortWorldScale = savedWorld;
}

}  // namespace
