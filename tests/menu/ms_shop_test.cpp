// The card-pack shop: the list by floor and bought flags, the value cuts, the
// roll on scripted draws, buying and refusing through the main loop, the grid
// and row moves, the sold-out screen, and the pack opening's order.
#include <algorithm>
#include <vector>

#include "../debug/debug_modes_fixture.h"
#include "btl_recorders.h"
#include "card/card_collection.h"
#include "card/card_def.h"
#include "fade.h"
#include "game_state.h"
#include "map/map_floor.h"
#include "menu/pomkin_shop.h"
#include "menu/stock_mes_disp.h"
#include "menu/ms_shop.h"
#include "player_progression.h"
#include "menu_anim_cart.h"
#include "menus2_cart.h"
#include "oam_view.h"
#include "random_draws.h"

namespace {

// Checks the card-pack shop from its tables up to its screen. Plain tests build the pack list for
// a floor and a room's bought flags and read it back through List. PomkinRollTest feeds
// RandomScript draws to the roll and compares the five ids, so the order and number of draws
// matter. ShopTest enters the mode with a chosen floor, points and flags, then buys, moves and
// opens packs by key presses. ShopArtTest adds a synthetic cartridge and looks at the sprites
// shown. The bought flags are global and kept per room, so the room is cleared before each setup.
constexpr u16 P = CARD_FLAG_PREMIUM;

// ClearPomkinRoomFlags takes no room, so the current room has to be set first. That room also
// stays the current one afterwards, and the list builds that follow rely on it.
void ClearRoom(u32 room) {
    gMapFloorState.room = u8(room);
    ClearPomkinRoomFlags();
}

struct Row {
    s16 category;
    std::vector<std::pair<s16, s16>> packs;  // {pack slot, tier}
};

// Turns the shop's global tables into rows that can be compared. A negative pack slot is an empty
// entry.
std::vector<Row> List() {
    std::vector<Row> rows;
    for (s32 r = 0; r < 4; r++) {
        Row row{sPomkinShopRowCategory[r], {}};
        for (s32 k = 0; k < 4; k++)
            if (sPomkinShopPacks[r][k][0] >= 0)
                row.packs.push_back({sPomkinShopPacks[r][k][0], sPomkinShopPacks[r][k][1]});
        // A row is dropped only when it has neither a category nor a pack, so a row that was half
        // cleared still appears and fails the comparison.
        if (row.category >= 0 || !row.packs.empty()) rows.push_back(row);
    }
    return rows;
}

bool operator==(const Row& a, const Row& b) { return a.category == b.category && a.packs == b.packs; }

TEST(PomkinPackList, ByFloorAndBoughtFlags) {
    using Packs = std::vector<std::pair<s16, s16>>;
    // Floor 0 has two packs and floor 3 has four, all of tier 0. By floor 7 the tiers are 0, 1, 1,
    // 2, and by floor 11 each pack has its own tier.
    const Packs floor0 = {{0, 0}, {1, 0}}, floor3 = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    const Packs floor7 = {{0, 0}, {1, 1}, {2, 1}, {3, 2}}, floor11 = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    struct Case {
        const char* what;
        s32 floor;
        std::vector<std::pair<u32, u32>> bought;  // {category, pack}
        std::vector<Row> rows;
    } cases[] = {
        {"floor 0", 0, {}, {{0, floor0}, {1, floor0}, {2, floor0}, {3, floor0}}},
        {"floor 3", 3, {}, {{0, floor3}, {1, floor3}, {2, floor3}, {3, floor3}}},
        {"floor 7", 7, {}, {{0, floor7}, {1, floor7}, {2, floor7}, {3, floor7}}},
        {"floor 12", 12, {}, {{0, floor11}, {1, floor11}, {2, floor11}, {3, floor11}}},
        {"bought packs close up, an empty category gives up its row",
         11,
         {{0, 1}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {3, 0}},
         {{0, {{0, 0}, {2, 2}, {3, 3}}}, {2, floor11}, {3, {{1, 1}, {2, 2}, {3, 3}}}}},
        {"floor 0 packs 2-3 bought change nothing",
         0,
         {{2, 2}, {2, 3}},
         {{0, floor0}, {1, floor0}, {2, floor0}, {3, floor0}}},
        {"sold out", 0, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}, {3, 1}}, {}},
        {"floor 13 sells nothing", 13, {}, {}},
        {"floor -1 sells nothing", -1, {}, {}},
    };
    for (const Case& c : cases) {
        // Flags outlive a case, so they are cleared before the next one sets its own.
        ClearRoom(5);
        for (auto [cat, pack] : c.bought) SetPomkinPackBought(5, cat, pack);
        u8 any = BuildPomkinPackList(c.floor);
        EXPECT_EQ(any != 0, !c.rows.empty()) << c.what;
        EXPECT_TRUE(List() == c.rows) << c.what;
    }
    ClearRoom(5);
}

