// The post-processing look.
#include <gtest/gtest.h>

#include <vector>

#include "hd/diorama_internal.h"
#include "port/diorama.h"

namespace {

struct Diorama : ::testing::Test {
    // The allocation and vector switches outlive a test, so they are put back here even when an
    // assertion ended the test early; otherwise the next test would run with failing allocations
    // or the plain loops.
    void TearDown() override {
        DioramaFailAllocations(false);
        DioramaUseVectors(true);
        DioramaRelease();
    }
    static std::vector<uint32_t> Flat(int w, int h, uint32_t colour) {
        // Widening w first makes the product a size_t, not an int.
        return std::vector<uint32_t>(size_t(w) * h, colour);
    }
};

// Pixels are 0xAARRGGBB words: for 0xFF102030 this gives 0x10 and B gives 0x30.
inline int R(uint32_t p) { return int(p >> 16 & 0xFF); }
inline int B(uint32_t p) { return int(p & 0xFF); }

// A noisy picture scaled into [lo, lo + span) per channel, with a sparse mask
// of sharp (1) and exact (2) pixels; alpha is noise too.
struct Noise {
    std::vector<uint32_t> src;
    std::vector<uint8_t> mask;
};
// The same seed gives the same picture on each run, which the pinned checksums rely on. Keep lo +
// span at 256 or less, or a channel would carry into the one above it: with lo 200 and span 56,
// byte 255 becomes 200 + 55 = 255.
Noise MakeNoise(int w, int h, uint32_t seed, int lo, int span) {
    Noise n{std::vector<uint32_t>(size_t(w) * h), std::vector<uint8_t>(size_t(w) * h)};
    for (size_t i = 0; i < n.src.size(); i++) {
        seed = seed * 1664525u + 1013904223u;
        // The shift down and up again keeps the top byte as alpha and clears the 24 bits the
        // colour channels are then or-ed into.
        uint32_t p = seed >> 24 << 24;
        for (int c = 0; c < 3; c++) p |= uint32_t(lo + int(seed >> (8 * c) & 0xFF) * span / 256) << (8 * c);
        n.src[i] = p;
        // Bits 4-7 must all be zero for a marked pixel, about one in sixteen; bit 8 then chooses
        // between 1 and 2.
        n.mask[i] = seed >> 4 & 15 ? 0 : uint8_t(1 + (seed >> 8 & 1));
    }
    return n;
}

// Mixes a whole 32-bit pixel per step, alpha included, so the sum depends on each pixel and on
// their order. Changing a constant or the step invalidates the pinned sums in
// PicturesKeepTheirChecksums.
uint64_t Fnv(const uint32_t* p, size_t n) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; i++) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

TEST_F(Diorama, OutputIsThreeTimesTheInput) {
    const int sizes[][2] = {{240, 160}, {480, 270}, {7, 5}};
    for (auto& s : sizes) {
        auto src = Flat(s[0], s[1], 0xFF404040u);
        int W, H;
        const uint32_t* out = PortDioramaProcess(src.data(), nullptr, s[0], s[1], &W, &H);
        // Getting the source pointer back is how a refusal shows, so a different pointer means the
        // picture was processed.
        EXPECT_NE(out, src.data());
        EXPECT_EQ(W, 3 * s[0]);
        EXPECT_EQ(H, 3 * s[1]);
    }
}

TEST_F(Diorama, BlurRadiusKeepsTheBandInFocus) {
    const int H = 810;
    struct Case {
        double at;
        int radius;
    } cases[] = {
        {0.0, 8}, {0.10, 8}, {0.33, 0}, {0.56, 0}, {0.84, 0}, {1.0, 3},
    };
    for (auto& c : cases) {
        // The clamp is for the case at 1.0, which would give row 810, one past the last; 0.33
        // gives row 267.
        int y = std::min(int(c.at * H), H - 1);
        EXPECT_EQ(DioramaBlurRadius(y, H), c.radius) << "row " << y;
    }
    // Sharper towards the focus line from above.
    for (int y = 1; y < int(0.56 * H); y++) EXPECT_LE(DioramaBlurRadius(y, H), DioramaBlurRadius(y - 1, H));
}

