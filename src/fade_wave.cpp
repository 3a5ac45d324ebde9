// Background waves driven from HBlank.
#include "fade_wave.h"

#include "engine_math.h"
#include "gba/divide.h"
#include "gba/io_reg.h"
#include "intr.h"
#include "main.h"

// Ripples backgrounds by giving each screen line its own horizontal offset from a sine table.
// StartBgWave resets the four layer records and installs the handler; a layer moves only after
// EnableBgWave.
#define LINES_PER_FRAME 228

PaletteWave gBgWaves[BG_WAVE_COUNT];

void StartBgWave(void (*handler)()) {
    for (u32 bg = 0; bg < 4; bg++) gBgWaves[bg] = {1, 1, 0};
    SetHBlankCallback(handler);
    EnableHBlankIntr();
}

void SetBgWaveParams(u32 bg, u8 amplitude, u8 frequency) {
    if (bg >= BG_WAVE_COUNT) return;
    gBgWaves[bg].amplitude = amplitude;
    gBgWaves[bg].frequency = frequency;
}

void EnableBgWave(u32 bg) {
    if (bg < BG_WAVE_COUNT) gBgWaves[bg].enabled = 1;
}

void DisableBgWave(u32 bg) {
    if (bg < BG_WAVE_COUNT) gBgWaves[bg].enabled = 0;
}

// Removes the shared HBlank handler, so the waves of the other layers stop too.
void StopBgWave(u32 bg) {
    DisableBgWave(bg);
    ResetHBlankCallback();
    DisableHBlankIntr();
}

void StopAllBgWaves() {
    for (u32 bg = 0; bg < 4; bg++) gBgWaves[bg].enabled = 0;
    ResetHBlankCallback();
    DisableHBlankIntr();
}

// Writes the hardware register directly: the shadow is overridden for the
// rest of the frame.
void HBlankIntrBgWave() {
    const u32 line = (REG_VCOUNT + 1u) % LINES_PER_FRAME;
    for (u32 bg = 0; bg < 4; bg++) {
        const PaletteWave& w = gBgWaves[bg];
        if (!w.enabled) continue;
        // Adding the frame counter makes the wave travel.
        const s32 s = gSineTable[(w.frequency * ((line + gFrameCounter) & 0xFF)) & 0xFF];
        REG_BGHOFS(bg) = u16(DivS32(s * w.amplitude, 256));
    }
}