TEST(PomkinPackList, OtherRoomsFlagsDoNotCount) {
    // The flag is set in room 4 and the list is built in room 6, where pack 0 must still stand
    // first.
    ClearRoom(4);
    SetPomkinPackBought(4, 0, 0);
    gMapFloorState.room = 6;
    ClearPomkinRoomFlags();
    BuildPomkinPackList(0);
    EXPECT_EQ(sPomkinShopPacks[0][0][0], 0);
    gMapFloorState.room = 40;  // past the flag words: nothing counts as bought
    BuildPomkinPackList(0);
    // Bought packs close up, so pack 1 in entry 1 shows that pack 0 is still listed ahead of it.
    EXPECT_EQ(sPomkinShopPacks[0][1][0], 1);
    ClearRoom(4);
}

TEST(PomkinPackRoll, ValueCuts) {
    // Both ends of each value's range are listed. The widths are uneven: value 3 covers 35 to 50,
    // value 9 only 96 to 99. Rolls are taken modulo 100, so 196 counts as 96 and gives 9.
    const u16 edges[][2] = {{0, 0},  {4, 0},  {5, 1},  {19, 1}, {20, 2},  {34, 2}, {35, 3}, {50, 3},
                            {51, 4}, {64, 4}, {65, 5}, {74, 5}, {75, 6},  {84, 6}, {85, 7}, {90, 7},
                            {91, 8}, {95, 8}, {96, 9}, {99, 9}, {100, 0}, {196, 9}};
    for (auto [roll, value] : edges) EXPECT_EQ(GetPomkinCardValueForRoll(roll), value) << "roll " << roll;
}

struct PomkinRollTest : DebugModesTest {
    void SetUp() override {
        Boot(nullptr);
        ResetGameState();
        gGameState.progression.obtainedCardKinds = 0;
        // Just these kinds are unlocked. A pick of a locked kind falls back to its category's
        // first card, so this set decides which ids the tests below expect.
        for (s32 kind : {1, 8, 31, 34}) SetCardKindObtained(kind);
        gGameState.progression.pomkinPoints = 0;
    }
    std::vector<u16> Ids() { return std::vector<u16>(sPomkinPackCardIds, sPomkinPackCardIds + 5); }
};

TEST_F(PomkinRollTest, AttackPackPicksUnlocksValuesAndPremium) {
    // Per card: the pick (mod 100), the value roll, the premium roll.
    RandomScript draws({0, 4, 9, 20, 5, 10, 99, 96, 99, 119, 19, 50, 40, 95, 0});
    // Five cards of three draws use up all 15. The fourth draws 119, 19, 50: 119 counts as 19 and
    // picks card 10, a value roll of 19 adds 1, and 50 is not premium, giving 11. The first two
    // cards show the premium limit, where 9 is premium and 10 is not.
    EXPECT_EQ(RollPomkinPackCards(0, 0), 5u);
    EXPECT_EQ(draws.Left(), 0u);
    // 10 unlocked; 30 locked → the category's first card 0; 80 unlocked; 50 locked.
    EXPECT_EQ(Ids(), (std::vector<u16>{10 | P, 1, 89, 11, 8 | P}));
    for (u16 id : Ids())
        EXPECT_NE(std::find(gCardCollection, gCardCollection + CARD_COLLECTION_SIZE, id),
                  gCardCollection + CARD_COLLECTION_SIZE)
            << id << " not in the collection";
}

