// The journal through the main loop: entry states from flags and new marks,
// locked names, the tree walked with A and B with each entry's cursor kept,
// the detail page's paging over unlocked records, its line scrolling, the
// second story's tree and the ways out.
#include <cstring>
#include <string>
#include <vector>

#include "../debug/debug_modes_fixture.h"
#include "asset_addresses.h"
#include "brm/brm_state.h"
#include "btl_recorders.h"
#include "game_state.h"
#include "menu/mode_worldselect.h"
#include "menu/pipwick.h"
#include "pipwick_cart.h"
#include "player_progression.h"
#include "sprite_table.h"

namespace {

void ClearJournal() { memset(gGameState.progression.pipwickFlags, 0, sizeof gGameState.progression.pipwickFlags); }

// Sets `flags`; only those in `fresh` keep their new mark.
void Unlock(const std::vector<u32>& flags, const std::vector<u32>& fresh = {}) {
    for (u32 f : flags) {
        SetPipwickFlag(f);
        // SetPipwickFlag also marks the entry as new. Without this line the "one chapter" case
        // would come out as NEW instead of INCOMPLETE.
        ClearPipwickFlagNew(f);
    }
    // These come after the loop above, so nothing clears their new marks again.
    for (u32 f : fresh) SetPipwickFlag(f);
}

// Both ends are included: Range(150, 156) gives seven flags.
std::vector<u32> Range(u32 first, u32 last) {
    std::vector<u32> v;
    for (u32 f = first; f <= last; f++) v.push_back(f);
    return v;
}

TEST(PipwickEntryStates, FlagsAndNewMarks) {
    // The cases fix the order of the states. A new mark anywhere below wins over INCOMPLETE and is
    // passed up through the menus: flag 150 belongs to list 6, under menu 2, and still shows at
    // root 0. A menu is COMPLETE only when all its lists are, so a full list 6 leaves menu 2
    // INCOMPLETE. Entry 21 stays HIDDEN even with all the flags from 0 to 249 set.
    struct Case {
        const char* name;
        std::vector<u32> set, fresh;
        s32 entry;
        PipwickEntryState state;
    } cases[] = {
        {"nothing unlocked: list", {}, {}, 1, PIPWICK_ENTRY_STATE_HIDDEN},
        {"nothing unlocked: root", {}, {}, 0, PIPWICK_ENTRY_STATE_HIDDEN},
        {"one chapter", {5}, {}, 1, PIPWICK_ENTRY_STATE_INCOMPLETE},
        {"one chapter: root", {5}, {}, 0, PIPWICK_ENTRY_STATE_INCOMPLETE},
        {"a new chapter", {5}, {6}, 1, PIPWICK_ENTRY_STATE_NEW},
        {"new below two menus", {}, {150}, 0, PIPWICK_ENTRY_STATE_NEW},
        {"item cards all", Range(150, 156), {}, 6, PIPWICK_ENTRY_STATE_COMPLETE},
        {"item cards all: card menu", Range(150, 156), {}, 2, PIPWICK_ENTRY_STATE_INCOMPLETE},
        {"every card list", Range(119, 249), {}, 2, PIPWICK_ENTRY_STATE_COMPLETE},
        {"second list misses 53 and 68", Range(42, 83), {}, 12, PIPWICK_ENTRY_STATE_COMPLETE},
        {"second story's menu", {21}, {}, 17, PIPWICK_ENTRY_STATE_INCOMPLETE},
        {"second story's root", {}, {236}, 14, PIPWICK_ENTRY_STATE_NEW},
        {"outside the tree", Range(0, 249), {}, 21, PIPWICK_ENTRY_STATE_HIDDEN},
    };
    for (const Case& c : cases) {
        // The flags are global, so each case starts from an empty journal and cannot inherit what
        // the case before it unlocked.
        ResetGameState();
        ClearJournal();
        Unlock(c.set, c.fresh);
        EXPECT_EQ(GetPipwickEntryState(c.entry), c.state) << c.name;
    }
}

TEST(PipwickHiddenText, OneMarkPerCharacterUpToThirteen) {
    struct Case {
        const char* name;
        // The name's length held between 1 and 13: an empty name still shows one mark, and 20
        // characters show 13.
        size_t marks;
    } cases[] = {{"", 1}, {"A", 1}, {"AB", 2}, {"Thirteen char", 13}, {"Twenty characters!!!", 13}};
    for (const Case& c : cases) {
        // The string is built up to the terminating zero, so the comparison below also shows that
        // the text ends right after its marks.
        const std::string shown = reinterpret_cast<const char*>(
            GetPipwickHiddenText(reinterpret_cast<const u8*>(c.name)));
        EXPECT_EQ(shown, std::string(c.marks, '?')) << '"' << c.name << '"';
    }
}

TEST(PipwickDetailTables, NumbersOutsideTheRangeFallBack) {
    // Table 9 is what a number outside 1 to 16 falls back to. The last three cases try the nearest
    // numbers on both sides, 0 and 17, and a negative one.
    const PipwickDetailTable fallback = GetPipwickDetailTable(9);
    struct Case {
        s32 table;
        const PipwickDetail* records;
        PipwickDetailLayout layout;
        s16 count;
    } cases[] = {
        {1, sPipwickEntry01Details, PIPWICK_DETAIL_LAYOUT_STORY, 17},
        {8, sPipwickEntry10Details, PIPWICK_DETAIL_LAYOUT_CARD, 1},
        {16, sPipwickEntry20Details, PIPWICK_DETAIL_LAYOUT_CHARACTER, 33},
        {0, fallback.records, PIPWICK_DETAIL_LAYOUT_CHARACTER, 25},
        {17, fallback.records, PIPWICK_DETAIL_LAYOUT_CHARACTER, 25},
        {-1, fallback.records, PIPWICK_DETAIL_LAYOUT_CHARACTER, 25},
    };
    // Ties the fallback to a named table. Otherwise the cases that compare with fallback.records
    // would pass whatever table 9 was.
    EXPECT_EQ(fallback.records, sPipwickEntry11Details);
    for (const Case& c : cases) {
        const PipwickDetailTable t = GetPipwickDetailTable(c.table);
        EXPECT_EQ(t.records, c.records) << c.table;
        EXPECT_EQ(t.layout, c.layout) << c.table;
        EXPECT_EQ(t.count, c.count) << c.table;
    }
    // Every list's table has one record per item.
    for (const PipwickEntry& e : sPipwickEntries) {
        // An entry without flags is not a list, so it has no items to compare with a table's
        // count.
        if (e.flags) {
            EXPECT_EQ(GetPipwickDetailTable(e.detail).count, e.count) << "table " << e.detail;
        }
    }
}

TEST(PipwickDetailPicture, ThePictureBookWorldTurnsToItsAlternate) {
    const WorldselectArt world = WorldselectWorldArt(WORLDSELECT_ALT_ROW), other = WorldselectWorldArt(3);
    // Only the tiles and the palette are filled in, so the picture book's world has to be
    // recognised from these and not from the record's text or position.
    PipwickDetail book{}, plain{};
    book.tiles = world.tiles;
    book.palette = world.palette;
    plain.tiles = other.tiles;
    plain.palette = other.palette;
    // Starts with no flags, so the first lookup sees the alternate image as not yet earned. The
    // ASSERT below makes sure of it.
    InitBrmState();
    ASSERT_FALSE(IsBrmAltImageActive());
    PipwickPictureSource p = GetPipwickDetailPicture(book);
    EXPECT_EQ(p.tiles, world.tiles) << "not earned: its own picture";
    // One bank of 16 colours at 2 bytes each. The alternate image has 64 bytes, and a caller that
    // copied a fixed 32 would lose its second bank.
    EXPECT_EQ(p.paletteBytes, 32u);
    SetBrmFlag(BRM_FLAG_LEFT_FINISHED);
    ASSERT_TRUE(IsBrmAltImageActive());
    p = GetPipwickDetailPicture(book);
    EXPECT_EQ(p.tiles, AssetAddr(ASSET_BRM_ALT_IMAGE_TILES));
    EXPECT_EQ(p.palette, AssetAddr(ASSET_BRM_ALT_IMAGE_PALETTES));
    EXPECT_EQ(p.paletteBytes, 64u) << "two banks";
    EXPECT_EQ(GetPipwickDetailPicture(plain).tiles, other.tiles) << "another world keeps its picture";
    // The flag is global. Left set, it would give later tests the alternate image.
    InitBrmState();
}

TEST(PipwickDigits, HundredsTensOnes) {
    struct Case {
        s32 value;
        u8 digits[3];
    } cases[] = {{0, {0, 0, 0}}, {7, {0, 0, 7}}, {49, {0, 4, 9}}, {250, {2, 5, 0}}, {1000, {9, 9, 9}}, {-3, {0, 0, 0}}};
    // The value is held between 0 and 999 before it is split, so 1000 gives 9, 9, 9 and -3 gives
    // 0, 0, 0. The hundreds come first: 250 gives 2, 5, 0.
    for (const Case& c : cases) {
        u8 out[3];
        SplitThreeDecimalDigits(c.value, out);
        EXPECT_EQ(memcmp(out, c.digits, 3), 0) << c.value;
    }
}

// The journal is driven through its real mode here. Enter stops at the root list with the fade
// over, tests move with Press and change pages with Open, and W() shows the mode's own work for
// the checks.
struct PipwickTest : DebugModesTest {
    void Enter(const std::vector<u32>& set, const std::vector<u32>& fresh = {}, bool dorran = false, bool art = false) {
        if (art) {
            SyntheticCart cart;
            PutPipwickArt(cart);
            cart.LoadIntoRom();
        }
        Boot(nullptr);
        ResetGameState();
        ClearJournal();
        Unlock(set, fresh);
        // Set before the switch, because the mode chooses its root entry from this flag when it
        // starts.
        if (dorran) gGameState.flags |= GAME_FLAG_DORRAN;
        SwitchTo(&gModePipwick);
        // Waits for the list at most 80 frames, so a journal that never opens fails the check
        // below instead of hanging.
        for (int i = 0; i < 80 && W().state != PIPWICK_STATE_LIST; i++) Frame();
        ASSERT_EQ(W().state, PIPWICK_STATE_LIST);
        Settle();
    }
    // Fetched again on each call, so it stays right after a Boot or a mode switch.
    PipwickWork& W() { return *GetPipwickWork(); }
    // Presses `key` and lets the 5-frame fade that follows run out.
    void Open(u16 key) {
        Press({key});
        Settle();
    }
    // Eight frames cover the 5-frame fade with three to spare, so the next key is not pressed
    // while the page is still changing.
    void Settle() { Run(8); }
    // The text a row shows, as the number of its characters.
    int RowChars(int row) { return W().textSlotCounts[row]; }
};

TEST_F(PipwickTest, RootRowsShowStatesAndLockedNames) {
    Enter({2}, {0});
    EXPECT_EQ(W().entry, 0);
    EXPECT_TRUE(W().flags & PIPWICK_FLAG_SHOW_MESSAGE);
    EXPECT_EQ(W().rowStates[0], PIPWICK_ENTRY_STATE_NEW);
    EXPECT_EQ(W().rowStates[1], PIPWICK_ENTRY_STATE_HIDDEN);
    // The length of the real name, 10 with its space, shows through the marks although the name
    // itself does not.
    EXPECT_EQ(RowChars(1), int(strlen("CARD INDEX"))) << "one mark per character";
    // A hidden menu row does not open.
    SoundRecorder sounds;
    Open(DPAD_DOWN);
    Open(A_BUTTON);
    EXPECT_EQ(W().entry, 0);
    EXPECT_EQ(W().state, PIPWICK_STATE_LIST);
    // Two keys but a single sound: the cursor's move and the refused A do not both play one.
    EXPECT_EQ(sounds.songs, std::vector<u16>{101});
}

TEST_F(PipwickTest, ListRowsScrollPastFourAndLockedItemsRefuseA) {
    // Flag 5 is left out on purpose, which locks the sixth chapter between unlocked ones.
    Enter({0, 1, 2, 3, 4, 6});
    Open(A_BUTTON);
    EXPECT_EQ(W().entry, 1);
    EXPECT_EQ(W().visibleRows, 4);
    Press(Times(DPAD_DOWN, 5));
    EXPECT_EQ(W().cursor, 5);
    // The first three steps move the cursor down the four visible rows. The other two scroll the
    // list, so its first row shows item 5 - 3 = 2, the third chapter.
    EXPECT_EQ(W().cursorRow, 3) << "the rows scroll on the last visible row";
    EXPECT_EQ(RowChars(3), int(strlen("Chapter 6"))) << "chapter 6 is flag 5, locked";
    EXPECT_EQ(RowChars(0), int(strlen("Chapter 3")));
    Open(A_BUTTON);
    EXPECT_EQ(W().state, PIPWICK_STATE_LIST) << "locked record";
    Press(Times(DPAD_UP, 3));
    EXPECT_EQ(W().cursor, 2);
    // Going up, the cursor first climbs the visible rows while the list stands still: 5 - 3 = 2 is
    // the item on the top row. Only the next step scrolls.
    EXPECT_EQ(W().cursorRow, 0);
    Press({DPAD_UP});
    EXPECT_EQ(W().cursorRow, 0) << "the rows scroll on the top row";
    EXPECT_EQ(W().cursor, 1);
}

TEST_F(PipwickTest, PagingWrapsOverUnlockedRecords) {
    // In the story list an item's number is also its flag, so the open records are items 2, 9 and
    // 14.
    Enter({2, 9, 14}, {9});
    Open(A_BUTTON);
    Press(Times(DPAD_DOWN, 2));
    Open(A_BUTTON);
    ASSERT_EQ(W().state, PIPWICK_STATE_DETAIL);
    struct Step {
        u16 key;
        s16 record, position;
    } steps[] = {{L_BUTTON, 14, 3}, {L_BUTTON, 9, 2}, {R_BUTTON, 14, 3}, {R_BUTTON, 2, 1}};
    // The first L wraps from record 2 back to 14, and the last R wraps from 14 on to 2. The locked
    // records between them are passed over.
    EXPECT_EQ(W().unlockedCount, 3);
    EXPECT_EQ(W().unlockedPosition, 0);
    for (const Step& s : steps) {
        Open(s.key);
        EXPECT_EQ(W().detailIndex, s.record) << "after key " << s.key;
        // unlockedPosition counts from 0 among the unlocked records only, while the table gives
        // the position from 1: record 14 is the third of three.
        EXPECT_EQ(W().unlockedPosition + 1, s.position) << "after key " << s.key;
    }
    EXPECT_FALSE(IsPipwickFlagNew(9)) << "a page seen loses its new mark";
    // B goes back to the list where its cursor was.
    Open(B_BUTTON);
    EXPECT_EQ(W().state, PIPWICK_STATE_LIST);
    EXPECT_EQ(W().entry, 1);
    EXPECT_EQ(W().cursor, 2);
    Open(B_BUTTON);
    // The root's row states are worked out again on the way back, so the mark lost on the page no
    // longer shows here.
    EXPECT_NE(W().rowStates[0], PIPWICK_ENTRY_STATE_NEW) << "no new mark left below the story row";
}

TEST_F(PipwickTest, OneUnlockedRecordDoesNotPage) {
    Enter({150});
    Open(DPAD_DOWN);
    Open(A_BUTTON);
    Press(Times(DPAD_DOWN, 2));
    Open(A_BUTTON);  // item cards
    ASSERT_EQ(W().entry, 6);
    Open(A_BUTTON);
    ASSERT_EQ(W().state, PIPWICK_STATE_DETAIL);
    // Starts once the page is open, so only L and R could add a sound. With one unlocked record
    // both do nothing and stay silent.
    SoundRecorder sounds;
    Open(L_BUTTON);
    Open(R_BUTTON);
    EXPECT_EQ(W().detailIndex, 0);
    EXPECT_EQ(W().unlockedCount, 1);
    EXPECT_TRUE(sounds.songs.empty());
}

TEST_F(PipwickTest, DetailLinesScrollEveryOtherFrame) {
    Enter({4});  // chapter 5: 4 % 6 + 2 = 6 lines
    Open(A_BUTTON);
    Press(Times(DPAD_DOWN, 4));
    Open(A_BUTTON);
    // On a detail page itemCount holds the number of text lines, not of list items.
    ASSERT_EQ(W().itemCount, 6);
    SoundRecorder sounds;
    for (int i = 0; i < 6; i++) Frame(DPAD_DOWN);  // held: one step, then the repeat delay
    Run(2);
    for (int i = 0; i < 3; i++) Press({DPAD_DOWN});
    // Four lines fit, so the last scroll position is 6 - 4 = 2. The held key gives one step and
    // the first press the other; the remaining two presses change nothing.
    EXPECT_EQ(W().cursor, 2) << "stops with 4 lines left";
    EXPECT_TRUE(W().flags & PIPWICK_FLAG_SCROLL_UP);
    EXPECT_FALSE(W().flags & PIPWICK_FLAG_SCROLL_DOWN);
    // One sound for each step that moved the text. The presses at the end add none.
    EXPECT_EQ(sounds.songs, (std::vector<u16>{121, 121}));
    Press({DPAD_UP, DPAD_UP, DPAD_UP});
    EXPECT_EQ(W().cursor, 0);
}

TEST_F(PipwickTest, EachEntryKeepsItsCursor) {
    Enter(Range(119, 249));
    Open(DPAD_DOWN);
    Open(A_BUTTON);  // card menu
    ASSERT_EQ(W().entry, 2);
    Press(Times(DPAD_DOWN, 4));
    Open(A_BUTTON);  // enemy cards
    ASSERT_EQ(W().entry, 8);
    Press(Times(DPAD_DOWN, 6));
    Open(B_BUTTON);
    EXPECT_EQ(W().entry, 2);
    EXPECT_EQ(W().cursor, 4);
    // The row is kept along with the cursor: item 4 was on the last of the four visible rows and
    // comes back there.
    EXPECT_EQ(W().cursorRow, 3);
    Open(A_BUTTON);
    EXPECT_EQ(W().cursor, 6) << "the enemy cards' own cursor";
    EXPECT_EQ(W().cursorRow, 3);
    Open(B_BUTTON);
    Open(B_BUTTON);
    EXPECT_EQ(W().entry, 0);
    EXPECT_EQ(W().cursor, 1);
}

TEST_F(PipwickTest, SecondStoryTree) {
    Enter({0, 243, 21, 237}, {}, true);
    EXPECT_EQ(W().entry, PIPWICK_DORRAN_ROOT);
    // The second story's root differs from the first story's, where this flag is set.
    EXPECT_FALSE(W().flags & PIPWICK_FLAG_SHOW_MESSAGE) << "no prompt or portrait";
    Open(A_BUTTON);
    EXPECT_EQ(W().entry, 15);
    EXPECT_EQ(W().itemCount, 6);
    Open(B_BUTTON);
    // B came back to the first row, so two steps reach the third, which opens menu 17.
    Press({DPAD_DOWN, DPAD_DOWN});
    Open(A_BUTTON);
    ASSERT_EQ(W().entry, 17);
    Open(A_BUTTON);
    ASSERT_EQ(W().entry, 18);
    Open(DPAD_DOWN);
    Open(A_BUTTON);
    ASSERT_EQ(W().state, PIPWICK_STATE_DETAIL);
    EXPECT_EQ(W().detailTable, 14);
    EXPECT_EQ(W().detailLayout, PIPWICK_DETAIL_LAYOUT_CHARACTER);
    EXPECT_EQ(W().unlockedCount, 2);
    // The page shows item 1 of two unlocked records, so next and previous both lead to item 0.
    EXPECT_EQ(W().nextDetail, 0);
    EXPECT_EQ(W().prevDetail, 0);
}

TEST_F(PipwickTest, WaysOut) {
    struct Case {
        const char* name;
        std::vector<u16> keys;
        u8 menuCursor;  // 255: straight to the field
    } cases[] = {
        {"B at the root", {B_BUTTON}, 3},
        {"START in a list", {A_BUTTON, START_BUTTON}, 255},
        {"START on a page", {A_BUTTON, A_BUTTON, START_BUTTON}, 255},
        {"B back up, then B", {A_BUTTON, B_BUTTON, B_BUTTON}, 3},
    };
    for (const Case& c : cases) {
        Enter({0});
        // Set after Enter, which resets the game state. A 3 that survives means the pause menu
        // opens again on the same item, and 255 means that the way out replaced it.
        gGameState.mapMenuCursor = 3;
        for (u16 k : c.keys) Open(k);
        // Long enough for the closing to finish and ask for the next mode.
        Run(80);
        ASSERT_EQ(requests.size(), 1u) << c.name;
        EXPECT_EQ(gGameState.mapMenuCursor, c.menuCursor) << c.name;
    }
}

TEST_F(PipwickTest, HandCursorPlaysItsAnimation) {
    Enter({0, 1}, {}, false, true);
    const u32* frames = GBA_PTR(const u32, AssetAddr(ASSET_PIPWICK_CURSOR_FRAMES));
    // The sets must be equal, so 24 frames have to show both of the first two frames of the table
    // and no others.
    EXPECT_EQ(FramesShown(24, DrawnWith(AssetAddr(ASSET_PIPWICK_SPRITE_TILES), 8)),
              (std::set<u32>{frames[0], frames[1]}))
        << "animation 2 of the cursor's set";
}

}  // namespace
