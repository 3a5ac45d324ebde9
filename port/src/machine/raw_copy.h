#pragma once
// Copies and clears of the game's sections. With AddressSanitizer the
// sections also hold the redzones between globals, so they are touched
// without instrumentation (and without the intercepted memcpy and memset).
#include <cstddef>
#include <cstring>

__attribute__((no_sanitize("address"))) inline void RawCopy(void* dst, const void* src, size_t n) {
#if defined(__SANITIZE_ADDRESS__)
    volatile char* d = static_cast<volatile char*>(dst);
    const volatile char* s = static_cast<const volatile char*>(src);
    for (size_t i = 0; i < n; i++) d[i] = s[i];
#else
    memcpy(dst, src, n);
#endif
}

__attribute__((no_sanitize("address"))) inline void RawZero(void* dst, size_t n) {
#if defined(__SANITIZE_ADDRESS__)
    volatile char* d = static_cast<volatile char*>(dst);
    for (size_t i = 0; i < n; i++) d[i] = 0;
#else
    memset(dst, 0, n);
#endif
}
