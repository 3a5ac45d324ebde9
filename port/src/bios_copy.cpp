// BIOS block copies and fills.
#include <cstring>

#include "gba/bios.h"
#include "low_area.h"

// Both entry points decode the control word and pass Set a count and unit size; Set screens and
// aligns the addresses, then repeats one unit or copies the block.
static const u32 sZero[2] = {0, 0};

// Writes count copies of one unit; the loops compile to wide stores.
static void Fill(uintptr_t dst, const void* unitSrc, u32 count, u32 unit) {
    if (unit == 4) {
        u32 v;
        memcpy(&v, unitSrc, 4);
        u32* d = reinterpret_cast<u32*>(dst);
        for (u32 i = 0; i < count; i++) d[i] = v;
    } else {
        u16 v;
        memcpy(&v, unitSrc, 2);
        u16* d = reinterpret_cast<u16*>(dst);
        for (u32 i = 0; i < count; i++) d[i] = v;
    }
}

static void Set(const void* src, void* dst, u32 count, u32 unit, bool fill) {
    uintptr_t d = reinterpret_cast<uintptr_t>(dst);
    // A destination in the low area drops the whole call.
    if (PortInLowArea(d)) return;
    d &= ~uintptr_t(unit - 1);
    uintptr_t s = reinterpret_cast<uintptr_t>(src);
    if (PortInLowArea(s)) {
        s = reinterpret_cast<uintptr_t>(sZero);
        // Forced even for a copy: sZero holds only 8 bytes, so a longer memmove would read past
        // it.
        fill = true;
    } else {
        s &= ~uintptr_t(unit - 1);
    }
    if (fill)
        Fill(d, reinterpret_cast<const void*>(s), count, unit);
    else
        memmove(reinterpret_cast<void*>(d), reinterpret_cast<const void*>(s), size_t(count) * unit);
}

void CpuSet(const void* src, void* dst, u32 ctrl) {
    Set(src, dst, ctrl & CPU_SET_COUNT_MASK, (ctrl & CPU_SET_32BIT) ? 4 : 2, (ctrl & CPU_SET_FILL) != 0);
}

void CpuFastSet(const void* src, void* dst, u32 ctrl) {
    // The BIOS moves blocks of 8 words: the count is rounded up.
    u32 count = ((ctrl & CPU_SET_COUNT_MASK) + 7) & ~7u;
    // The unit is 4 whatever CPU_SET_32BIT says; a requested count of 9 arrives here as 16.
    Set(src, dst, count, 4, (ctrl & CPU_SET_FILL) != 0);
}
