// The dissolve masks and the mask-fade task. Each pattern clears the pixels of
// a tile in its own fixed order; a step keeps the pixels not yet cleared, so a
// cleared pixel never comes back.
#include <array>

#include "port/port.h"
#include "random.h"
#include "bos/chara.h"

namespace {

// Pixels kept per step.
// clang-format off
constexpr u8 kKept[MASK_FADE_PATTERNS][MASK_FADE_STEPS] = {
    {64, 58, 50, 42, 34, 26, 18, 8, 0},
    {64, 56, 48, 40, 32, 24, 16, 8, 0},
    {64, 56, 48, 40, 32, 24, 16, 8, 0},
    {64, 48, 32, 16, 8, 6, 4, 2, 0},
    {64, 48, 32, 16, 8, 6, 4, 2, 0},
};
// clang-format on
// The first pixels pattern 0 clears (pixel 2i is the low nibble of byte i).
constexpr u8 kPattern0First[6] = {3, 10, 24, 37, 54, 62};

using Order = std::array<u8, 64>;

// A fixed shuffle of the 64 pixels per pattern.
constexpr Order ClearOrder(int pattern) {
    Order o{};
    for (int i = 0; i < 64; i++) o[i] = u8(i);
    u32 x = 0x2545u + u32(pattern) * 0x9E37u;
    for (int i = 63; i > 0; i--) {
        x = x * 1103515245u + 12345u;
        int j = int((x >> 16) % u32(i + 1));
        u8 t = o[i];
        o[i] = o[j];
        o[j] = t;
    }
    if (pattern == 0) {
        for (int k = 0; k < 6; k++) {
            int at = 0;
            while (o[at] != kPattern0First[k]) at++;
            u8 t = o[k];
            o[k] = o[at];
            o[at] = t;
        }
    }
    return o;
}

using Masks = std::array<std::array<std::array<u8, 32>, MASK_FADE_STEPS>, MASK_FADE_PATTERNS>;

constexpr Masks MakeMasks() {
    Masks m{};
    for (int p = 0; p < MASK_FADE_PATTERNS; p++) {
        Order o = ClearOrder(p);
        for (int s = 0; s < MASK_FADE_STEPS; s++) {
            bool kept[64] = {};
            for (int i = 64 - kKept[p][s]; i < 64; i++) kept[o[i]] = true;
            for (int b = 0; b < 32; b++) m[p][s][b] = u8((kept[2 * b] ? 0x0F : 0) | (kept[2 * b + 1] ? 0xF0 : 0));
        }
    }
    return m;
}

constexpr Masks kMasks = MakeMasks();

constexpr auto Flatten() {
    struct Flat {
        u8 v[MASK_FADE_PATTERNS][MASK_FADE_STEPS][32];
    } f{};
    for (int p = 0; p < MASK_FADE_PATTERNS; p++)
        for (int s = 0; s < MASK_FADE_STEPS; s++)
            for (int b = 0; b < 32; b++) f.v[p][s][b] = kMasks[p][s][b];
    return f;
}
constexpr auto kFlat = Flatten();

}  // namespace

const u8 (&sMaskFadeTileMasks)[MASK_FADE_PATTERNS][MASK_FADE_STEPS][32] = kFlat.v;

static void MaskFadeInit(void* work, const void* arg) {
    MaskFadeWork* w = static_cast<MaskFadeWork*>(work);
    const MaskFadeArgs* a = static_cast<const MaskFadeArgs*>(arg);
    w->tiles = GbaPtrFrom<u8>(a->tiles);
    // A run longer than the pattern list is cut to it (the caller logs the refusal).
    w->tileCount = a->tileCount > MASK_FADE_MAX_TILES ? MASK_FADE_MAX_TILES : a->tileCount;
    w->stepDelay = a->stepDelay;
    w->step = 1;
    w->timer = 0;
    for (u32 i = 0; i < w->tileCount; i++) w->patterns[i] = s8(GetRandom() % MASK_FADE_PATTERNS);
}

static u8 MaskFadeUpdate(void* work, Task*) {
    MaskFadeWork* w = static_cast<MaskFadeWork*>(work);
    if (++w->timer <= s16(w->stepDelay)) return 1;
    w->timer = 0;
    u8* tile = w->tiles;
    for (u32 i = 0; tile && i < w->tileCount; i++, tile += 32) {
        const u8* mask = sMaskFadeTileMasks[w->patterns[i]][w->step];
        for (int b = 0; b < 32; b++) w->tileBuffer[b] = tile[b];
        for (int b = 0; b < 32; b++) w->maskedTile[b] = u8(w->tileBuffer[b] & mask[b]);
        for (int b = 0; b < 32; b++) tile[b] = w->maskedTile[b];
    }
    return ++w->step < MASK_FADE_STEPS;
}

extern const TaskDesc gTaskDescCharaMaskFade = {"task_chara_mask_fade", MaskFadeInit, MaskFadeUpdate, nullptr, nullptr,
                                                sizeof(MaskFadeWork)};
