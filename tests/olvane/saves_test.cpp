/*
 * Imports synthetic saves through ImportSave and checks the notice, the written file and the
 * backups folder. MakeSaveImage supplies eight sealed records; a test damages, shortens or wraps
 * them, writes them as an input file and imports that. A file with at least one intact record is
 * accepted, and the notice tells how many were. An existing save is backed up before it is
 * replaced, and a refused file must leave both the save and the backups folder as they were.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "launcher.h"
#include "olvane_fixture.h"
#include "saves.h"
#include "settings.h"

namespace fs = std::filesystem;

namespace {

using Saves = OlvaneTest;

// A missing backups folder gives an empty list, because the error code turns the failure into an
// iterator at its end.
std::vector<fs::path> Backups(const fs::path& root) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(root / "backups", ec)) out.push_back(e.path().filename());
    return out;
}

// Every fixture record is intact and carries the expected version digits.
void ExpectRecords(const std::vector<uint8_t>& image, char digit, bool flagsCleared) {
    // The size must be right before the records are read. A failed ASSERT leaves this helper but
    // not the test that called it.
    ASSERT_EQ(image.size(), kSaveImageSize);
    for (size_t r = 0; r < std::size(kFixtureRecordOffsets); ++r) {
        const uint8_t* rec = image.data() + kFixtureRecordOffsets[r];
        size_t size = kFixtureRecordSizes[r];
        EXPECT_EQ(std::memcmp(rec, kSavePrefix, kSavePrefixSize), 0) << "record " << r;
        EXPECT_EQ(rec[22], '1') << "record " << r;
        EXPECT_EQ(rec[23], digit) << "record " << r;
        EXPECT_TRUE(SaveRecordIntact(rec, size)) << "record " << r;
        // Only the 64-byte header records hold the flags and the language. Conversion may clear
        // the flags but must leave the language alone.
        if (size == 64) {
            EXPECT_EQ(rec[28], flagsCleared ? 0 : 0x07) << "record " << r;
            EXPECT_EQ(rec[29], flagsCleared ? 0 : 0x03) << "record " << r;
            EXPECT_EQ(rec[30], 2) << "record " << r;  // the language stays
        }
    }
}

TEST_F(Saves, PathsByVersionAndBank) {
    // Banks are held to 1 to 5: 9 becomes 5, while 0 and -3 become 1. Bank 1 adds nothing to the
    // name, and the region stands before the bank.
    struct Case {
        int version, bank;
        const char* name;
    } cases[] = {{0, 1, "tavro.sav"},    {0, 3, "tavro_bank3.sav"}, {1, 2, "tavro_us_bank2.sav"},
                 {2, 1, "tavro_jp.sav"}, {0, 9, "tavro_bank5.sav"}, {1, 0, "tavro_us.sav"},
                 {2, -3, "tavro_jp.sav"}};
    for (const Case& c : cases) {
        Ini("save_bank") = c.bank;
        EXPECT_EQ(SavePath(c.version), root / c.name) << c.version << " bank " << c.bank;
    }
}

TEST_F(Saves, ChecksumRule) {
    std::vector<uint8_t> rec(64, 0);
    SaveRecordSeal(rec.data(), rec.size());
    EXPECT_TRUE(SaveRecordIntact(rec.data(), rec.size()));
    rec[40] = 1;
    EXPECT_FALSE(SaveRecordIntact(rec.data(), rec.size()));
    // The seal must work at both extremes, with bytes of 0x00 and of 0xFF; 3860 is the size of the
    // larger records.
    std::vector<uint8_t> ff(3860, 0xFF);
    SaveRecordSeal(ff.data(), ff.size());
    EXPECT_TRUE(SaveRecordIntact(ff.data(), ff.size()));
}

TEST_F(Saves, RawSaveOfTheSameVersion) {
    WriteBytes(root / "in.sav", MakeSaveImage('3'));
    ASSERT_TRUE(ImportSave(0, root / "in.sav"));
    EXPECT_EQ(sNotice, "Save imported into tavro.sav (8 blocks)");
    EXPECT_FALSE(sNoticeError);
    std::vector<uint8_t> image = ReadBytes(root / "tavro.sav");
    ExpectRecords(image, '3', false);
    // For the same version the import is exact to the byte, not just record by record.
    EXPECT_EQ(image, MakeSaveImage('3'));
    EXPECT_TRUE(Backups(root).empty());  // there was no save to back up
}

TEST_F(Saves, ContainerHeaderIsDropped) {
    // The 64 extra bytes put the first signature at 80. It belongs at 16, so the importer drops 80
    // - 16 = 64 bytes.
    std::vector<uint8_t> file(64, 0xAB);
    std::vector<uint8_t> save = MakeSaveImage('3');
    file.insert(file.end(), save.begin(), save.end());
    WriteBytes(root / "in.gsv", file);
    ASSERT_TRUE(ImportSave(0, root / "in.gsv"));
    EXPECT_EQ(sNotice, "Save imported into tavro.sav (8 blocks)");
    EXPECT_EQ(ReadBytes(root / "tavro.sav"), save);
}

TEST_F(Saves, EuropeanSaveIntoTheAmericanVersion) {
    // The old save has its own fill value, so the backup can be recognised as the old file and not
    // the new one.
    WriteBytes(root / "tavro_us.sav", std::vector<uint8_t>(kSaveImageSize, 0x11));
    WriteBytes(root / "in.sav", MakeSaveImage('3'));
    ASSERT_TRUE(ImportSave(1, root / "in.sav"));
    EXPECT_EQ(sNotice, "Save imported into tavro_us.sav (8 blocks), converted from another region");
    // Going from digit 3 to 2 clears the story flags. The opposite direction, tested below, keeps
    // them.
    ExpectRecords(ReadBytes(root / "tavro_us.sav"), '2', true);
    std::vector<fs::path> backups = Backups(root);
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(backups[0].string().rfind("tavro_us-", 0), 0u);
    EXPECT_EQ(ReadBytes(root / "backups" / backups[0]), std::vector<uint8_t>(kSaveImageSize, 0x11));
}

TEST_F(Saves, JapaneseSaveIntoTheEuropeanVersion) {
    WriteBytes(root / "in.srm", MakeSaveImage('2'));
    ASSERT_TRUE(ImportSave(0, root / "in.srm"));
    EXPECT_EQ(sNotice, "Save imported into tavro.sav (8 blocks), converted from another region");
    ExpectRecords(ReadBytes(root / "tavro.sav"), '3', false);
}

// Both versions use digit 2, so the records need no rewriting and the notice mentions no other
// region.
TEST_F(Saves, AmericanSaveIntoTheJapaneseVersionIsNotAConversion) {
    WriteBytes(root / "in.sav", MakeSaveImage('2'));
    ASSERT_TRUE(ImportSave(2, root / "in.sav"));
    EXPECT_EQ(sNotice, "Save imported into tavro_jp.sav (8 blocks)");
}

TEST_F(Saves, BrokenBlocksStayAsTheyWere) {
    std::vector<uint8_t> save = MakeSaveImage('3');
    // This hits the first system record; its partner at 4004 stays intact. Seven records are
    // counted and converted, and the damaged one keeps its old digit 3.
    save[144 + 100] ^= 0x40;  // the system record no longer checks out
    WriteBytes(root / "in.sav", save);
    ASSERT_TRUE(ImportSave(1, root / "in.sav"));
    EXPECT_EQ(sNotice, "Save imported into tavro_us.sav (7 blocks), converted from another region");
    std::vector<uint8_t> image = ReadBytes(root / "tavro_us.sav");
    EXPECT_EQ(image[144 + 23], '3');
    EXPECT_EQ(image[4004 + 23], '2');
}

TEST_F(Saves, BankThreeWritesItsOwnFileAndBackup) {
    Ini("save_bank") = 3;
    // These 100 bytes are no valid save, but they are backed up all the same.
    WriteBytes(root / "tavro_bank3.sav", std::vector<uint8_t>(100, 1));
    WriteBytes(root / "in.sav", MakeSaveImage('3'));
    ASSERT_TRUE(ImportSave(0, root / "in.sav"));
    EXPECT_EQ(sNotice, "Save imported into tavro_bank3.sav (8 blocks)");
    std::vector<fs::path> backups = Backups(root);
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(backups[0].string().rfind("tavro_bank3-", 0), 0u);
    EXPECT_EQ(backups[0].extension(), ".sav");
    // The time in the name varies, so only its length is compared, using a sample of the same
    // shape.
    EXPECT_EQ(backups[0].string().size(), std::string("tavro_bank3-20250101-120000.sav").size());
}

struct RefusedCase {
    const char* name;
    std::vector<uint8_t> file;
    const char* notice;
};

TEST_F(Saves, RefusedFiles) {
    const char* noSave = "The file holds no Ledger of Echoes save.";
    std::vector<uint8_t> early = MakeSaveImage('3');
    // The first signature decides: now at 8, it leaves no room for the 16 bytes that belong before
    // it. The next one, at 72, does not rescue the file.
    early.erase(early.begin(), early.begin() + 8);  // first signature at 8
    std::vector<uint8_t> broken = MakeSaveImage('3');
    // The signatures stay readable, but the changed byte breaks the checksum of all eight records,
    // so nothing is left to import.
    for (size_t off : kFixtureRecordOffsets) broken[off + 40] ^= 0x5A;
    std::vector<uint8_t> tiny(20, 'T');
    std::vector<uint8_t> prefixOnly(kSavePrefix, kSavePrefix + kSavePrefixSize);
    // The prefix stands at the right place, but the file ends before the version digits.
    prefixOnly.insert(prefixOnly.begin(), 16, 0);
    // Too large a file is refused while reading, so it gets the same notice as an empty one.
    std::vector<uint8_t> huge(5u << 20, 0);
    const RefusedCase cases[] = {
        {"signature in the first 16 bytes", early, noSave},
        {"20-byte file", tiny, noSave},
        {"signature cut short", prefixOnly, noSave},
        {"every block broken", broken, noSave},
        {"no signature", std::vector<uint8_t>(4096, 0x33), noSave},
        {"5 MiB file", huge, "Could not read the file."},
        {"empty file", {}, "Could not read the file."},
    };
    std::vector<uint8_t> existing(kSaveImageSize, 0x77);
    WriteBytes(root / "tavro.sav", existing);
    for (const RefusedCase& c : cases) {
        WriteBytes(root / "in.sav", c.file);
        sNotice.clear();
        EXPECT_FALSE(ImportSave(0, root / "in.sav")) << c.name;
        EXPECT_EQ(sNotice, c.notice) << c.name;
        EXPECT_TRUE(sNoticeError) << c.name;
        EXPECT_EQ(ReadBytes(root / "tavro.sav"), existing) << c.name;
        // No backup may appear either, which shows that the input is judged before the current
        // save is touched.
        EXPECT_TRUE(Backups(root).empty()) << c.name;
    }
    EXPECT_FALSE(ImportSave(0, root / "missing.sav"));
    EXPECT_EQ(sNotice, "Could not read the file.");
}

TEST_F(Saves, ShortFileLeavesTheRestErased) {
    std::vector<uint8_t> save = MakeSaveImage('3');
    // The header pair ends at 16 + 2 * 64 = 144, exactly where the first system record would
    // begin.
    save.resize(144);  // the header pair only
    WriteBytes(root / "in.sav", save);
    ASSERT_TRUE(ImportSave(0, root / "in.sav"));
    EXPECT_EQ(sNotice, "Save imported into tavro.sav (2 blocks)");
    std::vector<uint8_t> image = ReadBytes(root / "tavro.sav");
    ASSERT_EQ(image.size(), kSaveImageSize);
    // The missing part is filled with 0xFF, the value MakeSaveImage also leaves between records.
    EXPECT_EQ(image[144], 0xFF);
    EXPECT_EQ(image[65535], 0xFF);
}

TEST_F(Saves, FailedWriteReportsAndKeepsTheSave) {
    // A folder with something in it stands where the save should go, so the new file cannot take
    // its name.
    fs::create_directories(root / "tavro.sav" / "x");  // cannot be replaced by a file
    WriteBytes(root / "in.sav", MakeSaveImage('3'));
    EXPECT_FALSE(ImportSave(0, root / "in.sav"));
    EXPECT_EQ(sNotice, "Could not write the save (Is a directory).");
    // The temporary file must not be left behind when the write fails.
    EXPECT_FALSE(fs::exists(root / "tavro.sav.tmp"));
}

TEST_F(Saves, BackupNotices) {
    EXPECT_FALSE(BackupSave(0));
    EXPECT_EQ(sNotice, "Could not copy the save.");
    EXPECT_TRUE(sNoticeError);
    // Ten bytes are enough here, since a backup copies the file without judging its content.
    WriteBytes(root / "tavro.sav", std::vector<uint8_t>(10, 5));
    ASSERT_TRUE(BackupSave(0));
    std::vector<fs::path> backups = Backups(root);
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(sNotice, "Backup saved to backups/" + backups[0].string());
    // The earlier failure had set this flag, so the success must clear it.
    EXPECT_FALSE(sNoticeError);
}

TEST_F(Saves, SpanishImportNotice) {
    sSpanish = true;
    WriteBytes(root / "in.sav", MakeSaveImage('2'));
    ASSERT_TRUE(ImportSave(0, root / "in.sav"));
    // The two escaped bytes are the UTF-8 form of the accented o.
    EXPECT_EQ(sNotice, "Partida importada en tavro.sav (8 bloques), convertida de otra regi\xC3\xB3n");
}

}  // namespace
