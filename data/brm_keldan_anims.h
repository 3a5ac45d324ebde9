#pragma once
// The picture-book player's sprite animations: per row and facing column the
// cartridge addresses of the family's frame table, animation table and tiles,
// and the animation id inside the family. Columns: back, front, front-left,
// left, back-left (the right-facing angles mirror the left columns). Rows: 0
// stand, 2 walk, 3 jump start, 4 rising, 5 top and falling, 6 fast fall, 7
// landing, 8 call, 9 swipe, 10 air swipe (1 is unused).
//
// PLACEHOLDER DATA: one family per column at addresses chosen for synthetic
// cartridges (BRM_KELDAN_FAMILY_ADDR), the row as the animation id; to be
// replaced by the dump's own without touching the code.
#include <cstdint>

#include "asset_addresses.h"

struct BrmAnimDesc {
    uint32_t frames, anims, tiles;
    uint8_t animId;
};

#define BRM_KELDAN_ANIM_ROWS 11
#define BRM_KELDAN_ANIM_COLUMNS 5
// Family n: its frame table at +0, its animation table at +0x100, its tiles at
// +0x200; the rest of the slot is free for the family's records.
#define BRM_KELDAN_FAMILY_STRIDE 0x800u
#define BRM_KELDAN_FAMILY_ADDR(n) (AssetAddr(ASSET_BRM_KELDAN_ANIMS) + BRM_KELDAN_FAMILY_STRIDE * (n))

extern const BrmAnimDesc gBrmKeldanAnimDescs[BRM_KELDAN_ANIM_ROWS][BRM_KELDAN_ANIM_COLUMNS];
