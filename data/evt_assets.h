#pragma once
// Cartridge addresses of the story's records that no piece of the game
// program carries.
//
// PLACEHOLDER DATA: every address here is chosen for synthetic cartridges
// (tests/support/story_cart.*), in the free range 0x09B00000-0x09BFFFFF; a
// complete data set replaces the values without touching the event player.
#include "gba/types.h"

// One 48-byte background record per event id.
#define EVT_BG_DEF_ADDR(id) (0x09B00000u + 48u * (id))

// Every event character shares one palette and one animation definition.
#define EVT_CHARA_TILE_COUNT 16
#define EVT_CHARA_PALETTE_ADDR 0x09B38000u
#define EVT_ANIM_TILES_ADDR 0x09B40000u
#define EVT_ANIM_GFX_ADDR 0x09B41000u
#define EVT_ANIM_TABLE_ADDR 0x09B42000u
#define EVT_ANIM_COUNT 4  // animations in the placeholder definition

// Background effects 0-6: a 2048-byte screen, 16 frames of tiles, a palette.
#define EVT_BG_EFFECT_TILES_SIZE 256
#define EVT_BG_EFFECT_MAP_ADDR(n) (0x09B60000u + 0x2000u * (n))
#define EVT_BG_EFFECT_TILES_ADDR(n) (EVT_BG_EFFECT_MAP_ADDR(n) + 0x800u)
#define EVT_BG_EFFECT_PALETTE_ADDR(n) (EVT_BG_EFFECT_MAP_ADDR(n) + 0x1800u)
