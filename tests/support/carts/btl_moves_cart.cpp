/*
 * Starts from the battle cartridge and draws a plain yellow block for each listed effect. The
 * definition's own pointers serve as cartridge addresses for the palette, map and tile chunks.
 */
#include "btl_moves_cart.h"

#include "btl_cart.h"
#include "btl_effect_defs.h"
#include "btl_effect_trace.h"

#include <vector>

#include "bg_anim.h"
#include "gba/ptr.h"

void PutEffectArt(SyntheticCart& cart, const BgAnimationDef& def) {
    const u32 palette = u32(reinterpret_cast<uintptr_t>(def.palette));
    for (u32 i = 0; i < def.paletteSize; i += 2) cart.Put16(palette + i, 0x03FF);  // yellow
    // The layer's map is 64 x 64 one-byte entries (a 512-pixel affine layer).
    const u32 map = u32(reinterpret_cast<uintptr_t>(def.tilemap));
    // The anchor counts in 4-pixel steps: its tile is origin / 2.
    auto near = [](u32 t, u32 origin) { return t + 3 >= origin / 2 && t <= origin / 2 + 3; };
    // The sums add 3 instead of subtracting it, so unsigned values cannot wrap below zero: origin
    // 32 marks tiles 13 to 19.
    for (u32 y = 0; y < 64; y++)
        for (u32 x = 0; x < 64; x++) cart.Put8(map + y * 64 + x, near(x, def.originX) && near(y, def.originY) ? 1 : 0);
    // A frame does not straddle two chunks: 128 tiles make 8192 bytes, four frames a chunk, so
    // frame 5 starts 8192 bytes into chunk 1.
    const u32 frameBytes = u32(def.tilesPerFrame) * 64;
    const u32 perChunk = 32768 / frameBytes;
    const std::vector<u8> tile(64, 0xA1);  // the effect's palette starts at colour 160
    for (u32 f = 0; f < def.frameCount; f++) {
        const BgAnimationChunk& chunk = def.chunks[f / perChunk];
        // The extra 64 bytes skip tile 0, which the map shows outside the block, and fill tile 1.
        cart.PutBytes(chunk.data.addr + (f % perChunk) * frameBytes + 64, tile.data(), tile.size());
    }
}

SyntheticCart MakeMovesCart() {
    SyntheticCart cart = MakeBattleCart();
    for (const BgAnimationDef* def : {&gBgAnimDefKeldanHit, &gBgAnimDefFire00, &gBgAnimDefBlizzard00,
                                      &gBgAnimDefBlizzard01, &gBgAnimDefEnemyDeath, &gBgAnimDefDarkDeath})
        PutEffectArt(cart, *def);
    return cart;
}
