#pragma once
// PLACEHOLDER addresses of the gimmicks' and prizes' art: none is known here.
// One range of the synthetic cartridge (0x09E70000-0x09E75FFF) holds plain
// art for all of them; a complete data set replaces the values without
// touching the code that reads them.
//   palettes  +0x0000: 32 bytes a palette group (groups 1-47)
//   tiles     +0x1000: every kind its own address, 32 bytes apart, over one
//                      block of plain tiles (reads overlap; the art is plain)
//   frames    +0x5000: the frame table every kind shares but the shop keeper
//   shop      +0x5080: the shop keeper's frame table (its slot is 8 tiles)
//   anims     +0x5100: the animation table every kind shares (animations 0-3)
#include <cstdint>

#define MAP_GMK_ART_BASE 0x09E70000u
#define MAP_GMK_PALETTE_ADDR(group) (MAP_GMK_ART_BASE + 32u * (group))
#define MAP_GMK_TILES_ADDR(slot) (MAP_GMK_ART_BASE + 0x1000u + 32u * (slot))
#define MAP_GMK_TILES_END (MAP_GMK_ART_BASE + 0x4C00u)  // the last slot's largest read ends before this
#define MAP_GMK_FRAMES (MAP_GMK_ART_BASE + 0x5000u)
#define MAP_GMK_SHOP_FRAMES (MAP_GMK_ART_BASE + 0x5080u)
#define MAP_GMK_ANIMS (MAP_GMK_ART_BASE + 0x5100u)
#define MAP_GMK_ANIM_COUNT 4
#define MAP_GMK_FRAME_COUNT 8  // two frames an animation

// Palette groups past the shared kinds' 1-36.
#define MAP_GMK_WORLD_PALETTE_GROUP(i) (37u + (i))  // world kinds 0-5 (kind 6 uses group 35)
#define MAP_GMK_CHEST_PALETTE_GROUP 43u
#define MAP_GMK_BARREL_PALETTE_GROUP 44u
#define MAP_GMK_SAVE_PALETTE_GROUP 45u
#define MAP_GMK_SHOP_PALETTE_GROUP 46u
#define MAP_GMK_WARP_PALETTE_GROUP 47u

// Tile slots past the 67 kinds (0-66).
#define MAP_GMK_WORLD_TILE_SLOT(i) (67u + (i))
#define MAP_GMK_CHEST_TILE_SLOT 74u
#define MAP_GMK_BARREL_TILE_SLOT 75u
#define MAP_GMK_SAVE_TILE_SLOT 76u
#define MAP_GMK_SHOP_TILE_SLOT 77u
#define MAP_GMK_WARP_TILE_SLOT 78u
#define MAP_GMK_JUMP_TILE_SLOT 79u
#define MAP_GMK_JUMP_PALETTE_GROUP 48u
#define MAP_GMK_ORB_TILE_SLOT 81u
#define MAP_GMK_ORB_PALETTE_GROUP 49u
#define MAP_GMK_TUTORIAL_DOOR_TILE_SLOT 82u
#define MAP_GMK_TUTORIAL_DOOR_PALETTE_GROUP 50u
