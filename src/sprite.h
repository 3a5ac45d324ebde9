#pragma once
// Sprite resources and drawing: reference-counted tile and palette slots
// allocated first fit, per-frame affine matrices, and up to 128 draw calls a
// frame that are sorted by priority and turned into OAM at VBlank.
//
// A sprite frame is a 16-bit piece count followed by three 16-bit words per
// piece in OAM attribute format, relative to the draw position, tiles and palette.
#include <cstddef>

#include "gba/ptr.h"
#include "gba/types.h"
#include "listpool.h"
#include "port/wideview.h"

#define OBJ_TILE_SLOTS 128
#define OBJ_PALETTE_SLOTS 16
#define OBJ_TILE_LIMIT 1024
#define OBJ_PALETTE_LIMIT 16
#define OBJ_AFFINE_MAX 32
#define SPRITE_ENTRY_MAX 128
#define OAM_ENTRY_COUNT 128
// More pieces than OAM entries marks a malformed frame.
#define SPRITE_PIECE_MAX 128

enum ObjTilesType : u32 {
    OBJ_TILES_TYPE_SHARED = 0,
    OBJ_TILES_TYPE_ALLOCATED = 1,
    OBJ_TILES_TYPE_FRAME = 2,
};

enum ObjPaletteType : u32 {
    OBJ_PALETTE_TYPE_SHARED = 0,
    OBJ_PALETTE_TYPE_ALLOCATED = 2,
};

enum SpriteFlag : u16 {
    SPRITE_FLAG_HFLIP = 1,
    SPRITE_FLAG_VFLIP = 2,
    SPRITE_FLAG_BLEND = 4,
    SPRITE_FLAG_MOSAIC = 8,
    SPRITE_FLAG_NO_MOSAIC = 16,
    SPRITE_FLAG_PRIORITY_MASK = 0xC00,
};

struct ObjTiles {
    GbaPtr<const u8> src;  // shared: the tiles; allocated/frame: the graphics base
    u16 refCount;          // extra users of a shared slot
    u16 index;             // first tile in sprite VRAM
    u16 count;             // tiles reserved
    ListNode node;
    GbaPtr<const u16> sprite;  // frame whose tiles are in the slot
    u8 allocated;              // piece tiles laid out one after another
    u32 type;                  // ObjTilesType
    GbaPtr<ObjTiles> self;     // the slot while live
};
static_assert(offsetof(ObjTiles, node) == 12);
static_assert(offsetof(ObjTiles, sprite) == 32);
static_assert(offsetof(ObjTiles, type) == 40);
static_assert(sizeof(ObjTiles) == 48);
// The menu header sources read these fields by the offsets of port/wideview.h.
static_assert(offsetof(ObjTiles, index) == PORT_OBJTILES_INDEX && offsetof(ObjTiles, self) == PORT_OBJTILES_SELF);
static_assert(offsetof(ObjTiles, allocated) == PORT_OBJTILES_ALLOCATED);

struct ObjPalette {
    GbaPtr<const u16> src;
    u16 refCount;
    u16 index;  // first sprite palette
    u16 count;  // 16-colour palettes
    ListNode node;
    u32 type;  // ObjPaletteType
    GbaPtr<ObjPalette> self;
};
static_assert(offsetof(ObjPalette, node) == 12);
static_assert(sizeof(ObjPalette) == 40);
static_assert(offsetof(ObjPalette, index) == PORT_OBJPALETTE_INDEX &&
              offsetof(ObjPalette, self) == PORT_OBJPALETTE_SELF);

struct ObjAffine {
    s16 pa, pb, pc, pd;  // 8.8
    u16 index;           // OAM matrix number
    u8 doubleSize;
    s32 sx, sy;  // 256 = 1.0
    u8 angle;
};
static_assert(offsetof(ObjAffine, sx) == 12);
static_assert(sizeof(ObjAffine) == 24);

struct SpriteEntry {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<ObjAffine> affine;
    GbaPtr<const u16> sprite;
    s16 x, y;
    u16 priority;  // sort key, smaller in front
    u16 flags;     // SpriteFlag; bits 10-11 go to each piece's OAM priority
};
static_assert(sizeof(SpriteEntry) == 24);

struct ObjListPool {
    ListPool pool;
    u16 rangeStart;
    u16 rangeEnd;
};
static_assert(sizeof(ObjListPool) == 20);

struct SpriteWork {
    ObjTiles tiles[OBJ_TILE_SLOTS];
    ObjListPool tilePool;
    ObjPalette palettes[OBJ_PALETTE_SLOTS];
    ObjListPool palettePool;
    SpriteEntry entries[SPRITE_ENTRY_MAX];
    GbaPtr<SpriteEntry> sortPtrs[SPRITE_ENTRY_MAX];
    u16 entryCount;
    u16 sortLo;
    ObjAffine affine[OBJ_AFFINE_MAX];
    u16 affineCount;
    u8 oamUpdatesPaused;
    u8 mosaicEnabled;
};
static_assert(offsetof(SpriteWork, tilePool) == 6144);
static_assert(offsetof(SpriteWork, entries) == 6824);
static_assert(sizeof(SpriteWork) == 11184);

extern SpriteWork* gSpriteWork;

