// The stock-value digit: the sum of the stocked cards shown as image
// `sum - 1` of the digit art at (x, 4), clamped to the art, on both sides;
// its tiles and palette come and go with the side.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "btl_recorders.h"
#include "card/btl_hud_art.h"
#include "card/card_battle.h"
#include "card/card_request.h"
#include "card/card_stock_value.h"
#include "card_rules.h"
#include "sprite.h"

namespace {

// Uses of live sprite tile and palette slots (shared slots count each user).
int LiveTileSlots() {
    // A slot is live when its self pointer points back at it. refCount holds the users beyond the
    // first, so a slot with refCount 2 counts as 3.
    int n = 0;
    for (const ObjTiles& t : gSpriteWork->tiles)
        if (t.self.get() == &t) n += 1 + t.refCount;
    return n;
}

int LivePaletteSlots() {
    int n = 0;
    for (const ObjPalette& p : gSpriteWork->palettes)
        if (p.self.get() == &p) n += 1 + p.refCount;
    return n;
}

// Frames are told apart by address, so a drawn sprite can be matched to its image without
// comparing pixels.
const u16* StockFrame(u8 image) { return HudAssetFrame(ASSET_STOCK_VALUE_FRAMES, image); }

// The draws of one frame at y 4 whose frame is a stock-value image.
std::vector<SpriteDraw> DigitDraws(const SpriteDrawRecorder& r) {
    // A whole battle frame draws many other sprites; matching both the frame and the row leaves
    // only the digit.
    std::vector<SpriteDraw> out;
    for (const SpriteDraw& d : r.draws)
        for (u8 i = 0; i < STOCK_VALUE_IMAGES; i++)
            if (d.frame == StockFrame(i) && d.y == 4) out.push_back(d);
    return out;
}

// The image is value - 1 held to 0..26, so 27 and 28 both give 26. Values 0 and below give the
// same image as 1, so the image alone cannot tell an empty stock from a sum of 1.
TEST(StockValue, ImagesAreClampedToTheArt) {
    struct Case {
        s32 value;
        u8 image;
    } const cases[] = {{-5, 0}, {0, 0}, {1, 0}, {9, 8}, {27, 26}, {28, 26}, {200, 26}};
    for (const Case& c : cases) EXPECT_EQ(GetStockValueImage(c.value), c.image) << c.value;
}

struct StockValueSide : testing::Test {
    CardFight f;
    void TearDown() override { f.End(); }
};

// The digit moves 12 pixels for each card after the first: 40 with one card, 40 + 2 x 12 = 64 with
// three. In rows whose sum is 0 the x is not checked, as nothing is drawn.
TEST_F(StockValueSide, ThePlayersDigitShowsTheSumAtItsSlot) {
    struct Case {
        std::string name;
        std::vector<u16> deck;
        int stocked;
        u8 sum;
        s16 x;  // where the digit has slid to
    } const cases[] = {
        {"none", {0x0003, 0x0002, 0x0004}, 0, 0, 40},
        {"one", {0x0003, 0x0002, 0x0004}, 1, 3, 40},
        {"three", {0x0003, 0x0002, 0x0004, 0x0005}, 3, 9, 64},
        {"a sleight past 9", {0x0009, 0x0013, 0x001D, 0x0005}, 3, 27, 64},
        {"cards of value 0 show nothing", {0x0000, 0x000A, 0x0005}, 2, 0, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(f.Fight(c.deck));
        for (int i = 0; i < c.stocked; i++) {
            f.Settle();
            f.Post(RequestKeldanCardStock);
        }
        f.battle.Step(12);  // the slide is over
        CardBattleWork* w = f.side;
        EXPECT_EQ(w->stockValue, c.sum);
        SpriteDrawRecorder draws;
        // The recorder exists for exactly this one frame, so a digit drawn once gives a single
        // entry.
        f.battle.Step();
        const std::vector<SpriteDraw> digits = DigitDraws(draws);
        // What matters is the sum, not the number of cards: two stocked cards of value 0 draw
        // nothing, though the tiles already hold image 0.
        if (c.sum == 0) {
            EXPECT_TRUE(digits.empty());
            EXPECT_EQ(w->tiles->sprite.get(), StockFrame(0)) << "value 1 shown from the start";
        } else {
            ASSERT_EQ(digits.size(), 1u);
            EXPECT_EQ(digits[0].frame, StockFrame(u8(c.sum - 1)));
            EXPECT_EQ(digits[0].x, c.x);
            EXPECT_TRUE(digits[0].hud) << "the player's digit is a HUD sprite";
            EXPECT_EQ(w->tiles->sprite.get(), StockFrame(u8(c.sum - 1)));
        }
        f.End();
    }
}

TEST_F(StockValueSide, TheSecondSidesDigitAndItsRelease) {
    ASSERT_TRUE(f.Fight({0x0003, 0x0002, 0x0004}));
    // Counted with the player's side already loaded, so the changes below belong to the second
    // side alone.
    const int tiles = LiveTileSlots(), palettes = LivePaletteSlots();
    CardBattleWork other{};
    LoadCardSideGfx(&other);
    EXPECT_EQ(LiveTileSlots(), tiles + 1);
    EXPECT_EQ(LivePaletteSlots(), palettes + 1);
    EXPECT_EQ(other.tiles->sprite.get(), StockFrame(0));
    struct Case {
        u8 value;
        s16 x;
        u8 image;
    } const cases[] = {{5, 184, 4}, {14, 172, 13}, {27, 160, 26}, {99, 160, 26}};
    for (const Case& c : cases) {
        other.stockValue = c.value;
        other.x = c.x;
        // Showing picks the image from stockValue and drawing then puts it at the side's x, so a
        // changed value must be shown before it is drawn. 99 ends at the last image, 26.
        ShowDorranStockValue(&other);
        SpriteDrawRecorder draws;
        DrawStockValue(&other);
        ASSERT_EQ(draws.draws.size(), 1u) << int(c.value);
        EXPECT_EQ(draws.draws[0].frame, StockFrame(c.image));
        EXPECT_EQ(draws.draws[0].x, c.x);
        EXPECT_EQ(draws.draws[0].y, 4);
        EXPECT_FALSE(draws.draws[0].hud);
    }
    // Freeing must give back one tile use and one palette use and clear both pointers; the draw at
    // the end relies on the cleared tiles to do nothing.
    FreeCardSideGfx(&other);
    EXPECT_EQ(other.tiles.get(), nullptr);
    EXPECT_EQ(other.palette.get(), nullptr);
    EXPECT_EQ(LiveTileSlots(), tiles);
    EXPECT_EQ(LivePaletteSlots(), palettes);
    SpriteDrawRecorder none;
    DrawStockValue(&other);
    EXPECT_TRUE(none.draws.empty()) << "no tiles: nothing drawn";
}

}  // namespace
