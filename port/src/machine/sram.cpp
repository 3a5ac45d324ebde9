// Battery-save files: save memory at 0x0E000000 kept in "tavro.sav" (bank 1)
// or "tavro_bankN.sav" (banks 2-5), written only when it changed.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gba/memory.h"
#include "port/config.h"
#include "port/port.h"
#include "port/sram.h"
#include "system/files.h"
#include "ui/ui.h"

#define SAVE_FILE_BANK1 "tavro.sav"

static uint8_t sSramShadow[SRAM_SIZE];
static int sSramLoaded;
static int sSramBank = 1;
static int sSramWriteFailed;  // logged once per run of failed writes
// The image the last notice of a failed write was about: a new save of the
// game that cannot be written gets a notice of its own.
static uint8_t sSramNoticed[SRAM_SIZE];
// The bank's file could not be read: it is never written over, and the
// bank is written only once nothing is at its name.
static int sSramKeepFile;
static std::string sSramKeepWhy;  // why, in the words of a notice
// The bank's file was not a save image the game knows: it is copied aside
// before the first write over it.
static int sSramCopyAside;

static int ClampBank(int bank) { return bank < 1 ? 1 : bank > 5 ? 5 : bank; }

static const char* BankFileName(int bank) {
    static char sName[64];
    if (bank == 1) return SAVE_FILE_BANK1;
    int stem = int(strlen(SAVE_FILE_BANK1)) - 4;
    snprintf(sName, sizeof sName, "%.*s_bank%d.sav", stem, SAVE_FILE_BANK1, bank);
    return sName;
}

const char* PortSaveName() { return BankFileName(sSramBank); }
const char* PortSaveBankFileName(int bank) { return BankFileName(ClampBank(bank)); }
int PortSramBank() { return sSramBank; }

// A save record: the signature, two version digits, then a checksum that
// makes the record's 16-bit words sum (folded twice) to 0xFFFF.
static bool RecordIntact(const uint8_t* p, size_t size) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < size; i += 2) sum += uint32_t(p[i] | p[i + 1] << 8);
    sum = (sum & 0xFFFF) + (sum >> 16);
    sum = (sum & 0xFFFF) + (sum >> 16);
    return (sum & 0xFFFF) == 0xFFFF;
}

int PortSramHoldsRecord(const uint8_t* image, size_t size) {
    static const char kPrefix[] = "TAVRO_BACKUP_VER000000";
    static const size_t kSizes[] = {64, 1048, 3860};
    for (size_t at = 0; at + sizeof kPrefix - 1 <= size; at++) {
        if (memcmp(image + at, kPrefix, sizeof kPrefix - 1) != 0) continue;
        for (size_t record : kSizes)
            if (at + record <= size && RecordIntact(image + at, record)) return 1;
    }
    return 0;
}

static bool AllErased(const uint8_t* p, size_t size) {
    for (size_t i = 0; i < size; i++)
        if (p[i] != 0xFF) return false;
    return true;
}

void PortSramLoad() {
    sSramBank = ClampBank(gPortConfig.saveBank);
    sSramKeepFile = 0;
    sSramKeepWhy.clear();
    sSramCopyAside = 0;
    sSramWriteFailed = 0;
    PortUiUnsavedClear(PORT_UI_UNSAVED_BATTERY);
    memset(SramBase(), 0xFF, SRAM_SIZE);
    const char* name = PortSaveName();
    const char* path = PortConfigPath(name);
    PortFileCheck check;
    if (FILE* f = PortFileOpenRead(path, &check)) {
        size_t got = fread(SramBase(), 1, SRAM_SIZE, f);
        bool failed = ferror(f) != 0;
        fclose(f);
        PortLog("Save: loaded %u bytes from %s", unsigned(got), name);
        if (failed) {
            sSramKeepFile = 1;
            check.status = PORT_FILE_UNREADABLE;
            check.error = EIO;
            sSramKeepWhy = PortFileKeptText(path, check);
            PortLog("Save: reading %s failed; it will not be written over", path);
        } else if (check.size != SRAM_SIZE ||
                   !(AllErased(SramBase(), SRAM_SIZE) || PortSramHoldsRecord(SramBase(), SRAM_SIZE))) {
            sSramCopyAside = 1;
            PortLog("Save: %s is %lld bytes and holds %s; it is copied aside before the first save", path, check.size,
                    check.size == SRAM_SIZE ? "no save record the game knows" : "not a 64 KiB save image");
        }
    } else if (check.status != PORT_FILE_MISSING) {
        sSramKeepFile = 1;
        sSramKeepWhy = PortFileKeptText(path, check);
        PortLog("Save: %s is %s; it is not used and will not be written over", path, PortFileCheckText(check).c_str());
    }
    memcpy(sSramShadow, SramBase(), SRAM_SIZE);
    sSramLoaded = 1;
}

// A copy in pieces: an unknown file may be of any size.
static bool CopyStreamed(const char* from, const char* to) {
    PortFileCheck check;
    FILE* f = PortFileOpenRead(from, &check);
    if (!f) return false;
    PortFileWriter w;
    bool ok = PortFileWriteBegin(&w, to);
    char buf[65536];
    size_t n;
    while (ok && (n = fread(buf, 1, sizeof buf, f)) > 0) PortFileWrite(&w, buf, n);
    ok = ok && !ferror(f) && PortFileWriteCommit(&w);
    fclose(f);
    return ok;
}

