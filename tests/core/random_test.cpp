// Random numbers: seeding and the sequences that rooms and link battles replay.
#include <gtest/gtest.h>

#include <vector>

#include "main.h"
#include "port/port.h"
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
        SeedRand(c.lastSeedWord);
        u32 expected = Rand();
        SeedRandom(c.seed);
        EXPECT_EQ(Rand(), expected) << c.seed;  // SeedRandom leaves s3 for Rand
    }
}

TEST(Random, ReseedingRestartsAndLaterValuesStayMasked) {
    SeedRandom(1234567);
    std::vector<u16> a = Draw(200);
    EXPECT_EQ(a[99], 18711);
    EXPECT_EQ(a[199], 25658);
    SeedRandom(1234567);
    EXPECT_EQ(Draw(200), a);
    for (u16 v : a) EXPECT_LT(v, 0x8000);
}

TEST(Random, SimpleGenerator) {
    SeedRandom(1234567);
    std::vector<u32> v;
    for (int i = 0; i < 5; i++) v.push_back(Rand());
    EXPECT_EQ(v, (std::vector<u32>{11552, 9945, 22686, 3967, 31564}));
    SeedRand(0);
    EXPECT_EQ(Rand(), 12345u);
}

// The frame counter seeds, unless a developer seed was given at start-up.
TEST(Random, TheDeveloperSeedReplacesTheFrameCounter) {
    const u32 frame = gFrameCounter;
    gFrameCounter = 500;
    for (int developer : {-1, 0, 6}) {
        gPortRandomSeed = developer;
        SeedRandomFromFrame();
        const std::vector<u16> drawn = Draw(4);
        SeedRandom(developer >= 0 ? u32(developer) : 500u);
        EXPECT_EQ(drawn, Draw(4)) << developer;
    }
    gPortRandomSeed = -1;
    gFrameCounter = frame;
}

}  // namespace
