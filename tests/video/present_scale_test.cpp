// Our picture scale against SDL's own software linear stretch of the same
// picture repeated k times: every pixel equal.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "video/present_scale.h"

namespace {

TEST(PresentScale, MatchesSdlLinearStretchOfTheRepeatedPicture) {
    struct Case {
        int w, h, k, dw, dh;
    };
    const Case cases[] = {
        {240, 160, 6, 1620, 1080},  // the fitted picture at 1920x1080
        {240, 160, 1, 1620, 1080},  // the linear filter
        {240, 160, 4, 1000, 667},   // a fraction of a pixel left each way
        {480, 270, 2, 1366, 768},   // a whole canvas, odd window
        {480, 270, 1, 1920, 1080},
        {240, 112, 5, 1617, 755},   // a cropped movie picture
        {7, 5, 3, 16, 9},           // small, edges clamped on both sides
        {9, 6, 2, 10, 7},           // barely above the repeated size
        {8, 8, 1, 5, 3},            // smaller than the source
    };
    uint32_t seed = 12345;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " k" << c.k << " -> " << c.dw << "x" << c.dh);
        const int stride = c.w + 3;
        std::vector<uint32_t> src(size_t(stride) * c.h);
        for (uint32_t& p : src) p = (seed = seed * 1664525u + 1013904223u);
        // The repeated picture and SDL's stretch of it.
        const int rw = c.w * c.k, rh = c.h * c.k;
        SDL_Surface* big = SDL_CreateRGBSurfaceWithFormat(0, rw, rh, 32, SDL_PIXELFORMAT_RGB888);
        SDL_Surface* want = SDL_CreateRGBSurfaceWithFormat(0, c.dw, c.dh, 32, SDL_PIXELFORMAT_RGB888);
        ASSERT_TRUE(big && want);
        for (int y = 0; y < rh; y++) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(big->pixels) + size_t(y) * big->pitch);
            for (int x = 0; x < rw; x++) row[x] = src[size_t(y / c.k) * stride + x / c.k];
        }
        ASSERT_EQ(SDL_SoftStretchLinear(big, nullptr, want, nullptr), 0) << SDL_GetError();
        const int outStride = c.dw + 5;
        std::vector<uint32_t> got(size_t(outStride) * c.dh);
        PortSharpScale(src.data(), stride, c.w, c.h, c.k, got.data(), outStride, c.dw, c.dh);
        int wrong = 0;
        for (int y = 0; y < c.dh; y++) {
            auto* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(want->pixels) + size_t(y) * want->pitch);
            for (int x = 0; x < c.dw; x++) {
                if (got[size_t(y) * outStride + x] != row[x] && wrong++ < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << got[size_t(y) * outStride + x]
                                  << " want " << row[x];
            }
        }
        EXPECT_EQ(wrong, 0);
        SDL_FreeSurface(big);
        SDL_FreeSurface(want);
    }
}

}  // namespace
