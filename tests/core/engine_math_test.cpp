// Engine maths and the direction angle, on known values.
#include <gtest/gtest.h>

#include <cmath>

#include "engine_math.h"

namespace {

TEST(EngineMath, SineTable) {
    // The table runs 64 entries past a full turn of 256, so a quarter-turn offset can be read
    // without wrapping. Values are cut towards zero: entry 1 is 6.28 and becomes 6, entry 255
    // becomes -6.
    for (int k = 0; k < 320; k++) EXPECT_EQ(gSineTable[k], s16(std::trunc(256.0 * std::sin(2 * M_PI * k / 256)))) << k;
    EXPECT_EQ(gSineTable[64], 256);
    EXPECT_EQ(gSineTable[192], -256);
}

// The result is target minus angle, brought to the short way round: 10 - 250 = -240 becomes 16. At
// exactly half a turn the sign flips against the plain difference, so 0 - 128 gives 128 and 128 -
// 0 gives -128.
TEST(EngineMath, AngleDifferences) {
    // clang-format off
    struct Case {
        s32 target, angle, diff;
    } cases[] = {
        {10, 250, 16}, {250, 10, -16}, {0, 128, 128}, {128, 0, -128},
        {0x1FF, 0x100, -1}, {5, 5, 0}, {127, 0, 127},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(GetAngleDiff(c.target, c.angle), c.diff) << c.target << " " << c.angle;

    struct Case16 {
        s32 target, angle, diff;
    } cases16[] = {
        {0x100, 0xFF00, 0x200},
        {0xFF00, 0x100, -0x200},
        {0, 0x8000, 0x8000},
        {0x8000, 0, -0x8000},
    };
    for (const Case16& c : cases16) EXPECT_EQ(GetAngleDiff16(c.target, c.angle), c.diff) << c.target;
}

// Each call adds the wrapped difference shifted right: 64 >> 2 = 16, and from 10 to 250 it is -16
// >> 1 = -8. The first check masks to 8 bits because the variable is wider than the angle.
TEST(EngineMath, ApproachAngle) {
    u16 a = 250;
    ApproachAngle(&a, 10, 0);
    EXPECT_EQ(a & 0xFF, 10);  // shift 0 reaches the target in one call
    a = 0;
    ApproachAngle(&a, 64, 2);
    EXPECT_EQ(a, 16);
    a = 10;
    ApproachAngle(&a, 250, 1);
    EXPECT_EQ(a, u16(10 - 8));
    u16 b = 0xFF00;
    ApproachAngle16(&b, 0x100, 1);
    EXPECT_EQ(b, 0);
}

TEST(EngineMath, ApproachValues) {
    s32 v = 0;
    s32 seen[3];
    // Each call covers a third of what is left, cut to a whole number: 33, then 67 / 3 = 22 more,
    // then 45 / 3 = 15 more.
    for (s32& s : seen) {
        ApproachValue(&v, 100, 3);
        s = v;
    }
    EXPECT_EQ(seen[0], 33);
    EXPECT_EQ(seen[1], 55);
    EXPECT_EQ(seen[2], 70);

    struct Case {
        s32 from, target, steps, approach, halfSteps;
    } cases[] = {
        {0, 100, 0, 100, 100},    // 0 steps count as 1
        {0, -100, 3, -33, -100},  // towards zero; 3 / 2 = 1
        {0, 100, 8, 12, 25},
        {100, 0, -4, 125, 0},  // half of -4 is below 1: 1
    };
    // Both functions start from the same value, so the columns differ just by the divisor: for 8
    // steps, 100 / 8 = 12 against 100 / 4 = 25.
    for (const Case& c : cases) {
        s32 a = c.from, h = c.from;
        ApproachValue(&a, c.target, c.steps);
        ApproachValueHalfSteps(&h, c.target, c.steps);
        EXPECT_EQ(a, c.approach) << c.from << "->" << c.target << "/" << c.steps;
        EXPECT_EQ(h, c.halfSteps) << c.from << "->" << c.target << "/" << c.steps;
    }
    EXPECT_EQ(GetHalfStepDivisor(9), 4);
    EXPECT_EQ(GetHalfStepDivisor(1), 1);

    s32 x = 0;
    ApproachValueHalf(&x, 101);
    EXPECT_EQ(x, 50);
    x = 0;
    ApproachValueHalf(&x, -101);
    EXPECT_EQ(x, -51);  // arithmetic shift rounds down
}

TEST(EngineMath, Lerp8AndSqrt8) {
    EXPECT_EQ(Lerp8(0, 256, 128), 128);
    EXPECT_EQ(Lerp8(100, 200, 0), 100);
    // -128 >> 8 is -1 and 128 >> 8 is 0, so the sum is -1, where shifting the sum once would give
    // 0.
    EXPECT_EQ(Lerp8(-1, 1, 128), -1 + 0);  // each product shifted on its own
    // Values carry 8 fraction bits, so the root is that of 256 * v, rounded down: 2 gives 22. The
    // last case is the largest v for which 256 * v still fits a signed 32-bit number.
    struct Case {
        s32 v, root;
    } cases[] = {{256, 256}, {1, 16}, {2, 22}, {0, 0}, {-5, 0}, {100, 160}, {65536, 4096}, {(1 << 23) - 1, 46340}};
    for (const Case& c : cases) EXPECT_EQ(Sqrt8(c.v), c.root) << c.v;
    for (s32 v = 1; v < 5000; v += 7) EXPECT_EQ(Sqrt8(v), s32(std::floor(std::sqrt(256.0 * v)))) << v;
    EXPECT_EQ(Sqrt8(0x7FFFFFFF), s32(std::floor(std::sqrt(256.0 * 0x7FFFFFFF))));
}

// Angles run clockwise from 0 for up, with y growing downwards: 64 is right, 128 down, 192 left.
// Two equal points give 0. Diagonals can differ by one step with length, as (64, -64) gives 32 and
// (100, -100) gives 31.
TEST(GetAngle, DirectionsAndRounding) {
    struct Case {
        s32 x0, y0, x1, y1;
        u8 angle;
    } cases[] = {
        {5, 5, 5, 5, 0},       {0, 0, 0, -100, 0},      {0, 0, 100, 0, 64},   {0, 0, 0, 100, 128},
        {0, 0, -100, 0, 192},  {0, 0, 10, 1, 66},       {0, 0, 1, 10, 124},   {0, 0, -1, 10, 131},
        {0, 0, 64, -64, 32},   {0, 0, 100, -100, 31},   {0, 0, 64, 64, 95},   {0, 0, 100, 100, 96},
        {0, 0, -64, -64, 223}, {0, 0, -100, -100, 224}, {0, 0, -64, 64, 160}, {0, 0, 1, -1000, 0},
        {0, 0, 1000, -1, 64},  {10, 10, 20, 20, 96},    {0, 0, -10, 1, 189},  {0, 0, -1, -10, 252},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetAngle(c.x0, c.y0, c.x1, c.y1), c.angle) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
}

}  // namespace
