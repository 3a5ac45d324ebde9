#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "video/present_side.h"
#include "video/present_side_rules.h"

namespace {

// A 240x160 picture inside a larger canvas, so offsets and strides matter.
struct Picture {
    static constexpr int kStride = 260, kOx = 12, kOy = 7;
    std::vector<uint32_t> px = std::vector<uint32_t>(size_t(kStride) * 180, 0xDEADBEEF);
    uint32_t& at(int x, int y) { return px[size_t(kOy + y) * kStride + kOx + x]; }
    void fill(uint32_t c) {
        for (int y = 0; y < 160; y++)
            for (int x = 0; x < 240; x++) at(x, y) = c;
    }
    const uint32_t* line(int y) const { return px.data() + size_t(kOy + y) * kStride + kOx; }
};

TEST(PresentSide, ReflectionOfFlatPictureIsDarkenedFlatColour) {
    Picture p;
    p.fill(0xC86432);  // 200, 100, 50
    std::vector<uint32_t> out(320 * 180);
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1000, 1000}, std::pair{3440, 1440}}) {
        PortReflectionPixels(p.px.data(), p.kStride, p.kOx, p.kOy, 240, 160, w, h, out.data());
        for (uint32_t c : out) ASSERT_EQ(c & 0xFFFFFF, (86u << 16) | (43u << 8) | 21u) << w << "x" << h;
    }
}

TEST(PresentSide, ReflectionTakesTheCentredRegionOfTheOutputShape) {
    Picture p;
    p.fill(0x0000FF);
    // A 16:9 output sees 240x135 of the picture from line 12: the red top
    // lines and the green left columns of a square output stay out of view.
    for (int y = 0; y < 12; y++)
        for (int x = 0; x < 240; x++) p.at(x, y) = 0xFF0000;
    std::vector<uint32_t> out(320 * 180);
    PortReflectionPixels(p.px.data(), p.kStride, p.kOx, p.kOy, 240, 160, 1920, 1080, out.data());
    for (uint32_t c : out) ASSERT_EQ(c & 0xFFFF00, 0u);

    p.fill(0x0000FF);
    for (int y = 0; y < 160; y++)
        for (int x = 0; x < 40; x++) p.at(x, y) = 0x00FF00;
    PortReflectionPixels(p.px.data(), p.kStride, p.kOx, p.kOy, 240, 160, 1000, 1000, out.data());
    for (uint32_t c : out) ASSERT_EQ(c & 0xFFFF00, 0u);
    // Yet a wide output sees them on its left.
    PortReflectionPixels(p.px.data(), p.kStride, p.kOx, p.kOy, 240, 160, 3440, 1440, out.data());
    EXPECT_EQ((out[90 * 320] >> 8) & 0xFF, 255u * 110 / 255);
    EXPECT_EQ((out[90 * 320 + 319] >> 8) & 0xFF, 0u);
}

// The reflection is enlarged by hand into the margins only; its pixels must
// be the ones SDL's software stretch of the whole picture would show, onto
// either window surface format.
TEST(PresentSide, StretchSourceMatchesSdlSoftwareStretch) {
    std::vector<uint32_t> code(320 * 180);
    for (int y = 0; y < 180; y++)
        for (int x = 0; x < 320; x++) code[size_t(y) * 320 + x] = 0xFF000000u | uint32_t(x) << 8 | uint32_t(y);
    const std::pair<int, int> sizes[] = {{1920, 1080}, {1280, 720}, {1366, 768}, {2560, 1440},
                                         {3440, 1440}, {333, 197},  {320, 180},  {160, 90}};
    for (Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888})
        for (auto [w, h] : sizes) {
            SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
            ASSERT_TRUE(out);
            SDL_Renderer* r = SDL_CreateSoftwareRenderer(out);
            ASSERT_TRUE(r);
            SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 320, 180);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
            SDL_UpdateTexture(t, nullptr, code.data(), 320 * 4);
            SDL_RenderCopy(r, t, nullptr, nullptr);
            SDL_RenderFlush(r);
            const auto* px = static_cast<const uint32_t*>(out->pixels);
            const int pitch = out->pitch / 4;
            std::vector<int> column(static_cast<size_t>(w));
            for (int x = 0; x < w; x++) column[size_t(x)] = PortStretchSource(x, 320, w) << 8;
            int wrong = 0, firstX = -1, firstY = -1;
            for (int y = 0; y < h; y++) {
                const int line = PortStretchSource(y, 180, h);
                for (int x = 0; x < w; x++)
                    if (int(px[size_t(y) * pitch + x] & 0x1FFFF) != (column[size_t(x)] | line) && wrong++ == 0) {
                        firstX = x;
                        firstY = y;
                    }
            }
            EXPECT_EQ(wrong, 0) << w << "x" << h << " first at " << firstX << "," << firstY;
            SDL_DestroyTexture(t);
            SDL_DestroyRenderer(r);
            SDL_FreeSurface(out);
        }
}

