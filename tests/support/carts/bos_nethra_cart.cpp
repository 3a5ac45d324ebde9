#include "bos_nethra_cart.h"

#include <vector>

#include "asset_addresses.h"
#include "btl_cart.h"

namespace {

constexpr uint32_t kScratch = 0x092DA000;
constexpr uint32_t kSeaTile = 500, kBodyTile = 96, kBodyTiles = 0x860 / 32;

// An animation set built in the scratch rows; its tables and tiles copied to the rows.
uint32_t PutSprites(SyntheticCart& cart, uint32_t at, const std::vector<uint16_t>& lengths, uint16_t duration,
                    AssetId tiles, AssetId gfx, AssetId anims) {
    const CartAnimSet set = PutAnimSet(cart, at, lengths, duration);
    uint32_t frames = 0;
    for (uint16_t n : lengths) frames += n;
    for (uint32_t i = 0; i < frames; i++) cart.Put32(AssetAddr(gfx) + 4 * i, cart.Get32(set.gfxTable + 4 * i));
    for (uint32_t i = 0; i < lengths.size(); i++) cart.Put32(AssetAddr(anims) + 4 * i, cart.Get32(set.anims + 4 * i));
    for (uint32_t i = 0; i < set.tileBytes; i++) cart.Put8(AssetAddr(tiles) + i, 0x11);
    return (set.end + 0xFF) & ~0xFFu;
}

void PutPalette(SyntheticCart& cart, uint32_t at, uint16_t colour) {
    for (uint32_t i = 1; i < 16; i++) cart.Put16(at + 2 * i, colour);
}

void Fill(SyntheticCart& cart, uint32_t at, uint32_t bytes) {
    for (uint32_t i = 0; i < bytes; i++) cart.Put8(at + i, 0x11);
}

}  // namespace

void PutBosNethraArt(SyntheticCart& cart) {
    // Tiles: the sea tile and the neutral body (solid colour 1); bank 0 is the sea, bank 1 the body.
    const uint32_t tiles = AssetAddr(ASSET_BOS_NETHRA_BG_TILES);
    Fill(cart, tiles + 32 * kSeaTile, 32);
    Fill(cart, tiles + 32 * kBodyTile, 32 * kBodyTiles);
    PutPalette(cart, AssetAddr(ASSET_BOS_NETHRA_BG_PALETTES), kBosNethraStageColour);
    PutPalette(cart, AssetAddr(ASSET_BOS_NETHRA_BG_PALETTES) + 32, kBosNethraColour);
    for (AssetId m :
         {ASSET_BOS_NETHRA_BG_MAP0, ASSET_BOS_NETHRA_BG_MAP1, ASSET_BOS_NETHRA_BG_MAP2, ASSET_BOS_NETHRA_BG_MAP3})
        for (uint32_t i = 0; i < 1024; i++) cart.Put16(AssetAddr(m) + 2 * i, uint16_t(kSeaTile));
    // Each pose: the body as a patch of its tiles around her place in the block.
    for (AssetId m : {ASSET_BOS_NETHRA_LEFT_MAP, ASSET_BOS_NETHRA_RIGHT_MAP, ASSET_BOS_NETHRA_HURT_LEFT_MAP,
                      ASSET_BOS_NETHRA_HURT_RIGHT_MAP})
        for (uint32_t r = 4; r < 15; r++)
            for (uint32_t c = 14; c < 24; c++)
                cart.Put16(AssetAddr(m) + 2 * (32 * r + c),
                           uint16_t((kBodyTile + (r * 10 + c) % kBodyTiles) | 1 << 12));
    // Body animation frames: every frame the same solid tiles.
    Fill(cart, AssetAddr(ASSET_BOS_NETHRA_MAPANIME_IDLE_TILES), 3 * 0x400);
    for (AssetId t : {ASSET_BOS_NETHRA_MAPANIME_WINDUP_TILES, ASSET_BOS_NETHRA_MAPANIME_BUBBLE_TILES,
                      ASSET_BOS_NETHRA_MAPANIME_CHARGE_TILES})
        Fill(cart, AssetAddr(t), 4 * 0xC00 + 0x860);
    PutPalette(cart, AssetAddr(ASSET_BOS_NETHRA_TAKO_PALETTE), kBosNethraColour);
    PutPalette(cart, AssetAddr(ASSET_BOS_NETHRA_BORDER_PALETTE), 0x2108);
    Fill(cart, AssetAddr(ASSET_BOS_NETHRA_BORDER_TILES), 0x800);
    uint32_t at = kScratch;
    // Tentacles: the left one's four animations, then the right one's, two frames each.
    at = PutSprites(cart, at, {2, 2, 2, 2, 2, 2, 2, 2}, 8, ASSET_BOS_NETHRA_TAKO_TILES, ASSET_BOS_NETHRA_TAKO_FRAMES,
                    ASSET_BOS_NETHRA_TAKO_ANIMS);
    at = PutSprites(cart, at, {3, 3}, 6, ASSET_BOS_NETHRA_BUBBLE_TILES, ASSET_BOS_NETHRA_BUBBLE_FRAMES,
                    ASSET_BOS_NETHRA_BUBBLE_ANIMS);
    const CartAnimSet border = PutAnimSet(cart, at, {2});
    for (uint32_t i = 0; i < 2; i++)
        cart.Put32(AssetAddr(ASSET_BOS_NETHRA_BORDER_FRAMES) + 4 * i, cart.Get32(border.gfxTable + 4 * i));
}
