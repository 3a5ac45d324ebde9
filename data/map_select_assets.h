/*
 * Gathers the cartridge addresses and byte sizes of the map-card selection's tiles, maps, palettes
 * and sprite frames. An address is either a literal or goes through AssetAddr with an id from
 * asset_addresses.h. Sizes are separate macros or remarks, so a changed address needs its size
 * checked by hand. Art that differs by language sits in five-entry tables that share one language
 * index; being inline constexpr, they can be included from several source files.
 */
#pragma once
// Cartridge addresses of the map-card selection's art and of the event-key
// cards' plates (the dump's own).
#include "asset_addresses.h"
#include <cstdint>

#define MAP_SELECT_TILES 0x09529A04u  // 0x2020 bytes, kind view
// 0x2020 is 8224 bytes, which makes 257 tiles at the 32 bytes a 16-colour tile takes.
#define MAP_SELECT_TILE_BYTES 0x2020u
#define MAP_SELECT_MAP 0x09543324u           // 0x800
#define MAP_SELECT_VALUES_TILES 0x0952BA24u  // 0x23C0 bytes
#define MAP_SELECT_VALUES_TILE_BYTES 0x23C0u
#define MAP_SELECT_VALUES_MAP 0x09543B24u
// One size serves both maps: 0x800 bytes is 32 x 32 two-byte entries. The values map starts right
// behind the first one, 0x09543324 + 0x800 = 0x09543B24.
#define MAP_SELECT_MAP_BYTES 0x800u
#define MAP_SELECT_DEFAULT_BG_MAP AssetAddr(ASSET_DEFAULT_BG_MAP)
#define MAP_SELECT_BG_PALETTES 0x0954BB44u   // 32 bytes: BG palette 12
#define MAP_SELECT_BG_PALETTES2 0x0954BB84u  // 64 bytes: BG palettes 14-15
#define MAP_SELECT_GRID_PALETTES 0x0954BF84u
#define MAP_SELECT_COUNT_DIGIT_TILES 0x095298C4u  // one 32-byte tile per digit
#define MAP_SELECT_REQUIREMENT_TILES 0x0952E1E4u  // 128-byte blocks: digits, >=, <=, =
#define MAP_SELECT_KEY_VALUE_FRAMES 0x09F7C37Cu   // four frames
#define CARD_OUTLINE_WHITE_TILES 0x090EB1DAu      // 768 bytes
#define CARD_OUTLINE_WHITE_FRAME 0x090EB170u
#define DOOR_CARD_PALETTE 0x0954BC24u
#define CARD_SELECT_BOX_TILES AssetAddr(ASSET_CARD_SELECT_BOX_TILES)  // 960 bytes
#define CARD_SELECT_BOX_PALETTE AssetAddr(ASSET_CARD_SELECT_BOX_PALETTE)
#define CARD_SELECT_BOX_ANIMS AssetAddr(ASSET_CARD_SELECT_BOX_ANIMS)
#define CARD_SELECT_BOX_FRAMES AssetAddr(ASSET_CARD_SELECT_BOX_FRAMES)
#define MAP_SELECT_VALUE_BOX_TILES 0x094C4BF4u  // 480 bytes
#define MAP_SELECT_VALUE_BOX_ANIMS 0x09F7C3B0u
#define MAP_SELECT_VALUE_BOX_FRAMES 0x09F7C39Cu
#define SMALL_HAND_CURSOR_TILES AssetAddr(ASSET_SMALL_HAND_CURSOR_TILES)  // 288 bytes
#define SMALL_HAND_CURSOR_PALETTE AssetAddr(ASSET_SMALL_HAND_CURSOR_PALETTE)
#define SMALL_HAND_CURSOR_ANIMS AssetAddr(ASSET_SMALL_HAND_CURSOR_ANIMS)
#define SMALL_HAND_CURSOR_FRAMES AssetAddr(ASSET_SMALL_HAND_CURSOR_FRAMES)
#define MAP_SELECT_BAR_TILES 0x094C4AAAu  // 192 bytes
#define MAP_SELECT_BAR_FRAMES 0x09F7C390u
#define MAP_SELECT_SCROLL_BAR_TILES 0x094C52C8u  // 32 bytes
#define DECK_SCROLL_THUMB_FRAMES 0x09F77120u
#define CARD_VALUE_DIGIT_TILES AssetAddr(ASSET_CARD_VALUE_DIGIT_TILES)  // 480 bytes
#define MAP_CARD_GLOW_TILES AssetAddr(ASSET_CARD_PREMIUM_TILES)     // 640 bytes, behind gold cards
#define MAP_CARD_GLOW_ANIMS AssetAddr(ASSET_CARD_PREMIUM_ANIMS)
#define MAP_CARD_GLOW_FRAMES AssetAddr(ASSET_CARD_PREMIUM_FRAMES)
#define MAP_SELECT_TITLE_TILE_BYTES 1024u
// By language: English, French, German, Italian, Spanish.
inline constexpr uint32_t kMapSelectTitleTiles[5] = {0x094C67FAu, 0x094C6C22u, 0x094C789Au, 0x094C7472u, 0x094C704Au};
inline constexpr uint32_t kMapSelectTitleSprites[5] = {0x09F7C40Cu, 0x09F7C414u, 0x09F7C42Cu, 0x09F7C424u, 0x09F7C41Cu};
// English has 0 here, which is no cartridge address, so index 0 must not be used as a source to
// load from.
inline constexpr uint32_t kMapSelectLanguagePatch[5] = {0, 0x0952DDE4u, 0x0952E0E4u, 0x0952DFE4u, 0x0952DEE4u};
// English and German share one address, French and Italian another. The extra tiles below are
// grouped the same way, so both tables need the same language index.
inline constexpr uint32_t kMapCardUiSprites[5] = {0x09F7C3DCu, 0x09F7C454u, 0x09F7C3DCu, 0x09F7C454u, 0x09F7C47Cu};
inline constexpr uint32_t kMapCardUiExtraTiles[5] = {0x094C5DBCu, 0x094C9860u, 0x094C5DBCu, 0x094C9860u, 0x094C9C20u};
#define MAP_CARD_UI_EXTRA_TILE_BYTES 864u
// The key row's title.
#define SELMAP_EVKEY_TITLE_TILE_BYTES 2048u
inline constexpr uint32_t kSelmapEventKeyTitleTiles[5] = {0x094C6154u, 0x094C7CCEu, 0x094C9180u, 0x094C8946u,
                                                          0x094C8288u};
inline constexpr uint32_t kSelmapEventKeyTitleAnims[5] = {0x09F7C408u, 0x09F7C438u, 0x09F7C450u, 0x09F7C448u,
                                                          0x09F7C440u};
// Each frame address lies 4 bytes before the animation address of the same language, as with
// English: 0x09F7C404 and 0x09F7C408.
inline constexpr uint32_t kSelmapEventKeyTitleFrames[5] = {0x09F7C404u, 0x09F7C434u, 0x09F7C44Cu, 0x09F7C444u,
                                                           0x09F7C43Cu};
