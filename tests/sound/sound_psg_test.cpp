// PSG channel emulation: box-filtered squares, sweep, the wave DAC, length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "gba/io_reg.h"
#include "audio/sound_psg.h"

namespace {

// Writes sound registers, renders float samples into two buffers and compares them with levels and
// channel states worked out by hand. SetUp leaves the registers at full level on both sides and
// resets the emulation. A test then programs a channel, calls PortPsgLatch so that the trigger
// takes effect, and renders; state such as phase, length and sweep carries on from one Render to
// the next. A full-volume channel swings between -120 and +120, which is volume 15 times side
// level 8. The noise tests run a second, plain model of the shift register beside the renderer.
struct Psg : ::testing::Test {
    std::vector<float> left = std::vector<float>(1200), right = std::vector<float>(1200);
    const float gains[4] = {1, 1, 1, 1};

    void SetUp() override {
        for (unsigned off = 0x60; off < 0xA0; off++) REG8(off) = 0;
        REG8(0x84) = 0x80;     // master enable
        REG8(0x80) = 0x77;     // both sides at 8
        REG8(0x81) = 0xFF;     // every channel to both sides
        REG16(0x82) = 0x0002;  // PSG at full volume
        PortPsgReset();
    }
    void Render(int n, int rate = 48000) { PortPsgRender(n, rate, gains, left.data(), right.data()); }
    // Splits an 11-bit frequency over two registers: 2047 is 0x7FF, so the low one gets 0xFF and
    // the high one 0x80 | 7 = 0x87. A freq above 2047 would spill into the control bits passed in
    // high.
    static void SetFreq(unsigned lowOffset, int freq, uint8_t high) {
        REG8(lowOffset) = uint8_t(freq);
        REG8(lowOffset + 1) = uint8_t(high | (freq >> 8));
    }
};

TEST_F(Psg, SquareFarAboveTheRateGivesItsDutyAverage) {
    // A duty of one eighth is high for 1 part and low for 7, so its mean is (1 - 7) / 8 = -0.75,
    // or -90 after the volume and side level.
    struct Case {
        int duty;
        double average;  // of the +1/-1 pattern
    } cases[] = {{0, -0.75}, {1, -0.5}, {2, 0.0}, {3, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "duty " << c.duty);
        // The framework runs SetUp once per test, so the loop repeats it to give every case fresh
        // registers and channel state.
        SetUp();
        REG8(0x68) = uint8_t(c.duty << 6);
        REG8(0x69) = 0xF0;
        // At 48000 Hz one sample spans about 2.73 periods of this square, so picking single points
        // of the wave would give full swings instead of the average.
        SetFreq(0x6C, 2047, 0x80);  // 131072 Hz
        PortPsgLatch();
        Render(1000);
        double expected = 15 * c.average * 8;
        double sum = 0, worst = 0;
        for (int i = 0; i < 1000; i++) {
            sum += left[i];
            worst = std::max(worst, std::fabs(left[i] - expected));
        }
        EXPECT_NEAR(sum / 1000, expected, 1.0);
        EXPECT_LT(worst, 25.0) << "no aliasing: every sample stays near the average";
        EXPECT_EQ(left[10], right[10]);
    }
}

TEST_F(Psg, AudibleSquareAlternatesAtItsFrequency) {
    REG8(0x62) = 2 << 6;
    REG8(0x63) = 0xF0;
    // 131072 / 440 truncates to 297, which gives frequency 1751 and really about 441.3 Hz.
    SetFreq(0x64, 2048 - 131072 / 440, 0x80);  // about 440 Hz
    PortPsgLatch();
    Render(960);
    int crossings = 0;
    // Two sign changes make one period, and 960 samples last 0.02 s. One crossing more or less
    // moves the result by 25 Hz, which the tolerance of 30 allows.
    for (int i = 1; i < 960; i++) crossings += (left[i - 1] < 0) != (left[i] < 0);
    EXPECT_NEAR(crossings / 2.0 / 0.02, 440.0, 30.0);
    EXPECT_FLOAT_EQ(*std::max_element(left.begin(), left.begin() + 960), 120.0f);
}

TEST_F(Psg, SweepOverflowTurnsChannelOneOff) {
    struct Case {
        const char* name;
        uint8_t nr10;
        int freq;
        bool onAtTrigger, onAfterFrame;
    } cases[] = {
        {"first step overflows at the trigger", 0x11, 1500, false, false},
        {"a later step overflows", 0x11, 1000, true, false},
        {"decreasing never overflows", 0x19, 1500, true, true},
        {"no sweep", 0x00, 2000, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // With shift 1 a step adds half the frequency. 1500 + 750 = 2250 exceeds 2047 at once;
        // 1000 + 500 = 1500 still fits at the trigger, and the step after that gives 2250.
        REG8(0x60) = c.nr10;
        REG8(0x62) = 0x80;
        REG8(0x63) = 0xF0;
        SetFreq(0x64, c.freq, 0x80);
        PortPsgLatch();
        EXPECT_EQ(PortPsgChannels()[0].on, c.onAtTrigger);
        EXPECT_EQ(REG8(0x65) & 0x80, 0) << "the trigger bit is consumed";
        // 800 samples are 16.7 ms, longer than two sweep periods of 1/128 s (375 samples each).
        Render(800);
        PortPsgWriteStatus();
        EXPECT_EQ(PortPsgChannels()[0].on, c.onAfterFrame);
        // Bit 0 reports channel 1, and the master enable in bit 7 has to survive the status write.
        EXPECT_EQ(REG8(0x84), 0x80 | (c.onAfterFrame ? 1 : 0));
    }
}

TEST_F(Psg, WaveDacOffSilencesTheWaveChannel) {
    for (int i = 0; i < 16; i++) REG8(REG_OFFSET_WAVE_RAM + i) = i < 8 ? 0xFF : 0x00;
    REG8(0x70) = 0x80;
    REG8(0x73) = 0x20;
    // The wave repeats at 64 Hz, every 750 samples. Its low half lasts 375, so 400 samples reach
    // the high half wherever playback starts.
    SetFreq(0x74, 1024, 0x80);
    PortPsgLatch();
    Render(400);
    float peak = *std::max_element(left.begin(), left.begin() + 400);
    EXPECT_FLOAT_EQ(peak, 15.0f * 8);
    REG8(0x70) = 0x00;  // no trigger: the DAC bit alone
    PortPsgLatch();
    Render(400);
    EXPECT_EQ(PortPsgChannels()[2].on, 0);
    for (int i = 0; i < 400; i++) ASSERT_EQ(left[i], 0.0f) << i;
}

TEST_F(Psg, LengthCounterEndsTheNote) {
    // The counter runs 64 - 60 = 4 steps of 1/256 s, which is 750 samples. The note is therefore
    // still on after 480 samples and over after 480 + 800 = 1280.
    REG8(0x62) = 0x80 | 60;  // 4 length steps (1/64 s)
    REG8(0x63) = 0xF0;
    SetFreq(0x64, 1800, 0xC0);  // trigger with length enabled
    PortPsgLatch();
    Render(480);  // 10 ms
    EXPECT_EQ(PortPsgChannels()[0].on, 1);
    Render(800);
    EXPECT_EQ(PortPsgChannels()[0].on, 0);
}

TEST_F(Psg, MasterEnableAndRouting) {
    REG8(0x62) = 0x80;
    REG8(0x63) = 0xF0;
    SetFreq(0x64, 1800, 0x80);
    REG8(0x81) = 0x01;     // channel 1 to the right only
    REG8(0x80) = 0x30;     // left 4, right 1
    REG16(0x82) = 0x0001;  // half volume
    PortPsgLatch();
    Render(100);
    EXPECT_EQ(left[50], 0.0f);
    // The sign depends on which half of the square sample 50 falls in, so the test compares the
    // magnitude, 7.5.
    EXPECT_FLOAT_EQ(std::fabs(right[50]), 15.0f * 1 * 0.5f);
    // No latch follows, so clearing the master enable has to silence the very next render by
    // itself.
    REG8(0x84) = 0x00;
    Render(100);
    EXPECT_EQ(right[50], 0.0f);
}

TEST_F(Psg, NoiseFollowsItsShiftRegister) {
    struct Case {
        uint8_t nr43;
        bool sevenBit;
    } cases[] = {{0x00, false}, {0x08, true}, {0x21, false}, {0x7B, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "NR43 " << int(c.nr43));
        SetUp();
        REG8(0x79) = 0xF0;
        REG8(0x7C) = c.nr43;
        REG8(0x7D) = 0x80;
        PortPsgLatch();
        Render(1000);
        // One register step at a time, at the channel's clock.
        int r = c.nr43 & 7, shift = c.nr43 >> 4;
        // NR43 0x21 has r = 1 and shift 2: 524288 / 8 = 65536 Hz, about 1.37 register steps per
        // sample. With 0x00 it is nearly 11.
        double step = (r == 0 ? 1048576.0 : 524288.0 / r) / double(2 << shift) / 48000;
        double phase = 0;
        unsigned lfsr = 0x7FFF;
        int mismatches = 0;
        for (int i = 0; i < 1000; i++) {
            phase += step;
            while (phase >= 1.0) {
                phase -= 1.0;
                unsigned x = (lfsr ^ (lfsr >> 1)) & 1;
                lfsr = (lfsr >> 1) | (x << 14);
                if (c.sevenBit) lfsr = (lfsr & ~0x40u) | (x << 6);
            }
            // Unlike the squares, noise isn't averaged over a sample: however many steps fall into
            // it, the level comes from the last register state. That is why the comparison can be
            // exact.
            float expected = (lfsr & 1) ? -120.0f : 120.0f;
            mismatches += left[i] != expected;
        }
        EXPECT_EQ(mismatches, 0);
    }
}

// The noise channel against its definition for random clocks, rates, phases
// and registers: the same samples and the same state after them.
TEST_F(Psg, NoiseMatchesItsDefinitionForAnyClockAndPhase) {
    std::mt19937 rng(62);
    static const int kRates[] = {53516, 65536, 48000, 32768, 13379, 1000};
    // The last value is the largest double below 1, where almost any step carries over.
    static const double kPhases[] = {0.0, 0.5, 0.99999999999999989};
    for (int round = 0; round < 400; round++) {
        SetUp();
        // Staying below 0xE0 keeps the shift code at 13 or less.
        const uint8_t nr43 = uint8_t(rng() % 0xE0);
        const int rate = kRates[rng() % 6];
        const int n = 1 + int(rng() % 1200);
        // The range is 1 to 0x7FFF. A register of 0 would feed back zeros for ever.
        const uint16_t lfsr0 = uint16_t(1 + rng() % 0x7FFF);
        const double phase0 = round % 2 ? kPhases[rng() % 3] : double(rng() % 1000000) / 1000000.0;
        SCOPED_TRACE(testing::Message() << "NR43 " << int(nr43) << ", " << n << " at " << rate << " Hz from phase "
                                        << phase0);
        REG8(0x81) = 0x80;  // noise to the left only
        REG8(0x79) = 0xF0;
        REG8(0x7C) = nr43;
        REG8(0x7D) = 0x80;
        PortPsgLatch();
        // Set after the latch, so that handling the trigger can't replace the chosen start state.
        PortPsgChannels()[3].phase = phase0;
        PortPsgChannels()[3].lfsr = lfsr0;
        Render(n, rate);
        int r = nr43 & 7, shift = nr43 >> 4;
        double step = (r == 0 ? 1048576.0 : 524288.0 / r) / double(2 << shift) / rate;
        double phase = phase0;
        unsigned lfsr = lfsr0;
        int mismatches = 0;
        for (int i = 0; i < n; i++) {
            phase += step;
            // At 1000 Hz with NR43 0 the phase grows by 524.288 per sample, so hundreds of steps
            // can fall into one.
            int steps = int(phase);
            phase -= steps;
            for (; steps > 0; steps--) {
                unsigned x = (lfsr ^ (lfsr >> 1)) & 1;
                lfsr = (lfsr >> 1) | (x << 14);
                if (nr43 & 8) lfsr = (lfsr & ~0x40u) | (x << 6);
            }
            mismatches += left[i] != ((lfsr & 1) ? -120.0f : 120.0f);
        }
        ASSERT_EQ(mismatches, 0);
        // Compared without tolerance: the renderer's phase must round exactly as this
        // sample-by-sample sum does.
        ASSERT_EQ(PortPsgChannels()[3].phase, phase);
        ASSERT_EQ(PortPsgChannels()[3].lfsr, lfsr);
    }
}

}  // namespace
