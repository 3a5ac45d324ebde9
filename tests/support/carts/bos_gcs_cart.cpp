#include "bos_gcs_cart.h"

#include <vector>

#include "asset_addresses.h"
#include "btl_cart.h"

namespace {

constexpr uint32_t kFrameBlock = 0x09776000, kStageBlock = 0x09777000, kScratch = 0x09778000;
constexpr uint32_t kFrames = 47, kBodyTileCount = 712, kStageTile = 1000;

// An animation set built in the scratch rows; its tables and first tiles copied to the rows.
uint32_t PutSprites(SyntheticCart& cart, uint32_t at, uint16_t frames, AssetId tiles, AssetId gfx, int anims) {
    const CartAnimSet set = PutAnimSet(cart, at, {frames}, 6);
    for (uint32_t i = 0; i < frames; i++) cart.Put32(AssetAddr(gfx) + 4 * i, cart.Get32(set.gfxTable + 4 * i));
    if (anims >= 0) cart.Put32(AssetAddr(AssetId(anims)), cart.Get32(set.anims));
    for (uint32_t i = 0; i < set.tileBytes; i++) {
        const uint32_t word = cart.Get32(set.tiles + (i & ~3u));
        cart.Put8(AssetAddr(tiles) + i, uint8_t(word >> (8 * (i & 3))));
    }
    return (set.end + 0xFF) & ~0xFFu;
}

void PutPalette(SyntheticCart& cart, uint32_t at, uint16_t colour) {
    for (uint32_t i = 1; i < 16; i++) cart.Put16(at + 2 * i, colour);
}

}  // namespace

void PutBosGcsArt(SyntheticCart& cart) {
    // Body tiles: tile 0 clear, the rest solid colour 1; every frame and tile set reads them.
    for (uint32_t i = 32; i < kBodyTileCount * 32; i++) cart.Put8(kBosGcsBodyTiles + i, 0x11);
    // A frame block: the giant as a patch of tile 1 in the middle of each block.
    for (uint32_t r = 6; r < 28; r++)
        for (uint32_t c = 6; c < 26; c++) cart.Put16(kFrameBlock + 2 * (32 * r + c), 1);
    for (uint32_t f = 0; f < kFrames; f++) {
        for (uint32_t b = 0; b < 4; b++) cart.Put32(AssetAddr(ASSET_BOS_GCS_FRAME_MAPS) + 16 * f + 4 * b, kFrameBlock);
        cart.Put32(AssetAddr(ASSET_BOS_GCS_FRAME_TILES) + 4 * f, kBosGcsBodyTiles);
    }
    for (uint32_t s = 0; s < 5; s++) cart.Put32(AssetAddr(ASSET_BOS_GCS_TRANSFER_TILES) + 4 * s, kBosGcsBodyTiles);
    PutPalette(cart, AssetAddr(ASSET_BOS_GCS_BODY_PALETTE), kBosGcsColour);
    PutPalette(cart, AssetAddr(ASSET_BOS_GCS_OVERLAY_PALETTE), kBosGcsColour);
    PutPalette(cart, AssetAddr(ASSET_BOS_GCS_FLASH_PALETTE), 0x7FFF);
    for (uint32_t p = 0; p < 8; p++) PutPalette(cart, AssetAddr(ASSET_BOS_GCS_CIRCLE_PALETTES) + 32 * p, 0x7C10);
    PutPalette(cart, AssetAddr(ASSET_BOS_GCS_ITA_PALETTE), 0x2D6B);
    PutPalette(cart, AssetAddr(ASSET_BOS_GCS_ITA_SHADOW_PALETTE), 0x0000);
    PutPalette(cart, AssetAddr(ASSET_BOS_GCS_MARKER_PALETTE), 0x7FE0);
    uint32_t at = kScratch;
    at = PutSprites(cart, at, 1, ASSET_BOS_GCS_OVERLAY_TILES, ASSET_BOS_GCS_OVERLAY_GFX, ASSET_BOS_GCS_OVERLAY_ANIMS);
    at = PutSprites(cart, at, 1, ASSET_BOS_GCS_OVERLAY2_TILES, ASSET_BOS_GCS_OVERLAY2_GFX,
                    ASSET_BOS_GCS_OVERLAY2_ANIMS);
    at = PutSprites(cart, at, 7, ASSET_BOS_GCS_CIRCLE_TILES, ASSET_BOS_GCS_CIRCLE_FRAMES, -1);
    at = PutSprites(cart, at, 5, ASSET_BOS_GCS_ITA_TILES, ASSET_BOS_GCS_ITA_FRAMES, -1);
    PutSprites(cart, at, 1, ASSET_BOS_GCS_MARKER_TILES, ASSET_BOS_GCS_MARKER_FRAMES, -1);
    // The stage: tile 1000 (above the body's tiles) solid colour 1 of bank 1 on every map entry.
    for (uint32_t i = 0; i < 32; i++) cart.Put8(AssetAddr(ASSET_BOS_GCS_STAGE_TILES) + 32 * kStageTile + i, 0x11);
    for (uint32_t i = 1; i < 16; i++)
        cart.Put16(AssetAddr(ASSET_BOS_GCS_STAGE_PALETTE) + 32 + 2 * i, kBosGcsStageColour);
    for (uint32_t i = 0; i < 1024; i++) cart.Put16(kStageBlock + 2 * i, uint16_t(kStageTile | (1 << 12)));
    for (uint32_t b = 0; b < 4; b++) cart.Put32(AssetAddr(ASSET_BOS_GCS_MAP_BLOCKS) + 4 * b, kStageBlock);
}
