// The fixed GBA address region, the guarded mirrors above the program and the
// BIOS substitute area.
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "gba/memory.h"
#include "port/memory.h"
#include "port/port.h"

uint8_t gPortBiosArea[65536];

static uintptr_t sGbaSpaceStart;
static uintptr_t sGbaSpaceEnd;

// Maps the whole range once: zero-filled, private, reserved lazily. Nothing of
// ours lies directly above it (the program is linked at 0x10000000), so stray
// accesses just past the region fault.
static void MapGbaSpace() {
    if (sGbaSpaceEnd) return;
    size_t size = GBA_SPACE_END - GBA_SPACE_START;
    void* p = mmap(reinterpret_cast<void*>(uintptr_t(GBA_SPACE_START)), size, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED_NOREPLACE, -1, 0);
    if (p == MAP_FAILED) return;
    if (reinterpret_cast<uintptr_t>(p) != GBA_SPACE_START) {
        munmap(p, size);  // an old kernel that ignores the no-replace flag
        return;
    }
    sGbaSpaceStart = GBA_SPACE_START;
    sGbaSpaceEnd = GBA_SPACE_END;
}

// The end of the program's image (the linker's symbol).
extern "C" char _end[] __attribute__((weak));

// The program is linked at 0x10000000, so the mirrors with top nibble 1 hold
// its image and maybe its brk heap. Above both (the heap with kHeapRoom to grow
// by brk; past it, malloc maps its memory) up to 0x20000000 nothing of ours
// belongs: that part is held inaccessible, so stray accesses there fault (and
// complete at their GBA address) instead of landing in our data.
constexpr uintptr_t kMirror1Start = 0x10000000, kMirror1End = 0x20000000;
constexpr uintptr_t kHeapRoom = 16u << 20;
static uintptr_t sGuardStart, sGuardEnd;

static void GuardMirrors() {
    if (sGuardEnd) return;
    uintptr_t start = reinterpret_cast<uintptr_t>(_end);
    if (start < kMirror1Start) return;  // not linked as expected
    const uintptr_t brk = reinterpret_cast<uintptr_t>(sbrk(0));
    if (brk != uintptr_t(-1) && brk >= start && brk < kMirror1End) start = brk + kHeapRoom;
    start = (start + 0xFFFF) & ~uintptr_t(0xFFFF);
    if (start >= kMirror1End) return;
    void* p = mmap(reinterpret_cast<void*>(start), kMirror1End - start, PROT_NONE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED_NOREPLACE, -1, 0);
    if (p == MAP_FAILED) return;
    if (reinterpret_cast<uintptr_t>(p) != start) {
        munmap(p, kMirror1End - start);
        return;
    }
    sGuardStart = start;
    sGuardEnd = kMirror1End;
}

int PortMirrorGuard(uintptr_t* start, uintptr_t* end) {
    if (start) *start = sGuardStart;
    if (end) *end = sGuardEnd;
    return sGuardEnd != 0;
}

int PortMemoryInit() {
    MapGbaSpace();
    GuardMirrors();
    if (sGbaSpaceStart > GBA_SPACE_START || sGbaSpaceEnd < GBA_SPACE_END || !sGbaSpaceEnd) {
        PortFatal(
            "The executable's GBA memory section is at 0x%08X-0x%08X and does not cover "
            "0x%08X-0x%08X. The program was linked incorrectly.",
            unsigned(sGbaSpaceStart), unsigned(sGbaSpaceEnd), GBA_SPACE_START, GBA_SPACE_END);
    }
    return 1;
}

void PortBiosAreaRefresh() {
    static const uint8_t kWord[4] = {0x04, 0x20, 0xA0, 0xE3};  // 0xE3A02004 little-endian
    for (size_t i = 0; i < sizeof gPortBiosArea; i += 4) memcpy(gPortBiosArea + i, kWord, 4);
}

void* PortPictureCalloc(size_t n, size_t size) {
    void* p = calloc(n, size);
#ifdef MADV_HUGEPAGE
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    if (p && page > 0) {
        const uintptr_t a = (uintptr_t(p) + page - 1) & ~(page - 1), b = (uintptr_t(p) + n * size) & ~(page - 1);
        if (a < b) madvise(reinterpret_cast<void*>(a), b - a, MADV_HUGEPAGE);
    }
#endif
    return p;
}
