#pragma once
// Backdrop colour fade: tints the one backdrop colour step by step beside a
// palette fade. One fade at a time, module state only.
#include "gba/types.h"

enum BackdropFadeMode : u32 {
    BACKDROP_FADE_BLACK = 0,
    BACKDROP_FADE_GREY = 1,   // each component raised to the level
    BACKDROP_FADE_WHITE = 2,  // also every mode above 5
    BACKDROP_FADE_RED = 3,
    BACKDROP_FADE_BLUE = 4,
    BACKDROP_FADE_GREEN = 5,
};

#define BACKDROP_FADE_FULL 0x1F00  // 31 steps in 8.8

void BackdropFadeReset();
void BackdropFadeSetColor(u8 r, u8 g, u8 b);
void BackdropFadeStartIn(u8 mode, u16 frames);
void BackdropFadeStartOut(u8 mode, u16 frames);
void BackdropFadeToOriginal(u8 mode, u16 frames);
void BackdropFadeToAmount(u8 mode, u16 amount, u16 frames);
void BackdropFadeFromAmount(u8 mode, u16 amount, u16 frames);
bool BackdropFadeIsActive();
void BackdropFadeUpdate();
// The colour a base colour shows at a level 0-31 in a mode (BGR555).
u16 BackdropFadeTint(u16 base, u32 mode, s32 level);
