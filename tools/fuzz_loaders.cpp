// Runs the loaders of every file format on mutated inputs for a given time:
// the settings file, the battery save, save states (damaged, and resealed
// after changes where the game keeps pointers), the cartridge header,
// animation tables and sprite frames, the searches for the game's tables in the
// cartridge, and the launcher's save import, settings and state file.
// Meant for the sanitizer build, where a memory or undefined-behaviour fault
// stops the program with its report; logic faults found here are printed and
// make the exit status 1. Built without the launcher (VL_FUZZ_LAUNCHER 0),
// it leaves out the launcher's files.
//
//   fuzz_loaders [seconds] [seed]
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "anim.h"
#include "frame/frame.h"
#include "frame/state.h"
#include "ui/ui.h"
#include "gba/memory.h"
#include "heap.h"
#include "intr.h"
#include "mode.h"
#include "mode_table.h"
#include "card/card_def.h"
#include "card/enemy_card.h"
#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "evt/evt_data.h"
#include "msg/msgwin.h"
#include "rom_table.h"
#include "rom_tables.h"
#include "rom_tables_cart.h"
#include "sroll/sroll_mode.h"
#include "sroll_data.h"
#include "port/config.h"
#include "port/game.h"
#include "port/memory.h"
#include "port/port.h"
#include "port/sram.h"
#include "sprite.h"
#include "taskpool.h"
#include "save_image.h"
#include "state_seed.h"

#ifndef VL_FUZZ_LAUNCHER
#define VL_FUZZ_LAUNCHER 1
#endif
#if VL_FUZZ_LAUNCHER
#include "launcher.h"
#include "saves.h"
#include "settings.h"
#endif
namespace fs = std::filesystem;
using Bytes = std::string;

static uint64_t sRng;
static uint64_t Next(uint64_t n) {
    sRng ^= sRng << 13, sRng ^= sRng >> 7, sRng ^= sRng << 17;
    return n ? sRng % n : 0;
}

// A few random edits: byte changes, interesting values, cuts, insertions and
// copied runs, as a mutation fuzzer makes them.
static Bytes Mutate(Bytes b) {
    static const char kInteresting[] = {0, '\xFF', 0x7F, '\x80', 1, '=', '\n', '-', '9'};
    for (uint64_t n = 1 + Next(4); n--;) {
        size_t at = b.empty() ? 0 : Next(b.size());
        switch (Next(6)) {
            case 0:
                if (!b.empty()) b[at] ^= char(1 + Next(255));
                break;
            case 1:
                if (!b.empty()) b[at] = kInteresting[Next(sizeof kInteresting)];
                break;
            case 2: b.resize(Next(b.size() + 1)); break;
            case 3: b.insert(at, size_t(1 + Next(16)), char(Next(256))); break;
            case 4:
                if (!b.empty()) b.erase(at, 1 + Next(16));
                break;
            default:
                if (b.size() > 8) {
                    size_t from = Next(b.size() - 4), len = 1 + Next(std::min<size_t>(64, b.size() - from));
                    b.insert(at, b.substr(from, len));
                }
        }
    }
    return b;
}

static void Write(const std::string& path, const Bytes& b) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return;
    fwrite(b.data(), 1, b.size(), f);
    fclose(f);
}

static Bytes Read(const std::string& path) {
    Bytes b;
    if (FILE* f = fopen(path.c_str(), "rb")) {
        char buf[65536];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) b.append(buf, n);
        fclose(f);
    }
    return b;
}

struct Format {
    const char* name;
    long runs = 0;
    long findings = 0;
    long loaded = 0;  // inputs a loader took (state files)
};

static void Finding(Format& f, const char* what) {
    f.findings++;
    if (f.findings <= 5) printf("finding in %s: %s\n", f.name, what);
}

static std::string sDir;
static std::string File(const char* name) { return sDir + "/" + name; }

// ---- Tavro ----

