// The movie player in-process: a synthetic container at the opening movie's
// address played into VRAM with its log lines, frame timing on the scanline
// clock, late frames, the audio rings and the FIFOs, and the slots' fatal
// rejections.
#include <cmath>
#include <string>
#include <vector>

#include "movie_fixture.h"
#include "audio/audio_out.h"

namespace {

struct PlayRecord {
    std::vector<uint32_t> hostFrame;  // host frame at each callback
    std::vector<bool> shown;          // the screen showed the decoded frame
    std::vector<bool> decoded;        // frameBuf held the expected picture
};
PlayRecord* sRecord;
const MovieFixture* sFixture;
int (*sExtra)(uint32_t frame);

int RecordFrame(int) {
    MoviePlayer* m = gMoviePlayer;
    uint32_t k = m->frameIndex - 1;  // the frame just drawn
    const MoviePicture& want = sFixture->pictures[k];
    sRecord->hostFrame.push_back(PortFrameCount());
    sRecord->decoded.push_back(memcmp(m->frameBuf.get(), want.px.data(), want.px.size() * 2) == 0);
    sRecord->shown.push_back(MoviePlayerTest::ScreenShows(want));
    return sExtra ? sExtra(k) : 0;
}

struct MoviePlayback : MoviePlayerTest {
    PlayRecord record;
    void Play(const MovieFixture& f, int (*extra)(uint32_t) = nullptr) {
        sRecord = &record;
        sFixture = &f;
        sExtra = extra;
        ::MoviePlay(RecordFrame, 0);
    }
};

TEST_F(MoviePlayback, PlaysTheOpeningMovieIntoVramWithItsLogLines) {
    MovieFixture f = MakeMovieFixture(48, 32, 6, 1, MOVIE_AUDIO_ADPCM2);
    f.movie.Put(cart, MovieContainerAddr(1));
    cart.LoadIntoRom();
    EXPECT_EQ(MovieContainerAddr(1), 0x0812FB24u);
    EXPECT_EQ(MovieContainerAddr(9), 0x086CF14Cu);

    testing::internal::CaptureStderr();
    ASSERT_EQ(MovieStart(MovieContainerAddr(1)), 1);
    Play(f);
    EXPECT_EQ(REG_DMA_CNT(2), 0u);  // mono: FIFO B unfed
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Movie: 48x32, 30.00 fps, 6 frames, 13379 Hz, 1 channels\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Movie: stopped at frame 6/6\n"), std::string::npos) << log;

    // The callback follows frames 1-4 (frame 0 comes before the loop, and
    // the loop ends at the last frame).
    ASSERT_EQ(record.shown.size(), 4u);
    for (size_t i = 0; i < record.shown.size(); i++) {
        EXPECT_TRUE(record.decoded[i]) << "frame " << i + 1;
        EXPECT_TRUE(record.shown[i]) << "frame " << i + 1;
    }
    EXPECT_TRUE(ScreenShows(f.pictures.back()));
    // Centred: the rows above and the columns beside the picture stay clear.
    const u16* vram = GBA_PTR(u16, VRAM_START);
    EXPECT_EQ(vram[63 * 240 + 120], 0);
    EXPECT_EQ(vram[70 * 240 + 95], 0);
    EXPECT_EQ(vram[70 * 240 + 144], 0);
}

TEST_F(MoviePlayback, FramesFollowTheScanlineClock) {
    // 150 frames at 30 fps: frame k is due (k + 1) periods after frame 0.
    MovieFixture f = MakeMovieFixture(16, 16, 150, 0, 0);
    f.movie.Put(cart, MovieContainerAddr(2));
    cart.LoadIntoRom();
    testing::internal::CaptureStderr();
    ASSERT_EQ(MovieStart(MovieContainerAddr(2)), 1);
    uint32_t start = PortFrameCount();
    Play(f);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Movie: stopped at frame 150/150"), std::string::npos) << log;
    const double hostPerPeriod = (1.0 / 30) / (228 * 7.3433e-5);
    ASSERT_EQ(record.hostFrame.size(), 148u);
    for (uint32_t k = 1; k < 149; k++) {
        double due = (k + 1) * hostPerPeriod;
        uint32_t host = record.hostFrame[k - 1] - start;
        EXPECT_GE(host + 1.0, due) << "frame " << k;
        EXPECT_LE(host, due + 1.0) << "frame " << k;
        EXPECT_TRUE(record.shown[k - 1]) << "frame " << k;
    }
}

TEST_F(MoviePlayback, LateFramesAreDecodedButNotShown) {
    MovieFixture f = MakeMovieFixture(32, 32, 16, 0, 0);
    f.movie.Put(cart, MovieContainerAddr(3));
    cart.LoadIntoRom();
    ASSERT_EQ(MovieStart(MovieContainerAddr(3)), 1);
    // After frame 4 the host stalls for about 100 ms.
    Play(f, [](uint32_t k) {
        if (k == 4) gMovieHeap.ticks += 6 * 228;
        return 0;
    });
    ASSERT_EQ(record.shown.size(), 14u);
    int skipped = 0;
    for (size_t i = 0; i < record.shown.size(); i++) {
        EXPECT_TRUE(record.decoded[i]) << "frame " << i + 1;
        if (!record.shown[i]) skipped++;
    }
    EXPECT_GE(skipped, 2);
    EXPECT_FALSE(record.shown[4]);     // frame 5 came too late
    EXPECT_TRUE(record.shown.back());  // back on schedule
    EXPECT_TRUE(ScreenShows(f.pictures.back()));
}

// Constant channels: the first at +64, the second at -48.
MovieFixture StereoConstant(int frames, int blocks) {
    MovieFixture f = MakeMovieFixture(16, 16, frames, 0, 0);
    SyntheticMovie& m = f.movie;
    m.channels = 2;
    m.rate = 13379;
    m.codec = MOVIE_AUDIO_RAW;
    const int per = 446;
    for (int b = 0; b < blocks; b++) {
        std::vector<std::vector<uint8_t>> coded;
        for (int ch = 0; ch < 2; ch++) {
            std::vector<int16_t> s(per, int16_t(ch ? -48 * 256 : 64 * 256 + b));
            std::vector<int8_t> d;
            coded.push_back(EncodeMovieAudioRaw(s, &d));
            f.samples[ch].push_back(d);
        }
        m.blocks.push_back(MovieAudioBlock(per * 4, coded));
    }
    return f;
}

TEST_F(MoviePlayback, StereoFeedsFifoAToTheRightAndFifoBToTheLeft) {
    MovieFixture f = StereoConstant(12, 22);
    f.movie.Put(cart, MovieContainerAddr(4));
    cart.LoadIntoRom();
    ASSERT_EQ(MovieStart(MovieContainerAddr(4)), 1);

    // Before playback: four blocks in each ring, the FIFOs wired, timer stopped.
    EXPECT_EQ(REG16(REG_OFFSET_SOUNDCNT_H), 0xA90C);
    EXPECT_EQ(REG_DMA_DAD(1), IO_START + REG_OFFSET_FIFO_A);
    EXPECT_EQ(REG_DMA_DAD(2), IO_START + REG_OFFSET_FIFO_B);
    EXPECT_EQ(REG_DMA_CNT(1), 0xB6400000u);
    EXPECT_EQ(REG_DMA_SAD(2), GbaAddr(gSndStream.buffers[1].get()));
    EXPECT_EQ(gSndStream.samplesPerFrame, 224u);
    EXPECT_EQ(gSndStream.bufferSize, 30u * 224);
    EXPECT_EQ(gSndStream.totalWritten[0], 4u * 446);
    EXPECT_EQ(gSndStream.buffers[0][446 * 3 + 5], 64 + 0);
    EXPECT_EQ(gSndStream.buffers[1][100], -48);

    Play(f, [](uint32_t k) {
        if (k == 3) {
            int count, rate;
            const float* out = PortAudioOutput(&count, &rate);
            EXPECT_GT(count, 200);
            EXPECT_EQ(rate, int(16777216.0 / (65536 - gSndStream.timerReload) + 0.5));
            EXPECT_LT(out[2 * (count - 1)], 0.0f);      // left: the second channel
            EXPECT_GT(out[2 * (count - 1) + 1], 0.0f);  // right: the first
            EXPECT_EQ(REG_DMA_SAD(1), GbaAddr(gSndStream.buffers[0].get() + gSndStream.dmaOffset));
        }
        return 0;
    });
    // One block per frame after the first four, through the ring's wrap:
    // frames 1-10 advanced, so 4 + 10 blocks.
    const uint32_t written = 14 * 446;
    EXPECT_EQ(gSndStream.totalWritten[0], written);
    EXPECT_EQ(gSndStream.totalWritten[1], written);
    for (uint32_t i = written - gSndStream.bufferSize; i < written; i++)
        ASSERT_EQ(gSndStream.buffers[0][i % gSndStream.bufferSize], int8_t(64 + i / 446)) << i;
}

TEST_F(MoviePlayback, CloseFreesEverything) {
    u32 iwram = IwramGetFreeTotal(), ewram = EwramGetFreeTotal();
    MovieFixture f = MakeMovieFixture(32, 16, 3, 2, MOVIE_AUDIO_ADPCM2);
    f.movie.Put(cart, MovieContainerAddr(5));
    cart.LoadIntoRom();
    ASSERT_EQ(MovieStart(MovieContainerAddr(5)), 1);
    EXPECT_LT(EwramGetFreeTotal(), ewram);
    MovieClose();
    EXPECT_EQ(gMoviePlayer.get(), nullptr);
    EXPECT_EQ(IwramGetFreeTotal(), iwram);
    EXPECT_EQ(EwramGetFreeTotal(), ewram);
}

// A decoder's rejection ends the program with the frame or block named.
struct MovieFatal : MoviePlayerTest {
    // The child runs the test again in a fresh process: a fork would inherit
    // the window an earlier test opened without the renderer's threads.
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        MoviePlayerTest::SetUp();
    }
    void Expect(const SyntheticMovie& movie, const char* message) {
        movie.Put(cart, MovieContainerAddr(1));
        cart.LoadIntoRom();
        EXPECT_EXIT(
            {
                if (MovieStart(MovieContainerAddr(1))) ::MoviePlay(nullptr, 0);
                exit(0);
            },
            testing::ExitedWithCode(1), message);
    }
};

