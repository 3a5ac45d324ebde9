#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "gba/memory.h"
#include "port/config.h"
#include "port/sram.h"
#include "system/files.h"
#include "temp_dir.h"
#include "ui/ui.h"

namespace {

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
    const std::pair<int, const char*> cases[] = {
        {0, "tavro.sav"}, {1, "tavro.sav"}, {2, "tavro_bank2.sav"}, {5, "tavro_bank5.sav"}, {9, "tavro_bank5.sav"}};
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
    // A folder where the temporary file goes stops the write, even for root.
    std::filesystem::create_directory(dir.File("tavro.sav.tmp"));
    PortSramSyncIfDirty();
    EXPECT_FALSE(dir.Exists("tavro.sav"));
    std::filesystem::remove(dir.File("tavro.sav.tmp"));
    PortSramSyncIfDirty();
    ASSERT_TRUE(dir.Exists("tavro.sav"));
    EXPECT_EQ(dir.Read("tavro.sav")[0], 1);
}

TEST_F(SramTest, BankSwitchWritesTheOldBankFirst) {
    dir.Write("tavro_bank2.sav", std::string(16, '\x33'));
    PortSramLoad();
    SramBase()[0] = 0x44;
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
    EXPECT_EQ(PortSramBank(), 1);
    EXPECT_EQ(gPortConfig.saveBank, 1);
    EXPECT_EQ(SramBase()[0], 0x55);
    EXPECT_FALSE(dir.Exists("tavro.sav.tmp"));
}

// A save that cannot be written holds its notice once for each image of the
// game's (not at every retry), and again at the quit; the first write that
// succeeds takes it away. Memory is unwritten until then.
TEST_F(SramTest, UnwrittenSaveIsToldOnScreen) {
    const std::string told = "tavro.sav could not be saved: a folder named tavro.sav is in its place";
    auto shown = [] { return std::string(PortUiUnsavedText(PORT_UI_UNSAVED_BATTERY)); };
    PortSramLoad();
    EXPECT_EQ(PortSramUnwritten(), 0);
    SramBase()[0] = 1;
    EXPECT_EQ(PortSramUnwritten(), 1) << "changed, not yet written";
    std::filesystem::create_directories(dir.File("tavro.sav/x"));  // the rename fails, even for root
    EXPECT_EQ(PortSramSyncIfDirty(), 0);
    EXPECT_EQ(shown(), told);
    EXPECT_EQ(PortSramUnwritten(), 1);
    PortUiUnsavedDismiss();  // a key
    EXPECT_EQ(PortSramSyncIfDirty(), 0);
    EXPECT_EQ(shown(), "") << "a retry of the same image is not told again";
    SramBase()[1] = 2;
    EXPECT_EQ(PortSramSyncIfDirty(), 0);
    EXPECT_EQ(shown(), told) << "the game saved again";
    PortUiUnsavedDismiss();
    EXPECT_EQ(PortSramQuitSync(), 0);
    EXPECT_EQ(shown(), told) << "at the quit";

    std::filesystem::remove_all(dir.File("tavro.sav"));
    EXPECT_EQ(PortSramSyncIfDirty(), 1);
    EXPECT_EQ(shown(), "") << "written at last";
    EXPECT_EQ(PortSramUnwritten(), 0);
    EXPECT_EQ(dir.Read("tavro.sav").substr(0, 2), std::string("\x01\x02"));
    EXPECT_EQ(PortSramQuitSync(), 1);
    EXPECT_EQ(shown(), "");
}

// A 64 KiB image holding one intact 64-byte record at offset 16.
std::string ImageWithRecord() {
    std::string image(SRAM_SIZE, '\xFF');
    std::string record = "TAVRO_BACKUP_VER00000013";
    record.resize(64, '\0');
    uint32_t sum = 0;
    for (size_t i = 0; i < 64; i += 2) sum += uint8_t(record[i]) | uint8_t(record[i + 1]) << 8;
    sum = (sum & 0xFFFF) + (sum >> 16);
    sum = (sum & 0xFFFF) + (sum >> 16);
    uint16_t check = uint16_t(~sum);
    record[24] = char(check);
    record[25] = char(check >> 8);
    image.replace(16, 64, record);
    return image;
}

