// The backdrop fade: the tint table and the frame-by-frame stepping.
#include <gtest/gtest.h>

#include <vector>

#include "backdrop_fade.h"
#include "engine_regs.h"

namespace {

constexpr u16 kUntouched = 0x8000;  // no BGR555 write can produce bit 15

// Packs red lowest and does not mask, so each component must stay within 0 to 31: Rgb(1, 0, 31) is
// 0x7C01.
u16 Rgb(u32 r, u32 g, u32 b) { return u16(r | g << 5 | b << 10); }

// One update; what it wrote, or kUntouched.
u16 Step() {
    // Cleared to the sentinel first, because a colour left from an earlier update would look like
    // a fresh write.
    gBackdropColor = kUntouched;
    BackdropFadeUpdate();
    return gBackdropColor;
}

struct BackdropFadeTest : ::testing::Test {
    // The fade keeps its state outside the fixture, so each test starts from a reset and a black
    // base colour.
    void SetUp() override {
        BackdropFadeReset();
        BackdropFadeSetColor(0, 0, 0);
    }
};

// Mode 0 subtracts the level, mode 1 raises each component to at least the level, and mode 2 adds
// it. Modes 3, 4 and 5 add it to red, blue or green and subtract it from the other two. Results
// clamp to 0 and 31: in mode 3, 20 + 15 gives 31 and 10 - 15 gives 0.
TEST_F(BackdropFadeTest, TintByModeColourAndAmount) {
    struct Case {
        u32 mode;
        u16 base;
        s32 level;
        u16 expected;
    };
    // clang-format off
    const Case cases[] = {
        {0, Rgb(20, 10, 5), 8, Rgb(12, 2, 0)},
        {0, Rgb(31, 31, 31), 31, Rgb(0, 0, 0)},
        {1, Rgb(20, 10, 5), 12, Rgb(20, 12, 12)},  // grey never darkens
        {1, Rgb(20, 10, 5), 0, Rgb(20, 10, 5)},
        {2, Rgb(20, 10, 5), 15, Rgb(31, 25, 20)},
        {3, Rgb(20, 10, 5), 15, Rgb(31, 0, 0)},
        {4, Rgb(20, 10, 5), 15, Rgb(5, 0, 20)},
        {5, Rgb(20, 10, 5), 15, Rgb(5, 25, 0)},
        {6, Rgb(20, 10, 5), 15, Rgb(31, 25, 20)},   // above 5: white
        {255, Rgb(0, 0, 0), 31, Rgb(31, 31, 31)},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(BackdropFadeTint(c.base, c.mode, c.level), c.expected)
            << "mode " << c.mode << " base " << c.base << " level " << c.level;
}

TEST_F(BackdropFadeTest, SetColorWritesAtOnceAndMasksEachComponent) {
    BackdropFadeSetColor(6, 31, 31);
    EXPECT_EQ(gBackdropColor, Rgb(6, 31, 31));
    // Oversized components must not spill into a neighbour or bit 15.
    BackdropFadeSetColor(0x21, 0, 0x3F);
    // Masking leaves 0x21 as 1 and 0x3F as 31. That base only shows once the amount is back at 0,
    // hence the fade below.
    BackdropFadeStartIn(BACKDROP_FADE_BLACK, 0);
    EXPECT_EQ(Step(), Rgb(0, 0, 0));
    BackdropFadeToAmount(BACKDROP_FADE_BLACK, 0, 1);
    Step();  // steps the amount to 0
    EXPECT_EQ(Step(), Rgb(1, 0, 31));
}

TEST_F(BackdropFadeTest, FadeInWritesBlackFirstAndTheBaseColourLast) {
    BackdropFadeSetColor(6, 31, 31);
    BackdropFadeStartIn(BACKDROP_FADE_BLACK, 16);
    std::vector<u16> writes;
    u32 updates = 0;
    // The limit of 100 ends the loop if the fade never finishes, and the count check then fails.
    while (BackdropFadeIsActive() && updates < 100) {
        u16 c = Step();
        if (c != kUntouched) writes.push_back(c);
        updates++;
    }
    EXPECT_EQ(updates, 17u);  // 16 steps and one to finish
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.front(), Rgb(0, 0, 0));
    EXPECT_EQ(writes.back(), Rgb(6, 31, 31));
}

TEST_F(BackdropFadeTest, FadeOutFirstUpdateOnlySteps) {
    BackdropFadeSetColor(10, 10, 10);
    BackdropFadeStartOut(BACKDROP_FADE_BLACK, 4);
    EXPECT_EQ(Step(), kUntouched);
    EXPECT_NE(Step(), kUntouched);
    Step();
    Step();
    // Four updates step the amount and each write shows the amount before its step, so the end
    // colour needs one more.
    EXPECT_EQ(Step(), Rgb(0, 0, 0));  // the fifth update writes the end
    EXPECT_FALSE(BackdropFadeIsActive());
}

TEST_F(BackdropFadeTest, ZeroFramesWritesTheStartAndEnds) {
    BackdropFadeSetColor(10, 10, 10);
    BackdropFadeFromAmount(BACKDROP_FADE_WHITE, 5, 0);
    // White adds the amount: 10 + 5 gives 15. The held tint is written again later, even though
    // the fade is no longer active.
    EXPECT_EQ(Step(), Rgb(15, 15, 15));
    EXPECT_FALSE(BackdropFadeIsActive());
    EXPECT_EQ(Step(), Rgb(15, 15, 15));  // the amount never stepped
}

TEST_F(BackdropFadeTest, NothingStartedWritesNothing) {
    BackdropFadeSetColor(10, 10, 10);
    for (int i = 0; i < 3; i++) EXPECT_EQ(Step(), kUntouched);
    EXPECT_FALSE(BackdropFadeIsActive());
}

TEST_F(BackdropFadeTest, ToAmountAndBackContinueFromTheCurrentAmount) {
    BackdropFadeSetColor(31, 31, 31);
    BackdropFadeToAmount(BACKDROP_FADE_BLACK, 16, 2);
    Step();
    Step();
    // 31 - 16 gives 15. The way back first writes this same colour, then steps, so the base
    // returns on its second update.
    EXPECT_EQ(Step(), Rgb(15, 15, 15));
    BackdropFadeToOriginal(BACKDROP_FADE_BLACK, 1);
    EXPECT_EQ(Step(), Rgb(15, 15, 15));
    EXPECT_EQ(Step(), Rgb(31, 31, 31));
}

}  // namespace
