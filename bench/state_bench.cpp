// Save states: writing one and loading it back (read, digest, checks, put in
// place) for a small running game: both heaps, a pool of 64 tasks, a mode.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "frame/frame.h"
#include "frame/state.h"
#include "gba/memory.h"
#include "heap.h"
#include "intr.h"
#include "mode.h"
#include "mode_table.h"
#include "port/config.h"
#include "port/game.h"
#include "port/memory.h"
#include "taskpool.h"
#include "ui/ui.h"

// Times saving and loading through one path: a request names the file, then Serve carries it out.
// Both benchmarks share a set-up done once per process and the file in sFile. The game is
// registered during static initialisation, before main runs.
static const bool sGameSet = (PortSetGame(&gPortGame), true);

namespace {

u8 BenchUpdate(void*, Task*) { return 1; }
void BenchCallback() {}
const TaskDesc kBenchTask = {"BENCH", nullptr, BenchUpdate, nullptr, nullptr, 64};

std::string sFile;

void Prepare() {
    // The library may call a benchmark function several times while it settles the iteration
    // count; later calls keep the first set-up.
    static bool done;
    if (done) return;
    done = true;
    PortMemoryInit();
    // On Linux /dev/shm is held in memory, which keeps disk speed out of the timings.
    std::string dir = std::filesystem::exists("/dev/shm") ? "/dev/shm/state-bench-XXXXXX" : "/tmp/state-bench-XXXXXX";
    // mkdtemp fills in the X's in place, so dir then holds the real name.
    if (!mkdtemp(dir.data())) std::abort();
    PortConfigSetDataPath(dir.c_str());
    sFile = dir + "/bench.vlst";
    EwramHeapInit(GbaMem(EWRAM_START), 0x34000);
    IwramHeapInit(GbaMem(IWRAM_START), 0x6800);
    TaskPool* pool = static_cast<TaskPool*>(EwramAlloc(sizeof(TaskPool)));
    TaskPoolInit(pool, 64);
    // Takes 48 of the 64 slots, leaving 16 free.
    for (int i = 0; i < 48; i++) TaskCreate(pool, &kBenchTask, nullptr);
    InitIntrTable();
    gCurrentMode = &gModeTitle;
    gCurrentModeUpdate = BenchCallback;
    gModeVBlankCallback = BenchCallback;
}

void Serve() {
    gPortInMainLoop = 1;
    PortStateService();
    gPortInMainLoop = 0;
}

void BM_StateSave(benchmark::State& state) {
    Prepare();
    for (auto _ : state) {
        PortStateRequestSave(sFile.c_str());
        Serve();
    }
}
BENCHMARK(BM_StateSave)->Unit(benchmark::kMillisecond);

void BM_StateLoad(benchmark::State& state) {
    Prepare();
    // Written here so that loading also works when run alone.
    PortStateRequestSave(sFile.c_str());
    Serve();
    for (auto _ : state) {
        PortStateRequestLoad(sFile.c_str());
        Serve();
    }
    // Checked after the loop to keep the text search untimed.
    if (!strstr(PortUiNoticeText(), "loaded")) state.SkipWithError(PortUiNoticeText());
}
BENCHMARK(BM_StateLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
