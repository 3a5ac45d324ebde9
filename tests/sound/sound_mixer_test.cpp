// The software mixer: ramps, sample ends, loops, reverb, gains and bad samples.
#include <string>

#include "sound_fixture.h"

namespace {

// Boots the engine for every test, which then adds samples, calls LoadIntoRom again and starts
// channels directly, with no song or sequencer involved.
struct Mixer : SoundTest {
    void SetUp() override {
        SoundTest::SetUp();
        Boot();
    }
    // Starts sample channel i on a sample at a playback rate in Hz.
    SoundChannel* StartChannel(int i, uint32_t wav, u32 frequency, MusicPlayerTrack* owner = nullptr, u8 type = 0) {
        // Clearing the whole channel drops the position and envelope of an earlier note, so one
        // channel can serve several cases. With just the start flag set, the engine works out the
        // playing position itself on the next frame. Attack 255 brings the envelope to full at
        // once.
        SoundChannel* chan = &gSoundInfo.chans[i];
        memset(static_cast<void*>(chan), 0, sizeof *chan);
        chan->statusFlags = SOUND_CHANNEL_SF_START;
        chan->type = type;
        chan->wav = GbaPtr<const WaveData>::FromAddress(wav);
        chan->frequency = frequency;
        chan->attack = 255;
        chan->decay = 255;
        chan->sustain = 255;
        chan->rightVolume = 255;
        chan->leftVolume = 255;
        chan->track = owner;
        return chan;
    }
    // The volume a full channel reaches: e 255 at master volume 14.
    static s32 FullVolume(float gain = 1.0f) {
        // The envelope is scaled by the master volume and then by the channel volume, truncating
        // each time: 255 * 15 >> 4 = 239, then 239 * 255 >> 8 = 238. At gain 1 the result is 238 *
        // 256 = 60928.
        u32 v = 255u * 15 >> 4;
        return s32(float((v * 255) >> 8) * gain * 256.0f);
    }
};

TEST_F(Mixer, FrameSizeAndANoteFadingInFromSilence) {
    uint32_t flat = song.Sample(std::vector<int8_t>(4000, 60), 13379);
    cart.LoadIntoRom();
    StartChannel(0, flat, 13379);
    Frame();
    // With oversample 4 a frame has 4 * 224 = 896 outputs, and the rate is 4 * 13379 = 53516 Hz.
    ASSERT_EQ(gPortMix.count, 896);
    EXPECT_EQ(gPortMix.rate, 53516);
    EXPECT_EQ(gPortMix.ready, 1);
    // For a flat sample of 60 this is 15360 * 60928 >> 16 = 14280. The ramp is still one step
    // short at the frame's last output, hence the one percent tolerance below; the second frame
    // holds the level and must match exactly.
    s32 full = s32((s64(60 * 256) * FullVolume()) >> 16);
    EXPECT_EQ(gPortMix.right[0], 0) << "a new note starts from volume 0";
    for (int j = 1; j < 896; j++) ASSERT_GE(gPortMix.right[j], gPortMix.right[j - 1]) << j;
    EXPECT_NEAR(gPortMix.right[895], full, full / 100);
    Frame();
    EXPECT_EQ(gPortMix.right[0], full);
    EXPECT_EQ(gPortMix.left[895], full);
}

TEST_F(Mixer, OneShotSampleStopsAtItsLastSample) {
    uint32_t shortWave = song.Sample(std::vector<int8_t>(100, 50), 13379);
    cart.LoadIntoRom();
    // 13379 Hz at four times 13379 Hz: a quarter of a sample per output sample.
    SoundChannel* chan = StartChannel(0, shortWave, 13379);
    Frame();
    // The 100 samples last 400 outputs, so output 399 is the last one that sounds. The flags must
    // clear within the same frame, and the next frame must not start the note again.
    EXPECT_NE(gPortMix.right[399], 0);
    for (int j = 400; j < 896; j++) ASSERT_EQ(gPortMix.right[j], 0) << j;
    EXPECT_EQ(chan->statusFlags, 0);
    Frame();
    EXPECT_EQ(gPortMix.right[0], 0);
}

TEST_F(Mixer, FastLoopsWrapSeveralTimesPerSample) {
    std::vector<int8_t> data = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90};
    uint32_t loopWave = song.Sample(data, 1000, true, 6);  // loop of 4 samples
    cart.LoadIntoRom();
    const u32 frequency = 600000;  // about 11 source samples per output sample
    SoundChannel* chan = StartChannel(0, loopWave, frequency);
    // Source samples advanced per output, with 23 fractional bits: 94050000 / 2^23 is about 11.2,
    // nearly three times round the 4-sample loop.
    u64 step = u64(frequency) * 627 / 4;
    // Folds an unwrapped position into the sample: indexes below 10 stand, later ones go round
    // samples 6 to 9. Index 11 becomes 6 + 5 % 4 = 7.
    auto index = [&](u64 position) {
        u64 i = position >> 23;
        return i < 10 ? i : 6 + (i - 6) % 4;
    };
    for (int frame = 1; frame <= 2; frame++) {
        Frame();
        // The expected position is computed from the start, so an error in any wrap would show up
        // here. After frame 1 it is 10045 whole samples, which folds to 6 + 10039 % 4 = 9.
        u64 end = step * 896 * frame;
        EXPECT_EQ(chan->currentPointer.get() - WaveSamples(chan->wav), s64(index(end))) << "frame " << frame;
        EXPECT_EQ(chan->fw, u32(end & 0x7FFFFF));
        EXPECT_TRUE(chan->statusFlags & SOUND_CHANNEL_SF_ON);
    }
    // In the second frame the volume is steady: each output is its sample
    // interpolated towards the next one in the loop.
    s32 vol = FullVolume();
    for (int j = 0; j < 896; j += 37) {
        u64 p = step * (896 + j);
        s32 cur = data[index(p)];
        // After sample 9 the neighbour is the loop start, sample 6, and not whatever follows the
        // data.
        s32 nxt = data[index(p) + 1 < 10 ? index(p) + 1 : 6];
        // The result has 8 fractional bits. Halfway from 0 to 10 the added part is 10 * 0x400000
        // >> 15 = 1280, which is 5 * 256.
        s32 s = cur * 256 + s32((s64(nxt - cur) * s64(p & 0x7FFFFF)) >> 15);
        EXPECT_EQ(gPortMix.right[j], s32((s64(s) * vol) >> 16)) << j;
    }
}

