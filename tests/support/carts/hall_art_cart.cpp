/*
 * Gives each slot a flat block of colour with its palette, one frame and its animation headers,
 * then does the same for the banner's bar, without animations. Records are packed upward from
 * MAP_HALL_ART_SCRATCH by one cursor. The two colour getters use the same helpers as the art, so
 * they return what the pixels show.
 */
#include "hall_art_cart.h"

#include "map_hall_art.h"

namespace {

// One sprite piece: shape and size in the top bits of the first two words.
uint32_t PutFrame(SyntheticCart& cart, uint32_t at, int x, int y, uint16_t shape, uint16_t size) {
    cart.PutSpriteFrame(at, {{x, y, shape, size, 0}});
    return at + 8;
}

// Slot 4 has full green and pixel index 5, so its block colour is 0x3E0 | 20 = 0x3F4.
uint16_t SlotColour(uint32_t slot, uint32_t c) { return uint16_t(c ? (0x1F << (5 * (slot % 3))) | (c * slot) : 0); }
// The index runs from 1 to 7 and is never 0, which would leave the block clear.
uint8_t SlotIndex(uint32_t slot) { return uint8_t(slot % 7 + 1); }
constexpr uint8_t kBannerIndex = 2;
uint16_t BannerColour(uint32_t c) { return uint16_t(c ? 0x7C00 | c : 0); }

}  // namespace

uint16_t HallArtBlockColour(uint32_t slot) { return SlotColour(slot, SlotIndex(slot)); }
uint16_t HallArtBannerColour() { return BannerColour(kBannerIndex); }

void PutHallArt(SyntheticCart& cart) {
    uint32_t cursor = MAP_HALL_ART_SCRATCH;
    for (uint32_t slot = 0; slot < MAP_HALL_ART_SLOT_COUNT; slot++) {
        // Times 0x11 puts the index in both 4-bit pixels of a byte: 5 becomes 0x55.
        for (uint32_t i = 0; i < MAP_HALL_ART_TILE_BYTES; i++)
            cart.Put8(MAP_HALL_ART_TILES(slot) + i, uint8_t(0x11 * SlotIndex(slot)));
        for (uint32_t c = 0; c < 16; c++) cart.Put16(MAP_HALL_ART_PALETTE(slot) + 2 * c, SlotColour(slot, c));
        uint32_t frame = cursor;
        cursor = PutFrame(cart, cursor, -16, -32, 0, 2);  // 32x32
        // All the frame numbers lead to the same record, so the block looks the same throughout an
        // animation.
        for (uint32_t f = 0; f < kHallArtFrames; f++) cart.Put32(MAP_HALL_ART_FRAMES(slot) + 4 * f, frame);
        for (uint32_t a = 0; a < kHallArtAnims; a++) {
            cart.Put32(MAP_HALL_ART_ANIMS(slot) + 4 * a, cursor);
            cart.Put16(cursor, 8);
            cart.Put16(cursor + 2, 16);
            cart.Put16(cursor + 4, kHallArtFrames);
            for (uint16_t i = 0; i < kHallArtFrames; i++) {
                cart.Put16(cursor + 6 + 4 * i, i);
                cart.Put16(cursor + 8 + 4 * i, kHallArtFrameTime);
            }
            cursor = (cursor + 6 + 4 * kHallArtFrames + 3) & ~3u;
        }
    }
    for (uint32_t i = 0; i < MAP_NAME_BAR_TILE_BYTES; i++) cart.Put8(MAP_NAME_BAR_TILES + i, 0x11 * kBannerIndex);
    for (uint32_t c = 0; c < 16; c++) cart.Put16(MAP_FLOOR_NAME_PALETTE + 2 * c, BannerColour(c));
    for (uint32_t c = 0; c < 16; c++) cart.Put16(MAP_ROOM_NAME_PALETTE + 2 * c, BannerColour(c));
    uint32_t bar = cursor;
    PutFrame(cart, cursor, -32, -16, 1, 3);  // 64x32
    cart.Put32(MAP_NAME_BAR_FRAMES, bar);
}
