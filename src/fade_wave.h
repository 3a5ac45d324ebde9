#pragma once
// Background waves: an HBlank handler that ripples layers by rewriting their
// horizontal offset every line.
#include "gba/types.h"

#define BG_WAVE_COUNT 5

struct PaletteWave {
    u8 amplitude;
    u8 frequency;
    u8 enabled;
};
static_assert(sizeof(PaletteWave) == 3);

// Records 0-3 belong to BG0-BG3.
extern PaletteWave gBgWaves[BG_WAVE_COUNT];

void StartBgWave(void (*handler)());
void SetBgWaveParams(u32 bg, u8 amplitude, u8 frequency);
void EnableBgWave(u32 bg);
void DisableBgWave(u32 bg);
void StopBgWave(u32 bg);
void StopAllBgWaves();
void HBlankIntrBgWave();
