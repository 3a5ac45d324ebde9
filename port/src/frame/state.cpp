// Save states: the emulated machine and the game's globals written to a file
// at the main loop's VBlank wait, and read back at a later one. A file holds
// raw host pointers, so it only fits the build that wrote it.
#include "frame/state.h"
#include "machine/raw_copy.h"

#include <link.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "audio/audio_out.h"
#include "frame/frame.h"
#include "gba/memory.h"
#include "port/config.h"
#include "port/irq.h"
#include "port/port.h"
#include "port/ppu.h"
#include "port/state_visitor.h"
#include "ui/ui.h"

enum { STATE_VERSION = 1, STATE_HEADER_SIZE = 12, STATE_PATH_SIZE = 260 };

int gPortStateSlot = 1;
static int sPendingSave, sPendingLoad;
static char sPendingPath[STATE_PATH_SIZE];
static FILE* sFile;
static int sOk;
static u32 sId;
static size_t sCount;
static char sNotice[64];

struct StateRegion {
    u32 start, size;
};
static const StateRegion kRegions[] = {
    {EWRAM_START, EWRAM_SIZE}, {IWRAM_START, IWRAM_SIZE}, {IO_START, IO_SIZE},
    {PLTT_START, PLTT_SIZE},   {VRAM_START, VRAM_SIZE},   {OAM_START, OAM_SIZE},
};

// ---- build identifier ----

struct CodeRange {
    uintptr_t start, end;
};

// The executable segment of the program that holds PortStateService.
static int FindCode(dl_phdr_info* info, size_t, void* arg) {
    CodeRange* range = static_cast<CodeRange*>(arg);
    uintptr_t target = reinterpret_cast<uintptr_t>(&PortStateService);
    for (int i = 0; i < info->dlpi_phnum; i++) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X)) continue;
        uintptr_t start = info->dlpi_addr + ph.p_vaddr;
        if (target < start || target >= start + ph.p_memsz) continue;
        range->start = start;
        range->end = target;
        return 1;
    }
    return 0;
}

__attribute__((no_sanitize("address"))) static u32 HashCode(uintptr_t start, uintptr_t end) {
    u32 h = 0x811C9DC5u;
    for (const u8* p = reinterpret_cast<const u8*>(start); p != reinterpret_cast<const u8*>(end); p++) {
        h ^= *p;
        h *= 0x01000193u;
    }
    return h;
}

// FNV-1a of the machine code up to PortStateService, mixed with where the
// game's sections lie and how large they are.
u32 PortStateBuildId() {
    if (sId) return sId;
    CodeRange range = {0, 0};
    dl_iterate_phdr(FindCode, &range);
    char *data, *bss;
    size_t dataSize, bssSize;
    PortGameSections(&data, &dataSize, &bss, &bssSize);
    sId = HashCode(range.start, range.end) ^ u32(reinterpret_cast<uintptr_t>(data)) ^ u32(31 * dataSize) ^
          u32(reinterpret_cast<uintptr_t>(bss)) ^ u32(7 * bssSize) ^ 1u;
    return sId;
}

// ---- blocks ----

static void VisitWrite(void* data, size_t size) {
    if (sOk && fwrite(data, 1, size, sFile) != size) sOk = 0;
}

static void VisitRead(void* data, size_t size) {
    if (sOk && fread(data, 1, size, sFile) != size) sOk = 0;
}

static void VisitCount(void*, size_t size) { sCount += size; }

static char sChunk[0x10000];

static void SectionWrite(char* p, size_t n) {
    while (sOk && n) {
        size_t k = n < sizeof sChunk ? n : sizeof sChunk;
        RawCopy(sChunk, p, k);
        VisitWrite(sChunk, k);
        p += k;
        n -= k;
    }
}

static void SectionRead(char* p, size_t n) {
    while (sOk && n) {
        size_t k = n < sizeof sChunk ? n : sizeof sChunk;
        VisitRead(sChunk, k);
        if (!sOk) return;
        RawCopy(p, sChunk, k);
        p += k;
        n -= k;
    }
}

static void SectionCount(char*, size_t n) { sCount += n; }

// Every block after the header, in file order.
static void VisitBlocks(PortStateVisitor visit, void (*section)(char*, size_t)) {
    for (const StateRegion& r : kRegions) visit(GbaMem(r.start), r.size);
    char *data, *bss;
    size_t dataSize, bssSize;
    PortGameSections(&data, &dataSize, &bss, &bssSize);
    section(data, dataSize);
    section(bss, bssSize);
    PortDmaVisitState(visit);
    PortPpuVisitState(visit);
    PortAudioVisitState(visit);
}

static size_t StateFileSize() {
    sCount = STATE_HEADER_SIZE;
    VisitBlocks(VisitCount, SectionCount);
    return sCount;
}

