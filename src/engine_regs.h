#pragma once
// Shadow copies of the display registers. Game code writes these while it
// builds a frame; CommitDisplayRegs copies them all to the hardware at VBlank.
#include "gba/types.h"

// DISPCNT bits.
#define DISPCNT_MODE_MASK 0x0007
#define DISPCNT_OBJ_1D 0x0040
#define DISPCNT_FORCED_BLANK 0x0080
#define DISPCNT_BG0_ON 0x0100
#define DISPCNT_BG_ALL_ON 0x0F00
#define DISPCNT_OBJ_ON 0x1000

extern u16 gMosaic;
extern u16 gBldCnt;
extern u16 gBldAlpha;
extern u16 gBldY;
extern u16 gWin0H, gWin1H, gWin0V, gWin1V;
extern u16 gWinIn, gWinOut;
extern u16 gBg0Cnt, gBg1Cnt, gBg2Cnt, gBg3Cnt;
extern u16 gBg0HOfs, gBg0VOfs, gBg1HOfs, gBg1VOfs, gBg2HOfs, gBg2VOfs, gBg3HOfs, gBg3VOfs;
extern s16 gBg2PA, gBg2PB, gBg2PC, gBg2PD;
extern s32 gBg2X, gBg2Y;
extern s16 gBg3PA, gBg3PB, gBg3PC, gBg3PD;
extern s32 gBg3X, gBg3Y;
extern u16 gDispCnt;
// Palette entry 0; owned by the background code.
extern u16 gBackdropColor;

// The shadows of one layer by number (bg & 3).
u16* BgCntShadow(u32 bg);
u16* BgHOfsShadow(u32 bg);
u16* BgVOfsShadow(u32 bg);

void InitDisplayRegs();
void CommitDisplayRegs();
