// The status screen through the main loop: the number tiles, the tab lists
// built from the learned stocks, moving and scrolling, the empty tabs, the
// help window following the selection, the friend cards and the way out.
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "../debug/debug_modes_fixture.h"
#include "btl_recorders.h"
#include "game_state.h"
#include "menu/menu_harness.h"
#include "menu/status.h"
#include "menu_anim_cart.h"
#include "menus2_cart.h"
#include "mode_table.h"
#include "oam_view.h"
#include "player_progression.h"

namespace {

// The status screen is opened with a chosen set of learned stocks. Enter clears both words of
// stocks, learns the given ones and only then switches modes, because the tab lists are built from
// them. It returns once the bars have come in, so a test's first key reaches an idle screen.
struct StatusTest : DebugModesTest {
    void Enter(std::initializer_list<u32> stocks, bool dorran = false, u32 language = 0) {
        Enter(std::vector<u32>(stocks), dorran, language);
    }
    void Enter(const std::vector<u32>& stocks, bool dorran = false, u32 language = 0) {
        Boot(nullptr);
        ResetGameState();
        gLanguage = language;
        if (dorran) gGameState.flags |= GAME_FLAG_DORRAN;
        gGameState.progression.learnedStocks = 0;
        gGameState.progression.learnedStocks2 = 0;
        for (u32 s : stocks) LearnStock(s);
        SetStatusReturnToMenu(0);
        SwitchTo(&gModeStatus);
        Run(40);  // bars and title in
        ASSERT_TRUE(IsStatusBarIdle());
    }
    StatusWork& W() { return *GetStatusWork(); }
    u16 Count(u32 tab) { return GetStatusStocklistWork()->entries[tab].count; }
};

// Stocks 0 to n - 1, which makes an item's place in tab 0 equal to its number.
std::vector<u32> First(int n) {
    std::vector<u32> items;
    for (int i = 0; i < n; i++) items.push_back(u32(i));
    return items;
}

TEST(StatusNumbers, ClampAndDigits) {
    struct Case {
        s32 value;
        u32 digits;
        // At most six digits are drawn, so 42 in 9 gives 000042. The value is held between 0 and
        // the largest that fits: 100 in two digits shows 99 and -5 shows zeros.
        const char* shown;
    } cases[] = {
        {1000000, 6, "999999"}, {-5, 3, "000"}, {42, 9, "000042"}, {305, 4, "0305"}, {99, 2, "99"}, {100, 2, "99"},
    };
    static u8 dst[6 * 32];
    // With this set the function reports each digit it draws on stderr, so the test can read the
    // digits back without decoding tiles.
    setenv("TAVRO_NUMERIC_TRACE", "1", 1);
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        u8* end = CopyNumberTiles(dst, c.value, c.digits);
        std::string log = testing::internal::GetCapturedStderr();
        std::string shown;
        // Each "code=" is followed by a character code in decimal. The + 5 below skips the label,
        // and atoi stops at the first character that is not a digit.
        for (size_t at = log.find("code="); at != std::string::npos; at = log.find("code=", at + 1))
            shown += char(atoi(log.c_str() + at + 5));
        EXPECT_EQ(shown, c.shown) << c.value << " in " << c.digits;
        EXPECT_EQ(end, dst + 32 * shown.size()) << c.value;
        // The first digit's tile starts 32 bytes times its value into the set, so a leading 9 has
        // to be read from byte 288.
        EXPECT_NE(log.find("family=status byte=" + std::to_string(32 * (c.shown[0] - '0'))), std::string::npos) << log;
        EXPECT_NE(log.find("size=32 style=87102"), std::string::npos) << log;
    }
    unsetenv("TAVRO_NUMERIC_TRACE");
}

TEST_F(StatusTest, TabsFollowLearnedStocks) {
    Enter({0, 8, 9, 46, 47, 65, 66});
    EXPECT_EQ(Count(0), 6);
    // Tab 0 lists six of the seven learned stocks, as many as the other three tabs together.
    EXPECT_EQ(Count(1), 2);
    EXPECT_EQ(Count(2), 2);
    EXPECT_EQ(Count(3), 2);
    EXPECT_EQ(GetStatusStocklistWork()->entries[2].items[1], 46);
    Enter({3, 66, 68}, true);
    // In the second story stock 3 is left out although it is learned, and the other tabs stay
    // empty.
    EXPECT_EQ(Count(0), 2);
    EXPECT_EQ(GetStatusStocklistWork()->entries[0].items[0], 66);
    EXPECT_EQ(GetStatusStocklistWork()->entries[0].items[1], 68);
    EXPECT_EQ(Count(1) + Count(2) + Count(3), 0);
}

