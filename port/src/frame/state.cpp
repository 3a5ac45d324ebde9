// Save states: the emulated machine and the game's globals written to a file
// at the main loop's VBlank wait, and read back at a later one. A file holds
// raw host pointers, so it only fits the build that wrote it; and as files are
// shared, every pointer the program follows is checked before the game runs.
#include "frame/state.h"
#include "machine/raw_copy.h"

#include <link.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "audio/audio_out.h"
#include "frame/frame.h"
#include "gba/memory.h"
#include "port/config.h"
#include "port/game.h"
#include "port/irq.h"
#include "port/port.h"
#include "port/ppu.h"
#include "port/state_visitor.h"
#include "system/files.h"
#include "ui/ui.h"

// Version 2 added the body digest; older files are refused as another version.
enum { STATE_VERSION = 2, STATE_ID_SIZE = 12, STATE_HEADER_SIZE = 20 };

int gPortStateSlot = 1;
static int sPendingSave, sPendingLoad;
static char sPendingPath[PORT_PATH_MAX];
static std::vector<char>* sBody;  // the body being written or applied
static size_t sAt;                // where the next block is read from sBody
static u32 sId;
static size_t sCount;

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
    const char* p = static_cast<const char*>(data);
    sBody->insert(sBody->end(), p, p + size);
}

// The body is checked whole before this runs, so every block is there.
static void VisitRead(void* data, size_t size) {
    memcpy(data, sBody->data() + sAt, size);
    sAt += size;
}

static void VisitCount(void*, size_t size) { sCount += size; }


static void SectionWrite(char* p, size_t n) {
    size_t at = sBody->size();
    sBody->resize(at + n);
    RawCopy(sBody->data() + at, p, n);
}

static void SectionRead(char* p, size_t n) {
    RawCopy(p, sBody->data() + sAt, n);
    sAt += n;
}

static void SectionCount(char*, size_t n) { sCount += n; }

static void VisitDevices(PortStateVisitor visit) {
    PortDmaVisitState(visit);
    PortPpuVisitState(visit);
    PortAudioVisitState(visit);
}

// Every block after the header, in file order.
static void VisitBlocks(PortStateVisitor visit, void (*section)(char*, size_t)) {
    for (const StateRegion& r : kRegions) visit(GbaMem(r.start), r.size);
    char *data, *bss;
    size_t dataSize, bssSize;
    PortGameSections(&data, &dataSize, &bss, &bssSize);
    section(data, dataSize);
    section(bss, bssSize);
    VisitDevices(visit);
}

static size_t BodySize() {
    sCount = 0;
    VisitBlocks(VisitCount, SectionCount);
    return sCount;
}

// FNV-1a over the body's 64-bit little-endian words (and its last bytes one
// by one), so that a changed byte anywhere is seen without slowing a load.
// A multiply carries changes only upwards, so each step also folds the high
// half down: otherwise changes in the high bytes of two words can cancel.
u64 PortStateDigest(const void* data, size_t size) {
    const u64 kPrime = 0x100000001B3ull;
    u64 h = 0xCBF29CE484222325ull;
    const u8* p = static_cast<const u8*>(data);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        u64 word;
        memcpy(&word, p + i, 8);
        h = (h ^ word) * kPrime;
        h ^= h >> 32;
    }
    for (; i < size; i++) h = (h ^ p[i]) * kPrime;
    return h ^ (h >> 32);
}

static void PutLe(u8* out, u64 value, int bytes) {
    for (int b = 0; b < bytes; b++) out[b] = u8(value >> (8 * b));
}

static void MakeHeader(u8* out, u64 digest) {
    PutLe(out, u32('V') | u32('L') << 8 | u32('S') << 16 | u32('T') << 24, 4);
    PutLe(out + 4, STATE_VERSION, 4);
    PutLe(out + 8, PortStateBuildId(), 4);
    PutLe(out + 12, digest, 8);
}

