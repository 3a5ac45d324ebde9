// Background layers: presets, settings, blending, affine set-up and loading.
#include "bg.h"

#include <cstring>

#include "engine_heap.h"
#include "engine_regs.h"
#include "gba/bios.h"
#include "gba/divide.h"
#include "gba/memory.h"
#include "pallet.h"
#include "port/port.h"
#include "port/wideview.h"
#include "vtrans.h"

// Sets up the four background layers through shadow copies of the display registers and requests
// copies into video memory. A mode preset or SetupBg chooses a layer's character base, screen base
// and palette bank; the loaders derive their destinations from these, so the set-up must come
// first. A loader also enables its layer. The large-map records exist between BgInit and BgFree,
// and the code here does without them when gBgWork is null.
BgWork* gBgWork;
u8 gBgPaletteBank[4];
u16 gLastBackdropColor;

static u8 sLoggedBadLz77;

// The cast turns a negative layer into a huge number, so one comparison rejects both ends.
static bool ValidBg(s32 bg) { return u32(bg) < 4; }

// Nothing is masked here, so each value must fit its own field.
static u16 BgCnt(u32 priority, u32 charBase, u32 screenBase) {
    return u16(priority | charBase << BGCNT_CHAR_SHIFT | screenBase << BGCNT_SCREEN_SHIFT);
}

static void SetMode(u16 mode) { gDispCnt = u16((gDispCnt & ~DISPCNT_MODE_MASK) | mode); }

// The tile presets move the screen bases, so map pointers recorded for the earlier layout are
// dropped.
static void ForgetLargeMaps() {
    if (!gBgWork) return;
    for (BgEntry& e : gBgWork->entries) e.map = nullptr;
}

// Identity matrix whose texture origin sits at the screen centre.
static void SetIdentityAffine(s32 bg) { SetBgAffine(bg, 0, 256, 256, 0, 0); }

void BgInit() {
    gBgWork = static_cast<BgWork*>(EngineIwramAlloc("BG", sizeof(BgWork)));
    if (!gBgWork) {
        PortLog("bg: no memory for the background work");
        return;
    }
    memset(gBgWork, 0, sizeof(BgWork));
}

void BgFree() {
    if (gBgWork) IwramFree(gBgWork);
    // Cleared so that later resets and presets skip the freed records.
    gBgWork = nullptr;
}

void BgReset() {
    for (int bg = 0; bg < 4; bg++) {
        PortSetBgShiftX(bg, 0);
        PortSetBgWorld(bg, nullptr, 0, 0);
    }
    if (gBgWork) memset(gBgWork, 0, sizeof(BgWork));
    gBackdropColor = 0;
    gDispCnt &= u16(~DISPCNT_BG_ALL_ON);
    // The low byte is the background mosaic; the high byte belongs to the sprites and is kept.
    gMosaic &= 0xFF00;
    gBldCnt = 0;
}

void SetBgMode0() {
    SetMode(0);
    // Layer n gets priority n, character block n and the last 2 KiB of that block as its map:
    // layer 1 has screen block 15 at 0x7800, the end of 0x4000-0x7FFF. Tiles of a layer must stop
    // short of its map.
    for (u32 bg = 0; bg < 4; bg++) {
        *BgCntShadow(bg) = BgCnt(bg, bg, 7 + 8 * bg);
        gBgPaletteBank[bg] = u8(4 * bg);
        *BgHOfsShadow(bg) = *BgVOfsShadow(bg) = 0;
    }
    ForgetLargeMaps();
}

void SetBgMode1() {
    SetMode(1);
    gBg0Cnt = BgCnt(0, 0, 7);
    gBg1Cnt = BgCnt(1, 1, 15);
    gBg2Cnt = BgCnt(2, 2, 23) | BGCNT_256COLOR;
    gBgPaletteBank[0] = gBgPaletteBank[1] = gBgPaletteBank[2] = 0;
    SetIdentityAffine(2);
    gBg0HOfs = gBg0VOfs = gBg1HOfs = gBg1VOfs = 0;
    ForgetLargeMaps();
}

