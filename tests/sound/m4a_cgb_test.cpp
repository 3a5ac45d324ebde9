// PSG voices: frequencies, the envelope and the register writes.
#include "sound_fixture.h"

namespace {

// Calls the key-to-frequency function directly against a table, then plays held notes on square
// voice 2 and compares the channel record with the registers after each PSG frame. Start writes a
// bank, a header and a song row, boots, starts the song and runs one frame, so its callers look at
// a voice whose first frame is already done.
TEST(MidiKeyToCgbFreq, LowKeysClampAndNoiseTable) {
    // Keys below 36 clamp to 44 on channels 1 to 3 and drop the fine value. Channel 3, key 36,
    // fine 128: 44 + (113 * 128 >> 8) = 44 + 56 = 100.
    struct Case {
        u8 chan, key, fine;
        u32 expected;
    } cases[] = {
        {1, 36, 0, 2048 - 2004},
        {1, 0, 200, 2048 - 2004},
        {1, 35, 255, 2048 - 2004},
        {2, 48, 0, 2048 - 1002},
        {3, 36, 128, 2048 - 2004 + ((2004 - 1891) * 128 >> 8)},
        {1, 200, 0, u32(2048 + (-1125 >> 10) + (((-1062 >> 10) - (-1125 >> 10)) * 255 >> 8))},
        {4, 0, 0, 0xD7},
        {4, 20, 0, 0xD7},
        {4, 21, 0, 0xD7},
        {4, 22, 0, 0xD6},
        {4, 25, 0, 0xC7},
        {4, 80, 0, 0x00},
        {4, 255, 0, 0x00},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MidiKeyToCgbFreq(c.chan, c.key, c.fine), c.expected)
            << "channel " << int(c.chan) << " key " << int(c.key) << " fine " << int(c.fine);
}

struct Voices : SoundTest {
    // Starts a note on square voice 2 with the given envelope and runs one
    // PSG frame.
    void Start(u8 attack, u8 decay, u8 sustain, u8 release, u8 echoVolume = 0, u8 echoLength = 0) {
        bank = song.Bank({{2, 0, 0, 0, 2, attack, decay, sustain, release}});
        uint32_t header = song.Header(
            0, 0, bank, {Stream({XCMD, 0x08, echoVolume, XCMD, 0x09, echoLength, VOICE, 0, VOL, 127, TIE, 60, 127})});
        song.Row(40, header, 1);
        Boot();
        // Bit 1 stands for voice 2; the release test clears it to play a channel that has stopped.
        REG8(0x84) = 0x8F;  // the hardware channels report on
        m4aSongNumStart(40);
        Frame();
    }
    CgbChannel& V() { return gCgbChans[1]; }
};

TEST_F(Voices, EnvelopeRegisterWritesOfTheFirstFrame) {
    // nr22 packs the level in the high nibble, the rising direction in bit 3 and the step time in
    // bits 0 to 2: 0xF2 is level 15 falling at time 2, 0x0B level 0 rising at time 3. Echo volume
    // 128 halves 15 to 7.5, rounded up to 8.
    struct Case {
        const char* name;
        u8 attack, decay, sustain, echoVolume;
        u8 status, nr22, envelopeVolume;
    } cases[] = {
        {"attack 0 starts at the goal and holds", 0, 0, 15, 0, SOUND_CHANNEL_SF_ENV_SUSTAIN, 0xF8, 15},
        {"attack 0 with a decay starts at the goal", 0, 2, 15, 0, SOUND_CHANNEL_SF_ENV_DECAY, 0xF2, 15},
        {"sustain 0 without echo goes off", 0, 0, 0, 0, 0, 0x08, 0},
        {"sustain 0 falls to the echo level", 0, 0, 0, 128, SOUND_CHANNEL_SF_IEC, 0x88, 8},
        {"an attack starts silent and rises", 3, 0, 15, 0, SOUND_CHANNEL_SF_ENV_ATTACK, 0x0B, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.attack, c.decay, c.sustain, 0, c.echoVolume, 10);
        EXPECT_EQ(V().statusFlags, c.status);
        EXPECT_EQ(REG8(0x69), c.nr22);
        EXPECT_EQ(V().envelopeVolume, c.envelopeVolume);
        if (c.status) {
            EXPECT_EQ(REG8(0x68), 0x80) << "duty 2, length 0";
            EXPECT_EQ(REG8(0x6D) & 0x80, 0x80) << "triggered";
            EXPECT_EQ(REG8(0x6C) | (REG8(0x6D) & 7) << 8, int(MidiKeyToCgbFreq(2, 60, 0)));
            EXPECT_EQ(REG8(0x81) & 0x22, 0x22) << "both sides";
        } else {
            EXPECT_EQ(REG8(0x6D), 0x80);
        }
    }
}

TEST_F(Voices, ReleaseAndPseudoEcho) {
    Start(0, 0, 15, 2, 64, 3);
    m4aSongNumStop(40);  // releases nothing: a stop switches the voice off at once
    EXPECT_EQ(V().statusFlags, 0);

    Start(0, 0, 15, 2, 64, 3);
    // Setting the flag by hand reaches the release phase, which a song stop skips.
    V().statusFlags |= SOUND_CHANNEL_SF_STOP;
    Frame();
    EXPECT_EQ(V().statusFlags & SOUND_CHANNEL_SF_ENV, 0) << "release phase";
    EXPECT_EQ(REG8(0x69), 0xF2) << "the hardware envelope falls with the release time";
    // The hardware channel stops on its own: the echo length counts down.
    REG8(0x84) = 0x80 | 0x0D;
    // This same frame already takes the echo length from 3 to 2; the third one reaches 0 and
    // switches the voice off.
    Frame();
    EXPECT_EQ(V().pseudoEchoLength, 2);
    Frame();
    EXPECT_EQ(V().pseudoEchoLength, 1);
    Frame();
    EXPECT_EQ(V().statusFlags, 0);
    EXPECT_EQ(REG8(0x69), 0x08);
}

TEST_F(Voices, EveryFifteenthFrameStepsTheEnvelopeTwice) {
    Start(1, 0, 15, 0);  // attack 1: one level per envelope step up to 15
    EXPECT_EQ(V().envelopeVolume, 0);
    // Start ran frame 1 at level 0, so frames 2 to 14 give levels 1 to 13 and frame 15 steps
    // twice, to 15.
    Frames(13);
    EXPECT_EQ(V().envelopeVolume, 13);
    Frame();
    EXPECT_EQ(V().envelopeVolume, 15) << "16 steps in 15 frames";
    EXPECT_EQ(V().statusFlags & SOUND_CHANNEL_SF_ENV, SOUND_CHANNEL_SF_ENV_SUSTAIN) << "no decay: sustain at once";
}

}  // namespace
