// One engine frame with 8 sample channels and 4 PSG voices: the players, the
// PSG driver, the mixer and the sound-hardware emulation with rate conversion.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "audio/audio_out.h"
#include "lib/m4a.h"
#include "lib/sound_mix.h"
#include "port/config.h"
#include "port/memory.h"
#include "audio/sound_psg.h"
#include "audio/sound_stream.h"
#include "synthetic_cart.h"
#include "synthetic_song.h"
#include "port/game.h"

// The platform calls this game's entry points (the sound engine's answers among them).
static const bool sGameSet = (PortSetGame(&gPortGame), true);

namespace {

int DiscardQueue(const float*, int count) { return count; }
int SteadyQueue() { return 3000; }
void Ignore(int) {}
void Nothing() {}
const PortAudioSink kDiscard = {DiscardQueue, SteadyQueue, Ignore, Nothing};

void SetUpSong() {
    static bool ready;
    if (ready) return;
    ready = true;
    PortMemoryInit();
    SyntheticCart cart;
    SyntheticSong song(cart);
    std::vector<int8_t> sine(256);
    for (int i = 0; i < 256; i++) sine[i] = int8_t(std::lround(100 * std::sin(2 * M_PI * i / 64)));
    uint32_t wav = song.Sample(sine, 16000, true, 0);
    uint32_t wave = song.Bytes(
        {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10});
    uint32_t bank = song.Bank({{0, 0, 0, 0, wav, 255, 0, 255, 0},
                               {1, 0, 0, 0, 2, 0, 0, 15, 0},
                               {2, 0, 0, 0, 1, 0, 0, 15, 0},
                               {3, 0, 0, 0, wave, 0, 0, 15, 0},
                               {4, 0, 0, 0, 0, 0, 0, 15, 0}});
    std::vector<uint32_t> parts;
    for (int t = 0; t < 12; t++) {
        uint8_t voice = t < 8 ? 0 : uint8_t(t - 7);
        uint8_t key = uint8_t(48 + 3 * t);
        uint32_t at = song.Reserve(16);
        std::vector<uint8_t> s = {0xBD, voice, 0xBE, 100, 0xCF, key, 100, 0xB0, 0xB2};
        PutAddress(s, at + 7);
        cart.PutBytes(at, s.data(), s.size());
        parts.push_back(at);
    }
    song.Row(1, song.Header(0, 0, bank, parts), 0);
    cart.LoadIntoRom();
}

// The song playing, with cubic resampling or not, its output discarded, four
// frames in so every channel sounds.
void StartSong(int cubic) {
    SetUpSong();
    PortConfigReset();
    gPortConfig.smoothAudio = cubic;
    gPortMix.oversample = 4;
    PortStreamSetSink(&kDiscard);
    m4aSoundInit();
    m4aSongNumStart(1);
    for (int i = 0; i < 4; i++) {
        m4aSoundVSync();
        m4aSoundMain();
        PortAudioFrame();
    }
}

void BM_SoundFrame(benchmark::State& state) {
    StartSong(int(state.range(0)));
    int on = 0;
    for (int i = 0; i < 8; i++) on += (gSoundInfo.chans[i].statusFlags & SOUND_CHANNEL_SF_ON) != 0;
    for (int i = 0; i < 4; i++) on += (gCgbChans[i].statusFlags & SOUND_CHANNEL_SF_ON) != 0;
    if (on != 12) state.SkipWithError("not every channel sounds");
    for (auto _ : state) {
        m4aSoundVSync();
        m4aSoundMain();
        PortAudioFrame();
        benchmark::ClobberMemory();
    }
    PortStreamSetSink(nullptr);
}
BENCHMARK(BM_SoundFrame)->ArgName("cubic")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The parts of a frame: the engine step with its mix, and the audio frame.
void BM_EngineStep(benchmark::State& state) {
    SetUpSong();
    PortConfigReset();
    gPortConfig.smoothAudio = int(state.range(0));
    gPortMix.oversample = 4;
    m4aSoundInit();
    m4aSoundMain();
    m4aSongNumStart(1);
    for (auto _ : state) {
        m4aSoundVSync();
        m4aSoundMain();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EngineStep)->ArgName("cubic")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_AudioFrame(benchmark::State& state) {
    StartSong(0);
    for (auto _ : state) {
        gPortMix.ready = 1;
        PortAudioFrame();
        benchmark::ClobberMemory();
    }
    PortStreamSetSink(nullptr);
}
BENCHMARK(BM_AudioFrame)->Unit(benchmark::kMicrosecond);

// The PSG voices alone over one frame's samples: one voice (0-3) or all four (4).
void BM_PsgVoices(benchmark::State& state) {
    StartSong(0);
    PortStreamSetSink(nullptr);
    int only = int(state.range(0));
    for (int v = 0; v < 4; v++)
        if (only < 4 && v != only) PortPsgChannels()[v].on = 0;
    static float left[1200], right[1200];
    const float gains[4] = {1, 1, 1, 1};
    int n = gPortMix.count, rate = gPortMix.rate;
    for (auto _ : state) {
        PortPsgRender(n, rate, gains, left, right);
        benchmark::ClobberMemory();
    }
    state.counters["samples"] = n;
}
BENCHMARK(BM_PsgVoices)->ArgName("voice")->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// Finding the song table in a 32 MiB cartridge busy with pointer-like words:
// every other word points into the cartridge, as in pointer-heavy data.
void BM_SongTableSearch(benchmark::State& state) {
    static SyntheticCart cart;
    static uint32_t seed = 1;
    for (size_t i = 0; i + 8 <= cart.bytes.size(); i += 8) {
        seed = seed * 1664525u + 1013904223u;
        uint32_t ptr = 0x08000000u + (seed >> 8 & 0x01FFFFFCu);
        memcpy(&cart.bytes[i], &ptr, 4);
        uint32_t half = seed & 0x001F001Fu;  // small "player indices" too
        memcpy(&cart.bytes[i + 4], &half, 4);
    }
    SyntheticSong song(cart, 0x09F00000u);
    uint32_t bank = song.Bank({{0, 0, 0, 0, 0x08000000u, 255, 0, 255, 0}});
    uint32_t header = song.Header(0, 0, bank, {song.Bytes({0xB1})});
    song.Table(0x09F80000u, header, 0, 0);
    for (auto _ : state) {
        SongTableSearch found = m4aSearchSongTable(cart.bytes.data(), 0x08000000u, uint32_t(cart.bytes.size()));
        if (found.addr != 0x09F80000u) state.SkipWithError("table not found");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_SongTableSearch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