static Bytes sIniSeed;
static void FuzzSettings(Format& f) {
    Write(File(PORT_CONFIG_FILE), Mutate(sIniSeed));
    PortConfigReset();
    PortConfigLoad();
    const PortConfig& c = gPortConfig;
    if (c.saveBank < 1 || c.saveBank > 5 || c.zoom < 2 || (c.zoom & 1) || c.viewMode < 0 || c.viewMode > 4)
        Finding(f, "a value outside its range after a load");
    f.runs++;
}

static Bytes sSaveSeed;
static void FuzzSave(Format& f) {
    PortConfigReset();  // bank 1, whatever the settings input said
    fs::remove(File("tavro.sav.unrecognised"));
    Bytes file = Mutate(sSaveSeed);
    Write(File("tavro.sav"), file);
    PortSramLoad();
    SramBase()[Next(SRAM_SIZE)] ^= 1;
    PortSramSyncIfDirty();
    Bytes written = Read(File("tavro.sav"));
    if (written.size() != SRAM_SIZE) Finding(f, "the written save is not 64 KiB");
    bool recognised = file.size() == SRAM_SIZE &&
                      (file == Bytes(SRAM_SIZE, '\xFF') ||
                       PortSramHoldsRecord(reinterpret_cast<const uint8_t*>(file.data()), file.size()));
    if (!recognised && Read(File("tavro.sav.unrecognised")) != file)
        Finding(f, "an unrecognised save was written over without a copy");
    f.runs++;
}

static Bytes sStateSeed;
static void ServeStates() {
    gPortInMainLoop = 1;
    PortStateService();
    gPortInMainLoop = 0;
}

static void FuzzState(Format& f) {
    // Every fifth input keeps its digest valid, so that the device checks are reached.
    Bytes file = Mutate(sStateSeed);
    if (Next(5) == 0 && file.size() == sStateSeed.size()) {
        file = sStateSeed;
        for (uint64_t n = 1 + Next(4); n--;) file[file.size() - 1 - Next(1200)] ^= char(1 + Next(255));
        PortStateSeal(file.data(), file.size());
    }
    Write(File("m.vlst"), file);
    PortStateRequestLoad(File("m.vlst").c_str());
    ServeStates();
    bool loaded = strstr(PortUiNoticeText(), "loaded") != nullptr;
    f.loaded += loaded;
    const size_t h = PORT_STATE_HEADER_SIZE;
    bool resealedDevices = file.size() == sStateSeed.size() &&
                           memcmp(file.data() + h, sStateSeed.data() + h, file.size() - h - 1200) == 0;
    if (loaded && !resealedDevices) Finding(f, "a damaged state file was loaded");
    if (loaded) {
        PortStateRequestLoad(File("good.vlst").c_str());
        ServeStates();
    }
    f.runs++;
}

// Sealed mutations: a state of a small running game (heaps, a task pool, a
// mode, the interrupt table) with words changed where the game keeps its
// pointers, the digest recomputed. A load must be refused, or what it put in
// place must bear the walks the game makes through it.
static Bytes sSealedSeed;
static std::vector<size_t> sHotOffsets;  // file offsets of pointer words
static TaskPool* sPool;

static u8 SealedUpdate(void*, Task*) { return 1; }
static void SealedCallback() {}
static const TaskDesc kSealedTask = {"SEALED", nullptr, SealedUpdate, nullptr, nullptr, 24};

static void MakeSealedSeed() {
    sPool = SetUpStateSeedGame(&kSealedTask, SealedCallback);
    PortStateRequestSave(File("sealed.vlst").c_str());
    ServeStates();
    sSealedSeed = Read(File("sealed.vlst"));
    for (const void* p : {(const void*)&gCurrentMode, (const void*)&gPendingMode, (const void*)&gCurrentModeUpdate,
                          (const void*)&gModeVBlankCallback, (const void*)&gModeTransitionCallback,
                          (const void*)&gIntrTableVBlank, (const void*)&gVBlankCallback})
        for (size_t b = 0; b < 8; b++) sHotOffsets.push_back(PortStateFileOffset(p) + b);
    for (int i = 0; i < 14 * 8; i++) sHotOffsets.push_back(PortStateFileOffset(gIntrTable) + size_t(i));
    // The pool, its array and the blocks around them: the first 1 KiB of the heap.
    for (size_t b = 0; b < 1024; b++) sHotOffsets.push_back(PortStateFileOffset(GbaMem(EWRAM_START)) + b);
    for (size_t b = 0; b < 64; b++) sHotOffsets.push_back(PortStateFileOffset(GbaMem(IWRAM_START)) + b);
}

