// Finding the song table in the cartridge by its shape.
#include <gtest/gtest.h>

#include <cmath>

#include "child_process.h"
#include "sound_fixture.h"
#include "temp_dir.h"

namespace {

// Writes song tables, real and flawed, into a synthetic cartridge and checks which address is
// taken as the song table. Search runs the pure search on the cartridge bytes, while the later
// tests load the ROM and go through m4aLocateSongTable or the first use of M4A_SONG_TABLE_ADDR,
// which keep the result in gSongTableAddr. That variable is global, so TearDown sets it back to 0;
// otherwise the next test would start with an address already found. A test that needs a fresh
// cartridge replaces the bytes and calls SetUp again, since the bank and the header go with them.
struct SongTableSearchTest : SoundTest {
    uint32_t header = 0;

    void SetUp() override {
        SoundTest::SetUp();
        header = song.Header(0, 0, bank, {Stream({VOICE, V_LOOP, VOL, 127, TIE, 60, 127})});
    }
    void TearDown() override { gSongTableAddr = 0; }

    SongTableSearch Search() const {
        return m4aSearchSongTable(cart.bytes.data(), ROM_START, uint32_t(cart.bytes.size()));
    }
};

TEST_F(SongTableSearchTest, FindsTheOneTableWherever) {
    // The first address is a multiple of 4 but not of 8, so the search may not step by whole rows.
    // The last table ends 16 bytes before the end of the cartridge.
    for (uint32_t at : {0x08A12344u, 0x08000100u, 0x09FFFFF0u - 8u * NUM_SONGS}) {
        SyntheticCart clean;
        // Without a fresh image the table of the previous round would count as a second candidate.
        cart.bytes = clean.bytes;
        SetUp();
        song.Table(at, header, 3, 0x1234);
        SongTableSearch found = Search();
        EXPECT_EQ(found.addr, at) << std::hex << at;
        EXPECT_EQ(found.candidates, 1u);
    }
}

TEST_F(SongTableSearchTest, RejectsRunsThatAreNotTheTable) {
    struct Case {
        const char* what;
        uint32_t rows;
        int decoy;  // 0 none, 1 header with too many tracks, 2 track outside the cartridge, 3 voice group outside
    };
    const Case cases[] = {
        {"one row short", NUM_SONGS - 1, 0},
        {"too many tracks", NUM_SONGS, 1},
        {"track outside the cartridge", NUM_SONGS, 2},
        {"voice group outside the cartridge", NUM_SONGS, 3},
    };
    for (const Case& c : cases) {
        SyntheticCart clean;
        cart.bytes = clean.bytes;
        SetUp();
        uint32_t decoy = header;
        if (c.decoy) {
            decoy = song.Header(0, 0, bank, {Stream({TIE, 60, 100})});
            // The decoys break one header field each: byte 0 is the track count, offset 4 the
            // voice group address and offset 8 the first track's address. The table's rows all
            // point at this header, so one bad field spoils the whole run.
            if (c.decoy == 1) cart.Put8(decoy, MAX_MUSICPLAYER_TRACKS + 1);
            if (c.decoy == 2) cart.Put32(decoy + 8, 0x0A000000u);
            if (c.decoy == 3) cart.Put32(decoy + 4, 0x02000000u);
        }
        song.Table(0x08400000u, decoy, 0, 0, c.rows);
        EXPECT_EQ(Search().candidates, 0u) << c.what;
        // The real table beside the decoy is still found.
        song.Table(0x08600000u, header, 0, 7);
        // One candidate is needed for a result, so this also shows that the decoy is not counted
        // next to the real table.
        EXPECT_EQ(Search().addr, 0x08600000u) << c.what;
    }
}

TEST_F(SongTableSearchTest, ATableRunningPastTheEndIsRefused) {
    // The rows are valid up to the last byte of the cartridge, but one fewer than needed; a search
    // that looked for the last row would read past the end.
    song.Table(0x0A000000u - 8u * (NUM_SONGS - 1), header, 0, 0, NUM_SONGS - 1);
    EXPECT_EQ(Search().candidates, 0u);
}

TEST_F(SongTableSearchTest, NoneOrTwoFallBackToTheDataLayer) {
    std::string log;
    cart.LoadIntoRom();
    testing::internal::CaptureStderr();
    m4aLocateSongTable();
    log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(gSongTableAddr, 0u);
    // With gSongTableAddr at 0 the macro falls back to the asset's address, so neither a failed
    // nor an ambiguous search leaves the driver without a table address.
    EXPECT_EQ(M4A_SONG_TABLE_ADDR, AssetAddr(ASSET_SONG_TABLE));
    EXPECT_NE(log.find("Sound: song table not found in the cartridge (0 candidates)"), std::string::npos) << log;

    song.Table(0x08400000u, header, 0, 1);
    song.Table(0x08500000u, header, 0, 2);
    cart.LoadIntoRom();
    testing::internal::CaptureStderr();
    m4aLocateSongTable();
    log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(gSongTableAddr, 0u);
    EXPECT_NE(log.find("(2 candidates)"), std::string::npos) << log;

    // A longer run than the table is one candidate, starting at its first row.
    SyntheticCart clean;
    cart.bytes = clean.bytes;
    SetUp();
    // A run of NUM_SONGS + 40 rows has 41 places where a full table could begin. Counting each
    // would make the result ambiguous, so the run counts once, from its first row.
    song.Table(0x08400000u, header, 0, 1, NUM_SONGS + 40);
    cart.LoadIntoRom();
    testing::internal::CaptureStderr();
    m4aLocateSongTable();
    log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(gSongTableAddr, 0x08400000u);
    EXPECT_NE(log.find("Sound: song table at 0x08400000"), std::string::npos) << log;
}

TEST_F(SongTableSearchTest, TheFoundTableIsTheOneThatPlays) {
    // The data layer's address holds nothing; song 5 exists only in the found table.
    song.Table(0x08C00008u, header, 0, 0);
    cart.LoadIntoRom();
    testing::internal::CaptureStderr();
    m4aLocateSongTable();
    testing::internal::GetCapturedStderr();
    m4aSoundInit();
    m4aSongNumStart(5);
    Frames(2);
    EXPECT_EQ(gMPlayInfo_BGM.songHeader.get(), GbaPtrFrom<const SongHeader>(header));
    EXPECT_GT(ChannelsOn(), 0);
}

// Start-up leaves the search to the first use of the table, which searches
// once; an address set before that use is kept.
TEST_F(SongTableSearchTest, TheSearchWaitsForTheFirstUse) {
    song.Table(0x08C00008u, header, 0, 0);
    cart.LoadIntoRom();
    testing::internal::CaptureStderr();
    m4aDeferSongTableSearch();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(gSongTableAddr, 0u);

    testing::internal::CaptureStderr();
    // The first read searches and logs, and the second must use the stored address; the log check
    // below allows one "Sound:" line for both.
    EXPECT_EQ(M4A_SONG_TABLE_ADDR, 0x08C00008u);
    EXPECT_EQ(M4A_SONG_TABLE_ADDR, 0x08C00008u);
    std::string log = testing::internal::GetCapturedStderr();
    size_t at = log.find("Sound: song table at 0x08C00008");
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find("Sound:", at + 1), std::string::npos) << "one search: " << log;