TEST_F(PomkinRollTest, ItemCardsAreNeverPremiumAndMixedTotals) {
    {
        // Item cards take two draws each, the pick and the value. Draws 50 and 5 pick card 410 and
        // add value 1, giving 411.
        RandomScript draws({0, 0, 99, 99, 50, 5, 1, 20, 98, 96});
        RollPomkinPackCards(2, 0);
        EXPECT_EQ(draws.Left(), 0u) << "no premium roll for items";
        EXPECT_EQ(Ids(), (std::vector<u16>{380, 419, 411, 382, 419}));
    }
    {
        // Mixed at tier 0: 300 in all; 299 is the last item row, 300 wraps to the first attack row.
        RandomScript draws({299, 0, 300, 0, 50, 150, 0, 50, 100, 0, 50, 200, 0});
        RollPomkinPackCards(3, 0);
        EXPECT_EQ(draws.Left(), 0u);
        // 200 and 170 locked: magic's first card.
        EXPECT_EQ(Ids(), (std::vector<u16>{410, 10, 200, 200, 380}));
    }
}

TEST_F(PomkinRollTest, FullCollectionPaysPointsUpToTheCap) {
    // With the most copies of 380 already held and every draw 0, each card rolled is a 380 that
    // cannot be added. The points paid instead stop at 99999 and the number of copies does not
    // rise.
    for (u32 i = 0; i < CARD_MAX_COPIES; i++) gCardCollection[i] = 380;
    gGameState.progression.pomkinPoints = 99990;
    RandomScript draws(std::vector<u16>(10, 0));
    RollPomkinPackCards(2, 0);
    EXPECT_EQ(Ids(), std::vector<u16>(5, 380)) << "the cards still show";
    EXPECT_EQ(gGameState.progression.pomkinPoints, 99999u);
    EXPECT_EQ(CountCardsById(380), CARD_MAX_COPIES);
}

TEST_F(PomkinRollTest, BadPackIsRefused) {
    // Categories and tiers both run from 0 to 3, so 4 is the first bad number for each. The ids
    // are set to CARD_ID_NONE, so no earlier roll shows through.
    EXPECT_EQ(RollPomkinPackCards(4, 0), 0u);
    EXPECT_EQ(RollPomkinPackCards(0, 4), 0u);
    EXPECT_EQ(Ids(), std::vector<u16>(5, CARD_ID_NONE));
}

struct ShopTest : DebugModesTest {
    void Enter(s8 floor, u32 points, std::vector<std::pair<u32, u32>> bought = {}) {
        Boot(nullptr);
        ResetGameState();
        gGameState.floor = floor;
        gGameState.progression.pomkinPoints = points;
        // The flags go in after the reset and before the switch, because the screen builds its
        // list from them on entry.
        ClearRoom(3);
        for (auto [c, p] : bought) SetPomkinPackBought(3, c, p);
        SwitchTo(&gModeMsShop);
        Run(20);
    }
    // Runs the opening until card 0 browses: the frame of each card's reveal,
    // then the frame of the browse.
    std::vector<u32> OpenToBrowse() {
        // Entries 0 to 4 hold the reveal frames and entry 5 the last frame run. Frames are counted
        // from 1, so 0 means that a card has not been revealed yet. The limit of 2000 ends the
        // loop if browsing never starts.
        std::vector<u32> at(6, 0);
        for (u32 f = 1; f < 2000 && sPomkinPackCards[0].state != POMKIN_PACK_CARD_STATE_BROWSE; f++) {
            Frame();
            for (u32 j = 0; j < 5; j++)
                if (!at[j] && sPomkinPackCards[j].state >= POMKIN_PACK_CARD_STATE_REVEALED) at[j] = f;
            at[5] = f;
        }
        return at;
    }
};

