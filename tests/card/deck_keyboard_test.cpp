// The deck-name keyboard through the main loop: its navigation table, the
// page change, the 8-character limit and END storing 18 bytes.
#include "deck_fixture.h"

namespace {

// The keyboard is reached by real keys through the deck's command menu, and then most checks place
// the cursor directly with At, send one key and compare the result with Expect. That makes a check
// independent of the route to its key. Typed characters gather in the work record's nameBuffer,
// and the deck's name changes when A is pressed on END.
struct DeckKeyboardTest : DeckFixture {
    // Returns a bool so that the caller can assert on it, since ASSERT macros need a void
    // function. Rename is the second command, hence one down between the two A presses.
    bool OpenKeyboard() {
        Give(0, {ATTACK_V1});
        if (!Open()) return false;
        Press(A_BUTTON);
        Press(DPAD_DOWN);
        Press(A_BUTTON);  // rename
        return RunUntil(UpdateDeckMenuKeyboard);
    }
    // Sets onEndKey along with the position, because the code under test keeps it as separate
    // state. END is at column 14 of the last row: (14, 7) sets it on page 2, while on page 3 it
    // takes (14, 6).
    void At(s16 col, s16 row, u8 page = 2) {
        W()->keyCol = col;
        W()->keyRow = row;
        W()->keyboardPage = page;
        W()->onEndKey = (col == 14 && row == (page == 3 ? 6 : 7));
    }
    void Expect(s16 col, s16 row) {
        EXPECT_EQ(W()->keyCol, col);
        EXPECT_EQ(W()->keyRow, row);
    }
};

TEST_F(DeckKeyboardTest, NavigationFollowsTheKeyRows) {
    ASSERT_TRUE(OpenKeyboard());
    struct Case {
        const char* name;
        u8 page;
        s16 col, row;
        u16 key;
        s16 toCol, toRow;
        bool end;
    } cases[] = {
        {"right wraps in a row", 2, 14, 0, DPAD_RIGHT, 0, 0, false},
        {"right past row 1's last key", 2, 10, 1, DPAD_RIGHT, 0, 1, false},
        {"left from column 0", 2, 0, 2, DPAD_LEFT, 14, 2, false},
        {"last row: right past its last key", 2, 9, 7, DPAD_RIGHT, 14, 7, true},
        {"last row: left from column 0", 2, 0, 7, DPAD_LEFT, 14, 7, true},
        {"left from END", 2, 14, 7, DPAD_LEFT, 9, 7, false},
        {"right from END", 2, 14, 7, DPAD_RIGHT, 0, 7, false},
        {"up skips a short row", 2, 12, 2, DPAD_UP, 12, 0, false},
        {"down skips a short row", 2, 12, 0, DPAD_DOWN, 12, 2, false},
        {"down into the last row past its keys", 2, 12, 6, DPAD_DOWN, 14, 7, true},
        {"down from the last row", 2, 3, 7, DPAD_DOWN, 3, 0, false},
        {"symbols: left from END", 3, 14, 6, DPAD_LEFT, 1, 6, false},
        {"symbols: up skips the short row 4", 3, 5, 5, DPAD_UP, 5, 3, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        At(k.col, k.row, k.page);
        Press(k.key);
        Expect(k.toCol, k.toRow);
        EXPECT_EQ(W()->onEndKey, k.end);
    }
    // The default page argument also returns to page 2 after the symbol cases left page 3 set.
    At(4, 0);
    Press(DPAD_UP);
    EXPECT_TRUE(In(UpdateDeckMenuKeyboardPageTabs)) << "up from row 0: the page tabs";
    Press(DPAD_DOWN);
    EXPECT_TRUE(In(UpdateDeckMenuKeyboard));
}

TEST_F(DeckKeyboardTest, PageChangeKeepsEndAndClampsTheColumn) {
    ASSERT_TRUE(OpenKeyboard());
    At(14, 7);
    Press(R_BUTTON);
    EXPECT_EQ(W()->keyboardPage, 3);
    Expect(14, 6);
    EXPECT_EQ(W()->onEndKey, 1);
    Press(L_BUTTON);
    Expect(14, 7);
    EXPECT_EQ(W()->onEndKey, 1);
    // Row 7 of page 2 has keys up to column 9, so column 12 is pulled back to 9. The next check
    // does the same through a real page change: row 1 reaches column 8 on page 2 but ends at 5 on
    // page 3.
    At(12, 7);
    ClampKeyboardCursorToPage(W(), 2);
    Expect(9, 7);
    At(8, 1);
    Press(R_BUTTON);
    Expect(5, 1);
}

TEST_F(DeckKeyboardTest, NinthCharacterIsRefusedAndEndStoresEighteenBytes) {
    ASSERT_TRUE(OpenKeyboard());
    for (int i = 0; i < 2; i++) Press(B_BUTTON);  // "D1" erased
    EXPECT_EQ(W()->nameBuffer[0], 0);
    Press(B_BUTTON);  // empty: refused, nothing changes
    for (int i = 0; i < 8; i++) {
        At(s16(i), 0);
        Press(A_BUTTON);
    }
    EXPECT_EQ(memcmp(W()->nameBuffer, "ABCDEFGH", 9), 0);
    At(0, 2);
    Press(A_BUTTON);
    EXPECT_EQ(W()->nameBuffer[8], 0) << "the 9th character is refused";
    EXPECT_EQ(W()->onEndKey, 1) << "and the cursor jumps to END";
    Deck* d = GetDeck(0);
    // Filled with 0x55 so that a byte END fails to write shows up. The expected array is zero past
    // its eight letters, so the comparison covers the whole 20-byte field.
    memset(d->name, 0x55, DECK_NAME_SIZE);
    Press(A_BUTTON);
    const u8 stored[DECK_NAME_SIZE] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};
    EXPECT_EQ(memcmp(d->name, stored, DECK_NAME_SIZE), 0);
    ASSERT_TRUE(RunUntil(UpdateDeckMenuDeckSelect, 600)) << "the screen loads again";
    EXPECT_EQ(Cards().size(), 99u);
}

TEST_F(DeckKeyboardTest, ALongStoredNameKeepsItsFirst18Bytes) {
    Deck* d = GetDeck(0);
    ASSERT_TRUE(OpenKeyboard());
    EXPECT_EQ(memcmp(W()->nameBuffer, "D1", 3), 0);
    memset(W()->nameBuffer, 'Q', DECK_NAME_SIZE);  // a damaged, unterminated buffer
    W()->nameBuffer[DECK_NAME_KEPT] = 0;
    W()->nameBuffer[DECK_NAME_KEPT + 1] = 0;
    // The buffer now holds 18 Qs and two zeros, more than typing can produce. START jumps to END
    // without touching it, and A then stores it.
    Press(START_BUTTON);
    EXPECT_EQ(W()->onEndKey, 1);
    Press(A_BUTTON);
    for (int i = 0; i < DECK_NAME_KEPT; i++) EXPECT_EQ(d->name[i], 'Q');
    EXPECT_EQ(d->name[18], 0);
    EXPECT_EQ(d->name[19], 0);
}

}  // namespace