// ---- requests ----

static void Notice(const char* text) { PortUiNotice(text); }

static void NoticeSlot(const char* format) {
    char text[64];
    snprintf(text, sizeof text, format, gPortStateSlot);
    Notice(text);
}

// Slot files live in "states"; a path that cannot be made is empty.
const char* PortStatePath(int slot) {
    static char path[PORT_PATH_MAX];
    mkdir(PortConfigPath("states"), 0755);
    char name[32];
    snprintf(name, sizeof name, "states/slot%d.vlst", (slot % 10 + 10) % 10);
    snprintf(path, sizeof path, "%s", PortConfigPath(name));
    return path;
}

// A path that does not fit is refused, not cut: the request is dropped.
static bool Queue(const char* path, const char* refusal) {
    if (!path) path = PortStatePath(gPortStateSlot);
    int n = snprintf(sPendingPath, sizeof sPendingPath, "%s", path);
    if (path[0] && n > 0 && size_t(n) < sizeof sPendingPath) return true;
    PortLog("state: no usable path for the request");
    sPendingPath[0] = 0;
    NoticeSlot(refusal);
    return false;
}

void PortStateRequestSave(const char* path) {
    if (Queue(path, "State %d: save failed")) sPendingSave = 1;
}

void PortStateRequestLoad(const char* path) {
    if (Queue(path, "State %d: empty")) sPendingLoad = 1;
}

const char* PortStatePending(int* save, int* load) {
    *save = sPendingSave;
    *load = sPendingLoad;
    return sPendingPath;
}

// The folder the file goes in (one level), so that a path of the developer
// switches may name a folder of its own.
static void MakeParent(const char* path) {
    std::string dir = path;
    size_t slash = dir.find_last_of("/\\");
    if (slash == std::string::npos || slash == 0) return;
    dir.resize(slash);
    mkdir(dir.c_str(), 0755);
}

// Written whole to "<file>.tmp" and renamed over the slot, so a failed save
// leaves the slot's previous state as it was.
static void ServeSave(const char* path) {
    std::vector<char> body;
    body.reserve(BodySize());
    sBody = &body;
    VisitBlocks(VisitWrite, SectionWrite);
    sBody = nullptr;
    u8 header[STATE_HEADER_SIZE];
    MakeHeader(header, PortStateDigest(body.data(), body.size()));

    MakeParent(path);
    PortFileWriter w;
    bool ok = PortFileWriteBegin(&w, path);
    PortFileWrite(&w, header, sizeof header);
    PortFileWrite(&w, body.data(), body.size());
    ok = ok && PortFileWriteCommit(&w);
    if (!ok) PortLog("state: could not write %s (%s); the slot keeps its old state", path, strerror(w.error));
    PortLog("state: save %s -> %s", path, ok ? "ok" : "failed");
    if (ok || !w.error) {
        NoticeSlot(ok ? "State %d saved" : "State %d: save failed");
    } else {
        char text[96];
        snprintf(text, sizeof text, "State %d: save failed (%s)", gPortStateSlot, strerror(w.error));
        Notice(text);
    }
}

enum LoadResult { LOAD_EMPTY, LOAD_NOT_STATE, LOAD_OTHER_VERSION, LOAD_DAMAGED };

// A load refused before anything changed.
static void RefuseLoad(const char* path, LoadResult result) {
    PortLog("state: load %s -> %d", path, result == LOAD_OTHER_VERSION ? -1 : 0);
    NoticeSlot(result == LOAD_EMPTY           ? "State %d: empty"
               : result == LOAD_NOT_STATE     ? "State %d: not a state file"
               : result == LOAD_OTHER_VERSION ? "State %d: other version"
                                              : "State %d: damaged");
}

static u64 GetLe(const u8* p, int bytes) {
    u64 v = 0;
    for (int b = 0; b < bytes; b++) v |= u64(p[b]) << (8 * b);
    return v;
}

