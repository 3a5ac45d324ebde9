// Our picture scale against SDL's own software linear stretch of the same
// picture repeated k times, and against the software renderer's linear copy
// of part of a texture: every pixel equal, also for a picture scaled again
// with some of its rows changed (the rows kept from the last call).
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
        {240, 160, 6, 1620, 1080},                            // the fitted picture at 1920x1080
        {240, 160, 1, 1620, 1080},                            // the linear filter
        {240, 160, 4, 1000, 667},                             // a fraction of a pixel left each way
        {480, 270, 2, 1366, 768},                             // a whole canvas, odd window
        {480, 270, 1, 1920, 1080}, {240, 112, 5, 1617, 755},  // a cropped movie picture
        {7, 5, 3, 16, 9},                                     // small, edges clamped on both sides
        {9, 6, 2, 10, 7},                                     // barely above the repeated size
        {8, 8, 1, 5, 3},                                      // smaller than the source
        {20, 10, 1, 203, 125},                                // twelve output rows a pair of source rows
    };
    uint32_t seed = 12345;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " k" << c.k << " -> " << c.dw << "x" << c.dh);
        const int stride = c.w + 3;
        std::vector<uint32_t> src(size_t(stride) * c.h);
        for (uint32_t& p : src) p = (seed = seed * 1664525u + 1013904223u);
        for (int round = 0; round < 3; round++) {
            SCOPED_TRACE(round == 2 ? "runs of equal rows" : round ? "some rows changed" : "first picture");
            for (int y = 1; round == 1 && y < c.h; y += 3)
                for (int x = 0; x < c.w; x++) src[size_t(y) * stride + x] = (seed = seed * 1664525u + 1013904223u);
            // Rows equal to the one above in runs of 1 to 4, one pixel apart
            // at the run's end.
            for (int y = 1; round == 2 && y < c.h; y++)
                if (y % 5)
                    for (int x = 0; x < c.w; x++)
                        src[size_t(y) * stride + x] = src[size_t(y - 1) * stride + x] ^ (y % 5 == 4 && x == c.w / 2);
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
                auto* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(want->pixels) +
                                                              size_t(y) * want->pitch);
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
}

// The linear filter on the software renderer: a copy of the picture's part of
// the canvas texture, stretched by SDL, is our scale with no repeat.
TEST(PresentScale, MatchesTheSoftwareRenderersLinearCopyOfPartOfATexture) {
    struct Case {
        SDL_Rect src, dst;
    };
    const Case cases[] = {
        {{120, 55, 240, 160}, {150, 0, 1620, 1080}},  // the fitted picture at 1920x1080
        {{0, 0, 480, 270}, {0, 0, 1920, 1080}},       // the whole canvas
        {{120, 55, 240, 160}, {3, 7, 1001, 667}},     // odd sizes, picture off the corner
    };
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_TRUE(target);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    ASSERT_TRUE(r) << SDL_GetError();
    SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, 480, 270);
    ASSERT_TRUE(tex) << SDL_GetError();
    std::vector<uint32_t> canvas(480 * 270);
    uint32_t seed = 777;
    for (uint32_t& p : canvas) p = (seed = seed * 1664525u + 1013904223u) | 0xFF000000u;
    SDL_UpdateTexture(tex, nullptr, canvas.data(), 480 * 4);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dst.w << "x" << c.dst.h << " at " << c.dst.x << "," << c.dst.y);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        const SDL_FRect dst = {float(c.dst.x), float(c.dst.y), float(c.dst.w), float(c.dst.h)};
        ASSERT_EQ(SDL_RenderCopyF(r, tex, &c.src, &dst), 0) << SDL_GetError();
        SDL_RenderFlush(r);
        std::vector<uint32_t> got(size_t(c.dst.w) * c.dst.h);
        PortSharpScale(canvas.data() + c.src.y * 480 + c.src.x, 480, c.src.w, c.src.h, 1, got.data(), c.dst.w, c.dst.w,
                       c.dst.h);
        int wrong = 0;
        for (int y = 0; y < c.dst.h; y++) {
            auto* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                                          size_t(c.dst.y + y) * target->pitch) +
                        c.dst.x;
            for (int x = 0; x < c.dst.w; x++)
                if ((got[size_t(y) * c.dst.w + x] & 0xFFFFFF) != (row[x] & 0xFFFFFF) && wrong++ < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << got[size_t(y) * c.dst.w + x]
                                  << " want " << row[x];
        }
        EXPECT_EQ(wrong, 0);
    }
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

// The whole-factor repeat against its definition, for the factors with a
// vector path and for others, with widths that leave a tail.
TEST(PresentScale, RepeatScaleCopiesEachPixelIntoAKBlock) {
    uint32_t seed = 99;
    for (int k : {1, 2, 3, 4, 5})
        for (int w : {1, 3, 4, 7, 480}) {
            const int h = 3, stride = w + 2, outStride = w * k + 3;
            std::vector<uint32_t> src(size_t(stride) * h);
            for (uint32_t& p : src) p = (seed = seed * 1664525u + 1013904223u);
            std::vector<uint32_t> out(size_t(outStride) * h * k, 0xDEADBEEFu);
            PortRepeatScale(src.data(), stride, w, h, k, out.data(), outStride);
            int wrong = 0;
            for (int y = 0; y < h * k; y++)
                for (int x = 0; x < outStride; x++) {
                    const uint32_t want = x < w * k ? src[size_t(y / k) * stride + x / k] : 0xDEADBEEFu;
                    wrong += out[size_t(y) * outStride + x] != want;
                }
            EXPECT_EQ(wrong, 0) << "k " << k << " w " << w;
        }
}

}  // namespace
