// The options overlay's items: cursor moves, changes, value texts and the
// fullscreen resolution choice.
#include <cstring>
#include <string>

#include "options_fixture.h"

using namespace ui;

namespace {

using OptionsItems = OptionsFixture;

// Tests the overlay's item functions directly, without events or drawn frames. Each test writes
// the page, cursor and settings into gUi and gPortConfig, calls Move, Change or ConfirmFsRes, and
// reads the result back from the same globals or as text through this helper. Items are known by
// number, and the pages share one numbering, so a change to that numbering breaks the tables here.
// Expected values also lean on the defaults that PortConfigReset restores.
std::string Value(int item) {
    char text[128];
    ValueText(item, text, sizeof text);
    return text;
}

TEST_F(OptionsItems, MoveSkipsHiddenItemsTheHeaderAndZoomOutsideAuto) {
    struct Case {
        int page, view, ngReledge, from, dir, expected;
    } cases[] = {
        {PAGE_MAIN, PORT_VIEW_AUTO, 0, 0, -1, 29},     {PAGE_MAIN, PORT_VIEW_AUTO, 0, 21, 1, 23},
        {PAGE_MAIN, PORT_VIEW_AUTO, 0, 29, 1, 0},      {PAGE_MAIN, PORT_VIEW_AUTO, 0, 1, 1, 2},
        {PAGE_MAIN, PORT_VIEW_ORIGINAL, 0, 1, 1, 5},   {PAGE_MAIN, PORT_VIEW_ORIGINAL, 0, 5, -1, 1},
        {PAGE_MAIN, PORT_VIEW_AUTO, 0, 28, 1, 29},     {PAGE_MAIN, PORT_VIEW_AUTO, 0, 23, 1, 26},
        {PAGE_REMAKE, PORT_VIEW_AUTO, 0, 32, 1, 30},   {PAGE_REMAKE, PORT_VIEW_AUTO, 0, 30, -1, 32},
        {PAGE_NEW_GAME, PORT_VIEW_AUTO, 0, 33, 1, 35}, {PAGE_NEW_GAME, PORT_VIEW_AUTO, 1, 33, 1, 34},
    };
    // All four inputs are written for each row, so the rows are independent. Going down from 21
    // gives 23 because 22 is the header. In the original view the step from 1 lands on 5, passing
    // zoom at 2, and the way back mirrors it. The remake page wraps within 30 to 32, and on the
    // new-game page item 34 is a stop only while ngReledge is set.
    for (const Case& c : cases) {
        gUi.page = c.page;
        gUi.cursor = c.from;
        gUi.ngReledge = c.ngReledge;
        gPortConfig.viewMode = c.view;
        Move(c.dir);
        EXPECT_EQ(gUi.cursor, c.expected)
            << "page " << c.page << " view " << c.view << " from " << c.from << " dir " << c.dir;
    }
}

TEST_F(OptionsItems, MainPageCyclesThroughTheVisibleItems) {
    // One full round from item 0 under default settings, ending with the wrap back to 0. The gaps,
    // such as 13, 18 and 28, are items Move steps over here, though Change or ValueText still
    // accept them.
    const int expected[] = {1, 2, 5, 6, 8, 9, 10, 11, 12, 14, 15, 16, 17, 19, 20, 21, 23, 26, 29, 0};
    gUi.page = PAGE_MAIN;
    gUi.cursor = 0;
    for (int item : expected) {
        Move(1);
        EXPECT_EQ(gUi.cursor, item);
    }
}

TEST_F(OptionsItems, ChangesStepWrapAndClamp) {
    PortConfig& c = gPortConfig;
    struct Case {
        int item;
        int* field;
        int view, before, dir, after;
    } cases[] = {
        {11, &c.scanlines, PORT_VIEW_AUTO, 100, 1, 0},
        {11, &c.scanlines, PORT_VIEW_AUTO, 0, -1, 100},
        {13, &c.cardHudRaise, PORT_VIEW_AUTO, 0, -1, 16},
        {19, &c.musicVolume, PORT_VIEW_AUTO, 100, 1, 100},
        {20, &c.sfxVolume, PORT_VIEW_AUTO, 0, -1, 0},
        {21, &c.masterVolume, PORT_VIEW_AUTO, 90, 1, 100},
        {0, &c.viewMode, PORT_VIEW_AUTO, 4, 1, 0},
        {0, &c.viewMode, PORT_VIEW_AUTO, 4, -1, 3},
        {0, &c.viewMode, PORT_VIEW_AUTO, 3, 1, 4},
        {1, &c.aspect, PORT_VIEW_AUTO, 4, 1, 0},
        {5, &c.hudSize, PORT_VIEW_AUTO, 0, -1, 2},
        {6, &c.narrowFit, PORT_VIEW_AUTO, 1, -1, 0},
        {8, &c.fullscreen, PORT_VIEW_AUTO, 0, 1, 1},
        {30, &c.remakeDifficulty, PORT_VIEW_AUTO, 2, 1, 0},
        {4, &c.scaleMode, PORT_VIEW_ORIGINAL, 0, -1, 2},
        {4, &c.scaleMode, PORT_VIEW_AUTO, 0, 1, 0},  // scaling only outside Auto
        {2, &c.zoom, PORT_VIEW_ORIGINAL, 8, 1, 8},   // zoom only in Auto
        {3, &c.integerZoom, PORT_VIEW_WIDE, 0, 1, 0},
    };
    // The order of the writes counts: the field comes after the view, so in the rows that test
    // viewMode itself the before value wins. Scanlines wrap from 100 to 0, while volumes move by
    // 10 and stop at their ends, so 90 gives 100 and 100 stays. A setting that does not apply in
    // the row's view keeps its value.
    for (const Case& k : cases) {
        PortConfigReset();
        gPortConfig.viewMode = k.view;
        *k.field = k.before;
        Change(k.item, k.dir);
        EXPECT_EQ(*k.field, k.after) << "item " << k.item << " from " << k.before << " dir " << k.dir;
    }
}

TEST_F(OptionsItems, ValueTexts) {
    int w, h, scale;
    PortConfigAutoView(1920, 1080, &w, &h, &scale);  // zoom levels for a 1080p output
    PortConfig& c = gPortConfig;
    struct Case {
        int item;
        int* field;
        int value;
        int language;
        const char* text;
    } cases[] = {
        {11, &c.scanlines, 0, 0, "Off"},
        {11, &c.scanlines, 50, 0, "50%"},
        {13, &c.cardHudRaise, 8, 0, "8 px"},
        {18, &c.saveBank, 2, 0, "2 / 5"},
        {8, &c.fullscreen, 0, 2, "Aus"},
        {8, &c.fullscreen, 1, 5, "オン"},
        {0, &c.viewMode, 4, 0, "Auto (fill window)"},
        {2, &c.viewMode, 1, 0, "(Auto view)"},
        {2, &c.zoom, 8, 0, "x4"},
        {2, &c.zoom, 6, 3, "x3 (intera x2)"},
        {2, &c.zoom, 12, 0, "x6 (integer x1)  !"},
        {2, &c.zoom, 4, 0, "x2  !"},
        {28, nullptr, 0, 0, "→"},
        {22, nullptr, 0, 0, ""},
        {29, nullptr, 0, 0, ""},
        {37, nullptr, 0, 0, ""},
        {40, nullptr, 0, 0, ""},
    };
    // The stored zoom is twice the factor shown: 8 reads x4 and 6 reads x3. Rows without a field
    // are items whose text does not come from a setting here.
    for (const Case& k : cases) {
        PortConfigReset();
        gLanguage = u32(k.language);
        if (k.field) *k.field = k.value;
        EXPECT_EQ(Value(k.item), k.text) << "item " << k.item << " value " << k.value;
    }
}

TEST_F(OptionsItems, FullscreenResolutionWaitsForConfirmation) {
    gUi.modeCount = 2;
    gUi.modeW[0] = 1920, gUi.modeH[0] = 1080;
    gUi.modeW[1] = 1280, gUi.modeH[1] = 720;
    gPortConfig.fullscreenWidth = 1920;
    gPortConfig.fullscreenHeight = 1080;
    gUi.cursor = ITEM_FS_RES;
    EXPECT_EQ(Value(ITEM_FS_RES), "1920x1080");
    // The choices run Desktop, then the listed modes in order, so one step left of 1920x1080, the
    // first mode, is Desktop. The pending choice shows only in the text until ConfirmFsRes writes
    // it to the settings.
    Change(ITEM_FS_RES, -1);
    EXPECT_EQ(Value(ITEM_FS_RES), "Desktop  A: apply");
    EXPECT_EQ(gPortConfig.fullscreenWidth, 1920) << "nothing applies before confirming";
    Move(1);
    Move(-1);
    EXPECT_EQ(Value(ITEM_FS_RES), "1920x1080") << "moving away drops the choice";
    Change(ITEM_FS_RES, 1);
    EXPECT_EQ(Value(ITEM_FS_RES), "1280x720  A: apply");
    ConfirmFsRes();
    EXPECT_EQ(gPortConfig.fullscreenWidth, 1280);
    EXPECT_EQ(gPortConfig.fullscreenHeight, 720);
    EXPECT_EQ(Value(ITEM_FS_RES), "1280x720");

    gPortConfig.fullscreenWidth = 800;  // a size the display does not list
    gPortConfig.fullscreenHeight = 600;
    // Nothing is pending here, so confirming the unlisted 800x600 falls back to Desktop, stored as
    // 0 by 0.
    ConfirmFsRes();
    EXPECT_EQ(gPortConfig.fullscreenWidth, 0);
    EXPECT_EQ(gPortConfig.fullscreenHeight, 0);
    EXPECT_EQ(Value(ITEM_FS_RES), "Desktop");
}

TEST_F(OptionsItems, RemakePageOnlyThroughItem28WhileTheModeIsOn) {
    gUi.page = PAGE_MAIN;
    gUi.cursor = ITEM_REMAKE_SETTINGS;
    Change(ITEM_REMAKE_SETTINGS, 1);
    EXPECT_EQ(gUi.page, PAGE_MAIN);
    gPortConfig.remakeMode = 1;
    // Only the step to the right enters the page; left does nothing even with the mode on.
    Change(ITEM_REMAKE_SETTINGS, -1);
    EXPECT_EQ(gUi.page, PAGE_MAIN);
    Change(ITEM_REMAKE_SETTINGS, 1);
    EXPECT_EQ(gUi.page, PAGE_REMAKE);
    EXPECT_EQ(gUi.cursor, 30);
    EXPECT_EQ(gUi.scroll, 30);
    Change(ITEM_REMAKE_BACK, 1);
    EXPECT_EQ(gUi.page, PAGE_MAIN);
    EXPECT_EQ(gUi.cursor, ITEM_REMAKE_SETTINGS);
    Move(1);
    EXPECT_EQ(gUi.cursor, ITEM_BACK) << "the hidden item is left at the next move";
}

TEST_F(OptionsItems, UnknownItemsChangeNothing) {
    PortConfig before = gPortConfig;
    Change(40, 1);
    Change(22, -1);
    // Comparing the whole struct catches a stray write to any setting, not just to one the test
    // names.
    EXPECT_EQ(memcmp(&before, &gPortConfig, sizeof before), 0);
}

}  // namespace
