#pragma once
// Forced into the renderer's and the mixer's files in the libFuzzer build
// (clang 14) only. GCC's __builtin_shuffle, as clang has no shuffle by
// run-time indices; and no target_clones, whose functions clang 14 cannot
// call from another file (the callers name a symbol it does not define).
template <typename V, typename M>
static inline __attribute__((always_inline)) V VlShuffle(V a, V b, M mask) {
    constexpr int n = int(sizeof(V) / sizeof(a[0]));
    V r{};
    for (int i = 0; i < n; i++) {
        const int k = int(mask[i]) & (2 * n - 1);
        r[i] = k < n ? a[k] : b[k - n];
    }
    return r;
}
template <typename V, typename M>
static inline __attribute__((always_inline)) V VlShuffle(V a, M mask) {
    return VlShuffle(a, a, mask);
}
#define __builtin_shuffle VlShuffle
#define target_clones(...) unused
