#include "bos_lst_cart.h"

#include <tuple>
#include <vector>

#include "asset_addresses.h"
#include "bos_cart.h"
#include "bos_defs.h"
#include "btl_cart.h"

namespace {

constexpr uint32_t kScratch = 0x09330000;  // the sets before their copy to the table rows

// A sprite set built in scratch rows and copied to the rows the game reads.
void PutSet(SyntheticCart& cart, uint32_t scratch, AssetId anims, AssetId gfx, AssetId tiles,
            const std::vector<uint16_t>& lengths) {
    const CartAnimSet set = PutAnimSet(cart, scratch, lengths);
    uint32_t frames = 0;
    for (uint16_t n : lengths) frames += n;
    for (uint32_t i = 0; i < lengths.size(); i++) cart.Put32(AssetAddr(anims) + 4 * i, cart.Get32(set.anims + 4 * i));
    for (uint32_t i = 0; i < frames; i++) cart.Put32(AssetAddr(gfx) + 4 * i, cart.Get32(set.gfxTable + 4 * i));
    for (uint32_t i = 0; i < 16 * 32; i += 4)
        cart.Put32(AssetAddr(tiles) + i, i < set.tileBytes ? cart.Get32(set.tiles + i) : 0x11111111u);
}

uint16_t Rgb(int r, int g, int b) { return uint16_t(r | g << 5 | b << 10); }

// Half-value hues, so that no space colour is near a boss test colour.
const BosLstRgb kFieldColours[4] = {{15, 4, 4}, {4, 12, 15}, {12, 4, 15}, {15, 15, 4}};

void PutMap(SyntheticCart& cart, uint32_t at, uint16_t firstTile, uint16_t bank, int rows) {
    for (uint32_t i = 0; i < 1024; i++) {
        uint32_t row = i / 32, col = i % 32;
        uint16_t tile = row < uint32_t(rows) ? uint16_t(firstTile + (row + col) % 8) : 0;
        cart.Put16(at + 2 * i, uint16_t(tile | bank << 12));
    }
}

}  // namespace

BosLstRgb BosLstFieldColour(int mode) { return kFieldColours[mode & 3]; }

void PutBosLstArt(SyntheticCart& cart) {
    // Upper body: idle, hurt, turn, defeat, petals, drones, orbit, dash (98 frames).
    PutSet(cart, kScratch, ASSET_BOS_LST_ANIMS, ASSET_BOS_LST_ANIM_GFX, ASSET_BOS_LST_ANIM_TILES,
           {48, 3, 4, 4, 6, 11, 11, 11});
    PutSet(cart, kScratch + 0x2000, ASSET_BOS_LST_SUB_ANIMS, ASSET_BOS_LST_SUB_ANIM_GFX, ASSET_BOS_LST_SUB_ANIM_TILES,
           std::vector<uint16_t>(28, 2));
    // The dash's last frame and the first scythe set's right-facing idle frame
    // are 64x32 (32 tiles), more than the other frames' 16x16: the slots must
    // hold the largest.
    for (auto [gfx, tiles, frame] :
         {std::tuple{ASSET_BOS_LST_ANIM_GFX, ASSET_BOS_LST_ANIM_TILES, kLstWideBodyFrame},
          std::tuple{ASSET_BOS_LST_SUB_ANIM_GFX, ASSET_BOS_LST_SUB_ANIM_TILES, kLstWideSubFrame}}) {
        cart.PutSpriteFrame(cart.Get32(AssetAddr(gfx) + 4 * frame), {{-32, -16, 1, 3, 0}});
        for (uint32_t i = 16 * 32; i < 32 * 32; i += 4) cart.Put32(AssetAddr(tiles) + i, 0x11111111u);
    }
    PutSet(cart, kScratch + 0x3000, ASSET_BOS_LST_OBJ_ANIMS, ASSET_BOS_LST_OBJ_ANIM_GFX, ASSET_BOS_LST_OBJ_ANIM_TILES,
           std::vector<uint16_t>(8, 3));
    const BosRgb c = BosTestColour(int(BOS_DEF_LST));
    for (uint32_t i = 0; i < 48; i++) {
        cart.Put16(AssetAddr(ASSET_BOS_LST_PALETTES) + 2 * i, i % 16 ? Rgb(c.r, c.g, c.b) : 0);
        cart.Put16(AssetAddr(ASSET_BOS_LST_FLASH_PALETTE) + 2 * i, i % 16 ? 0x7FFF : 0);
    }
    // Background colours: 16-47 the lower body (the boss's colour), 80-159 the space by bank.
    const uint32_t bgPal = AssetAddr(ASSET_BOS_LST_BG_PALETTES);
    for (uint32_t i = 0; i < 160; i++) {
        uint16_t v = 0;
        if (i >= 16 && i < 48 && i % 16) v = Rgb(c.r, c.g, c.b);
        if (i >= 80 && i % 16) {
            const BosLstRgb& f = kFieldColours[(i - 80) / 16 % 4];
            v = Rgb(f.r, f.g, f.b);
        }
        cart.Put16(bgPal + 2 * i, v);
    }
    // Space tiles: tile 0 blank, the others striped in colours 1-15.
    for (uint32_t i = 32; i < 4096; i++)
        cart.Put8(AssetAddr(ASSET_BOS_LST_FLD_TILES) + i, uint8_t(0x11 * (1 + (i / 32) % 15)));
    PutMap(cart, AssetAddr(ASSET_BOS_LST_BG_MAP), 1, 5, 32);
    PutMap(cart, AssetAddr(ASSET_BOS_LST_FLD_MODE1_MAP), 9, 6, 32);
    PutMap(cart, AssetAddr(ASSET_BOS_LST_FLD_MODE2_MAP), 17, 7, 32);
    PutMap(cart, AssetAddr(ASSET_BOS_LST_FLD_MODE2_REVERSE_MAP), 25, 7, 32);
    PutMap(cart, AssetAddr(ASSET_BOS_LST_FLD_MODE4_MAP), 0, 8, 0);
    // Lower body: eight small maps of tiles 512 on in banks 1-2, the frames' tiles and patches.
    for (uint32_t m = 0; m < 8; m++) {
        const uint32_t at = AssetAddr(ASSET_BOS_LST_LOWER_MAPS) + m * 2048;
        for (uint32_t i = 0; i < 1024; i++) {
            uint32_t row = i / 32, col = i % 32;
            bool body = row >= 4 && row < 10 && col >= 4 && col < 14;
            cart.Put16(at + 2 * i, body ? uint16_t((512 + (row + col) % 8) | (1 + m % 2) << 12) : 0);
        }
    }
    for (uint32_t f = 0; f < 36; f++) {
        const uint32_t tiles = AssetAddr(ASSET_BOS_LST_LOWER_TILES) + f * 3072;
        for (uint32_t i = 0; i < 3072; i++) cart.Put8(tiles + i, uint8_t(0x11 * (1 + (i / 32 + f) % 15)));
        const uint32_t patch = AssetAddr(ASSET_BOS_LST_LOWER_PATCHES) + f * 672;
        for (uint32_t i = 0; i < 334; i++) {
            uint32_t row = i / 32, col = i % 32;
            bool body = i < 320 && row < 3 && col >= 4 && col < 14;
            cart.Put16(patch + 2 * i, body ? uint16_t((512 + col % 8) | 1 << 12) : 0);
        }
    }
}
