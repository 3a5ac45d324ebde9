#pragma once
// The picture-book world's small sprites: per family the cartridge addresses
// of its frame table, animation table, palettes and tiles.
//
// PLACEHOLDER DATA: one family per slot of BRM_ART_STRIDE bytes from
// ASSET_BRM_DECOR_ART (frames at +0, animations at +0x100, palettes at
// +0x200, tiles at +0x400, the family's records from +0xC00); to be replaced
// by the dump's own without touching the code.
#include <cstdint>

#include "asset_addresses.h"

enum BrmArtId : uint32_t {
    BRM_ART_SHADOW,         // frame 0
    BRM_ART_GAUGE,          // frames 0-3, full to empty; palette 1 is the warning
    BRM_ART_ZZZ,            // rows 7 (facing left) and 8 (mirrored)
    BRM_ART_SPARK,          // row 0
    BRM_ART_BUTTERFLY,      // rows 0-4, by direction column
    BRM_ART_MAP_BEE,        // rows 0 (appear) and 1 (fly away)
    BRM_ART_MAP_BUTTERFLY,  // row 0
    BRM_ART_LEAF,           // row 0
    BRM_ART_TANPOPO,        // rows 0 (the plant) and 1 (the seeds)
    BRM_ART_PRIZE,          // frames 0-3 by kind, 4 the ground shadow
    BRM_ART_MAPOBJHIT,      // ten families, one per hit-object kind: row 0
    BRM_ART_COUNT = BRM_ART_MAPOBJHIT + 10,
};

#define BRM_ART_STRIDE 0x1000u
// Sprite memory a loaded sprite reserves: one 32x32 frame. Every actor's
// shadow is one, so a larger share leaves later actors without tiles.
#define BRM_ART_TILE_BYTES 0x200u
#define BRM_ART_PALETTE_BYTES 32u

struct BrmArt {
    uint32_t frames, anims, palettes, tiles;
};

constexpr BrmArt BrmArtAt(uint32_t id) {
    uint32_t base = AssetAddr(ASSET_BRM_DECOR_ART) + BRM_ART_STRIDE * id;
    return {base, base + 0x100u, base + 0x200u, base + 0x400u};
}

// The butterfly's row for each direction column.
extern const uint8_t gTrap01AnimDefs[5];