TEST_F(MovieFatal, RejectedFramesAndBlocksStopTheProgram) {
    MovieFixture f = MakeMovieFixture(16, 16, 4, 1, MOVIE_AUDIO_RAW);
    SyntheticMovie shortKey = f.movie;
    shortKey.frames[0].bytes.resize(7);
    Expect(shortKey, "FATAL: Invalid movie key frame 0");
    SyntheticMovie badDelta = f.movie;
    badDelta.frames[2].bytes[0] = 3;  // bit bytes not a multiple of 4
    Expect(badDelta, "FATAL: Invalid movie delta frame 2");
    SyntheticMovie bigBlock = f.movie;
    bigBlock.blocks[1][0] = 0x02, bigBlock.blocks[1][1] = 0x40;  // n = 16386
    Expect(bigBlock, "FATAL: Invalid movie audio block 1");
    SyntheticMovie ringBlock = f.movie;  // 8000 silent samples > a ring of 30 x 224
    ringBlock.codec = MOVIE_AUDIO_SILENCE;
    ringBlock.blocks[1] = MovieAudioBlock(16000, {});
    Expect(ringBlock, "FATAL: Invalid movie audio block 1");
}

}  // namespace

namespace {

TEST_F(MoviePlayback, OneFrameMoviesUnknownFrameTypesAndRectangles) {
    // A single frame: shown, then the log names frame 1 of 1.
    MovieFixture one = MakeMovieFixture(16, 16, 1, 0, 0);
    one.movie.Put(cart, MovieContainerAddr(1));
    cart.LoadIntoRom();
    testing::internal::CaptureStderr();
    ASSERT_EQ(MovieStart(MovieContainerAddr(1)), 1);
    ::MoviePlay(nullptr, 0);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Movie: stopped at frame 1/1\n"), std::string::npos) << log;
    EXPECT_TRUE(ScreenShows(one.pictures[0]));
    MovieClose();

    // An unknown frame type keeps both pictures; the next delta frame still
    // refers to the last decoded one.
    MovieFixture f = MakeMovieFixture(32, 16, 3, 0, 0);
    f.movie.frames[2] = {1, EncodeMovieDeltaFrame(f.pictures[0], f.pictures[2])};
    f.movie.frames[1].type = 7;
    f.movie.Put(cart, MovieContainerAddr(1));
    cart.LoadIntoRom();
    ASSERT_EQ(MovieStart(MovieContainerAddr(1)), 1);
    MoviePlayer* m = gMoviePlayer;
    u8* screen = reinterpret_cast<u8*>(Screen(32, 16));
    for (int k = 0; k < 2; k++) {
        MovieDrawFrame(m, screen);
        EXPECT_TRUE(ScreenShows(f.pictures[0])) << k;
        ASSERT_EQ(MovieAdvanceFrame(m), 1);
    }
    MovieDrawFrame(m, screen);
    EXPECT_TRUE(ScreenShows(f.pictures[2]));

    // Rectangles of the last picture: inside copied, outside refused.
    std::vector<u16> rect(8 * 4, 0);
    EXPECT_EQ(MovieCopyFrameRect(m, 24, 12, 8, 4, reinterpret_cast<u8*>(rect.data()), 16), 1);
    EXPECT_EQ(rect[3 * 8 + 7], f.pictures[2].at(31, 15));
    EXPECT_EQ(MovieCopyFrameRect(m, 25, 12, 8, 4, reinterpret_cast<u8*>(rect.data()), 16), 0);
    EXPECT_EQ(MovieCopyFrameRect(m, 0, 13, 8, 4, reinterpret_cast<u8*>(rect.data()), 16), 0);
    EXPECT_EQ(MovieCopyFrameRect(m, 0xFFFFFFF0u, 0, 32, 1, reinterpret_cast<u8*>(rect.data()), 16), 0);
}

}  // namespace