static void FuzzSealedState(Format& f) {
    Bytes file = sSealedSeed;
    for (uint64_t n = 1 + Next(3); n--;) {
        size_t at = Next(4) ? sHotOffsets[Next(sHotOffsets.size())]
                            : PORT_STATE_HEADER_SIZE + Next(file.size() - PORT_STATE_HEADER_SIZE);
        switch (Next(3)) {
            case 0: file[at] ^= char(1 << Next(8)); break;
            case 1: file[at] = char(Next(256)); break;
            default: {  // a whole word of a nearby address
                u32 word = u32(Next(2) ? EWRAM_START + Next(0x400) : Next(0x100000000ull));
                if (at + 4 <= file.size()) memcpy(&file[at & ~size_t(3)], &word, 4);
            }
        }
    }
    PortStateSeal(file.data(), file.size());
    Write(File("m.vlst"), file);
    PortStateRequestLoad(File("m.vlst").c_str());
    ServeStates();
    if (strstr(PortUiNoticeText(), "loaded")) {
        f.loaded++;
        // The walks a frame makes through what was loaded.
        TaskPoolUpdate(sPool);
        TaskPoolDraw(sPool);
        EwramGetFreeTotal();
        IwramGetFreeTotal();
        EwramFree(EwramAlloc(64));
        IwramFree(IwramAlloc(64));
        // Back to the seed's machine, so that each input starts from it. (In a
        // sanitizer build a loaded state also wrote over the sanitizer's own
        // records of the game's globals, which lie among them, and the program
        // faulted on them at exit.)
        Write(File("m.vlst"), sSealedSeed);
        PortStateRequestLoad(File("m.vlst").c_str());
        ServeStates();
        if (!strstr(PortUiNoticeText(), "loaded")) Finding(f, "the seed state no longer loads");
    }
    f.runs++;
}

static Bytes sRomHeader;
static void FuzzRomHeader(Format& f) {
    // The 32 MiB file keeps its size; its header and sometimes its size change.
    Bytes header = Mutate(sRomHeader);
    header.resize(192, '\0');
    int fd = open(File("rom.gba").c_str(), O_WRONLY);
    if (fd >= 0) {
        if (pwrite(fd, header.data(), header.size(), 0) != ssize_t(header.size())) Finding(f, "cannot write");
        if (ftruncate(fd, Next(8) == 0 ? off_t(Next(PORT_ROM_SIZE + 2)) : off_t(PORT_ROM_SIZE)) != 0)
            Finding(f, "cannot resize");
        close(fd);
    }
    char why[160];
    int ok = TryRomWhy(File("rom.gba").c_str(), why, sizeof why);
    if (ok != (memcmp(header.data() + 0xAC, "Q4XP", 4) == 0 && fs::file_size(File("rom.gba")) == PORT_ROM_SIZE))
        Finding(f, "a dump was judged wrongly");
    if (!ok && !why[0]) Finding(f, "a refusal without a reason");
    f.runs++;
}

// Animation tables of random words near a valid layout, read through the
// engine's checked record readers.
static void FuzzAnimTables(Format& f) {
    const u32 base = ROM_START + 0x100000;
    u32 words[64];
    for (u32 i = 0; i < 64; i++) {
        switch (Next(4)) {
            case 0: words[i] = base + u32(Next(256)); break;                // inside, maybe misaligned
            case 1: words[i] = u32(Next(16)) | u32(Next(16)) << 16; break;  // counts and indices
            case 2: words[i] = u32(Next(0x100000000ull)); break;
            default: words[i] = base + 4 * u32(Next(64)); break;
        }
    }
    memcpy(GbaMem(base), words, sizeof words);
    AnimState anim;
    AnimInit(&anim, GBA_PTR(const AnimTableEntry, base + u32(Next(8))),
             GBA_PTR(const AnimGfxEntry, base + u32(Next(8))));
    for (int step = 0; step < 8; step++) {
        AnimChange(&anim, u16(Next(8)), u16(Next(8)));
        AnimUpdate(&anim);
        AnimGetGfx(&anim);
    }
    // A sprite frame named by a table word.
    GetSpriteTileBytes(GbaPtrFrom<const u16>(words[Next(64)]));
    f.runs++;
}

