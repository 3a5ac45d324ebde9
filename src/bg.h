#pragma once
// The four background layers: presets, single settings, blending, affine
// set-up, loading through the transfer queue, and large scrolling maps made of
// 256x256-pixel blocks shown through one 32x32 hardware tilemap.
#include <cstddef>

#include "gba/ptr.h"
#include "gba/types.h"
#include "port/wideview.h"

// BGxCNT bits.
#define BGCNT_PRIORITY_MASK 0x0003
#define BGCNT_CHAR_SHIFT 2
#define BGCNT_CHAR_MASK 0x000C
#define BGCNT_MOSAIC 0x0040
#define BGCNT_256COLOR 0x0080
#define BGCNT_SCREEN_SHIFT 8
#define BGCNT_SCREEN_MASK 0x1F00
#define BGCNT_WRAP 0x2000
#define BGCNT_SIZE_MASK 0xC000

// One block of a large map: 32x32 16-bit tilemap entries.
typedef GbaPtr<const u16> BgMapBlock;

struct BgEntry {
    u8 dirty;                                  // the next scroll redraws the whole window
    GbaPtr<const BgMapBlock> map;              // block pointers, row by row; null: no large map
    u8 width, height;                          // in blocks
    u16 x, y;                                  // map pixel shown at the screen's top-left
    GbaPtr<const BgMapBlock> decompressedMap;  // blocks owned by this entry (EWRAM)
};
static_assert(offsetof(BgEntry, map) == 4);
static_assert(offsetof(BgEntry, width) == 8);
static_assert(offsetof(BgEntry, x) == 10);
static_assert(offsetof(BgEntry, decompressedMap) == 16);
static_assert(sizeof(BgEntry) == 20);
// The renderer reads these fields by the offsets of port/wideview.h.
static_assert(sizeof(BgEntry) == PORT_BGENTRY_SIZE && offsetof(BgEntry, map) == PORT_BGENTRY_MAP);
static_assert(offsetof(BgEntry, width) == PORT_BGENTRY_WIDTH && offsetof(BgEntry, height) == PORT_BGENTRY_HEIGHT);
static_assert(offsetof(BgEntry, x) == PORT_BGENTRY_X && offsetof(BgEntry, y) == PORT_BGENTRY_Y);

struct BgWork {
    BgEntry entries[4];
};
static_assert(sizeof(BgWork) == 80);

extern BgWork* gBgWork;
extern u8 gBgPaletteBank[4];
extern u16 gLastBackdropColor;

void BgInit();
void BgFree();
void BgReset();

// Layout presets.
void SetBgMode0();
void SetBgMode1();
void SetBgMode2();
void SetBgMode3();

// Single settings.
void SetupBg(s32 bg, u8 charBase, u8 screenBase, u8 paletteBank);
void SetBgPriority(s32 bg, u16 priority);
void SetBgSize(s32 bg, u16 size);
void SetBgColorMode(s32 bg, u16 mode);
void SetBgMosaic(s32 bg, u8 on);
void SetBgOverflow(s32 bg, u8 on);
void SetBgMosaicSize(u16 x, u16 y);
void SetBgScroll(s32 bg, s32 x, s32 y);
void EnableBg(s32 bg);
void DisableBg(s32 bg);
void SetBackdropColor(u32 r, u32 g, u32 b);
void SetBgBlend(s32 bg, u16 target2, u16 target1);
void SetBlendAlpha(u16 target2, u16 target1);
void SetBgAffine(s32 bg, u8 rotation, s32 sx, s32 sy, s32 dx, s32 dy);

// Loading (each also enables the layer).
void LoadBgTiles(s32 bg, const void* src, u32 size);
void LoadBgTilesLz77(s32 bg, const void* src);
void LoadBgMap(s32 bg, const void* src, u32 size);
void LoadBgMapLz77(s32 bg, const void* src);
void LoadBgPalette(s32 bg, const void* src, u32 size);
u8* GetBgCharBase(s32 bg);
u16* GetBgScreenBase(s32 bg);
u32 GetBgScrollX(s32 bg);
u32 GetBgScrollY(s32 bg);

// Large maps.
void SetBgMapBlocks(s32 bg, const BgMapBlock* blocks, u8 w, u8 h);
u8 SetBgMapBlocksLz77(s32 bg, const BgMapBlock* blocks, u8 w, u8 h);
void FreeBgDecompressedMap(s32 bg);
void RedrawBgMapAt(s32 bg, s32 x, s32 y);
void ScrollBgMapTo(s32 bg, s32 x, s32 y);
u32 GetBgMapX(s32 bg);
u32 GetBgMapY(s32 bg);
const u16* GetBgMapBlock(const BgEntry* entry, s32 x, s32 y);
void CopyBgMapRect(s32 x, s32 y, const BgEntry* entry, u16* dst, s32 sx, s32 sy, s32 w, s32 h);