    // No table was written here, so getting this address back, with an empty log, proves that no
    // search ran.
    gSongTableAddr = 0x08D00000u;
    m4aDeferSongTableSearch();
    testing::internal::CaptureStderr();
    EXPECT_EQ(M4A_SONG_TABLE_ADDR, 0x08D00000u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The whole program finds the table once the game runs and plays a song from it.
TEST_F(SongTableSearchTest, WholeProgramPlaysFromTheFoundTable) {
    song.Table(0x08C00008u, header, 0, 0);
    TempDir dir;
    ASSERT_TRUE(cart.WriteFile(dir.File("baserom.gba")));
    ChildOptions o = HeadlessGameOptions(dir.path);
    o.env["TAVRO_WAVDUMP"] = dir.File("out.raw");
    o.env["TAVRO_SONG"] = "30:5";
    o.env["TAVRO_QUIT"] = "150";
    ChildResult r = RunChild(TavroPath(), o);
    ASSERT_EQ(r.exitStatus, 0) << r.stderrText;
    EXPECT_NE(r.stderrText.find("Sound: song table at 0x08C00008"), std::string::npos) << r.stderrText;
    // A missing text gives npos, the largest value. The check above rules that out for the table
    // line, and a missing "mode: " makes this comparison fail.
    EXPECT_LT(r.stderrText.find("mode: "), r.stderrText.find("Sound: song table at")) << "after the first frame";
    std::string raw = dir.Read("out.raw");
    // Asks for more than 100 blocks of 896 stereo float samples, so the loop below, which skips
    // the first 60 blocks, cannot run over nothing.
    ASSERT_GT(raw.size(), 100u * 896 * 2 * sizeof(float));
    const float* samples = reinterpret_cast<const float*>(raw.data());
    size_t n = raw.size() / (2 * sizeof(float));
    float peak = 0;
    // Samples are interleaved, so index 2 * i reads the first channel of each pair.
    for (size_t i = 60 * 896; i < n; i++) peak = std::max(peak, std::fabs(samples[2 * i]));
    EXPECT_GT(peak, 0.05f) << "the song's note is in the dump";
}

}  // namespace