// The margins and the picture's sure interior tile the output without overlap,
// and every pixel the picture might leave uncovered is in a margin.
TEST(PresentSide, MarginRectsLeaveOutOnlyTheCoveredInterior) {
    const PortRectF pictures[] = {
        {150, 0, 1620, 1080},             // the usual 16:9 window
        {150.5f, 12.25f, 1619.5f, 1000},  // fractional edges
        {0, 60, 640, 426.67f},            // bars above and below only
        {-300, -20, 2520, 1120},          // covering the window
        {500, 500, 0.5f, 0.5f},           // too small to surely cover a pixel
    };
    for (const PortRectF& pic : pictures) {
        const int w = 640 + int(pic.w > 1000) * 1280, h = 480 + int(pic.w > 1000) * 600;
        PortRectI rects[4];
        const int n = PortMarginRects(pic, w, h, rects);
        std::vector<uint8_t> hits(size_t(w) * h);
        for (int i = 0; i < n; i++)
            for (int y = rects[i].y; y < rects[i].y + rects[i].h; y++)
                for (int x = rects[i].x; x < rects[i].x + rects[i].w; x++) hits[size_t(y) * w + x]++;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                const bool covered = x >= pic.x && x + 1 <= pic.x + pic.w && y >= pic.y && y + 1 <= pic.y + pic.h;
                ASSERT_LE(hits[size_t(y) * w + x], 1) << x << "," << y;
                if (!covered) {
                    ASSERT_EQ(hits[size_t(y) * w + x], 1) << pic.x << " at " << x << "," << y;
                }
            }
        // Only a frame of one pixel inside the picture is drawn under it.
        size_t drawn = 0;
        for (uint8_t c : hits) drawn += c;
        const float shown = std::max(0.0f, std::min(pic.x + pic.w, float(w)) - std::max(pic.x, 0.0f)) *
                            std::max(0.0f, std::min(pic.y + pic.h, float(h)) - std::max(pic.y, 0.0f));
        if (pic.w > 100) {
            EXPECT_LT(float(drawn), float(w) * h - shown + 4 * float(w + h)) << pic.x;
        }
    }
}

