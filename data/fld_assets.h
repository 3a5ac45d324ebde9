#pragma once
// Cartridge addresses of the field's small sprites: the shadow's animation,
// the attack-area marker and the stun stars (the shadow's tiles and frames
// and the common palette are rows of asset_addresses.h).
#include "asset_addresses.h"
#include <cstdint>

#define FLD_SHADOW_ANIMS 0x09F5BF9Cu
#define FLD_AREA_TILES AssetAddr(ASSET_BTL_AREA_TILES)  // 224 bytes
#define FLD_AREA_FRAME0 0x08B4A298u
#define FLD_AREA_FRAME1 0x08B4A2A2u
#define FLD_AREA_FRAME2 0x08B4A2ACu
#define FLD_AREA_FRAME3 0x08B4A2B6u
#define FLD_AREA_FRAME5 0x08B4A2CAu
#define FLD_STUN_TILES 0x08B4C9AEu
#define FLD_STUN_ANIMS 0x09F5BEFCu
#define FLD_STUN_FRAMES 0x09F5BEECu

// PLACEHOLDER addresses: the hit spark's and talk bubble's family is not known
// here. One family slot beside the field enemies' (frames +0, animations
// +0x100, tiles +0x200): animations 0 and 1 the spark (first and second
// story), 2 and 3 the bubble (player to the left, to the right).
#define FLD_SPARK_FRAMES 0x09E64000u
#define FLD_SPARK_ANIMS 0x09E64100u
#define FLD_SPARK_TILES 0x09E64200u
#define FLD_SPARK_TILE_BYTES 512u
#define FLD_SPARK_ANIM_COUNT 4
// PLACEHOLDER addresses: the name banner's tiles, map and card palette.
#define FLD_BANNER_TILES 0x09E64400u
#define FLD_BANNER_TILE_BYTES 320u
#define FLD_BANNER_PALETTE 0x09E64580u
#define FLD_BANNER_MAP 0x09E65000u
#define FLD_BANNER_MAP_BYTES 2048u
