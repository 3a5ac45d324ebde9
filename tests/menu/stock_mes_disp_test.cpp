// The sleight help window: pages, L and R, arrows and the page sound; and the
// status screen's help task following the selection.
#include <gtest/gtest.h>

#include <string>

#include "btl_cards.h"
#include "btl_recorders.h"
#include "card/level_up.h"
#include "engine_reset.h"
#include "bg.h"
#include "engine_regs.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "menu/menu_assets.h"
#include "menu/stock_mes_disp.h"
#include "menu_cart.h"
#include "player_progression.h"
#include "status_list_override.h"


namespace {

TaskPool sPool;
// Passed by address to the status help task when it is created, so a test opens and closes the
// help by writing 1 or 0 here between frames.
u8 sHelpOpen;

// Gives each test an empty pool of four tasks and a loaded cartridge. The art has to be put on the
// cartridge before it is loaded into ROM, and the pool must exist before any window is created in
// it.
struct StockHelpTest : testing::Test {
    SyntheticCart cart;
    StatusListOverride list{-1, STATUS_ITEM_NONE};  // the status list the help task reads
    void SetUp() override {
        ResetDisplayEngineForTest();
        ResetGameState();
        PutFieldMenuScreensArt(cart);
        cart.LoadIntoRom();
        TaskPoolInit(&sPool, 4);
        sHelpOpen = 0;
    }
    void TearDown() override {
        TaskPoolDestroy(&sPool);
        // Leaves no key down for the next test.
        FeedKeys(0);
    }
    // One frame with `keys` newly down, then one with nothing held.
    static void Press(u16 keys) {
        FeedKeys(keys);
        TaskPoolUpdate(&sPool);
        // Without this empty frame a second press of the same key would be a key still held, not
        // one newly down, and a run such as RRR would count once.
        FeedKeys(0);
        TaskPoolUpdate(&sPool);
    }
    // The first help index with `pages` pages.
    static u16 HelpWithPages(u8 pages) {
        for (u16 h = 0; h < CARD_HELP_TOPICS; h++)
            if (GetCardHelpTextCount(h) == pages) return h;
        // The failure is recorded but does not stop the test, so the caller goes on with topic 0.
        ADD_FAILURE() << "no help of " << int(pages) << " pages";
        return 0;
    }
    struct Arrows {
        int left = 0, right = 0;
        s16 leftX = 0;
    };
    static Arrows DrawnArrows() {
        // The recorder has to be alive before the draw, since its list is what gets counted below.
        // Frame 0 of the arrow art is the left arrow and frame 1 the right; leftX stays 0 if no
        // left arrow was drawn.
        SpriteDrawRecorder rec;
        TaskPoolDraw(&sPool);
        Arrows a;
        for (const SpriteDraw& d : rec.draws) {
            if (d.frame == MenuFrame(ASSET_STOCK_HELP_ARROW_FRAMES, 0)) a.left++, a.leftX = d.x;
            if (d.frame == MenuFrame(ASSET_STOCK_HELP_ARROW_FRAMES, 1)) a.right++;
        }
        return a;
    }
};

TEST_F(StockHelpTest, PagesKeysArrowsAndSound) {
    struct Case {
        const char* name;
        u8 pages, startPage;
        const char* keys;  // L and R pressed in turn
        u8 page;
        size_t songs;
        bool left, right;
    };
    // Pages count from 0. Three pages opened at 0 with RRR go 0, 1, 2 and stay, so the third press
    // makes no sound: two songs, left arrow only. Start page 2 of a two-page help is limited to 1.
    const Case cases[] = {
        {"one page: no arrows, keys do nothing", 1, 0, "RL", 0, 0, false, false},
        {"page 3 of 2 opens the last", 2, 2, "", 1, 0, true, false},
        {"R to the end and no further", 3, 0, "RRR", 2, 2, true, false},
        {"middle page shows both", 3, 0, "R", 1, 1, true, true},
        {"L back to the start and no further", 3, 2, "LLL", 0, 2, false, true},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so the song count starts from zero.
        SoundRecorder sounds;
        const u16 help = HelpWithPages(c.pages);
        ASSERT_NE(CreateStockMesDispTask(&sPool, help, c.startPage, 0, 80), nullptr) << c.name;
        for (const char* k = c.keys; *k; k++) Press(*k == 'R' ? R_BUTTON : L_BUTTON);
        EXPECT_EQ(GetStockMesDispTextIndex(), c.page) << c.name;
        EXPECT_EQ(sounds.songs.size(), c.songs) << c.name;
        for (u16 s : sounds.songs) EXPECT_EQ(s, 103) << c.name;
        const Arrows a = DrawnArrows();
        EXPECT_EQ(a.left, c.left ? 1 : 0) << c.name;
        EXPECT_EQ(a.right, c.right ? 1 : 0) << c.name;
        TaskPoolDestroy(&sPool);
        EXPECT_EQ(gStockMesDispWork, nullptr) << c.name << ": no pointer to a freed window";
        // Each case opens its window in a fresh pool. The one set up after the last case is the
        // one TearDown destroys.
        TaskPoolInit(&sPool, 4);
    }
}

// Opens on the last of three pages so that the left arrow shows. Only drawing happens here, no
// update, so the arrow's timing advances with each draw. A digit is the distance left of x 20: an
// arrow at 18 adds '2'. Each offset lasts 8 frames, and frame 32 begins again at 0.
TEST_F(StockHelpTest, ArrowsMoveOutAndBackEvery32Frames) {
    ASSERT_NE(CreateStockMesDispTask(&sPool, HelpWithPages(3), 2, 20, 80), nullptr);
    std::string offsets;
    for (int f = 0; f < 40; f++) offsets += char('0' + (20 - DrawnArrows().leftX));
    EXPECT_EQ(offsets, "0000000011111111222222223333333300000000");
}

TEST_F(StockHelpTest, StatusHelpFollowsTheSelectionKeepingThePage) {
    // Items 0 (help 50), 1 (help 46) and 4 (help 6): three, two and one pages.
    ASSERT_EQ(GetCardHelpTextCount(GetStatusItemStockIndex(0)), 3);
    ASSERT_EQ(GetCardHelpTextCount(GetStatusItemStockIndex(1)), 2);
    ASSERT_EQ(GetCardHelpTextCount(GetStatusItemStockIndex(4)), 1);
    // Learning an item marks it new, which the checks below need in order to see the mark go once
    // its help is shown.
    for (u32 item : {0u, 1u, 4u}) LearnStock(item);
    ASSERT_TRUE(IsStockNew(1));
    ASSERT_NE(TaskCreate(&sPool, &gTaskDescStatusMeswindow, &sHelpOpen), nullptr);

    list.Set(0, 0);
    TaskPoolUpdate(&sPool);
    EXPECT_EQ(gStockMesDispWork, nullptr) << "closed help: no window";
    EXPECT_TRUE(IsStockNew(0));

    sHelpOpen = 1;
    TaskPoolUpdate(&sPool);
    ASSERT_NE(gStockMesDispWork, nullptr);
    EXPECT_EQ(gStockMesDispWork->helpIndex, 50);
    EXPECT_EQ(gStockMesDispWork->x, 88);
    EXPECT_EQ(gStockMesDispWork->y, 98);
    EXPECT_FALSE(IsStockNew(0)) << "shown: no longer new";
    Press(R_BUTTON);
    Press(R_BUTTON);
    EXPECT_EQ(GetStockMesDispTextIndex(), 2);

    struct Step {
        s32 item;
        u16 help;
        u8 page;
    };
    // The page carries over, limited to the pages of the new help, and the limited value is what
    // is kept. Page 2 becomes 1 on the two-page item 1, stays 1 back on item 0, drops to 0 on the
    // one-page item 4 and remains 0 on item 0.
    const Step steps[] = {{1, 46, 1}, {0, 50, 1}, {4, 6, 0}, {0, 50, 0}};
    for (const Step& s : steps) {
        list.Set(0, s.item);
        TaskPoolUpdate(&sPool);
        ASSERT_NE(gStockMesDispWork, nullptr) << s.item;
        EXPECT_EQ(gStockMesDispWork->helpIndex, s.help) << s.item;
        EXPECT_EQ(GetStockMesDispTextIndex(), s.page) << "item " << s.item;
        EXPECT_FALSE(IsStockNew(u32(s.item))) << s.item;
    }

    // Closing hides the window without destroying it; reopening shows it as it was.
    Press(R_BUTTON);
    StockMesDispWork* shown = gStockMesDispWork;
    sHelpOpen = 0;
    TaskPoolUpdate(&sPool);
    TaskPoolDraw(&sPool);
    EXPECT_FALSE(gDispCnt & DISPCNT_BG0_ON);
    sHelpOpen = 1;
    TaskPoolUpdate(&sPool);
    TaskPoolDraw(&sPool);
    EXPECT_TRUE(gDispCnt & DISPCNT_BG0_ON);
    EXPECT_EQ(gStockMesDispWork, shown);
    EXPECT_EQ(GetStockMesDispTextIndex(), 1);
}

// Item 71 still has a help of its own, 72 gives 0xFFFF for none, and 73 gives 46, the same help as
// item 1.
TEST(StatusItemHelp, TableEndsAndFallback) {
    EXPECT_EQ(GetStatusItemStockIndex(0), 50);
    EXPECT_EQ(GetStatusItemStockIndex(71), 68);
    EXPECT_EQ(GetStatusItemStockIndex(72), 0xFFFF);
    EXPECT_EQ(GetStatusItemStockIndex(73), 46);
}

}  // namespace
