// The versus battle's per-side L/R reading and the stage songs.
#include <gtest/gtest.h>

#include <vector>

#include "gba/io_reg.h"
#include "sio/vsbattle.h"

namespace {

constexpr u16 L = L_BUTTON, R = R_BUTTON;

// Feeds held keys frame by frame (pressed from the previous frame) and
// returns the events.
std::vector<u16> Feed(const std::vector<u16>& held, u32 side = 0) {
    std::vector<u16> events;
    u16 prev = 0;
    for (u16 h : held) {
        events.push_back(ReadVsKeyChord(h, u16(h & ~prev), side));
        prev = h;
    }
    return events;
}

std::vector<u16> Repeat(u16 keys, int n) { return std::vector<u16>(size_t(n), keys); }
std::vector<u16> Cat(std::vector<std::vector<u16>> parts) {
    std::vector<u16> all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

struct VsKeysTest : testing::Test {
    void SetUp() override { VsKeyCountersReset(); }
};

TEST_F(VsKeysTest, ATapFiresOnTheFrameAfterItsRelease) {
    EXPECT_EQ(Feed({L, 0, 0, 0}), (std::vector<u16>{0, VS_CHORD_L, 0, 0}));
    EXPECT_EQ(Feed({R, R, 0, 0}), (std::vector<u16>{0, 0, VS_CHORD_R, 0}));
}

TEST_F(VsKeysTest, AHoldFiresOnceOnItsFifthFrame) {
    std::vector<u16> events = Feed(Cat({Repeat(L, 80), Repeat(0, 3)}));
    for (size_t f = 0; f < events.size(); f++) EXPECT_EQ(events[f], f == 4 ? VS_CHORD_L : 0) << f;
    // The hold count cycles 29-32 after 32 frames and never passes 5 again.
    Feed(Repeat(L, 40));
    EXPECT_GE(gVsKeyCounters.holdL[0], VS_HOLD_CYCLE_START);
    EXPECT_LT(gVsKeyCounters.holdL[0], VS_HOLD_CYCLE_END);
}

TEST_F(VsKeysTest, AChordSuppressesSingleEventsUntilBothKeysWereUpTwoFrames) {
    std::vector<u16> events = Feed(Cat({Repeat(L, 3), Repeat(L | R, 10), Repeat(0, 1)}));
    for (size_t f = 0; f < events.size(); f++) EXPECT_EQ(events[f], f == 3 ? VS_CHORD_LR : 0) << f;
    // On the second released frame the latch clears: a new tap fires again.
    EXPECT_EQ(Feed({0, R, 0}), (std::vector<u16>{0, 0, VS_CHORD_R}));
}

TEST_F(VsKeysTest, BothKeysPressedInOneFrameAreAChordAndSidesCountApart) {
    EXPECT_EQ(Feed({L | R, 0, 0}, 1), (std::vector<u16>{VS_CHORD_LR, 0, 0}));
    EXPECT_EQ(gVsKeyCounters.holdL[0], 0);
    EXPECT_EQ(gVsKeyCounters.releaseL[0], 255);  // side 0 untouched
    EXPECT_EQ(Feed({L, 0}, 0), (std::vector<u16>{0, VS_CHORD_L}));
}

// The counters alone: the hold count of a key held n frames, cycling 29-32
// after 32, and the release count up to 255; the chord latch is never touched.
TEST_F(VsKeysTest, HoldTimesCountWithoutEvents) {
    struct Case {
        int held;  // frames R is held, then released for one frame
        u16 hold;  // the hold count on its last held frame
    } cases[] = {{1, 1}, {5, 5}, {32, 32}, {33, 29}, {36, 32}, {37, 29}};
    for (const Case& c : cases) {
        VsKeyCountersReset();
        for (int f = 0; f < c.held; f++) UpdateVsKeyHoldTimes(R, 1);
        EXPECT_EQ(gVsKeyCounters.holdR[1], c.hold) << c.held;
        EXPECT_EQ(gVsKeyCounters.releaseR[1], 0) << c.held;
        EXPECT_EQ(gVsKeyCounters.holdL[1], 0) << c.held;
        UpdateVsKeyHoldTimes(0, 1);
        EXPECT_EQ(gVsKeyCounters.holdR[1], 0) << c.held;
        EXPECT_EQ(gVsKeyCounters.releaseR[1], 1) << c.held;
        EXPECT_EQ(gVsKeyCounters.chordLatch[1], 0) << c.held;
        EXPECT_EQ(gVsKeyCounters.holdR[0], 0) << "side 0 untouched";
    }
    for (int f = 0; f < 300; f++) UpdateVsKeyHoldTimes(0, 1);
    EXPECT_EQ(gVsKeyCounters.releaseR[1], 255);
}

TEST_F(VsKeysTest, StageSongs) {
    struct Case {
        u32 stage;
        u16 song;
    } cases[] = {{0, 3}, {1, 1}, {2, 3}, {3, 23}, {12, 39}, {13, 43}, {14, 3}, {255, 3}};
    for (const Case& c : cases) EXPECT_EQ(VsBattleSong(c.stage), c.song) << c.stage;
}

}  // namespace
