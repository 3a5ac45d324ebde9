// Save states: the emulated machine and the game's globals written to a file
// at the main loop's VBlank wait, and read back at a later one. A file holds
// raw host pointers, so it only fits the build that wrote it, and it is sealed
// with a key of the data folder, so only states this installation wrote load;
// every pointer the program follows is checked all the same before the game runs.
#include "frame/state.h"
#include "machine/raw_copy.h"

#include <fcntl.h>
#include <link.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

// Version 2 added the body digest, version 3 keyed it; older files are
// refused as another version.
enum { STATE_VERSION = 3, STATE_ID_SIZE = 12, STATE_HEADER_SIZE = PORT_STATE_HEADER_SIZE };
enum { STATE_MAC_SIZE = STATE_HEADER_SIZE - STATE_ID_SIZE };
static_assert(STATE_MAC_SIZE == 32, "the header ends with an HMAC-SHA-256");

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

size_t PortStateFileOffset(const void* p) {
    const uintptr_t a = reinterpret_cast<uintptr_t>(p);
    size_t at = PORT_STATE_HEADER_SIZE;
    for (const StateRegion& r : kRegions) {
        if (a >= uintptr_t(GbaMem(r.start)) && a < uintptr_t(GbaMem(r.start)) + r.size)
            return at + (a - uintptr_t(GbaMem(r.start)));
        at += r.size;
    }
    char *data, *bss;
    size_t dataSize, bssSize;
    PortGameSections(&data, &dataSize, &bss, &bssSize);
    const uintptr_t d = reinterpret_cast<uintptr_t>(data), b = reinterpret_cast<uintptr_t>(bss);
    if (a >= d && a < d + dataSize) return at + (a - d);
    if (a >= b && a < b + bssSize) return at + dataSize + (a - b);
    return 0;
}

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

static void PutLe(u8* out, u64 value, int bytes) {
    for (int b = 0; b < bytes; b++) out[b] = u8(value >> (8 * b));
}

// The header's first 12 bytes; the digest follows them.
static void MakeHeader(u8* out) {
    PutLe(out, u32('V') | u32('L') << 8 | u32('S') << 16 | u32('T') << 24, 4);
    PutLe(out + 4, STATE_VERSION, 4);
    PutLe(out + 8, PortStateBuildId(), 4);
    memset(out + STATE_ID_SIZE, 0, STATE_MAC_SIZE);
}

// ---- key ----

// The data folder's key: 32 random bytes in "state.key" beside the settings
// file, owner-only, made once. A key file that is there but cannot be read
// whole is never replaced: no state is saved or loaded until it is mended.
enum KeyResult { KEY_OK, KEY_NO_PATH, KEY_UNREADABLE, KEY_DAMAGED, KEY_NOT_MADE, KEY_NO_DIGEST };
static const char kKeyName[] = "state.key";

static void SyncFolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// Writes a new key to a temporary file of this process and links it in
// place; when another program made the key first, its key stays (*made 0).
static bool MakeKey(const std::string& path, int* error, bool* made) {
    *made = false;
    u8 key[PORT_STATE_KEY_SIZE];
    if (RAND_bytes(key, sizeof key) != 1) {
        *error = EIO;
        return false;
    }
    std::string tmp = path + "." + std::to_string(getpid()) + ".tmp";
    unlink(tmp.c_str());
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
    bool ok = fd >= 0 && fchmod(fd, 0600) == 0 && write(fd, key, sizeof key) == ssize_t(sizeof key) && fsync(fd) == 0;
    *error = ok ? 0 : errno;
    OPENSSL_cleanse(key, sizeof key);
    if (fd >= 0 && close(fd) != 0 && ok) {
        ok = false;
        *error = errno;
    }
    // A folder without hard links (some removable drives) takes a rename.
    if (ok && link(tmp.c_str(), path.c_str()) == 0) {
        *made = true;
    } else if (ok && errno != EEXIST) {
        if (rename(tmp.c_str(), path.c_str()) == 0) {
            *made = true;
        } else {
            ok = false;
            *error = errno;
        }
    }
    unlink(tmp.c_str());
    if (ok) SyncFolderOf(path);
    return ok;
}

