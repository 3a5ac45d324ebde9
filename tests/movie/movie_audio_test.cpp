// Movie audio decoders against the test encoder, the ADPCM index limits and
// the rejections.
#include <gtest/gtest.h>

#include <vector>

#include "lib/movie.h"
#include "lib/movie_codec.h"
#include "movie_encoder.h"

namespace {

// The byte count is two for each sample, while the output is one signed byte per sample, so 8
// bytes give 4 entries. The 0x55 fill makes samples the decoder did not write show up, zeros of a
// silent block included.
std::vector<int8_t> Decode(const std::vector<uint8_t>& in, uint32_t bytes, uint32_t codec, int* ok) {
    std::vector<int8_t> out(bytes / 2, 0x55);
    *ok = PortMovieDecodeAudio(in.data(), uint32_t(in.size()), reinterpret_cast<s8*>(out.data()), bytes, codec);
    return out;
}

TEST(MovieAudio, BlocksDecodeToTheEncodersSamples) {
    struct Case {
        uint32_t codec;
        int samples;
        int16_t predictor;
        uint16_t index;
    };
    // Counts such as 1 and 5 leave the last ADPCM byte partly used: 5 samples need two bytes of
    // four codes each. Index 88 is the highest allowed.
    const Case cases[] = {
        {MOVIE_AUDIO_RAW, 1, 0, 0},        {MOVIE_AUDIO_RAW, 367, 0, 0},     {MOVIE_AUDIO_ADPCM2, 1, 100, 0},
        {MOVIE_AUDIO_ADPCM2, 5, -300, 30}, {MOVIE_AUDIO_ADPCM2, 368, 0, 60}, {MOVIE_AUDIO_ADPCM2, 8192, 32000, 88},
        {MOVIE_AUDIO_SILENCE, 200, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<int16_t> wave = MovieTestWave(c.samples, 37, 20000, uint32_t(c.samples));
        // The samples the encoder says a decoder should produce, not the wave itself, because
        // ADPCM loses detail. For silence the input stays empty and zeros are expected.
        std::vector<int8_t> want;
        std::vector<uint8_t> in;
        if (c.codec == MOVIE_AUDIO_RAW) in = EncodeMovieAudioRaw(wave, &want);
        if (c.codec == MOVIE_AUDIO_ADPCM2) in = EncodeMovieAudioAdpcm(wave, c.predictor, c.index, &want);
        if (c.codec == MOVIE_AUDIO_SILENCE) want.assign(c.samples, 0);
        int ok;
        std::vector<int8_t> got = Decode(in, uint32_t(2 * c.samples), c.codec, &ok);
        EXPECT_EQ(ok, 1) << "codec " << c.codec << ", " << c.samples << " samples";
        EXPECT_EQ(got, want) << "codec " << c.codec << ", " << c.samples << " samples";
    }
}

// ADPCM data of one code repeated: predictor 0, the given start index.
std::vector<uint8_t> Repeated(uint16_t index, uint8_t code, int samples) {
    // The four-byte header is the predictor followed by the start index, low byte first.
    std::vector<uint8_t> in = {0, 0, uint8_t(index), uint8_t(index >> 8)};
    // A code has two bits, and multiplying by 0x55 repeats it in all four places of a byte: code 1
    // gives 0x55. The byte count rounds up, so 100 samples take 25 bytes.
    in.resize(4 + (samples + 3) / 4, uint8_t(code * 0x55));
    return in;
}

TEST(MovieAudio, AdpcmIndexStaysWithinTheTable) {
    // Index 88 with magnitude bits 1 stays at 88: each step adds 1.5 x 32767.
    int ok;
    std::vector<int8_t> up = Decode(Repeated(88, 1, 4), 8, MOVIE_AUDIO_ADPCM2, &ok);
    ASSERT_EQ(ok, 1);
    uint16_t pred = 0;
    for (int i = 0; i < 4; i++) {
        // Adds 49150 each time and wraps at 16 bits instead of stopping at a limit: 49150, 32764,
        // 16378, 65528. The high bytes read as -65, 127, 63 and -1.
        pred = uint16_t(pred + 32767 + 16383);
        EXPECT_EQ(up[i], int8_t(pred >> 8)) << i;
    }
    // Magnitude bits 0 walk down to index 0 and stay: the last steps add 7 / 2 = 3.
    const int n = 100;
    std::vector<int8_t> down = Decode(Repeated(88, 0, n), 2 * n, MOVIE_AUDIO_ADPCM2, &ok);
    ASSERT_EQ(ok, 1);
    pred = 0;
    int index = 88;
    for (int i = 0; i < n; i++) {
        pred = uint16_t(pred + sSteps[index] / 2);
        index = index > 0 ? index - 1 : 0;
        ASSERT_EQ(down[i], int8_t(pred >> 8)) << i;
    }
    // The loop takes its expected steps from sSteps itself, so these two entries are also checked
    // against plain numbers.
    EXPECT_EQ(sSteps[84], 22358);
    EXPECT_EQ(sSteps[85], 24633);
}

TEST(MovieAudio, RejectsBadBlocks) {
    struct Case {
        const char* name;
        std::vector<uint8_t> in;
        uint32_t bytes, codec;
    };
    // Each block breaks one rule. The index 89 block has enough data for its 4 samples; 10 bytes
    // are 5 samples and need two data bytes where one is given; and the header is required even
    // when no samples are asked for.
    const Case cases[] = {
        {"odd byte count", std::vector<uint8_t>(8), 5, MOVIE_AUDIO_RAW},
        {"raw input too short", std::vector<uint8_t>(7), 8, MOVIE_AUDIO_RAW},
        {"ADPCM index above 88", {0, 0, 89, 0, 0}, 8, MOVIE_AUDIO_ADPCM2},
        {"ADPCM input too short", {0, 0, 0, 0, 0}, 10, MOVIE_AUDIO_ADPCM2},
        {"ADPCM without a header", {0, 0, 0}, 0, MOVIE_AUDIO_ADPCM2},
        {"unknown codec", std::vector<uint8_t>(8), 8, 3},
    };
    for (const Case& c : cases) {
        int ok;
        std::vector<int8_t> out = Decode(c.in, c.bytes, c.codec, &ok);
        EXPECT_EQ(ok, 0) << c.name;
    }
    // Exactly long enough is accepted.
    int ok;
    Decode({0, 0, 0, 0, 0, 0}, 16, MOVIE_AUDIO_ADPCM2, &ok);  // 8 samples in 2 bytes
    EXPECT_EQ(ok, 1);
}

}  // namespace
