// Heap allocation and task operations per call, with few and many tasks alive.
#include <benchmark/benchmark.h>

#include <vector>

#include "gba/memory.h"
#include "heap.h"
#include "taskpool.h"

namespace {

// A heap holding `live` blocks with a free hole between each two, as a busy
// mode leaves it; then one allocation and its free per iteration.
void BM_EwramAllocFree(benchmark::State& state) {
    EwramHeapInit(GetEwramHeapStart(), GetEwramHeapSize());
    int live = int(state.range(0));
    std::vector<void*> blocks;
    for (int i = 0; i < 2 * live; i++) blocks.push_back(EwramAlloc(40));
    for (int i = 0; i < 2 * live; i += 2) EwramFree(blocks[i]);
    for (auto _ : state) {
        void* p = EwramAlloc(40);
        benchmark::DoNotOptimize(p);
        EwramFree(p);
    }
}
BENCHMARK(BM_EwramAllocFree)->Arg(10)->Arg(500);

struct Work {
    int counter;
};

u8 CountUp(void* work, Task*) {
    static_cast<Work*>(work)->counter++;
    return 1;
}

const TaskDesc gTaskDescBench = {"bench", nullptr, CountUp, nullptr, nullptr, sizeof(Work)};

void FillPool(TaskPool* pool, int alive) {
    EwramHeapInit(GetEwramHeapStart(), GetEwramHeapSize());
    TaskPoolInit(pool, alive + 1);
    for (int i = 0; i < alive; i++) TaskCreate(pool, &gTaskDescBench, nullptr);
}

// Create one task and destroy it, with `alive` tasks in the pool.
void BM_TaskCreateDestroy(benchmark::State& state) {
    TaskPool* pool = GBA_PTR(TaskPool, EWRAM_START + 0x3F000);
    FillPool(pool, int(state.range(0)));
    for (auto _ : state) {
        Task* t = TaskCreate(pool, &gTaskDescBench, nullptr);
        benchmark::DoNotOptimize(t);
        TaskKill(pool, t);
    }
}
BENCHMARK(BM_TaskCreateDestroy)->Arg(10)->Arg(500);

// One update pass; reported per task updated.
void BM_TaskPoolUpdate(benchmark::State& state) {
    TaskPool* pool = GBA_PTR(TaskPool, EWRAM_START + 0x3F000);
    int alive = int(state.range(0));
    FillPool(pool, alive);
    for (auto _ : state) TaskPoolUpdate(pool);
    state.SetItemsProcessed(state.iterations() * alive);
}
BENCHMARK(BM_TaskPoolUpdate)->Arg(10)->Arg(500);

}  // namespace
