#pragma once
// Checked reads of the link screens' cartridge art (data/sio_assets.h): an
// asset, a row of a set or a table entry outside the cartridge reads as
// nothing, with one log line per asset.
#include "anim.h"
#include "gba/types.h"
#include "sio_assets.h"
#include "sprite.h"

// Row `row` of the asset, or null.
const void* SioArt(SioArtId id, u32 row = 0);
u32 SioArtSize(SioArtId id);
// Entry `index` of a frame table row, or null.
const u16* SioArtFrame(SioArtId table, u32 row, u32 index);
// An animation over a row of an animation table and a row of a frame table;
// false (and no animation) when any of them is not whole.
bool SioArtAnimInit(AnimState* anim, SioArtId anims, SioArtId frames, u32 row);

// Sprite tiles and a palette from rows of the art, or null.
ObjTiles* SioLoadObjTiles(SioArtId id, u32 row = 0);
ObjPalette* SioLoadObjPalette(SioArtId id, u32 row = 0);
// A background layer's tiles, map and palette (each skipped when missing).
void SioLoadBgTiles(s32 bg, SioArtId id, u32 row = 0);
void SioLoadBgMap(s32 bg, SioArtId id, u32 row = 0);
void SioLoadBgPalette(s32 bg, SioArtId id, u32 row = 0);

// The language row of a set: 0-4, another language falls back to `other`.
u32 SioArtLanguage(u32 other);
