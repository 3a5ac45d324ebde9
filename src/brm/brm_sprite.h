#pragma once
// Sprite families of the picture-book friends and their props: each family on
// the cartridge holds a graphics table (+0), an animation table with one
// entry per row (+0x100), a 16-colour palette (+0x1E0) and the tiles (+0x200).
// PLACEHOLDER LAYOUT: one family every BRM_FAMILY_STRIDE bytes from
// ASSET_BRM_FRIEND_FAMILIES, chosen for synthetic cartridges.
#include "anim.h"
#include "asset_addresses.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "sprite.h"

enum BrmFamily : u32 {
    BRM_FAMILY_NUBBIN,
    BRM_FAMILY_BOUNDER,
    BRM_FAMILY_KIP,  // Kip, also hopping in Bounder's place
    BRM_FAMILY_KIP_FOOTMARK,
    BRM_FAMILY_STRIX,
    BRM_FAMILY_STRIX_BALLOON,
    BRM_FAMILY_BOUNDER_STUMP,
    BRM_FAMILY_BRAMBLE_STUMP,
    BRM_FAMILY_BOARD,
    BRM_FAMILY_GRIZZLE,
    BRM_FAMILY_GRIZZLE_TAIL,
    BRM_FAMILY_HONEYCOMB,
    BRM_FAMILY_BEE,
    BRM_FAMILY_BURROW,
    BRM_FAMILY_CABBAGE,
    BRM_FAMILY_WAGON,  // rows 0-2: its three parts
    BRM_FAMILY_WHEEL,
    BRM_FAMILY_COUNT,
};

#define BRM_FAMILY_STRIDE 0x2800u
#define BRM_FAMILY_ROWS 8
#define BRM_FAMILY_PALETTE_OFFSET 0x1E0u
#define BRM_FAMILY_TILES_OFFSET 0x200u
#define BRM_FAMILY_ADDR(n) (AssetAddr(ASSET_BRM_FRIEND_FAMILIES) + BRM_FAMILY_STRIDE * (n))
static_assert(BRM_FAMILY_STRIDE * BRM_FAMILY_COUNT <= 0x30000u, "families fit the placeholder range");

struct BrmSprite {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    AnimState anim;
    GbaPtr<const u16> gfx;
    u16 family;  // BrmFamily
    s16 row;     // -1: none
    u16 tileBytes;
};

void BrmSpriteInit(BrmSprite* s, u32 family, u32 tileBytes);
// Tiles and palette: load when missing; release.
void BrmSpriteLoadTiles(BrmSprite* s);
void BrmSpriteLoadPalette(BrmSprite* s);
void BrmSpriteReleaseTiles(BrmSprite* s);
void BrmSpriteReleasePalette(BrmSprite* s);
void BrmSpriteRelease(BrmSprite* s);
// Switches the row when it differs (or always with force); false when the row
// is missing from the cartridge.
bool BrmSpriteSetRow(BrmSprite* s, s32 row, u16 flags, bool force = false);
void BrmSpriteAnimate(BrmSprite* s);
// One fixed graphic of the family (no animation).
void BrmSpriteSetGfx(BrmSprite* s, u32 index);
bool BrmSpriteRowEnded(const BrmSprite* s);
// The sum of a row's frame durations (0: missing).
u32 GetBrmFamilyRowDuration(u32 family, s32 row);
u32 GetBrmFamilyFrameDuration(u32 family, s32 row, u32 frame);
u32 GetBrmFamilyFrameCount(u32 family, s32 row);
// Draws at a map point (8.8) shifted by whole pixels.
void BrmSpriteDraw(const BrmSprite* s, s32 x, s32 y, u16 flags, u16 key);
// Whether a map point (8.8) with extents in pixels (up, down, left, right) is out of view.
bool IsBrmPointOutOfView(s32 x, s32 y, s32 up, s32 down, s32 left, s32 right);
