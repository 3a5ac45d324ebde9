#include "bos_cart.h"

#include <cstdlib>
#include <vector>

#include "asset_addresses.h"
#include "bos_defs.h"
#include "bos_lst_cart.h"
#include "bos_ga_cart.h"
#include "bos_jg_cart.h"
#include "bos_gcs_cart.h"
#include "bos_grubwell_cart.h"
#include "bos_zq_cart.h"
#include "bos_gh_cart.h"
#include "bos_pc_cart.h"
#include "bos_nethra_cart.h"
#include "btl_cart.h"

namespace {
constexpr uint32_t kScratch = 0x09F00000;  // the opponents' own animation sets before their copy
}

// Hues around the colour wheel, one per record; full value, so nothing else on
// the battle cartridge has them.
BosRgb BosTestColour(int n) {
    const int h = (n * 6 * 32) / int(BOS_PALETTE_COUNT);  // 0 .. 6 * 32
    const int sector = h / 32, f = h % 32;
    int r = 0, g = 0, b = 0;
    switch (sector) {
        case 0: r = 31, g = f; break;
        case 1: r = 31 - f, g = 31; break;
        case 2: g = 31, b = f; break;
        case 3: g = 31 - f, b = 31; break;
        case 4: r = f, b = 31; break;
        default: r = 31, b = 31 - f; break;
    }
    return {r, g, b};
}

bool IsBosTestColour(int n, uint32_t r, uint32_t g, uint32_t b) {
    const BosRgb c = BosTestColour(n);
    auto near = [](int five, uint32_t eight) { return std::abs(five * 255 / 31 - int(eight)) <= 12; };
    return near(c.r, r) && near(c.g, g) && near(c.b, b);
}

// An opponent's own animation set, built in scratch rows and copied to the
// table addresses the game reads.
void PutOwnAnims(SyntheticCart& cart, uint32_t scratch, AssetId anims, AssetId gfx, AssetId tiles,
                 const std::vector<uint16_t>& lengths, uint32_t tileBytes) {
    const CartAnimSet set = PutAnimSet(cart, scratch, lengths);
    uint32_t frames = 0;
    for (uint16_t n : lengths) frames += n;
    for (uint32_t i = 0; i < lengths.size(); i++) cart.Put32(AssetAddr(anims) + 4 * i, cart.Get32(set.anims + 4 * i));
    for (uint32_t i = 0; i < frames; i++) cart.Put32(AssetAddr(gfx) + 4 * i, cart.Get32(set.gfxTable + 4 * i));
    for (uint32_t i = 0; i < tileBytes; i += 4)
        cart.Put32(AssetAddr(tiles) + i, i < set.tileBytes ? cart.Get32(set.tiles + i) : 0x11111111u);
}

// The rival: crouch and landing short, the air poses two frames, every
// attack 12 frames (its frame-timed steps reach frame 10). The fire
// opponent likewise (its ignition cues reach frame 7), its weapons and its
// sparks; the weapons' shadow and the sparks' palette.
// The guardian's eruption holds its rising frame 6 to the end.
std::vector<uint16_t> VeyradBackLengths() {
    std::vector<uint16_t> v(HUM_VEYRAD_BACK_ANIM_COUNT, 10);
    v[VEYRAD_BACK_ERUPT] = 7;
    return v;
}

BosRgb MorvathRageColour() { return {20, 4, 0}; }

bool IsMorvathRageColour(uint32_t r, uint32_t g, uint32_t b) {
    const BosRgb c = MorvathRageColour();
    auto near = [](int five, uint32_t eight) { return std::abs(five * 255 / 31 - int(eight)) <= 12; };
    return near(c.r, r) && near(c.g, g) && near(c.b, b);
}

