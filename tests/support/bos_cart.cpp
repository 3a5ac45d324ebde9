#include "bos_cart.h"

#include "asset_addresses.h"

void PutBosArt(SyntheticCart& cart) {
    // Colour 0 is transparent; the rest a warm ramp, so the body stands out from the enemies.
    const uint32_t at = AssetAddr(ASSET_BOS_PALETTE);
    for (uint32_t i = 1; i < 16; i++) {
        uint16_t r = 31, g = uint16_t(2 * i), b = uint16_t(i / 2);
        cart.Put16(at + 2 * i, uint16_t(r | g << 5 | b << 10));
    }
}
