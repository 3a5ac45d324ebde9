// BIOS copy, fill and LZ77 routines against plain memmove/memset.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "gba/bios.h"
#include "gba/memory.h"
#include "gba_compress.h"
#include "port/memory.h"

namespace {

// Times the emulated BIOS memory routines writing into VRAM, with the C library calls as the
// baseline. main maps the memory and writes the 64 KiB source pattern before any benchmark runs,
// so the copy and fill cases depend on that order. Their byte count comes from the Arg values and
// is turned into the unit each routine counts in, then reported as throughput. The LZ77 case
// instead builds its own input and checks the decoded result.
constexpr u32 kSrc = EWRAM_START;
// 128 KiB past kSrc, so the compressed stream never overwrites the 64 KiB pattern that the copies
// and fills read.
constexpr u32 kStream = EWRAM_START + 0x20000;

void BM_Memmove(benchmark::State& state) {
    u32 bytes = u32(state.range(0));
    for (auto _ : state) {
        memmove(VramBase(), GbaMem(kSrc), bytes);
        // Makes the compiler treat the written memory as observed, so the repeated identical
        // copies can't be dropped.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_CpuSetCopy32(benchmark::State& state) {
    u32 bytes = u32(state.range(0));
    for (auto _ : state) {
        // The count is in words here: 8192 bytes gives 2048.
        CpuSet(GbaMem(kSrc), VramBase(), CPU_SET_32BIT | bytes / 4);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_CpuSetCopy16(benchmark::State& state) {
    u32 bytes = u32(state.range(0));
    for (auto _ : state) {
        // Halfword units double the count for the same size: 8192 bytes gives 4096.
        CpuSet(GbaMem(kSrc), VramBase(), CPU_SET_16BIT | bytes / 2);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_CpuFastSetCopy(benchmark::State& state) {
    u32 bytes = u32(state.range(0));
    for (auto _ : state) {
        CpuFastSet(GbaMem(kSrc), VramBase(), bytes / 4);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_Memset(benchmark::State& state) {
    u32 bytes = u32(state.range(0));
    for (auto _ : state) {
        memset(VramBase(), 0, bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_CpuSetFill16(benchmark::State& state) {
    u32 bytes = u32(state.range(0));
    for (auto _ : state) {
        // A fill reads one unit and repeats it; main's pattern starts 1, 8, so the halfword is
        // 0x0801.
        CpuSet(GbaMem(kSrc), VramBase(), CPU_SET_FILL | CPU_SET_16BIT | bytes / 2);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_CpuFastSetZero(benchmark::State& state) {
    u32 bytes = u32(state.range(0));
    for (auto _ : state) {
        // Passes a null source and no fill flag, unlike BM_CpuFastSetFill, which repeats a word
        // from kSrc.
        CpuFastSet(nullptr, VramBase(), bytes / 4);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_CpuFastSetFill(benchmark::State& state) {
    u32 bytes = u32(state.range(0));
    for (auto _ : state) {
        CpuFastSet(GbaMem(kSrc), VramBase(), CPU_SET_FILL | bytes / 4);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

// Tile-like data: short repeats and runs, compressed greedily (window 4096).
std::vector<u8> TileData(size_t size) {
    std::vector<u8> b(size);
    u32 x = 1;
    for (size_t i = 0; i < size; i++) {
        // The generator steps once per 64 bytes, so a block repeats one 8-byte pattern eight times
        // and gives the encoder matches to find.
        if (i % 64 == 0) x = x * 1103515245 + 12345;
        // In the first block x is 0x41C67EA6, which gives four bytes of 0x02, then four of 0x10.
        b[i] = u8(((i % 8) < 4 ? (x >> 16) : (x >> 20)) & 0x33);
    }
    return b;
}

void BM_LZ77UnComp(benchmark::State& state) {
    std::vector<u8> in = TileData(size_t(state.range(0)));
    std::vector<u8> stream = EncodeLz77(in);
    memcpy(GbaMem(kStream), stream.data(), stream.size());
    for (auto _ : state) {
        LZ77UnCompVram(GbaMem(kStream), VramBase());
        benchmark::ClobberMemory();
    }
    // Checked once after the loop, outside the timing, against what the last iteration left in
    // VRAM.
    if (memcmp(VramBase(), in.data(), in.size()) != 0) state.SkipWithError("LZ77 output differs");
    state.SetBytesProcessed(state.iterations() * int64_t(in.size()));
    state.counters["ratio"] = double(stream.size()) / double(in.size());
}

}  // namespace

BENCHMARK(BM_Memmove)->Arg(512)->Arg(8192)->Arg(65536);
BENCHMARK(BM_CpuSetCopy32)->Arg(512)->Arg(8192)->Arg(65536);
BENCHMARK(BM_CpuSetCopy16)->Arg(512)->Arg(8192)->Arg(65536);
// The sizes are multiples of 32 bytes, so they split evenly into the eight-word blocks CpuFastSet
// works in.
BENCHMARK(BM_CpuFastSetCopy)->Arg(512)->Arg(8192)->Arg(65536);
BENCHMARK(BM_Memset)->Arg(512)->Arg(8192)->Arg(65536);
BENCHMARK(BM_CpuSetFill16)->Arg(512)->Arg(8192)->Arg(65536);
BENCHMARK(BM_CpuFastSetFill)->Arg(512)->Arg(8192)->Arg(65536);
BENCHMARK(BM_CpuFastSetZero)->Arg(512)->Arg(8192)->Arg(65536);
BENCHMARK(BM_LZ77UnComp)->Arg(8192)->Arg(65536);

int main(int argc, char** argv) {
    // Must come before GbaMem is used, which is why this file has its own main.
    PortMemoryInit();
    for (u32 i = 0; i < 0x10000; i++) GbaMem(kSrc)[i] = u8(i * 7 + 1);  // fills repeat a mixed unit
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
