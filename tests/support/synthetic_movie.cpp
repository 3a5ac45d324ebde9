/*
 * Serialises movies into the container bytes and makes sample movies together with the pictures
 * and sound a correct player must produce. Build appends every section to one growing buffer and
 * notes each position as it goes, so the layout always matches the bytes. The fixture maker
 * encodes each delta frame against the picture expected on screen before it, which ties every
 * frame to the ones ahead of it.
 */
#include "synthetic_movie.h"

#include <algorithm>
#include <cmath>
#include <cstring>

static void Put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
static void Put32(std::vector<uint8_t>& v, uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

std::vector<uint8_t> SyntheticMovie::Build(Layout* layout) const {
    Layout l = {};
    std::vector<uint8_t> c;
    uint32_t fpsBits;
    // The header takes the float's bit pattern, not its integer value: 30 is stored as 0x41F00000.
    memcpy(&fpsBits, &fps, 4);
    uint32_t count = uint32_t(frames.size());
    // Nine words, so the type table starts at offset 36. It has one byte per frame and no padding,
    // so what follows may be unaligned: with 3 frames the next word is at 39.
    for (uint32_t v : {width, height, fpsBits, count, uint32_t(blocks.size()), channels, rate, codec, count})
        Put32(c, v);
    l.typeTable = uint32_t(c.size());
    for (const SyntheticMovieFrame& f : frames) c.push_back(f.type);
    size_t largest = 0, total = 0;
    for (const SyntheticMovieFrame& f : frames) {
        largest = std::max(largest, f.bytes.size());
        total += f.bytes.size();
    }
    l.videoOffset = uint32_t(c.size());
    // Counted from the end of the two offset words, past the 16-bit largest size and the table: 3
    // frames give 8.
    Put32(c, 2 + 2 * count);  // the video data follows the size table
    l.audioOffset = uint32_t(c.size());
    Put32(c, uint32_t(total));  // the audio section follows the video data
    l.largestFrame = uint32_t(c.size());
    // Sizes are 16-bit here and in the table, so a frame has to stay below 65536 bytes.
    Put16(c, uint32_t(largest));
    l.frameSizes = uint32_t(c.size());
    for (const SyntheticMovieFrame& f : frames) Put16(c, uint32_t(f.bytes.size()));
    l.video = uint32_t(c.size());
    for (const SyntheticMovieFrame& f : frames) c.insert(c.end(), f.bytes.begin(), f.bytes.end());
    l.audio = uint32_t(c.size());
    // Without channels the container ends here: the audio offset equals the total size and the
    // other audio fields of the layout stay 0.
    if (channels) {
        uint32_t n = uint32_t(blocks.size());
        Put32(c, n);
        // Same shape as the video part: one byte per block, here zero, then two offset words, the
        // second left 0, then the largest size, the size table and the data.
        c.insert(c.end(), n, 0);
        l.audioDataOffset = uint32_t(c.size());
        Put32(c, 2 + 2 * n);
        Put32(c, 0);
        largest = 0;
        for (const auto& b : blocks) largest = std::max(largest, b.size());
        l.largestBlock = uint32_t(c.size());
        Put16(c, uint32_t(largest));
        l.blockSizes = uint32_t(c.size());
        for (const auto& b : blocks) Put16(c, uint32_t(b.size()));
        l.audioData = uint32_t(c.size());
        for (const auto& b : blocks) c.insert(c.end(), b.begin(), b.end());
    }
    l.size = uint32_t(c.size());
    if (layout) *layout = l;
    return c;
}

uint32_t SyntheticMovie::Put(SyntheticCart& cart, uint32_t address, Layout* layout) const {
    std::vector<uint8_t> c = Build(layout);
    cart.PutBytes(address, c.data(), c.size());
    return uint32_t(c.size());
}

std::vector<uint8_t> MovieAudioBlock(uint32_t n, const std::vector<std::vector<uint8_t>>& channels) {
    std::vector<uint8_t> b;
    Put32(b, n);
    for (const auto& ch : channels) b.insert(b.end(), ch.begin(), ch.end());
    return b;
}

// The next picture of the fixture: the previous one moved by a pixel in a
// band, brightened in another, a flat patch and a noisy 8 x 8 corner.
static MoviePicture NextPicture(const MoviePicture& prev, int k) {
    // Starting from a copy leaves the pixels outside the changed areas equal in both pictures,
    // such as the left half of the middle band.
    MoviePicture p = prev;
    uint32_t band = p.h / 3;
    // The row wraps: its last column takes the first pixel of the previous picture's row.
    for (uint32_t y = 0; y < band; y++)
        for (uint32_t x = 0; x < p.w; x++) p.at(x, y) = prev.at((x + 1) % p.w, y);
    // The factor runs 2, 3, 1 for k = 1, 2, 3, so neighbouring frames brighten by different
    // amounts.
    for (uint32_t y = band; y < 2 * band; y++)
        for (uint32_t x = p.w / 2; x < p.w; x++) p.at(x, y) = uint16_t(prev.at(x, y) + 0x0421 * (k % 3 + 1));
    for (uint32_t y = 2 * band; y < 2 * band + 4 && y < p.h; y++)
        for (uint32_t x = 0; x < 6; x++) p.at(x, y) = uint16_t(0x1234 + k);
    // Drawn last, over the other areas: at 16 x 16 it covers rows 8 and 9 of the brightened band.
    // The subtraction is unsigned, so both sides must be at least 8.
    for (uint32_t y = p.h - 8; y < p.h; y++)
        for (uint32_t x = p.w - 8; x < p.w; x++)
            p.at(x, y) = uint16_t((x * 977 + y * 131 + k * 7919) * 2654435761u >> 16);
    return p;
}

// Needs at most two channels, since the expected samples are kept in an array of two.
MovieFixture MakeMovieFixture(uint32_t w, uint32_t h, int frames, uint32_t channels, uint32_t codec, uint32_t rate,
                              float fps, uint32_t seed) {
    MovieFixture f;
    SyntheticMovie& m = f.movie;
    m.width = w;
    m.height = h;
    m.fps = fps;
    m.channels = channels;
    m.rate = channels ? rate : 0;
    m.codec = codec;
    std::vector<MovieKeyBlock> blocks = RandomMovieKeyBlocks(w, h, seed);
    m.frames.push_back({0, EncodeMovieKeyFrame(blocks)});
    f.pictures.push_back(MovieKeyFramePicture(w, h, blocks));
    for (int k = 1; k < frames; k++) {
        // This reference points into f.pictures, so it is valid only until the push_back that ends
        // the pass.
        const MoviePicture& prev = f.pictures.back();
        MoviePicture target = NextPicture(prev, k);
        // Types run 0, 1, 2, 1, 2 from the key frame on.
        uint8_t type = k % 2 ? 1 : 2;
        m.frames.push_back({type, EncodeMovieDeltaFrame(prev, target)});
        // The frame is encoded towards the unfiltered target, but a type 2 frame is shown
        // deblocked. Storing the filtered picture makes it the base of the next delta, as it is
        // for a player that filters its frame in place.
        f.pictures.push_back(type == 2 ? MovieDeblock(target) : target);
    }
    if (!channels) return f;
    // One block per frame: 13379 Hz at 30 fps rounds to 446 samples for each channel.
    int perBlock = int(std::lround(rate / fps));
    for (int b = 0; b < frames; b++) {
        std::vector<std::vector<uint8_t>> coded;
        for (uint32_t ch = 0; ch < channels; ch++) {
            std::vector<int16_t> wave = MovieTestWave(perBlock, 40 + 30 * int(ch), ch ? -9000 : 12000, seed + b);
            std::vector<int8_t> decoded;
            if (codec == 0) {
                coded.push_back(EncodeMovieAudioRaw(wave, &decoded));
            } else if (codec == 2) {
                coded.push_back(EncodeMovieAudioAdpcm(wave, wave[0], uint16_t(20 + b % 40), &decoded));
            } else {
                // Any other codec adds no coded bytes, so the block is only its size word and the
                // expected sound is silence.
                coded.push_back({});
                decoded.assign(perBlock, 0);
            }
            f.samples[ch].push_back(decoded);
        }
        // The size counts two bytes per sample and channel: 446 samples make 892 in mono and 1784
        // in stereo.
        m.blocks.push_back(MovieAudioBlock(uint32_t(perBlock * 2 * channels), coded));
    }
    return f;
}
