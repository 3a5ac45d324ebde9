// Every file of tests/fuzz/corpus/<target>/ through the target's fuzz entry
// point: each input that once found a fault stays a test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz_target.h"

#ifndef VL_NO_MACHINE
#include "machine_bytes.h"
#include "port/config.h"
#endif

namespace {

namespace fs = std::filesystem;

#ifndef VL_FUZZ_CORPUS_DIR
// Runs stored fuzz inputs as an ordinary test: it walks the registered targets, reads the files in
// the folder named after each and hands their bytes to its entry point. A fault aborts the whole
// program instead of failing an expectation.
#define VL_FUZZ_CORPUS_DIR VL_TEST_SOURCE_DIR "/fuzz/corpus"
#endif

TEST(FuzzCorpus, EveryFileReplays) {
    ASSERT_FALSE(FuzzTargets().empty());
#ifndef VL_NO_MACHINE
    const std::vector<char> before = MachineBytes();
#endif
    for (const auto& [name, entry] : FuzzTargets()) {
        const fs::path folder = fs::path(VL_FUZZ_CORPUS_DIR) / name;
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.is_regular_file()) files.push_back(e.path());
        // Directory order is unspecified, and the inputs run one after another in one process, so
        // sorting keeps runs repeatable.
        std::sort(files.begin(), files.end());
        EXPECT_FALSE(files.empty()) << folder;
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            SCOPED_TRACE(file.string());
            EXPECT_EQ(entry(bytes.data(), bytes.size()), 0);
        }
    }
#ifndef VL_NO_MACHINE
    // The targets change the machine and the settings, which later tests in this program share.
    PutMachineBytes(before);
    PortConfigReset();
#endif
    fs::remove_all(FuzzDataDir());
}

}  // namespace
