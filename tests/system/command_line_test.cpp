#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "port/port.h"

namespace {

void ResetSwitches() {
    gPortIntroRequested = 0;
    gPortStartupLanguage = -1;
    gPortMovieTest = gPortBattleTest = gPortEventTest = gPortRandomSeed = -1;
    gPortRomPath = nullptr;
}

// Parsed arguments stay alive: --rom keeps a pointer into them.
void Parse(const std::vector<std::string>& args) {
    static std::deque<std::vector<std::string>> sKeep;
    std::vector<std::string>& kept = sKeep.emplace_back(args);
    std::vector<char*> argv = {const_cast<char*>("tavro")};
    for (auto& a : kept) argv.push_back(a.data());
    PortParseCommandLine(int(argv.size()), argv.data());
}

TEST(CommandLine, LanguageCodes) {
    struct Case {
        std::vector<std::string> args;
        int language;
    };
    const Case cases[] = {
        {{"--language", "de"}, 2}, {{"--language", "es"}, 4}, {{"--language", "en"}, 0},
        {{"--language", "DE"}, -1}, {{"--language", "deu"}, -1}, {{"--language"}, -1},
        {{"--language", "fr", "--intro"}, 1},
    };
    for (const Case& c : cases) {
        ResetSwitches();
        Parse(c.args);
        EXPECT_EQ(gPortStartupLanguage, c.language) << c.args.size() << " args, first value "
                                                    << (c.args.size() > 1 ? c.args[1] : "");
    }
}

TEST(CommandLine, ValuesAreConsumedAndTrailingOptionsIgnored) {
    ResetSwitches();
    Parse({"--language", "--intro"});  // "--intro" is the (bad) language code
    EXPECT_EQ(gPortIntroRequested, 0);
    EXPECT_EQ(gPortStartupLanguage, -1);

    ResetSwitches();
    Parse({"--intro", "stray", "--rom"});
    EXPECT_EQ(gPortIntroRequested, 1);
    EXPECT_EQ(gPortRomPath, nullptr);

    ResetSwitches();
    Parse({"--rom", "/x/game.gba"});
    ASSERT_NE(gPortRomPath, nullptr);
    EXPECT_STREQ(gPortRomPath, "/x/game.gba");
}

TEST(StartSwitches, DecodeStartPoints) {
    struct Case {
        const char* var;
        const char* value;
        int* target;
        int expected;
    };
    const Case cases[] = {
        {"TAVRO_BATTLE", "5:3:1", &gPortBattleTest, 0x10305},
        {"TAVRO_BATTLE", "300", &gPortBattleTest, 0x2C},
        {"TAVRO_BATTLE", "5:3", &gPortBattleTest, 0x0305},
        {"TAVRO_BATTLE", "5:3:0", &gPortBattleTest, 0x0305},
        {"TAVRO_BATTLE", "x", &gPortBattleTest, -1},
        {"TAVRO_EVENT", "2:7", &gPortEventTest, 0x207},
        {"TAVRO_EVENT", "2:300", &gPortEventTest, 0x22C},
        {"TAVRO_EVENT", "2", &gPortEventTest, -1},
        {"TAVRO_MOVIE", "3", &gPortMovieTest, 3},
        {"TAVRO_SEED", "0", &gPortRandomSeed, 0},
        {"TAVRO_SEED", "2147483647", &gPortRandomSeed, 0x7FFFFFFF},
        {"TAVRO_SEED", "-1", &gPortRandomSeed, -1},
        {"TAVRO_SEED", "x", &gPortRandomSeed, -1},
    };
    for (const Case& c : cases) {
        ResetSwitches();
        setenv(c.var, c.value, 1);
        PortReadStartSwitches();
        unsetenv(c.var);
        EXPECT_EQ(*c.target, c.expected) << c.var << "=" << c.value;
    }
}

TEST(StartSwitches, WindowSize) {
    struct Case {
        const char* value;
        bool ok;
        int w, h;
    };
    const Case cases[] = {
        {"1280x720", true, 1280, 720}, {"240x160", true, 240, 160}, {"200x600", false, 0, 0},
        {"1280", false, 0, 0},         {"640x100", false, 0, 0},    {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        EXPECT_EQ(PortParseWindowSwitch(c.value, &w, &h) != 0, c.ok) << c.value;
        if (c.ok) {
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
        }
    }
    EXPECT_EQ(PortParseWindowSwitch(nullptr, nullptr, nullptr), 0);
}

}  // namespace
