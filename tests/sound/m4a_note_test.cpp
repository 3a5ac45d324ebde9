// Notes: the playback rate, instrument choice and channel allocation.
#include <string>

#include "sound_fixture.h"

namespace {

// Checks how a note turns into a playback rate, an instrument and a channel. The rate function is
// called on its own; the other tests mostly call ply_note directly through Note, which fills in a
// track by hand instead of running a song. Notes::SetUp boots the driver, and the table tests call
// m4aSoundInit before each case, because the channels are global and a note left over from one
// case would change which channel the next one gets.
TEST(MidiKeyToFreq, RateOfKeysAndFinePitch) {
    // The rate at key 60 is stored times 1024. Twelve keys up doubles it, twelve down halves it to
    // 6689, and key 0 is five octaves down: 13379 >> 5 = 418.
    WaveData w = {0, 0, 13379u * 1024, 0, 0};
    struct Case {
        u8 key, fine;
        u32 expected;
    } cases[] = {{60, 0, 13379}, {72, 0, 26758}, {48, 0, 6689}, {0, 0, 13379 >> 5}};
    for (const Case& c : cases) EXPECT_EQ(MidiKeyToFreq(&w, c.key, c.fine), c.expected) << "key " << int(c.key);
    // Fine 128 lies halfway between keys 60 and 61, or 13379 and about 14174.6, which gives about
    // 13776.8.
    u32 half = MidiKeyToFreq(&w, 60, 128);
    EXPECT_GT(half, 13770u);
    EXPECT_LT(half, 13780u);

    // Keys above 178 play 255/256 of the way from key 178 to key 179.
    u32 top = MidiKeyToFreq(&w, 178, 255);
    for (u8 key : {179, 200, 255}) EXPECT_EQ(MidiKeyToFreq(&w, key, 0), top) << "key " << int(key);
    double r178 = 13379.0 * std::pow(2.0, (178 - 60) / 12.0);
    double r179 = 13379.0 * std::pow(2.0, (179 - 60) / 12.0);
    // The expected rate comes from floating-point powers, apart from the driver's tables; the
    // tolerance of one part in 10000 leaves room for integer rounding.
    EXPECT_NEAR(top, r178 + (r179 - r178) * 255 / 256, r178 * 1e-4);
}

struct Notes : SoundTest {
    void SetUp() override {
        SoundTest::SetUp();
        Boot();
    }
    // Plays one note on a track directly, with the track's tone set to the
    // bank entry; the key and velocity follow in the cartridge.
    void Note(MusicPlayerTrack* track, int voice, u8 key, u8 priority = 0) {
        // Stands for what follows the note command in a stream. W96 is not a data byte, so it ends
        // the arguments and no extra gate time is read.
        uint32_t args = song.Bytes({key, 100, W96});
        cart.LoadIntoRom();
        // Clearing also empties the track's channel list, so afterwards track->chan is either the
        // channel this note got or null.
        memset(static_cast<void*>(track), 0, sizeof *track);
        track->flags = MPT_FLG_EXIST;
        track->volX = 64;
        track->vol = 127;
        track->bendRange = 2;
        track->priority = priority;
        track->cmdPtr = GbaPtr<const u8>::FromAddress(args);
        track->tone = GbaPtrFrom<const ToneData>(bank)[voice];
        // The player's priority is added to the track's, so with 0 the note competes with exactly
        // the priority passed in.
        gMPlayInfo_BGM.priority = 0;
        ply_note(24, &gMPlayInfo_BGM, track);
    }
};

TEST_F(Notes, InstrumentsOfTheVoiceGroup) {
    // A key split picks the instrument by key but plays the key as given. A drum plays its
    // instrument's own key instead: drum key 36 sounds as 48 with pan 40, while midiKey stays 36,
    // which a later end-tie has to match.
    struct Case {
        int voice;
        u8 key;
        int cgbVoice;  // 0 = a sample channel
        bool loopedWave;
        u8 playedKey;
        s8 rhythmPan;
    } cases[] = {
        {V_SAMPLE, 60, 0, false, 60, 0}, {V_SQUARE, 60, 2, false, 60, 0}, {V_SPLIT, 50, 0, false, 50, 0},
        {V_SPLIT, 70, 0, true, 70, 0},   {V_DRUM, 36, 0, true, 48, 40},   {V_DRUM, 40, 0, false, 60, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "voice " << c.voice << " key " << int(c.key));
        m4aSoundInit();
        MusicPlayerTrack* track = &gMPlayTracks[0];
        Note(track, c.voice, c.key);
        // For a PSG voice this pointer really refers to a CgbChannel. The checks below read both
        // kinds through SoundChannel, so the fields they use must sit at the same offsets in both
        // types.
        SoundChannel* chan = track->chan;
        ASSERT_NE(chan, nullptr);
        EXPECT_EQ(chan->statusFlags, SOUND_CHANNEL_SF_START);
        EXPECT_EQ(chan->key, c.playedKey);
        EXPECT_EQ(chan->midiKey, c.key);
        EXPECT_EQ(chan->rhythmPan, c.rhythmPan);
        if (c.cgbVoice) {
            EXPECT_EQ(reinterpret_cast<CgbChannel*>(chan), &gCgbChans[c.cgbVoice - 1]);
            EXPECT_EQ(chan->frequency, MidiKeyToCgbFreq(u8(c.cgbVoice), c.key, 0));
        } else {
            EXPECT_EQ(chan, &gSoundInfo.chans[0]);
            EXPECT_EQ(chan->wav.addr, c.loopedWave ? looped : oneShot);
            EXPECT_EQ(chan->frequency, MidiKeyToFreq(chan->wav, c.playedKey, 0));
        }
    }
}

TEST_F(Notes, SampleChannelsGoByPriorityThenTrackOrder) {
    struct Case {
        const char* name;
        u8 prio[8];
        u8 status[8];
        int newTrack;
        u8 newPriority;
        int expected;  // channel taken, -1 = dropped
    };
    // R is a sounding channel that has been told to stop. Such channels are taken before held ones
    // whatever the priorities, which is why a new note of priority 0 can take one of priority 50.
    const u8 S = SOUND_CHANNEL_SF_ENV_SUSTAIN, R = SOUND_CHANNEL_SF_STOP | SOUND_CHANNEL_SF_ENV_SUSTAIN;
    // clang-format off
    Case cases[] = {
        {"equal priority, earliest track takes the latest track's", {10, 10, 10, 10, 10, 10, 10, 10},
         {S, S, S, S, S, S, S, S}, 0, 10, 7},
        {"equal priority, a later track is dropped", {10, 10, 10, 10, 10, 10, 10, 10}, {S, S, S, S, S, S, S, S}, 20,
         10, -1},
        {"lower priority is dropped", {10, 10, 10, 10, 10, 10, 10, 10}, {S, S, S, S, S, S, S, S}, 0, 9, -1},
        {"higher priority takes the lowest", {10, 10, 10, 5, 10, 10, 10, 10}, {S, S, S, S, S, S, S, S}, 20, 11, 3},
        {"a releasing channel goes first", {1, 1, 50, 1, 1, 1, 1, 1}, {S, S, R, S, S, S, S, S}, 20, 0, 2},
        {"the lowest releasing one", {1, 1, 50, 1, 1, 30, 1, 1}, {S, S, R, S, S, R, S, S}, 20, 0, 5},
        {"a free channel at once", {10, 10, 10, 10, 10, 10, 0, 10}, {S, S, S, S, S, S, 0, S}, 20, 0, 6},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m4aSoundInit();
        for (int i = 0; i < 8; i++) {
            SoundChannel* chan = &gSoundInfo.chans[i];
            chan->statusFlags = c.status[i];
            chan->priority = c.prio[i];
            // Channel i belongs to track i + 1, so new track 0 comes before all the owners and
            // track 20 after them. At equal priority, track 0 therefore takes channel 7 from track
            // 8, while track 20 gets nothing.
            chan->track = &gMPlayTracks[i + 1];
            chan->nextChannelPointer = nullptr;
            chan->prevChannelPointer = nullptr;
            // Each channel is the sole entry in its owner's list. Taking it must unlink it, which
            // leaves the old owner's chan null.
            gMPlayTracks[i + 1].chan = chan;
        }
        MusicPlayerTrack* track = &gMPlayTracks[c.newTrack];
        Note(track, V_SAMPLE, 60, c.newPriority);
        int taken = -1;
        // None of the preset states equals a bare START, so a match marks the channel the new note
        // took.
        for (int i = 0; i < 8; i++)
            if (gSoundInfo.chans[i].statusFlags == SOUND_CHANNEL_SF_START) taken = i;
        EXPECT_EQ(taken, c.expected);
        if (taken >= 0) {
            EXPECT_EQ(gSoundInfo.chans[taken].track, track);
            EXPECT_EQ(gMPlayTracks[taken + 1].chan, nullptr) << "left its old track's list";
        }
    }
}

TEST_F(Notes, InstrumentsOutsideTheCartridgeAreDropped) {
    struct Case {
        const char* name;
        // In the key-split case the four envelope bytes are read as the address of the split
        // table: 00 00 00 02, lowest byte first, is 0x02000000. The drum bank address, 0x0A000000,
        // is the first one past the cartridge.
        SyntheticTone tone;
        const char* log;
    } cases[] = {
        {"sample", {0, 0, 0, 0, 0x03000000, 255, 0, 255, 0}, "sample outside the cartridge"},
        {"key-split table", {0x40, 0, 0, 0, splitBank, 0x00, 0x00, 0x00, 0x02}, "key-split table outside"},
        {"drum bank", {0x80, 0, 0, 0, 0x0A000000, 0, 0, 0, 0}, "instrument outside the cartridge"},
        {"wave", {3, 0, 0, 0, 0x0DFFFFF8, 0, 0, 15, 0}, "wave outside the cartridge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m4aSoundInit();
        // Forgets what was already reported, so that each case can look for its own message.
        M4aResetBadDataLog();
        bank = song.Bank({c.tone});
        testing::internal::CaptureStderr();
        Note(&gMPlayTracks[0], 0, 60);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(gMPlayTracks[0].chan, nullptr);
        EXPECT_EQ(ChannelsOn(), 0);
        EXPECT_NE(log.find(c.log), std::string::npos) << log;
    }
}

TEST_F(Notes, VoiceOutsideTheBankIsRefused) {
    // An entry takes 12 bytes, so voice 3 would start at 0x09FFFFF8 + 36 = 0x0A00001C, past the
    // end. The VOL after it shows that the track runs on.
    uint32_t header = song.Header(0, 0, 0x09FFFFF8, {Stream({VOICE, 3, VOL, 90})});
    song.Row(30, header, 1);
    cart.LoadIntoRom();
    testing::internal::CaptureStderr();
    m4aSongNumStart(30);
    Frame();
    std::string log = testing::internal::GetCapturedStderr();
    MusicPlayerTrack* track = gMPlayTable[1].track;
    EXPECT_EQ(track->tone.type, 1) << "the track keeps its start-of-song tone";
    EXPECT_EQ(track->vol, 90) << "and goes on";
    EXPECT_NE(log.find("instrument outside the cartridge"), std::string::npos) << log;
}

}  // namespace