TEST_F(Diorama, FlatGreyIsOnlyGradedTintedAndVignetted) {
    const int w = 240, h = 100;  // the vignette's centre, 0.52 H, falls on a row
    auto src = Flat(w, h, 0xFF808080u);
    int W, H;
    const uint32_t* out = PortDioramaProcess(src.data(), nullptr, w, h, &W, &H);
    // The curve keeps 128, so the centre, below the tint and where the
    // vignette is 1.0, is the input grey.
    EXPECT_EQ(out[size_t(H * 52 / 100) * W + W / 2], 0xFF808080u);
    // The output is 300 rows high, so starting at row 100 skips exactly the tinted top third.
    for (int y = h; y < H; y += 37) {
        // Column 0 is left out because its mirror, W - 0, would lie in the next row; column 1
        // pairs with 719.
        for (int x = 1; x < W; x += 53) {
            uint32_t p = out[size_t(y) * W + x];
            EXPECT_EQ(R(p), B(p)) << x << "," << y << ": no tint below the top third";
            EXPECT_EQ(p, out[size_t(y) * W + (W - x)]) << "symmetric vignette";
        }
    }
    uint32_t top = out[W / 2];
    // The input has equal red and blue, so a difference between them can only come from the tint.
    EXPECT_GT(R(top), B(top)) << "the top is tinted warm";
    EXPECT_LT(R(out[0]), R(out[size_t(H * 52 / 100) * W + W / 2])) << "corners are darker";
}

TEST_F(Diorama, BrightnessSetsBloomGainAndTint) {
    struct Case {
        uint32_t grey;
        int gain, tint;
    } cases[] = {
        {0xFFFFFFFFu, 40, 0},     // mean 255
        {0xFFC9C9C9u, 40, 0},     // mean 201
        {0xFF787878u, 256, 256},  // mean 120
        {0xFF000000u, 256, 256},
    };
    for (auto& c : cases) {
        auto src = Flat(30, 20, c.grey);
        // A flat grey has its own level as its mean, so each row of the table sets the brightness
        // directly: 0xC9 gives 201.
        int b = DioramaBrightness(src.data(), 30, 20);
        EXPECT_EQ(DioramaBloomGain(b), c.gain) << std::hex << c.grey;
        EXPECT_EQ(DioramaTintStrength(b), c.tint) << std::hex << c.grey;
    }
}

TEST_F(Diorama, MaskedSpritesStaySharpOrExact) {
    const int w = 60, h = 40;
    std::vector<uint32_t> src(size_t(w) * h);
    // The multiplication scatters neighbouring indices to unlike colours, so a blur is sure to
    // alter a pixel; a smooth picture could hide a missing mask.
    for (size_t i = 0; i < src.size(); i++) src[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8 & 0xFFFFFF);
    std::vector<uint8_t> mask(src.size(), 0);
    mask[0] = 2;  // top-left: tint and vignette at their strongest
    mask[size_t(h - 1) * w + w - 1] = 2;
    mask[5] = 1;
    int W, H;
    const uint32_t* out = PortDioramaProcess(src.data(), mask.data(), w, h, &W, &H);
    // One source pixel covers a 3x3 output block. The first block is read forwards from the
    // top-left corner, the last backwards from the bottom-right one.
    for (int dy = 0; dy < 3; dy++)
        for (int dx = 0; dx < 3; dx++) {
            EXPECT_EQ(out[size_t(dy) * W + dx], src[0]);
            EXPECT_EQ(out[size_t(H - 1 - dy) * W + W - 1 - dx], src.back());
        }
    // A sharp sprite is graded but not blurred: it differs from the blurred
    // picture there, and nowhere else.
    std::vector<uint32_t> sharp(out, out + size_t(W) * H);
    mask.assign(src.size(), 0);
    out = PortDioramaProcess(src.data(), mask.data(), w, h, &W, &H);
    // Source column 5 becomes output columns 15 to 17 in the top row.
    for (int x = 15; x < 18; x++) EXPECT_NE(sharp[x], out[x]) << x;
    EXPECT_EQ(sharp[size_t(H / 2) * W + W / 2], out[size_t(H / 2) * W + W / 2]);
    // On a flat picture the blur changes nothing: all-sharp equals blurred.
    auto flat = Flat(w, h, 0xFF6080A0u);
    out = PortDioramaProcess(flat.data(), nullptr, w, h, &W, &H);
    std::vector<uint32_t> blurred(out, out + size_t(W) * H);
    mask.assign(src.size(), 1);
    out = PortDioramaProcess(flat.data(), mask.data(), w, h, &W, &H);
    EXPECT_EQ(std::vector<uint32_t>(out, out + size_t(W) * H), blurred);
}

TEST_F(Diorama, VignetteFollowsTheOutputSize) {
    auto small = Flat(240, 160, 0xFF808080u), large = Flat(480, 270, 0xFF808080u);
    int W, H;
    // The counter is compared with its value at the start, as other tests in the same process may
    // have raised it.
    int before = DioramaVignetteBuilds();
    PortDioramaProcess(small.data(), nullptr, 240, 160, &W, &H);
    PortDioramaProcess(small.data(), nullptr, 240, 160, &W, &H);
    // Two calls at one size may cost one build only; the second has to reuse the first's vignette.
    EXPECT_EQ(DioramaVignetteBuilds(), before + 1);
    PortDioramaProcess(large.data(), nullptr, 480, 270, &W, &H);
    PortDioramaProcess(large.data(), nullptr, 480, 270, &W, &H);
    EXPECT_EQ(DioramaVignetteBuilds(), before + 2);
    EXPECT_EQ(W, 1440);
    EXPECT_EQ(H, 810);
}

