// The map-card inspect screen: the inventory by colour, and through the main
// loop the throwing away of cards with its limits, the removal of emptied
// cells and tabs, the gold refusal and the two ways out.
#include <map>
#include <vector>

#include "../debug/debug_modes_fixture.h"
#include "btl_recorders.h"
#include "card/map_card.h"
#include "game_state.h"
#include "menu/mapinspect.h"
#include "menus2_cart.h"
#include "sprite_table.h"

namespace {

// Map-card ids by group: group g holds ids g * 10 .. g * 10 + 9. Groups 0-8
// are red, 9-15 green, 16-21 blue, 22-25 gold.
void Hold(const std::map<u16, u8>& counts) {
    // The counts are global and outlive a test, so cards left from an earlier one have to go
    // first.
    ClearMapCardInventory();
    for (auto [id, n] : counts) gMapCardCounts[id] = n;
}

TEST(MapInspectInventory, ByColourWithTotalsWithoutGold) {
    Hold({{15, 2}, {17, 1}, {3, 4}, {160, 1}, {95, 3}, {221, 5}, {250, 1}});
    MapCardInventoryEntry entries[MAP_INSPECT_ENTRIES];
    MapInspectInventory inv{};
    // The inventory only points at this array, which must live as long as the inventory is used.
    inv.entries = entries;
    MapInspectBuildInventory(&inv);
    struct Want {
        // cardIndex is the first id of the group, so id 95 appears as 90. cardType is not the
        // group number: groups 0, 1, 9 and 16 have types 1, 0, 12 and 8.
        u16 cardIndex, category, cardType;
    } want[] = {{0, 0, 1}, {10, 0, 0}, {90, 1, 12}, {160, 2, 8}, {220, 3, 22}, {250, 3, 25}};
    for (size_t i = 0; i < std::size(want); i++) {
        EXPECT_EQ(entries[i].cardIndex, want[i].cardIndex) << i;
        EXPECT_EQ(entries[i].category, want[i].category) << i;
        EXPECT_EQ(entries[i].cardType, want[i].cardType) << i;
    }
    // Ids 15 and 17 share the entry of group 1, and their last digit selects the count.
    EXPECT_EQ(entries[1].countsByValue[5], 2);
    EXPECT_EQ(entries[1].countsByValue[7], 1);
    // Six groups are held, so the slot after them carries the empty mark.
    EXPECT_EQ(entries[6].cardType, MAP_INSPECT_EMPTY_TYPE);
    // Each start is the sum of the entry counts before it. The card counts add up the copies: red
    // has 4 + 2 + 1 = 7, and the total is 7 + 3 + 1 = 11.
    const s16 starts[4] = {0, 2, 3, 4}, counts[4] = {2, 1, 1, 2}, cards[4] = {7, 3, 1, 6};
    for (int c = 0; c < 4; c++) {
        EXPECT_EQ(inv.categoryStart[c], starts[c]) << c;
        EXPECT_EQ(inv.categoryEntryCount[c], counts[c]) << c;
        EXPECT_EQ(inv.categoryCardCount[c], cards[c]) << c;
    }
    EXPECT_EQ(inv.cardTotal, 11) << "gold counts toward no total";
    // Entry 4 with value 1 is card 221; the refusal returns 0 and leaves its five copies.
    EXPECT_EQ(MapInspectDeleteCard(&inv, 4, 1), 0) << "gold cards never go";
    EXPECT_EQ(gMapCardCounts[221], 5);
}

struct MapInspectTest : DebugModesTest {
    SoundRecorder sounds;
    void Open(const std::map<u16, u8>& counts, bool art = false) {
        if (art) LoadMenus2CardScreensCart();
        Boot(nullptr);
        ResetGameState();
        // The cards go in after the reset and before the switch, because the screen builds its
        // inventory from them as it opens.
        Hold(counts);
        SwitchTo(&gModeMapinspect);
        Run(40);  // bars and title in
        ASSERT_EQ(GetMapInspectState(), MAP_INSPECT_STATE_MENU);
        // Sounds made while opening are dropped, so a test hears only its own key presses.
        sounds.songs.clear();
    }
    const MapInspectInventory& Inv() { return *GetMapInspectInventory(); }
    s32 Value() { return CardGridSelectedValue(GetMapInspectGrid()); }
    s32 Index() { return CardGridSelectedIndex(GetMapInspectGrid()); }
    // The question opens on no, which is why LEFT is needed. This works only with more than 20
    // cards besides gold; at 20 the first A brings up the notice instead.
    void ThrowOne() { Press({A_BUTTON, DPAD_LEFT, A_BUTTON}); }  // from VALUE: ask, yes, throw
};

TEST_F(MapInspectTest, ThrowingAwayStopsAtTwentyCards) {
    // 21 red cards: ids 3 and 5 of group 0, 19 of group 1.
    Open({{3, 1}, {5, 1}, {10, 9}, {11, 9}, {12, 1}, {221, 1}});
    // The total is 1 + 1 + 9 + 9 + 1 = 21 without the gold card, so exactly one card may go.
    ASSERT_EQ(GetMapInspectMenuState(), MAP_INSPECT_MENU_STATE_GRID);
    Press({A_BUTTON});
    ASSERT_EQ(GetMapInspectMenuState(), MAP_INSPECT_MENU_STATE_VALUE);
    EXPECT_EQ(Value(), 3);
    Press({A_BUTTON});
    EXPECT_EQ(GetMapInspectMenuState(), MAP_INSPECT_MENU_STATE_CONFIRM);
    EXPECT_EQ(GetMapInspectConfirmCursor(), 1) << "the question opens on no";
    Press({B_BUTTON});
    EXPECT_EQ(GetMapInspectMenuState(), MAP_INSPECT_MENU_STATE_VALUE);
    EXPECT_EQ(gMapCardCounts[3], 1) << "B keeps the card";
    ThrowOne();
    EXPECT_EQ(gMapCardCounts[3], 0);
    EXPECT_EQ(Inv().cardTotal, 20);
    EXPECT_EQ(GetMapInspectMenuState(), MAP_INSPECT_MENU_STATE_VALUE);
    EXPECT_EQ(Value(), 5) << "the value ran out: the next one with cards";
    sounds.songs.clear();
    // With 20 cards left, A leads to the notice with sound 105 and never reaches the question.
    Press({A_BUTTON});
    EXPECT_EQ(GetMapInspectMenuState(), MAP_INSPECT_MENU_STATE_NOTICE);
    EXPECT_EQ(sounds.songs, std::vector<u16>{105});
    Press({A_BUTTON});
    EXPECT_EQ(GetMapInspectMenuState(), MAP_INSPECT_MENU_STATE_VALUE);
    EXPECT_EQ(gMapCardCounts[5], 1);
}

TEST_F(MapInspectTest, EmptiedCellsCloseUpAndAnEmptiedTabReturnsToTheTabs) {
    // All tab: [group 0 (id 7), group 1 (ids 10-12), green group 9 (id 94)].
    Open({{7, 1}, {10, 9}, {11, 9}, {12, 3}, {94, 1}});
    // The total is 23 here, so both throws below stay above the limit of 20.
    Press({A_BUTTON});
    ThrowOne();
    // Value 7 was the only one in this cell, so there is no next value to select and the menu
    // falls back to the grid.
    EXPECT_EQ(GetMapInspectMenuState(), MAP_INSPECT_MENU_STATE_GRID);
    EXPECT_EQ(Index(), 0);
    EXPECT_EQ(Inv().entries[0].cardIndex, 10) << "the cells after it move up";
    // Red went from two entries to one, so the green entries start one place earlier.
    EXPECT_EQ(Inv().categoryStart[1], 1);
    EXPECT_EQ(Inv().categoryEntryCount[0], 1);

    Press({DPAD_RIGHT, A_BUTTON});  // the green cell, the last one
    EXPECT_EQ(Index(), 1);
    ThrowOne();
    EXPECT_EQ(gMapCardCounts[94], 0);
    // Index 1 no longer exists with a single cell left. The all tab still has that cell, so the
    // menu stays on the grid.
    EXPECT_EQ(Index(), 0) << "the cursor steps back off the old last cell";
    EXPECT_EQ(GetMapInspectMenuState(), MAP_INSPECT_MENU_STATE_GRID);
}

TEST_F(MapInspectTest, TheLastCardOfATabReturnsToTheTabRow) {
    Open({{10, 9}, {11, 9}, {12, 3}, {94, 1}});
    // The all tab is number 4 and right from it wraps to 0, so two steps reach green, number 1.
    Press({SELECT_BUTTON, DPAD_RIGHT, DPAD_RIGHT});  // tabs: all, red, green
    EXPECT_EQ(GetMapInspectGrid()->tab, 1);
    Press({DPAD_DOWN});
    ASSERT_EQ(GetMapInspectMenuState(), MAP_INSPECT_MENU_STATE_GRID);
    Press({A_BUTTON});
    ThrowOne();
    EXPECT_EQ(gMapCardCounts[94], 0);
    EXPECT_EQ(Inv().categoryEntryCount[1], 0);
    // The green tab has no cell left to stand on, so the menu goes to the tab row and not to the
    // grid.
    EXPECT_EQ(GetMapInspectMenuState(), MAP_INSPECT_MENU_STATE_TAB);
    sounds.songs.clear();
    Press({DPAD_DOWN});
    EXPECT_EQ(sounds.songs, std::vector<u16>{105}) << "down on an empty tab";
    EXPECT_EQ(GetMapInspectMenuState(), MAP_INSPECT_MENU_STATE_TAB);
}

TEST_F(MapInspectTest, OnlyGoldCardsOpenOnTheTabsAndRefuseA) {
    Open({{221, 2}, {231, 1}});
    // Gold does not count, so the total is 0 and the screen opens on the tabs, yet the all tab has
    // two cells and DOWN can enter it.
    EXPECT_EQ(Inv().cardTotal, 0);
    EXPECT_EQ(GetMapInspectMenuState(), MAP_INSPECT_MENU_STATE_TAB);
    Press({DPAD_DOWN});
    ASSERT_EQ(GetMapInspectMenuState(), MAP_INSPECT_MENU_STATE_GRID);
    sounds.songs.clear();
    Press({A_BUTTON});
    EXPECT_EQ(sounds.songs, std::vector<u16>{105});
    EXPECT_EQ(GetMapInspectMenuState(), MAP_INSPECT_MENU_STATE_GRID);
    EXPECT_EQ(gMapCardCounts[221], 2);
}

TEST_F(MapInspectTest, BSlidesOutToThePauseMenuStartFadesToTheField) {
    Open({{10, 3}});
    // A marker value: sliding out with B must leave it as it is.
    gGameState.mapMenuCursor = 2;
    Press({B_BUTTON});
    EXPECT_EQ(GetMapInspectState(), MAP_INSPECT_STATE_TITLE_OUT);
    Run(60);
    ASSERT_FALSE(requests.empty());
    // rfind with position 0 matches only at the start, so this tests for the Mode_Map prefix.
    EXPECT_EQ(requests.back().name.rfind("Mode_Map", 0), 0u) << "a field mode";
    EXPECT_EQ(gGameState.mapMenuCursor, 2) << "the pause menu reopens on its item";

    Open({{10, 3}});
    // The only cell is in the top row, so UP leaves the grid for the tab row.
    Press({DPAD_UP, START_BUTTON});  // START also leaves from the tab row
    // START goes to the exit state at once, without the title sliding out first.
    EXPECT_EQ(GetMapInspectState(), MAP_INSPECT_STATE_EXIT);
    Run(30);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().name.rfind("Mode_Map", 0), 0u) << "a field mode";
    EXPECT_EQ(gGameState.mapMenuCursor, 255);
}

