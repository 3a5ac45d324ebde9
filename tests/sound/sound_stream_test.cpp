// The output stream against a fake device queue: priming, overflow, drift.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/sound_stream.h"

namespace {

// Feeds the stream constant frames and reads back what reaches a fake device, whose counters stand
// in for a real queue. The fake's queue grows with what it is given and doesn't drain by itself,
// so tests overwrite FakeDevice::queued to play an empty, normal or overfull device.
// PortStreamGetState then shows whether the stream is primed, its averaged queue length and its
// resampling ratio. Members are static because the sink is a table of plain functions, so the
// fixture has to zero them before every test.
struct FakeDevice {
    static int queued, paused, clears;
    static long total;
    static int Queue(const float*, int count) {
        queued += count;
        total += count;
        return count;
    }
    static int Queued() { return queued; }
    static void Pause(int p) { paused = p; }
    static void Clear() {
        queued = 0;
        clears++;
    }
};
int FakeDevice::queued, FakeDevice::paused, FakeDevice::clears;
long FakeDevice::total;
const PortAudioSink kFake = {FakeDevice::Queue, FakeDevice::Queued, FakeDevice::Pause, FakeDevice::Clear};

struct Stream : ::testing::Test {
    std::vector<float> frame = std::vector<float>(2 * 896, 0.25f);
    // Four video frames of input at 53516 Hz, counted in input samples rather than device frames.
    const double target = 53516 / PORT_AUDIO_FRAME_RATE * 4;

    void SetUp() override {
        FakeDevice::queued = FakeDevice::clears = 0;
        // Neither 0 nor 1, so a test can tell a real pause call from none.
        FakeDevice::paused = -1;
        FakeDevice::total = 0;
        // The sink has to be in place before the reset, whose clear and pause the tests count on
        // seeing.
        PortStreamSetSink(&kFake);
        PortStreamReset();
    }
    void TearDown() override { PortStreamSetSink(nullptr); }
    void Feed() { PortStreamFrame(frame.data(), 896, 53516); }
    // Device frames that hold q input frames at the current ratio.
    int DeviceFrames(double q) { return int(q * 48000 / (53516 * PortStreamGetState()->ratio)); }
};

TEST_F(Stream, PrimesWithAboutFourFrames) {
    EXPECT_EQ(FakeDevice::paused, 1);
    int primedAt = 0;
    for (int f = 1; f <= 6 && !primedAt; f++) {
        Feed();
        if (PortStreamGetState()->primed) primedAt = f;
        if (!primedAt) {
            EXPECT_EQ(FakeDevice::paused, 1) << "frame " << f;
        }
    }
    EXPECT_GE(primedAt, 4);
    EXPECT_LE(primedAt, 5);
    EXPECT_EQ(FakeDevice::paused, 0);
    // 896 samples at 53516 Hz become about 803.6 at 48000 Hz.
    EXPECT_NEAR(double(FakeDevice::total) / primedAt, 896.0 * 48000 / 53516, 1.0);
}

TEST_F(Stream, OverflowDropsTheQueueAndPrimesAgain) {
    for (int f = 0; f < 6; f++) Feed();
    ASSERT_TRUE(PortStreamGetState()->primed);
    // 6.5 times the target is far beyond what drift control handles; the 4 targets used in the
    // drift test don't cause a drop.
    FakeDevice::queued = DeviceFrames(6.5 * target);
    Feed();
    EXPECT_EQ(FakeDevice::clears, 2) << "once at the reset, once now";
    EXPECT_EQ(FakeDevice::queued, 0);
    EXPECT_EQ(FakeDevice::paused, 1);
    EXPECT_FALSE(PortStreamGetState()->primed);
    // The old average goes too: it returns to a negative value, which no queue length can have.
    EXPECT_LT(PortStreamGetState()->queuedAvg, 0);
    EXPECT_EQ(PortStreamGetState()->ratio, 1.0);
    for (int f = 0; f < 5 && !PortStreamGetState()->primed; f++) Feed();
    EXPECT_TRUE(PortStreamGetState()->primed);
}

TEST_F(Stream, DriftControlKeepsTheQueueNearItsTarget) {
    for (int f = 0; f < 6; f++) Feed();
    ASSERT_TRUE(PortStreamGetState()->primed);
    struct Case {
        double queue;  // in targets
        // A short queue lowers the ratio so that the same input yields more device frames; a long
        // one raises it. The cases share one stream, so each starts from the average the previous
        // one left.
        double ratio;
    } cases[] = {{0.2, 0.9985}, {2.0, 1.0}, {4.0, 1.0015}, {1.0, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "queue " << c.queue);
        // The average moves slowly, so the queue is held at one length for 400 frames to let it
        // settle.
        for (int f = 0; f < 400; f++) {
            FakeDevice::queued = DeviceFrames(c.queue * target);
            Feed();
        }
        // The frame's own samples are queued before the queue is measured.
        EXPECT_NEAR(PortStreamGetState()->queuedAvg, c.queue * target + 896, target * 0.05);
        EXPECT_EQ(PortStreamGetState()->ratio, c.ratio);
    }
    // A faster ratio turns the same input into fewer device frames.
    for (int f = 0; f < 400; f++) {
        FakeDevice::queued = DeviceFrames(4.0 * target);
        Feed();
    }
    ASSERT_EQ(PortStreamGetState()->ratio, 1.0015);
    // Counting starts once the ratio has settled. 803.65 / 1.0015 is about 802.44, a difference of
    // 1.2 frames that the tolerance of 0.2 can resolve.
    FakeDevice::total = 0;
    for (int f = 0; f < 100; f++) {
        FakeDevice::queued = DeviceFrames(4.0 * target);
        Feed();
    }
    EXPECT_NEAR(FakeDevice::total / 100.0, 896.0 * 48000 / 53516 / 1.0015, 0.2);
}

TEST_F(Stream, RateChangesAreFollowed) {
    // 549 samples at 32768 Hz last about as long as 896 at 53516 Hz and become about 804 device
    // frames.
    std::vector<float> fifo(2 * 549, 0.5f);
    PortStreamFrame(fifo.data(), 549, 32768);
    EXPECT_EQ(PortStreamGetState()->rate, 32768);
    EXPECT_NEAR(FakeDevice::total, 549.0 * 48000 / 32768, 2.0);
    Feed();
    EXPECT_EQ(PortStreamGetState()->rate, 53516);
}

TEST(StreamWithoutDevice, FramesAreNotQueued) {
    PortStreamSetSink(nullptr);
    PortStreamReset();  // whatever an earlier test left primed
    std::vector<float> frame(2 * 896, 0.25f);
    PortStreamFrame(frame.data(), 896, 53516);
    EXPECT_FALSE(PortStreamGetState()->primed);
}

}  // namespace
