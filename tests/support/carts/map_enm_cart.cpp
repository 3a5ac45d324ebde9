/*
 * Lays out placeholder art for a list of slots, each with frame pointers at its base, animation
 * pointers at 0x100 and tiles at 0x200. The records they point to share one cursor that runs on
 * from slot to slot, so they never overlap.
 */
#include "map_enm_cart.h"

#include "fld_assets.h"
#include "map_enm_data.h"

void PutMapEnmAnims(SyntheticCart& cart) {
    uint32_t cursor = MAP_ENM_ASSET_SCRATCH;
    // Slots 0-6 the kinds (two animations an index), slot 8 the spark and bubble.
    const struct {
        uint32_t base;
        uint32_t anims;
    } slots[] = {{MAP_ENM_ASSET_ADDR(0), 10}, {MAP_ENM_ASSET_ADDR(1), 6},
                 {MAP_ENM_ASSET_ADDR(2), 2},  {MAP_ENM_ASSET_ADDR(3), 4},
                 {MAP_ENM_ASSET_ADDR(4), 6},  {MAP_ENM_ASSET_ADDR(5), 8},
                 {MAP_ENM_ASSET_ADDR(6), 8},  {FLD_SPARK_FRAMES, FLD_SPARK_ANIM_COUNT}};
    for (const auto& s : slots) {
        // Each 128 bytes, one 16x16 picture, get their own value from 0x44 to 0x47, so no pixel is
        // clear.
        for (uint32_t i = 0; i < 512; i++) cart.Put8(s.base + 0x200 + i, uint8_t(0x44 + (i / 128)));
        uint32_t frames = s.anims * kMapEnmCartFrames;
        for (uint32_t f = 0; f < frames; f++) {
            cart.Put32(s.base + 4 * f, cursor);
            cart.PutSpriteFrame(cursor, {{-8, -16, 0, 1, 0}});  // 16x16
            cursor += 8;
        }
        for (uint32_t a = 0; a < s.anims; a++) {
            cart.Put32(s.base + 0x100 + 4 * a, cursor);
            cart.Put16(cursor, 8);
            cart.Put16(cursor + 2, 16);
            cart.Put16(cursor + 4, kMapEnmCartFrames);
            for (uint16_t i = 0; i < kMapEnmCartFrames; i++) {
                // Each animation has its own run of frames: with 3 frames each, animation 2 shows
                // 6, 7 and 8.
                cart.Put16(cursor + 6 + 4 * i, uint16_t(a * kMapEnmCartFrames + i));
                cart.Put16(cursor + 8 + 4 * i, kMapEnmCartFrameTime);
            }
            cursor = (cursor + 6 + 4 * kMapEnmCartFrames + 3) & ~3u;
        }
    }
}
