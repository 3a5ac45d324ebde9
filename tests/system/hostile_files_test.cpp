// The whole program on hostile data folders: unusable folders, special files
// where files are expected, and refused cartridge dumps.
#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "child_process.h"
#include "synthetic_cart.h"
#include "temp_dir.h"

namespace {

// A missing path gives false just as a file of another kind does, so a FIFO that was deleted, or
// replaced by a regular file, fails the check either way.
bool IsFifo(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// A folder path of about `length` characters below top, made of long names.
std::string LongFolder(const std::string& top, size_t length) {
    // Each pass adds 201 characters, so the result may pass the wanted length by up to 200: from a
    // top of 20 characters, a length of 1500 ends at 1628. Names of 200 characters stay below
    // Linux's limit of 255 for one name, so only the whole path is long. Nothing is created on
    // disk here.
    std::string path = top;
    while (path.size() < length) path += "/" + std::string(200, 'L');
    return path;
}

// Four folders that cannot hold data: an empty name, a regular file, a path too long to use and a
// path that runs through a file. Each must end the start with status 1 and its own message.
TEST(HostileFiles, UnusableDataFoldersAreRefused) {
    TempDir dir;
    dir.Write("plain", "not a folder");
    struct Case {
        const char* name;
        std::string folder;
        const char* message;
    } cases[] = {
        {"empty", "", "FATAL: The data folder given with --data-dir is empty."},
        {"a file", dir.File("plain"), "is not a folder."},
        {"too long", LongFolder(dir.path, 4000), "is longer than"},
        {"below a file", dir.File("plain/sub"), "cannot be used: Not a directory."},
    };
    for (const Case& c : cases) {
        ChildOptions o = HeadlessGameOptions(dir.path);
        // Replaces the helper's arguments instead of adding to them, so the case's folder is the
        // only one on the command line.
        o.args = {"--data-dir", c.folder};
        ChildResult r = RunChild(TavroPath(), o);
        EXPECT_EQ(r.exitStatus, 1) << c.name;
        EXPECT_NE(r.stderrText.find(c.message), std::string::npos) << c.name << "\n" << r.stderrText;
    }
    // Two of the cases lead to or through this file; its text must survive them.
    EXPECT_EQ(dir.Read("plain"), "not a folder");
}

TEST(HostileFiles, MissingAndLongDataFoldersWork) {
    TempDir top;
    // The dump lies outside both data folders, which do not exist yet, so it has to be named with
    // --rom.
    ASSERT_TRUE(SyntheticCart().WriteFile(top.File("cart.gba")));
    const std::string folders[] = {top.File("new/data"), LongFolder(top.path, 1500)};
    for (const std::string& folder : folders) {
        ChildOptions o = HeadlessGameOptions(folder);
        o.args.push_back("--rom");
        o.args.push_back(top.File("cart.gba"));
        // The relative state path must land below the data folder, and its states folder has to be
        // made on the way. The save's number, 20, lies below the quit's 30, so the state is
        // written before the run ends.
        o.env["TAVRO_SAVESTATE"] = "20:states/slot3.vlst";
        o.env["TAVRO_QUIT"] = "30";
        ChildResult r = RunChild(TavroPath(), o);
        EXPECT_EQ(r.exitStatus, 0) << r.stderrText;
        EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/tavro.ini")) << folder.size();
        EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/tavro.log")) << folder.size();
        EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/states/slot3.vlst")) << r.stderrText;
    }
}

// FIFOs named like every file the game reads: none of them blocks the start,
// none is read, and none is written over.
TEST(HostileFiles, FifosAreSkippedOrRefused) {
    TempDir dir;
    // The one regular dump in the folder. Since baserom.gba becomes a FIFO, the start has to go
    // past it and find this file by its *.gba ending.
    ASSERT_TRUE(SyntheticCart().WriteFile(dir.File("z.gba")));
    // mkfifo makes no parent folders, so states must exist before states/f.vlst.
    std::filesystem::create_directories(dir.File("states"));
    const char* fifos[] = {"baserom.gba", "tavro.ini", "tavro.sav", "tavro.log", "states/f.vlst"};
    for (const char* name : fifos) ASSERT_EQ(mkfifo(dir.File(name).c_str(), 0644), 0) << name;
    ChildOptions o = HeadlessGameOptions(dir.path);
    o.env["TAVRO_LOADSTATE"] = "states/f.vlst";
    o.env["TAVRO_QUIT"] = "30";
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here. A blocked
    // game would hang, so the time limit turns that into a failure.
    o.timeoutSeconds = 20;
    ChildResult r = RunChild(TavroPath(), o);
    EXPECT_EQ(r.exitStatus, 0) << r.stderrText;
    const char* expected[] = {
        "baserom.gba refused: not a regular file",
        "tavro.ini (not a regular file); using the defaults and keeping the file",
        "tavro.sav is not a regular file; it is not used",
        "f.vlst is not a regular file",
    };
    for (const char* text : expected)
        EXPECT_NE(r.stderrText.find(text), std::string::npos) << text << "\n" << r.stderrText;
    EXPECT_NE(r.stderrText.find("ROM: " + dir.File("z.gba")), std::string::npos);
    // Still being a FIFO shows that no file was renamed over the name. For tavro.log this is the
    // only check, as no message about it is expected above.
    for (const char* name : fifos) EXPECT_TRUE(IsFifo(dir.File(name))) << name;
}

// Temporary files a kill left beside the program's own files are removed at
// the next start; a user's file of that shape, or a folder, is not.
TEST(HostileFiles, StaleTemporaryFilesAreRemovedAtStart) {
    TempDir dir;
    ASSERT_TRUE(SyntheticCart().WriteFile(dir.File("baserom.gba")));
    std::filesystem::create_directories(dir.File("states"));
    // A key file being made by a process that is gone (pid 2^22 + 1 is past
    // Linux's largest) is stale; one of a running process (this one) is not.
    const char* stale[] = {"tavro.ini.tmp", "tavro.sav.tmp", "tavro_bank3.sav.tmp", "states/slot3.vlst.tmp",
                           "state.key.4194305.tmp"};
    for (const char* name : stale) dir.Write(name, "half written");
    // The test waits in RunChild while the game runs, so this process id belongs to a live process
    // during the clean-up.
    const std::string live = "state.key." + std::to_string(getpid()) + ".tmp";
    dir.Write(live.c_str(), "being made");
    dir.Write("notes.tmp", "mine");
    std::filesystem::create_directories(dir.File("tavro_reledge.ini.tmp"));
    ChildOptions o = HeadlessGameOptions(dir.path);
    o.env["TAVRO_QUIT"] = "10";
    ChildResult r = RunChild(TavroPath(), o);
    EXPECT_EQ(r.exitStatus, 0) << r.stderrText;
    for (const char* name : stale) {
        EXPECT_FALSE(std::filesystem::exists(dir.File(name))) << name;
        EXPECT_NE(r.stderrText.find("Files: removed " + dir.File(name)), std::string::npos) << name;
    }
    EXPECT_EQ(dir.Read("notes.tmp"), "mine");
    EXPECT_EQ(dir.Read(live.c_str()), "being made");
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("tavro_reledge.ini.tmp")));
}

