#pragma once
// Copies and clears of the game's sections. With AddressSanitizer the
// sections also hold the redzones between globals, so they are touched
// without instrumentation (and without the intercepted memcpy and memset),
// a word at a time where both ends are aligned. VL_SANITIZE_BUILD covers code
// compiled without instrumentation into an instrumented program.
#include <cstddef>
#include <cstdint>
#include <cstring>

__attribute__((no_sanitize("address"))) inline void RawCopy(void* dst, const void* src, size_t n) {
#if defined(__SANITIZE_ADDRESS__) || defined(VL_SANITIZE_BUILD)
    size_t i = 0;
    if (((reinterpret_cast<uintptr_t>(dst) | reinterpret_cast<uintptr_t>(src)) & 7) == 0) {
        volatile uint64_t* d = static_cast<volatile uint64_t*>(dst);
        const volatile uint64_t* s = static_cast<const volatile uint64_t*>(src);
        for (; i < n / 8; i++) d[i] = s[i];
        i *= 8;
    }
    volatile char* d = static_cast<volatile char*>(dst);
    const volatile char* s = static_cast<const volatile char*>(src);
    for (; i < n; i++) d[i] = s[i];
#else
    memcpy(dst, src, n);
#endif
}

__attribute__((no_sanitize("address"))) inline void RawZero(void* dst, size_t n) {
#if defined(__SANITIZE_ADDRESS__) || defined(VL_SANITIZE_BUILD)
    size_t i = 0;
    if ((reinterpret_cast<uintptr_t>(dst) & 7) == 0) {
        volatile uint64_t* d = static_cast<volatile uint64_t*>(dst);
        for (; i < n / 8; i++) d[i] = 0;
        i *= 8;
    }
    volatile char* d = static_cast<volatile char*>(dst);
    for (; i < n; i++) d[i] = 0;
#else
    memset(dst, 0, n);
#endif
}