// ---- The game's tables in the cartridge ----

// The test cartridge's tables, in the live cartridge region once; each input
// damages a few bytes of one table (or none), cuts the image somewhere after
// it, searches, and reads through what was found as the game would.
static RomTablesPlaced sTables;
static std::vector<uint8_t> sTablesCart;
// The header fuzz reads its own files into the cartridge region: the tables'
// part of the test cartridge is put back on fresh memory first.
static void PutTablesIntoRom() {
    mmap(RomBase(), PORT_ROM_SIZE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED, -1,
         0);
    const u32 lo = ROM_START + 0x00100000u, hi = ROM_START + 0x00900000u;  // where the test cartridge puts them
    memcpy(GbaMem(lo), sTablesCart.data() + (lo - ROM_START), hi - lo);
}

static Format* sFormat;  // the format the table reader reports to
static void FuzzRomTables(Format& f) {
    PutTablesIntoRom();
    const RomTableId id = RomTableId(Next(ROM_TABLE_COUNT));
    const RomTableShape& shape = RomTableShapeOf(id);
    const u32 table = PlacedTableAddr(sTables, id);
    const u32 tableBytes = shape.stride * shape.count;
    struct Edit {
        u32 at;
        u8 was;
    } edits[8];
    const u32 n = u32(Next(9));
    for (u32 i = 0; i < n; i++) {
        const u32 at = table + u32(Next(tableBytes));
        edits[i] = {at, *GbaMem(at)};
        *GbaMem(at) = u8(Next(2) ? Next(256) : *GbaMem(at) ^ (1u << Next(8)));
    }
    // The image ends after everything the tables lead to, or anywhere from
    // inside the table's last rows to a little after it.
    const u32 from = ROM_START;
    const u32 end = Next(2) ? ROM_START + 0x00900000u : table + tableBytes - u32(Next(64)) + u32(Next(4096));
    const RomTableFind found = RomTableSearch(shape, RomView{GbaMem(from), from, end - from});
    if (found.addr && (found.candidates != 1 || found.addr < from || found.addr + tableBytes > end))
        Finding(f, "a table taken outside the image or beside another");
    sFormat = &f;
    if (found.addr &&
        ReadFoundTable(id, found.addr, u32(Next(0x100000000ull)), [](const char* what) { Finding(*sFormat, what); }))
        f.loaded++;
    // Undone last to first: two edits may share a byte.
    for (u32 i = n; i--;) *GbaMem(edits[i].at) = edits[i].was;
    f.runs++;
}

// Random words: nothing is taken, nothing crashes.
static void FuzzRomTablesRandom(Format& f) {
    PutTablesIntoRom();
    const u32 from = ROM_START + 0x01800000u, size = 0x20000u;
    for (u32 i = 0; i < size; i += 4) {
        const u32 w = Next(4) ? u32(Next(0x100000000ull)) : u32(ROM_START + Next(0x40000) * 4);
        memcpy(GbaMem(from + i), &w, 4);
    }
    for (u32 id = 0; id < ROM_TABLE_COUNT; id++)
        if (RomTableSearch(RomTableShapeOf(RomTableId(id)), RomView{GbaMem(from), from, size}).addr)
            Finding(f, "a table found in random words");
    f.runs++;
}

// ---- Olvane ----

#if VL_FUZZ_LAUNCHER
static std::vector<uint8_t> sImportSeed;
static void FuzzImport(Format& f) {
    Bytes b = Mutate(Bytes(sImportSeed.begin(), sImportSeed.end()));
    std::vector<uint8_t> file(b.begin(), b.end());
    SaveConversion out;
    if (ConvertSave(file, int(Next(3)), out) && out.image.size() != kSaveImageSize)
        Finding(f, "a converted image is not 64 KiB");
    f.runs++;
}

