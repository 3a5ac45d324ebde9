// Pointer checks for data read from the cartridge.
#include "engine_data.h"

#include <cstdint>

#include "gba/memory.h"

// Bounds of the program image from the linker.
extern "C" char __executable_start[] __attribute__((weak));
extern "C" char _end[] __attribute__((weak));

static bool Within(uintptr_t a, u32 size, uintptr_t start, uintptr_t end) {
    return a >= start && a < end && size <= end - a;
}

bool IsGameDataRange(const void* p, u32 size, u32 align) {
    const uintptr_t a = reinterpret_cast<uintptr_t>(p);
    // A record read through a misaligned pointer is undefined on the host.
    if (align > 1 && a % align != 0) return false;
    if (Within(a, size, GBA_SPACE_START, GBA_SPACE_END)) return true;
    return __executable_start && _end &&
           Within(a, size, reinterpret_cast<uintptr_t>(__executable_start), reinterpret_cast<uintptr_t>(_end));
}
