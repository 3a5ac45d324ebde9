// The developer menu through the main loop: cursor and page moves with wrap,
// the item each position starts, the brightness keys and the save clearing.
#include "debug_modes_fixture.h"

#include "debug_flags.h"
#include "debug/debug_menu.h"
#include "game_state.h"
#include "pallet.h"
#include "save.h"

namespace {

struct DebugMenuTest : DebugModesTest {};

// The 19 items lie nine to a page: 0 to 8, 9 to 17, and 18 alone on page 2. Left and right go to
// the first item of the new page, so left from item 12 lands on 0, not on 3.
TEST_F(DebugMenuTest, NavigationPicksTheItem) {
    struct Case {
        const char* what;
        std::vector<u16> keys;  // before A
        s8 cursor, page;
        const char* mode;
    };
    const Case cases[] = {
        {"first item", {}, 0, 0, "mode_copyright1"},
        {"down four", Times(DPAD_DOWN, 4), 4, 0, "mode_chksnd"},
        {"down seven", Times(DPAD_DOWN, 7), 7, 0, "mode_chkbtl"},
        {"up wraps to 18", {DPAD_UP}, 18, 2, "Continue"},
        {"down from 18 wraps to 0", Times(DPAD_DOWN, 19), 0, 0, "mode_copyright1"},
        {"left on page 0 lands on 18", {DPAD_LEFT}, 18, 2, "Continue"},
        {"right to page 1", {DPAD_RIGHT}, 9, 1, "mode_debflag"},
        {"right twice", Times(DPAD_RIGHT, 2), 18, 2, "Continue"},
        {"right wraps to page 0", Times(DPAD_RIGHT, 3), 0, 0, "mode_copyright1"},
        {"left from page 1", Times(DPAD_DOWN, 12) + std::vector<u16>{DPAD_LEFT}, 0, 0, "mode_copyright1"},
        {"down into page 1", Times(DPAD_DOWN, 13), 13, 1, "mode_chkmov"},
        {"journal", Times(DPAD_DOWN, 16), 16, 1, "mode_pipwick"},
        {"map launcher", Times(DPAD_DOWN, 2), 2, 0, "Mode_MapChk"},
    };
    for (const Case& c : cases) {
        // Starting again for each case puts the cursor back on item 0 and leaves no requests from
        // the case before.
        Boot(&gModeDebug);
        Press(c.keys);
        // Looked at before A is pressed, while the menu is still the running mode.
        const DebugWork* w = GetDebugWork();
        ASSERT_NE(w, nullptr) << c.what;
        EXPECT_EQ(w->cursor, c.cursor) << c.what;
        EXPECT_EQ(w->page, c.page) << c.what;
        Press({A_BUTTON});
        // Exactly one request: moving the cursor must not start anything by itself.
        ASSERT_EQ(requests.size(), 1u) << c.what;
        EXPECT_EQ(requests[0].name, c.mode) << c.what;
        EXPECT_EQ(requests[0].arg, 0) << c.what;
    }
}

TEST_F(DebugMenuTest, SelectOpensTheFlagsAndStartActsLikeA) {
    Boot(&gModeDebug);
    Press({SELECT_BUTTON});
    EXPECT_EQ(LastRequest(), "mode_debflag");
    Boot(&gModeDebug);
    // Three steps down reach item 3, which START then opens just as A would.
    Press(Times(DPAD_DOWN, 3) + std::vector<u16>{START_BUTTON});
    EXPECT_EQ(LastRequest(), "mode_chkeff");
}

TEST_F(DebugMenuTest, EntryResetsTheGameAndMainLeavesDeveloperMode) {
    // A value that a fresh game state doesn't have, so the check below shows that entering the
    // menu resets it.
    gGameState.world = 9;
    Boot(&gModeDebug);
    EXPECT_EQ(gGameState.world, 4) << "a fresh game state";
    EXPECT_TRUE(gDebugFlags & DEBUG_FLAG_DEBUG_MENU);
    Press({A_BUTTON});
    EXPECT_FALSE(gDebugFlags & DEBUG_FLAG_DEBUG_MENU);
    Boot(&gModeDebug);
    // Item 17 also unlocks all worlds and sets all tutorial flags before the world selection
    // opens.
    Press(Times(DPAD_DOWN, 17) + std::vector<u16>{A_BUTTON});
    EXPECT_EQ(LastRequest(), "mode_worldselect");
    EXPECT_EQ(gGameState.availableWorlds, 0xFFFF);
    EXPECT_EQ(gGameState.progression.tutorialFlags, 0xFFFF);
}

// The effect moves by one per press and stops at -24 and 24. Each change requests the menu's own
// mode again.
TEST_F(DebugMenuTest, LAndRStepTheBrightnessAndRestartTheMenu) {
    Boot(&gModeDebug);
    Press({L_BUTTON});
    EXPECT_EQ(GetPaletteEffect(), -1);
    EXPECT_EQ(LastRequest(), "mode_debug");
    // Lets the requested restart finish, so that the next key reaches a running menu.
    Run(3);
    requests.clear();
    Press({u16(L_BUTTON | R_BUTTON)});
    EXPECT_EQ(GetPaletteEffect(), -1) << "both at once change nothing";
    EXPECT_TRUE(requests.empty());
    // Starting from -1, thirty more steps would give -31 without the lower stop.
    for (int i = 0; i < 30; i++) {
        Press({L_BUTTON});
        Run(3);
    }
    EXPECT_EQ(GetPaletteEffect(), -24);
    // From -24 it takes 48 presses to reach 24; the other twelve test the upper stop.
    for (int i = 0; i < 60; i++) {
        Press({R_BUTTON});
        Run(3);
    }
    EXPECT_EQ(GetPaletteEffect(), 24);
    // The effect is global state, so it is put back for the tests that follow.
    ResetPaletteEffect();
}

TEST_F(DebugMenuTest, DeleteSaveClearsEveryRecordAndRestarts) {
    Boot(&gModeDebug);
    SaveWriteHeader(-1);
    SaveWriteSystem();
    SaveWriteFileLarge(1);
    // Without a valid header to begin with, finding it invalid later would prove nothing.
    ASSERT_EQ(SaveCheckHeaderSlot(0), SAVE_STATUS_VALID);
    // Eleven steps down reach the item that clears the save.
    Press(Times(DPAD_DOWN, 11) + std::vector<u16>{A_BUTTON});
    EXPECT_EQ(LastRequest(), "mode_debug");
    // Every record has two copies, and both must be invalid, not just the first.
    for (u8 copy = 0; copy < 2; copy++) {
        EXPECT_NE(SaveCheckHeaderSlot(copy), SAVE_STATUS_VALID);
        EXPECT_NE(SaveCheckSystemSlot(copy), SAVE_STATUS_VALID);
        EXPECT_NE(SaveCheckFileLargeSlot(1, copy), SAVE_STATUS_VALID);
    }
}

}  // namespace
