#pragma once
// Plain art of the status screen, the card-pack shop and its opening, the
// shop top menu, the effect viewer, the map-card inspect screen and the card
// selling screen on a synthetic cartridge: single-colour
// tiles and palettes, maps that show them, sprite sheets and frame tables.
#include <cstdint>
#include <set>

#include "asset_addresses.h"
#include "synthetic_cart.h"

void PutMenus2Art(SyntheticCart& cart);
// The card screens' cartridge: this art with the battle HUD's (btl_hud_cart.h:
// the card faces, backs and premium sparkles), loaded as the live cartridge.
void LoadMenus2CardScreensCart();
// The two frame records of animation `anim` of a set this art writes (read
// from the cartridge in memory).
std::set<uint32_t> Menus2AnimFrames(AssetId frames, uint32_t anim);
// The same for a set whose frame tables go by language: language 0's.
std::set<uint32_t> Menus2LanguageAnimFrames(AssetId framesByLanguage, uint32_t anim);

// A palette of this art: colour c (1-15) of bank b is base + 0x0421 c + 0x1000 b.
struct Menus2Palette {
    uint16_t base;
    int banks;
};
constexpr uint16_t Menus2Colour(Menus2Palette p, int bank, int c) {
    return uint16_t(p.base + 0x0421 * c + 0x1000 * bank);
}
// Each screen's backgrounds and sprites.
constexpr Menus2Palette kStatusBgPalette{0x0842, 5}, kStatusSpritePalette{0x2000, 1};
constexpr Menus2Palette kShopBgPalette{0x0C63, 13}, kShopSpritePalette{0x3000, 1};
constexpr Menus2Palette kPackSpinPalettes{0x1400, 4}, kPackInfoPalettes{0x2108, 4};
constexpr Menus2Palette kTopBgPalette{0x1CE7, 3}, kTopSpritePalette{0x3DEF, 1}, kTopSpritePalette2{0x0421, 1};
constexpr Menus2Palette kChkeffBackdropPalette{0x2529, 1};
constexpr Menus2Palette kMapInspectPalettes{0x0C21, 11}, kMapInspectSpritePalette{0x2400, 1};
constexpr Menus2Palette kMapInspectCategoryPalettes{0x3800, 4};
constexpr Menus2Palette kChargeBgPalette{0x1CA5, 13}, kChargeSpritePalette{0x2C00, 1};
constexpr Menus2Palette kChargeCategoryPalettes{0x3C00, 4};
// The card-pack shop's tier 0-3 packs, one bank each.
constexpr Menus2Palette kShopTierPalettes{0x0010, 4};
// Frame-table entries: the status screen's animated parts and the first of
// their second frames (menu_anim_cart.h), and the first second frame of the
// shop top menu's animations.
enum : uint16_t {
    kStatusCursorFrame = 0,
    kStatusRowBarFrame = 1,
    kStatusKeldanFrame = 16,
    kStatusDorranFrame = 17,
    kStatusAltFrames = 18,
    kTopAltFrames = 14,
};
// The selling screen's shopkeeper, hand cursor, arrow and highlight.
constexpr Menus2Palette kPomkinPalette{0x0010, 1};
// The pack opening's name and description colours, one bank per category.
constexpr Menus2Palette kPackCategoryPalettes{0x0118, 4};
// The map-card inspect and selling screens' category backgrounds.
constexpr Menus2Palette kCategoryBgPalettes{0x1084, 4};
