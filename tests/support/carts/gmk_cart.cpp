/*
 * Fills the gimmicks' palettes and tiles with flat colour, then builds two sets of frame records
 * and the animation headers that number those frames.
 */
#include "gmk_cart.h"

#include "map_gmk_assets.h"

void PutGmkArt(SyntheticCart& cart) {
    // Full red with the group in blue, so group 2 gives 0x081F. The remainder keeps blue within
    // its 5 bits, and groups 31 apart look alike.
    for (uint32_t g = 0; g <= MAP_GMK_TUTORIAL_DOOR_PALETTE_GROUP; g++)
        for (uint32_t i = 1; i < 16; i++)
            cart.Put16(MAP_GMK_PALETTE_ADDR(g) + 2 * i, uint16_t(0x1F + 0x400 * (g % 31)));
    for (uint32_t a = MAP_GMK_TILES_ADDR(0); a < MAP_GMK_TILES_END; a++) cart.Put8(a, 0x33);
    uint32_t frame = MAP_GMK_ART_BASE + 0x5200;
    for (uint32_t f = 0; f < MAP_GMK_FRAME_COUNT; f++, frame += 8) {
        cart.Put32(MAP_GMK_FRAMES + 4 * f, frame);
        cart.PutSpriteFrame(frame, {{-16, -24, 0, 2, 0}});  // square, 32x32
    }
    // The shop keeper's slot holds 8 tiles: his frames are tall, 16x32.
    for (uint32_t f = 0; f < MAP_GMK_FRAME_COUNT; f++, frame += 8) {
        cart.Put32(MAP_GMK_SHOP_FRAMES + 4 * f, frame);
        cart.PutSpriteFrame(frame, {{-8, -24, 2, 2, 0}});
    }
    uint32_t header = MAP_GMK_ART_BASE + 0x5400;
    for (uint32_t a = 0; a < MAP_GMK_ANIM_COUNT; a++, header += 16) {
        cart.Put32(MAP_GMK_ANIMS + 4 * a, header);
        cart.Put16(header, 16);
        cart.Put16(header + 2, 24);
        cart.Put16(header + 4, 2);
        for (uint16_t i = 0; i < 2; i++) {
            // Animation 3 shows frames 6 and 7, so the frame tables need two entries per
            // animation.
            cart.Put16(header + 6 + 4 * i, uint16_t(2 * a + i));
            cart.Put16(header + 8 + 4 * i, kGmkCartFrameTime);
        }
    }
}
