// The fixed GBA address region and the BIOS substitute area.
#include <sys/mman.h>

#include <cerrno>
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

int PortMemoryInit() {
    MapGbaSpace();
    if (sGbaSpaceStart > GBA_SPACE_START || sGbaSpaceEnd < GBA_SPACE_END || !sGbaSpaceEnd) {
        PortFatal("The executable's GBA memory section is at 0x%08X-0x%08X and does not cover "
                  "0x%08X-0x%08X. The program was linked incorrectly.",
                  unsigned(sGbaSpaceStart), unsigned(sGbaSpaceEnd), GBA_SPACE_START, GBA_SPACE_END);
    }
    return 1;
}

void PortBiosAreaRefresh() {
    static const uint8_t kWord[4] = {0x04, 0x20, 0xA0, 0xE3};  // 0xE3A02004 little-endian
    for (size_t i = 0; i < sizeof gPortBiosArea; i += 4) memcpy(gPortBiosArea + i, kWord, 4);
}
