#pragma once
// Cartridge art of the doors and their opening effects.
//
// PLACEHOLDER addresses: the dump's own are not known here. Chosen for
// synthetic cartridges in 0x09EE0000-0x09EEFFFF; sizes are the art's own.
// The effect tile sheets share one block and the effect map frames one run
// of eight frames; a complete data set gives each its own address.
#include <cstdint>

#define MAP_DOOR_GFX_ADDR 0x09EE0000u                                  // gWorldMapDoorGfx: 14 x MapDoorGfx
#define MAP_DOOR_SIDE_FRAME_ADDR(side) (0x09EE0200u + 0x10u * (side))  // gMapDoorSide0Frame0..
#define MAP_DOOR_EMBLEM_SIDE01_FRAME 0x09EE0240u
#define MAP_DOOR_EMBLEM_SIDE23_FRAME 0x09EE0250u
#define MAP_DOOR_EMBLEM_PALETTE 0x09EE0260u  // 32 bytes
#define ROMCRI_EFF_PALETTE 0x09EE0300u       // 32 bytes
#define ROMCRI_EFF2_PALETTE 0x09EE0320u      // 32 bytes
#define MAP_DOOR_EMBLEM_TILES 0x09EE0400u    // 4 x 256 bytes
#define MAP_DOOR_TILE_BYTES 1024u
#define MAP_DOOR_EMBLEM_TILE_BYTES 256u

#define ROMCRI_EFF_UP_TILES 0x09EE3000u  // 29984 bytes
#define ROMCRI_EFF_UP_TILE_BYTES 29984u
#define ROMCRI_EFF_DOWN_TILES 0x09EE3000u  // 19136 bytes
#define ROMCRI_EFF_DOWN_TILE_BYTES 19136u
#define ROMCRI_EFF_DOWN2_TILES 0x09EE3000u  // 20128 bytes
#define ROMCRI_EFF_DOWN2_TILE_BYTES 20128u
#define ROMCRI_EFF2_TILES 0x09EE3000u  // 2592 bytes
#define ROMCRI_EFF2_TILE_BYTES 2592u

#define ROMCRI_MAP_BYTES 2048u
#define ROMCRI_MAP_FRAMES 0x09EEA800u  // eight frames of 2048 bytes
#define ROMCRI_EFF_UP_RIGHT_MAP0 ROMCRI_MAP_FRAMES
#define ROMCRI_EFF_UP_LEFT_MAP0 ROMCRI_MAP_FRAMES
#define ROMCRI_EFF_DOWN_RIGHT_MAP0 ROMCRI_MAP_FRAMES
#define ROMCRI_EFF_DOWN_RIGHT_MAP4 (ROMCRI_MAP_FRAMES + 4u * ROMCRI_MAP_BYTES)
#define ROMCRI_EFF_DOWN_LEFT_MAP0 ROMCRI_MAP_FRAMES
#define ROMCRI_EFF_DOWN_LEFT_MAP4 (ROMCRI_MAP_FRAMES + 4u * ROMCRI_MAP_BYTES)
#define ROMCRI_EFF2_MAP(k) (ROMCRI_MAP_FRAMES + (k)*ROMCRI_MAP_BYTES)  // gRomcriEff2Map0..3