TEST_F(Mixer, ReverbRepeatsTheOutputOfSixAndSevenFramesBefore) {
    uint32_t flat = song.Sample(std::vector<int8_t>(40000, 100), 13379);
    cart.LoadIntoRom();
    for (u8 reverb : {0, 64}) {
        SCOPED_TRACE(testing::Message() << "reverb " << int(reverb));
        // Both resets are needed on each pass, or the echo history of the previous reverb setting
        // would leak into this one.
        m4aSoundInit();
        SoundMixReset();
        gSoundInfo.reverb = reverb;
        SoundChannel* chan = StartChannel(0, flat, 13379);
        // Unequal sides show that the echo mixes left and right: both outputs must get the same
        // value.
        chan->rightVolume = 128;
        Frame();
        std::vector<s32> r0(gPortMix.right, gPortMix.right + 896), l0(gPortMix.left, gPortMix.left + 896);
        // Cutting the note after one frame leaves the echo as the sole source of sound, so frames
        // 1 to 5 have to be silent.
        chan->statusFlags = 0;
        for (int frame = 1; frame <= 5; frame++) {
            Frame();
            for (int j = 0; j < 896; j += 16) ASSERT_EQ(gPortMix.right[j], 0) << "frame " << frame;
        }
        Frame();
        for (int j = 0; j < 896; j += 16) {
            // The frame six back is the recorded one and the frame seven back is still empty. Left
            // 20000 and right 10000 at reverb 64 give 64 * 30000 >> 9 = 3750; reverb 0 gives
            // silence.
            s32 expected = (reverb * (r0[j] + l0[j])) >> 9;
            ASSERT_EQ(gPortMix.right[j], expected) << j;
            ASSERT_EQ(gPortMix.left[j], expected) << j;
        }
    }
}

