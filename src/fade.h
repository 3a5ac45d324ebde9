#pragma once
// Screen fades: the 32 registered palettes (16 background, 16 sprite) are
// recomputed from their buffered colours each frame while a fade runs.
#include <cstddef>

#include "gba/ptr.h"
#include "gba/types.h"

#define FADE_SLOT_COUNT 32
#define FADE_AMOUNT_FULL 0x1F00

enum FadeFlag : u16 {
    FADE_FLAG_ACTIVE = 1,
    FADE_FLAG_LOCKED = 2,
    FADE_FLAG_PAUSED = 4,
};

enum FadeMode : u32 {
    FADE_MODE_BLACK = 0,
    FADE_MODE_WHITE = 1,
    FADE_MODE_ADD_WHITE = 2,
    FADE_MODE_RED = 3,
    FADE_MODE_BLUE = 4,
    FADE_MODE_GREEN = 5,
    FADE_MODE_GRAY = 6,
    FADE_MODE_WHITE_BLEND = 7,
    FADE_MODE_CONTRAST = 8,
    FADE_MODE_DARK_MAGENTA = 9,
    FADE_MODE_DARK_RED = 10,
};

struct PaletteSlot {
    GbaPtr<const u16> src;  // 16 colours before fading; null: slot unused
    GbaPtr<u16> dst;        // palette RAM
    u16 buffer[16];         // the faded colours last computed
    u8 excluded;            // skipped by unlocked fades
    u8 dirty;               // recompute at the next update
};
static_assert(sizeof(PaletteSlot) == 44);

struct FadeWork {
    PaletteSlot slots[FADE_SLOT_COUNT];
    u32 amount;  // 8.8: 0 unfaded, 0x1F00 fully faded
    u32 target;
    u32 lastAmount;
    u16 timer;
    u32 mode;
    u16 flags;
};
static_assert(offsetof(FadeWork, amount) == 1408);
static_assert(offsetof(FadeWork, mode) == 1424);
static_assert(sizeof(FadeWork) == 1432);

extern FadeWork* gFadeWork;

void FadeInit();
void FadeFree();
void FadeReset();
void FadeUpdate();

void FadeStartOut(u32 mode, u16 frames);
void FadeStartIn(u32 mode, u16 frames);
void FadeToOriginal(u32 mode, u16 frames);
void FadeToAmount(u32 mode, u32 amount, u16 frames);
void FadeFromAmount(u32 mode, u32 amount, u16 frames);
void FadeLock();
void FadeSetPaused(u8 on);
void FadeSetPaletteExcluded(u32 slot, u8 value);
u8 FadeIsActive();
u32 FadeGetAmount();
u16 FadeGetColor();

// Registers palette number slot (0-31) with its unfaded colours.
void FadeSetPaletteSlot(u32 slot, const u16* src);
void FadeClearPaletteSlot(u32 slot);
// One colour through fade mode `mode` at whole amount f (0-31).
u16 FadeColor(u16 color, u32 mode, s32 f);