// Keeps the file the game did not recognise under a name that says so: a
// second link to it where possible, else a copy. The first free name of
// "<file>.unrecognised", "<file>.unrecognised-2", ... is taken.
static bool CopyAside(const char* path) {
    if (access(path, F_OK) != 0 && errno == ENOENT) return true;  // gone: nothing to keep
    for (int n = 1; n < 100; n++) {
        std::string aside = std::string(path) + ".unrecognised";
        if (n > 1) aside += "-" + std::to_string(n);
        if (access(aside.c_str(), F_OK) == 0) continue;
        bool done = link(path, aside.c_str()) == 0 || CopyStreamed(path, aside.c_str());
        if (done) PortLog("Save: the unrecognised %s was copied to %s", path, aside.c_str());
        return done;
    }
    return false;
}

// Writes the bank's file through "<file>.tmp" and a rename, so the file on
// disk is always a whole image. Returns 1 when memory and file agree.
static std::string sSramError;  // why the last write failed, in plain words
static int sSramAsideFailed;    // the unrecognised file could not be kept aside

// 1 when nothing is at path; else the kept file's reason is told anew.
static bool PathClear(const char* path) {
    struct stat st;
    if (lstat(path, &st) != 0 && errno == ENOENT) return true;
    PortFileCheck check;
    if (FILE* f = PortFileOpenRead(path, &check)) {
        fclose(f);
        check.status = PORT_FILE_UNREADABLE;
        check.error = EIO;
    }
    if (check.status != PORT_FILE_MISSING) sSramKeepWhy = PortFileKeptText(path, check);
    return false;
}

static int SramSync() {
    sSramError.clear();
    sSramAsideFailed = 0;
    if (!sSramLoaded) return 1;
    if (memcmp(SramBase(), sSramShadow, SRAM_SIZE) == 0) return 1;
    const char* path = PortConfigPath(PortSaveName());
    if (sSramKeepFile && !PathClear(path)) return 0;
    sSramKeepFile = 0;
    PortFileWriter w;
    if (!PortFileWriteBegin(&w, path)) {
        sSramError = PortFileWriteFailText(path, w.error);
        return 0;
    }
    PortFileWrite(&w, SramBase(), SRAM_SIZE);
    if (sSramCopyAside) {
        if (!CopyAside(path)) {
            sSramAsideFailed = 1;
            return 0;
        }
        sSramCopyAside = 0;
    }
    if (!PortFileWriteCommit(&w)) {
        sSramError = PortFileWriteFailText(path, w.error);
        return 0;
    }
    memcpy(sSramShadow, SramBase(), SRAM_SIZE);
    return 1;
}
// Why the last write failed, for the log and the notice.
static std::string SramTrouble() {
    if (!sSramError.empty()) return sSramError;
    if (sSramAsideFailed) return "the unrecognised file could not be copied aside";
    return sSramKeepWhy.empty() ? "the file is kept as it was" : sSramKeepWhy;
}

static void NoticeUnsaved() {
    PortUiUnsavedShow(PORT_UI_UNSAVED_BATTERY, PortSaveName(), SramTrouble().c_str());
    memcpy(sSramNoticed, SramBase(), SRAM_SIZE);
}

// A write, told once per run of failures; `retried` when the frames try
// again later.
static int SyncAndTell(bool retried) {
    if (SramSync()) {
        if (sSramWriteFailed) PortLog("Save: %s is written", PortSaveName());
        sSramWriteFailed = 0;
        PortUiUnsavedClear(PORT_UI_UNSAVED_BATTERY);
        return 1;
    }
    if (!sSramWriteFailed) {
        sSramWriteFailed = 1;
        PortLog("Save: could not write %s (%s)%s", PortSaveName(), SramTrouble().c_str(), retried ? "; retrying" : "");
    } else if (memcmp(SramBase(), sSramNoticed, SRAM_SIZE) == 0) {
        return 0;  // told already; the next change is told again
    } else {
        PortLog("Save: the game saved again; %s still could not be written (%s)", PortSaveName(),
                SramTrouble().c_str());
    }
    NoticeUnsaved();
    return 0;
}

int PortSramSyncIfDirty() { return SyncAndTell(true); }

int PortSramQuitSync() {
    if (SyncAndTell(false)) return 1;
    PortLog("Save: quitting with %s unwritten (%s); the game's saves since its last write are lost", PortSaveName(),
            SramTrouble().c_str());
    NoticeUnsaved();
    return 0;
}

int PortSramUnwritten() { return sSramLoaded && memcmp(SramBase(), sSramShadow, SRAM_SIZE) != 0; }

int PortSramNoticeShown() { return PortUiUnsavedText(PORT_UI_UNSAVED_BATTERY)[0] != 0; }

void PortSramUnload() {
    sSramLoaded = 0;
    sSramWriteFailed = 0;
    PortUiUnsavedClear(PORT_UI_UNSAVED_BATTERY);
}

void PortSramSwitchBank() {
    int bank = ClampBank(gPortConfig.saveBank);
    if (bank == sSramBank) return;
    // Loading the new bank would overwrite unsaved progress of the old one.
    if (!SramSync()) {
        PortLog("Save: could not write %s (%s); staying on bank %d", PortSaveName(), SramTrouble().c_str(), sSramBank);
        NoticeUnsaved();
        gPortConfig.saveBank = sSramBank;
        return;
    }
    PortSramLoad();
}