void SetBgMode2() {
    SetMode(2);
    // With two layers, each has 32 KiB: layer 2 has tiles from 0 and its map at 0x7800, layer 3
    // has tiles from 0x8000 and its map at 0xF800.
    gBg2Cnt = BgCnt(0, 0, 15) | BGCNT_256COLOR | BGCNT_WRAP | 0x4000;
    gBg3Cnt = BgCnt(1, 2, 31) | BGCNT_256COLOR | 0x4000;
    gBgPaletteBank[2] = gBgPaletteBank[3] = 0;
    SetIdentityAffine(2);
    SetIdentityAffine(3);
    ForgetLargeMaps();
}

// Unlike the tile presets, this leaves the control shadow, the affine matrix and the recorded maps
// as they are.
void SetBgMode3() {
    SetMode(3);
    gBg2HOfs = gBg2VOfs = 0;
}

// Bases beyond the range wrap, so charBase 5 selects block 1. Priority, size and colour mode are
// kept.
void SetupBg(s32 bg, u8 charBase, u8 screenBase, u8 paletteBank) {
    if (!ValidBg(bg)) return;
    u16* cnt = BgCntShadow(bg);
    *cnt = u16((*cnt & ~(BGCNT_CHAR_MASK | BGCNT_SCREEN_MASK)) | ((charBase & 3) << BGCNT_CHAR_SHIFT) |
               ((screenBase & 0x1F) << BGCNT_SCREEN_SHIFT));
    gBgPaletteBank[bg] = paletteBank;
}

// The value is masked as well, so stray bits cannot change a neighbouring field.
static void SetCntBits(s32 bg, u16 mask, u16 value) {
    if (!ValidBg(bg)) return;
    u16* cnt = BgCntShadow(bg);
    *cnt = u16((*cnt & ~mask) | (value & mask));
}

void SetBgPriority(s32 bg, u16 priority) { SetCntBits(bg, BGCNT_PRIORITY_MASK, priority); }
void SetBgSize(s32 bg, u16 size) { SetCntBits(bg, BGCNT_SIZE_MASK, size); }
// Only exactly 0x80 selects 256 colours; a plain 1 selects 16.
void SetBgColorMode(s32 bg, u16 mode) { SetCntBits(bg, BGCNT_256COLOR, mode == 0x80 ? BGCNT_256COLOR : 0); }
void SetBgMosaic(s32 bg, u8 on) { SetCntBits(bg, BGCNT_MOSAIC, on ? BGCNT_MOSAIC : 0); }
void SetBgOverflow(s32 bg, u8 on) { SetCntBits(bg, BGCNT_WRAP, on ? BGCNT_WRAP : 0); }

void SetBgMosaicSize(u16 x, u16 y) { gMosaic = u16((gMosaic & 0xFF00) | (x & 0xF) | (y & 0xF) << 4); }

// Offsets wrap at 512, so -8 is stored as 504.
void SetBgScroll(s32 bg, s32 x, s32 y) {
    if (!ValidBg(bg)) return;
    *BgHOfsShadow(bg) = u16(x & 0x1FF);
    *BgVOfsShadow(bg) = u16(y & 0x1FF);
}

void EnableBg(s32 bg) {
    if (ValidBg(bg)) gDispCnt |= u16(DISPCNT_BG0_ON << bg);
}

void DisableBg(s32 bg) {
    if (ValidBg(bg)) gDispCnt &= u16(~(DISPCNT_BG0_ON << bg));
}

void SetBackdropColor(u32 r, u32 g, u32 b) {
    gBackdropColor = gLastBackdropColor = u16((r & 31) | (g & 31) << 5 | (b & 31) << 10);
}

void SetBgBlend(s32 bg, u16 target2, u16 target1) {
    static const u16 kBldCnt[4] = {0x1E41, 0x1D42, 0x1B44, 0x1748};
    // Any layer outside 0-2, negative ones included, takes the last entry.
    gBldCnt = kBldCnt[u32(bg) < 3 ? bg : 3];
    SetBlendAlpha(target2, target1);
}

// target1 must stay below 256, or it would run into target2's byte.
void SetBlendAlpha(u16 target2, u16 target1) { gBldAlpha = u16(target2 << 8 | target1); }

