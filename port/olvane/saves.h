// Battery-save files: their names per version and bank, time-stamped backups, and the import
// of saves made by emulators and cheat devices, converted between regions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

constexpr size_t kSaveImageSize = 65536;
constexpr size_t kSaveImportCap = 4u << 20;
constexpr size_t kSaveFirstRecord = 16;    // where save memory keeps its first record
constexpr size_t kSaveSignatureSize = 24;  // "TAVRO_BACKUP_VER000000" and two version digits
constexpr char kSavePrefix[] = "TAVRO_BACKUP_VER000000";
constexpr size_t kSavePrefixSize = sizeof(kSavePrefix) - 1;
// Record sizes, smallest first: the checksum is a ones'-complement sum, so a span made of
// whole intact records and erased (0xFF) memory always checks out, and trying a large size
// first would swallow an intact small record together with the copy behind it.
constexpr size_t kSaveRecordSizes[] = {64, 1048, 3860};  // header, small, large records

// sRoot / <base name><bank suffix>.sav for the version, in the bank of `save_bank`.
std::filesystem::path SavePath(int version);

// Copies the version's save into backups/ with a time stamp; posts its notice.
bool BackupSave(int version);

// Checksum rule of a record: its 16-bit words summed and folded twice give 0xFFFF.
bool SaveRecordIntact(const uint8_t* record, size_t size);
// Rewrites a record's checksum so that the rule holds.
void SaveRecordSeal(uint8_t* record, size_t size);

struct SaveConversion {
    std::vector<uint8_t> image;   // the 64 KiB save-memory image to write
    int blocks = 0;               // records found intact and converted
    bool sourceEuropean = false;  // the first record carried the European version digits
};

// Realigns a save found in an emulator or cheat-device file to save memory and converts its
// intact records to the version. False when it holds no intact record of the game.
bool ConvertSave(const std::vector<uint8_t>& file, int version, SaveConversion& out);

// The whole import of a chosen file into the version's save; posts its notice.
bool ImportSave(int version, const std::filesystem::path& file);
