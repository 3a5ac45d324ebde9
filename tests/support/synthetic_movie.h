#pragma once
// Movie containers for synthetic cartridges: header, frame-type and size
// tables, video frames and an audio section, laid out as the player reads
// them, with the field positions returned so tests can make them lie.
#include <cstdint>
#include <vector>

#include "movie_encoder.h"
#include "synthetic_cart.h"

struct SyntheticMovieFrame {
    uint8_t type;  // 0 key, 1 delta, 2 deblocked delta
    std::vector<uint8_t> bytes;
};

struct SyntheticMovie {
    uint32_t width = 16, height = 16;
    float fps = 30;
    uint32_t channels = 0, rate = 0, codec = 0;
    std::vector<SyntheticMovieFrame> frames;
    std::vector<std::vector<uint8_t>> blocks;  // each: u32 n, then coded data

    // Offsets of fields within the built container.
    struct Layout {
        uint32_t typeTable, videoOffset, audioOffset, largestFrame, frameSizes, video;
        uint32_t audio, blockSizes, largestBlock, audioDataOffset, audioData, size;
    };

    std::vector<uint8_t> Build(Layout* layout = nullptr) const;
    // Builds it at `address` of the cartridge; returns its size.
    uint32_t Put(SyntheticCart& cart, uint32_t address, Layout* layout = nullptr) const;
};

// An audio block: the decoded size n, then the coded data of each channel.
std::vector<uint8_t> MovieAudioBlock(uint32_t n, const std::vector<std::vector<uint8_t>>& channels);

// A short movie and what it must show and play: a key frame and delta frames
// of both kinds over a moving, brightening pattern, with audio in `codec`.
struct MovieFixture {
    SyntheticMovie movie;
    std::vector<MoviePicture> pictures;           // per frame
    std::vector<std::vector<int8_t>> samples[2];  // per channel, per block
};
MovieFixture MakeMovieFixture(uint32_t w, uint32_t h, int frames, uint32_t channels, uint32_t codec,
                              uint32_t rate = 13379, float fps = 30, uint32_t seed = 1);
