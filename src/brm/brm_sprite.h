#pragma once
// Sprites of the picture-book world's families (data/brm_art.h): the
// friends and their props, Bramble's rows, the luring objects and the small
// sprites all load, animate and draw through these.
#include "anim.h"
#include "brm_art.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "sprite.h"

struct BrmSprite {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    AnimState anim;
    GbaPtr<const u16> gfx;
    u16 family;  // BrmFamily
    s16 row;     // -1: none
    u16 tileBytes;
    u8 sharedTiles;  // the family's tiles held once for every sprite of it
};

void BrmSpriteInit(BrmSprite* s, u32 family, u32 tileBytes);
// Init, then tiles and palette at once; true when the tiles are loaded.
bool BrmSpriteLoadFamily(BrmSprite* s, u32 family, u32 tileBytes);
// Hold the family's first tileBytes bytes once for every sprite that shares
// them (its frames pick their tiles from that block) instead of streaming each
// sprite's frame into a slot of its own: for families shown several times at
// once with one picture set. Call after BrmSpriteInit, before loading.
void BrmSpriteShareTiles(BrmSprite* s);
// Tiles and palette (the family's first): load when missing; release.
void BrmSpriteLoadTiles(BrmSprite* s);
void BrmSpriteLoadPalette(BrmSprite* s);
void BrmSpriteLoad(BrmSprite* s);
void BrmSpriteReleaseTiles(BrmSprite* s);
void BrmSpriteReleasePalette(BrmSprite* s);
void BrmSpriteRelease(BrmSprite* s);
// Switches the row when it differs (or always with force); false when the row
// is missing from the cartridge.
bool BrmSpriteSetRow(BrmSprite* s, s32 row, u16 flags, bool force = false);
// Starts a row from its first frame, even the one shown.
bool BrmSpriteRestartRow(BrmSprite* s, s32 row, u16 flags);
void BrmSpriteAnimate(BrmSprite* s);
// One fixed graphic of the family (no animation).
void BrmSpriteSetGfx(BrmSprite* s, u32 index);
bool BrmSpriteRowEnded(const BrmSprite* s);
// Draws at a map point (8.8) shifted by whole pixels.
void BrmSpriteDraw(const BrmSprite* s, s32 x, s32 y, u16 flags, u16 key);
// Draws at a screen point (pixels).
void BrmSpriteDrawAt(const BrmSprite* s, s32 sx, s32 sy, ObjAffine* affine, u16 flags, u16 key);

// A family's rows on an animation of the caller's own: the row started unless
// it is the one shown; false (and no frames) when it is missing.
bool StartBrmFamilyRow(AnimState* anim, u32 family, s32 row, u16 flags);
// A family's tiles, or null when they are not on the cartridge.
ObjTiles* LoadBrmFamilyTiles(u32 family, u32 tileBytes);
// A family's palette bank when it is on the cartridge, else 0.
u32 GetBrmFamilyPaletteSource(u32 family, u32 bank);
// The sum of a row's frame durations (0: missing).
u32 GetBrmFamilyRowDuration(u32 family, s32 row);
u32 GetBrmFamilyFrameDuration(u32 family, s32 row, u32 frame);
u32 GetBrmFamilyFrameCount(u32 family, s32 row);

// Whether a map point (8.8) with extents in pixels (up, down, left, right) is out of view.
bool IsBrmPointOutOfView(s32 x, s32 y, s32 up, s32 down, s32 left, s32 right);
// Map point (8.8) to screen pixels, and the depth key of a map row.
s32 BrmScreenX(s32 x);
s32 BrmScreenY(s32 y);
u16 BrmDepthKey(s32 y);
