// Decoding one movie frame at the full movie size (240 x 160): a key frame, a
// typical delta frame, a deblocked one and a worst-case one of raw pairs; and
// one frame's audio block (goals: 1 ms a frame, 50 us a block).
#include <benchmark/benchmark.h>

#include <vector>

#include "lib/movie.h"
#include "lib/movie_codec.h"
#include "movie_encoder.h"

namespace {

const uint32_t W = 240, H = 160;

MoviePicture KeyPicture(std::vector<uint8_t>* bytes) {
    std::vector<MovieKeyBlock> blocks = RandomMovieKeyBlocks(W, H, 7);
    *bytes = EncodeMovieKeyFrame(blocks);
    return MovieKeyFramePicture(W, H, blocks);
}

// A pan in the top third, a brightening middle, a flat patch and noise.
MoviePicture Typical(const MoviePicture& prev) {
    MoviePicture p = prev;
    for (uint32_t y = 0; y < H; y++)
        for (uint32_t x = 0; x < W; x++) {
            if (y < H / 3)
                p.at(x, y) = prev.at((x + 2) % W, (y + 1) % H);
            else if (y < 2 * H / 3 && x >= W / 2)
                p.at(x, y) = uint16_t(prev.at(x, y) + 0x0421);
            else if (y >= H - 32 && x < 64)
                p.at(x, y) = 0x2222;
            else if (y >= H - 32 && x >= W - 32)
                p.at(x, y) = uint16_t((x * 2654435761u + y * 40503u) >> 13);
        }
    return p;
}

MoviePicture Noise() {
    MoviePicture p(W, H);
    uint32_t r = 1;
    for (uint16_t& v : p.px) v = uint16_t((r = r * 1664525u + 1013904223u) >> 16);
    return p;
}

void BM_MovieKeyFrame(benchmark::State& state) {
    std::vector<uint8_t> bytes;
    KeyPicture(&bytes);
    std::vector<uint16_t> out(W * H);
    for (auto _ : state) {
        PortMovieDecodeKey(out.data(), W, H, bytes.data(), uint32_t(bytes.size()));
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MovieKeyFrame);

void Delta(benchmark::State& state, const MoviePicture& prev, const MoviePicture& target, bool deblock) {
    std::vector<uint8_t> bytes = EncodeMovieDeltaFrame(prev, target);
    std::vector<uint16_t> out(W * H);
    for (auto _ : state) {
        PortMovieDecodeDelta(prev.px.data(), out.data(), W, H, bytes.data(), uint32_t(bytes.size()));
        if (deblock) PortMoviePostProcess(out.data(), W, H);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = double(bytes.size());
}

void BM_MovieDeltaFrame(benchmark::State& state) {
    std::vector<uint8_t> bytes;
    MoviePicture prev = KeyPicture(&bytes);
    Delta(state, prev, Typical(prev), state.range(0) != 0);
}
BENCHMARK(BM_MovieDeltaFrame)->Arg(0)->Arg(1)->ArgName("deblock");

void BM_MovieDeltaFrameRaw(benchmark::State& state) {
    std::vector<uint8_t> bytes;
    Delta(state, KeyPicture(&bytes), Noise(), false);
}
BENCHMARK(BM_MovieDeltaFrameRaw);

// One block's samples per channel: a frame's worth at 22050 Hz and 15 fps,
// and the largest block a movie may hold.
void BM_MovieAudioBlock(benchmark::State& state) {
    const int samples = int(state.range(0));
    const uint32_t codec = uint32_t(state.range(1));
    std::vector<int8_t> decoded;
    std::vector<int16_t> wave = MovieTestWave(samples, 50, 12000, 3);
    std::vector<uint8_t> in = codec == MOVIE_AUDIO_RAW ? EncodeMovieAudioRaw(wave, &decoded)
                                                       : EncodeMovieAudioAdpcm(wave, 0, 30, &decoded);
    std::vector<int8_t> out(samples);
    for (auto _ : state) {
        PortMovieDecodeAudio(in.data(), uint32_t(in.size()), reinterpret_cast<s8*>(out.data()), uint32_t(2 * samples),
                             codec);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MovieAudioBlock)
    ->Args({1470, MOVIE_AUDIO_ADPCM2})
    ->Args({8192, MOVIE_AUDIO_ADPCM2})
    ->Args({1470, MOVIE_AUDIO_RAW})
    ->ArgNames({"samples", "codec"});

}  // namespace

BENCHMARK_MAIN();
