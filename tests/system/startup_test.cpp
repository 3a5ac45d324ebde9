// Start-up and quit of the whole program, run as a child process.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <sstream>

#include "child_process.h"
#include "synthetic_cart.h"
#include "temp_dir.h"
#include "test_cart.h"

namespace {

ChildOptions Headless(const TempDir& dir) { return HeadlessGameOptions(dir.path); }

// Text without a newline comes back whole, because find() then gives npos.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// Each way a start can go wrong: the exit status, the line the message starts
// with (in standard error and in the log), a detail, and no other dump used.
TEST(Startup, FailedStartsSayWhy) {
    struct Case {
        const char* name;
        // A std::function and not a plain pointer, because some of the set-ups capture values.
        std::function<void(const TempDir&, ChildOptions&)> setUp;
        int status;
        std::string firstLine;  // of the message, "" when the game runs
        std::string detail;     // somewhere in standard error, with the folder for "@"
    };
    // Makes the set-up for a case that names a dump with --rom. The cases that need a bad file at
    // that name write it first and then call the result; "missing.gba" is never written.
    auto givenRom = [](const char* file) {
        return [file](const TempDir& d, ChildOptions& o) {
            // A good dump beside it must not be taken instead.
            ASSERT_TRUE(SyntheticCart().WriteFile(d.File("baserom.gba")));
            o.args.push_back("--rom");
            o.args.push_back(d.File(file));
        };
    };
    const Case cases[] = {
        {"no dump", [](const TempDir&, ChildOptions&) {}, 1,
         "FATAL: Velmark Lumens: Ledger of Echoes (Europe) ROM not found.",
         "Looked for baserom.gba, roms/Q4XP.gba and *.gba in @/.\n"
         "Place your cartridge dump (Q4XP, 32 MiB) in that data folder as \"baserom.gba\"."},
        {"empty --rom",
         [](const TempDir& d, ChildOptions& o) {
             ASSERT_TRUE(SyntheticCart().WriteFile(d.File("baserom.gba")));
             // The empty name is passed as an argument of its own, which differs from --rom
             // without a value, a usage error with status 2.
             o.args.insert(o.args.end(), {"--rom", ""});
         },
         1, "FATAL: The cartridge dump given with --rom is empty. Name a file.", ""},
        {"missing --rom", givenRom("missing.gba"), 1, "FATAL: The chosen cartridge dump was not found.",
         "@/missing.gba: not found."},
        {"wrong size",
         [&](const TempDir& d, ChildOptions& o) {
             d.Write("small.gba", std::string(1000, 'x'));
             givenRom("small.gba")(d, o);
         },
         1, "FATAL: The chosen file is not a 32 MiB cartridge dump.", "@/small.gba: 1000 bytes, not 32 MiB."},
        {"American dump",
         [&](const TempDir& d, ChildOptions& o) {
             ASSERT_TRUE(SyntheticCart("Q4XE").WriteFile(d.File("usa.gba")));
             givenRom("usa.gba")(d, o);
         },
         1, "FATAL: The chosen cartridge dump is not the European version.",
         "@/usa.gba: game code \"Q4XE\" (the American version); only the European version (Q4XP) runs."},
        {"zero-filled dump with the right code",
         [](const TempDir& d, ChildOptions& o) {
             // Exactly 32 MiB, with the game code at 0xAC, its place in a GBA cartridge header.
             // Size and code are thus right and everything else is zero; the game has to accept
             // the dump and run until its quit.
             std::string zeros(32u << 20, '\0');
             zeros.replace(0xAC, 4, "Q4XP");
             d.Write("zero.gba", zeros);
             o.args.push_back("--rom");
             o.args.push_back(d.File("zero.gba"));
         },
         0, "", "ROM: @/zero.gba"},
        {"read-only data folder",
         [](const TempDir& d, ChildOptions& o) {
             ASSERT_TRUE(SyntheticCart().WriteFile(d.File("baserom.gba")));
             chmod(d.path.c_str(), 0555);
             // Root may write whatever the folder's mode says, so the child must not run as root
             // for 0555 to have an effect.
             o.dropRoot = true;
             // Asks for a state as well, to see what a save does when its key file cannot be made.
             o.env["TAVRO_SAVESTATE"] = "10:s.vlst";
         },
         0, "", "Settings: could not write @/tavro.ini (no permission to write in its folder)"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        ChildOptions o = Headless(dir);
        o.env["TAVRO_QUIT"] = "30";
        // Runs after the defaults are in place, so a case can add to them or change them. An
        // ASSERT that fails inside a set-up leaves only that set-up, and the game is still
        // started.
        c.setUp(dir, o);
        ChildResult r = RunChild(TavroPath(), o);
        EXPECT_EQ(r.exitStatus, c.status) << c.name << "\n" << r.stderrText;
        std::string detail = c.detail;
        // Puts the folder in place of each "@", since its name is known only now. An empty detail
        // is found in any text, so such a case rests on its first line alone.
        for (size_t at; (at = detail.find('@')) != std::string::npos;) detail.replace(at, 1, dir.path);
        EXPECT_NE(r.stderrText.find(detail), std::string::npos) << c.name << ": " << detail << "\n" << r.stderrText;
        EXPECT_EQ(r.stderrText.find("../../roms"), std::string::npos) << c.name;
        if (!c.firstLine.empty()) {
            EXPECT_NE(r.stderrText.find(c.firstLine + "\n"), std::string::npos) << c.name << "\n" << r.stderrText;
            EXPECT_NE(dir.Read("tavro.log").find(c.firstLine + "\n"), std::string::npos) << c.name;
            EXPECT_EQ(r.stderrText.find("ROM: "), std::string::npos) << c.name << ": no other dump is loaded";
            // A settings file written by the game opens with a comment line, so these two bare
            // lines show that a failed start left the file alone.
            EXPECT_EQ(dir.Read("tavro.ini"), "config_version=11\nvsync=0\n") << c.name << ": not rewritten";
        }
        // Compared as a std::string: == on two char pointers would compare addresses, not text.
        if (std::string(c.name) == "read-only data folder") {
            // Write permission has to come back before the folder is cleared away, as files cannot
            // be deleted from a folder without it, except by root.
            chmod(dir.path.c_str(), 0755);
            EXPECT_EQ(FirstLine(r.stderrText), "The log " + dir.File("tavro.log") +
                                                   " cannot be written (Permission denied); logging to standard "
                                                   "error only.");
            // The search begins after the first line, so a second message about the log would be
            // found.
            EXPECT_EQ(r.stderrText.find("cannot be written", FirstLine(r.stderrText).size()), std::string::npos)
                << "said once";
            // The state's key cannot be made there either: the save stops before writing.
            EXPECT_NE(r.stderrText.find("state: could not make the key file " + dir.File("state.key") +
                                        " (Permission denied)"),
                      std::string::npos)
                << r.stderrText;
        }
    }
}

// The previous run's log is kept once: a second start does not wipe it.
TEST(Startup, PreviousLogIsKept) {
    TempDir dir;
    // None of these dumps exists, so each start fails at once but still writes a log naming its
    // file. After the third, the second's log is tavro.log.1 and the first's is gone.
    for (const char* name : {"first.gba", "second.gba", "third.gba"}) {
        ChildOptions o = Headless(dir);
        o.args.push_back("--rom");
        o.args.push_back(dir.File(name));
        EXPECT_EQ(RunChild(TavroPath(), o).exitStatus, 1);
    }
    EXPECT_NE(dir.Read("tavro.log").find("third.gba"), std::string::npos);
    EXPECT_NE(dir.Read("tavro.log.1").find("second.gba"), std::string::npos);
    EXPECT_FALSE(dir.Exists("tavro.log.2"));
}

// Help and version end with status 0, a wrong option, value or missing value with 2 and the usage
// text. All of them are settled before the log is opened, so no tavro.log appears.
TEST(Startup, HelpVersionAndUnknownOptions) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* text;
    } cases[] = {
        {{"--help"}, 0, "Usage: tavro [options]\n  --data-dir FOLDER"},
        {{"--version"}, 0, "tavro 1.8.3 "},
        {{"--bogus"}, 2, "tavro: unknown option '--bogus'\nUsage: tavro [options]\n"},
        {{"--language", "xx"}, 2, "tavro: unknown language 'xx' (en, fr, de, it or es)\nUsage: tavro [options]\n"},
        {{"--rom"}, 2, "tavro: option '--rom' needs a value\nUsage: tavro [options]\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        ChildOptions o = Headless(dir);
        o.args.insert(o.args.end(), c.args.begin(), c.args.end());
        // Standard output is collected too, so one check on stderrText covers texts printed to
        // either stream.
        o.stdoutToo = true;
        ChildResult r = RunChild(TavroPath(), o);
        EXPECT_EQ(r.exitStatus, c.status) << c.args[0];
        // rfind() with position 0 can only match at the very start, so nothing may be printed
        // before the text.
        EXPECT_EQ(r.stderrText.rfind(c.text, 0), 0u) << c.args[0] << "\n" << r.stderrText;
        EXPECT_FALSE(dir.Exists("tavro.log")) << c.args[0] << ": nothing started";
    }
}

TEST(Startup, NoDisplayIsSaidAndEndsTheRun) {
    TempDir dir;
    ASSERT_TRUE(SyntheticCart().WriteFile(dir.File("baserom.gba")));
    ChildOptions o = Headless(dir);
    // With a driver choice or a display address left in the environment, SDL could still open a
    // window, so all three have to go.
    o.unsetEnv = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
    // A game that carried on without a window would be stopped after five seconds and fail the
    // timedOut check.
    o.timeoutSeconds = 5;
    ChildResult r = RunChild(TavroPath(), o);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_NE(r.stderrText.find("FATAL: No display to open the game's window on.\n"), std::string::npos)
        << r.stderrText;
    EXPECT_NE(dir.Read("tavro.log").find("FATAL: No display"), std::string::npos);
}

// One run: the game starts on a synthetic dump and quits; its log opens with
// what a bug report needs, every line of the file has its time, and the sizes
// of the game's globals are told at every start.
TEST(Startup, RunsWithASyntheticDumpUntilQuit) {
    TempDir dir;
    ASSERT_TRUE(SyntheticCart().WriteFile(dir.File("baserom.gba")));
    ChildOptions o = Headless(dir);
    // The signal is sent only once this line has been printed, so the lines checked below that
    // come before it are already in the log.
    o.terminateWhenSeen = "Game globals: ";  // SDL turns SIGTERM into a quit event
    ChildResult r = RunChild(TavroPath(), o);
    EXPECT_EQ(r.exitStatus, 0) << r.stderrText;
    EXPECT_EQ(r.stderrText.rfind("Tavro PC 1.8.3, commit ", 0), 0u) << r.stderrText;
    EXPECT_NE(r.stderrText.find("ROM: " + dir.File("baserom.gba")), std::string::npos) << r.stderrText;
    EXPECT_EQ(dir.Read("tavro.ini").rfind("# Velmark Lumens: Ledger of Echoes (PC) settings\n", 0), 0u);

    std::vector<std::string> lines;
    std::istringstream in(dir.Read("tavro.log"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // An ASSERT, because the first four lines are read by index below and a shorter log would be
    // read past its end.
    ASSERT_GE(lines.size(), 5u);
    // Takes the time off each line of the log: "[   0.012] ROM: x" leaves "ROM: x". Standard error
    // carries no times, which is why its text is compared directly above.
    const std::regex timed(R"(\[ *[0-9]+\.[0-9]{3}\] (.*))");
    std::vector<std::string> texts;
    for (const std::string& line : lines) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, timed)) << line;
        texts.push_back(m[1]);
    }
    EXPECT_TRUE(std::regex_match(
        texts[0], std::regex(R"(Tavro PC 1\.8\.3, commit ([0-9a-f]{12}|unknown), SDL 2\.[0-9]+\.[0-9]+)")))
        << texts[0];
    EXPECT_EQ(texts[1], "Data folder: " + dir.path + "/");
    EXPECT_EQ(texts[2], "Settings file: " + dir.File("tavro.ini"));
    EXPECT_EQ(texts[3], "Dump: looked for in the data folder (baserom.gba, roms/Q4XP.gba, *.gba)");
    EXPECT_NE(std::find(texts.begin(), texts.end(), "ROM: " + dir.File("baserom.gba")), texts.end());
    // The first digit must not be 0, so a size of zero bytes does not match. The count below also
    // fails when the line is logged twice.
    const std::regex globals(R"(Game globals: data [1-9][0-9]* bytes, bss [1-9][0-9]* bytes)");
    EXPECT_EQ(
        std::count_if(texts.begin(), texts.end(), [&](const std::string& t) { return std::regex_match(t, globals); }),
        1)
        << r.stderrText;
}

