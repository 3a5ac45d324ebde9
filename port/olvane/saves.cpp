/*
 * Finds, backs up and imports the game's save files. An import reads the chosen file, lets
 * ConvertSave build a full image for the target version, backs up the save in place and only then
 * replaces it, so a failure at any step leaves the old save as it was. Version 0 is the European
 * one, and the header bytes and checksum of each record are rewritten to suit the target. The
 * public functions that touch files report their outcome through PostNotice.
 */
#include "saves.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "launcher.h"
#include "platform.h"
#include "settings.h"
#include "versions.h"

namespace fs = std::filesystem;

static const char* const kSaveBaseNames[kVersionCount] = {"tavro", "tavro_us", "tavro_jp"};

// version indexes the table unchecked and must be valid. Bank 1 has no suffix; bank 3 of version 0
// gives "tavro_bank3.sav".
fs::path SavePath(int version) {
    int bank = std::clamp(Ini("save_bank"), 1, 5);
    std::string name = kSaveBaseNames[version];
    if (bank != 1) name += "_bank" + std::to_string(bank);
    return sRoot / (name + ".sav");
}

// Posts no notice, so ImportSave can word the failure its own way. A second backup within the same
// second has the same name and replaces the first.
static bool BackupSaveQuiet(int version, fs::path& backup) {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    if (!LocalTime(now, t)) return false;
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, "-%04d%02d%02d-%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    fs::path save = SavePath(version);
    std::error_code ec;
    fs::create_directories(sRoot / "backups", ec);
    backup = sRoot / "backups" / (save.stem().string() + stamp + ".sav");
    return fs::copy_file(save, backup, fs::copy_options::overwrite_existing, ec) && !ec;
}

bool BackupSave(int version) {
    fs::path backup;
    if (!BackupSaveQuiet(version, backup)) {
        PostNotice(Tr("Could not copy the save.", "No se pudo copiar la partida."), true);
        return false;
    }
    PostNotice(Tr("Backup saved to backups/", "Copia guardada en backups/") + backup.filename().string(), false);
    return true;
}

// Adds little-endian 16-bit words and folds the carries back in. Two folds are needed: 0x1FFFF
// becomes 0x10000 after the first and 1 after the second.
static uint32_t FoldedSum(const uint8_t* record, size_t size) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < size; i += 2) sum += (uint32_t)(record[i] | record[i + 1] << 8);
    sum = (sum & 0xFFFF) + (sum >> 16);
    sum = (sum & 0xFFFF) + (sum >> 16);
    return sum & 0xFFFF;
}

bool SaveRecordIntact(const uint8_t* record, size_t size) { return FoldedSum(record, size) == 0xFFFF; }

void SaveRecordSeal(uint8_t* record, size_t size) {
    // The check field is part of the sum, so it is zeroed first. Storing the complement then
    // brings the whole record to 0xFFFF, which is what SaveRecordIntact expects.
    record[24] = record[25] = 0;
    uint16_t check = (uint16_t)~FoldedSum(record, size);
    record[24] = (uint8_t)check;
    record[25] = (uint8_t)(check >> 8);
}

static bool PrefixAt(const uint8_t* p) { return std::memcmp(p, kSavePrefix, kSavePrefixSize) == 0; }

bool ConvertSave(const std::vector<uint8_t>& file, int version, SaveConversion& out) {
    out = SaveConversion{};
    // A file shorter than one signature holds no save (and size - 24 must not wrap around).
    if (file.size() < kSaveSignatureSize) return false;
    size_t p = 0;
    size_t last = file.size() - kSaveSignatureSize;
    while (p <= last && !PrefixAt(file.data() + p)) ++p;
    // The first signature must have room for kSaveFirstRecord bytes before it, as the image starts
    // that far ahead of it.
    if (p > last || p < kSaveFirstRecord) return false;
    out.sourceEuropean = file[p + 23] == '3';

    out.image.assign(kSaveImageSize, 0xFF);
    // Drops whatever an emulator or cheat device put in front: a signature 512 bytes later than
    // usual gives from 512. A short file leaves 0xFF at the end, a long one is cut.
    size_t from = p - kSaveFirstRecord;
    std::copy_n(file.begin() + from, std::min(kSaveImageSize, file.size() - from), out.image.begin());

    uint8_t* image = out.image.data();
    for (size_t c = 0; c <= kSaveImageSize - 64;) {
        size_t size = 0;
        // The size is found by trial: the first one whose checksum holds is taken. A signature
        // with no matching size is left untouched.
        if (PrefixAt(image + c))
            for (size_t s : kSaveRecordSizes)
                if (c + s <= kSaveImageSize && SaveRecordIntact(image + c, s)) {
                    size = s;
                    break;
                }
        if (!size) {
            ++c;
            continue;
        }
        // These edits must precede the seal, which computes the checksum over them.
        image[c + 22] = '1';
        image[c + 23] = version == 0 ? '3' : '2';
        // The American and Japanese header has no story-clear flags where the European keeps them.
        if (size == 64 && version != 0) image[c + 28] = image[c + 29] = 0;
        SaveRecordSeal(image + c, size);
        ++out.blocks;
        // Jumps over the whole record, so its contents are not searched for signatures.
        c += size;
    }
    return out.blocks > 0;
}

bool ImportSave(int version, const fs::path& file) {
    std::vector<uint8_t> bytes;
    if (!ReadFile(file, bytes, kSaveImportCap)) {
        PostNotice(Tr("Could not read the file.", "No se pudo leer el archivo."), true);
        return false;
    }
    SaveConversion conv;
    if (!ConvertSave(bytes, version, conv)) {
        PostNotice(
            Tr("The file holds no Ledger of Echoes save.", "El archivo no contiene una partida de Ledger of Echoes."),
            true);
        return false;
    }
    fs::path save = SavePath(version);
    // The save being replaced is backed up first; without a backup nothing is imported.
    if (IsFile(save)) {
        fs::path backup;
        if (!BackupSaveQuiet(version, backup)) {
            PostNotice(Tr("Could not back up the current save; nothing was imported.",
                          "No se pudo copiar la partida actual; no se import\xC3\xB3 nada."),
                       true);
            return false;
        }
    }
    int error = 0;
    if (WriteFileAtomic(save, conv.image.data(), conv.image.size(), &error) != WriteResult::kOk) {
        PostNotice(
            std::string(Tr("Could not write the save", "No se pudo escribir la partida")) + ReasonSuffix(error) + ".",
            true);
        return false;
    }
    // Only a change between European and the rest counts; going from version 1 to 2 is not
    // reported as converted.
    bool converted = conv.sourceEuropean != (version == 0);
    char text[200];
    std::snprintf(text, sizeof text, "%s %s (%d %s)%s", Tr("Save imported into", "Partida importada en"),
                  save.filename().c_str(), conv.blocks, Tr("blocks", "bloques"),
                  converted ? Tr(", converted from another region", ", convertida de otra regi\xC3\xB3n") : "");
    PostNotice(text, false);
    return true;
}
