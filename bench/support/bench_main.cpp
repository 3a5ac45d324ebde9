// The main of a benchmark program that has none of its own: the emulated
// memory map first, then the benchmarks asked for on the command line.
#include <benchmark/benchmark.h>

#include "port/memory.h"

int main(int argc, char** argv) {
    PortMemoryInit();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
