// The pirate's, lightning, rock, scythe and ice opponents' own rows on a
// synthetic cartridge: their body animation sets and their sub-objects'
// graphics of the stated sizes.
#include <vector>

#include "asset_addresses.h"
#include "bos_cart.h"
#include "bos_defs.h"

namespace {
constexpr uint32_t kScratch = 0x09350000;  // the sets before their copy

void Fill(SyntheticCart& cart, AssetId id, uint32_t bytes, uint8_t value) {
    for (uint32_t i = 0; i < bytes; i++) cart.Put8(AssetAddr(id) + i, value);
}
void Palette(SyntheticCart& cart, AssetId id, uint16_t colour) {
    for (uint32_t i = 1; i < 16; i++) cart.Put16(AssetAddr(id) + 2 * i, colour);
}
}  // namespace

// The pirate: crouch and landing short, the air poses two frames, the throw
// long enough for its frame 6.
void PutHumBoss3Art(SyntheticCart& cart) {
    std::vector<uint16_t> pirate(HUM_SKARROW_ANIM_COUNT, 10);
    pirate[SKARROW_ANIM_STAND] = 6;
    pirate[SKARROW_ANIM_CROUCH] = pirate[SKARROW_ANIM_LANDING] = 3;
    pirate[SKARROW_ANIM_RISING] = pirate[SKARROW_ANIM_APEX] = pirate[SKARROW_ANIM_FALLING] = 2;
    PutOwnAnims(cart, kScratch, ASSET_HUM_SKARROW_ANIMS, ASSET_HUM_SKARROW_ANIM_GFX, ASSET_HUM_SKARROW_ANIM_TILES,
                pirate);
    PutOwnAnims(cart, kScratch + 0x2000, ASSET_HUM_SKARROW_BOMB_ANIMS, ASSET_HUM_SKARROW_BOMB_GFX,
                ASSET_HUM_SKARROW_BOMB_TILES, std::vector<uint16_t>(HUM_SKARROW_BOMB_ANIM_COUNT, 2), 640);
    Palette(cart, ASSET_HUM_SKARROW_BOMB_PALETTE, 0x1CE7);
    Fill(cart, ASSET_HUM_SKARROW_BOMB_SHADOW_TILES, 512, 0x11);
    Fill(cart, ASSET_HUM_SKARROW_MOON_TILES, 3072, 0x11);
    Palette(cart, ASSET_HUM_SKARROW_MOON_PALETTE, 0x3BFF);
    // The lightning boss: her swings reach graphics frame 10.
    std::vector<uint16_t> lightning(HUM_YSOLDE_ANIM_COUNT, 12);
    lightning[YSOLDE_ANIM_FLOAT] = 6;
    lightning[YSOLDE_ANIM_GLIDE_START] = lightning[YSOLDE_ANIM_CAST_WINDUP] = 4;
    PutOwnAnims(cart, kScratch + 0x4000, ASSET_HUM_YSOLDE_ANIMS, ASSET_HUM_YSOLDE_ANIM_GFX, ASSET_HUM_YSOLDE_ANIM_TILES,
                lightning);
    PutOwnAnims(cart, kScratch + 0x6000, ASSET_HUM_YSOLDE_KNIFE_ANIMS, ASSET_HUM_YSOLDE_KNIFE_GFX,
                ASSET_HUM_YSOLDE_KNIFE_TILES, std::vector<uint16_t>(HUM_YSOLDE_KNIFE_ANIM_COUNT, 2), 704);
    // The rock boss: the combo reaches frame 7; his sub-objects' graphics.
    std::vector<uint16_t> rock(HUM_GRUMMOND_ANIM_COUNT, 10);
    rock[GRUMMOND_ANIM_STAND] = 6;
    PutOwnAnims(cart, kScratch + 0x8000, ASSET_HUM_GRUMMOND_ANIMS, ASSET_HUM_GRUMMOND_ANIM_GFX,
                ASSET_HUM_GRUMMOND_ANIM_TILES, rock);
    PutOwnAnims(cart, kScratch + 0xA000, ASSET_HUM_GRUMMOND_SUB_ANIMS, ASSET_HUM_GRUMMOND_SUB_GFX,
                ASSET_HUM_GRUMMOND_WEAPON_TILES, std::vector<uint16_t>(HUM_GRUMMOND_SUB_ANIM_COUNT, 3), 1024);
    Fill(cart, ASSET_HUM_GRUMMOND_SHADOW_TILES, 256, 0x11);
    Palette(cart, ASSET_HUM_GRUMMOND_SHADOW_PALETTE, 0x1CE7);
    Fill(cart, ASSET_HUM_GRUMMOND_ROCK_TILES, 3520, 0x11);
    Palette(cart, ASSET_HUM_GRUMMOND_ROCK_PALETTE, 0x2529);
    for (uint32_t i = 1; i < 16; i++) cart.Put16(AssetAddr(ASSET_HUM_GRUMMOND_ROCK_PALETTE) + 32 + 2 * i, 0x294A);
    Fill(cart, ASSET_HUM_GRUMMOND_PIECE_TILES, 192, 0x11);
    // The scythe boss, her wave (its late hit box from frame 5) and her petals.
    std::vector<uint16_t> scythe(HUM_TESSALY_ANIM_COUNT, 10);
    scythe[TESSALY_ANIM_FLOAT] = 6;
    PutOwnAnims(cart, kScratch + 0xC000, ASSET_HUM_TESSALY_ANIMS, ASSET_HUM_TESSALY_ANIM_GFX,
                ASSET_HUM_TESSALY_ANIM_TILES, scythe);
    PutOwnAnims(cart, kScratch + 0xE000, ASSET_HUM_TESSALY_WAVE_ANIMS, ASSET_HUM_TESSALY_WAVE_GFX,
                ASSET_HUM_TESSALY_WAVE_TILES, {8});
    PutOwnAnims(cart, kScratch + 0x10000, ASSET_HUM_TESSALY_PETAL_ANIMS, ASSET_HUM_TESSALY_PETAL_GFX,
                ASSET_HUM_TESSALY_PETAL_TILES, std::vector<uint16_t>(HUM_TESSALY_PETAL_ANIM_COUNT, 2), 256);
    Palette(cart, ASSET_HUM_TESSALY_PETAL_PALETTE, 0x5EBF);
    // The ice boss: his casts reach frame 3, his freeze, needle and patch sets, his
    // fragments' six one-piece frames and the ice palette, in his own scratch rows.
    constexpr uint32_t kIce = 0x095A0000;
    std::vector<uint16_t> ice(HUM_CALDER_ANIM_COUNT, 8);
    ice[CALDER_ANIM_FLOAT] = 6;
    PutOwnAnims(cart, kIce, ASSET_HUM_CALDER_ANIMS, ASSET_HUM_CALDER_ANIM_GFX, ASSET_HUM_CALDER_ANIM_TILES, ice);
    PutOwnAnims(cart, kIce + 0x2000, ASSET_HUM_CALDER_FRZ_ANIMS, ASSET_HUM_CALDER_FRZ_GFX, ASSET_HUM_CALDER_FRZ_TILES,
                std::vector<uint16_t>(HUM_CALDER_FRZ_ANIM_COUNT, 4), 2016);
    PutOwnAnims(cart, kIce + 0x4000, ASSET_HUM_CALDER_NDL_ANIMS, ASSET_HUM_CALDER_NDL_GFX, ASSET_HUM_CALDER_NDL_TILES,
                {4}, 2016);
    PutOwnAnims(cart, kIce + 0x6000, ASSET_HUM_CALDER_ICE_ANIMS, ASSET_HUM_CALDER_ICE_GFX, ASSET_HUM_CALDER_ICE_TILES,
                {4, 3}, 2048);
    Fill(cart, ASSET_HUM_CALDER_FRG_TILES, 1216, 0x11);
    // The fragment frame table holds the frames' addresses.
    for (uint32_t f = 0; f < HUM_CALDER_FRG_FRAME_COUNT; f++) {
        const uint32_t at = kIce + 0x8000 + 8 * f;
        cart.PutSpriteFrame(at, {{-4, -4, 0, 0, int(f)}});
        cart.Put32(AssetAddr(ASSET_HUM_CALDER_FRG_FRAMES) + 4 * f, at);
    }
    Palette(cart, ASSET_HUM_CALDER_ICE_PALETTE, 0x7F94);
}