TEST(HostileFiles, RefusedDumpsSayWhichFileAndWhy) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, because none of the lambdas captures anything.
        void (*make)(const TempDir& dir);
        std::string message;
    } cases[] = {
        {"wrong size", [](const TempDir& d) { d.Write("baserom.gba", std::string(100, 'x')); },
         "baserom.gba: 100 bytes, not 32 MiB."},
        {"wrong code", [](const TempDir& d) { SyntheticCart("Q4XE").WriteFile(d.File("baserom.gba")); },
         "baserom.gba: game code \"Q4XE\" (the American version); only the European version (Q4XP) runs."},
        {"folder", [](const TempDir& d) { std::filesystem::create_directories(d.File("baserom.gba")); },
         "baserom.gba: not a regular file."},
        {"any *.gba", [](const TempDir& d) { d.Write("mine.gba", "x"); }, "mine.gba: 1 bytes, not 32 MiB."},
    };
    for (const Case& c : cases) {
        // A new folder for each case: a baserom.gba left by an earlier case would change which
        // file the "any *.gba" case reports.
        TempDir dir;
        c.make(dir);
        ChildOptions o = HeadlessGameOptions(dir.path);
        ChildResult r = RunChild(TavroPath(), o);
        EXPECT_EQ(r.exitStatus, 1) << c.name;
        // Each message begins with the file's name, so dir.File() turns it into the full path
        // followed by the reason: "mine.gba: 1 bytes, not 32 MiB." becomes the folder, a slash and
        // that text.
        const std::string lines[] = {
            "FATAL: No usable Velmark Lumens: Ledger of Echoes (Europe) ROM was found.\n\n",
            dir.File(c.message),
            "Looked for baserom.gba, roms/Q4XP.gba and *.gba in " + dir.path + "/.\n",
            "Place your cartridge dump (Q4XP, 32 MiB) in that data folder as \"baserom.gba\".",
        };
        for (const std::string& line : lines)
            EXPECT_NE(r.stderrText.find(line), std::string::npos) << c.name << ": " << line << "\n" << r.stderrText;
    }
}

}  // namespace
