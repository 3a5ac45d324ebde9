// Decoding one 512-sample block of the streamed song (at most one a frame),
// for a mix of unit kinds and for the heaviest kind (transform units only),
// and one VBlank's fill of a PCM buffer.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "../tests/blockaudio/block_encoder.h"
#include "gba/memory.h"
#include "lib/block_audio.h"
#include "lib/block_codec.h"
#include "port/memory.h"

namespace {

// Measures the block decoder on encoded bits placed in emulated EWRAM, and separately the PCM
// buffer update. PlaceBits maps the memory on its first call, so it has to run before anything
// else touches an emulated address; the PCM case calls it with no data just for that. Decode then
// feeds the same block over and over while its write position moves round the ring.
const u8* PlaceBits(const std::vector<uint8_t>& data) {
    static bool mapped;
    if (!mapped) PortMemoryInit();
    mapped = true;
    u8* at = GBA_PTR(u8, 0x02020000);
    memcpy(at, data.data(), data.size());
    return at;
}

std::vector<uint8_t> TransformBlock() {
    BlockBits b;
    for (int j = 0; j < 32; j++) {
        b.Put(0, 1);
        for (int half = 0; half < 2; half++) {
            b.Put(1, 1);
            // Puts 64 units in the block with varied parameters: j = 10, half = 1 gives 71 % 64 =
            // 7 and -2.
            b.Header(6, uint32_t(j * 7 + half) % 64, j % 5 - 2, {1, 2, -3, 0});
        }
    }
    return b.bytes;
}

void Decode(benchmark::State& state, const std::vector<uint8_t>& data) {
    const u8* bits = PlaceBits(data);
    s32* ring = GetDecodedAudioBuffer();
    // Starts from varied values between -2000 and 1999 rather than silence.
    for (int i = 0; i < AUDIO_RING_SAMPLES; i++) ring[i] = (i * 97) % 4000 - 2000;
    int position = 0;
    for (auto _ : state) {
        DecodeAudioBlock(bits, bits + data.size(), ring, position);
        // The mask wraps the position to the ring's start, which works because the ring length is
        // a power of two.
        position = (position + AUDIO_BLOCK_SAMPLES) & (AUDIO_RING_SAMPLES - 1);
        benchmark::DoNotOptimize(ring[position]);
    }
    state.SetItemsProcessed(state.iterations() * AUDIO_BLOCK_SAMPLES);
}

void BM_DecodeMixedBlock(benchmark::State& state) { Decode(state, MixedBlock(3)); }
void BM_DecodeTransformBlock(benchmark::State& state) { Decode(state, TransformBlock()); }

void BM_PcmBufferFill(benchmark::State& state) {
    PlaceBits({});
    PcmPlaybackInit(BLOCK_AUDIO_SAMPLE_RATE);
    for (auto _ : state) {
        PcmPlaybackUpdate();
        benchmark::DoNotOptimize(sPcmOutputBufferA[0]);
    }
    state.SetItemsProcessed(state.iterations() * sPcmSamplesPerBuffer);
}

}  // namespace

BENCHMARK(BM_DecodeMixedBlock);
BENCHMARK(BM_DecodeTransformBlock);
BENCHMARK(BM_PcmBufferFill);
BENCHMARK_MAIN();
