// The handheld memory areas a pointer from the cartridge, a save or a state
// file may name.
#include "gba/memory.h"
#include "port/port.h"
#include "port/state_check.h"

#include <utility>

namespace {

struct Area {
    uint32_t start, size;
};
// Not the I/O registers, the mirrors or the program's own image.
constexpr Area kAreas[] = {
    {EWRAM_START, EWRAM_SIZE}, {IWRAM_START, IWRAM_SIZE}, {PLTT_START, PLTT_SIZE}, {VRAM_START, VRAM_SIZE},
    {OAM_START, OAM_SIZE},     {ROM_START, ROM_SIZE},     {SRAM_START, SRAM_SIZE},
};

}  // namespace

bool PortIsHandheldRange(const void* p, uint32_t size, uint32_t align) {
    const uintptr_t a = reinterpret_cast<uintptr_t>(p);
    // A record read through a misaligned pointer is undefined on the host.
    if (align > 1 && a % align != 0) return false;
    for (const Area& area : kAreas)
        if (a >= area.start && a - area.start < area.size && size <= area.start + area.size - a) return true;
    return false;
}

bool PortIsGameMemory(const void* p, uint32_t size, uint32_t align) {
    if (PortIsHandheldRange(p, size, align)) return true;
    const uintptr_t a = reinterpret_cast<uintptr_t>(p);
    if (align > 1 && a % align != 0) return false;
    char *data, *bss;
    size_t dataSize, bssSize;
    PortGameSections(&data, &dataSize, &bss, &bssSize);
    for (auto [start, n] : {std::pair{data, dataSize}, std::pair{bss, bssSize}}) {
        const uintptr_t s = reinterpret_cast<uintptr_t>(start);
        if (start && a >= s && a - s < n && size <= s + n - a) return true;
    }
    return false;
}
