/*
 * Writes the stage, the pillars, the giant and the sprites as flat-coloured tiles, with their maps
 * in scratch rows and the game's tables pointing at them. The stage maps share one block and so do
 * the giant's pictures; the pillar maps get a block each, since their height changes with the
 * level. The sprites are first built whole by PutAnimSet, then their tables and tiles are copied
 * to the game's rows.
 */
#include "bos_zq_cart.h"

#include "asset_addresses.h"
#include "btl_cart.h"

namespace {

// Scratch rows for the records the tables point at.
constexpr uint32_t kPillarBlocks = 0x09380000, kStageBlock = 0x0938F000, kPictureBlock = 0x0938F800;
// The blocks lie back to back: 30 pillar maps of 2048 bytes end exactly at kStageBlock, so a
// sixteenth level would run into the stage map.
constexpr uint32_t kPictureTiles = 0x09390000, kSprites = 0x09392000;
constexpr uint32_t kPictures = 49, kPictureTileCount = 160;

void PutPalette(SyntheticCart& cart, uint32_t at, uint16_t colour) {
    for (uint32_t i = 1; i < 16; i++) cart.Put16(at + 2 * i, colour);
}

void PutTile(SyntheticCart& cart, uint32_t at, uint8_t colour) {
    for (uint32_t i = 0; i < 32; i++) cart.Put8(at + i, uint8_t(colour | colour << 4));
}

}  // namespace

void PutBosZqArt(SyntheticCart& cart) {
    // Stage: sky tile 1000 (bank 2) and stone tile 1001 (bank 3).
    const uint32_t bgTiles = AssetAddr(ASSET_BOS_ZQ_BG_TILES);
    PutTile(cart, bgTiles + 32 * 1000, 1);
    PutTile(cart, bgTiles + 32 * 1001, 1);
    PutPalette(cart, AssetAddr(ASSET_BOS_ZQ_BG_PALETTE) + 64, kBosZqStageColour);
    PutPalette(cart, AssetAddr(ASSET_BOS_ZQ_BG_PALETTE) + 96, kBosZqPillarColour);
    for (uint32_t p = 0; p < 8; p++) PutPalette(cart, AssetAddr(ASSET_BOS_ZQ_BG_CYCLE_PALETTES) + 32 * p, 0x0210);
    for (uint32_t i = 0; i < 1024; i++) cart.Put16(kStageBlock + 2 * i, kBosZqSkyEntry);
    for (uint32_t b = 0; b < 4; b++) cart.Put32(AssetAddr(ASSET_BOS_ZQ_BG_MAPS) + 4 * b, kStageBlock);
    // Pillars: level n is stone from row 29 - 2n down, sky above.
    for (uint32_t kind = 0; kind < 2; kind++)
        for (uint32_t level = 0; level < 15; level++) {
            const uint32_t block = kPillarBlocks + 2048 * (kind * 15 + level);
            // Level 0 has stone in rows 29 to 31 only; level 14 leaves just row 0 as sky.
            for (uint32_t r = 0; r < 32; r++)
                for (uint32_t c = 0; c < 32; c++)
                    cart.Put16(block + 2 * (32 * r + c), r + 2 * level >= 29 ? kBosZqPillarEntry : kBosZqSkyEntry);
            cart.Put32(AssetAddr(ASSET_BOS_ZQ_PILLAR_MAPS) + 4 * (kind * 15 + level), block);
        }
    // The giant: tile 0 clear, tiles 1-159 solid colour 1 of bank 0; every picture a patch of tile 1.
    for (uint32_t t = 1; t < kPictureTileCount; t++) PutTile(cart, kPictureTiles + 32 * t, 1);
    for (uint32_t r = 4; r < 32; r++)
        for (uint32_t c = 2; c < 26; c++) cart.Put16(kPictureBlock + 2 * (32 * r + c), 1);
    for (uint32_t f = 0; f < kPictures; f++) {
        cart.Put32(AssetAddr(ASSET_BOS_ZQ_MAJIN_FRAME_MAPS) + 4 * f, kPictureBlock);
        cart.Put32(AssetAddr(ASSET_BOS_ZQ_MAJIN_FRAME_TILES) + 4 * f, kPictureTiles);
    }
    PutPalette(cart, AssetAddr(ASSET_BOS_ZQ_MAJIN_PALETTE), kBosZqColour);
    // Sprites: 29 animations over 56 frames, their tables and first tiles copied to the rows.
    std::vector<uint16_t> lengths(29, 2);
    // 27 animations of two frames and two of one make the 56 frames copied below; a changed length
    // needs that count changed too.
    lengths[27] = lengths[28] = 1;
    const CartAnimSet set = PutAnimSet(cart, kSprites, lengths, 6);
    for (uint32_t i = 0; i < 56; i++)
        cart.Put32(AssetAddr(ASSET_BOS_ZQ_OBJ_FRAMES) + 4 * i, cart.Get32(set.gfxTable + 4 * i));
    for (uint32_t i = 0; i < 29; i++)
        cart.Put32(AssetAddr(ASSET_BOS_ZQ_OBJ_ANIMS) + 4 * i, cart.Get32(set.anims + 4 * i));
    for (uint32_t i = 0; i < set.tileBytes && i < 10240; i++) {
        // Get32 reads whole words, so each byte is shifted out of its aligned word: i = 5 takes
        // bits 8-15 of the word at 4. The copy stops at 10240 bytes, 320 tiles.
        const uint32_t word = cart.Get32(set.tiles + (i & ~3u));
        cart.Put8(AssetAddr(ASSET_BOS_ZQ_OBJ_TILES) + i, uint8_t(word >> (8 * (i & 3))));
    }
    for (uint32_t p = 0; p < 3; p++) PutPalette(cart, AssetAddr(ASSET_BOS_ZQ_OBJ_PALETTE) + 32 * p, 0x03FF);
    for (uint32_t i = 0; i < 6 * 512; i++) cart.Put8(AssetAddr(ASSET_BOS_ZQ_BIRD_TILES) + i, 0x11);
    for (uint32_t p = 0; p < 9; p++) PutPalette(cart, AssetAddr(ASSET_BOS_ZQ_ROCK_PALETTES) + 32 * p, 0x2D6B);
}