// A margin's row is left to the bands only when a band and the picture
// leave none of its pixels uncovered.
TEST(PresentSide, BandRowsCoverOnlyWhatTheyFill) {
    PortBandRows b;
    b.side[0] = {{0, 150, 1}, {0, 150, 1}, {0, 0, 0}, {0, 149, 1}};
    b.side[1] = {{1770, 1920, 2}, {0, 0, 0}, {0, 0, 0}, {1770, 1920, 2}};
    b.picture = {150, 0, 1620, 2};  // rows 0 and 1
    struct Case {
        int y, x0, x1;
        bool covered;
    };
    const Case cases[] = {
        {0, 0, 151, true},       // the left margin, one column into the picture
        {0, 1769, 1920, true},   // the right one
        {0, 0, 1920, true},      // the whole row
        {1, 0, 151, true},       //
        {1, 1769, 1920, false},  // no right band
        {2, 0, 151, false},      // neither band nor picture
        {3, 0, 149, true},       // below the picture, inside the band
        {3, 0, 150, false},      // one column past it
        {-1, 0, 10, false},      // outside the window
        {4, 0, 10, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PortBandRowsCover(b, c.y, c.x0, c.x1), c.covered) << c.y << ": " << c.x0 << "-" << c.x1;
}

TEST(PresentSide, EdgeDominantColour) {
    Picture p;
    p.fill(0x123456);
    // A flat border in the outer columns wins over the middle of the picture.
    for (int y = 0; y < 160; y++)
        for (int x = 0; x < 16; x++) p.at(x, y) = p.at(239 - x, y) = 0x405060;
    for (int x = 100; x < 140; x++) p.at(x, 50) = 0x405060 + 1;
    EXPECT_EQ(PortEdgeDominantColour(p.px.data(), p.kStride, p.kOx, p.kOy), 0x405060u);

    // Equal counts: the left edge reaches each count first.
    for (int y = 0; y < 160; y++)
        for (int x = 0; x < 16; x++) p.at(239 - x, y) = 0x00AA00;
    EXPECT_EQ(PortEdgeDominantColour(p.px.data(), p.kStride, p.kOx, p.kOy), 0x405060u);

    // Many distinct colours (colliding slots) and one repeated a little more.
    for (int y = 0; y < 160; y++)
        for (int x = 0; x < 16; x++) {
            p.at(x, y) = uint32_t(y * 32 + x) << 13;
            p.at(239 - x, y) = uint32_t(y * 32 + 16 + x) << 13;
        }
    for (int y = 0; y < 3; y++) p.at(0, 150 + y) = 0x777777;
    EXPECT_EQ(PortEdgeDominantColour(p.px.data(), p.kStride, p.kOx, p.kOy), 0x777777u);
}

TEST(PresentSide, GroundColourCountsTheSidesOfTheMiddleLines) {
    Picture p;
    p.fill(0x111111);
    // Header and footer lines are not counted, however common their colour.
    for (int y = 0; y < 160; y++)
        for (int x = 0; x < 240; x++) p.at(x, y) = (y < 16 || y > 151) ? 0xAAAAAA : 0x3366AA;
    for (int y = 16; y < 60; y++)
        for (int x = 0; x < 8; x++) p.at(x, y) = 0xAAAAAA;
    EXPECT_EQ(PortGroundColour(p.px.data(), p.kStride, p.kOx, p.kOy), 0x3366AAu);
}

TEST(PresentSide, EdgeRuns) {
    Picture p;
    p.fill(0x808080);
    for (int x = 100; x < 240; x++) p.at(x, 5) = 0x101010;
    EXPECT_EQ(PortEdgeRun(p.line(5), 0, 1), 100);
    EXPECT_EQ(PortEdgeRun(p.line(5), 239, -1), 120);  // at most 120
    EXPECT_EQ(PortEdgeRun(p.line(6), 0, 1), 120);
}

TEST(PresentSide, FitScaleAndCoverWindow) {
    float s = PortFitPictureScale(1920, 1080, 160, false);
    PortRectF d = PortFitDest(1920, 1080, 160, s);
    EXPECT_FLOAT_EQ(s, 6.75f);
    EXPECT_EQ(d.x, 150);
    EXPECT_EQ(d.y, 0);
    EXPECT_EQ(d.w, 1620);
    EXPECT_EQ(d.h, 1080);
    // Covering: the picture is as wide as the window and overflows its height.
    s = PortFitPictureScale(1920, 1080, 160, true);
    d = PortFitDest(1920, 1080, 160, s);
    EXPECT_EQ(d.x, 0);
    EXPECT_EQ(d.y, -100);
    EXPECT_EQ(d.w, 1920);
    // A window exactly 240 x scale wide leaves no margin.
    d = PortFitDest(960, 640, 160, PortFitPictureScale(960, 640, 160, false));
    EXPECT_EQ(d.x, 0);
    EXPECT_EQ(d.w, 960);

    EXPECT_FALSE(PortCoverWindow(0, 0xFFFF0000u));  // never started
    EXPECT_TRUE(PortCoverWindow(500, 500));
    EXPECT_TRUE(PortCoverWindow(679, 500));
    EXPECT_FALSE(PortCoverWindow(680, 500));
    EXPECT_FALSE(PortCoverWindow(499, 500));
    EXPECT_TRUE(PortCoverWindow(100, 0xFFFFFFF0u));  // across the counter's wrap
}

}  // namespace

