// The audio frame: engine and FIFO sources, PSG gains, the headless device
// with the sample dump, and the save-state block.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "audio/audio_out.h"
#include "audio/sound_fifo.h"
#include "sound_fixture.h"
#include "audio/sound_psg.h"
#include "audio/sound_stream.h"
#include "temp_dir.h"

namespace {

// The tests set up a sound source, run PortAudioFrame, mostly through Out, and check the samples,
// their count and the rate. Samples come from a finished engine mix in gPortMix, from memory that
// DMA and timer registers feed to a FIFO, or from PSG voices; with no source the frame is silent.
// Output is interleaved floats, left at 2 * i and right at 2 * i + 1, and a signed FIFO byte comes
// out as value * 4 / 1024. The read position and the ready flag carry over between frames, so the
// order of calls matters and SetUp starts from a cleared state.
#define EWRAM_BUF 0x02030000u

struct AudioFrame : SoundTest {
    void SetUp() override {
        SoundTest::SetUp();
        PortStreamSetSink(nullptr);
        PortDirectSoundReset();
        PortPsgReset();
        *GBA_PTR(u32, SOUND_INFO_PTR_ADDR) = 0;
        // On the GBA this range holds the sound, DMA and timer registers; a channel left running
        // by an earlier test would count as a source.
        for (unsigned off = 0x60; off < 0x110; off++) REG8(off) = 0;
        gPortMix.ready = 0;
    }
    void TearDown() override { *GBA_PTR(u32, SOUND_INFO_PTR_ADDR) = 0; }
    // Each call runs one frame and so moves the stream on. n counts stereo pairs, so the buffer
    // holds 2 * n floats.
    static const float* Out(int* n, int* rate) {
        PortAudioFrame();
        return PortAudioOutput(n, rate);
    }
    static void FifoDma(int ch, uint32_t source, uint32_t fifo) {
        REG_DMA_SAD(ch) = source;
        REG_DMA_DAD(ch) = fifo;
        REG_DMA_CNT(ch) = 0xB6000000u;
    }
    // The timer counts 16777216 steps a second and overflows after 65536 minus the reload value.
    // For 32768 Hz that is 16777216 / 32768 = 512 steps, so the reload is 65024.
    static void Timer(int t, int hz) {
        REG16(REG_OFFSET_TM0CNT_L + 4 * t) = u16(65536 - 16777216 / hz);
        REG16(REG_OFFSET_TM0CNT_H + 4 * t) = 0x80;
    }
};

TEST_F(AudioFrame, WithoutASourceTheFrameIsSilentAt65536Hz) {
    int n, rate;
    const float* out = Out(&n, &rate);
    // A GBA frame lasts about 1 / 59.73 s, and 65536 / 59.73 gives 1097 whole pairs. The same sum
    // gives 548 at 32768 Hz.
    EXPECT_EQ(n, 1097);
    EXPECT_EQ(rate, 65536);
    for (int i = 0; i < 2 * n; i++) ASSERT_EQ(out[i], 0.0f);
}

TEST_F(AudioFrame, FifoAFollowsItsDmaSource) {
    // Steps of 7 make neighbouring bytes differ, so a read position that is off by one fails the
    // checks.
    for (int i = 0; i < 4096; i++) GbaMem(EWRAM_BUF)[i] = u8(i * 7);
    FifoDma(1, EWRAM_BUF, 0x040000A0);
    Timer(0, 32768);
    REG16(0x82) = 0x0304;  // FIFO A full volume, both sides
    int n, rate;
    const float* out = Out(&n, &rate);
    EXPECT_EQ(rate, 32768);
    EXPECT_EQ(n, 548);
    // The bytes are signed: offset 548 holds 3836 mod 256 = 252, read as -4, which gives -4 * 4 /
    // 1024 = -0.015625.
    auto sample = [](uint32_t address) { return float(s8(*GbaMem(address))) * 4.0f / 1024.0f; };
    EXPECT_FLOAT_EQ(out[0], sample(EWRAM_BUF));
    EXPECT_FLOAT_EQ(out[2 * 300 + 1], sample(EWRAM_BUF + 300));
    // The next frame continues where this one stopped.
    out = Out(&n, &rate);
    EXPECT_FLOAT_EQ(out[0], sample(EWRAM_BUF + 548));
    // A new source address restarts reading there in the same frame.
    REG_DMA_SAD(1) = EWRAM_BUF + 2000;
    out = Out(&n, &rate);
    EXPECT_FLOAT_EQ(out[2 * 5], sample(EWRAM_BUF + 2005));
}

// The frame runs at A's 16384 Hz, so B at twice that rate moves two bytes per pair. At i = 10 the
// left sample is byte 1024 + 20, which holds 20 and gives 0.078125.
TEST_F(AudioFrame, AFasterFifoBSkipsBytesToKeepItsRate) {
    for (int i = 0; i < 4096; i++) GbaMem(EWRAM_BUF)[i] = u8(i);
    FifoDma(1, EWRAM_BUF, 0x040000A0);
    FifoDma(2, EWRAM_BUF + 1024, 0x040000A4);
    Timer(0, 16384);
    Timer(1, 32768);
    REG16(0x82) = 0x0100 | 0x2000 | 0x4000 | 0x0C;  // A right, B left on timer 1
    int n, rate;
    const float* out = Out(&n, &rate);
    EXPECT_EQ(rate, 16384);
    for (int i : {0, 10, 100}) {
        EXPECT_FLOAT_EQ(out[2 * i + 1], float(s8(i)) * 4 / 1024) << i;
        EXPECT_FLOAT_EQ(out[2 * i], float(s8(1024 + 2 * i)) * 4 / 1024) << i;
    }
}

TEST_F(AudioFrame, EngineFramesAndTheFallbackToTheIdleRing) {
    gPortConfig.masterVolume = 50;
    AddSong(1, 0, {Stream({VOICE, V_LOOP, VOL, 127, TIE, 60, 127})});
    Boot();
    m4aSongNumStart(1);
    Frames(2);
    int n, rate;
    const float* out = Out(&n, &rate);
    EXPECT_EQ(n, 896);
    EXPECT_EQ(rate, 53516);
    // Taking the engine frame uses it up, which is why the second Out below has to find another
    // source.
    EXPECT_EQ(gPortMix.ready, 0);
    for (int i : {0, 123, 895}) {
        // The mix holds 256 steps per byte level, hence the division, and a master volume of 50 is
        // the factor 0.5.
        EXPECT_FLOAT_EQ(out[2 * i + 1], float(gPortMix.right[i]) / 256 * 4 / 1024 * 0.5f) << i;
        EXPECT_FLOAT_EQ(out[2 * i], float(gPortMix.left[i]) / 256 * 4 / 1024 * 0.5f) << i;
    }
    // No engine frame: the DMA reads the engine's silent ring at its rate.
    out = Out(&n, &rate);
    // A quarter of the engine frame's figures: 53516 / 4 = 13379 and 896 / 4 = 224.
    EXPECT_EQ(rate, 13379);
    EXPECT_EQ(n, 224);
    EXPECT_EQ(out[100], 0.0f);
}

TEST_F(AudioFrame, SmoothAudioFiltersOnlyFastFrames) {
    gPortConfig.smoothAudio = 1;
    Boot();
    // An engine frame at 53516 Hz holding one impulse on the right.
    memset(gPortMix.right, 0, sizeof gPortMix.right);
    memset(gPortMix.left, 0, sizeof gPortMix.left);
    gPortMix.right[0] = 256 * 64;
    gPortMix.count = 896;
    gPortMix.rate = 53516;
    // Marks the hand-made mix as a finished engine frame, so Out takes it without the engine
    // having run.
    gPortMix.ready = 1;
    int n, rate;
    const float* out = Out(&n, &rate);
    // This is 0.25, so the first right sample must lie between 0 and 0.125, while pair 2 already
    // holds some of the impulse.
    float raw = 64.0f * 4 / 1024;
    EXPECT_EQ(rate, 53516);
    EXPECT_GT(out[1], 0.0f);
    EXPECT_LT(out[1], raw * 0.5f) << "the low-pass spreads the impulse";
    EXPECT_GT(out[2 * 2 + 1], 0.0f);
    // A FIFO frame at 16384 Hz passes unfiltered.
    for (int i = 0; i < 1024; i++) GbaMem(EWRAM_BUF)[i] = u8(i % 3 == 0 ? 100 : 0);
    FifoDma(1, EWRAM_BUF, 0x040000A0);
    Timer(0, 16384);
    out = Out(&n, &rate);
    EXPECT_EQ(rate, 16384);
    // Filtering would lift the zeros between the peaks, so exact zeros and full peaks of 0.390625
    // show that it was skipped.
    for (int i = 0; i < 30; i++) ASSERT_FLOAT_EQ(out[2 * i + 1], i % 3 == 0 ? 100.0f * 4 / 1024 : 0.0f) << i;
}

// The songs have the same data and differ only in AddSong's second argument, so the gap in
// loudness comes from the player. With sfxVolume at 0 the second must be fully silent.
TEST_F(AudioFrame, PsgVoicesTakeTheGainOfTheirPlayer) {
    gPortConfig.sfxVolume = 0;
    AddSong(1, 0, {Stream({VOICE, V_SQUARE, VOL, 127, TIE, 60, 127})});
    AddSong(2, 1, {Stream({VOICE, V_SQUARE, VOL, 127, TIE, 60, 127})});
    Boot();
    for (int songNumber : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "song " << songNumber);
        m4aSongNumStart(u16(songNumber));
        float peak = 0;
        for (int f = 0; f < 3; f++) {
            Frame();
            int n, rate;
            const float* out = Out(&n, &rate);
            for (int i = 0; i < 2 * n; i++) peak = std::max(peak, std::fabs(out[i]));
        }
        if (songNumber == 1)
            EXPECT_GT(peak, 0.05f) << "music plays at the music volume";
        else
            EXPECT_EQ(peak, 0.0f) << "a menu sound plays at the effects volume";
        // Ends the held note, which would otherwise sound on into the check that song 2 is silent.
        m4aMPlayAllStop();
    }
}

