#pragma once
// Cartridge addresses of world select's art.
//
// PLACEHOLDER DATA: the game's own addresses are not known yet; these are
// chosen for synthetic cartridges (tests/support/carts/story_cart.cpp writes them),
// in 0x09A01000-0x09A4FFFF. Sizes are the real ones.
#include <cstdint>

#define WORLDSELECT_WORLD_ART(row) (0x09A01000u + 0x1100u * (row))  // palette 32, frame at +0x20, tiles at +0x100
#define WORLDSELECT_WORLD_PALETTE(row) WORLDSELECT_WORLD_ART(row)
#define WORLDSELECT_WORLD_FRAME(row) (WORLDSELECT_WORLD_ART(row) + 0x20u)
#define WORLDSELECT_WORLD_TILES(row) (WORLDSELECT_WORLD_ART(row) + 0x100u)
#define WORLDSELECT_WORLD_TILES_SIZE 4096u
#define WORLDSELECT_ALT_PALETTE 0x09A10000u  // 64 bytes
#define WORLDSELECT_ALT_FRAME 0x09A10040u
#define WORLDSELECT_ALT_TILES 0x09A10100u
#define WORLDSELECT_CARD_PALETTE 0x09A12000u
#define WORLDSELECT_CARD_FRAME 0x09A12020u
#define WORLDSELECT_CARD_TILES 0x09A12100u  // 3136 bytes
#define WORLDSELECT_CARD_TILES_SIZE 3136u
#define WORLDSELECT_FLIP_PALETTE 0x09A13000u
#define WORLDSELECT_FLIP_FRAME(n) (0x09A13020u + 0x10u * (n))  // five frames
#define WORLDSELECT_FLIP_TILES 0x09A13100u  // 4928 bytes
#define WORLDSELECT_FLIP_TILES_SIZE 4928u
#define WORLDSELECT_OVERLAY_PALETTE 0x09A14000u
#define WORLDSELECT_TOP_BAR_FRAME 0x09A14020u
#define WORLDSELECT_BOTTOM_BAR_FRAME 0x09A14040u
#define WORLDSELECT_BAR_TILES 0x09A14100u  // 1920 bytes
#define WORLDSELECT_BAR_TILES_SIZE 1920u
#define WORLDSELECT_TITLE_TILES(lang) (0x09A15000u + 0x400u * (lang))
#define WORLDSELECT_TITLE_FRAME(lang) (0x09A16400u + 0x20u * (lang))
#define WORLDSELECT_BG_PALETTES 0x09A17000u  // banks 0-2, 96 bytes
#define WORLDSELECT_BG_TILES 0x09A18000u     // 16000 bytes
#define WORLDSELECT_BG_TILES_SIZE 16000u
#define WORLDSELECT_GLOW_MAP 0x09A1C000u  // 2048 bytes
#define WORLDSELECT_BAR_MAP(lang) (0x09A1D000u + 0x800u * (lang))
#define WORLDSELECT_MAP_SIZE 2048u
#define WORLDSELECT_NAME_TILES(lang) (0x09A20000u + 0x8000u * (lang))  // strips of 1728 bytes
#define WORLDSELECT_PALETTE_CYCLE 0x09A48000u  // 30 palettes of 32 bytes
#define WORLDSELECT_ART_END 0x09A48400u

// Title tile sizes by language (English, French, German, Italian, Spanish).
inline constexpr uint16_t kWorldselectTitleTileSizes[5] = {896, 960, 1024, 1024, 960};
