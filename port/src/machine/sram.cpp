// Battery-save files: save memory at 0x0E000000 kept in "tavro.sav" (bank 1)
// or "tavro_bankN.sav" (banks 2-5), written only when it changed.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "gba/memory.h"
#include "port/config.h"
#include "port/port.h"
#include "port/sram.h"

#define SAVE_FILE_BANK1 "tavro.sav"

static uint8_t sSramShadow[SRAM_SIZE];
static int sSramLoaded;
static int sSramBank = 1;
static int sSramWriteFailed;  // logged once per run of failed writes

static int ClampBank(int bank) { return bank < 1 ? 1 : bank > 5 ? 5 : bank; }

static const char* BankFileName(int bank) {
    static char sName[64];
    if (bank == 1) return SAVE_FILE_BANK1;
    int stem = int(strlen(SAVE_FILE_BANK1)) - 4;
    snprintf(sName, sizeof sName, "%.*s_bank%d.sav", stem, SAVE_FILE_BANK1, bank);
    return sName;
}

const char* PortSaveName() { return BankFileName(sSramBank); }
int PortSramBank() { return sSramBank; }

void PortSramLoad() {
    sSramBank = ClampBank(gPortConfig.saveBank);
    memset(SramBase(), 0xFF, SRAM_SIZE);
    const char* name = PortSaveName();
    if (FILE* f = fopen(PortConfigPath(name), "rb")) {
        size_t got = fread(SramBase(), 1, SRAM_SIZE, f);
        fclose(f);
        PortLog("Save: loaded %u bytes from %s", unsigned(got), name);
    }
    memcpy(sSramShadow, SramBase(), SRAM_SIZE);
    sSramLoaded = 1;
}

// Writes the bank's file through "<file>.tmp" and a rename, so the file on
// disk is always a whole image. Returns 1 when memory and file agree.
static int SramSync() {
    if (!sSramLoaded) return 1;
    if (memcmp(SramBase(), sSramShadow, SRAM_SIZE) == 0) return 1;
    char path[1024], tmp[1040];
    snprintf(path, sizeof path, "%s", PortConfigPath(PortSaveName()));
    snprintf(tmp, sizeof tmp, "%s.tmp", path);
    FILE* f = fopen(tmp, "wb");
    if (!f) return 0;
    bool ok = fwrite(SramBase(), 1, SRAM_SIZE, f) == SRAM_SIZE;
    ok = fflush(f) == 0 && ok;
    ok = ok && fsync(fileno(f)) == 0;  // on disk before it replaces the old file
    ok = fclose(f) == 0 && ok;
    if (!ok || rename(tmp, path) != 0) {
        remove(tmp);
        return 0;
    }
    memcpy(sSramShadow, SramBase(), SRAM_SIZE);
    return 1;
}

void PortSramSyncIfDirty() {
    if (SramSync()) {
        sSramWriteFailed = 0;
    } else if (!sSramWriteFailed) {
        sSramWriteFailed = 1;
        PortLog("Save: could not write %s; retrying", PortSaveName());
    }
}

void PortSramSwitchBank() {
    int bank = ClampBank(gPortConfig.saveBank);
    if (bank == sSramBank) return;
    // Loading the new bank would overwrite unsaved progress of the old one.
    if (!SramSync()) {
        PortLog("Save: could not write %s; staying on bank %d", PortSaveName(), sSramBank);
        gPortConfig.saveBank = sSramBank;
        return;
    }
    PortSramLoad();
}