static void FuzzLauncherFiles(Format& f) {
    Bytes text = Mutate(IniText());
    sIni.clear();
    ParseIniText(text);
    MigrateIni();
    if (Ini("zoom") & 1) Finding(f, "an odd zoom after migration");
    ParseLauncherState(Mutate(LauncherStateText()));
    if (sSelected < 0 || sSelected >= kVersionCount || sUiLanguage < 0 || sUiLanguage > 2)
        Finding(f, "a launcher state outside its range");
    f.runs++;
}

#endif

int main(int argc, char** argv) {
    double seconds = argc > 1 ? atof(argv[1]) : 60;
    sRng = argc > 2 ? strtoull(argv[2], nullptr, 0) : 0x9E3779B97F4A7C15ull;
    if (!sRng) sRng = 1;
    PortMemoryInit();
    PortSetGame(&gPortGame);
    // In memory where possible: every save is synced to disk.
    std::string tmpl = access("/dev/shm", W_OK) == 0 ? "/dev/shm/fuzz-loaders-XXXXXX" : "/tmp/fuzz-loaders-XXXXXX";
    if (!mkdtemp(tmpl.data())) return 2;
    sDir = tmpl;
    PortConfigSetDataPath(sDir.c_str());
#if VL_FUZZ_LAUNCHER
    sRoot = sDir;
#endif
    // The loaders log every refusal; the flood goes to the data folder's log only.
    FILE* quiet = fopen("/dev/null", "w");
    FILE* out = stderr;
    stderr = quiet;

    PortConfigSave();
    sIniSeed = Read(File(PORT_CONFIG_FILE));
    std::vector<uint8_t> image = SealedSaveImage();
    sSaveSeed.assign(image.begin(), image.end());
#if VL_FUZZ_LAUNCHER
    sImportSeed = image;
    sImportSeed.insert(sImportSeed.begin(), 64, 0);  // an emulator's container header
#endif
    PortStateRequestSave(File("good.vlst").c_str());
    ServeStates();
    sStateSeed = Read(File("good.vlst"));
    MakeSealedSeed();
    sRomHeader.assign(192, '\0');
    memcpy(&sRomHeader[0xAC], "Q4XP", 4);
    Write(File("rom.gba"), sRomHeader);
    if (truncate(File("rom.gba").c_str(), PORT_ROM_SIZE) != 0) return 2;
    {
        SyntheticCart cart;
        sTables = PutRomTables(cart, 17);
        sTablesCart = std::move(cart.bytes);
    }

    Format formats[] = {
        {"settings"},
        {"battery save"},
        {"state file"},
        {"state file, sealed"},
        {"cartridge header"},
        {"animation tables and frames"},
        {"rom tables, damaged"},
        {"rom tables, random words"},
#if VL_FUZZ_LAUNCHER
        {"save import"},
        {"launcher settings and state"},
#endif
    };
    void (*const run[])(Format&) = {
        FuzzSettings,
        FuzzSave,
        FuzzState,
        FuzzSealedState,
        FuzzRomHeader,
        FuzzAnimTables,
        FuzzRomTables,
        FuzzRomTablesRandom,
#if VL_FUZZ_LAUNCHER
        FuzzImport,
        FuzzLauncherFiles,
#endif
    };
    static_assert(sizeof formats / sizeof formats[0] == sizeof run / sizeof run[0]);
    auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    while (elapsed() < seconds)
        for (size_t i = 0; i < std::size(formats); i++) run[i](formats[i]);

    stderr = out;
    long total = 0, findings = 0;
    for (const Format& f : formats) {
        printf("%-28s %9ld inputs %5ld findings", f.name, f.runs, f.findings);
        if (f.loaded) printf(" (%ld loaded)", f.loaded);
        printf("\n");
        total += f.runs;
        findings += f.findings;
    }
    printf("%-28s %9ld inputs %5ld findings in %.0f s\n", "all", total, findings, elapsed());
    fs::remove_all(sDir);
    return findings ? 1 : 0;
}