// The dump cut or copied over while the game runs: the game runs on, on the
// cartridge it read at start-up, and draws the same title as when nothing
// happened to the file.
TEST(Startup, DumpChangedWhileRunningIsNotSeen) {
    // The first run has no change and supplies the picture that the other two are compared with. A
    // game that still read from the file would meet missing data after the truncation, or the
    // other cartridge's data after the overwrite.
    const std::function<void(const std::string&)> changes[] = {
        nullptr, [](const std::string& path) { EXPECT_EQ(truncate(path.c_str(), 0), 0); },
        [](const std::string& path) { EXPECT_TRUE(SyntheticCart().WriteFile(path)); },  // as cp does it
    };
    std::string firstShot;
    for (size_t i = 0; i < std::size(changes); i++) {
        TempDir dir;
        const std::string dump = dir.File("baserom.gba");
        ASSERT_TRUE(MakeTestCart().WriteFile(dump));
        ChildOptions o = Headless(dir);
        o.env["TAVRO_SHOTS"] = "150";
        o.env["TAVRO_QUIT"] = "150";
        bool changed = false;
        // Used here to act at a moment of the run, not to end it: it waits for the line that names
        // the dump, changes the file once and always returns false. The run ends through
        // TAVRO_QUIT.
        o.terminateWhenLog = [&](const std::string& log) {
            if (!changed && changes[i] && log.find("ROM: ") != std::string::npos) {
                changes[i](dump);
                changed = true;
            }
            return false;
        };
        ChildResult r = RunChild(TavroPath(), o);
        EXPECT_EQ(r.exitStatus, 0) << i << r.stderrText;
        // Without this check the test would also pass when the change was never made.
        EXPECT_EQ(changed, changes[i] != nullptr) << i;
        const std::string shot = dir.Read("shot_00150.bmp");
        // Two empty pictures would be equal, so the shot must have real content before it is
        // compared.
        ASSERT_GT(shot.size(), 1000u) << i;
        if (i == 0) firstShot = shot;
        // EXPECT_TRUE on the comparison keeps a failure from printing the bytes of both pictures.
        EXPECT_TRUE(shot == firstShot) << i;
    }
}

}  // namespace