// A file the game does not recognise is copied aside once, before the first
// write over it, and the log says what was found and where the copy went.
TEST_F(SramTest, UnrecognisedFileIsCopiedAsideOnce) {
    struct Case {
        const char* name;
        std::string contents;
        bool kept;
    } cases[] = {
        {"foreign 64 KiB", std::string(SRAM_SIZE, '\x5A'), true},
        {"larger than 64 KiB", ImageWithRecord() + std::string(5000, 'x'), true},
        {"short", std::string(1000, '\x11'), true},
        {"damaged record", ImageWithRecord().replace(30, 1, "!"), true},
        {"intact record", ImageWithRecord(), false},
        {"erased", std::string(SRAM_SIZE, '\xFF'), false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir.File("tavro.sav.unrecognised"));
        dir.Write("tavro.sav", c.contents);
        testing::internal::CaptureStderr();
        PortSramLoad();
        SramBase()[100] ^= 1;
        PortSramSyncIfDirty();
        SramBase()[100] ^= 1;
        PortSramSyncIfDirty();  // a second write makes no second copy
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(dir.Read("tavro.sav").size(), SRAM_SIZE) << c.name;
        EXPECT_EQ(dir.Exists("tavro.sav.unrecognised"), c.kept) << c.name;
        EXPECT_FALSE(dir.Exists("tavro.sav.unrecognised-2")) << c.name;
        if (!c.kept) continue;
        EXPECT_TRUE(dir.Read("tavro.sav.unrecognised") == c.contents) << c.name;
        EXPECT_NE(log.find("it is copied aside before the first save"), std::string::npos) << c.name << log;
        EXPECT_NE(log.find("copied to " + dir.File("tavro.sav.unrecognised")), std::string::npos) << c.name << log;
    }
    // An earlier copy is never replaced: the next free name is taken.
    dir.Write("tavro.sav.unrecognised", "earlier");
    dir.Write("tavro.sav", "x");
    PortSramLoad();
    SramBase()[0] = 0;
    PortSramSyncIfDirty();
    EXPECT_EQ(dir.Read("tavro.sav.unrecognised-2"), "x");
    EXPECT_EQ(dir.Read("tavro.sav.unrecognised"), "earlier");
}