static KeyResult ReadKey(u8* key) {
    const char* where = PortConfigPath(kKeyName);
    if (!where[0]) return KEY_NO_PATH;
    const std::string path = where;
    std::vector<unsigned char> bytes;
    PortFileCheck check;
    bool read = PortFileReadWhole(path.c_str(), &bytes, 4 * PORT_STATE_KEY_SIZE, &check);
    // A link whose file is not there reads as missing; a key made in its
    // place would be lost once the file comes back (a drive not mounted).
    char target[512];
    ssize_t linked = -1;
    if (!read && check.status == PORT_FILE_MISSING &&
        (linked = readlink(path.c_str(), target, sizeof target - 1)) >= 0) {
        target[linked] = 0;
        PortLog("state: the key file %s is a link to %s, which is not there; no key is made in its place", path.c_str(),
                target);
    } else if (!read && check.status == PORT_FILE_MISSING) {
        int error = 0;
        bool made = false;
        if (!MakeKey(path, &error, &made)) {
            PortLog("state: could not make the key file %s (%s)", path.c_str(), strerror(error));
            return KEY_NOT_MADE;
        }
        if (made) PortLog("state: made the key file %s", path.c_str());
        read = PortFileReadWhole(path.c_str(), &bytes, 4 * PORT_STATE_KEY_SIZE, &check);
    }
    KeyResult result = KEY_OK;
    if (linked >= 0) {
        result = KEY_UNREADABLE;
    } else if (!read) {
        PortLog("state: the key file %s is %s", path.c_str(), PortFileCheckText(check).c_str());
        result = KEY_UNREADABLE;
    } else if (bytes.size() != PORT_STATE_KEY_SIZE) {
        PortLog("state: the key file %s has %zu bytes, not %d", path.c_str(), bytes.size(), PORT_STATE_KEY_SIZE);
        result = KEY_DAMAGED;
    } else {
        memcpy(key, bytes.data(), PORT_STATE_KEY_SIZE);
    }
    OPENSSL_cleanse(bytes.data(), bytes.size());
    if (result != KEY_OK)
        PortLog(
            "state: no state is saved or loaded until the key file is mended; deleting it makes a new "
            "key, and the states saved so far are then refused");
    return result;
}

// HMAC-SHA-256 of the header's first 12 bytes and the body.
static bool Mac(const u8* key, const u8* head, const void* body, size_t size, u8* out) {
    EVP_MAC* mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    EVP_MAC_CTX* ctx = mac ? EVP_MAC_CTX_new(mac) : nullptr;
    char digest[] = "SHA256";
    OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string("digest", digest, 0), OSSL_PARAM_construct_end()};
    size_t got = 0;
    bool ok = ctx && EVP_MAC_init(ctx, key, PORT_STATE_KEY_SIZE, params) == 1 &&
              EVP_MAC_update(ctx, head, STATE_ID_SIZE) == 1 &&
              EVP_MAC_update(ctx, static_cast<const u8*>(body), size) == 1 &&
              EVP_MAC_final(ctx, out, &got, STATE_MAC_SIZE) == 1 && got == STATE_MAC_SIZE;
    EVP_MAC_CTX_free(ctx);
    EVP_MAC_free(mac);
    if (!ok) PortLog("state: the keyed digest could not be computed");
    return ok;
}

bool PortStateSeal(void* file, size_t size) {
    if (size < STATE_HEADER_SIZE) return false;
    u8 key[PORT_STATE_KEY_SIZE], mac[STATE_MAC_SIZE];
    u8* p = static_cast<u8*>(file);
    bool ok = ReadKey(key) == KEY_OK && Mac(key, p, p + STATE_HEADER_SIZE, size - STATE_HEADER_SIZE, mac);
    OPENSSL_cleanse(key, sizeof key);
    if (ok) memcpy(p + STATE_ID_SIZE, mac, STATE_MAC_SIZE);
    return ok;
}

// A key that cannot be had, in the words of a notice.
static const char* KeyTrouble(KeyResult result) {
    return result == KEY_DAMAGED     ? "its key file state.key is damaged"
           : result == KEY_NO_PATH   ? "no data folder for its key file"
           : result == KEY_NOT_MADE  ? "its key file state.key could not be made"
           : result == KEY_NO_DIGEST ? "the keyed digest could not be computed"
                                     : "its key file state.key cannot be read";
}

