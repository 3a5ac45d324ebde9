/*
 * Runs StartGame on a shell script that takes the game's place, then reads what the script
 * recorded. Install writes the script, rescans and marks the version as verified, so it comes
 * before StartGame. STUB_OUT tells the script where to record and STUB_MODE how to end; both reach
 * it through the inherited environment. StartGame returns after the program has ended, which is
 * why the records can be read straight away. The two log tests start nothing: they write tavro.log
 * and call the readers directly.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "game_start.h"
#include "launcher.h"
#include "olvane_fixture.h"
#include "settings.h"
#include "versions.h"

namespace fs = std::filesystem;

namespace {

// A stand-in for Tavro: records its arguments, its folder and the settings it was given,
// may change the settings like the game does, then exits as STUB_MODE asks.
constexpr const char* kStub = R"(#!/bin/sh
out="$STUB_OUT"
: > "$out/args"
for a in "$@"; do printf '%s\n' "$a" >> "$out/args"; done
pwd -P > "$out/cwd"
cp "$2/tavro.ini" "$out/ini_at_start" 2>/dev/null
case "$STUB_MODE" in
  fail) exit 1 ;;
  fatal) printf '[   0.000] Tavro PC 1.8.3\n[   0.012] FATAL: The chosen cartridge dump was not found.\n[   0.012] \n[   0.012] /x.gba: not found.\n' > "$2/tavro.log"; exit 1 ;;
  kill) kill -9 $$ ;;
  settings) printf 'config_version=11\nmaster_volume=37\n' > "$2/tavro.ini" ;;
esac
exit 0
)";

class GameStart : public OlvaneTest {
protected:
    void SetUp() override {
        OlvaneTest::SetUp();
        // The records get a folder outside root, so they do not mix with the files the launcher
        // and the game use.
        out = MakeTempFolder("stub-out");
        setenv("STUB_OUT", out.c_str(), 1);
        setenv("STUB_MODE", "ok", 1);
    }
    void TearDown() override {
        // The environment belongs to the whole process, so the variables would otherwise stay set
        // for later tests.
        unsetenv("STUB_OUT");
        unsetenv("STUB_MODE");
        fs::remove_all(out);
        OlvaneTest::TearDown();
    }
    // Puts the stub where the scan finds a version's program and marks that version installed.
    void Install(int version, const fs::path& folder) {
        fs::create_directories(folder);
        fs::path exe = folder / ProgramName(version);
        WriteText(exe, kStub);
        // A newly written file is not executable, and the script could not be started without
        // this.
        fs::permissions(exe, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
        // The scan finds the program, so the file must exist by now. The verified flag is set
        // after it because these tests supply no dump for the scan to verify.
        ScanInstall();
        sState[version].verified = true;
        sSelected = version;
    }
    // The script writes one argument per line, so the number of lines is the number of arguments.
    std::vector<std::string> Args() {
        std::istringstream in(ReadText(out / "args"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // The script prints its folder with symbolic links resolved. This equals the expected path
    // because MakeTempFolder returns a canonical one.
    std::string Cwd() {
        std::string s = ReadText(out / "cwd");
        if (!s.empty() && s.back() == '\n') s.pop_back();
        return s;
    }
    fs::path out;
};

TEST_F(GameStart, ArgumentsAndFolder) {
    Install(0, root);
    StartGame(nullptr);
    std::vector<std::string> expected = {"--data-dir", root.string(), "--rom", (root / "roms" / "Q4XP.gba").string()};
    EXPECT_EQ(Args(), expected);
    EXPECT_EQ(Cwd(), root.string());
    EXPECT_TRUE(sNotice.empty()) << sNotice;
}

TEST_F(GameStart, LanguageOnlyForTheEuropeanVersion) {
    // With the program in bin and the data in root, the test shows that the working folder follows
    // the program.
    Install(0, root / "bin");
    sGameLanguage = 3;
    StartGame(nullptr);
    std::vector<std::string> args = Args();
    // Four arguments are always there for this version; the language adds an option and its value.
    ASSERT_EQ(args.size(), 6u);
    EXPECT_EQ(args[4], "--language");
    EXPECT_EQ(args[5], "de");
    EXPECT_EQ(Cwd(), (root / "bin").string());

    Install(1, root);
    // A language is chosen here as well, yet the argument list must stay at four.
    sGameLanguage = 5;
    StartGame(nullptr);
    std::vector<std::string> us = {"--data-dir", root.string(), "--rom", (root / "roms" / "Q4XE.gba").string()};
    EXPECT_EQ(Args(), us);
}

TEST_F(GameStart, AwkwardFolderNamesPassIntact) {
    // The name holds spaces, double quotes and a final backslash, which a shell or a joined
    // command line would alter.
    fs::path odd = root / "my \"saved\" games\\";
    // This moves the launcher's data folder to the odd name. The fixture's root still points at
    // the parent, so TearDown removes both.
    ResetLauncher(odd);
    fs::create_directories(odd);
    Install(0, odd);
    StartGame(nullptr);
    std::vector<std::string> args = Args();
    ASSERT_EQ(args.size(), 4u);
    EXPECT_EQ(args[1], odd.string());
    EXPECT_EQ(args[3], (odd / "roms" / "Q4XP.gba").string());
    EXPECT_EQ(Cwd(), odd.string());
}

TEST_F(GameStart, SettingsAreWrittenFirstAndReadAfter) {
    Install(0, root);
    // This changes the value in memory only. Finding it in the script's copy of the file proves
    // that StartGame saved before starting the program.
    Ini("sfx_volume") = 12;
    setenv("STUB_MODE", "settings", 1);
    StartGame(nullptr);
    EXPECT_NE(ReadText(out / "ini_at_start").find("\nsfx_volume=12\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(root / "olvane.ini"));
    EXPECT_EQ(Ini("master_volume"), 37);  // changed by the game
    // The script replaced the file with two lines. Settings missing from it return to their
    // defaults, so the reload does not keep the 12 from memory.
    EXPECT_EQ(Ini("sfx_volume"), 100);    // the game's file no longer holds it
}

TEST_F(GameStart, FailuresPostTheErrorNotice) {
    Install(0, root);
    const std::string see = "The game closed with an error; see " + (root / "tavro.log").string() + ".";
    // A nonzero exit and a death by signal give the same notice. When the log has a FATAL line,
    // its text follows on a second line, without the time in front. The case that writes a log
    // runs last, after the two that expect none.
    struct Case {
        const char* mode;
        std::string notice;
    } cases[] = {
        {"fail", see},
        {"kill", see},
        {"fatal", see + "\nThe chosen cartridge dump was not found."},
    };
    for (const Case& c : cases) {
        setenv("STUB_MODE", c.mode, 1);
        // Without this, a notice from the round before could satisfy the check.
        sNotice.clear();
        StartGame(nullptr);
        EXPECT_EQ(sNotice, c.notice) << c.mode;
        EXPECT_TRUE(sNoticeError) << c.mode;
        EXPECT_TRUE(sNoticeSticky) << c.mode << ": stays until dismissed";
        EXPECT_EQ(StatusOf(0), VersionStatus::kLastRunFailed) << c.mode;
        EXPECT_TRUE(PlayOffered(0)) << c.mode;
    }
    // A run that ends well takes the failed status away again.
    setenv("STUB_MODE", "ok", 1);
    StartGame(nullptr);
    EXPECT_NE(StatusOf(0), VersionStatus::kLastRunFailed);
}

TEST_F(GameStart, TablesSummaryOfALog) {
    // The line is far longer than the 200 characters that LastErrorLine is held to, and it must
    // come back uncut. It serves as both the log and the expected result.
    const char* kNoneFound =
        "data: 0 of 29 tables from the dump; placeholders: card catalogue, fixed messages, event backgrounds, attack "
        "table, credits lines, enemy card lists, formations, world rooms, enemy definitions, first field player, "
        "second "
        "field player, event object animations, portraits, world select, journal tree, event sequences, event "
        "background effects, gimmick kinds, 11 of 11 texts";
    // The last summary in the log wins, a carriage return at its end is dropped, and a final line
    // without a newline counts.
    struct Case {
        const char* log;
        const char* line;
    } cases[] = {
        {"data: card catalogue at 0x08800000\ndata: 1 of 1 tables from the dump; placeholders: none\r\nSound: x\n",
         "data: 1 of 1 tables from the dump; placeholders: none"},
        {"data: 0 of 1 tables from the dump; placeholders: a\ndata: 1 of 1 tables from the dump; placeholders: none",
         "data: 1 of 1 tables from the dump; placeholders: none"},
        {"x data: 1 of 1 tables from the dump\ndata: card catalogue at 0x08800000\n", ""},  // only whole lines
        {"[   0.001] Tavro PC\n[  12.500] data: 1 of 1 tables from the dump; placeholders: none\n",
         "data: 1 of 1 tables from the dump; placeholders: none"},  // after the game's time
        {kNoneFound, kNoneFound},                                   // the game's longest line
        {"", ""},
    };
    for (const Case& c : cases) {
        WriteText(root / "tavro.log", c.log);
        EXPECT_EQ(TablesSummaryLine(root / "tavro.log"), c.line) << c.log;
    }
    // A missing log reads like an empty one.
    EXPECT_EQ(TablesSummaryLine(root / "none.log"), "");
}

TEST_F(GameStart, LastErrorLineOfALog) {
    // The last FATAL line wins even when other lines follow it, and its prefix is removed. Without
    // one, the last line that is not empty is taken.
    struct Case {
        const char* log;
        const char* line;
    } cases[] = {
        {"a\nFATAL: first\n\ndetail\nb\n", "first"},
        {"a\nFATAL: one\nFATAL: two\r\n", "two"},
        {"Tavro PC\nSave: could not write x\n\n", "Save: could not write x"},
        {"[   0.001] Tavro PC\n[   0.020] FATAL: timed\n[   0.020] detail\n", "timed"},
        {"[   0.001] a\n[   3.250] Save: could not write y\n", "Save: could not write y"},
        {"", ""},
    };
    for (const Case& c : cases) {
        WriteText(root / "tavro.log", c.log);
        EXPECT_EQ(LastErrorLine(root / "tavro.log"), c.line) << c.log;
    }
    EXPECT_EQ(LastErrorLine(root / "none.log"), "");
    WriteText(root / "tavro.log", "FATAL: " + std::string(500, 'x') + "\n");
    // The limit of 200 applies to the returned text, so a long message cannot fill the notice.
    EXPECT_EQ(LastErrorLine(root / "tavro.log").size(), 200u);
}

TEST_F(GameStart, MissingProgramCannotStart) {
    // The path is set by hand and no file is there, so the start itself fails and the notice does
    // not point to a log.
    sState[0].exePath = root / "tavro";
    sState[0].verified = true;
    StartGame(nullptr);
    EXPECT_EQ(sNotice, "Could not start the game.");
    EXPECT_TRUE(sNoticeError);
}

}  // namespace
