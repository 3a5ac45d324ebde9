/*
 * Checks the BIOS division, square root and arctangent calls at their edge cases, then sweeps the
 * square root and the two-argument arctangent over their ranges. Angles are 16-bit, with 0x10000
 * as a full turn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "gba/bios.h"

namespace {

TEST(BiosMaths, Div) {
    struct Case {
        s32 n, d, q, r;
    };
    // Quotients truncate towards zero and the remainder takes the sign of the numerator: -7 / 2
    // gives -3 and -1. Division by zero and INT_MIN / -1, both undefined for the C++ operators,
    // must give the fixed results listed.
    const Case cases[] = {{7, 2, 3, 1}, {-7, 2, -3, -1},           {7, -2, -3, 1},           {-7, -2, 3, -1},
                          {5, 0, 0, 0}, {INT_MIN, -1, INT_MIN, 0}, {INT_MIN, 1, INT_MIN, 0}, {0, 9, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Div(c.n, c.d), c.q) << c.n << " / " << c.d;
        EXPECT_EQ(DivRem(c.n, c.d), c.r) << c.n << " % " << c.d;
    }
}

TEST(BiosMaths, Sqrt) {
    struct Case {
        u32 v, r;
    };
    const Case cases[] = {{0, 0},
                          {1, 1},
                          {2, 1},
                          {15, 3},
                          {16, 4},
                          {0xFFFFFFFF, 65535},
                          {0xFFFE0001, 65535},
                          {0xFFFE0000, 65534},
                          {4294705156u, 65534},
                          {4294705155u, 65533},
                          {1u << 30, 32768},
                          {(1u << 30) - 1, 32767}};
    for (const Case& c : cases) EXPECT_EQ(Sqrt(c.v), c.r) << c.v;
    // Exactly the floor: squares and their neighbours across the whole range.
    for (u64 r = 1; r < 65536; r += 97) {
        // The root changes exactly at a square: for r = 10, 100 and 120 give 10 while 99 gives 9.
        // Starting at r = 1 keeps sq - 1 from wrapping.
        u32 sq = u32(r * r);
        ASSERT_EQ(Sqrt(sq), r);
        ASSERT_EQ(Sqrt(sq - 1), r - 1);
        ASSERT_EQ(Sqrt(u32(std::min<u64>(sq + 2 * r, 0xFFFFFFFF))), r);
    }
}

TEST(BiosMaths, ArcTan) {
    EXPECT_EQ(ArcTan(0), 0);
    EXPECT_EQ(ArcTan(0x4000), 0x2000);  // tan 1 -> 45 degrees
    EXPECT_EQ(ArcTan(-0x4000), -0x2000);
}

TEST(BiosMaths, ArcTan2) {
    struct Case {
        s16 x, y;
        u16 angle;
    };
    const Case cases[] = {{1, 0, 0},           {0, 1, 0x4000},      {-1, 0, 0x8000},         {0, -1, 0xC000},
                          {0, 0, 0},           {100, 100, 0x2000},  {-100, 100, 0x6000},     {-100, -100, 0xA000},
                          {100, -100, 0xE000}, {-32768, 0, 0x8000}, {-32768, -32768, 0xA000}};
    for (const Case& c : cases) EXPECT_EQ(ArcTan2(c.x, c.y), c.angle) << c.x << ", " << c.y;
    // Every direction lands within a small error of the true angle.
    for (int deg10 = 0; deg10 < 3600; deg10 += 7) {
        double a = deg10 * M_PI / 1800.0;
        s16 x = s16(std::lround(std::cos(a) * 20000)), y = s16(std::lround(std::sin(a) * 20000));
        // Adding a full turn before fmod folds negative angles into range: -90 degrees is -16384
        // and becomes 49152. The rounded x and y are used, so their rounding does not count as
        // error.
        double expected = std::fmod(std::atan2(double(y), double(x)) / (2 * M_PI) * 65536 + 65536, 65536);
        double diff = std::fabs(ArcTan2(x, y) - expected);
        // Angles wrap, so 65535 and 1 are 2 apart, not 65534. The limit of 8 units is about 0.04
        // degrees.
        ASSERT_LT(std::min(diff, 65536 - diff), 8.0) << x << ", " << y;
    }
}

}  // namespace
