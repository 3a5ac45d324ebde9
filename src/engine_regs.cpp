// Shadow display registers and their commit at VBlank.
#include "engine_regs.h"

#include "bg.h"
#include "gba/io_reg.h"
#include "port/wideview.h"

// Keeps the display settings in ordinary variables and writes them to the registers in one pass.
// Code changes the variables directly or reaches a layer's control and scroll values by number
// through the pointer tables, which name the same variables. InitDisplayRegs resets the variables
// without touching the hardware; a change shows only after the next CommitDisplayRegs.
u16 gMosaic;
u16 gBldCnt;
u16 gBldAlpha;
u16 gBldY;
u16 gWin0H, gWin1H, gWin0V, gWin1V;
u16 gWinIn, gWinOut;
u16 gBg0Cnt, gBg1Cnt, gBg2Cnt, gBg3Cnt;
u16 gBg0HOfs, gBg0VOfs, gBg1HOfs, gBg1VOfs, gBg2HOfs, gBg2VOfs, gBg3HOfs, gBg3VOfs;
// 0x100 is 1.0 in 8.8 fixed point, so with PB and PC at zero the layer is drawn unscaled and
// unrotated.
s16 gBg2PA = 0x100, gBg2PB, gBg2PC, gBg2PD = 0x100;
s32 gBg2X, gBg2Y;
s16 gBg3PA = 0x100, gBg3PB, gBg3PC, gBg3PD = 0x100;
s32 gBg3X, gBg3Y;
u16 gDispCnt = DISPCNT_OBJ_1D;
u16 gBackdropColor;

static u16* const sBgCnt[4] = {&gBg0Cnt, &gBg1Cnt, &gBg2Cnt, &gBg3Cnt};
static u16* const sBgHOfs[4] = {&gBg0HOfs, &gBg1HOfs, &gBg2HOfs, &gBg3HOfs};
static u16* const sBgVOfs[4] = {&gBg0VOfs, &gBg1VOfs, &gBg2VOfs, &gBg3VOfs};

// The mask keeps the index inside the table; layer 4 therefore names layer 0 again.
u16* BgCntShadow(u32 bg) { return sBgCnt[bg & 3]; }
u16* BgHOfsShadow(u32 bg) { return sBgHOfs[bg & 3]; }
u16* BgVOfsShadow(u32 bg) { return sBgVOfs[bg & 3]; }

// gBackdropColor is not reset here and keeps its value.
void InitDisplayRegs() {
    gMosaic = 0;
    gBldCnt = gBldAlpha = gBldY = 0;
    gWin0H = gWin1H = gWin0V = gWin1V = 0;
    gWinIn = gWinOut = 0;
    gBg0Cnt = gBg1Cnt = gBg2Cnt = gBg3Cnt = 0;
    gBg0HOfs = gBg0VOfs = gBg1HOfs = gBg1VOfs = gBg2HOfs = gBg2VOfs = gBg3HOfs = gBg3VOfs = 0;
    gBg2PA = 0x100, gBg2PB = 0, gBg2PC = 0, gBg2PD = 0x100;
    gBg2X = gBg2Y = 0;
    gBg3PA = 0x100, gBg3PB = 0, gBg3PC = 0, gBg3PD = 0x100;
    gBg3X = gBg3Y = 0;
    gDispCnt = DISPCNT_OBJ_1D;
}

void CommitDisplayRegs() {
    REG_MOSAIC = gMosaic;
    REG_BLDCNT = gBldCnt;
    REG_BLDALPHA = gBldAlpha;
    REG_BLDY = gBldY;
    REG16(REG_OFFSET_WIN0H) = gWin0H;
    REG16(REG_OFFSET_WIN1H) = gWin1H;
    REG16(REG_OFFSET_WIN0V) = gWin0V;
    REG16(REG_OFFSET_WIN1V) = gWin1V;
    REG_WININ = gWinIn;
    REG_WINOUT = gWinOut;
    for (u32 bg = 0; bg < 4; bg++) REG_BGCNT(bg) = *sBgCnt[bg];
    for (u32 bg = 0; bg < 4; bg++) {
        REG_BGHOFS(bg) = *sBgHOfs[bg];
        REG_BGVOFS(bg) = *sBgVOfs[bg];
    }
    REG16(REG_OFFSET_BG2PA) = u16(gBg2PA);
    REG16(REG_OFFSET_BG2PB) = u16(gBg2PB);
    REG16(REG_OFFSET_BG2PC) = u16(gBg2PC);
    REG16(REG_OFFSET_BG2PD) = u16(gBg2PD);
    REG32(REG_OFFSET_BG2X) = u32(gBg2X);
    REG32(REG_OFFSET_BG2Y) = u32(gBg2Y);
    REG16(REG_OFFSET_BG3PA) = u16(gBg3PA);
    REG16(REG_OFFSET_BG3PB) = u16(gBg3PB);
    REG16(REG_OFFSET_BG3PC) = u16(gBg3PC);
    REG16(REG_OFFSET_BG3PD) = u16(gBg3PD);
    REG32(REG_OFFSET_BG3X) = u32(gBg3X);
    REG32(REG_OFFSET_BG3Y) = u32(gBg3Y);
    // Last, so that a layer never shows with the previous frame's settings.
    REG_DISPCNT = gDispCnt;
    // Palette entry 0 is rewritten at every commit, so a colour stored there directly lasts only
    // until the next one.
    PlttBase()[0] = gBackdropColor;
    // Skipped while no background work exists, since the map entries are read through it.
    if (gBgWork) PortLatchBgMaps(gBgWork->entries);
}
