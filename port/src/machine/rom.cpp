// Cartridge dump search, acceptance and relocation.
#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gba/memory.h"
#include "gba/ptr.h"
#include "port/game.h"
#include "port/config.h"
#include "port/memory.h"
#include "port/port.h"
#include "system/files.h"

const char* gPortRomPath;

static void SetWhy(char* why, size_t size, const std::string& text) {
    if (why && size) snprintf(why, size, "%s", text.c_str());
}

// The game code as text, with bytes that are not printable shown as '?'.
static std::string GameCodeText(const unsigned char* code) {
    std::string text;
    for (int i = 0; i < 4; i++) text += code[i] >= 0x20 && code[i] < 0x7F ? char(code[i]) : '?';
    return text;
}

int TryRomWhy(const char* path, char* why, size_t whySize) {
    SetWhy(why, whySize, "");
    PortFileCheck check;
    FILE* f = PortFileOpenRead(path, &check);
    if (!f) {
        SetWhy(why, whySize, PortFileCheckText(check));
        return 0;
    }
    if (check.size != (long long)PORT_ROM_SIZE) {
        fclose(f);
        SetWhy(why, whySize, std::to_string(check.size) + " bytes, not 32 MiB");
        return 0;
    }
    unsigned char header[192];
    if (fread(header, 1, sizeof header, f) != sizeof header) {
        fclose(f);
        SetWhy(why, whySize, "could not be read");
        return 0;
    }
    if (memcmp(header + 0xAC, PORT_ROM_GAME_CODE, 4) != 0) {
        fclose(f);
        SetWhy(why, whySize, "game code \"" + GameCodeText(header + 0xAC) + "\", not " PORT_ROM_GAME_CODE);
        return 0;
    }
    rewind(f);
    size_t got = fread(RomBase(), 1, PORT_ROM_SIZE, f);
    fclose(f);
    if (got != PORT_ROM_SIZE) {
        SetWhy(why, whySize, "could not be read whole");
        return 0;
    }
    PortLog("ROM: %s", path);
    return 1;
}

int TryRom(const char* path) { return TryRomWhy(path, nullptr, 0); }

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

// Candidates that were there but refused, for the message when none fits.
struct RomSearch {
    std::string refused;
    int count = 0;

    bool Try(const char* path, const char* note) {
        char why[160];
        if (TryRomWhy(path, why, sizeof why)) return true;
        bool missing = strcmp(why, "missing") == 0;
        if (!missing || note[0]) PortLog("ROM: %s%s refused: %s", path, note, why);
        if ((!missing || note[0]) && count++ < 4) refused += std::string(path) + note + ": " + why + ".\n";
        return false;
    }
};

int PortRomLoad() {
    RomSearch search;
    bool ok = gPortRomPath && search.Try(gPortRomPath, " (given with --rom)");
    static const char* const kNames[] = {"baserom.gba", "roms/Q4XP.gba", "../../roms/Q4XP.gba"};
    for (const char* name : kNames) {
        if (ok) break;
        ok = search.Try(PortConfigPath(name), "");
    }
    if (!ok) {
        for (const std::string& name : ListGbaFiles()) {
            if ((ok = search.Try(PortConfigPath(name.c_str()), ""))) break;
        }
    }
    if (!ok) {
        const char* folder = PortConfigPath("");
        std::string text = "Velmark Lumens: Ledger of Echoes (Europe) ROM not found.\n\n" + search.refused +
                           "Looked for baserom.gba, roms/Q4XP.gba, ../../roms/Q4XP.gba and *.gba in " +
                           (folder[0] ? folder : "the current folder") + ".\n";
        if (PortConfigDataPathKind() == PORT_DATA_PATH_DEFAULT)
            text += "Place your cartridge dump (Q4XP, 32 MiB) next to the executable as \"baserom.gba\".";
        else
            text += "Place your cartridge dump (Q4XP, 32 MiB) in that data folder as \"baserom.gba\".";
        PortFatal("%s", text.c_str());
    }
    if (gPortGameCalls && gPortGameCalls->romRelocs) PortRomApplyRelocs(gPortGameCalls->romRelocs);
    return 1;
}