TEST(StatusHelpIndex, TableEnds) {
    struct Case {
        s32 item;
        u16 index;
    } cases[] = {{0, 50}, {9, 0}, {65, 40}, {69, 42}, {71, 68}, {72, 0xFFFF}, {73, 46}, {500, 46}};
    // Items 73 and 500 give the same index, so a number past the table's end gets a fixed answer
    // instead of a read outside it.
    for (const Case& c : cases) EXPECT_EQ(GetStatusItemStockIndex(c.item), c.index) << c.item;
}

TEST_F(StatusTest, TwentyItemsScrollAndThumb) {
    Enter(First(20));
    EXPECT_EQ(W().cursor, 0);
    Press(Times(DPAD_DOWN, 7));
    EXPECT_EQ(W().cursor, 7);
    EXPECT_EQ(W().scroll, 0);
    EXPECT_EQ(GetStatusScrollcursorY(), 40);
    Press(Times(DPAD_DOWN, 20));  // stops at the end
    EXPECT_EQ(W().cursor, 7);
    // Eight rows are visible, so 20 items scroll by at most 12. The selected item is scroll +
    // cursor, 12 + 7 = 19.
    EXPECT_EQ(W().scroll, 12);
    // The thumb moves 7 pixels a step: 40 + 12 * 7 = 124.
    EXPECT_EQ(GetStatusScrollcursorY(), 124);
    EXPECT_EQ(GetStatusSelectedIndex(), 19);
    Press(Times(DPAD_UP, 7));
    EXPECT_EQ(W().cursor, 0);
    // Going up, the cursor first crosses the eight rows and only then does the list scroll, as it
    // does going down.
    EXPECT_EQ(W().scroll, 12);
    Press(Times(DPAD_UP, 12));
    EXPECT_EQ(W().scroll, 0);
    Press({DPAD_UP});
    // A negative cursor means the tab header and holds the complement of the tab's number: -1 for
    // tab 0, -4 for tab 3.
    EXPECT_EQ(W().cursor, ~0) << "row 0 at scroll 0 goes to the tab header";
}

TEST_F(StatusTest, EightItemsNeverScroll) {
    // Eight items fill the visible rows exactly, the largest list that needs no scrolling.
    Enter(First(8));
    Press(Times(DPAD_DOWN, 12));
    EXPECT_EQ(W().cursor, 7);
    EXPECT_EQ(W().scroll, 0);
    EXPECT_EQ(GetStatusScrollcursorY(), 40);
}

TEST_F(StatusTest, EmptyTabsRefuseDown) {
    Enter({});
    EXPECT_EQ(W().cursor, ~0);
    for (u32 tab = 0; tab < 4; tab++) {
        SoundRecorder sounds;
        Press({DPAD_DOWN, A_BUTTON});
        EXPECT_EQ(W().cursor, s16(~s32(tab))) << "tab " << tab;
        EXPECT_FALSE(IsStatusMesWindowOpen());
        // Song 105 has to be the first sound, and so belongs to DPAD_DOWN, the first of the two
        // keys. The empty first tab does not give it.
        bool refused = !sounds.songs.empty() && sounds.songs[0] == 105;
        EXPECT_EQ(refused, tab != 0) << "tab " << tab;
        Press({DPAD_RIGHT});
    }
    EXPECT_EQ(W().tab, 3u);
}

TEST_F(StatusTest, TabsMoveCursorAndHelp) {
    Enter({0, 1, 20});  // tabs 1 and 2 have items, tab 3 none
    Press({A_BUTTON});
    EXPECT_TRUE(IsStatusMesWindowOpen());
    Press({DPAD_RIGHT});
    EXPECT_EQ(W().tab, 1u);
    EXPECT_EQ(W().cursor, 0);
    EXPECT_TRUE(IsStatusMesWindowOpen()) << "a row on a tab with items keeps the help";
    Press({DPAD_RIGHT, DPAD_RIGHT});
    EXPECT_EQ(W().tab, 3u);
    // Tab 3 has no row to stand on, so the cursor goes up to its header, and the help closes with
    // no item left to explain.
    EXPECT_EQ(W().cursor, ~3);
    EXPECT_FALSE(IsStatusMesWindowOpen());
    Press({DPAD_RIGHT});
    EXPECT_EQ(W().tab, 3u) << "no wrap";
    Press({DPAD_LEFT, DPAD_DOWN, DPAD_DOWN});
    EXPECT_EQ(W().tab, 2u);
    // The first step down leaves the header for row 0. The second finds no further row.
    EXPECT_EQ(W().cursor, 0);
    Press({SELECT_BUTTON});
    // SELECT goes from a row straight back to the header of the same tab.
    EXPECT_EQ(W().cursor, ~2);
}

