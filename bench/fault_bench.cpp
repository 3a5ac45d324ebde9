// Cost of completing one stray access (a fault and a single step) and one
// division by zero (a fault).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "machine/fault.h"
#include "port/config.h"
#include "port/memory.h"
#include "temp_dir.h"

// Compares loads and divisions that fault with a load that does not. Both helpers use inline
// assembly so that exactly one known instruction does the access or the division, and the compiler
// cannot reason about a null pointer or a zero divisor.
static uint32_t LoadByte(uintptr_t address) {
    uint32_t v;
    asm volatile("movzbl (%1), %0" : "=r"(v) : "r"(address) : "memory");
    return v;
}

static uint32_t Divide(uint32_t dividend, uint32_t divisor) {
    // divl divides the 64-bit value edx:eax, so the upper half must be zero for a plain 32-bit
    // division.
    uint32_t hi = 0;
    asm volatile("divl %2" : "+a"(dividend), "+d"(hi) : "r"(divisor));
    return dividend;
}

static void BM_StrayRead(benchmark::State& state) {
    volatile uintptr_t address = 0x12000010;  // an EWRAM mirror
    for (auto _ : state) benchmark::DoNotOptimize(LoadByte(address));
}
BENCHMARK(BM_StrayRead);

static void BM_NullRead(benchmark::State& state) {
    volatile uintptr_t address = 0;
    for (auto _ : state) benchmark::DoNotOptimize(LoadByte(address));
}
BENCHMARK(BM_NullRead);

static void BM_DivisionByZero(benchmark::State& state) {
    volatile uint32_t zero = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Divide(1000, zero));
}
BENCHMARK(BM_DivisionByZero);

// The baseline: the same load from an address inside EWRAM, without a fault.
static void BM_InRegionRead(benchmark::State& state) {
    volatile uintptr_t address = 0x02000010;
    for (auto _ : state) benchmark::DoNotOptimize(LoadByte(address));
}
BENCHMARK(BM_InRegionRead);

int main(int argc, char** argv) {
    PortMemoryInit();
    PortBiosAreaRefresh();
    TempDir dir;
    PortConfigSetDataPath(dir.path.c_str());
    // Must come before the benchmarks run, since an unhandled null read or division by zero would
    // end the process.
    PortBiosFaultInstall();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
