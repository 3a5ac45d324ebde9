/*
 * Builds one animation set in the cartridge: an animation table points at identical headers, whose
 * steps index a graphics table that points at identical one-piece sprite frames.
 */
#include "emy_cart.h"

#include "asset_addresses.h"

void PutEnemyAnims(SyntheticCart& cart) {
    const uint32_t tiles = AssetAddr(ASSET_EMY_ANIM_TILES), gfx = AssetAddr(ASSET_EMY_ANIM_GFX),
                   anims = AssetAddr(ASSET_EMY_ANIM_TABLE);
    // Both nibbles of a byte hold the same colour, one per 32 bytes: 0x11 for bytes 0-31, up to
    // 0x44 for 96-127.
    for (uint32_t i = 0; i < 128; i++) cart.Put8(tiles + i, uint8_t(0x11 * (1 + (i / 32) % 15)));
    // Sprite frames: one 16x16 piece each, after the tiles.
    uint32_t frames = tiles + 128;
    for (uint32_t f = 0; f < EMY_CART_ANIM_FRAMES; f++) {
        uint32_t at = frames + 8 * f;
        cart.PutSpriteFrame(at, {{-8, -8, 0, 1, 0}});
        cart.Put32(gfx + 4 * f, at);
    }
    // Animation headers between the graphics table and the animation table.
    uint32_t header = gfx + 4 * EMY_CART_ANIM_FRAMES + 0x40;
    for (uint32_t a = 0; a < EMY_CART_ANIM_COUNT; a++) {
        cart.Put32(anims + 4 * a, header);
        cart.Put16(header, 8);
        cart.Put16(header + 2, 8);
        cart.Put16(header + 4, EMY_CART_ANIM_FRAMES);
        for (uint16_t f = 0; f < EMY_CART_ANIM_FRAMES; f++) {
            cart.Put16(header + 6 + 4 * f, f);
            cart.Put16(header + 8 + 4 * f, EMY_CART_FRAME_DURATION);
        }
        // A header fills 6 + 4 * 28 = 118 bytes; rounding up to a multiple of 4 starts the next
        // one 120 bytes after an aligned header.
        header += 6 + 4 * EMY_CART_ANIM_FRAMES;
        header = (header + 3) & ~3u;
    }
}