TEST_F(ShopTest, BuyingSpendsThePriceAndSetsTheFlag) {
    Enter(7, 1000);
    ASSERT_EQ(GetPomkinShopState(), POMKIN_SHOP_STATE_SELECT_ROW);
    // The first right goes from the row list into the grid at entry 0. The grid is two entries
    // wide, so down from entry 1 lands on entry 3.
    Press({DPAD_DOWN, DPAD_RIGHT, DPAD_RIGHT, DPAD_DOWN});  // magic row, pack 1 then pack 3 (tier 2)
    EXPECT_EQ(GetPomkinShopPackCursor(), 3);
    Press({A_BUTTON});
    EXPECT_EQ(GetPomkinShopState(), POMKIN_SHOP_STATE_OPEN_PACK);
    // The price is taken as the pack opens, before any card has been shown.
    EXPECT_EQ(gGameState.progression.pomkinPoints, 1000u - 270u);
    OpenToBrowse();
    Press({B_BUTTON});
    EXPECT_EQ(GetPomkinShopState(), POMKIN_SHOP_STATE_SELECT_PACK);
    EXPECT_TRUE(IsPomkinPackBought(3, 1, 3));
    EXPECT_EQ(GetPomkinShopPackCursor(), 2) << "the emptied entry steps left";
    // The opening may exclude palette slots from fading. A slot left excluded would miss the
    // shop's later fades.
    for (u32 slot = 0; slot < FADE_SLOT_COUNT; slot++)
        EXPECT_EQ(gFadeWork->slots[slot].excluded, 0) << "palette slot " << slot << " left excluded";
}

TEST_F(ShopTest, TooFewPointsSpendNothing) {
    Enter(0, 99);
    // Made after Enter, so the sounds of entering the shop are not recorded.
    SoundRecorder sounds;
    Press({DPAD_RIGHT, A_BUTTON});
    EXPECT_EQ(GetPomkinShopState(), POMKIN_SHOP_STATE_SELECT_PACK);
    EXPECT_EQ(gGameState.progression.pomkinPoints, 99u);
    EXPECT_EQ(sounds.songs.back(), 105);
    EXPECT_FALSE(IsPomkinPackBought(3, 0, 0));
}

TEST_F(ShopTest, GridAndRowMoves) {
    Enter(0, 0);
    // Floor 0 fills only entries 0 and 1 of a row, so down from entry 0 has nowhere to go and the
    // cursor must not land on an empty entry.
    Press({DPAD_UP});
    EXPECT_EQ(GetPomkinShopRowCursor(), 3) << "up from the first row wraps to the last";
    Press({DPAD_DOWN});
    EXPECT_EQ(GetPomkinShopRowCursor(), 0);
    Press({DPAD_RIGHT, DPAD_DOWN});
    EXPECT_EQ(GetPomkinShopPackCursor(), 0) << "entry 2 is empty on floor 0";
    Press({DPAD_RIGHT, DPAD_RIGHT, DPAD_LEFT});
    EXPECT_EQ(GetPomkinShopPackCursor(), 0);
    Press({DPAD_LEFT});
    EXPECT_EQ(GetPomkinShopState(), POMKIN_SHOP_STATE_SELECT_ROW) << "left of entry 0 is the row list";
}

TEST_F(ShopTest, LastPackOfARowMovesTheCursorUp) {
    // With pack 0 of category 3 already bought, its row is left with pack 1 alone, and buying that
    // empties the row.
    Enter(0, 1000, {{3, 0}});
    Press({DPAD_UP, DPAD_RIGHT, A_BUTTON});
    EXPECT_EQ(GetPomkinShopState(), POMKIN_SHOP_STATE_OPEN_PACK);
    OpenToBrowse();
    Press({A_BUTTON});
    // Row 3 no longer has a category, so a row cursor left on it would select nothing.
    EXPECT_EQ(GetPomkinShopRowCursor(), 2);
    EXPECT_EQ(sPomkinShopRowCategory[3], -1);
}

TEST_F(ShopTest, SoldOutLeavesOnlyBAndStart) {
    Enter(0, 1000, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}, {3, 1}});
    EXPECT_EQ(GetPomkinShopState(), POMKIN_SHOP_STATE_SOLD_OUT);
    // The last press holds A and B together, which must not count as B on its own.
    Press({DPAD_RIGHT, DPAD_DOWN, A_BUTTON, A_BUTTON | B_BUTTON});
    EXPECT_EQ(GetPomkinShopState(), POMKIN_SHOP_STATE_SOLD_OUT);
    Press({B_BUTTON});
    Run(30);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().name, "mode_ms_top");
    EXPECT_EQ(requests.back().arg, 2);
}

