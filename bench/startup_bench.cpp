// Start-up: the built tavro from launch to its first frame and quit
// ("TAVRO_QUIT=1"), headless on the synthetic cartridge. Each iteration is one
// whole process, waited for directly; the time is wall time. Beside it, the
// share of that taken by reading the 32 MiB dump into the cartridge region.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "child_process.h"
#include "port/memory.h"
#include "temp_dir.h"
#include "test_cart.h"

extern char** environ;

namespace {

void BM_StartUp(benchmark::State& state) {
    TempDir dir;
    if (!MakeTestCart().WriteFile(dir.File("baserom.gba"))) {
        state.SkipWithError("could not write the cartridge");
        return;
    }
    ChildOptions o = HeadlessGameOptions(dir.path);
    o.env["TAVRO_QUIT"] = "1";
    for (const auto& [name, value] : o.env) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv = {const_cast<char*>(TavroPath())};
    for (std::string& a : o.args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid;
        int status = 0;
        if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) != pid ||
            !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the run failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&quiet);
    for (const auto& entry : o.env) unsetenv(entry.first.c_str());
}
// Ten runs of one process each: the median is the figure to quote.
BENCHMARK(BM_StartUp)->Iterations(1)->Repetitions(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// The dump read in whole from a file in the page cache (the state of a
// second start), as each start does.
void BM_RomReadIn(benchmark::State& state) {
    TempDir dir;
    if (!MakeTestCart().WriteFile(dir.File("baserom.gba"))) {
        state.SkipWithError("could not write the cartridge");
        return;
    }
    const std::string path = dir.File("baserom.gba");
    for (auto _ : state) {
        if (!TryRom(path.c_str())) {
            state.SkipWithError("the dump was refused");
            break;
        }
    }
}
BENCHMARK(BM_RomReadIn)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