// ---- requests ----

static void Notice(const char* text) { PortUiNotice(text); }

static void NoticeSlot(const char* format) {
    char text[96];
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
    MakeHeader(header);
    u8 key[PORT_STATE_KEY_SIZE];
    KeyResult keyed = ReadKey(key);
    bool sealed = keyed == KEY_OK && Mac(key, header, body.data(), body.size(), header + STATE_ID_SIZE);
    OPENSSL_cleanse(key, sizeof key);
    if (!sealed) {
        PortLog("state: save %s -> failed", path);
        char text[96];
        snprintf(text, sizeof text, "State %d: save failed (%s)", gPortStateSlot,
                 KeyTrouble(keyed == KEY_OK ? KEY_NO_DIGEST : keyed));
        return Notice(text);
    }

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

enum LoadResult { LOAD_EMPTY, LOAD_OTHER_VERSION, LOAD_DAMAGED, LOAD_FOREIGN, LOAD_NO_KEY };

// A load refused before anything changed.
static void RefuseLoad(const char* path, LoadResult result, KeyResult keyed = KEY_OK) {
    PortLog("state: load %s -> %d", path, result == LOAD_OTHER_VERSION ? -1 : 0);
    if (result == LOAD_NO_KEY) {
        char text[96];
        snprintf(text, sizeof text, "State %d: cannot load (%s)", gPortStateSlot, KeyTrouble(keyed));
        return Notice(text);
    }
    NoticeSlot(result == LOAD_FOREIGN         ? "State %d: refused, made by another installation of the game or changed"
               : result == LOAD_EMPTY         ? "State %d: empty"
               : result == LOAD_OTHER_VERSION ? "State %d: other version"
                                              : "State %d: damaged");
}

// Reads and checks the file: its header, its size and its keyed digest. The body
// is left in `body`; nothing of the machine is touched.
static int ReadChecked(const char* path, std::vector<char>* body, LoadResult* why, KeyResult* keyed) {
    PortFileCheck check;
    FILE* f = PortFileOpenRead(path, &check);
    if (!f) {
        *why = check.status == PORT_FILE_MISSING ? LOAD_EMPTY : LOAD_DAMAGED;
        if (*why == LOAD_DAMAGED) PortLog("state: %s is %s", path, PortFileCheckText(check).c_str());
        return 0;
    }
    u8 header[STATE_HEADER_SIZE];
    u8 expected[STATE_HEADER_SIZE];
    u8 key[PORT_STATE_KEY_SIZE] = {}, mac[STATE_MAC_SIZE];
    int ok = 0;
    MakeHeader(expected);
    size_t got = fread(header, 1, sizeof header, f);
    const size_t want = STATE_HEADER_SIZE + BodySize();
    *why = LOAD_DAMAGED;
    // A short header, another magic, version or build: not a state of this program.
    if (got < STATE_HEADER_SIZE || memcmp(header, expected, STATE_ID_SIZE) != 0) {
        PortLog("state: %s is from another build", path);
        *why = LOAD_OTHER_VERSION;
    } else if (check.size < 0 || (unsigned long long)check.size != want) {
        PortLog("state: %s has %lld bytes, not %zu", path, check.size, want);
    } else {
        body->resize(want - STATE_HEADER_SIZE);
        if (fread(body->data(), 1, body->size(), f) != body->size()) {
            PortLog("state: %s could not be read whole", path);
        } else if ((*keyed = ReadKey(key)) != KEY_OK) {
            *why = LOAD_NO_KEY;
        } else if (!Mac(key, header, body->data(), body->size(), mac)) {
            *why = LOAD_NO_KEY;
            *keyed = KEY_NO_DIGEST;
        } else if (CRYPTO_memcmp(mac, header + STATE_ID_SIZE, STATE_MAC_SIZE) != 0) {
            PortLog("state: %s fails its keyed digest: made by another installation of the game, or changed", path);
            *why = LOAD_FOREIGN;
        } else {
            ok = 1;
        }
    }
    fclose(f);
    OPENSSL_cleanse(key, sizeof key);
    return ok;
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
    KeyResult keyed = KEY_OK;
    if (!ReadChecked(path, &body, &why, &keyed)) return RefuseLoad(path, why, keyed);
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
