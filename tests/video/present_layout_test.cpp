#include <gtest/gtest.h>

#include <vector>

#include "port/config.h"
#include "video/present_layout.h"

namespace {

TEST(Present, AspectViewport) {
    struct Case {
        int w, h, aspect;
        PortRectI expected;
    };
    const Case cases[] = {
        {2560, 1080, 1, {320, 0, 1920, 1080}}, {1920, 1080, 1, {0, 0, 1920, 1080}},
        {1920, 1080, 4, {0, 270, 1920, 540}},  {1920, 1080, 0, {0, 0, 1920, 1080}},
        {3440, 1440, 2, {40, 0, 3360, 1440}},  {2560, 1440, 3, {0, 171, 2560, 1097}},
    };
    for (const Case& c : cases) {
        PortRectI v = PortAspectViewport(c.w, c.h, c.aspect);
        EXPECT_EQ(v.x, c.expected.x) << c.w << "x" << c.h << " aspect " << c.aspect;
        EXPECT_EQ(v.y, c.expected.y) << c.w << "x" << c.h << " aspect " << c.aspect;
        EXPECT_EQ(v.w, c.expected.w) << c.w << "x" << c.h << " aspect " << c.aspect;
        EXPECT_EQ(v.h, c.expected.h) << c.w << "x" << c.h << " aspect " << c.aspect;
    }
}

TEST(Present, OutputRectByScaleMode) {
    struct Case {
        PortPlacement p;
        int cw, ch;
        PortRectF expected;
    };
    const Case cases[] = {
        {{0, 0, 0, PORT_SCALE_INTEGER}, 240, 160, {20, 30, 960, 640}},
        {{0, 0, 0, PORT_SCALE_FIT}, 240, 160, {0, 16, 1000, 666.6667f}},
        {{0, 0, 0, PORT_SCALE_STRETCH}, 240, 160, {0, 0, 1000, 700}},
        {{0, 4, 4.0f, PORT_SCALE_INTEGER}, 250, 175, {0, 0, 1000, 700}},
        {{0, 3, 3.375f, PORT_SCALE_INTEGER}, 240, 160, {95, 80, 810, 540}},
        {{2.5f, 0, 0, PORT_SCALE_INTEGER}, 240, 160, {200, 150, 600, 400}},
    };
    for (const Case& c : cases) {
        PortRectF r = PortOutputRect(1000, 700, c.cw, c.ch, c.p);
        EXPECT_FLOAT_EQ(r.x, c.expected.x);
        EXPECT_FLOAT_EQ(r.y, c.expected.y);
        EXPECT_NEAR(r.w, c.expected.w, 1e-3);
        EXPECT_NEAR(r.h, c.expected.h, 1e-3);
    }
    // Smaller than the canvas: the fractional scale is kept.
    PortRectF small = PortOutputRect(120, 80, 240, 160, {0, 0, 0, PORT_SCALE_INTEGER});
    EXPECT_FLOAT_EQ(small.w, 120);
}

struct Canvas {
    int w = 300, h = 200, ox = 30, oy = 20;
    std::vector<uint32_t> px = std::vector<uint32_t>(size_t(300) * 200, 0xFF123456);
    uint32_t& At(int gx, int gy) { return px[size_t(oy + gy) * w + ox + gx]; }
    void Line(int gy, uint32_t c) {
        for (int x = 0; x < 240; x++) At(x, gy) = c;
    }
};

TEST(Present, LetterboxAndMovieCrop) {
    Canvas c;
    for (int y = 0; y < 160; y++) c.Line(y, y < 20 || y >= 140 ? 0xFF000000 : 0xFF808080);
    c.At(5, 10) = 0xFF101010;  // noise inside a bar within the tolerance
    int top, bottom;
    PortDetectLetterbox(c.px.data(), c.w, c.ox, c.oy, &top, &bottom);
    EXPECT_EQ(top, 20);
    EXPECT_EQ(bottom, 140);

    PortMovieCrop crop = {};
    EXPECT_EQ(PortMovieCropUpdate(&crop, 100, c.px.data(), c.w, c.ox, c.oy, &top, &bottom), 1);
    EXPECT_EQ(top, 20);
    EXPECT_EQ(bottom, 140);

    // An outer line that is not exactly uniform leaves the edge alone.
    c.At(7, 0) = 0xFF000001;
    PortDetectLetterbox(c.px.data(), c.w, c.ox, c.oy, &top, &bottom);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(bottom, 140);

    // A picture without bars is not accepted; the settled crop holds...
    for (int y = 0; y < 160; y++) c.Line(y, 0xFF808080);
    EXPECT_EQ(PortMovieCropUpdate(&crop, 101, c.px.data(), c.w, c.ox, c.oy, &top, &bottom), 1);
    EXPECT_EQ(top, 20);
    // ...until a pause of 5 frames starts over.
    EXPECT_EQ(PortMovieCropUpdate(&crop, 106, c.px.data(), c.w, c.ox, c.oy, &top, &bottom), 1);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(bottom, 160);
}

// A bar line stays a bar while each colour channel of every pixel, the last
// column too, is within 24 of the outer line's colour; alpha is not compared.
TEST(Present, LetterboxToleranceOfEachChannel) {
    struct Case {
        int x;
        uint32_t pixel;
        int top;
    } const cases[] = {
        {0, 0xFF585858, 20},  {239, 0xFF585858, 20}, {3, 0x00404040, 20}, {239, 0xFF594040, 5},
        {100, 0xFF405940, 5}, {7, 0xFF404059, 5},    {8, 0xFF404027, 5},  {9, 0xFF282828, 20},
    };
    for (const Case& k : cases) {
        Canvas c;
        for (int y = 0; y < 160; y++) c.Line(y, y < 20 || y >= 140 ? 0xFF404040 : 0xFFC0C0C0);
        c.At(k.x, 5) = k.pixel;
        int top, bottom;
        PortDetectLetterbox(c.px.data(), c.w, c.ox, c.oy, &top, &bottom);
        EXPECT_EQ(top, k.top) << k.x << " " << std::hex << k.pixel;
        EXPECT_EQ(bottom, 140);
    }
}

// A picture near one colour from top to bottom is one bar; walked up from a
// last line of another colour it is a bar only as far as lines stay near that.
TEST(Present, LetterboxOfAPictureNearOneColour) {
    struct Case {
        uint32_t first, middle, last;
        int top, bottom;
    } const cases[] = {
        {0xFF808080, 0xFF808080, 0xFF808080, 160, 0},
        {0xFF808080, 0xFF707070, 0xFF808080, 160, 0},
        {0xFF808080, 0xFF707070, 0xFF989898, 160, 159},
        {0xFF808080, 0xFF787878, 0xFF909090, 160, 0},
    };
    for (const Case& k : cases) {
        Canvas c;
        for (int y = 0; y < 160; y++) c.Line(y, y == 0 ? k.first : y == 159 ? k.last : k.middle);
        int top, bottom;
        PortDetectLetterbox(c.px.data(), c.w, c.ox, c.oy, &top, &bottom);
        EXPECT_EQ(top, k.top) << std::hex << k.middle << " " << k.last;
        EXPECT_EQ(bottom, k.bottom) << std::hex << k.middle << " " << k.last;
    }
}

TEST(Present, FlatPicture) {
    Canvas c;
    uint32_t colour = 0;
    EXPECT_EQ(PortPictureIsFlat(c.px.data(), c.w, c.ox, c.oy, &colour), 1);
    EXPECT_EQ(colour, 0xFF123456u);
    c.At(4, 4) = 0xFF1234FF;
    EXPECT_EQ(PortPictureIsFlat(c.px.data(), c.w, c.ox, c.oy, &colour), 0);
    c.At(4, 4) = 0xFF123456;
    c.At(5, 5) = 0xFFFFFFFF;  // not on the sampled grid
    EXPECT_EQ(PortPictureIsFlat(c.px.data(), c.w, c.ox, c.oy, &colour), 1);
}

TEST(Present, SeamMend) {
    Canvas c;
    const uint32_t X = 0xFF00AA00;
    for (int gx = 12; gx < 40; gx++) c.At(gx, 3) = X;
    c.At(10, 3) = 0xFFFFFFFF;  // white, then one stray pixel, then a run of X
    c.At(11, 3) = 0xFF0000AA;
    PortMendSeams(c.px.data(), c.w, c.h, c.ox, c.oy);
    EXPECT_EQ(c.At(11, 3), X);

    Canvas d;  // the run continues two lines below: no seam
    for (int gx = 12; gx < 40; gx++) d.At(gx, 3) = X, d.At(gx, 5) = X;
    d.At(10, 3) = 0xFFFFFFFF;
    d.At(11, 3) = 0xFF0000AA;
    PortMendSeams(d.px.data(), d.w, d.h, d.ox, d.oy);
    EXPECT_EQ(d.At(11, 3), 0xFF0000AAu);
}

TEST(Present, Scanlines) {
    PortRectF out[400];
    uint8_t alpha = 0;
    int n = PortScanlineRects({0, 0, 1080, 720}, 160, 50, out, 400, &alpha);  // f = 4.5
    ASSERT_EQ(n, 160);
    EXPECT_EQ(alpha, 127);
    EXPECT_FLOAT_EQ(out[0].y, 3.0f);
    EXPECT_FLOAT_EQ(out[0].h, 1.5f);
    EXPECT_FLOAT_EQ(out[1].y, 7.5f);
    EXPECT_EQ(PortScanlineRects({0, 0, 240, 160}, 160, 50, out, 400, &alpha), 0);  // factor 1
    EXPECT_EQ(PortScanlineRects({0, 0, 1080, 720}, 160, 0, out, 400, &alpha), 0);
}

}  // namespace
