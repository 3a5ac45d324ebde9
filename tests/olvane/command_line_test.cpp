// Olvane's command line: answers and refusals come before any window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher.h"

namespace {

TEST(LauncherCommandLine, AnswersOrRefusesWithoutAWindow) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out, err;  // the start of standard output and error
    } cases[] = {
        {{}, -1, "", ""},
        {{"--version"}, 0, "olvane 1.8.3 (Velmark Lumens: Ledger of Echoes launcher, PC, commit ", ""},
        {{"--help"}, 0, "Usage: olvane [options]\n", ""},
        {{"-h"}, 0, "Usage: olvane [options]\n", ""},
        {{"--bogus"}, 2, "", "olvane: unknown option '--bogus'\nUsage: olvane [options]\n"},
        {{"folder"}, 2, "", "olvane: unknown argument 'folder'\nUsage: olvane [options]\n"},
    };
    for (const Case& c : cases) {
        // LauncherCommandLine takes writable char pointers while the case is const, so the strings
        // are copied. The copies own the memory argv points into and must outlive the call.
        std::vector<std::string> kept = c.args;
        std::vector<char*> argv = {const_cast<char*>("olvane")};
        for (auto& a : kept) argv.push_back(a.data());
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int status = LauncherCommandLine(int(argv.size()), argv.data());
        // Both streams are released before the first check, so that failure messages reach the
        // real output.
        std::string out = testing::internal::GetCapturedStdout();
        std::string err = testing::internal::GetCapturedStderr();
        std::string name = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(status, c.status) << name;
        // rfind with position 0 tests for a prefix, which leaves the commit after the version free
        // to vary. An empty prefix matches any text, so the cases that expect silence need the
        // exact comparisons below.
        EXPECT_EQ(out.rfind(c.out, 0), 0u) << name << "\n" << out;
        EXPECT_EQ(err.rfind(c.err, 0), 0u) << name << "\n" << err;
        if (c.out.empty()) {
            EXPECT_EQ(out, "") << name;
        }
        if (c.err.empty()) {
            EXPECT_EQ(err, "") << name;
        }
    }
}

}  // namespace