namespace {

int NotNarrow(int, int) { return -1; }
int NarrowEverywhere(int, int) { return 1; }

TEST(PresentSide, ShadingOfAnEdgeColour) {
    struct Case {
        uint32_t e, d;
        bool shading;
    };
    const Case cases[] = {
        {0x8080C0, 0x404060, true},   // every channel halved
        {0x8080C0, 0x404080, false},  // blue darkened less than the others
        {0x8080C0, 0x9080C0, false},  // a brighter channel
        {0x8080C0, 0x020203, false},  // too dark to be a shading
        {0x101010, 0x0C0C0C, true},   // dark channels: small steps are fine
        {0x2F2F2F, 0x000000, true},   // dark channels may fall to black
    };
    for (const Case& c : cases) EXPECT_EQ(PortIsShading(c.e, c.d), c.shading) << std::hex << c.e << " " << c.d;
}

TEST(PresentSide, EdgeBandsFollowTheLetterboxOutsideNarrowScenes) {
    Picture p;
    p.fill(0x204060);
    for (int y = 0; y < 160; y++) p.at(120, y) = 0x999999;  // no flat line is whole
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 240; x++) p.at(x, y) = 0x000000;
    static PortEdgeBands b;
    b = {};
    PortEdgeBandLines(&b, p.px.data(), p.kStride, p.kOx, p.kOy, nullptr, NotNarrow, SIDE_STYLE_BANDS, 0, 3);
    for (int y = 0; y < 160; y++) {
        EXPECT_EQ(b.band[0][y], y < 10) << y;
        EXPECT_EQ(b.band[1][y], y < 10) << y;
    }
    EXPECT_EQ(b.colour[0][3], 0x000000u);
}

TEST(PresentSide, EdgeBandsOfNarrowScenesNeedLongRunsAndAMinimumBlock) {
    Picture p;
    p.fill(0x204060);
    for (int y = 0; y < 160; y++)
        for (int x = 60; x < 180; x++) p.at(x, y) = 0x999999;  // runs of 60 in the middle
    // Lines 2-6: a band of 100 at the left only; line 12 alone: too short a block.
    for (int y = 2; y <= 6; y++)
        for (int x = 0; x < 100; x++) p.at(x, y) = 0x406080;
    for (int x = 0; x < 100; x++) p.at(x, 12) = 0x102030;
    // Line 150: a run of 90 stopped by a shading that continues it.
    for (int x = 0; x < 90; x++) p.at(x, 150) = 0x8080C0;
    for (int x = 90; x < 130; x++) p.at(x, 150) = 0x404060;
    static PortEdgeBands b;
    b = {};
    PortEdgeBandLines(&b, p.px.data(), p.kStride, p.kOx, p.kOy, nullptr, NarrowEverywhere, SIDE_STYLE_BANDS, 0, 3);
    for (int y = 0; y < 160; y++) {
        bool want = y >= 2 && y <= 6;
        EXPECT_EQ(b.band[0][y], want) << y;
        EXPECT_EQ(b.band[1][y], 0) << y;
    }
    // With a minimum block of 1 the single lines show too.
    b = {};
    PortEdgeBandLines(&b, p.px.data(), p.kStride, p.kOx, p.kOy, nullptr, NarrowEverywhere, SIDE_STYLE_BANDS, 0, 1);
    EXPECT_EQ(b.band[0][12], 1);
    EXPECT_EQ(b.band[0][150], 1);
    EXPECT_EQ(b.band[0][100], 0);
}