// A FIFO or folder named like the save is neither read (no blocking) nor
// written over.
TEST_F(SramTest, SpecialFileIsNotUsedNorReplaced) {
    ASSERT_EQ(mkfifo(dir.File("tavro.sav").c_str(), 0644), 0);
    PortSramLoad();
    EXPECT_TRUE(AllFF(0));
    SramBase()[0] = 1;
    PortSramSyncIfDirty();
    struct stat st;
    ASSERT_EQ(stat(dir.File("tavro.sav").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_FALSE(dir.Exists("tavro.sav.tmp"));
}

// Each way a write can fail is told in plain words, and what is on disk
// stays as it was.
TEST_F(SramTest, FailedWritesAreToldInPlainWords) {
    const std::string old = ImageWithRecord();
    auto folderAt = [&](const char* name) {
        return [&, name] { std::filesystem::create_directories(dir.File(name) + "/x"); };
    };
    auto nothing = [] {};
    struct Case {
        const char* name;
        std::function<void()> beforeLoad, afterLoad;
        bool oldSave;  // a save image at the name before the load
        const char* why;
    } cases[] = {
        {"a folder at the save's name, found at load", folderAt("tavro.sav"), nothing, false,
         "a folder named tavro.sav is in its place"},
        {"a folder at the save's name, made later", nothing, folderAt("tavro.sav"), false,
         "a folder named tavro.sav is in its place"},
        {"a folder at the temporary name", folderAt("tavro.sav.tmp"), nothing, true,
         "a folder named tavro.sav.tmp is in the way"},
        {"a FIFO at the save's name", [&] { ASSERT_EQ(mkfifo(dir.File("tavro.sav").c_str(), 0644), 0); }, nothing,
         false, "something other than a file is in its place"},
        {"the data folder removed while the game runs", nothing, [&] { std::filesystem::remove_all(dir.path); }, true,
         "its folder is no longer there"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir.path);
        std::filesystem::create_directories(dir.path);
        if (c.oldSave) dir.Write("tavro.sav", old);
        c.beforeLoad();
        PortSramLoad();
        c.afterLoad();
        SramBase()[200] ^= 1;
        EXPECT_EQ(PortSramSyncIfDirty(), 0);
        EXPECT_EQ(std::string(PortUiUnsavedText(PORT_UI_UNSAVED_BATTERY)),
                  std::string("tavro.sav could not be saved: ") + c.why);
        EXPECT_FALSE(dir.Exists("tavro.sav.tmp") && !std::filesystem::is_directory(dir.File("tavro.sav.tmp")));
        if (c.oldSave && std::filesystem::exists(dir.path)) {
            EXPECT_TRUE(dir.Read("tavro.sav") == old);
        }
    }
    std::filesystem::create_directories(dir.path);
    // The kinds only the system gives, a file kept unread, and the system's
    // own words for the rest.
    const std::string save = dir.File("tavro.sav");
    EXPECT_EQ(PortFileWriteFailText(save, ENOSPC), "the disk is full");
    EXPECT_EQ(PortFileWriteFailText(save, EROFS), "its folder is on a read-only disk");
    EXPECT_EQ(PortFileWriteFailText(save, EACCES), "no permission to write in its folder");
    EXPECT_EQ(PortFileWriteFailText(save, EIO), strerror(EIO));
    EXPECT_EQ(PortFileWriteFailText(dir.File("gone.sav"), EEXIST), strerror(EEXIST)) << "nothing in the way";
    PortFileCheck unread;
    unread.status = PORT_FILE_UNREADABLE;
    unread.error = EACCES;
    EXPECT_EQ(PortFileKeptText(save, unread), "no permission to read the file there, so it is kept");
    unread.error = EIO;
    EXPECT_EQ(PortFileKeptText(save, unread), "the file there could not be read, so it is kept");
}

// A file kept from the load is left alone while it is there; once nothing
// is at the name, the next try writes the game's save and the notice goes.
TEST_F(SramTest, KeptFileIsWrittenOnceItsPlaceIsClear) {
    const char* const kinds[] = {"folder", "fifo"};
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        std::filesystem::remove_all(dir.File("tavro.sav"));
        if (std::string(kind) == "folder")
            std::filesystem::create_directories(dir.File("tavro.sav") + "/x");
        else
            ASSERT_EQ(mkfifo(dir.File("tavro.sav").c_str(), 0644), 0);
        PortSramLoad();
        SramBase()[300] = 0x42;
        EXPECT_EQ(PortSramSyncIfDirty(), 0);
        EXPECT_EQ(PortSramSyncIfDirty(), 0) << "a retry while it is there";
        EXPECT_NE(PortUiUnsavedText(PORT_UI_UNSAVED_BATTERY)[0], 0);
        std::filesystem::remove_all(dir.File("tavro.sav"));
        EXPECT_EQ(PortSramSyncIfDirty(), 1);
        EXPECT_EQ(PortUiUnsavedText(PORT_UI_UNSAVED_BATTERY)[0], 0) << "the notice is gone";
        const std::string file = dir.Read("tavro.sav");
        ASSERT_EQ(file.size(), size_t(SRAM_SIZE));
        EXPECT_EQ(file[300], 0x42);
        EXPECT_EQ(PortSramQuitSync(), 1);
    }
}

// A write that first fails at the quit is not called a retry: none follows.
TEST_F(SramTest, FailedWriteAtTheQuitIsNoRetry) {
    std::filesystem::create_directories(dir.File("tavro.sav") + "/x");
    PortSramLoad();
    SramBase()[10] = 1;
    testing::internal::CaptureStderr();
    EXPECT_EQ(PortSramQuitSync(), 0);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Save: could not write tavro.sav (a folder named tavro.sav is in its place)\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("retrying"), std::string::npos) << log;
    EXPECT_NE(log.find("Save: quitting with tavro.sav unwritten"), std::string::npos) << log;
}

}  // namespace
