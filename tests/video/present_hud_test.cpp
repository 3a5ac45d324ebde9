// The HUD layer's spans on the software renderer, drawn by SDL or written
// straight into the window, against SDL's one scaled, blended copy of the
// whole layer: every window pixel equal.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "port/ppu.h"
#include "system/startup.h"
#include "video/present_direct.h"
#include "video/present_hud.h"
#include "video/window.h"

namespace {

TEST(PresentHud, SpansGiveTheWindowOfOneScaledCopy) {
    setenv("SDL_RENDER_DRIVER", "software", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    if (!PortRenderer()) PortVideoCreate(1920, 1080);
    SDL_Renderer* r = PortRenderer();
    ASSERT_TRUE(r);
    SDL_RenderSetViewport(r, nullptr);
    int W, H;
    ASSERT_EQ(SDL_GetRendererOutputSize(r, &W, &H), 0);

    // A layer with a gauge, scattered pixels, half-clear ones, a column on the
    // right edge and clear gaps shorter and longer than a span's.
    const int hw = 96, hh = 54;
    std::vector<uint32_t> hud(size_t(hw) * hh, 0);
    uint32_t seed = 4242;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int y = 2; y < 10; y++)
        for (int x = 3; x < 40; x++) hud[size_t(y) * hw + x] = 0xFF000000u | (next() >> 8);
    for (int i = 0; i < 60; i++) hud[next() % hud.size()] = (next() & 1 ? 0xA0000000u : 0xFF000000u) | (next() >> 8);
    for (int y = 20; y < 54; y++) hud[size_t(y) * hw + hw - 1] = 0xFF00FF00u;
    for (int x = 10; x < 80; x += 12) hud[size_t(47) * hw + x] = 0xFFFFFFFFu;
    // A band with pixels in the second group of columns only, one on its first column.
    for (int y = 24; y < 32; y++)
        for (int x = 0; x < hw; x++) hud[size_t(y) * hw + x] = x == hw - 1 ? 0xFF00FF00u : 0;
    for (int x = kPortHudGroup; x < kPortHudGroup + 3; x++) hud[size_t(26) * hw + x] = 0xFF2040FFu;
    SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, hw, hh);
    ASSERT_TRUE(tex) << SDL_GetError();
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
    SDL_UpdateTexture(tex, nullptr, hud.data(), hw * 4);
    // A busy picture under the layer.
    SDL_Texture* back = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, W, H);
    ASSERT_TRUE(back);
    std::vector<uint32_t> picture(size_t(W) * H);
    for (uint32_t& p : picture) p = next();
    SDL_UpdateTexture(back, nullptr, picture.data(), W * 4);

    PortLayerStaging staging;
    // Per row, the columns from its first to its last drawn pixel, and the
    // groups of columns holding any.
    std::vector<int> rows(size_t(hh) * 2);
    std::vector<uint64_t> groups(size_t(hh), 0);
    for (int y = 0; y < hh; y++) {
        rows[2 * y] = hw;
        rows[2 * y + 1] = 0;
        for (int x = 0; x < hw; x++)
            if (hud[size_t(y) * hw + x]) {
                rows[2 * y] = std::min(rows[2 * y], x);
                rows[2 * y + 1] = x + 1;
                groups[size_t(y)] |= 1ull << (x / kPortHudGroup);
            }
    }
    enum How { ONE_COPY, SPANS, SPANS_STRAIGHT, SPANS_BY_ROWS, SPANS_BY_GROUPS };
    // Any whole scale; twice has a path of its own.
    for (int s : {5, 2}) {
        SCOPED_TRACE(s);
        const SDL_Rect d = {(W - hw * s) / 2, (H - hh * s) / 2, hw * s, hh * s};
        auto window = [&](How how) {
            SDL_RenderCopy(r, back, nullptr, nullptr);
            PortDirect direct;
            if (how == SPANS_STRAIGHT || how == SPANS_BY_ROWS || how == SPANS_BY_GROUPS) {
                EXPECT_TRUE(PortDirectBegin(r, &direct));
                PortDirectSet(&direct);
            }
            if (how == ONE_COPY)
                SDL_RenderCopy(r, tex, nullptr, &d);
            else
                PortDrawLayerSpans(r, &staging, tex, hud.data(), hw, hh, s, d, W, H,
                                   how >= SPANS_BY_ROWS ? rows.data() : nullptr,
                                   how == SPANS_BY_GROUPS ? groups.data() : nullptr);
            PortDirectSet(nullptr);
            std::vector<uint32_t> out(size_t(W) * H);
            EXPECT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_XRGB8888, out.data(), W * 4), 0);
            return out;
        };
        const std::vector<uint32_t> want = window(ONE_COPY);
        for (How how : {SPANS, SPANS_STRAIGHT, SPANS_BY_ROWS, SPANS_BY_GROUPS}) {
            SCOPED_TRACE(how == SPANS            ? "spans"
                         : how == SPANS_STRAIGHT ? "spans written straight"
                         : how == SPANS_BY_ROWS  ? "spans by rows"
                                                 : "spans by rows and column groups");
            const std::vector<uint32_t> got = window(how);
            int wrong = 0, changed = 0;
            for (size_t i = 0; i < want.size(); i++) {
                if ((want[i] & 0xFFFFFF) != (got[i] & 0xFFFFFF) && wrong++ < 4)
                    ADD_FAILURE() << "pixel " << i % W << "," << i / W << std::hex << ": " << got[i] << " want "
                                  << want[i];
                changed += (want[i] & 0xFFFFFF) != (picture[i] & 0xFFFFFF);
            }
            EXPECT_EQ(wrong, 0);
            EXPECT_GT(changed, 37 * 8 * s * s);  // the layer did reach the window
        }
    }
    SDL_DestroyTexture(back);
    SDL_DestroyTexture(tex);
    SDL_DestroyTexture(staging.tex);
}

}  // namespace
