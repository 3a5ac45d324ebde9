// Cartridge dump search, acceptance and relocation.
#include <dirent.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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
#include "system/dump_file.h"
#include "system/files.h"

const char* gPortRomPath;
char gPortRomTableCachePath[4096];

// Puts the dump in the cartridge region: fresh private memory, the file read
// in whole. Never a mapping of the file, which another program could shrink
// or rewrite while the game runs. False when the dump could not be had whole.
static bool LoadRom(FILE* f) {
    void* want = RomBase();
    if (mmap(want, PORT_ROM_SIZE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED, -1,
             0) != want)
        return false;
    // Large pages where the system has them: fewer faults while it is read.
    madvise(want, PORT_ROM_SIZE, MADV_HUGEPAGE);
    const int fd = fileno(f);
    char* at = static_cast<char*>(want);
    size_t done = 0;
    while (done < PORT_ROM_SIZE) {
        ssize_t n = pread(fd, at + done, PORT_ROM_SIZE - done, off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

static void SetWhy(char* why, size_t size, const std::string& text) {
    if (why && size) snprintf(why, size, "%s", text.c_str());
}

static_assert(PORT_DUMP_SIZE == PORT_ROM_SIZE, "the launcher checks the size the game reads");

// What a refused candidate lacked, for the headline of the message.
enum RomRefusal { ROM_OK, ROM_MISSING, ROM_UNREADABLE, ROM_WRONG_SIZE, ROM_WRONG_CODE };

// The version a known game code belongs to, for the message.
static const char* VersionOfCode(const char* code) {
    if (memcmp(code, "Q4XE", 4) == 0) return " (the American version)";
    if (memcmp(code, "Q4XJ", 4) == 0) return " (the Japanese version)";
    return "";
}

static RomRefusal TryRomKind(const char* path, char* why, size_t whySize) {
    SetWhy(why, whySize, "");
    PortDumpCheck check;
    FILE* f = PortDumpOpen(path, &check);
    if (!f) {
        SetWhy(why, whySize, PortDumpWhy(check));
        return check.status == PORT_DUMP_MISSING      ? ROM_MISSING
               : check.status == PORT_DUMP_WRONG_SIZE ? ROM_WRONG_SIZE
                                                      : ROM_UNREADABLE;
    }
    if (memcmp(check.code, PORT_ROM_GAME_CODE, 4) != 0) {
        fclose(f);
        SetWhy(why, whySize,
               "game code \"" + PortGameCodeText(check.code) + "\"" + VersionOfCode(check.code) +
                   "; only the European version (" PORT_ROM_GAME_CODE ") runs");
        return ROM_WRONG_CODE;
    }
    bool loaded = LoadRom(f);
    fclose(f);
    if (!loaded) {
        SetWhy(why, whySize, "could not be read whole");
        return ROM_UNREADABLE;
    }
    PortLog("ROM: %s", path);
    snprintf(gPortRomTableCachePath, sizeof gPortRomTableCachePath, "%s.tables", path);
    return ROM_OK;
}

int TryRomWhy(const char* path, char* why, size_t whySize) { return TryRomKind(path, why, whySize) == ROM_OK; }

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

    bool Try(const char* path) {
        char why[200];
        RomRefusal kind = TryRomKind(path, why, sizeof why);
        if (kind == ROM_OK) return true;
        if (kind == ROM_MISSING) return false;
        PortLog("ROM: %s refused: %s", path, why);
        if (count++ < 4) refused += std::string(path) + ": " + why + ".\n";
        return false;
    }
};

// A dump named with --rom (by the person or by the launcher) is the chosen
// one: when it cannot be used the game says why and does not go looking for
// another. The words fit both ways of choosing it.
[[noreturn]] static void GivenRomRefused(const char* path, RomRefusal kind, const char* why) {
    const char* headline = kind == ROM_MISSING      ? "The chosen cartridge dump was not found."
                           : kind == ROM_WRONG_SIZE ? "The chosen file is not a 32 MiB cartridge dump."
                           : kind == ROM_WRONG_CODE ? "The chosen cartridge dump is not the European version."
                                                    : "The chosen cartridge dump cannot be read.";
    PortFatal("%s\n\n%s: %s.", headline, path, why);
}

bool PortRomTableCacheRead(void* data, uint32_t size) {
    if (!gPortRomTableCachePath[0]) return false;
    std::vector<unsigned char> bytes;
    PortFileCheck check;
    if (!PortFileReadWhole(gPortRomTableCachePath, &bytes, size, &check) || bytes.size() != size) return false;
    memcpy(data, bytes.data(), size);
    return true;
}

void PortRomTableCacheWrite(const void* data, uint32_t size) {
    if (gPortRomTableCachePath[0] && !PortFileWriteWhole(gPortRomTableCachePath, data, size))
        PortLog("data: the search's result could not be kept in %s", gPortRomTableCachePath);
}

int PortRomLoad() {
    if (gPortRomPath && !gPortRomPath[0]) PortFatal("The cartridge dump given with --rom is empty. Name a file.");
    if (gPortRomPath) {
        char why[200];
        RomRefusal kind = TryRomKind(gPortRomPath, why, sizeof why);
        if (kind != ROM_OK) GivenRomRefused(gPortRomPath, kind, why);
    } else {
        RomSearch search;
        // The last name is the development tree's layout; it is searched but not shown to users.
        static const char* const kNames[] = {"baserom.gba", "roms/Q4XP.gba", "../../roms/Q4XP.gba"};
        bool ok = false;
        for (const char* name : kNames) {
            if ((ok = search.Try(PortConfigPath(name)))) break;
        }
        if (!ok) {
            for (const std::string& name : ListGbaFiles()) {
                if ((ok = search.Try(PortConfigPath(name.c_str())))) break;
            }
        }
        if (!ok) {
            const char* folder = PortConfigPath("");
            std::string text = search.refused.empty()
                                   ? "Velmark Lumens: Ledger of Echoes (Europe) ROM not found.\n\n"
                                   : "No usable Velmark Lumens: Ledger of Echoes (Europe) ROM was found.\n\n" +
                                         search.refused;
            text += std::string("Looked for baserom.gba, roms/Q4XP.gba and *.gba in ") +
                    (folder[0] ? folder : "the current folder") + ".\n";
            if (PortConfigDataPathKind() == PORT_DATA_PATH_DEFAULT)
                text += "Place your cartridge dump (Q4XP, 32 MiB) next to the executable as \"baserom.gba\".";
            else
                text += "Place your cartridge dump (Q4XP, 32 MiB) in that data folder as \"baserom.gba\".";
            PortFatal("%s", text.c_str());
        }
    }
    if (gPortGameCalls && gPortGameCalls->romRelocs) PortRomApplyRelocs(gPortGameCalls->romRelocs);
    return 1;
}
