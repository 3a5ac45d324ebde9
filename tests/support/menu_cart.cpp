#include "menu_cart.h"

#include "asset_addresses.h"

namespace {

// Frame records and banner tiles, after the table rows.
constexpr uint32_t kFrames = 0x09AA8000u;
constexpr uint32_t kBannerTiles = 0x09AA9000u;
constexpr uint32_t kBannerTileBytes = 8 * 32;  // one 64 x 8 sprite
constexpr int kHelpTopics = 85;

// A frame of one sprite: shape (0 square, 1 wide), size, first tile.
uint32_t PutOneSpriteFrame(SyntheticCart& cart, uint32_t at, int shape, int size, int tile) {
    cart.Put16(at, 1);
    cart.Put16(at + 2, uint16_t(shape << 14));
    cart.Put16(at + 4, uint16_t(size << 14));
    cart.Put16(at + 6, uint16_t(tile));
    return at;
}

void FillTiles(SyntheticCart& cart, uint32_t at, uint32_t bytes, int ink) {
    for (uint32_t i = 0; i < bytes; i++) cart.Put8(at + i, uint8_t(ink * 0x11));
}

void PutPalette(SyntheticCart& cart, uint32_t at, uint16_t colour) {
    for (int i = 1; i < 16; i++) cart.Put16(at + 2 * uint32_t(i), colour);
}

}  // namespace

void PutFieldMenuScreensArt(SyntheticCart& cart) {
    // Help window: one banner (wide, 64 x 8) serves every topic and language.
    const uint32_t banner = PutOneSpriteFrame(cart, kFrames, 1, 3, 0);
    FillTiles(cart, kBannerTiles, kBannerTileBytes, kMenuBannerInk);
    for (int topic = 0; topic < kHelpTopics; topic++)
        for (int lang = 0; lang < 5; lang++) {
            const uint32_t at = AssetAddr(ASSET_STOCK_HELP_NAME_SPRITES) + uint32_t(topic * 5 + lang) * 12;
            cart.Put32(at, banner);
            cart.Put32(at + 4, kBannerTiles);
            cart.Put32(at + 8, kBannerTileBytes);
        }
    PutPalette(cart, AssetAddr(ASSET_STOCK_HELP_NAME_PALETTE), 0x03FF);
    // Arrows: 8 x 8 squares, left from tile 0, right from tile 1.
    FillTiles(cart, AssetAddr(ASSET_STOCK_HELP_ARROW_TILES), 256, kMenuArrowInk);
    PutPalette(cart, AssetAddr(ASSET_STOCK_HELP_ARROW_PALETTE), 0x7C1F);
    cart.Put32(AssetAddr(ASSET_STOCK_HELP_ARROW_FRAMES), PutOneSpriteFrame(cart, kFrames + 0x10, 0, 0, 0));
    cart.Put32(AssetAddr(ASSET_STOCK_HELP_ARROW_FRAMES) + 4, PutOneSpriteFrame(cart, kFrames + 0x20, 0, 0, 1));
}