// A narrow scene's line is a band where its run from the edge is 80 long, or
// 24 long and all under sprites; either side, wherever the run ends.
TEST(PresentSide, EdgeBandRunsOnBothSides) {
    struct Case {
        int side, run;  // side 0 left, 1 right
        bool masked;    // the run's pixels under sprites
        int unmasked;   // how many of them, from the far end, are not
        bool band;
    } const cases[] = {
        {0, 79, false, 0, false}, {0, 80, false, 0, true}, {0, 81, false, 0, true}, {0, 83, false, 0, true},
        {1, 79, false, 0, false}, {1, 80, false, 0, true}, {1, 82, false, 0, true}, {1, 120, false, 0, true},
        {0, 23, true, 0, false},  {0, 24, true, 0, true},  {0, 27, true, 0, true},  {0, 28, true, 1, false},
        {1, 23, true, 0, false},  {1, 25, true, 0, true},  {1, 26, true, 0, true},  {1, 28, true, 1, false},
    };
    Picture p;
    std::vector<uint8_t> mask(p.px.size());
    // Lines of two bright colours by turns: no run, and nothing darker
    // continues a run as its shading.
    for (int y = 0; y < 160; y++)
        for (int x = 0; x < 240; x++) p.at(x, y) = x & 1 ? 0xFF80FF : 0x80FF80;
    for (size_t i = 0; i < std::size(cases); i++) {
        const Case& k = cases[i];
        const int y = 4 + int(i) * 8;
        for (int n = 0; n < k.run; n++) {
            const int x = k.side ? 239 - n : n;
            p.at(x, y) = 0x101010 + uint32_t(i);
            mask[size_t(p.kOy + y) * p.kStride + p.kOx + x] = k.masked && n < k.run - k.unmasked;
        }
    }
    static PortEdgeBands b;
    b = {};
    PortEdgeBandLines(&b, p.px.data(), p.kStride, p.kOx, p.kOy, mask.data(), NarrowEverywhere, SIDE_STYLE_BANDS, 0, 1);
    for (size_t i = 0; i < std::size(cases); i++) {
        const Case& k = cases[i];
        const int y = 4 + int(i) * 8;
        EXPECT_EQ(b.band[k.side][y], k.band) << "side " << k.side << " run " << k.run << " masked " << k.masked;
        EXPECT_EQ(b.band[1 - k.side][y], 0) << i;
    }
}

}  // namespace

