// The pack opening's art: the value digits, the premium card's digit and
// overlay animation, the browse cursor's animation and the name's colours
// by category, read from the sprite table frame by frame.
#include <gtest/gtest.h>

#include <vector>

#include "../debug/debug_modes_fixture.h"
#include "card/card_def.h"
#include "fade.h"
#include "menu/ms_shop.h"
#include "menus2_cart.h"
#include "sprite.h"
#include "sprite_table.h"

namespace {

constexpr u16 P = CARD_FLAG_PREMIUM;

struct PackOpeningTest : DebugModesTest {
    bool open = false;
    void SetUp() override {
        LoadMenus2CardScreensCart();
        Boot(nullptr);
        // Card 1 premium; categories attack, magic, item, attack, enemy.
        const u16 ids[POMKIN_PACK_CARDS] = {5, 205 | P, 385, 25, 455};
        for (u32 j = 0; j < POMKIN_PACK_CARDS; j++) sPomkinPackCardIds[j] = ids[j];
        InitPomkinPackOpening(120, 40);
        open = true;
    }
    void TearDown() override {
        if (open) ReleasePomkinPackOpening();
    }
    // One frame of the opening alone, and what it drew.
    std::vector<DrawnSprite> Step(u16 keys = 0) {
        REG_KEYINPUT = u16(~keys & KEYS_MASK);
        UpdateKeyState();
        FadeUpdate();
        gSpriteWork->entryCount = 0;
        UpdatePomkinPackOpening(0);
        DrawPomkinPackOpening();
        gFrameCounter++;
        return DrawnSprites();
    }
    std::set<u32> Shown(int frames, u32 tiles) {
        return FramesShown(
            frames, [tiles](const DrawnSprite& s) { return s.tiles == tiles; }, [this] { return Step(); });
    }
    // A live sprite palette loaded from `src`.
    static bool PaletteLoaded(u32 src) {
        for (const ObjPalette& p : gSpriteWork->palettes)
            if (p.self && GbaAddr(p.src.get()) == src) return true;
        return false;
    }
};

TEST_F(PackOpeningTest, DigitsPremiumOverlayCursorAndCategoryColours) {
    for (int f = 0; f < 2000 && sPomkinPackCards[0].state != POMKIN_PACK_CARD_STATE_BROWSE; f++) Step();
    ASSERT_EQ(sPomkinPackCards[0].state, POMKIN_PACK_CARD_STATE_BROWSE);
    const std::vector<DrawnSprite> drawn = Step();
    const u32 digits = AssetAddr(ASSET_CARD_VALUE_DIGIT_TILES),
              premiumDigits = AssetAddr(ASSET_CARD_PREMIUM_VALUE_DIGIT_TILES);
    const u32 overlay = AssetAddr(ASSET_MS_PACK_PREMIUM_TILES);
    const std::vector<DrawnSprite> plain = DrawnAt(drawn, 40, 70), premium = DrawnAt(drawn, 80, 70);
    ASSERT_EQ(DrawnFrom(plain, digits).size(), 1u) << "a plain card's digit";
    EXPECT_TRUE(DrawnFrom(plain, overlay).empty());
    const std::vector<DrawnSprite> digit = DrawnFrom(premium, premiumDigits);
    ASSERT_EQ(digit.size(), 1u) << "the premium card's digit";
    EXPECT_EQ(digit[0].palette, AssetAddr(ASSET_MS_PACK_PREMIUM_DIGIT_PALETTE));
    EXPECT_TRUE(DrawnFrom(premium, digits).empty()) << "not the plain digit";
    ASSERT_EQ(DrawnFrom(premium, overlay).size(), 1u) << "the premium overlay";
    EXPECT_EQ(Shown(12, overlay), Menus2AnimFrames(ASSET_MS_PACK_PREMIUM_FRAMES, 0)) << "the overlay plays";
    EXPECT_EQ(Shown(12, AssetAddr(ASSET_MS_SHOP_SPRITE_TILES)), Menus2AnimFrames(ASSET_MS_PACK_CURSOR_FRAMES, 0))
        << "the cursor plays";
    // The name and description take the browsed card's category colours.
    const u32 colours = AssetAddr(ASSET_MS_PACK_CATEGORY_PALETTES);
    EXPECT_TRUE(PaletteLoaded(colours + 32 * CARD_CATEGORY_ATTACK));
    Step(DPAD_RIGHT);
    Step();
    EXPECT_TRUE(PaletteLoaded(colours + 32 * CARD_CATEGORY_MAGIC)) << "card 1, a magic card";
    EXPECT_FALSE(PaletteLoaded(colours + 32 * CARD_CATEGORY_ATTACK));
}

}  // namespace