// The arena villain: his calm palette (his record's colour) with the enraged
// one after it, his body (the enrage reaches frame 5, the spread start frame
// 4, the spread every graphics frame of its hand table and one past it), his
// flame layer (its attacks reach frame 4) and the three flame sprites over
// one 928-byte graphic, in his own scratch rows.
void PutMorvathArt(SyntheticCart& cart) {
    constexpr uint32_t kOwnScratch = 0x09F9C000;
    const BosRgb calm = BosTestColour(int(BOS_DEF_COUNT) + HUM_DEF_MORVATH), rage = MorvathRageColour();
    const uint32_t palettes = AssetAddr(ASSET_HUM_MORVATH_PALETTES);
    for (uint32_t i = 1; i < 16; i++) {
        cart.Put16(palettes + 2 * i, uint16_t(calm.r | calm.g << 5 | calm.b << 10));
        cart.Put16(palettes + 32 + 2 * i, uint16_t(rage.r | rage.g << 5 | rage.b << 10));
        cart.Put16(AssetAddr(ASSET_HUM_MORVATH_FLAME_PALETTE) + 2 * i, 0x03FF);
    }
    std::vector<uint16_t> body(HUM_MORVATH_ANIM_COUNT, 10);
    body[MORVATH_ANIM_DRIFT] = body[MORVATH_ANIM_DRIFT_BACK] = 6;
    body[MORVATH_ANIM_HURT] = 4;
    PutOwnAnims(cart, kOwnScratch, ASSET_HUM_MORVATH_ANIMS, ASSET_HUM_MORVATH_ANIM_GFX, ASSET_HUM_MORVATH_ANIM_TILES,
                body);
    std::vector<uint16_t> layer(HUM_MORVATH_EFFECT_ANIM_COUNT, 8);
    layer[MORVATH_FX_BALL] = 4;
    PutOwnAnims(cart, kOwnScratch + 0x1000, ASSET_HUM_MORVATH_SUB_ANIMS, ASSET_HUM_MORVATH_SUB_GFX,
                ASSET_HUM_MORVATH_SUB_TILES, layer);
    PutOwnAnims(cart, kOwnScratch + 0x2000, ASSET_HUM_MORVATH_FLAME_ANIMS, ASSET_HUM_MORVATH_FLAME_GFX,
                ASSET_HUM_MORVATH_FLAME_TILES, std::vector<uint16_t>(HUM_MORVATH_FLAME_ANIM_COUNT, 4), 928);
}

void PutOwnBossAnims(SyntheticCart& cart) {
    PutMorvathArt(cart);
    std::vector<uint16_t> rival(HUM_DORRAN_ANIM_COUNT, 12);
    rival[DORRAN_ANIM_STAND] = 6;
    rival[DORRAN_ANIM_CROUCH] = rival[DORRAN_ANIM_LANDING] = 3;
    rival[DORRAN_ANIM_RISING] = rival[DORRAN_ANIM_APEX] = rival[DORRAN_ANIM_FALLING] = 2;
    PutOwnAnims(cart, kScratch, ASSET_HUM_DORRAN_ANIMS, ASSET_HUM_DORRAN_ANIM_GFX, ASSET_HUM_DORRAN_ANIM_TILES, rival);
    std::vector<uint16_t> fire(HUM_BRANNOCH_ANIM_COUNT, 10);
    fire[BRANNOCH_ANIM_FLOAT] = 6;
    PutOwnAnims(cart, kScratch + 0x2000, ASSET_HUM_BRANNOCH_ANIMS, ASSET_HUM_BRANNOCH_ANIM_GFX,
                ASSET_HUM_BRANNOCH_ANIM_TILES, fire);
    PutOwnAnims(cart, kScratch + 0x4000, ASSET_HUM_BRANNOCH_WEAPON_ANIMS, ASSET_HUM_BRANNOCH_WEAPON_GFX,
                ASSET_HUM_BRANNOCH_WEAPON_TILES, std::vector<uint16_t>(HUM_BRANNOCH_WEAPON_ANIM_COUNT, 4));
    PutOwnAnims(cart, kScratch + 0x6000, ASSET_HUM_BRANNOCH_PTC_ANIMS, ASSET_HUM_BRANNOCH_PTC_GFX,
                ASSET_HUM_BRANNOCH_PTC_TILES, std::vector<uint16_t>(HUM_BRANNOCH_PTC_ANIM_COUNT, 3), 768);
    PutOwnAnims(cart, kScratch + 0x8000, ASSET_HUM_VEYRAD_ANIMS, ASSET_HUM_VEYRAD_ANIM_GFX, ASSET_HUM_VEYRAD_ANIM_TILES,
                std::vector<uint16_t>(HUM_VEYRAD_ANIM_COUNT, 10));
    PutOwnAnims(cart, kScratch + 0xA000, ASSET_HUM_VEYRAD_BACK_ANIMS, ASSET_HUM_VEYRAD_BACK_GFX,
                ASSET_HUM_VEYRAD_BACK_TILES, VeyradBackLengths());
    std::vector<uint16_t> sword(HUM_RAVIK_ANIM_COUNT, 10);
    sword[RAVIK_ANIM_STAND] = 6;
    sword[RAVIK_ANIM_CROUCH] = sword[RAVIK_ANIM_LANDING] = 3;
    sword[RAVIK_ANIM_RISING] = sword[RAVIK_ANIM_APEX] = sword[RAVIK_ANIM_FALLING] = 2;
    PutOwnAnims(cart, kScratch + 0xC000, ASSET_HUM_RAVIK_ANIMS, ASSET_HUM_RAVIK_ANIM_GFX, ASSET_HUM_RAVIK_ANIM_TILES,
                sword);
    // The tutorial opponents: every pose 6 frames, the blade's held pose 4.
    PutOwnAnims(cart, kScratch + 0xE000, ASSET_HUM_ARDWYN_ANIMS, ASSET_HUM_ARDWYN_ANIM_GFX, ASSET_HUM_ARDWYN_ANIM_TILES,
                {6, 6, 6, 4, 6});
    PutOwnAnims(cart, kScratch + 0xF000, ASSET_HUM_ROBE_ANIMS, ASSET_HUM_ROBE_ANIM_GFX, ASSET_HUM_ROBE_ANIM_TILES,
                {6, 6});
    for (uint32_t i = 0; i < 256; i++) cart.Put8(AssetAddr(ASSET_HUM_BRANNOCH_SHADOW_TILES) + i, 0x11);
    for (uint32_t i = 1; i < 16; i++) cart.Put16(AssetAddr(ASSET_HUM_BRANNOCH_SHADOW_PALETTE) + 2 * i, 0x1CE7);
}