TEST_F(AudioFrame, SaveStateBlocksResumeTheStream) {
    for (int i = 0; i < 4096; i++) GbaMem(EWRAM_BUF)[i] = u8(i * 7);
    FifoDma(1, EWRAM_BUF, 0x040000A0);
    Timer(0, 32768);
    REG16(0x82) = 0x0304;
    int n, rate;
    Out(&n, &rate);
    // Static storage lets the visitor lambdas use it without a capture. It is cleared by hand
    // because a static keeps its contents if the test runs again in the same process.
    static std::vector<char> saved;
    saved.clear();
    PortAudioVisitState(
        [](void* p, size_t count) { saved.insert(saved.end(), static_cast<char*>(p), static_cast<char*>(p) + count); });
    const float* out = Out(&n, &rate);
    // Copied because out points into a buffer owned by the audio code, which later frames may
    // overwrite.
    std::vector<float> first(out, out + 2 * n);
    Out(&n, &rate);  // moves on
    static size_t at;
    at = 0;
    // The blocks are refilled from one running offset, so both passes must visit them in the same
    // order and with the same sizes; the check on the final offset catches a difference in total
    // size.
    PortAudioVisitState([](void* p, size_t count) {
        memcpy(p, saved.data() + at, count);
        at += count;
    });
    EXPECT_EQ(at, saved.size());
    out = Out(&n, &rate);
    EXPECT_EQ(std::vector<float>(out, out + 2 * n), first) << "the frame after the saved one plays again";
}

