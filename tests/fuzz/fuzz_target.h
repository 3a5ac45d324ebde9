#pragma once
// A loader's fuzz entry point. Built with VL_LIBFUZZER it is the program's
// LLVMFuzzerTestOneInput (./build.sh fuzz); otherwise it registers itself
// under its name, and the ordinary suite replays tests/fuzz/corpus/<name>/
// through it (corpus_replay_test.cpp). A fault the loader lets through
// aborts, which both count as a crash.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

using FuzzEntry = int (*)(const uint8_t* data, size_t size);

inline std::vector<std::pair<const char*, FuzzEntry>>& FuzzTargets() {
    static std::vector<std::pair<const char*, FuzzEntry>> targets;
    return targets;
}

struct FuzzTargetRegistration {
    FuzzTargetRegistration(const char* name, FuzzEntry entry) { FuzzTargets().emplace_back(name, entry); }
};

// Stops the run on a logic fault: libFuzzer keeps the input, a replay fails.
[[noreturn]] inline void FuzzFault(const char* target, const char* what) {
    fprintf(stderr, "fuzz %s: %s\n", target, what);
    abort();
}

// A folder of the process for the loaders' files (made again when removed).
inline const std::string& FuzzDataDir() {
    static std::string dir = [] {
        std::string t = "/tmp/vl-fuzz-XXXXXX";
        if (!mkdtemp(t.data())) abort();
        return t;
    }();
    mkdir(dir.c_str(), 0700);
    return dir;
}

#if VL_LIBFUZZER
// The machine a test program's main sets up, once; the loaders' log lines go
// to the data folder's log only (libFuzzer keeps its own copy of stderr).
void FuzzMachineSetUp();
#define VL_FUZZ_TARGET(name)                                                  \
    static int FuzzOne_##name(const uint8_t* data, size_t size);              \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { \
        static bool once = (FuzzMachineSetUp(), true);                        \
        (void)once;                                                           \
        return FuzzOne_##name(data, size);                                    \
    }                                                                         \
    static int FuzzOne_##name(const uint8_t* data, size_t size)
#else
#define VL_FUZZ_TARGET(name)                                                       \
    static int FuzzOne_##name(const uint8_t* data, size_t size);                   \
    static FuzzTargetRegistration sFuzzRegistration_##name(#name, FuzzOne_##name); \
    static int FuzzOne_##name(const uint8_t* data, size_t size)
#endif
