#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include "launcher.h"
#include "olvane_fixture.h"
#include "versions.h"

namespace fs = std::filesystem;

namespace {

using Versions = OlvaneTest;

// These expected values are written out, while the other tests get their digests from Sha1Hex
// itself, so a wrong hash would cancel out there and show only here.
TEST_F(Versions, Sha1OfKnownInputs) {
    EXPECT_EQ(Sha1Hex({}), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    std::vector<uint8_t> abc = {'a', 'b', 'c'};
    EXPECT_EQ(Sha1Hex(abc), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST_F(Versions, InstallPutsTheDumpAtRomsQ4XP) {
    PutProgram(0);
    std::vector<uint8_t> dump = MakeDump("Q4XP");
    WriteBytes(root / "in.gba", dump);
    // The digest comes from the very dump being installed, so the install can say "verified" and
    // not just that size and game code were checked.
    sDigest[0] = Sha1Hex(dump);
    ASSERT_TRUE(InstallRom(root / "in.gba"));
    EXPECT_EQ(sNotice, "ROM installed and verified: Europe");
    EXPECT_FALSE(sNoticeError);
    EXPECT_TRUE(sState[0].verified);
    EXPECT_EQ(ReadBytes(root / "roms" / "Q4XP.gba"), dump);
    EXPECT_FALSE(fs::exists(root / "roms" / "Q4XP.gba.tmp"));
}

// What an install says, what the row then says, and whether PLAY is offered. Only the
// European program exists in this build.
TEST_F(Versions, InstallStatusAndPlay) {
    struct Case {
        const char* name;
        const char* code;
        const char* digest;  // "" none built in, "match", or a wrong one
        const char* notice;
        bool noticeError;
        VersionStatus status;
        const char* statusText;
        bool play;
    };
    const Case cases[] = {
        {"no digest compiled in", "Q4XP", "",
         "ROM installed: Europe (size and game code checked; this build has no SHA-1 digest to verify it against).",
         false, VersionStatus::kChecked, "Size and game code checked", true},
        {"matching digest", "Q4XP", "match", "ROM installed and verified: Europe", false, VersionStatus::kVerified,
         "Verified", true},
        {"wrong digest", "Q4XP", "0000000000000000000000000000000000000000",
         "The Europe ROM does not match the original dump (different SHA-1).", true, VersionStatus::kNoRom, "No ROM",
         false},
        {"American dump", "Q4XE", "",
         "ROM installed: USA, but this build cannot play that version (it has no game program for it).", true,
         VersionStatus::kNotPlayable, "Cannot be played with this build", false},
    };
    for (const Case& c : cases) {
        // The rows share one root. A dump left in roms by the matching row would still be there
        // when the wrong-digest row expects "No ROM".
        ResetLauncher(root);
        fs::remove_all(root / "roms");
        PutProgram(0);
        std::vector<uint8_t> dump = MakeDump(c.code);
        WriteBytes(root / "in.gba", dump);
        int v = VersionOfDump(dump);
        // "match" is a marker replaced by the dump's real hash; the other values go in as they
        // stand, "" meaning there is nothing to compare with.
        sDigest[v] = std::string(c.digest) == "match" ? Sha1Hex(dump) : c.digest;
        InstallRom(root / "in.gba");
        EXPECT_EQ(sNotice, c.notice) << c.name;
        EXPECT_EQ(sNoticeError, c.noticeError) << c.name;
        EXPECT_EQ(StatusOf(v), c.status) << c.name;
        EXPECT_STREQ(StatusText(StatusOf(v)), c.statusText) << c.name;
        EXPECT_EQ(PlayOffered(v), c.play) << c.name;
        // A fresh start sees the same.
        ScanInstall();
        EXPECT_EQ(StatusOf(v), c.status) << c.name << " after a scan";
    }
}

// Runs body in a child process, one that has given up root when asked (file modes hold for
// it), and returns the notice it posted.
std::string NoticeInChild(void (*body)(const fs::path&), const fs::path& root, bool dropRoot) {
    // The child has its own copy of sNotice after the fork, so the text must come back through a
    // pipe. The body is a plain function pointer: a lambda passed here cannot capture, and gets
    // its folder as the argument.
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    pid_t pid = fork();
    if (pid < 0) return "no child";
    if (pid == 0) {
        // The group goes first, because a process that has given up its root user may no longer
        // change its group. A failed drop exits with 2 and is reported as "child failed".
        if (dropRoot && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        body(root);
        ssize_t n = write(fds[1], sNotice.data(), sNotice.size());
        // _exit skips the exit handlers and the buffered output copied from the parent, which
        // would otherwise run or print twice. A short write exits with 3, so a cut notice is not
        // taken for a whole one.
        _exit(n == ssize_t(sNotice.size()) ? 0 : 3);
    }
    // The parent's write end must be closed before reading. While it stayed open, read would not
    // report the end of the data and the loop below would wait forever.
    close(fds[1]);
    std::string notice;
    char buf[256];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) notice.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? notice : "child failed";
}

// A refusal the install's rules word is that sentence for every cause (the size, the game
// code), with the cause on standard error; a file that is not there or cannot be read is told
// as such. Nothing is copied.
TEST_F(Versions, RefusedDumpsGetTheirSentenceAndCopyNothing) {
    enum Kind { kNone, kFile, kSparse, kFolder, kFifo, kNoRead };
    struct Case {
        const char* name;
        Kind kind;
        // In bytes: 32u << 20 is 33554432, so the "32 MiB + 1" row is logged as 33554433.
        size_t size;
        const char* code;
        bool flipByte;
        const char* notice;
        const char* logged;  // the cause, on standard error
    };
    const char* notRegular = "That file is not a regular file (it is a folder, a FIFO or a device).";
    const char* wrongSize = "That file is not a 32 MiB cartridge dump.";
    const char* otherGame = "This is not a Velmark Lumens: Ledger of Echoes ROM.";
    const Case cases[] = {
        {"missing", kNone, 0, "", false, "That file was not found.", "not found"},
        {"folder", kFolder, 0, "", false, notRegular, "not a regular file"},
        {"FIFO", kFifo, 0, "", false, notRegular, "not a regular file"},
        {"unreadable", kNoRead, 32u << 20, "Q4XP", false, "That file cannot be read (Permission denied).", ""},
        {"0 bytes", kFile, 0, "Q4XP", false, wrongSize, ": 0 bytes, not 32 MiB"},
        {"16 MiB", kFile, 16u << 20, "Q4XP", false, wrongSize, ": 16777216 bytes, not 32 MiB"},
        {"100 MiB", kSparse, 100u << 20, "Q4XP", false, wrongSize, ": 104857600 bytes, not 32 MiB"},
        {"32 MiB + 1", kFile, (32u << 20) + 1, "Q4XP", false, wrongSize, ": 33554433 bytes, not 32 MiB"},
        {"another game's code", kFile, 32u << 20, "BPEE", false, otherGame, "game code \"BPEE\""},
        {"unprintable code", kFile, 32u << 20, "Q4\x01\xFF", false, otherGame, "game code \"Q4??\""},
        {"one changed byte", kFile, 32u << 20, "Q4XP", true,
         "The Europe ROM does not match the original dump (different SHA-1).", "SHA-1"},
        {"one changed byte, USA", kFile, 32u << 20, "Q4XE", true,
         "The USA ROM does not match the original dump (different SHA-1).", "SHA-1"},
    };
    std::vector<uint8_t> good = MakeDump("Q4XP");
    // Both versions need a digest for the changed-byte rows. Without one, a dump of the right size
    // and game code is accepted unverified.
    sDigest[0] = Sha1Hex(good);
    sDigest[1] = Sha1Hex(MakeDump("Q4XE"));
    for (const Case& c : cases) {
        fs::path file = root / "in.gba";
        // remove_all, since the folder row leaves a directory with something in it, which a plain
        // remove would refuse.
        fs::remove_all(file);
        if (c.kind == kSparse) {
            WriteBytes(file, {});
            fs::resize_file(file, c.size);  // sparse: refused before it is read
        } else if (c.kind == kFolder) {
            fs::create_directories(file / "inside");
        } else if (c.kind == kFifo) {
            // Nothing writes to this FIFO, so a blocking open for reading would hang the test. The
            // refusal has to come from the file's type, before any such open.
            ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
        } else if (c.kind != kNone) {
            std::vector<uint8_t> dump = c.size == 0 ? std::vector<uint8_t>{} : MakeDump(c.code, c.size);
            // One bit at 1 MiB into the dump changes; size and game code stay right, so only the
            // hash can tell.
            if (c.flipByte) dump[0x100000] ^= 1;
            WriteBytes(file, dump);
        }
        // Neighbouring rows expect the same sentence (folder and FIFO, the four sizes), so a
        // notice left from the row before could pass for this one's.
        sNotice.clear();
        if (c.kind == kNoRead) {
            // Mode 0 does not stop root from reading, hence the child that drops it.
            chmod(file.c_str(), 0);
            EXPECT_EQ(NoticeInChild([](const fs::path& r) { InstallRom(r / "in.gba"); }, root, true), c.notice);
            chmod(file.c_str(), 0644);
            continue;  // the child's state is its own
        }
        testing::internal::CaptureStderr();
        EXPECT_FALSE(InstallRom(file)) << c.name;
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(sNotice, c.notice) << c.name;
        EXPECT_NE(log.find(file.string() + " not installed"), std::string::npos) << c.name << ": " << log;
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.name << ": " << log;
        EXPECT_TRUE(sNoticeError) << c.name;
        EXPECT_FALSE(fs::exists(root / "roms" / "Q4XP.gba")) << c.name;
        EXPECT_FALSE(fs::exists(root / "roms" / "Q4XE.gba")) << c.name;
        EXPECT_FALSE(fs::exists(root / "roms" / "Q4XP.gba.tmp")) << c.name;
        EXPECT_FALSE(sState[0].verified || sState[1].verified) << c.name;
    }
    // Goes further than the checks in the loop: no refused file may leave even an empty roms
    // folder behind.
    EXPECT_FALSE(fs::exists(root / "roms")) << "nothing was written";
}

// The same sentences in Spanish, every one the install's rules give, and the port's own
// words for a file that is not there.
TEST_F(Versions, SpanishNotices) {
    sSpanish = true;
    // One capture spans the whole test and its text is dropped at the end; only the notices matter
    // here.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(InstallRom(root / "nothing.gba"));
    // The two escapes are the UTF-8 bytes of an accented o. A hex escape takes in every hex digit
    // that follows, so it ends here only because a space comes next; a letter from a to f would
    // need a split literal.
    EXPECT_EQ(sNotice, "No se encontr\xC3\xB3 ese archivo.");
    // From here each install gets one step further than the last: wrong size, unknown game code,
    // wrong hash, no roms folder to write to, a blocked final name, then success.
    WriteBytes(root / "small.gba", MakeDump("Q4XP", 1024));
    EXPECT_FALSE(InstallRom(root / "small.gba"));
    EXPECT_EQ(sNotice, "Ese archivo no es un volcado de cartucho de 32 MiB.");
    WriteBytes(root / "other.gba", MakeDump("BPEE"));
    EXPECT_FALSE(InstallRom(root / "other.gba"));
    EXPECT_EQ(sNotice, "No es una ROM de Velmark Lumens: Ledger of Echoes.");
    std::vector<uint8_t> dump = MakeDump("Q4XJ");
    dump[5] ^= 0xFF;
    sDigest[2] = Sha1Hex(MakeDump("Q4XJ"));
    WriteBytes(root / "in.gba", dump);
    EXPECT_FALSE(InstallRom(root / "in.gba"));
    EXPECT_EQ(sNotice, "La ROM Jap\xC3\xB3n no coincide con el volcado original (SHA-1 distinto).");
    WriteBytes(root / "in.gba", MakeDump("Q4XJ"));
    WriteText(root / "roms", "a file where the folder should be");
    EXPECT_FALSE(InstallRom(root / "in.gba"));
    EXPECT_EQ(sNotice, "No se pudo escribir en la carpeta roms.");
    fs::remove(root / "roms");
    // The roms folder is usable now, so the temporary file can be written; the folder under the
    // dump's final name makes the last step fail, which has its own sentence.
    fs::create_directories(root / "roms" / "Q4XJ.gba" / "inside");
    EXPECT_FALSE(InstallRom(root / "in.gba"));
    EXPECT_EQ(sNotice, "No se pudo instalar la ROM.");
    fs::remove_all(root / "roms");
    // With no program for this version the notice would say that it cannot be played, as the
    // American row of InstallStatusAndPlay shows.
    PutProgram(2);
    EXPECT_TRUE(InstallRom(root / "in.gba"));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(sNotice, "ROM instalada y verificada: Jap\xC3\xB3n");
}

// Nothing here puts an American program in place, yet the install returns true: a missing program
// changes the notice, not the result.
TEST_F(Versions, InstallingTheAmericanDumpSelectsIt) {
    sSelected = 0;
    WriteBytes(root / "us.gba", MakeDump("Q4XE"));
    ASSERT_TRUE(InstallRom(root / "us.gba"));
    EXPECT_EQ(sSelected, 1);
    EXPECT_TRUE(sState[1].verified);
    EXPECT_TRUE(fs::exists(root / "roms" / "Q4XE.gba"));
}

TEST_F(Versions, InstallReplacesAnExistingDump) {
    fs::create_directories(root / "roms");
    WriteText(root / "roms" / "Q4XP.gba", "old");
    std::vector<uint8_t> dump = MakeDump("Q4XP");
    WriteBytes(root / "in.gba", dump);
    ASSERT_TRUE(InstallRom(root / "in.gba"));
    // The old file held 3 bytes, so the size alone shows that it was replaced.
    EXPECT_EQ(fs::file_size(root / "roms" / "Q4XP.gba"), dump.size());
}

// A write or rename that fails says so in the install's words, keeps the cause for the log,
// and removes the temporary file it made, but nothing else under that name.
TEST_F(Versions, FailedWritesAndTheirTemporaryFile) {
    enum Kind { kRomsIsAFile, kFileSizeLimit, kTmpIsAFolder, kUnwritableRoot, kDumpIsAFolder };
    struct Case {
        const char* name;
        Kind kind;
        const char* notice;
        bool tmpStays;  // something that is not this write's stays under the temporary name
    };
    const char* noWrite = "Could not write to the roms folder.";
    const Case cases[] = {
        {"roms is a file", kRomsIsAFile, noWrite, false},
        {"the disk takes 1 MiB", kFileSizeLimit, noWrite, false},
        {"a folder holds the temporary name", kTmpIsAFolder, noWrite, true},
        {"a data folder it may not write", kUnwritableRoot, noWrite, false},
        {"a folder holds the dump's name", kDumpIsAFolder, "Could not install the ROM.", false},
    };
    fs::path tmp = root / "roms" / "Q4XP.gba.tmp";
    for (const Case& c : cases) {
        ResetLauncher(root);
        fs::remove_all(root / "roms");
        WriteBytes(root / "in.gba", MakeDump("Q4XP"));
        std::string notice;
        testing::internal::CaptureStderr();
        switch (c.kind) {
            case kRomsIsAFile: WriteText(root / "roms", "a file where the folder should be"); break;
            // An empty folder, which a plain remove would delete. That it stays shows the cleanup
            // touches only a file the install made itself.
            case kTmpIsAFolder: fs::create_directories(tmp); break;
            case kDumpIsAFolder: fs::create_directories(root / "roms" / "Q4XP.gba" / "inside"); break;
            case kFileSizeLimit:
                notice = NoticeInChild(
                    [](const fs::path& r) {
                        // By default this signal kills a process that writes past its file size
                        // limit. Ignored, the write fails with an error that the install can
                        // report.
                        signal(SIGXFSZ, SIG_IGN);
                        // The limit is 1048576 bytes, so the 32 MiB dump fails partway and leaves
                        // a partial temporary file to clean up. It is set in the child because it
                        // would hold for every later write of the process.
                        rlimit limit = {1u << 20, 1u << 20};
                        if (setrlimit(RLIMIT_FSIZE, &limit) == 0) InstallRom(r / "in.gba");
                    },
                    root, false);
                break;
            case kUnwritableRoot:
                chmod(root.c_str(), 0555);
                notice = NoticeInChild([](const fs::path& r) { InstallRom(r / "in.gba"); }, root, true);
                // The next row writes in.gba into root again, so its mode must be restored first.
                chmod(root.c_str(), 0755);
                break;
        }
        // The kinds run in this process have no notice yet. For the child kinds sNoticeError and
        // sState changed only in the child, so there is nothing to check here.
        if (notice.empty()) {
            EXPECT_FALSE(InstallRom(root / "in.gba")) << c.name;
            notice = sNotice;
            EXPECT_TRUE(sNoticeError) << c.name;
            EXPECT_FALSE(sState[0].verified) << c.name;
        }
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(notice, c.notice) << c.name;
        EXPECT_EQ(fs::exists(tmp), c.tmpStays) << c.name;
        // Asks for a regular file and not just for existence, because kDumpIsAFolder leaves a
        // folder under this name.
        EXPECT_FALSE(fs::is_regular_file(root / "roms" / "Q4XP.gba")) << c.name;
        // These are the system's own error texts. The other kinds give "", which is found in any
        // log, so their cause is not pinned down.
        const char* cause = c.kind == kRomsIsAFile     ? "Not a directory"
                            : c.kind == kDumpIsAFolder ? "Is a directory"
                                                       : "";
        EXPECT_NE(log.find(cause), std::string::npos) << c.name << ": " << log;
    }
}

TEST_F(Versions, ScanVerifiesInstalledDumps) {
    fs::create_directories(root / "roms");
    std::vector<uint8_t> eu = MakeDump("Q4XP");
    WriteBytes(root / "roms" / "Q4XP.gba", eu);
    WriteBytes(root / "roms" / "Q4XE.gba", MakeDump("Q4XP"));  // wrong code for its name
    // Right game code for its name, but 1024 bytes long instead of 32 MiB.
    WriteBytes(root / "roms" / "Q4XJ.gba", MakeDump("Q4XJ", 1024));
    ScanInstall();
    EXPECT_TRUE(sState[0].verified);
    EXPECT_FALSE(sState[1].verified);
    EXPECT_FALSE(sState[2].verified);
    sDigest[0] = std::string(40, '0');
    // The file on disk has not changed, only the digest. The scan must judge it anew and not keep
    // the earlier verdict, here and again when the right digest returns.
    ScanInstall();
    EXPECT_FALSE(sState[0].verified);
    sDigest[0] = Sha1Hex(eu);
    ScanInstall();
    EXPECT_TRUE(sState[0].verified);
}

// Programs are added from the lowest priority up, so each later one has to win over those already
// there: the sibling pc folder, then beside the launcher, then its bin folder. The files are
// empty, as only their presence counts.
TEST_F(Versions, ProgramSearchOrder) {
    fs::path launcher = root / "launcher";
    fs::create_directories(launcher / "bin");
    fs::create_directories(root / "pc");
    fs::create_directories(root / "pc-us");
    // The launcher's root moves one level down so that pc and pc-us are its siblings.
    sRoot = launcher;
    WriteText(root / "pc" / "tavro", "");
    ScanInstall();
    EXPECT_EQ(sState[0].exePath, root / "pc" / "tavro");
    EXPECT_EQ(sState[1].exePath, launcher / "tavro_us");  // missing: the path beside the launcher
    WriteText(launcher / "tavro", "");
    ScanInstall();
    EXPECT_EQ(sState[0].exePath, launcher / "tavro");
    WriteText(launcher / "bin" / "tavro", "");
    ScanInstall();
    EXPECT_EQ(sState[0].exePath, launcher / "bin" / "tavro");
    // In the sibling folder the American program has the plain name, since the folder tells the
    // version; beside the launcher or in bin the name carries a suffix.
    WriteText(root / "pc-us" / "tavro", "");
    WriteText(launcher / "bin" / "tavro_jp", "");
    ScanInstall();
    EXPECT_EQ(sState[1].exePath, root / "pc-us" / "tavro");
    EXPECT_EQ(sState[2].exePath, launcher / "bin" / "tavro_jp");
}

TEST_F(Versions, ReadFileRefusesEmptyAndOversized) {
    std::vector<uint8_t> bytes;
    WriteBytes(root / "empty", {});
    EXPECT_FALSE(ReadFile(root / "empty", bytes));
    WriteBytes(root / "ten", std::vector<uint8_t>(10, 1));
    EXPECT_TRUE(ReadFile(root / "ten", bytes));
    EXPECT_EQ(bytes.size(), 10u);
    // The third argument is the largest size accepted: 10 bytes against 9 is refused. The vector
    // still holds the 10 bytes of the read before, and a refusal must empty it.
    EXPECT_FALSE(ReadFile(root / "ten", bytes, 9));
    EXPECT_TRUE(bytes.empty());
}

}  // namespace
