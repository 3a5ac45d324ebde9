// Random numbers: seeding and the sequences that rooms and link battles replay.
#include <gtest/gtest.h>

#include <vector>

#include "random.h"

namespace {

std::vector<u16> Draw(int n) {
    std::vector<u16> v;
    for (int i = 0; i < n; i++) v.push_back(GetRandom());
    return v;
}

TEST(Random, GoldenSequences) {
    struct Case {
        u32 seed;
        std::vector<u16> first;
        u32 lastSeedWord;  // what Rand continues from
    } cases[] = {
        {0, {24992, 3930, 10876, 23834, 27312, 27356, 32312, 4420, 11648, 4264}, 7212},
        {1234567, {3890, 21620, 12146, 696, 9132, 8712, 20564, 3408, 1544, 29008}, 21539},
    };
    for (const Case& c : cases) {
        SeedRandom(c.seed);
        EXPECT_EQ(Draw(10), c.first) << c.seed;
        SeedRandom(c.seed);
        // Two ways lead to the same value: Rand after SeedRand(lastSeedWord), and Rand straight
        // after SeedRandom. The second seeding is needed because the Rand call in between has
        // moved the state on.
        SeedRand(c.lastSeedWord);
        u32 expected = Rand();
        SeedRandom(c.seed);
        EXPECT_EQ(Rand(), expected) << c.seed;  // SeedRandom leaves s3 for Rand
    }
}

TEST(Random, ReseedingRestartsAndLaterValuesStayMasked) {
    SeedRandom(1234567);
    std::vector<u16> a = Draw(200);
    // The draws at index 99 and 199 pin the sequence far beyond the ten values above, where an
    // error in carrying the state along would show.
    EXPECT_EQ(a[99], 18711);
    EXPECT_EQ(a[199], 25658);
    SeedRandom(1234567);
    EXPECT_EQ(Draw(200), a);
    for (u16 v : a) EXPECT_LT(v, 0x8000);
}

// The seeds of the golden generated rooms (tests/map/golden): their first
// draws and the fortieth, from the seeding and step formulas worked apart.
TEST(Random, GoldenRoomSeeds) {
    struct Case {
        u32 seed;
        std::vector<u16> first;
        u16 fortieth;
    } cases[] = {
        {1234, {10940, 30270, 25520, 11198, 23480, 17028}, 32107},
        {2001, {13510, 7568, 22902, 4652, 3156, 29584}, 3893},
        {2002, {24764, 19518, 15792, 12734, 14264, 24196}, 5236},
        {2003, {29818, 29788, 9722, 20304, 32540, 22008}, 24845},
        {2004, {19272, 13426, 1476, 27442, 384, 17452}, 24678},
        {2005, {9166, 5464, 21134, 692, 3492, 8288}, 15360},
        {2006, {13268, 23814, 24024, 182, 4296, 14548}, 32465},
        {2007, {6738, 3796, 11794, 10968, 3308, 14024}, 13991},
        {3002, {29740, 32110, 17184, 16750, 25816, 32612}, 20938},
        {3008, {26400, 11994, 19708, 23194, 32176, 14300}, 887},
        {3009, {20326, 6960, 14550, 4620, 32148, 32336}, 15424},
        {3010, {12380, 22366, 31568, 18142, 3576, 13764}, 12916},
        {3011, {8154, 10364, 4506, 6512, 31196, 13624}, 25099},
        {3013, {4014, 10296, 26158, 21204, 2020, 6944}, 26855},
        {3014, {9844, 23462, 5304, 24982, 7688, 12564}, 1312},
    };
    for (const Case& c : cases) {
        SeedRandom(c.seed);
        std::vector<u16> v = Draw(40);
        EXPECT_EQ(std::vector<u16>(v.begin(), v.begin() + 6), c.first) << c.seed;
        // Index 39 is the fortieth draw; it catches a step that goes astray after the first six.
        EXPECT_EQ(v[39], c.fortieth) << c.seed;
    }
}

TEST(Random, SimpleGenerator) {
    SeedRandom(1234567);
    std::vector<u32> v;
    for (int i = 0; i < 5; i++) v.push_back(Rand());
    // Each value is the last state times 1103515245 plus 12345, cut to 15 bits. From the seed word
    // 21539 the low bits give 21539 * 20077 + 12345 = 432450848, which leaves 11552 modulo 32768.
    EXPECT_EQ(v, (std::vector<u32>{11552, 9945, 22686, 3967, 31564}));
    SeedRand(0);
    // From 0 the product vanishes and just the added 12345 remains.
    EXPECT_EQ(Rand(), 12345u);
}

}  // namespace
