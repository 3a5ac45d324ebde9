// The launcher on hostile files: FIFOs where dumps, saves and settings are
// expected, an unreadable settings file, and an import without a backup.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "launcher.h"
#include "olvane_fixture.h"
#include "saves.h"
#include "settings.h"
#include "versions.h"

namespace fs = std::filesystem;

namespace {

using HostileFiles = OlvaneTest;

bool IsFifo(const fs::path& p) {
    std::error_code ec;
    return fs::is_fifo(p, ec);
}

// None of these may block: a FIFO without a writer is refused as it is found.
TEST_F(HostileFiles, FifosAreRefusedWithoutBlocking) {
    fs::create_directories(root / "roms");
    ASSERT_EQ(mkfifo((root / "roms" / "Q4XP.gba").c_str(), 0644), 0);
    ASSERT_EQ(mkfifo((root / "dump.gba").c_str(), 0644), 0);
    ASSERT_EQ(mkfifo((root / "in.sav").c_str(), 0644), 0);

    ScanInstall();
    EXPECT_FALSE(sState[0].verified);

    EXPECT_FALSE(InstallRom(root / "dump.gba"));
    EXPECT_EQ(sNotice, "That file is not a regular file (it is a folder, a FIFO or a device).");
    EXPECT_TRUE(IsFifo(root / "roms" / "Q4XP.gba"));

    EXPECT_FALSE(ImportSave(0, root / "in.sav"));
    EXPECT_EQ(sNotice, "Could not read the file.");
    EXPECT_FALSE(fs::exists(root / "tavro.sav"));
}

// A settings file that is there but cannot be read keeps the user's values:
// the launcher shows the defaults and says so instead of writing over it.
TEST_F(HostileFiles, UnreadableSettingsFileIsNotWrittenOver) {
    ASSERT_EQ(mkfifo((root / "tavro.ini").c_str(), 0644), 0);
    LoadIni();
    EXPECT_EQ(Ini("view_mode"), 4);
    Ini("view_mode") = 1;
    sNotice.clear();
    EXPECT_FALSE(SaveIni());
    EXPECT_EQ(sNotice, "The settings file tavro.ini could not be read; it was left unchanged.");
    EXPECT_TRUE(sNoticeError);
    EXPECT_TRUE(IsFifo(root / "tavro.ini"));

    // Readable again (here: gone), the next load lets the launcher write it.
    fs::remove(root / "tavro.ini");
    LoadIni();
    EXPECT_TRUE(SaveIni());
    EXPECT_EQ(ReadText(root / "tavro.ini").rfind(kIniHeader, 0), 0u);
}

TEST_F(HostileFiles, ImportWithoutABackupImportsNothing) {
    std::vector<uint8_t> existing(kSaveImageSize, 0x77);
    WriteBytes(root / "tavro.sav", existing);
    WriteText(root / "backups", "a file where the folder should be");
    WriteBytes(root / "in.sav", MakeSaveImage('3'));
    EXPECT_FALSE(ImportSave(0, root / "in.sav"));
    EXPECT_EQ(sNotice, "Could not back up the current save; nothing was imported.");
    EXPECT_TRUE(sNoticeError);
    EXPECT_EQ(ReadBytes(root / "tavro.sav"), existing);
}

// Writes go through a temporary file; a stale FIFO of that name does not block them.
TEST_F(HostileFiles, StaleTemporaryFifoDoesNotBlockAWrite) {
    ASSERT_EQ(mkfifo((root / "olvane.ini.tmp").c_str(), 0644), 0);
    EXPECT_TRUE(SaveLauncherState());
    EXPECT_EQ(ReadText(root / "olvane.ini").rfind("version=eu\n", 0), 0u);
    EXPECT_FALSE(fs::exists(root / "olvane.ini.tmp"));
}

}  // namespace
