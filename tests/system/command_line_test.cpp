/*
 * Checks the game's command line, that of the cartridge writer and the start switches in the
 * environment against tables of cases. Parsing leaves its results in gPort globals, so the tests
 * that read those call ResetSwitches before each case and compare the globals afterwards. Program
 * output is captured around the call and compared with the expected text, with the joined
 * arguments as the label of a failure. The cartridge writer runs in this process too, on a
 * temporary folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "port/port.h"
#include "temp_dir.h"
#include "test_cart.h"

namespace {

// Puts the globals back to their not-given values, -1, 0 or null, so that a case cannot pass on
// what an earlier one left behind.
void ResetSwitches() {
    gPortIntroRequested = 0;
    gPortStartupLanguage = -1;
    gPortMovieTest = gPortBattleTest = gPortEventTest = gPortRandomSeed = -1;
    gPortRomPath = nullptr;
}

// Parsed arguments stay alive: --rom keeps a pointer into them.
int Parse(const std::vector<std::string>& args) {
    // A deque's emplace_back leaves its present elements where they are, and static storage keeps
    // them to the end of the run, so a gPortRomPath from an earlier call still points at live
    // text.
    static std::deque<std::vector<std::string>> sKeep;
    std::vector<std::string>& kept = sKeep.emplace_back(args);
    std::vector<char*> argv = {const_cast<char*>("tavro")};
    // No null pointer closes argv, so the parser has to go by argc.
    for (auto& a : kept) argv.push_back(a.data());
    return PortParseCommandLine(int(argv.size()), argv.data());
}

std::string Joined(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& a : args) text += (text.empty() ? "" : " ") + a;
    return text;
}

// What is given is taken, or refused as an unknown option is: the reason,
// the usage, status 2 (-1: the game starts).
TEST(CommandLine, ArgumentsAreTakenOrRefused) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out, err;  // the start of standard output and error
        int language, intro;
        const char* rom;
    };
    const std::string usage = "\nUsage: tavro [options]\n";
    // Languages count from 0 in the order the error text lists them: de is 2, es is 4. Options
    // take effect from left to right, so --intro stays set when a later --rom or stray argument is
    // refused.
    const Case cases[] = {
        {{"--language", "de"}, -1, "", "", 2, 0, nullptr},
        {{"--language", "es", "--intro"}, -1, "", "", 4, 1, nullptr},
        {{"--rom", "/x/game.gba"}, -1, "", "", -1, 0, "/x/game.gba"},
        {{"--language", "xx"}, 2, "", "tavro: unknown language 'xx' (en, fr, de, it or es)" + usage, -1, 0, nullptr},
        {{"--language", "DE"}, 2, "", "tavro: unknown language 'DE'", -1, 0, nullptr},
        {{"--language", "--intro"}, 2, "", "tavro: unknown language '--intro'", -1, 0, nullptr},
        {{"--language"}, 2, "", "tavro: option '--language' needs a value" + usage, -1, 0, nullptr},
        {{"--intro", "--rom"}, 2, "", "tavro: option '--rom' needs a value" + usage, -1, 1, nullptr},
        {{"--data-dir"}, 2, "", "tavro: option '--data-dir' needs a value" + usage, -1, 0, nullptr},
        {{"--intro", "stray"}, 2, "", "tavro: unexpected argument 'stray'" + usage, -1, 1, nullptr},
        {{"--bogus"}, 2, "", "tavro: unknown option '--bogus'" + usage, -1, 0, nullptr},
        {{"--help"}, 0, "Usage: tavro [options]\n", "", -1, 0, nullptr},
        {{"--version"}, 0, "tavro 1.8.3 (Velmark Lumens: Ledger of Echoes, PC, commit ", "", -1, 0, nullptr},
    };
    for (const Case& c : cases) {
        ResetSwitches();
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int status = Parse(c.args);
        // Both captures end before the first check, so that failure messages are printed rather
        // than captured.
        std::string out = testing::internal::GetCapturedStdout();
        std::string err = testing::internal::GetCapturedStderr();
        std::string name = Joined(c.args);
        EXPECT_EQ(status, c.status) << name;
        // rfind from position 0 tests for a prefix. An empty prefix fits any text, hence the
        // separate checks below that nothing was printed.
        EXPECT_EQ(out.rfind(c.out, 0), 0u) << name << "\n" << out;
        EXPECT_EQ(err.rfind(c.err, 0), 0u) << name << "\n" << err;
        if (c.out.empty()) {
            EXPECT_EQ(out, "") << name;
        }
        if (c.err.empty()) {
            EXPECT_EQ(err, "") << name;
        }
        EXPECT_EQ(gPortStartupLanguage, c.language) << name;
        EXPECT_EQ(gPortIntroRequested, c.intro) << name;
        EXPECT_STREQ(gPortRomPath, c.rom) << name;
    }
}

// make_test_cart: usage for help and mistakes, one line when it wrote.
TEST(CommandLine, MakeTestCartArguments) {
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out, err;
    };
    const std::string usage =
        "Usage: make_test_cart OUT.gba\nWrites a synthetic 32 MiB cartridge (no game art) for trying the game without "
        "a dump.\n";
    const std::string cart = dir.File("cart.gba");
    // Status 2 marks wrong arguments, status 1 a file that could not be written: the folder
    // "missing" is not created beforehand, so opening a file in it fails.
    const Case cases[] = {
        {{"--help"}, 0, usage, ""},
        {{"-h"}, 0, usage, ""},
        {{"--bogus"}, 2, "", "make_test_cart: unknown option '--bogus'\n" + usage},
        {{}, 2, "", usage},
        {{"a.gba", "b.gba"}, 2, "", usage},
        {{dir.File("missing/cart.gba")},
         1,
         "",
         "make_test_cart: could not write " + dir.File("missing/cart.gba") + "\n"},
        {{cart}, 0, "Wrote " + cart + ": a synthetic 32 MiB cartridge.\n", ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> kept = c.args;
        std::vector<char*> argv = {const_cast<char*>("make_test_cart")};
        for (auto& a : kept) argv.push_back(a.data());
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int status = MakeTestCartMain(int(argv.size()), argv.data());
        std::string out = testing::internal::GetCapturedStdout();
        std::string err = testing::internal::GetCapturedStderr();
        std::string name = Joined(c.args);
        EXPECT_EQ(status, c.status) << name;
        EXPECT_EQ(out.rfind(c.out, 0), 0u) << name << "\n" << out;
        EXPECT_EQ(err, c.err) << name;
        if (c.out.empty()) {
            EXPECT_EQ(out, "") << name;
        }
    }
    EXPECT_FALSE(dir.Exists("--help"));
    struct stat st;
    ASSERT_EQ(stat(cart.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 32 << 20);
}

TEST(StartSwitches, DecodeStartPoints) {
    struct Case {
        const char* var;
        const char* value;
        int* target;
        int expected;
    };
    // Battle parts go from the low byte up: 5:3:1 is 5 | 3 << 8 | 1 << 16. Event parts go the
    // other way, 2:7 being 2 << 8 | 7, and both are required. A part over 255 is cut to its low
    // byte: 300 is 0x12C, leaving 0x2C.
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
    // 240x160, the GBA picture, is still taken, while a smaller width or height refuses the whole
    // value.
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
    // Null text is refused before the output pointers are used, as these are null too.
    EXPECT_EQ(PortParseWindowSwitch(nullptr, nullptr, nullptr), 0);
}

}  // namespace
