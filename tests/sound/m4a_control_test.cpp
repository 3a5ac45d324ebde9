// Song control: start, stop, continue, replacement, fades and the controls.
#include "sound_fixture.h"

namespace {

// Drives songs through the public control calls and checks the player's status and clock, its
// tracks, the channels and the set-up registers. SetUp puts two songs on player 0, which is
// gMPlayInfo_BGM, so that starting one affects the other. The status holds one bit per live track
// plus the pause bit, and the clock counts ticks, one per frame at the default tempo, which tells
// a resumed song from a restarted one. Songs added after SetUp need another LoadIntoRom before
// they can start.
struct SongControl : SoundTest {
    void SetUp() override {
        SoundTest::SetUp();
        // Song 1: two tracks, a looped sample held and a square note.
        AddSong(1, 0, {Stream({VOICE, V_LOOP, VOL, 100, TIE, 60, 100}), Stream({VOICE, V_SQUARE, N24, 72, 100})});
        // Song 2: one track on the same player.
        AddSong(2, 0, {Stream({VOICE, V_SAMPLE, TIE, 64, 90})});
        Boot();
    }
};

TEST_F(SongControl, StartStopAndContinue) {
    m4aSongNumStart(1);
    Frame();
    EXPECT_EQ(gMPlayInfo_BGM.status, 3u);
    EXPECT_EQ(ChannelsOn(), 1);
    EXPECT_TRUE(gCgbChans[1].statusFlags & SOUND_CHANNEL_SF_ON);
    // Ten ticks in all stay inside the 24-tick square note, so the stop below has a sounding PSG
    // voice to silence.
    Frames(9);
    EXPECT_EQ(gMPlayInfo_BGM.clock, 10u);

    m4aSongNumStop(1);
    EXPECT_EQ(gMPlayInfo_BGM.status & MUSICPLAYER_STATUS_PAUSE, MUSICPLAYER_STATUS_PAUSE);
    EXPECT_EQ(ChannelsOn(), 0);
    EXPECT_EQ(gCgbChans[1].statusFlags, 0);
    EXPECT_EQ(REG8(0x69), 0x08) << "the square voice was silenced";
    Frames(5);
    EXPECT_EQ(gMPlayInfo_BGM.clock, 10u) << "a paused player does not tick";

    // Same song, paused: it resumes where it stopped.
    m4aSongNumStartOrContinue(1);
    Frame();
    // A restart would show 1 here.
    EXPECT_EQ(gMPlayInfo_BGM.clock, 11u);
    EXPECT_EQ(gMPlayInfo_BGM.status, 3u);

    // Same song, playing: nothing changes.
    m4aSongNumStartOrContinue(1);
    Frame();
    EXPECT_EQ(gMPlayInfo_BGM.clock, 12u);

    m4aMPlayAllStop();
    EXPECT_TRUE(gMPlayInfo_BGM.status & MUSICPLAYER_STATUS_PAUSE);
    m4aSongNumContinue(1);
    Frame();
    EXPECT_EQ(gMPlayInfo_BGM.clock, 13u);
}

TEST_F(SongControl, StartingAnotherSongReplacesTheOld) {
    m4aSongNumStart(1);
    Frames(2);
    MusicPlayerTrack* second = Track(&gMPlayInfo_BGM, 1);
    // Without this check the later test for cleared flags would also pass if the track had never
    // started.
    ASSERT_TRUE(second->flags & MPT_FLG_EXIST);
    m4aSongNumStart(2);
    EXPECT_EQ(ChannelsOn(), 0) << "the old song's channels go off at once";
    EXPECT_EQ(gCgbChans[1].statusFlags, 0);
    EXPECT_EQ(second->flags, 0) << "tracks beyond the new song's count are cleared";
    Frame();
    EXPECT_EQ(gMPlayInfo_BGM.status, 1u);
    EXPECT_EQ(gSoundInfo.chans[0].midiKey, 64);
}

TEST_F(SongControl, FadeOutAtSpeed4StopsAfter64Frames) {
    m4aSongNumStart(1);
    Frames(3);
    m4aMPlayFadeOut(&gMPlayInfo_BGM, 4);
    // A step comes every 4 frames and takes 4 off a volume of 64. After 63 frames 15 steps are
    // done: 64 - 60 = 4. The 64th frame brings the 16th step, reaches 0 and ends the tracks.
    Frames(63);
    EXPECT_FALSE(gMPlayInfo_BGM.status & MUSICPLAYER_STATUS_PAUSE);
    EXPECT_EQ(Track(&gMPlayInfo_BGM, 0)->volX, 4) << "one step before silence";
    Frame();
    EXPECT_EQ(gMPlayInfo_BGM.status, MUSICPLAYER_STATUS_PAUSE);
    EXPECT_EQ(Track(&gMPlayInfo_BGM, 0)->flags, 0);
    EXPECT_EQ(Track(&gMPlayInfo_BGM, 1)->flags, 0);
    EXPECT_EQ(ChannelsOn(), 0);

    // The tracks are gone: the song starts again from the beginning.
    m4aSongNumStartOrContinue(1);
    Frame();
    EXPECT_EQ(gMPlayInfo_BGM.clock, 1u);
    EXPECT_EQ(gMPlayInfo_BGM.status, 3u);
}

TEST_F(SongControl, TemporaryFadeOnlyPausesAndFadeInResumes) {
    m4aSongNumStart(1);
    Frame();
    m4aMPlayFadeOutTemporarily(&gMPlayInfo_BGM, 1);
    // At speed 1 the 16 steps take 16 frames, so 17 are enough. Unlike the plain fade-out, this
    // one keeps the track bits and the EXIST flags, which the fade-in needs to carry on.
    Frames(17);
    EXPECT_TRUE(gMPlayInfo_BGM.status & MUSICPLAYER_STATUS_PAUSE);
    EXPECT_EQ(gMPlayInfo_BGM.status & MUSICPLAYER_STATUS_TRACK, 3u);
    EXPECT_TRUE(Track(&gMPlayInfo_BGM, 0)->flags & MPT_FLG_EXIST);
    m4aMPlayFadeIn(&gMPlayInfo_BGM, 1);
    Frame();
    EXPECT_FALSE(gMPlayInfo_BGM.status & MUSICPLAYER_STATUS_PAUSE);
    EXPECT_EQ(Track(&gMPlayInfo_BGM, 0)->volX, 4);
    // The first fade-in frame gave 4, so 15 more reach 64; the rest show that the volume stays
    // there and the fade has ended, with fadeOI at 0.
    Frames(20);
    EXPECT_EQ(Track(&gMPlayInfo_BGM, 0)->volX, 64);
    EXPECT_EQ(gMPlayInfo_BGM.fadeOI, 0);
}

TEST_F(SongControl, ControlsBeforeTheFirstTick) {
    m4aSongNumStart(1);
    // Does the tracks' start-up work ahead of the first tick, so that this work does not overwrite
    // the controls set next.
    m4aMPlayImmInit(&gMPlayInfo_BGM);
    // The second argument is a mask of tracks, 0x1 for track 0 and 0x2 for track 1. Volume 256 is
    // full scale and is stored divided by 4, so 128 becomes 32.
    m4aMPlayVolumeControl(&gMPlayInfo_BGM, 0x1, 128);
    m4aMPlayPanpotControl(&gMPlayInfo_BGM, 0x2, -20);
    m4aMPlayPitchControl(&gMPlayInfo_BGM, 0x1, -1);
    EXPECT_EQ(Track(&gMPlayInfo_BGM, 0)->volX, 32);
    EXPECT_EQ(Track(&gMPlayInfo_BGM, 1)->volX, 64);
    EXPECT_EQ(Track(&gMPlayInfo_BGM, 1)->panX, -20);
    // Pitch is in 1/256 of a key and is split into a signed high byte and an unsigned low byte: -1
    // is 0xFFFF, stored as -1 and 0xFF, which add up to -1/256.
    EXPECT_EQ(Track(&gMPlayInfo_BGM, 0)->keyShiftX, -1);
    EXPECT_EQ(Track(&gMPlayInfo_BGM, 0)->pitX, 0xFF);
    Frame();
    // Volume 100 at half scale: x = 100 * 32 / 32 = 100.
    EXPECT_EQ(Track(&gMPlayInfo_BGM, 0)->volMR, (128 * 100) >> 8);
}

TEST_F(SongControl, TempoSetsTicksPerFrame) {
    AddSong(3, 0, {Stream({TEMPO, 150, VOICE, V_SAMPLE})});  // tempo byte 150: 2 ticks a frame
    cart.LoadIntoRom();
    m4aSongNumStart(3);
    Frames(10);
    // One tick in the first frame, then 9 frames of two: 1 + 18 = 19. Control value 128 halves the
    // tempo to one tick a frame, so ten more frames give 29.
    EXPECT_EQ(gMPlayInfo_BGM.clock, 19u) << "the first tick sets the tempo";
    m4aMPlayTempoControl(&gMPlayInfo_BGM, 128);
    Frames(10);
    EXPECT_EQ(gMPlayInfo_BGM.clock, 29u);
}

TEST_F(SongControl, ReverbOfTheSongHeaderApplies) {
    // Bit 7 marks the header's reverb as valid; the level is what remains, 40.
    AddSong(4, 1, {Stream({VOICE, V_SAMPLE})}, 0, 0x80 | 40);
    cart.LoadIntoRom();
    m4aSongNumStart(4);
    EXPECT_EQ(gSoundInfo.reverb, 40);
}

TEST_F(SongControl, SongsWithBadRowsAreSkipped) {
    song.Row(5, 0x03000000, 0);  // header outside the cartridge
    song.Row(6, 0, 13);          // a row without a player
    cart.LoadIntoRom();
    testing::internal::CaptureStderr();
    m4aSongNumStart(5);
    m4aSongNumStart(6);
    // NUM_SONGS is the first number past the table. None of the three starts may touch player 0,
    // so its header stays null and its status stays paused.
    m4aSongNumStart(NUM_SONGS);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("song header outside the cartridge"), std::string::npos) << log;
    EXPECT_EQ(gMPlayInfo_BGM.songHeader, nullptr);
    EXPECT_EQ(gMPlayInfo_BGM.status, MUSICPLAYER_STATUS_PAUSE);
}

