#pragma once
// A test-side movie encoder: key frames from block palettes and selectors,
// lossless delta frames (copies, motion, colour deltas, fills, raw pairs) and
// the three audio codecs. Each encoder also returns the picture or samples a
// decoder must produce.
#include <cstdint>
#include <vector>

struct MoviePicture {
    uint32_t w = 0, h = 0;
    std::vector<uint16_t> px;

    MoviePicture() = default;
    MoviePicture(uint32_t width, uint32_t height, uint16_t fill = 0) : w(width), h(height), px(width * height, fill) {}
    uint16_t& at(uint32_t x, uint32_t y) { return px[y * w + x]; }
    uint16_t at(uint32_t x, uint32_t y) const { return px[y * w + x]; }
};

// One 16 x 16 block of a key frame: two colours and the palette index (0-3)
// of each of its 4 x 4 grid points, row by row.
struct MovieKeyBlock {
    uint16_t a = 0, b = 0;
    uint8_t sel[16] = {};
};

std::vector<uint8_t> EncodeMovieKeyFrame(const std::vector<MovieKeyBlock>& blocks);
// The picture a key frame of these blocks decodes to (blocks row by row).
MoviePicture MovieKeyFramePicture(uint32_t w, uint32_t h, const std::vector<MovieKeyBlock>& blocks);
// Random blocks, with some flat (a == b) and some with bit 15 set.
std::vector<MovieKeyBlock> RandomMovieKeyBlocks(uint32_t w, uint32_t h, uint32_t seed);

// How often each delta code was chosen.
struct MovieDeltaStats {
    int same = 0, motion = 0, split = 0, motionDelta = 0, fill = 0, raw = 0, pairDelta = 0, pairFill = 0;
};

// Codes `target` against `prev` (w, h multiples of 8). Decoding gives exactly
// `target`; the deblocked variant then filters it (MovieDeblock).
std::vector<uint8_t> EncodeMovieDeltaFrame(const MoviePicture& prev, const MoviePicture& target,
                                           MovieDeltaStats* stats = nullptr);
MoviePicture MovieDeblock(const MoviePicture& p);

// Bit, colour and motion streams assembled by hand into a delta frame.
struct MovieDeltaWriter {
    std::vector<uint32_t> words;
    int used = 32;  // bits used of the last word
    std::vector<uint16_t> colors;
    std::vector<uint8_t> motion;

    void Bits(const char* bits);  // e.g. "110"
    void Color(uint16_t c) { colors.push_back(c); }
    void Motion(int dy, int dx) { motion.push_back(uint8_t((dy + 8) << 4 | (dx + 8))); }
    std::vector<uint8_t> Frame() const;
};

// Audio: 16-bit source samples in, the block's coded data out, and the
// signed 8-bit samples a decoder gives.
std::vector<uint8_t> EncodeMovieAudioRaw(const std::vector<int16_t>& s, std::vector<int8_t>* decoded);
std::vector<uint8_t> EncodeMovieAudioAdpcm(const std::vector<int16_t>& s, int16_t predictor, uint16_t index,
                                           std::vector<int8_t>* decoded);
// A test wave: a sine of the given period with a little noise.
std::vector<int16_t> MovieTestWave(int count, int period, int amplitude, uint32_t seed);