static void MakeHeader(u8* out) {
    u32 words[3] = {u32('V') | u32('L') << 8 | u32('S') << 16 | u32('T') << 24, STATE_VERSION, PortStateBuildId()};
    for (int w = 0; w < 3; w++)
        for (int b = 0; b < 4; b++) out[w * 4 + b] = u8(words[w] >> (8 * b));
}

// ---- requests ----

static void Notice(const char* text) {
    snprintf(sNotice, sizeof sNotice, "%s", text);
    PortUiNotice(sNotice);
}

const char* PortStateLastNotice() { return sNotice; }

const char* PortStatePath(int slot) {
    static char path[STATE_PATH_SIZE];
    mkdir(PortConfigPath("states"), 0755);
    char name[32];
    snprintf(name, sizeof name, "states/slot%d.vlst", (slot % 10 + 10) % 10);
    snprintf(path, sizeof path, "%s", PortConfigPath(name));
    return path;
}

static void Queue(const char* path) {
    snprintf(sPendingPath, sizeof sPendingPath, "%s", path ? path : PortStatePath(gPortStateSlot));
}

void PortStateRequestSave(const char* path) {
    Queue(path);
    sPendingSave = 1;
}

void PortStateRequestLoad(const char* path) {
    Queue(path);
    sPendingLoad = 1;
}

const char* PortStatePending(int* save, int* load) {
    *save = sPendingSave;
    *load = sPendingLoad;
    return sPendingPath;
}

// The folder the file goes in (one level), so that a path of the developer
// switches may name a folder of its own.
static void MakeParent(const char* path) {
    char dir[STATE_PATH_SIZE];
    snprintf(dir, sizeof dir, "%s", path);
    char* slash = strrchr(dir, '/');
    char* back = strrchr(dir, '\\');
    if (back > slash) slash = back;
    if (!slash || slash == dir) return;
    *slash = 0;
    mkdir(dir, 0755);
}

static void ServeSave(const char* path) {
    char text[64];
    MakeParent(path);
    sFile = fopen(path, "wb");
    sOk = sFile != nullptr;
    if (sFile) {
        u8 header[STATE_HEADER_SIZE];
        MakeHeader(header);
        VisitWrite(header, sizeof header);
        VisitBlocks(VisitWrite, SectionWrite);
        if (fclose(sFile) != 0) sOk = 0;
        sFile = nullptr;
    }
    PortLog("state: save %s -> %s", path, sOk ? "ok" : "failed");
    snprintf(text, sizeof text, sOk ? "State %d saved" : "State %d: save failed", gPortStateSlot);
    Notice(text);
}

// A load that fails before anything is read: the file stays closed and the
// machine as it was.
static void RefuseLoad(FILE* f, const char* path, int result) {
    char text[64];
    if (f) fclose(f);
    PortLog("state: load %s -> %d", path, result);
    snprintf(text, sizeof text, result < 0 ? "State %d: other version" : "State %d: empty", gPortStateSlot);
    Notice(text);
}

static void ServeLoad(const char* path) {
    FILE* f = fopen(path, "rb");
    if (!f) return RefuseLoad(f, path, 0);
    u8 header[STATE_HEADER_SIZE], expected[STATE_HEADER_SIZE];
    MakeHeader(expected);
    if (fread(header, 1, sizeof header, f) != sizeof header || memcmp(header, expected, sizeof header) != 0) {
        PortLog("state: %s is from another build", path);
        return RefuseLoad(f, path, -1);
    }
    // A file cut short or with bytes beyond the last block is refused before
    // anything is restored.
    size_t want = StateFileSize();
    long have = fseek(f, 0, SEEK_END) == 0 ? ftell(f) : -1;
    if (have < 0 || size_t(have) != want || fseek(f, STATE_HEADER_SIZE, SEEK_SET) != 0) {
        PortLog("state: %s has %ld bytes, not %lu", path, have, static_cast<unsigned long>(want));
        return RefuseLoad(f, path, 0);
    }
    char text[64];
    sFile = f;
    sOk = 1;
    VisitBlocks(VisitRead, SectionRead);
    fclose(f);
    sFile = nullptr;
    PortAudioReset();
    PortLog("state: load %s -> %d", path, sOk ? 1 : 0);
    snprintf(text, sizeof text, sOk ? "State %d loaded" : "State %d: empty", gPortStateSlot);
    Notice(text);
}

void PortStateService() {
    if (!gPortInMainLoop || !(sPendingSave || sPendingLoad)) return;
    char path[STATE_PATH_SIZE];
    snprintf(path, sizeof path, "%s", sPendingPath);
    if (sPendingSave) {
        sPendingSave = 0;
        ServeSave(path);
    }
    if (sPendingLoad) {
        sPendingLoad = 0;
        ServeLoad(path);
    }
}
