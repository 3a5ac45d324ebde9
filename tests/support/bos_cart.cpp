#include "bos_cart.h"

#include "asset_addresses.h"
#include "btl_cart.h"

void PutBosArt(SyntheticCart& cart) {
    // Colour 0 is transparent; the rest a warm ramp, so the body stands out from the enemies.
    const uint32_t at = AssetAddr(ASSET_BOS_PALETTE);
    for (uint32_t i = 1; i < 16; i++) {
        uint16_t r = 31, g = uint16_t(2 * i), b = uint16_t(i / 2);
        cart.Put16(at + 2 * i, uint16_t(r | g << 5 | b << 10));
    }
    // The reload pose's five flash palettes: whiter by step.
    const uint32_t flash = AssetAddr(ASSET_HUM_FLASH_PALETTES);
    for (uint32_t p = 0; p < 5; p++)
        for (uint32_t i = 1; i < 16; i++) {
            uint16_t v = uint16_t(16 + 3 * p);
            cart.Put16(flash + 32 * p + 2 * i, uint16_t(31 | v << 5 | v << 10));
        }
    // The sparkles of a defeated boss's prize card: three one-frame animations,
    // built in the rows after the animation table and copied to its tables.
    const uint32_t anims = AssetAddr(ASSET_CARD_SPARKLE_ANIMS), frames = AssetAddr(ASSET_CARD_SPARKLE_FRAMES);
    const CartAnimSet set = PutAnimSet(cart, anims + 0x100, {1, 1, 1});
    for (uint32_t i = 0; i < 3; i++) {
        cart.Put32(anims + 4 * i, cart.Get32(set.anims + 4 * i));
        cart.Put32(frames + 4 * i, cart.Get32(set.gfxTable + 4 * i));
    }
    const uint32_t tiles = AssetAddr(ASSET_CARD_SPARKLE_TILES), palette = AssetAddr(ASSET_CARD_SPARKLE_PALETTE);
    for (uint32_t i = 0; i < 128; i++) cart.Put8(tiles + i, 0x11);
    for (uint32_t i = 1; i < 16; i++) cart.Put16(palette + 2 * i, 0x7FFF);
}
