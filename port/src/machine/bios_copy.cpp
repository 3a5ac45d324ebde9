// BIOS block copies and fills.
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "gba/bios.h"
#include "machine/low_area.h"

// CpuSet and CpuFastSet split the control word into a unit count, a unit size and a fill flag,
// then hand over to Set. Set checks and aligns both addresses before it fills through Fill or
// copies with memmove. A source in the low area reads as these zeros.
static const u32 sZero[2] = {0, 0};

// Writes count copies of one unit with wide stores; a pattern of equal bytes
// (zero fills, mostly) goes to memset.
static void Fill(uintptr_t dst, const void* unitSrc, u32 count, u32 unit) {
    u32 pattern;
    if (unit == 4) {
        memcpy(&pattern, unitSrc, 4);
    } else {
        u16 v;
        memcpy(&v, unitSrc, 2);
        pattern = u32(v) * 0x00010001u;  // the same in any halfword phase
    }
    size_t bytes = size_t(count) * unit;
    // 0x12121212 passes; 0x12341234 fails, since its low byte repeated gives 0x34343434.
    if (pattern == (pattern & 0xFF) * 0x01010101u) {
        memset(reinterpret_cast<void*>(dst), int(pattern & 0xFF), bytes);
        return;
    }
    u8* d = reinterpret_cast<u8*>(dst);
    size_t i = 0;
#ifdef __SSE2__
    const __m128i wide = _mm_set1_epi32(int(pattern));
    for (; i + 64 <= bytes; i += 64) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), wide);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 16), wide);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 32), wide);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 48), wide);
    }
    for (; i + 16 <= bytes; i += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), wide);
#endif
    for (; i + 4 <= bytes; i += 4) memcpy(d + i, &pattern, 4);
    // Only an odd halfword count gets here, with 2 bytes left: 9 halfwords are 18 bytes, 16
    // already stored.
    if (i < bytes) memcpy(d + i, &pattern, bytes - i);
}

static void Set(const void* src, void* dst, u32 count, u32 unit, bool fill) {
    uintptr_t d = reinterpret_cast<uintptr_t>(dst);
    if (PortInLowArea(d)) return;
    // Works because unit is a power of two: with 4, an address ending in 7 drops to 4.
    d &= ~uintptr_t(unit - 1);
    uintptr_t s = reinterpret_cast<uintptr_t>(src);
    if (PortInLowArea(s)) {
        s = reinterpret_cast<uintptr_t>(sZero);
        // A copy would run past the 8 bytes of sZero; a fill reads one unit.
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
    Set(src, dst, count, 4, (ctrl & CPU_SET_FILL) != 0);
}
