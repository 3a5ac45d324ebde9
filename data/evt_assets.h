#pragma once
// Cartridge addresses of the story's records that no piece of the game
// program carries.
//
// PLACEHOLDER DATA: every address here is chosen for synthetic cartridges
// (tests/support/carts/story_cart.*), in the free range 0x09B00000-0x09BFFFFF; a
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

// Portraits and the message window's map, 0x09A60000-0x09A67FFF: every
// portrait's expressions share one 64x64 picture with a still and a talking
// animation; each window position has a table of two 32x32-tile blocks.
#define EVT_PORTRAIT_EXPRESSIONS 2
#define EVT_PORTRAIT_TILES_ADDR 0x09A60000u  // 4800 bytes
#define EVT_PORTRAIT_PALETTE_ADDR 0x09A61400u
#define EVT_PORTRAIT_GFX_ADDR 0x09A61500u
#define EVT_PORTRAIT_ANIMS_ADDR 0x09A61600u
#define EVT_MSG_PARTS_ADDR 0x09A61700u  // test cartridges: the wait icon's and cursor's records
#define EVT_MSGWIN_BLOCKS_ADDR(pos) (0x09A61800u + 8u * (pos))
#define EVT_MSGWIN_BLOCK_ADDR(n) (0x09A62000u + 0x800u * (n))  // 0 blank, 1 top window, 2 bottom window

// Message texts, 0x09A68000-0x09A6FFFF: per text five language addresses
// (all the same string) and the string.
#define EVT_SCRIPT_TEXT_COUNT 4
#define EVT_SCRIPT_TEXT_ADDR(n) (0x09A68000u + 0x400u * (n))
#define EVT_SCRIPT_STRING_ADDR(n) (EVT_SCRIPT_TEXT_ADDR(n) + 0x20u)
extern const char* const gEventScriptPlaceholderTexts[EVT_SCRIPT_TEXT_COUNT];

// Effect art, 0x09A64000-0x09A66FFF: per set 256 bytes of tiles (+0), a
// palette (+0x100), a frame table (+0x200) and an animation table (+0x300).
enum EvtFxArt { EVT_FX_SMOKE, EVT_FX_GLOW, EVT_FX_FEATHER, EVT_FX_PETAL, EVT_FX_FIZZLE, EVT_FX_ART_COUNT };
#define EVT_FX_ART_ADDR(n) (0x09A64000u + 0x800u * (n))
#define EVT_FX_TILES_ADDR(n) (EVT_FX_ART_ADDR(n))
#define EVT_FX_PALETTE_ADDR(n) (EVT_FX_ART_ADDR(n) + 0x100u)
#define EVT_FX_FRAMES_ADDR(n) (EVT_FX_ART_ADDR(n) + 0x200u)
#define EVT_FX_ANIMS_ADDR(n) (EVT_FX_ART_ADDR(n) + 0x300u)
#define EVT_FX_ANIM_COUNT 8
