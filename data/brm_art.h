#pragma once
// The picture-book world's sprite families: the friends and their props,
// Bramble, the objects that lure him and the small sprites. Every family has
// one layout: its graphics table (4 bytes a graphic) at +0, its animation
// table (4 bytes a row) at +0x100, its 16-colour palettes at +0x700 and its
// tiles at +0x800.
//
// PLACEHOLDER DATA: the friends' families BRM_FRIEND_FAMILY_STRIDE bytes
// apart from ASSET_BRM_FRIEND_FAMILIES, Bramble's at ASSET_BRM_BRAMBLE_ANIMS,
// the objects' BRM_LURE_FAMILY_STRIDE apart from ASSET_BRM_LURE_ART, the small
// sprites' BRM_ART_FAMILY_STRIDE apart from ASSET_BRM_DECOR_ART; chosen for
// synthetic cartridges, to be replaced by the dump's own without touching the
// code.
#include <cstdint>

#include "asset_addresses.h"

enum BrmFamily : uint32_t {
    // The friends and their props.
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
    // Bramble: palettes normal, trap fall, trapped, balloon.
    BRM_FAMILY_BRAMBLE,
    // The objects that stop or lure him.
    BRM_LURE_ART_TRAP,
    BRM_LURE_ART_PIT,
    BRM_LURE_ART_TRAP_BALLOON,
    BRM_LURE_ART_HONEY,
    BRM_LURE_ART_PILE,
    BRM_LURE_ART_VEGETABLE,
    BRM_LURE_ART_BALLOON,
    BRM_LURE_ART_STRIX_BALLOON,
    BRM_LURE_ART_FREE_BALLOON_1,
    BRM_LURE_ART_FREE_BALLOON_2,
    // The small sprites.
    BRM_ART_SHADOW,         // graphic 0
    BRM_ART_GAUGE,          // graphics 0-3, full to empty; palette 1 is the warning
    BRM_ART_ZZZ,            // rows 7 (facing left) and 8 (mirrored)
    BRM_ART_SPARK,          // row 0
    BRM_ART_BUTTERFLY,      // rows 0-4, by direction column
    BRM_ART_MAP_BEE,        // rows 0 (appear) and 1 (fly away)
    BRM_ART_MAP_BUTTERFLY,  // row 0
    BRM_ART_LEAF,           // row 0
    BRM_ART_TANPOPO,        // rows 0 (the plant) and 1 (the seeds)
    BRM_ART_PRIZE,          // graphics 0-3 by kind, 4 the ground shadow
    BRM_ART_MAPOBJHIT,      // ten families, one per hit-object kind: row 0
    BRM_FAMILY_COUNT = BRM_ART_MAPOBJHIT + 10,
};

#define BRM_FAMILY_GFX 64         // graphics table entries
#define BRM_FAMILY_ROWS 384       // animation table entries
#define BRM_FAMILY_PALETTE_BYTES 32u
#define BRM_FAMILY_ANIMS_OFFSET 0x100u
#define BRM_FAMILY_PALETTES_OFFSET 0x700u
#define BRM_FAMILY_TILES_OFFSET 0x800u
static_assert(BRM_FAMILY_ANIMS_OFFSET == 4 * BRM_FAMILY_GFX, "graphics table before the rows");
static_assert(BRM_FAMILY_ANIMS_OFFSET + 4 * BRM_FAMILY_ROWS == BRM_FAMILY_PALETTES_OFFSET, "rows before palettes");

#define BRM_FRIEND_FAMILY_STRIDE 0x2800u
#define BRM_LURE_FAMILY_STRIDE 0x1000u
#define BRM_ART_FAMILY_STRIDE 0x2000u

constexpr uint32_t BrmFamilyAddr(uint32_t family) {
    if (family < BRM_FAMILY_BRAMBLE) return AssetAddr(ASSET_BRM_FRIEND_FAMILIES) + BRM_FRIEND_FAMILY_STRIDE * family;
    if (family == BRM_FAMILY_BRAMBLE) return AssetAddr(ASSET_BRM_BRAMBLE_ANIMS);
    if (family < BRM_ART_SHADOW)
        return AssetAddr(ASSET_BRM_LURE_ART) + BRM_LURE_FAMILY_STRIDE * (family - BRM_LURE_ART_TRAP);
    return AssetAddr(ASSET_BRM_DECOR_ART) + BRM_ART_FAMILY_STRIDE * (family - BRM_ART_SHADOW);
}
constexpr uint32_t BrmFamilyAnims(uint32_t family) { return BrmFamilyAddr(family) + BRM_FAMILY_ANIMS_OFFSET; }
constexpr uint32_t BrmFamilyPalette(uint32_t family, uint32_t bank) {
    return BrmFamilyAddr(family) + BRM_FAMILY_PALETTES_OFFSET + BRM_FAMILY_PALETTE_BYTES * bank;
}
constexpr uint32_t BrmFamilyTiles(uint32_t family) { return BrmFamilyAddr(family) + BRM_FAMILY_TILES_OFFSET; }

static_assert(BRM_FRIEND_FAMILY_STRIDE * BRM_FAMILY_BRAMBLE <= 0x30000u, "friends fit their placeholder range");
static_assert(BRM_LURE_FAMILY_STRIDE * (BRM_ART_SHADOW - BRM_LURE_ART_TRAP) <= 0x10000u, "objects fit their range");
static_assert(BRM_ART_FAMILY_STRIDE * (BRM_FAMILY_COUNT - BRM_ART_SHADOW) <= 0x30000u, "small sprites fit their range");

// Sprite memory a small sprite reserves: one 32x32 frame. Every sprite of a
// small family takes its own but the shadows, which share one copy.
#define BRM_ART_TILE_BYTES 0x200u
#define BRM_BRAMBLE_TILE_BYTES 1152

// Bramble's rows: one per action and direction column (up to 8), then the
// head-turning rows, 5 body columns x 5 head columns.
#define BRM_BRAMBLE_ROW(action, column) (uint16_t((action) * 8 + (column)))
#define BRM_BRAMBLE_HEAD_ROW(body, head) (uint16_t(320 + (body) * 5 + (head)))
#define BRM_BRAMBLE_ROW_COUNT 345
#define BRM_BRAMBLE_PALETTE_COUNT 4
static_assert(BRM_BRAMBLE_ROW_COUNT <= BRM_FAMILY_ROWS, "Bramble's rows fit the table");

// The butterfly's row for each direction column.
extern const uint8_t gTrap01AnimDefs[5];