TEST_F(Mixer, MusicAndEffectGains) {
    uint32_t flat = song.Sample(std::vector<int8_t>(8000, 80), 13379);
    cart.LoadIntoRom();
    // One gain at full and the other at zero turn the choice of gain into audible or silent. A
    // channel without an owner must follow the effects gain.
    gPortMix.musicGain = 1.0f;
    gPortMix.sfxGain = 0.0f;
    struct Case {
        const char* name;
        MusicPlayerTrack* owner;
        bool audible;
    } cases[] = {
        {"a music track", gMPlayInfo_BGM.tracks, true},
        {"the last music track", gMPlayInfo_BGM.tracks.get() + 13, true},
        {"a menu-sound track", gMPlayTable[1].track, false},
        {"no owner", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundMixReset();
        SoundChannel* chan = StartChannel(0, flat, 13379, c.owner);
        Frames(2);
        EXPECT_EQ(gPortMix.right[500] != 0, c.audible);
        // Two frames of 896 outputs at a quarter sample each make 448, muted or not, so a silenced
        // note keeps its place.
        EXPECT_EQ(chan->currentPointer.get() - WaveSamples(chan->wav), 448) << "the position advances anyway";
        EXPECT_EQ(chan->envelopeVolume, 255);
    }
}

TEST_F(Mixer, BadSamplesAreRefusedOrPlayedSafely) {
    uint32_t empty = song.Sample({}, 13379);
    // A loop start of 40 in a 40-sample wave leaves a loop of length zero.
    uint32_t badLoop = song.Sample(std::vector<int8_t>(40, 30), 13379, true, 40);
    uint32_t pastEnd = 0x09FFFF00;
    // The length word claims 0x1000 bytes, but after the 16-byte header just 0xF0 remain before
    // the cartridge space ends at 0x0A000000.
    cart.Put32(pastEnd + 12, 0x1000);
    cart.LoadIntoRom();
    struct Case {
        const char* name;
        uint32_t wav;
        const char* log;
    } cases[] = {
        {"zero length", empty, "sample without data"},
        {"loop start at the end", badLoop, "sample loop starts at or past its end"},
        {"data past the cartridge", pastEnd, "sample runs past the cartridge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        M4aResetBadDataLog();
        SoundChannel* chan = StartChannel(0, c.wav, 13379);
        testing::internal::CaptureStderr();
        Frames(2);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(chan->statusFlags, 0) << "off by the end (one-shot of 40 samples)";
        EXPECT_NE(log.find(c.log), std::string::npos) << log;
    }
}

TEST_F(Mixer, NotesPlayAtTheirPitch) {
    // A 32-sample sine period at 8000 Hz for key 60: 250 Hz, 500 Hz an octave up.
    for (gPortConfig.smoothAudio = 0; gPortConfig.smoothAudio <= 1; gPortConfig.smoothAudio++) {
        for (u8 key : {60, 72}) {
            SCOPED_TRACE(testing::Message() << "key " << int(key) << " cubic " << gPortConfig.smoothAudio);
            m4aSoundInit();
            SoundMixReset();
            WaveData* w = GbaPtrFrom<WaveData>(looped);
            StartChannel(0, looped, MidiKeyToFreq(w, key, 0));
            // The fade-in frame is left out of the count.
            Frame();
            int crossings = 0;
            for (int f = 0; f < 10; f++) {
                Frame();
                for (int j = 1; j < 896; j++) crossings += (gPortMix.right[j - 1] < 0) != (gPortMix.right[j] < 0);
            }
            // A period has two sign changes and the ten frames last about 0.167 s, so 84 crossings
            // read as about 251 Hz. One crossing is worth about 3 Hz, which makes the tolerance
            // two crossings.
            double hz = crossings / 2.0 / (8960.0 / 53516.0);
            EXPECT_NEAR(hz, key == 60 ? 250.0 : 500.0, 6.0);
        }
    }
    // The loop uses the setting itself as its counter and leaves it at 2, so it is put back to
    // linear.
    gPortConfig.smoothAudio = 0;
}

TEST_F(Mixer, CubicFollowsASineCloserThanLinear) {
    // Eight samples per period are coarse enough for straight lines between them to miss the curve
    // clearly.
    uint32_t coarse = song.Sample(SineSamples(8), 8000, true, 0);
    cart.LoadIntoRom();
    double error[2] = {0, 0};
    for (int cubic = 0; cubic <= 1; cubic++) {
        gPortConfig.smoothAudio = cubic;
        m4aSoundInit();
        SoundMixReset();
        StartChannel(0, coarse, 8000, nullptr, TONEDATA_TYPE_FIX);
        Frames(2);
        // Fixed frequency: one source sample per four output samples.
        s32 vol = FullVolume();
        for (int j = 0; j < 896; j++) {
            double t = (896.0 + j) / 4.0;
            // The true sine on the mixer's scale: 8 fractional bits for the sample, then the
            // volume with its 16-bit shift.
            double ideal = 100.0 * std::sin(2 * M_PI * t / 8.0) * 256.0 * vol / 65536.0;
            error[cubic] += std::fabs(gPortMix.right[j] - ideal);
        }
    }
    gPortConfig.smoothAudio = 0;
    // Cubic has to take at least a fifth off the summed error, so a mere rounding difference does
    // not pass.
    EXPECT_LT(error[1], error[0] * 0.8);
}

}  // namespace
