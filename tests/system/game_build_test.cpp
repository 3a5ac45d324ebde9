// The child-process support refuses a game program of another build: the
// start-up line's version and commit against the test program's own.
#include <gtest/gtest.h>

#include <string>

#include "child_process.h"
#include "port/version.h"

namespace {

TEST(GameBuild, AnotherVersionOrCommitIsRefused) {
    const std::string mine = std::string("Tavro PC ") + PORT_VERSION + ", commit " + PORT_COMMIT + ", SDL 2.26.5\n";
    const struct {
        std::string log;
        bool refused;
    } cases[] = {
        {mine + "mode: mode_lang arg 0\n", false},
        {"Settings file: ./tavro.ini\n" + mine, false},  // not the first line
        {std::string("Tavro PC ") + PORT_VERSION + ", commit 0123456789ab, SDL 2.26.5\n", true},
        {std::string("Tavro PC 0.0.1, commit ") + PORT_COMMIT + ", SDL 2.26.5\n", true},
        {"Data folder: ./\nmode: mode_lang arg 0\n", false},           // no start-up line
        {"story: said Tavro PC 0.0.1, commit x, SDL 2.0.0\n", false},  // not at a line's start
        {"Tavro PC 0.0.1, commit x\n", false},                         // cut short
    };
    for (const auto& c : cases) {
        const std::string why = GameBuildMismatch(c.log);
        EXPECT_EQ(!why.empty(), c.refused) << c.log << why;
        if (c.refused) {
            EXPECT_NE(why.find(PORT_COMMIT), std::string::npos) << why;
        }
    }
}

}  // namespace
