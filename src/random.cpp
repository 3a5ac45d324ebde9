// Random numbers. Generated rooms and link battles replay these sequences, so
// the arithmetic is exact 32-bit wrap-around.
#include "random.h"

#include "main.h"
#include "port/port.h"

// Runs two generators that share one seeding call: SeedRandom fills GetRandom's four-word shift
// register and also overwrites Rand's seed with the last word, so a separate SeedRand must come
// after it to last.
static u32 sRandomState[4];
static u32 sRandSeed;

static u32 Lcg(u32 x) { return x * 0x4E6Du + 0x3039u; }

void SeedRandom(u32 seed) {
    u32 x = seed;
    for (int i = 0; i < 4; i++) {
        x = Lcg(x);
        sRandomState[i] = x & 0x7FFF;
    }
    sRandSeed = sRandomState[3];
}

void SeedRandomFromFrame() { SeedRandom(gPortRandomSeed >= 0 ? u32(gPortRandomSeed) : gFrameCounter); }

u32 FrameSeedValue() {
    if (gPortRandomSeed < 0) return gFrameCounter;
    // The added 1 lets developer seed 0 move the counter too.
    return gFrameCounter + (u32(gPortRandomSeed) + 1u) * 0x9E3779B9u;
}

u16 GetRandom() {
    u32* s = sRandomState;
    u32 n = ((s[1] << 2) | (s[0] >> 30)) ^ ((s[3] << 1) | (s[2] >> 31));
    s[3] = s[2];
    s[2] = s[1];
    s[1] = s[0];
    // The register keeps all 32 bits; only the result is cut to 15.
    s[0] = n;
    return u16(n & 0x7FFF);
}

void SeedRand(u32 seed) { sRandSeed = seed; }

u32 Rand() {
    sRandSeed = (sRandSeed * 20077u + 12345u) & 0x7FFF;
    return sRandSeed;
}