TEST_F(AudioFrame, HeadlessRunWritesTheDumpAtTheNotesPitch) {
    // The last argument 0 keeps a driver already chosen in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    TempDir dir;
    std::string path = dir.File("out.raw");
    // The path is set before PortAudioInit, and the files are read only after PortAudioShutdown.
    setenv("TAVRO_WAVDUMP", path.c_str(), 1);
    ASSERT_EQ(PortAudioInit(), 1);
    AddSong(1, 0, {Stream({VOICE, V_LOOP, VOL, 127, TIE, 60, 127})});  // 32-sample sine at 8000 Hz: 250 Hz
    Boot();
    m4aSongNumStart(1);
    const int frames = 60;
    for (int f = 0; f < frames; f++) {
        Frame();
        PortAudioFrame();
    }
    EXPECT_TRUE(PortStreamGetState()->primed);
    PortAudioShutdown();
    unsetenv("TAVRO_WAVDUMP");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);

    std::istringstream rates(dir.Read("out.raw.rates"));
    int lines = 0, count, rate;
    while (rates >> count >> rate) {
        EXPECT_EQ(count, 896);
        EXPECT_EQ(rate, 53516);
        lines++;
    }
    EXPECT_EQ(lines, frames);
    std::string raw = dir.Read("out.raw");
    ASSERT_EQ(raw.size(), size_t(frames) * 896 * 2 * sizeof(float));
    const float* samples = reinterpret_cast<const float*>(raw.data());
    // The first five frames are skipped to leave out the start of the note. The other 55 hold
    // 49280 pairs, about 0.92 s. A sine changes sign twice per period, so 250 Hz gives about 460
    // crossings, and 460 / 2 / 0.92 is back at 250.
    int first = 5 * 896, last = frames * 896, crossings = 0;
    for (int i = first + 1; i < last; i++) crossings += (samples[2 * (i - 1)] < 0) != (samples[2 * i] < 0);
    double hz = crossings / 2.0 / ((last - first) / 53516.0);
    EXPECT_NEAR(hz, 250.0, 250.0 * 0.02);
}

// With SDL's audio subsystem closed no device can open. Init must then return 0 and log the
// reason, and frames are still produced at the silent size of 1097 pairs.
TEST_F(AudioFrame, FailedDeviceLeavesTheGameRunning) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    testing::internal::CaptureStderr();
    EXPECT_EQ(PortAudioInit(), 0);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Audio: could not open the output device: "), std::string::npos) << log;
    EXPECT_EQ(gPortMix.oversample, 4);
    int n, rate;
    Out(&n, &rate);
    EXPECT_EQ(n, 1097);
}

}  // namespace
