// Cartridge dump search, acceptance and relocation.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gba/memory.h"
#include "gba/ptr.h"
#include "port/config.h"
#include "port/memory.h"
#include "port/port.h"

const char* gPortRomPath;

int TryRom(const char* path) {
    FILE* f = fopen(path, "rb");
    if (!f) return 0;
    struct stat st;
    // A folder opens for reading on Linux; only a regular file of exactly 32 MiB counts.
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != off_t(PORT_ROM_SIZE)) {
        fclose(f);
        return 0;
    }
    unsigned char header[192];
    if (fread(header, 1, sizeof header, f) != sizeof header ||
        memcmp(header + 0xAC, PORT_ROM_GAME_CODE, 4) != 0) {
        fclose(f);
        return 0;
    }
    rewind(f);
    size_t got = fread(RomBase(), 1, PORT_ROM_SIZE, f);
    fclose(f);
    if (got != PORT_ROM_SIZE) return 0;
    PortLog("ROM: %s", path);
    return 1;
}

void PortRomApplyRelocs(const PortRomReloc* relocs) {
    for (const PortRomReloc* r = relocs; r->romAddress != 0; r++) {
        if (!IsRomAddress(r->romAddress, 4)) continue;
        RomWrite32(r->romAddress, GbaAddr(r->target));
    }
}

// The data folder's "*.gba" files in directory order.
static std::vector<std::string> ListGbaFiles() {
    std::vector<std::string> names;
    const char* folder = PortConfigPath("");
    DIR* dir = opendir(folder[0] ? folder : ".");
    if (!dir) return names;
    while (struct dirent* e = readdir(dir)) {
        size_t len = strlen(e->d_name);
        if (len > 4 && strcmp(e->d_name + len - 4, ".gba") == 0) names.emplace_back(e->d_name);
    }
    closedir(dir);
    return names;
}

int PortRomLoad() {
    bool ok = gPortRomPath && TryRom(gPortRomPath);
    static const char* const kNames[] = {"baserom.gba", "roms/Q4XP.gba", "../../roms/Q4XP.gba"};
    for (const char* name : kNames) {
        if (ok) break;
        ok = TryRom(PortConfigPath(name));
    }
    if (!ok) {
        for (const std::string& name : ListGbaFiles()) {
            if ((ok = TryRom(PortConfigPath(name.c_str())))) break;
        }
    }
    if (!ok) {
        PortFatal("Velmark Lumens: Ledger of Echoes (Europe) ROM not found.\n\n"
                  "Place your cartridge dump (Q4XP, 32 MiB) next to the executable as \"baserom.gba\".");
    }
    PortRomApplyRelocs(gPortRomRelocs);
    return 1;
}