// Lifecycle.
void SpriteInit();
void SpriteFree();
void SpriteReset();
void EnableObj();
void DisableObj();
void SetObjTileRange(u16 start, u16 count);
void SetObjPaletteRange(u16 start, u16 count);

// Tiles.
ObjTiles* LoadObjTiles(const void* src, u32 size);
ObjTiles* AllocObjTiles(u32 size, const void* owner);
ObjTiles* AllocSpriteFrameTiles(u32 size);
u8 UpdateSpriteFrameTiles(ObjTiles* tiles, const u16* sprite, const void* src);
void SetObjTileSource(ObjTiles* tiles, const void* src);
void ReleaseObjTiles(ObjTiles* tiles);
void ReleaseSharedObjTiles(ObjTiles* tiles);
void ReleaseAllocatedObjTiles(ObjTiles* tiles);
void ReleaseSpriteFrameTiles(ObjTiles* tiles);
void InitObjTilesAtSlot(ObjTiles* tiles, u16 slot, const void* src, u32 size);
void InitDynamicObjTilesAtSlot(ObjTiles* tiles, u16 slot, u32 size, const void* src);
u8 CanAllocObjTiles(u16 count);

// Palettes.
ObjPalette* LoadObjPalette(const void* src, u32 size);
ObjPalette* AllocObjPalette(u32 size);
void UpdateAllocatedObjPalette(ObjPalette* palette, const void* src);
void LoadObjPaletteBank(u16 bank, const void* src);
void ReleaseObjPalette(ObjPalette* palette);
void ReleaseObjPaletteRef(ObjPalette* palette);
void InitObjPaletteAtSlot(ObjPalette* palette, u16 slot, const void* src, u32 size);
u8 CanAllocObjPalette(u16 count);

// Releases a sprite's tiles and palette and forgets them; either pointer, or
// what it holds, may be null.
void ReleaseObjGfx(GbaPtr<ObjTiles>* tiles, GbaPtr<ObjPalette>* palette);
// The same for a pair held in plain pointers (host-side records and statics).
void ReleaseObjGfx(ObjTiles** tiles, ObjPalette** palette);

// Affine matrices, valid for the current frame.
ObjAffine* AllocObjAffineAngle(u8 angle, u8 doubleSize);
ObjAffine* AllocObjAffine(u8 angle, s32 sx, s32 sy, u8 doubleSize);
ObjAffine* AllocObjAffineScaleFirst(u8 angle, s32 sx, s32 sy, u8 doubleSize);
ObjAffine* AllocObjAffineMatrix(s16 pa, s16 pb, s16 pc, s16 pd, u8 doubleSize);

// Drawing: 1 when an entry was added.
u8 DrawSprite(s16 x, s16 y, const u16* sprite, ObjTiles* tiles, ObjPalette* palette, ObjAffine* affine, u16 flags,
              u16 priority);
u8 DrawSpriteSharedTiles(s16 x, s16 y, const u16* sprite, ObjTiles* tiles, ObjPalette* palette, ObjAffine* affine,
                         u16 flags, u16 priority);
u8 DrawSpriteAllocatedTiles(s16 x, s16 y, const u16* sprite, ObjTiles* tiles, ObjPalette* palette, ObjAffine* affine,
                            u16 flags, u16 priority);
u8 DrawSpriteFrameTiles(s16 x, s16 y, ObjTiles* tiles, ObjPalette* palette, ObjAffine* affine, u16 flags, u16 priority);
u8 DrawSpriteUnsorted(s16 x, s16 y, const u16* sprite, ObjTiles* tiles, ObjPalette* palette, u16 flags);
u8 DrawSpriteUnsortedAffine(s16 x, s16 y, const u16* sprite, ObjTiles* tiles, ObjPalette* palette, ObjAffine* affine,
                            u16 flags);
u8 DrawMenuHeader(s16 x, s16 y, const u16* sprite, ObjTiles* tiles, ObjPalette* palette, ObjAffine* affine, u16 flags,
                  u16 priority);
u8 DrawMenuTab(s16 x, s16 y, const u16* sprite, ObjTiles* tiles, ObjPalette* palette, ObjAffine* affine, u16 flags,
               u16 priority);
void SetSpriteMosaicEnabled(u8 on);
void SetObjMosaicSize(u16 x, u16 y);
void SetSpriteOamUpdatesPaused(u8 on);

void SortSprites();
void UpdateSpriteOam();

// Frame data.
u32 GetObjTileCount(u16 attr0, u16 attr1);
void GetObjSize(u16 attr0, u16 attr1, s32* w, s32* h);
u32 GetSpriteTileBytes(const u16* sprite);
u32 GetMaxSpriteTileBytes(const u16* const* sprites, u32 n);
u8 IsSpriteOutsideScreen(const u16* sprite, s32 x, s32 y);
u8 IsRectOutsideScreen(s32 x, s32 y, s32 top, s32 bottom, s32 left, s32 right);
// The frame's piece count, or 0 (logged once) for a missing or malformed frame.
u32 SpritePieceCount(const u16* sprite);
// Queues the tiles of the frame's pieces into an allocated or frame slot.
void StreamSpriteTiles(ObjTiles* tiles, const u16* sprite);
