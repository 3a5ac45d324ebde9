/*
 * Checks how save memory moves between the files in the data folder and the array behind
 * SramBase(). The tests load an image, change bytes in the array, then sync or switch banks and
 * inspect both sides. The array and gPortConfig are shared by the whole process, so a load has to
 * come before a test relies on the array's contents.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "gba/memory.h"
#include "port/config.h"
#include "port/sram.h"
#include "temp_dir.h"

namespace {

// Resetting on both sides keeps a saveBank set by one test out of the next; the last test counts
// on starting in bank 1.
struct SramTest : testing::Test {
    TempDir dir;
    void SetUp() override {
        PortConfigSetDataPath(dir.path.c_str());
        PortConfigReset();
    }
    void TearDown() override { PortConfigReset(); }
};

bool AllFF(size_t from) {
    for (size_t i = from; i < SRAM_SIZE; i++)
        if (SramBase()[i] != 0xFF) return false;
    return true;
}

TEST_F(SramTest, MissingFileReadsErased) {
    // Zeros first, so the 0xFF bytes can only come from the load.
    memset(SramBase(), 0, SRAM_SIZE);
    PortSramLoad();
    EXPECT_TRUE(AllFF(0));
    PortSramSyncIfDirty();  // nothing changed: nothing written
    EXPECT_FALSE(dir.Exists("tavro.sav"));
}

TEST_F(SramTest, ShortFileFillsTheStart) {
    dir.Write("tavro.sav", std::string(1000, '\x11'));
    PortSramLoad();
    EXPECT_EQ(SramBase()[0], 0x11);
    EXPECT_EQ(SramBase()[999], 0x11);
    EXPECT_TRUE(AllFF(1000));
}

TEST_F(SramTest, BankFileNames) {
    // Bank 1 has no suffix, and numbers out of range clamp: 0 acts as 1, 9 as 5.
    const std::pair<int, const char*> cases[] = {{0, "tavro.sav"}, {1, "tavro.sav"}, {2, "tavro_bank2.sav"},
                                                 {5, "tavro_bank5.sav"}, {9, "tavro_bank5.sav"}};
    for (auto& [bank, name] : cases) {
        gPortConfig.saveBank = bank;
        PortSramLoad();
        EXPECT_STREQ(PortSaveName(), name) << bank;
    }
}

TEST_F(SramTest, WritesOnlyWhenChanged) {
    PortSramLoad();
    SramBase()[5] = 0x22;
    PortSramSyncIfDirty();
    std::string image = dir.Read("tavro.sav");
    ASSERT_EQ(image.size(), SRAM_SIZE);
    EXPECT_EQ(uint8_t(image[5]), 0x22);
    EXPECT_FALSE(dir.Exists("tavro.sav.tmp"));

    // An unchanged image is not rewritten: the old file's inode stays.
    struct stat before, after;
    ASSERT_EQ(stat(dir.File("tavro.sav").c_str(), &before), 0);
    PortSramSyncIfDirty();
    ASSERT_EQ(stat(dir.File("tavro.sav").c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST_F(SramTest, FailedWriteStaysDirtyAndRetries) {
    PortSramLoad();
    SramBase()[0] = 1;
    chmod(dir.path.c_str(), 0500);
    bool canWrite = access(dir.path.c_str(), W_OK) == 0;  // root ignores the mode
    PortSramSyncIfDirty();
    if (!canWrite) {
        EXPECT_FALSE(dir.Exists("tavro.sav"));
    }
    chmod(dir.path.c_str(), 0700);
    // No byte changed since the failed attempt, so only a kept dirty state makes this call write.
    // As root, the first call already wrote the file.
    PortSramSyncIfDirty();
    ASSERT_TRUE(dir.Exists("tavro.sav"));
    EXPECT_EQ(dir.Read("tavro.sav")[0], 1);
}

TEST_F(SramTest, BankSwitchWritesTheOldBankFirst) {
    dir.Write("tavro_bank2.sav", std::string(16, '\x33'));
    PortSramLoad();
    SramBase()[0] = 0x44;
    // This only requests the bank; the switch below must still save 0x44 under the old name.
    gPortConfig.saveBank = 2;
    PortSramSwitchBank();
    EXPECT_EQ(PortSramBank(), 2);
    EXPECT_EQ(uint8_t(dir.Read("tavro.sav")[0]), 0x44);
    EXPECT_EQ(SramBase()[0], 0x33);
    EXPECT_TRUE(AllFF(16));
}

TEST_F(SramTest, BankSwitchKeepsUnsavedGameWhenTheWriteFails) {
    PortSramLoad();
    SramBase()[0] = 0x55;
    // A folder where the save file should be makes the rename fail, even for root.
    std::filesystem::create_directories(dir.File("tavro.sav/x"));
    gPortConfig.saveBank = 3;
    PortSramSwitchBank();
    // The switch is abandoned as a whole: loaded bank, setting and bytes all stay with bank 1.
    EXPECT_EQ(PortSramBank(), 1);
    EXPECT_EQ(gPortConfig.saveBank, 1);
    EXPECT_EQ(SramBase()[0], 0x55);
    EXPECT_FALSE(dir.Exists("tavro.sav.tmp"));
}

}  // namespace