namespace {

TEST(PresentSide, MarginColumnsTileTheMarginWithoutGaps) {
    for (float scale : {4.0f, 4.5f, 6.75f}) {
        const float x = 150.0f;
        const int fw = 12;
        int prev1 = 0;
        for (int i = 0; i < fw; i++) {
            int x0, x1;
            PortMarginColumnSpan(i, fw, -1, x, scale, &x0, &x1);
            if (i > 0) {
                EXPECT_EQ(x0, prev1) << scale << " left " << i;
            }
            prev1 = x1;
        }
        EXPECT_EQ(prev1, int(std::floor(x - 0.5f)) + 1) << scale;  // meets the picture
        for (int i = 0; i < fw; i++) {
            int x0, x1;
            PortMarginColumnSpan(i, fw, 1, x, scale, &x0, &x1);
            int want = i == 0 ? int(std::ceil(240 * scale + x - 0.5f)) : prev1;
            EXPECT_EQ(x0, want) << scale << " right " << i;
            prev1 = x1;
        }
    }
}

TEST(PresentSide, MenuColumnsContinueTheBackground) {
    Picture bg, frame;
    for (int y = 0; y < 160; y++)
        for (int x = 0; x < 240; x++) bg.at(x, y) = 0x100000u * uint32_t(x % 4) + uint32_t(y);
    frame.px = bg.px;
    for (int x = 0; x < 240; x++) frame.at(x, 3) = 0xABCDEF;  // a flat rendered line over the menu
    PortMenuStripSource s = {bg.px.data(),     frame.px.data(), frame.px.data(),
                             Picture::kStride, Picture::kOx,    Picture::kOy};
    const int fw = 6;
    std::vector<uint32_t> out(fw * 160);

    // Style 4, panel on the left: lines 32-131 repeat the 4 edge columns outward.
    PortMenuColumns(s, -1, fw, SIDE_STYLE_MENU, -1, false, out.data());
    for (int i = 0; i < fw; i++) {
        int d = fw - 1 - i;
        EXPECT_EQ(out[50 * fw + i], bg.at(3 - d % 4, 50)) << i;
        EXPECT_EQ(out[140 * fw + i], bg.at(0, 140)) << i;  // outside the panel lines: the edge column
        EXPECT_EQ(out[3 * fw + i], 0xABCDEFu) << i;        // the rendered flat colour on top lines
    }
    // The other side only stretches its edge column.
    PortMenuColumns(s, 1, fw, SIDE_STYLE_MENU, -1, false, out.data());
    for (int i = 0; i < fw; i++) EXPECT_EQ(out[50 * fw + i], bg.at(239, 50)) << i;
    // Style 5 reads the presented picture, sprites included.
    frame.at(0, 70) = 0x00FF00;
    PortMenuColumns(s, -1, fw, SIDE_STYLE_ALLMAP, -1, false, out.data());
    EXPECT_EQ(out[70 * fw + fw - 1], 0x00FF00u);
}

TEST(PresentSide, Style5ContinuesRepeatingEdgePatterns) {
    Picture p;
    p.fill(0x222222);
    const uint32_t A = 0xA00000, B = 0x00B000, C = 0x0000C0, D = 0x404040, E = 0xE0E0E0;
    for (int x = 0; x < 240; x++) {
        const uint32_t four[4] = {A, B, C, D};
        p.at(x, 100) = four[x % 4];  // period 4 at both edges
        p.at(x, 110) = x % 2 ? B : E;
    }
    for (int x = 224; x < 240; x++) p.at(x, 100) = x == 230 ? A : B;  // the right edge: mostly B
    for (int x = 224; x < 240; x++) p.at(x, 110) = B;                 // E only on the left
    PortMenuStripSource s = {p.px.data(), p.px.data(), p.px.data(), Picture::kStride, Picture::kOx, Picture::kOy};
    const int fw = 9;
    std::vector<uint32_t> out(fw * 160);
    PortMenuColumns(s, -1, fw, 5, -1, false, out.data());
    struct Case {
        int d;
        uint32_t line100, line110;
    };
    // Outward from the edge the pattern goes on (D C B A ...); its edge
    // colour A, shared with the other edge, gives way to that edge's B. A
    // line whose edge colour the other edge lacks carries on flat.
    const Case cases[] = {{0, D, E}, {1, C, E}, {2, B, E}, {3, B, E}, {4, D, E}, {7, B, E}};
    for (const Case& c : cases) {
        EXPECT_EQ(out[100 * fw + fw - 1 - c.d], c.line100) << c.d;
        EXPECT_EQ(out[110 * fw + fw - 1 - c.d], c.line110) << c.d;
    }
    // A flat line is no pattern: the edge column.
    EXPECT_EQ(out[50 * fw], 0x222222u);
}

}  // namespace

namespace {

TEST(PresentSide, CalmBlocksPickTheNearestCalmestBlock) {
    Picture p;
    for (int y = 0; y < 160; y++)
        for (int x = 0; x < 240; x++) p.at(x, y) = (x + y) % 2 ? 0xFF0000 : 0x00FF00;  // busy
    // Left edge: blocks 3 and 15 are flat; right edge: only block 19.
    for (int y = 24; y < 32; y++)
        for (int x = 0; x < 16; x++) p.at(x, y) = 0x505050;
    for (int y = 120; y < 128; y++)
        for (int x = 0; x < 16; x++) p.at(x, y) = 0x606060;
    for (int y = 152; y < 160; y++)
        for (int x = 224; x < 240; x++) p.at(x, y) = 0x123456;
    int chosen[20];
    PortCalmBlocks(p.px.data(), p.kStride, p.kOx, p.kOy, -1, chosen);
    const int left[20] = {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15};
    for (int b = 0; b < 20; b++) EXPECT_EQ(chosen[b], left[b]) << b;
    PortCalmBlocks(p.px.data(), p.kStride, p.kOx, p.kOy, 1, chosen);
    for (int b = 0; b < 20; b++) EXPECT_EQ(chosen[b], 19) << b;
}

}  // namespace
