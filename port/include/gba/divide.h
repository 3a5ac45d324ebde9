#pragma once
// Division as the handheld's game code expects it: a zero divisor gives 0
// instead of a fault, and INT_MIN / -1 wraps.
#include <cstdint>

static inline int32_t DivS32(int32_t a, int32_t b) {
    if (b == 0) return 0;
    if (b == -1) return static_cast<int32_t>(0u - static_cast<uint32_t>(a));
    return a / b;
}
static inline int32_t ModS32(int32_t a, int32_t b) {
    if (b == 0 || b == -1) return 0;
    return a % b;
}
static inline uint32_t DivU32(uint32_t a, uint32_t b) { return b ? a / b : 0; }
static inline uint32_t ModU32(uint32_t a, uint32_t b) { return b ? a % b : 0; }
