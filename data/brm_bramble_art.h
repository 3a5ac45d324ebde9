#pragma once
// Bramble's sprite rows and the luring objects' art.
//
// PLACEHOLDER DATA: one family for Bramble at ASSET_BRM_BRAMBLE_ANIMS and one
// family per object kind at ASSET_BRM_LURE_ART, laid out for synthetic
// cartridges; to be replaced by the dump's own without touching the code.
// A family: its graphics table at +0, its animation table at +0x100 (4 bytes
// an id), its palette at +0x80 (objects), its tiles at BRM_*_TILES_OFFSET.
#include <cstdint>

#include "asset_addresses.h"

// Bramble's animation ids: a row per action and direction column (up to 8),
// then the head-turning rows, 5 body columns x 5 head columns.
#define BRM_BRAMBLE_ROW(action, column) (uint16_t((action) * 8 + (column)))
#define BRM_BRAMBLE_HEAD_ROW(body, head) (uint16_t(320 + (body) * 5 + (head)))
#define BRM_BRAMBLE_ROW_COUNT 345
#define BRM_BRAMBLE_TILES_OFFSET 0x800u
#define BRM_BRAMBLE_TILE_BYTES 1152
#define BRM_BRAMBLE_PALETTE_BYTES 32
#define BRM_BRAMBLE_PALETTE_COUNT 4

enum BrmLureArt : uint32_t {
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
    BRM_LURE_ART_COUNT,
};
#define BRM_LURE_ART_STRIDE 0x1000u
#define BRM_LURE_TILES_OFFSET 0x200u
#define BRM_LURE_PALETTE_OFFSET 0x80u

struct BrmArtFamily {
    uint32_t gfx, anims, tiles, palette;
};

constexpr BrmArtFamily BrmBrambleArt() {
    uint32_t base = AssetAddr(ASSET_BRM_BRAMBLE_ANIMS);
    return {base, base + 0x100u, base + BRM_BRAMBLE_TILES_OFFSET, AssetAddr(ASSET_BRM_BRAMBLE_PALETTES)};
}
constexpr BrmArtFamily BrmLureArt(uint32_t kind) {
    uint32_t base = AssetAddr(ASSET_BRM_LURE_ART) + BRM_LURE_ART_STRIDE * kind;
    return {base, base + 0x100u, base + BRM_LURE_TILES_OFFSET, base + BRM_LURE_PALETTE_OFFSET};
}
