#pragma once
// The dice boss's sprite sets (animation table, frame table, tiles, palette
// on the cartridge) and battle-body kinds, shared by the boss and its dice.
#include "asset_addresses.h"
#include "btl/btl_obj.h"
#include "gba/types.h"

enum GrubwellSprite : u8 {
    GRUBWELL_SPRITE_BOSS = 0,  // idle, walk, throw x2, hurt x3, attack hit, face x2
    GRUBWELL_SPRITE_SAKU = 1,  // the fence: standing, one break, two breaks, shutting
    GRUBWELL_SPRITE_DICE = 2,  // tumbling, then one picture per face
    GRUBWELL_SPRITE_ITEM = 3,  // disk, knife, healing orb, explosion die
    GRUBWELL_SPRITE_COUNT = 4,
};
enum GrubwellItemAnim : u16 {
    GRUBWELL_ITEM_DISK = 0,
    GRUBWELL_ITEM_KNIFE = 1,
    GRUBWELL_ITEM_KAIHUKU = 2,
    GRUBWELL_ITEM_EXPLOSIONDICE = 3,
};

struct GrubwellSpriteSet {
    AssetId anims, gfx, tiles, palette;
    u16 animCount, gfxCount;
};

inline constexpr GrubwellSpriteSet kGrubwellSprites[GRUBWELL_SPRITE_COUNT] = {
    {ASSET_BOS_GRUBWELL_ANIMS, ASSET_BOS_GRUBWELL_GFX, ASSET_BOS_GRUBWELL_TILES, ASSET_BOS_GRUBWELL_PALETTE, 10, 40},
    {ASSET_BOS_GRUBWELL_SAKU_ANIMS, ASSET_BOS_GRUBWELL_SAKU_GFX, ASSET_BOS_GRUBWELL_SAKU_TILES,
     ASSET_BOS_GRUBWELL_SAKU_PALETTE, 4, 12},
    {ASSET_BOS_GRUBWELL_DICE_ANIMS, ASSET_BOS_GRUBWELL_DICE_GFX, ASSET_BOS_GRUBWELL_DICE_TILES,
     ASSET_BOS_GRUBWELL_DICE_PALETTE, 7, 14},
    {ASSET_BOS_GRUBWELL_ITEM_ANIMS, ASSET_BOS_GRUBWELL_ITEM_GFX, ASSET_BOS_GRUBWELL_ITEM_TILES,
     ASSET_BOS_GRUBWELL_ITEM_PALETTE, 4, 8},
};

inline constexpr EmyKind kGrubwellBossKind = {39, 200, 68, 16, 32, 0, 4};
inline constexpr EmyKind kGrubwellDiceKind = {39, 10, 16, 16, 8, 0, 1};
inline constexpr EmyKind kGrubwellDiskKind = {39, 10, 16, 16, 8, 0, 4};
inline constexpr EmyKind kGrubwellKnifereaderKind = {39, 10, 0, 0, 0, 0, 0};
inline constexpr EmyKind kGrubwellKaihukuKind = {39, 10, 16, 16, 8, 0, 0};

// The set's tables hold together (counts, frame indices, records on the cartridge).
bool GrubwellSpriteValid(GrubwellSprite set);
// The largest frame's tiles over `count` animations from `first`.
u32 GrubwellSpriteMaxTileBytes(GrubwellSprite set, u16 first, u16 count);