// Reads and checks the file: its header, its size and its digest. The body
// is left in `body`; nothing of the machine is touched.
static int ReadChecked(const char* path, std::vector<char>* body, LoadResult* why) {
    PortFileCheck check;
    FILE* f = PortFileOpenRead(path, &check);
    if (!f) {
        *why = check.status == PORT_FILE_MISSING ? LOAD_EMPTY : LOAD_DAMAGED;
        if (*why == LOAD_DAMAGED) PortLog("state: %s is %s", path, PortFileCheckText(check).c_str());
        return 0;
    }
    u8 header[STATE_HEADER_SIZE];
    u8 expected[STATE_HEADER_SIZE];
    MakeHeader(expected, 0);
    size_t got = fread(header, 1, sizeof header, f);
    const size_t want = STATE_HEADER_SIZE + BodySize();
    *why = LOAD_DAMAGED;
    if (got >= 4 && memcmp(header, expected, 4) != 0) {
        PortLog("state: %s is not a state file", path);
        *why = LOAD_NOT_STATE;
    } else if (got < STATE_ID_SIZE) {
        PortLog("state: %s is too short for a state (%lld bytes)", path, check.size);
    } else if (memcmp(header, expected, STATE_ID_SIZE) != 0) {
        PortLog("state: %s is from another build", path);
        *why = LOAD_OTHER_VERSION;
    } else if (check.size < 0 || (unsigned long long)check.size != want) {
        PortLog("state: %s has %lld bytes, not %zu", path, check.size, want);
    } else {
        body->resize(want - STATE_HEADER_SIZE);
        if (fread(body->data(), 1, body->size(), f) != body->size()) {
            PortLog("state: %s could not be read whole", path);
        } else if (PortStateDigest(body->data(), body->size()) != GetLe(header + 12, 8)) {
            PortLog("state: %s fails its digest", path);
        } else {
            fclose(f);
            return 1;
        }
    }
    fclose(f);
    return 0;
}

// Puts every block of `body` in place: memory regions, game sections, devices.
static void Apply(std::vector<char>* body) {
    sBody = body;
    sAt = 0;
    VisitBlocks(VisitRead, SectionRead);
    sBody = nullptr;
}

// What of the machine just put in place cannot be what this program stored:
// the devices' own checks, then the game's (pointers into its tables and lists).
static const char* CheckApplied() {
    if (!PortDmaCheckState()) return "DMA state";
    if (!PortAudioCheckState()) return "sound state";
    if (!PortPpuCheckState()) return "renderer pointer";
    if (gPortGameCalls && gPortGameCalls->stateCheck) return gPortGameCalls->stateCheck();
    return nullptr;
}

// The file is put in place whole and checked there; a refused file gets the
// machine's own blocks back, byte for byte, so the game runs on as before.
static void ServeLoad(const char* path) {
    std::vector<char> body;
    LoadResult why;
    if (!ReadChecked(path, &body, &why)) return RefuseLoad(path, why);
    std::vector<char> own;
    own.reserve(body.size());
    sBody = &own;
    VisitBlocks(VisitWrite, SectionWrite);
    Apply(&body);
    if (const char* refusal = CheckApplied()) {
        Apply(&own);
        PortLog("state: %s refused: bad %s", path, refusal);
        return RefuseLoad(path, LOAD_DAMAGED);
    }
    PortAudioReset();
    PortLog("state: load %s -> %d", path, 1);
    NoticeSlot("State %d loaded");
}

void PortStateService() {
    if (!gPortInMainLoop || !(sPendingSave || sPendingLoad)) return;
    std::string path = sPendingPath;
    if (sPendingSave) {
        sPendingSave = 0;
        ServeSave(path.c_str());
    }
    if (sPendingLoad) {
        sPendingLoad = 0;
        ServeLoad(path.c_str());
    }
}