TEST_F(Diorama, RefusedInputComesBackUnchanged) {
    auto src = Flat(8, 8, 0xFF102030u);
    int W, H;
    // The buffer holds just 64 pixels, far fewer than the size claimed, so the refusal has to come
    // before any pixel is read.
    EXPECT_EQ(PortDioramaProcess(src.data(), nullptr, DIORAMA_MAX_W + 1, 8, &W, &H), src.data());
    // On refusal the size reported is the input's, not three times it, so pointer and size still
    // describe the same picture.
    EXPECT_EQ(W, DIORAMA_MAX_W + 1);
    EXPECT_EQ(H, 8);

    DioramaFailAllocations(true);
    testing::internal::CaptureStderr();
    // Three failing calls in a row show that each hands the source back while the message appears
    // a single time.
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(PortDioramaProcess(src.data(), nullptr, 8, 8, &W, &H), src.data());
        EXPECT_EQ(W, 8);
    }
    std::string log = testing::internal::GetCapturedStderr();
    size_t first = log.find("diorama: out of memory");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(log.find("diorama: out of memory", first + 1), std::string::npos) << "logged once";
    DioramaFailAllocations(false);
    // A failure must not be remembered: once memory is available the same call works.
    EXPECT_NE(PortDioramaProcess(src.data(), nullptr, 8, 8, &W, &H), src.data()) << "tried again";
}

// The vector loops against the plain ones: widths off the vector steps and the
// column blocks, pictures narrower or shorter than the blur, every brightness.
TEST_F(Diorama, VectorLoopsMatchThePlainOnes) {
    struct Case {
        int w, h;
        uint32_t seed;
        int lo, span;
    } cases[] = {
        {480, 270, 11, 0, 256}, {241, 97, 12, 0, 256}, {37, 61, 13, 200, 56}, {5, 40, 14, 0, 60},
        {2, 3, 15, 0, 256},     {1, 9, 16, 100, 156},  {90, 2, 17, 0, 256},   {11, 13, 18, 255, 1},
    };
    for (auto& c : cases) {
        // The lo and span columns steer the brightness: 200 and 56 give channels 200-255, 0 and 60
        // give 0-59, and 255 and 1 give pure white.
        Noise n = MakeNoise(c.w, c.h, c.seed, c.lo, c.span);
        // Both entries are cast to one pointer type because a braced list in a range-for needs a
        // single element type.
        for (const uint8_t* mask : {static_cast<const uint8_t*>(nullptr), static_cast<const uint8_t*>(n.mask.data())}) {
            int W, H;
            DioramaUseVectors(false);
            const uint32_t* out = PortDioramaProcess(n.src.data(), mask, c.w, c.h, &W, &H);
            // The plain result is copied before the vector run, so the comparison does not depend
            // on whether the two calls share an output buffer.
            std::vector<uint32_t> plain(out, out + size_t(W) * H);
            DioramaUseVectors(true);
            out = PortDioramaProcess(n.src.data(), mask, c.w, c.h, &W, &H);
            // The match is exact, with no tolerance for rounding; a change to one set of loops has
            // to be made in the other too.
            ASSERT_EQ(std::vector<uint32_t>(out, out + size_t(W) * H), plain)
                << c.w << "x" << c.h << (mask ? " masked" : "");
        }
    }
}

// Pinned results: any change to the picture, however small, shows here.
TEST_F(Diorama, PicturesKeepTheirChecksums) {
    // clang-format off
    struct Case { int w, h; uint32_t seed; int lo, span; bool masked; uint64_t sum; } cases[] = {
        {480, 270, 1, 0, 256, true, 0x8d6dd0e7670df9f8ull},     // noise, mid brightness
        {240, 160, 2, 180, 76, false, 0x22eed087594565ccull},   // bright: weak bloom, no tint
        {240, 160, 3, 0, 90, true, 0xb23cd6ca5cd801eeull},      // dark: strong bloom and tint
        {7, 5, 4, 0, 256, true, 0x8bf6c4f028ab2b8eull},         // blur wider than the picture
        {1, 1, 5, 0, 256, false, 0x2400bda2e7a223aaull},
    };
    // clang-format on
    for (auto& c : cases) {
        Noise n = MakeNoise(c.w, c.h, c.seed, c.lo, c.span);
        int W, H;
        const uint32_t* out = PortDioramaProcess(n.src.data(), c.masked ? n.mask.data() : nullptr, c.w, c.h, &W, &H);
        // W and H are the output size, so the 7x5 case hashes 21 x 15 = 315 pixels.
        EXPECT_EQ(Fnv(out, size_t(W) * H), c.sum) << c.w << "x" << c.h << " seed " << c.seed;
    }
}

}  // namespace
