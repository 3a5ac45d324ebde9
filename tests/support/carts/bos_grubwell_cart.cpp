#include "bos_grubwell_cart.h"

#include <vector>

#include "asset_addresses.h"
#include "bos_cart.h"

namespace {

constexpr uint32_t kScratch = 0x098E0000;  // the sets' frames and headers, 8 KiB apart
constexpr uint32_t kStageTile = 1;

void PutPalette(SyntheticCart& cart, AssetId at, uint16_t colour) {
    for (uint32_t i = 1; i < 16; i++) cart.Put16(AssetAddr(at) + 2 * i, colour);
}

void Fill(SyntheticCart& cart, uint32_t at, uint32_t bytes, uint8_t v) {
    for (uint32_t i = 0; i < bytes; i++) cart.Put8(at + i, v);
}

}  // namespace

void PutBosGrubwellArt(SyntheticCart& cart) {
    // Animations of four frames (boss), three (fence) and two (dice and face tasks).
    PutOwnAnims(cart, kScratch, ASSET_BOS_GRUBWELL_ANIMS, ASSET_BOS_GRUBWELL_GFX, ASSET_BOS_GRUBWELL_TILES,
                std::vector<uint16_t>(10, 4));
    PutOwnAnims(cart, kScratch + 0x2000, ASSET_BOS_GRUBWELL_SAKU_ANIMS, ASSET_BOS_GRUBWELL_SAKU_GFX,
                ASSET_BOS_GRUBWELL_SAKU_TILES, std::vector<uint16_t>(4, 3), 736);
    PutOwnAnims(cart, kScratch + 0x4000, ASSET_BOS_GRUBWELL_DICE_ANIMS, ASSET_BOS_GRUBWELL_DICE_GFX,
                ASSET_BOS_GRUBWELL_DICE_TILES, std::vector<uint16_t>(7, 2));
    PutOwnAnims(cart, kScratch + 0x6000, ASSET_BOS_GRUBWELL_ITEM_ANIMS, ASSET_BOS_GRUBWELL_ITEM_GFX,
                ASSET_BOS_GRUBWELL_ITEM_TILES, std::vector<uint16_t>(4, 2), 3136);
    PutPalette(cart, ASSET_BOS_GRUBWELL_PALETTE, kBosGrubwellColour);
    PutPalette(cart, ASSET_BOS_GRUBWELL_SAKU_PALETTE, 0x5294);
    PutPalette(cart, ASSET_BOS_GRUBWELL_DICE_PALETTE, 0x7FFF);
    PutPalette(cart, ASSET_BOS_GRUBWELL_ITEM_PALETTE, 0x03E0);
    // The stage: tile 1 in colour 1 of bank 1 on every entry of the two blocks shown.
    Fill(cart, AssetAddr(ASSET_BOS_GRUBWELL_BG_TILES) + 32 * kStageTile, 32, 0x11);
    for (uint32_t i = 1; i < 16; i++)
        cart.Put16(AssetAddr(ASSET_BOS_GRUBWELL_BG_PALETTE) + 32 + 2 * i, kBosGrubwellStageColour);
    for (AssetId block : {ASSET_BOS_GRUBWELL_BG_MAP2, ASSET_BOS_GRUBWELL_BG_MAPS})
        for (uint32_t i = 0; i < 1024; i++) cart.Put16(AssetAddr(block) + 2 * i, uint16_t(kStageTile | (1 << 12)));
    // The animated pieces: five frames of a tile row each, in colours 2-6.
    for (AssetId tiles :
         {ASSET_BOS_GRUBWELL_MAPANIME0_TILES, ASSET_BOS_GRUBWELL_MAPANIME1_TILES, ASSET_BOS_GRUBWELL_MAPANIME2_TILES})
        for (uint32_t f = 0; f < 5; f++) Fill(cart, AssetAddr(tiles) + 0x300 * f, 0x300, uint8_t(0x22 + 0x11 * f));
}