void SetBgAffine(s32 bg, u8 rotation, s32 sx, s32 sy, s32 dx, s32 dy) {
    // Only layers 2 and 3 have affine registers.
    if (bg != 2 && bg != 3) return;
    // The matrix leads from screen to texture, so the scale is inverted: sx = 512 gives 0x10000 /
    // 512 = 128, half a texel per pixel, and doubles the picture. A positive scale below 3 would
    // overflow the s16.
    BgAffineSrcData src = {
        0, 0, 120, 80, s16(DivS32(0x10000, sx)), s16(DivS32(0x10000, sy)), u16(((-rotation) & 0xFF) << 8)};
    BgAffineDstData dst;
    BgAffineSet(&src, &dst, 1);
    if (bg == 2) {
        gBg2PA = dst.pa, gBg2PB = dst.pb, gBg2PC = dst.pc, gBg2PD = dst.pd;
        // dx is added after the matrix is worked out, so it is in 1/256 texels of the texture and
        // is not rotated or scaled.
        gBg2X = dst.dx + dx;
        gBg2Y = dst.dy + dy;
    } else {
        gBg3PA = dst.pa, gBg3PB = dst.pb, gBg3PC = dst.pc, gBg3PD = dst.pd;
        gBg3X = dst.dx + dx;
        gBg3Y = dst.dy + dy;
    }
}

// The layer is not checked here, so callers must pass 0-3. The base is read at each call and
// follows a later SetupBg.
u8* GetBgCharBase(s32 bg) {
    const u32 base = (*BgCntShadow(u32(bg)) & BGCNT_CHAR_MASK) >> BGCNT_CHAR_SHIFT;
    return GbaPtrFrom<u8>(BG_VRAM + 0x4000 * base);
}

u16* GetBgScreenBase(s32 bg) {
    const u32 base = (*BgCntShadow(u32(bg)) & BGCNT_SCREEN_MASK) >> BGCNT_SCREEN_SHIFT;
    return GbaPtrFrom<u16>(BG_VRAM + 0x800 * base);
}

// Only the low 8 bits are returned although 9 are stored: a scroll of 300 reads back as 44.
u32 GetBgScrollX(s32 bg) { return ValidBg(bg) ? *BgHOfsShadow(bg) & 0xFF : 0; }
u32 GetBgScrollY(s32 bg) { return ValidBg(bg) ? *BgVOfsShadow(bg) & 0xFF : 0; }

void LoadBgTiles(s32 bg, const void* src, u32 size) {
    if (!ValidBg(bg)) return;
    RequestDma3Copy(src, GetBgCharBase(bg), size);
    EnableBg(bg);
}

void LoadBgMap(s32 bg, const void* src, u32 size) {
    if (!ValidBg(bg)) return;
    RequestDma3Copy(src, GetBgScreenBase(bg), size);
    EnableBg(bg);
}

// Tile modes keep background data below sprite VRAM; a stream reaching past
// it would overwrite the sprites' tiles.
static void LoadLz77(s32 bg, const void* src, void* dst) {
    const u32 limit = (gDispCnt & DISPCNT_MODE_MASK) >= 3 ? VRAM_START + VRAM_SIZE : OBJ_VRAM0;
    // Measures the room from dst, not the whole area: in a tile mode a map at offset 0xF800 has
    // 0x800 bytes left. Character and screen bases lie below either limit, so the subtraction
    // cannot wrap. A skipped stream leaves the layer's enable bit unchanged.
    if (Lz77GetUncompSize(src) > limit - GbaAddr(dst)) {
        if (!sLoggedBadLz77) {
            sLoggedBadLz77 = 1;
            PortLog("bg: LZ77 data at %08X is larger than background VRAM, skipped", GbaAddr(src));
        }
        return;
    }
    RequestLz77UnCompVram(src, dst);
    EnableBg(bg);
}

void LoadBgTilesLz77(s32 bg, const void* src) {
    if (ValidBg(bg)) LoadLz77(bg, src, GetBgCharBase(bg));
}

void LoadBgMapLz77(s32 bg, const void* src) {
    if (ValidBg(bg)) LoadLz77(bg, src, GetBgScreenBase(bg));
}

void LoadBgPalette(s32 bg, const void* src, u32 size) {
    if (!ValidBg(bg)) return;
    // A bank is 16 colours of 2 bytes, so bank 4 starts 128 bytes in. A size above 32 continues
    // into the following banks.
    LoadPalette(src, GbaPtrFrom(BG_PLTT + 32u * gBgPaletteBank[bg]), size);
    EnableBg(bg);
}
