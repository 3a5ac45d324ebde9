// The song queries kept beside the link key records.
#include "key.h"
#include "sound_fixture.h"

namespace {

struct SongQuery : SoundTest {
    void SetUp() override {
        SoundTest::SetUp();
        AddSong(1, 0, {Stream({VOICE, V_LOOP, TIE, 60, 100})});
        AddSong(2, 0, {Stream({VOICE, V_SAMPLE, TIE, 64, 90})});
        Boot();
    }
};

TEST_F(SongQuery, PlayingOnlyWhileItsPlayerIsOnIt) {
    EXPECT_FALSE(IsSongPlaying(1));
    m4aSongNumStart(1);
    Frame();
    EXPECT_TRUE(IsSongPlaying(1));
    EXPECT_FALSE(IsSongPlaying(2));  // same player, other song
    m4aSongNumStart(2);
    Frame();
    EXPECT_FALSE(IsSongPlaying(1));
    EXPECT_TRUE(IsSongPlaying(2));
}

TEST_F(SongQuery, StopSongPausesAndForgetsTheHeader) {
    m4aSongNumStart(1);
    Frame();
    StopSong(2);  // not playing: nothing happens
    EXPECT_TRUE(IsSongPlaying(1));
    StopSong(1);
    EXPECT_EQ(gMPlayInfo_BGM.status, MUSICPLAYER_STATUS_PAUSE);
    EXPECT_EQ(gMPlayInfo_BGM.songHeader.get(), nullptr);
    EXPECT_FALSE(IsSongPlaying(1));
    // The next start of the song begins from the top.
    m4aSongNumStartOrContinue(1);
    Frame();
    EXPECT_TRUE(IsSongPlaying(1));
    EXPECT_EQ(gMPlayInfo_BGM.clock, 1u);
}

}  // namespace
