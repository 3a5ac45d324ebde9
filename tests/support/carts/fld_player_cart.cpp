#include "fld_player_cart.h"

#include <map>
#include <vector>

#include "asset_addresses.h"
#include "gmk_cart.h"
#include "fld_assets.h"
#include "fld_player_anims.h"

namespace {

// Sprite frames and animation headers go after the family slots.
constexpr uint32_t kScratch = FLD_PLAYER_ASSET_ADDR(FLD_PLAYER_FAMILY_SLOTS);

struct Family {
    uint32_t frames, anims, tiles;
    std::vector<uint16_t> lengths;  // by animation id
};

}  // namespace

void PutFldPlayerAnims(SyntheticCart& cart) {
    std::map<uint32_t, Family> families;
    for (const auto* table : {gFldKeldanAnimDefs, gFldDorranAnimDefs})
        for (int row = 0; row < FLD_ANIM_ACTIONS; row++)
            for (int col = 0; col < FLD_ANIM_COLUMNS; col++) {
                const FldAnimRef& r = table[row][col];
                Family& f = families[r.anims];
                f.frames = r.frames, f.anims = r.anims, f.tiles = r.tiles;
                if (f.lengths.size() <= r.animId) f.lengths.resize(r.animId + 1u, 1);
                f.lengths[r.animId] = kFldPlayerCartFrames[row];
            }
    uint32_t cursor = kScratch;
    for (auto& [addr, f] : families) {
        // A 16x32 sprite in 4-bit colour that shows.
        for (uint32_t i = 0; i < 256; i++) cart.Put8(f.tiles + i, uint8_t(0x33 + (i / 64)));
        uint32_t frames = 0;
        for (uint16_t n : f.lengths) frames += n;
        std::vector<uint32_t> gfx;
        for (uint32_t i = 0; i < frames; i++) {
            gfx.push_back(cursor);
            cart.PutSpriteFrame(cursor, {{-8, -32, 2, 2, 0}});  // tall, 16x32
            cursor += 8;
        }
        // The real standing family leaves room for one frame only.
        for (size_t i = 0; i < gfx.size() && (f.frames != 0x09F5998Cu || i == 0); i++)
            cart.Put32(f.frames + 4 * i, gfx[i]);
        uint32_t next = 0;
        for (size_t id = 0; id < f.lengths.size(); id++) {
            uint32_t header = cursor;
            uint16_t n = f.lengths[id];
            cart.Put16(header, 8);
            cart.Put16(header + 2, 32);
            cart.Put16(header + 4, n);
            for (uint16_t i = 0; i < n; i++) {
                cart.Put16(header + 6 + 4 * i, uint16_t(f.frames == 0x09F5998Cu ? 0 : next++));
                cart.Put16(header + 8 + 4 * i, kFldPlayerCartFrameTime);
            }
            cursor = (header + 6 + 4 * n + 3) & ~3u;
            cart.Put32(f.anims + 4 * id, header);
        }
    }
}

void PutFieldSprites(SyntheticCart& cart) {
    // The shadow: a 32x16 block of colour 1 under the body, one frame.
    uint32_t tiles = AssetAddr(ASSET_BTL_SHADOW_TILES);
    for (uint32_t i = 0; i < 256; i++) cart.Put8(tiles + i, 0x11);
    for (uint32_t i = 0; i < 16; i++)
        cart.Put16(AssetAddr(ASSET_COMMON_OBJ_PALETTE) + 2 * i, uint16_t(i ? 0x2108 * (i % 4) : 0));
    uint32_t frame = FLD_PLAYER_ASSET_ADDR(FLD_PLAYER_FAMILY_SLOTS) - 0x40;
    cart.PutSpriteFrame(frame, {{-16, -8, 1, 2, 0}});  // wide, 32x16
    cart.Put32(AssetAddr(ASSET_BTL_SHADOW_FRAMES), frame);
    uint32_t header = frame + 0x10;
    cart.Put16(header, 16);
    cart.Put16(header + 2, 8);
    cart.Put16(header + 4, 1);
    cart.Put16(header + 6, 0);
    cart.Put16(header + 8, 8);
    cart.Put32(FLD_SHADOW_ANIMS, header);
    PutGmkArt(cart);
}