TEST_F(MapInspectTest, GoldSparklesHighlightAndCursorPlayTheirAnimations) {
    // All tab: a red cell (selected), then a gold one; 21 red cards, so that
    // one may go.
    Open({{10, 21}, {221, 2}}, true);
    // Sprites are told apart by the address of their tile sheet, so the two sparkles, the
    // highlight and the cursor can be looked for separately.
    const u32 sheet = AssetAddr(ASSET_MAP_INSPECT_SPRITE_TILES);
    const u32 small = AssetAddr(ASSET_CARD_PREMIUM_SMALL_TILES), large = AssetAddr(ASSET_CARD_PREMIUM_TILES);
    const u32 highlight = AssetAddr(ASSET_MAP_INSPECT_HIGHLIGHT_TILES);
    // The small sparkle takes its palette from the back of the selected card, which is red here,
    // and not from the gold cell it lies on.
    const u32 redBack = gMapCardBackDefs[sMapCardCategoryTypes[0] % MAP_CARD_BACK_COUNT].palette;
    std::vector<DrawnSprite> drawn = FrameSprites();
    // The second cell is 23 pixels to the right of the first, at x 13.
    const std::vector<DrawnSprite> cell = DrawnFrom(DrawnAt(drawn, 36, 47), small);
    ASSERT_EQ(cell.size(), 1u) << "the gold cell's small sparkle";
    EXPECT_EQ(cell[0].palette, redBack) << "in the selected card's back palette";
    EXPECT_TRUE(DrawnFrom(DrawnAt(drawn, 13, 47), small).empty()) << "none on the red cell";
    EXPECT_TRUE(DrawnFrom(drawn, large).empty()) << "the red card has no large sparkle";
    EXPECT_EQ(FramesShown(12, DrawnWith(highlight, 2010)), Menus2AnimFrames(ASSET_MAP_INSPECT_HIGHLIGHT_FRAMES, 0))
        << "the grid highlight";
    EXPECT_EQ(FramesShown(12, DrawnWith(sheet, 2000)), Menus2LanguageAnimFrames(ASSET_MAP_INSPECT_CURSOR_FRAMES, 0))
        << "the hand cursor";
    // Two different frames within 40 are enough to show movement; the exact sequence is not
    // checked.
    EXPECT_GE(FramesShown(40, DrawnWith(small, 2100)).size(), 2u) << "the small sparkle moves";
    Press({DPAD_RIGHT});
    drawn = FrameSprites();
    ASSERT_EQ(DrawnFrom(DrawnAt(drawn, 112, 56), large).size(), 1u) << "the gold card's large sparkle";
    EXPECT_GE(FramesShown(40, DrawnWith(large, 2100)).size(), 2u) << "the large sparkle moves";
    // Back to the red cell first, since A is refused on a gold one and the value menu would not
    // open.
    Press({DPAD_LEFT, A_BUTTON});
    ASSERT_EQ(GetMapInspectMenuState(), MAP_INSPECT_MENU_STATE_VALUE);
    // The highlight uses animation 1 on a value, where the grid used 0.
    EXPECT_EQ(FramesShown(12, DrawnWith(highlight, 2010)), Menus2AnimFrames(ASSET_MAP_INSPECT_HIGHLIGHT_FRAMES, 1))
        << "the value highlight";
    Press({A_BUTTON});
    ASSERT_EQ(GetMapInspectMenuState(), MAP_INSPECT_MENU_STATE_CONFIRM);
    // The question switches the hand from animation 4 back to 0 once B has closed it, as the last
    // check shows.
    EXPECT_EQ(FramesShown(12, DrawnWith(sheet, 0)), Menus2LanguageAnimFrames(ASSET_MAP_INSPECT_CURSOR_FRAMES, 4))
        << "the hand cursor on the question";
    Press({B_BUTTON});
    EXPECT_EQ(FramesShown(12, DrawnWith(sheet, 2000)), Menus2LanguageAnimFrames(ASSET_MAP_INSPECT_CURSOR_FRAMES, 0))
        << "back on the value";
}

}  // namespace
