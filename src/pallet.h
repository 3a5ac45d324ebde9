#pragma once
// The palette buffer and the global palette effect: every palette the game
// loads is transformed once by the effect, kept in the buffer (a mirror of
// palette RAM) and copied to palette RAM through the transfer queue.
#include <cstddef>

#include "gba/types.h"

#define PALETTE_COLORS 512
#define PALETTE_BANKS 32

struct PaletteBuffer {
    u16 colors[PALETTE_COLORS];  // background palettes, then sprite palettes
    u16 banks[PALETTE_BANKS];    // 1: the palette takes part in the whole-palette fades
};
static_assert(sizeof(PaletteBuffer) == 1088);

// 0 none; negative: towards grey by -value; positive: brighter by value.
s16 GetPaletteEffect();
void SetPaletteEffect(s16 v);
void PushPaletteEffect(s16 v);
void PopPaletteEffect();
void ResetPaletteEffect();

void PalletInit();
void PalletFree();
void PalletClear();

// Transform size bytes of colours from src into the buffer at the place of
// palette RAM address dst and queue the copy to dst (never palette entry 0).
// Return the buffered colours, or null when dst is not palette RAM.
u16* LoadPaletteWithEffect(const void* src, void* dst, u32 size);
u16* LoadPaletteBuffered(const void* src, void* dst, u32 size);
u16* FadePaletteToBlack(const void* src, void* dst, u32 size, u16 amount);
u16* FadePaletteToWhite(const void* src, void* dst, u32 size, u16 amount);
u16* FadePaletteToGray(const void* src, void* dst, u32 size, u16 amount);
u16* BrightenPalette(const void* src, void* dst, u32 size, u16 amount);
// LoadPaletteWithEffect, then every whole 32-byte palette registered in the
// fade slot of its palette number.
void LoadPalette(const void* src, void* dst, u32 size);

void SetPaletteBankFadeEnabled(u32 bank, u8 on);
void FadeAllPalettesToBlack(const u16* src, u16 amount);
void FadeAllPalettesToWhite(const u16* src, u16 amount);
u16* GetPaletteBufferBank(u32 bank);

// Colour transforms of one BGR555 colour, amount 0-31 (any value for brighten).
u16 ColorToBlack(u16 color, u32 amount);
u16 ColorToWhite(u16 color, u32 amount);
u16 ColorToGray(u16 color, u32 amount);
u16 ColorBrighten(u16 color, u32 amount);