TEST(SoundSetUp, RecordsRatesAndChain) {
    m4aSoundInit();
    EXPECT_EQ(SoundInfoPtr(), &gSoundInfo);
    EXPECT_EQ(gSoundInfo.ident, ID_NUMBER);
    EXPECT_EQ(gSoundInfo.maxChans, 8);
    EXPECT_EQ(gSoundInfo.masterVolume, 14);
    EXPECT_EQ(gSoundInfo.freq, 4);
    EXPECT_EQ(gSoundInfo.pcmSamplesPerVBlank, 224);
    EXPECT_EQ(gSoundInfo.pcmDmaPeriod, 7);
    EXPECT_EQ(gSoundInfo.pcmFreq, 13379);
    EXPECT_EQ(gSoundInfo.divFreq, 627);
    // A frame lasts 280896 cycles, and 280896 / 224 = 1254 cycles a sample. The timer counts up to
    // its overflow, hence the negated reload value.
    EXPECT_EQ(REG16(REG_OFFSET_TM0CNT_L), u16(-(280896 / 224)));
    EXPECT_EQ(REG_DMA_CNT_H(1), 0xB600);
    EXPECT_EQ(REG_DMA_SAD(1), GbaAddr(gSoundInfo.pcmBuffer));
    // The second DMA channel reads the other half of the buffer, PCM_DMA_BUF_SIZE bytes further
    // on.
    EXPECT_EQ(REG_DMA_SAD(2), GbaAddr(gSoundInfo.pcmBuffer + PCM_DMA_BUF_SIZE));
    EXPECT_EQ(gCgbChans[3].type, 4);
    EXPECT_EQ(gCgbChans[3].panMask, 0x88);
    // The chain visits the players in table order from its head, the last opened.
    EXPECT_EQ(gSoundInfo.musicPlayerHead, gMPlayTable[25].info);
    int opened = 0;
    for (MusicPlayerInfo* mp = gSoundInfo.musicPlayerHead; mp; mp = mp->musicPlayerNext) opened++;
    EXPECT_EQ(opened, 23);
    EXPECT_EQ(gMPlayTable[13].info, nullptr);
    EXPECT_EQ(gMPlayTable[5].numTracks, 6);
    EXPECT_EQ(gMPlayTable[1].track, &gMPlayTracks[14]);

    // The DMA re-arm counts down from the period.
    for (int i = 0; i < 8; i++) m4aSoundVSync();
    EXPECT_EQ(gSoundInfo.pcmDmaCounter, 7);
    m4aSoundVSyncOff();
    // The raised ident works as a lock: m4aSoundMain leaves the state alone until m4aSoundVSyncOn
    // takes the 10 off again.
    EXPECT_EQ(gSoundInfo.ident, ID_NUMBER + 10);
    EXPECT_EQ(REG16(REG_OFFSET_TM0CNT_H), 0);
    m4aSoundMain();
    EXPECT_EQ(gSoundInfo.ident, ID_NUMBER + 10) << "no mixing while the DMA is off";
    m4aSoundVSyncOn();
    EXPECT_EQ(gSoundInfo.ident, ID_NUMBER);
    EXPECT_EQ(REG16(REG_OFFSET_TM0CNT_H), 0x80);
}

}  // namespace