TEST_F(ShopTest, OpeningTurnsPlainCardsThenPremiumAndBrowses) {
    Enter(0, 1000);
    Press({DPAD_RIGHT});
    {
        // Cards 1 and 3 premium: pick, value, premium roll per card.
        RandomScript draws({0, 50, 50, 0, 50, 0, 0, 50, 50, 0, 50, 0, 0, 50, 50});
        Press({A_BUTTON});
    }
    std::vector<u32> at = OpenToBrowse();
    ASSERT_EQ(sPomkinPackCards[0].state, POMKIN_PACK_CARD_STATE_BROWSE);
    // Read together, the comparisons give the order 0, 2, 4, 1, 3.
    EXPECT_LT(at[0], at[2]);
    EXPECT_LT(at[2], at[4]);
    EXPECT_LT(at[4], at[1]) << "premium cards after the plain ones";
    EXPECT_LT(at[1], at[3]);
    EXPECT_EQ(sPomkinPackCardCursor, 0);
    // Left from card 0 wraps to card 4, and two rights lead back over 0 to card 1.
    Press({DPAD_LEFT});
    EXPECT_EQ(sPomkinPackCardCursor, 4);
    Press({DPAD_RIGHT, DPAD_RIGHT});
    EXPECT_EQ(sPomkinPackCardCursor, 1);
    Press({A_BUTTON});
    EXPECT_EQ(GetPomkinShopState(), POMKIN_SHOP_STATE_SELECT_PACK);
}

TEST_F(ShopTest, BrowseStartsSixtyFramesAfterTheLastRise) {
    Enter(0, 1000);
    Press({DPAD_RIGHT});
    {
        // Premium rolls of 50 keep all five cards plain, so they are revealed in slot order and
        // card 4 comes last.
        RandomScript draws({0, 50, 50, 0, 50, 50, 0, 50, 50, 0, 50, 50, 0, 50, 50});
        Press({A_BUTTON});
    }
    std::vector<u32> at = OpenToBrowse();
    EXPECT_EQ(*std::max_element(at.begin(), at.begin() + 5), at[4]) << "card 4 is shown last";
    EXPECT_EQ(at[5] - at[4], 60u);
}

// The shop's sprites as the OAM shows them, on a cartridge with the shop's art.
struct ShopArtTest : ShopTest {
    SyntheticCart cart;
    void SetUp() override {
        // The art must be in the ROM before Enter boots the shop and loads its sprites.
        ShopTest::SetUp();
        PutMenus2Art(cart);
        cart.LoadIntoRom();
    }
    static std::vector<u16> Colours(Menus2Palette p, int bank) {
        std::vector<u16> c;
        // Starts at 1 because colour 0 of a sprite palette is transparent on the GBA and never
        // shows.
        for (int i = 1; i < 16; i++) c.push_back(Menus2Colour(p, bank, i));
        return c;
    }
};

TEST_F(ShopArtTest, EachTiersPackInItsOwnPaletteAndTheCursorAnimated) {
    // On floor 11 the selected row holds one pack of each tier, so a single screen shows all four
    // palettes. No points are needed, as nothing is bought.
    Enter(11, 0);  // four attack packs, tiers 0-3
    ASSERT_EQ(GetPomkinShopState(), POMKIN_SHOP_STATE_SELECT_ROW);
    const std::vector<OamPiece> pieces = ShownOamPieces();
    for (int tier = 0; tier < 4; tier++) {
        const std::vector<u16> colours = Colours(kShopTierPalettes, tier);
        const bool shown = std::any_of(pieces.begin(), pieces.end(),
                                       [&](const OamPiece& p) { return ObjBankHolds(p.bank, colours); });
        EXPECT_TRUE(shown) << "no sprite in tier " << tier << "'s palette";
    }
    // The cursor, in the shop's own palette, shows both of its frames (32x32 and 16x16) within two steps.
    const std::vector<u16> cursor = Colours(kShopSpritePalette, 0);
    std::vector<int> sizes;
    // Two animation steps are long enough for both frames to appear, whichever one is showing at
    // the start.
    for (int f = 0; f < 2 * kMenuAnimStep; f++) {
        Frame();
        for (const OamPiece& p : ShownOamPieces())
            if (ObjBankHolds(p.bank, cursor) && std::find(sizes.begin(), sizes.end(), p.size) == sizes.end())
                sizes.push_back(p.size);
    }
    // Sorted because the starting frame is not fixed. For square sprites, size 1 is 16x16 and size
    // 2 is 32x32.
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<int>{1, 2}));
}

}  // namespace