void PutBosArt(SyntheticCart& cart) {
    // Colour 0 is transparent; the rest one flat colour per record.
    for (int n = 0; n < int(BOS_PALETTE_COUNT); n++) {
        const BosRgb c = BosTestColour(n);
        for (uint32_t i = 1; i < 16; i++) cart.Put16(BosPaletteAddr(n) + 2 * i, uint16_t(c.r | c.g << 5 | c.b << 10));
    }
    // The reload pose's five flash palettes: whiter by step.
    const uint32_t flash = AssetAddr(ASSET_HUM_FLASH_PALETTES);
    for (uint32_t p = 0; p < 5; p++)
        for (uint32_t i = 1; i < 16; i++) {
            uint16_t v = uint16_t(16 + 3 * p);
            cart.Put16(flash + 32 * p + 2 * i, uint16_t(31 | v << 5 | v << 10));
        }
    PutOwnBossAnims(cart);
    PutBosLstArt(cart);
    PutHumBoss3Art(cart);
    PutBosGaArt(cart);
    PutBosJgArt(cart);
    PutBosGcsArt(cart);
    PutBosGrubwellArt(cart);
    PutBosZqArt(cart);
    PutBosGhArt(cart);
    PutBosPcArt(cart);
    PutBosNethraArt(cart);
    // The sparkles of a defeated boss's prize card: three one-frame animations,
    // built in the rows after the animation table and copied to its tables.
    const uint32_t anims = AssetAddr(ASSET_CARD_SPARKLE_ANIMS), frames = AssetAddr(ASSET_CARD_SPARKLE_FRAMES);
    const CartAnimSet set = PutAnimSet(cart, anims + 0x100, {1, 1, 1});
    for (uint32_t i = 0; i < 3; i++) {
        cart.Put32(anims + 4 * i, cart.Get32(set.anims + 4 * i));
        cart.Put32(frames + 4 * i, cart.Get32(set.gfxTable + 4 * i));
    }
    const uint32_t tiles = AssetAddr(ASSET_CARD_SPARKLE_TILES), palette = AssetAddr(ASSET_CARD_SPARKLE_PALETTE);
    for (uint32_t i = 0; i < 128; i++) cart.Put8(tiles + i, 0x11);
    for (uint32_t i = 1; i < 16; i++) cart.Put16(palette + 2 * i, 0x7FFF);
}
