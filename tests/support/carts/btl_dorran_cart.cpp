/*
 * Writes Dorran's animation sets and palettes, with one sprite frame shared by every set. Frame
 * tables, animation tables and tiles go to each set's own addresses, while the headers are packed
 * one after another from kHeap through a cursor that PutSet advances for the next call.
 */
#include "btl_dorran_cart.h"

#include "btl_dorran_anims.h"

namespace {

constexpr uint32_t kHeap = 0x09F88000;  // after the table blocks, before the tiles
constexpr uint32_t kTileBytes = 16 * 32;
constexpr uint32_t kGraphics = 16;  // frame table entries a set has room for

void PutSet(SyntheticCart& cart, const DorranAnimSet& set, uint32_t animCount, uint32_t sprite, uint32_t& cursor,
            uint16_t frames, uint16_t duration) {
    // Every entry names the same sprite, so any graphic number below kGraphics resolves; longer
    // animations wrap to stay in range.
    for (uint32_t i = 0; i < kGraphics; i++) cart.Put32(set.frames + 4 * i, sprite);
    for (uint32_t a = 0; a < animCount; a++) {
        cart.Put32(set.anims + 4 * a, cursor);
        cart.Put16(cursor, 16);
        cart.Put16(cursor + 2, 32);
        cart.Put16(cursor + 4, frames);
        for (uint16_t f = 0; f < frames; f++) {
            cart.Put16(cursor + 6 + 4 * f, uint16_t(f % kGraphics));
            cart.Put16(cursor + 8 + 4 * f, duration);
        }
        cursor = (cursor + 6 + 4 * frames + 3) & ~3u;
    }
    // Four bytes are one pixel row, so each tile has a top line of colour 2 over colour 1.
    for (uint32_t t = 0; t < kTileBytes; t++) cart.Put8(set.tiles + t, t % 32 < 4 ? 0x22 : 0x11);
}

}  // namespace

void PutDorranAnims(SyntheticCart& cart, uint16_t frames, uint16_t duration) {
    uint32_t cursor = kHeap;
    const uint32_t sprite = cursor;  // one 32x32 block standing on the origin
    cart.PutSpriteFrame(cursor, {{-16, -32, 0, 2, 0}});
    cursor += 8;
    for (const DorranAnimSet& s : gDorranAnims) PutSet(cart, s, 1, sprite, cursor, frames, duration);
    // The first DORRAN_DIR_COLUMNS sets hold one animation each, the rest five.
    for (int i = 0; i < 2 * DORRAN_DIR_COLUMNS; i++)
        PutSet(cart, gDorranDirSets[i], i < DORRAN_DIR_COLUMNS ? 1 : 5, sprite, cursor, frames, duration);
    for (uint32_t palette : {DORRAN_PALETTE_ADDR, DORRAN_DARK_PALETTE_ADDR, DORRAN_OTHER_SIDE_PALETTE_ADDR}) {
        cart.Put16(palette + 2, 0x03E0);
        cart.Put16(palette + 4, 0x001F);
    }
}