TEST_F(StatusTest, BClosesHelpBeforeScreen) {
    Enter({0, 1});
    Press({A_BUTTON, DPAD_DOWN});
    EXPECT_TRUE(IsStatusMesWindowOpen());
    // The help stays open while the selection moves beneath it.
    EXPECT_EQ(GetStatusSelectedIndex(), 1);
    Press({B_BUTTON});
    EXPECT_FALSE(IsStatusMesWindowOpen());
    EXPECT_TRUE(IsStatusBarIdle());
    Press({B_BUTTON});
    // The first B only closed the help and left the bars idle. This one starts the way out.
    EXPECT_FALSE(IsStatusBarIdle());
    gGameState.mapMenuCursor = 3;
    Run(80);
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_EQ(gGameState.mapMenuCursor, 3) << "back to the pause menu";
}

TEST_F(StatusTest, StartLeavesWithHelpOpen) {
    Enter({0});
    Press({A_BUTTON, START_BUTTON});
    // START does not stop to close the help first, as B does.
    EXPECT_EQ(gStatusBarState, STATUS_BAR_STATE_EXIT);
    Run(40);
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_EQ(gGameState.mapMenuCursor, 255) << "straight to the field";
}

TEST_F(StatusTest, FriendCardsByFlags) {
    struct Case {
        u16 flags;
        bool dorran;
        u32 count;
    } cases[] = {{0, false, 0}, {2, false, 1}, {0xFF, false, 3}, {0xFF, true, 1}, {128 | 1, false, 2}};
    for (const Case& c : cases) {
        Enter({});
        if (c.dorran) gGameState.flags |= GAME_FLAG_DORRAN;
        gGameState.progression.friendFlags = c.flags;
        ObjTiles* t[3] = {};
        ObjPalette* p[3] = {};
        const u16* g[3] = {};
        EXPECT_EQ(LoadFriendCardSprites(t, p, g), c.count) << c.flags << " dorran " << c.dorran;
    }
}

TEST_F(StatusTest, HarnessStatusNew) {
    Boot(nullptr);
    ResetGameState();
    MenuHarnessStatusNew(1);
    EXPECT_TRUE(IsStockLearned(0) && IsStockLearned(65) && IsStockLearned(69));
    EXPECT_TRUE(IsStockNew(5));
    // No reset comes between the two calls, so this one also has to take away the new mark that
    // the first gave stock 5.
    MenuHarnessStatusNew(0);
    EXPECT_TRUE(IsStockLearned(40));
    EXPECT_FALSE(IsStockNew(5));
}

// On a cartridge with the screen's art: the row bar and the character each
// show both frames of their animation (their pieces' tiles) within two steps.
struct StatusArtTest : StatusTest {
    SyntheticCart cart;
    void SetUp() override {
        StatusTest::SetUp();
        PutMenus2Art(cart);
        cart.LoadIntoRom();
    }
    // The tiles of the pieces whose top left is (x, y) over `frames` frames.
    std::set<u16> TilesAt(int x, int y, int frames = 2 * kMenuAnimStep) {
        std::set<u16> tiles;
        for (int f = 0; f < frames; f++) {
            Frame();
            // Matching by the exact place picks out one sprite without knowing its tiles, but only
            // while it stands still.
            for (const OamPiece& p : ShownOamPieces())
                if (p.x == x && p.y == y) tiles.insert(p.tile);
        }
        return tiles;
    }
};

TEST_F(StatusArtTest, RowBarAndCharacterAnimated) {
    struct Case {
        const char* what;
        bool dorran;
        u32 stock;
        // The row bar stands at (1, 39), so its piece is looked for at (-15, 23).
        int x, y;  // the piece's top left: the sprite's place less 16
    } cases[] = {
        {"row bar", false, 0, 1 - 16, 36 + 3 - 16},
        {"first character", false, 0, 140 - 16, 56 - 16},
        {"second character", true, 66, 160 - 16, 65 - 16},
    };
    for (const Case& c : cases) {
        Enter({c.stock}, c.dorran);
        EXPECT_EQ(TilesAt(c.x, c.y).size(), 2u) << c.what;
    }
}

TEST_F(StatusArtTest, TabAndNewMarkOfTheLanguage) {
    // The tab header's pieces (the tab and its second sprite) and a new row's mark, in each language.
    std::set<std::set<u16>> tabs, marks;
    for (u32 lang = 0; lang < 5; lang++) {
        Enter({0}, false, lang);
        // Bit 0 marks stock 0, the one that was learned. It is set after Enter, which resets the
        // game state.
        gGameState.progression.newStocks = 1;
        tabs.insert(TilesAt(0 - 16, 16 - 16));
        // The default number of frames could fall wholly in the dark part of the blink. 60 frames
        // cover two changes, so the mark is seen.
        marks.insert(TilesAt(-16, 36 - 16, 60));  // the mark blinks every 24 frames
    }
    EXPECT_EQ(tabs.size(), 5u) << "one tab header per language";
    EXPECT_EQ(marks.size(), 5u) << "one new mark per language";
    // The language is a global that would otherwise stay at 4 for later tests.
    gLanguage = 0;
}

}  // namespace
