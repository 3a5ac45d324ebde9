#pragma once
// The field enemies' art and world battle bases.
//
// PLACEHOLDER DATA: the kinds' animation families have no known cartridge
// addresses. Every kind gets one placeholder family slot (frames table at +0,
// animation table at +0x100, tiles at +0x200); animation index i plays the
// slot's animation 2i from behind and 2i + 1 from the front. A complete data
// set replaces the rows without touching the code.
#include "btl/btl_space.h"  // AnimDef
#include "gba/types.h"

#define MAP_ENM_ASSET_BASE 0x09E60000u
#define MAP_ENM_ASSET_STRIDE 0x800u
#define MAP_ENM_ASSET_ADDR(kind) (MAP_ENM_ASSET_BASE + MAP_ENM_ASSET_STRIDE * (kind))
#define MAP_ENM_ASSET_SCRATCH MAP_ENM_ASSET_ADDR(11)  // free space after the slots (test cartridges)

extern const AnimDef sMapEnm00AnimDefs[5][2];
extern const AnimDef sMapEnm01AnimDefs[3][2];
extern const AnimDef sMapEnm02AnimDefs[1][2];
extern const AnimDef sMapEnm03AnimDefs[2][2];
extern const AnimDef sMapEnm04AnimDefs[3][2];
extern const AnimDef sMapEnm05AnimDefs[4][2];
extern const AnimDef sMapEnm06AnimDefs[4][2];

#define MAP_ENM00_PALETTE 0x08F65CFCu  // gEmy00Palette
#define MAP_ENM01_PALETTE 0x08F65D5Cu  // gEmy01Palette
#define MAP_ENM02_PALETTE 0x08F65D1Cu  // gEmy38Palette
#define MAP_ENM03_PALETTE 0x08F65FBCu  // gEmy29Palette
#define MAP_ENM04_PALETTE 0x08F65E7Cu  // gEmy06Palette
#define MAP_ENM05_PALETTE 0x08F65DFCu  // gEmy07Palette
#define MAP_ENM06_PALETTE 0x08F65E3Cu  // gEmy07bPalette
