// The deck editor through the main loop: the deck list and equipping, the
// grid with picking up, putting down and the gap toggle, the filters, the
// leave checks, clearing, and a deck read from a damaged save.
#include <algorithm>
#include <string>

#include "btl_recorders.h"
#include "deck_fixture.h"
#include "system_songs.h"

namespace {

// Cases run the real main loop: Give fills collection and decks, Open waits for the deck list, and
// Press feeds a key frame followed by a released one before the checks. Results are read in two
// places, the editor's work record for cursor, view and pop-up state, and the Deck itself for
// slots and counts. A move into another view may fade, so it is awaited with RunUntil before
// further keys are sent. Decks are numbered from 0 in code but from 1 in the notes.
struct DeckEditorTest : DeckFixture {};

TEST_F(DeckEditorTest, SelectEquipsTheShownDeckAndTheNoticeClearsItsFlag) {
    Give(0, {ATTACK_V1});
    Give(1, {ATTACK_V5});
    ASSERT_TRUE(Open());
    Press(DPAD_DOWN);
    EXPECT_EQ(W()->deckIndex, 1);
    EXPECT_EQ(GetActiveDeckIndex(), 0) << "moving through the list equips nothing";
    Press(SELECT_BUTTON);
    EXPECT_EQ(GetActiveDeckIndex(), 1);
    EXPECT_EQ(Popup(), &gTaskDescDeckEquip);
    EXPECT_EQ(W()->popupActive, 1);
    Press(A_BUTTON);
    EXPECT_EQ(W()->popupActive, 0) << "the notice closes on A and clears its flag";
    EXPECT_TRUE(In(UpdateDeckMenuDeckSelect));
}

TEST_F(DeckEditorTest, StartDuringTheEquipNoticeLeavesOnceItCloses) {
    Give(0, {ATTACK_V1});
    ASSERT_TRUE(Open());
    Press(SELECT_BUTTON);
    ASSERT_EQ(W()->popupActive, 1);
    // One START does two things here: it closes the notice and records the wish to leave in
    // exitRequested. The equipped deck holds an attack card within the 500 CP of SetUp, so the
    // leave check passes and the mode ends without another key.
    Press(START_BUTTON);
    EXPECT_EQ(W()->popupActive, 0);
    EXPECT_EQ(W()->exitRequested, 1);
    ASSERT_TRUE(RunUntilLeft());
}

TEST_F(DeckEditorTest, LeavingChecksTheEquippedDeckWhicheverIsShown) {
    struct Case {
        const char* name;
        s16 cp;
        bool attack;  // the equipped deck holds an attack card
        u16 key;
        const TaskDesc* refusal;  // null: leaves
    } cases[] = {
        {"start, fine", 500, true, START_BUTTON, nullptr},
        {"b, fine", 500, true, B_BUTTON, nullptr},
        {"start over cp", 5, true, START_BUTTON, &gTaskDescDeckErrorCp},
        {"b over cp", 5, true, B_BUTTON, &gTaskDescDeckErrorCp},
        {"start, no attack card", 500, false, START_BUTTON, &gTaskDescDeckErrorNoAttackCard},
        {"b, no attack card", 500, false, B_BUTTON, &gTaskDescDeckErrorNoAttackCard},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // gtest runs SetUp once per test, so it is repeated here by hand. It drops the mode the
        // previous case ended in, and it puts CP back to 500, so the case's own CP must be set
        // after it.
        SetUp();
        // ATTACK_V1 costs 10 CP, so the equipped deck is over a limit of 5 and well within 500.
        Give(0, {u16(k.attack ? ATTACK_V1 : MAGIC_V1)});
        Give(1, {ATTACK_V1});
        gGameState.progression.cp = k.cp;
        ASSERT_TRUE(Open());
        Press(DPAD_DOWN);  // show deck 2, which would pass
        // Made after the move to deck 2, so the beep count covers the leaving key and not the
        // move.
        SoundRecorder sounds;
        testing::internal::CaptureStderr();
        Press(k.key);
        const std::string log = testing::internal::GetCapturedStderr();
        const long beeps = std::count(sounds.songs.begin(), sounds.songs.end(), u16(SONG_SYS_BEEP));
        EXPECT_EQ(beeps, k.refusal ? 1 : 0);
        // The pop-ups' art is read where it lies, so no refusal is told in the log.
        EXPECT_EQ(log.find("deck: exit refused"), std::string::npos) << log;
        if (k.refusal) {
            EXPECT_EQ(Popup(), k.refusal);
            // Thirty idle frames give a wrongly started exit time to show up as a change of mode.
            Run(30);
            EXPECT_EQ(gCurrentMode, &gModeDeck) << "the screen stays";
            Press(A_BUTTON);
            EXPECT_EQ(W()->popupActive, 0);
        } else {
            ASSERT_TRUE(RunUntilLeft());
            EXPECT_EQ(gCurrentMode, &gModeMapFix);
        }
    }
}

TEST_F(DeckEditorTest, ThirdDeckEntersTheGridOnItsLastVisibleRow) {
    Give(0, {ATTACK_V1});
    ASSERT_TRUE(Open());
    // Row on which the cursor enters for decks 0, 1 and 2. Four rows are visible, so the last
    // visible one is row 3 and row 2 is passed over. The column is 2, the grid's right edge,
    // because the deck list lies to the right of the grid.
    const s16 rows[3] = {0, 1, 3};
    for (u8 d = 0; d < 3; d++) {
        SCOPED_TRACE(int(d));
        Press(DPAD_LEFT);
        ASSERT_TRUE(RunUntil(UpdateDeckMenuDeckGrid));
        EXPECT_EQ(W()->cursorCol, 2);
        EXPECT_EQ(W()->cursorRow, rows[d]);
        Press(B_BUTTON);
        ASSERT_TRUE(RunUntil(UpdateDeckMenuDeckSelect));
        Press(DPAD_DOWN);
    }
}

// Into the grid of deck 1 at (0, 0).
static void ToGridOrigin(DeckFixture* f) {
    // Entry from the list is at column 2, so two more lefts reach column 0; row 0 holds because
    // deck 1 is shown. A failed ASSERT returns from this helper alone, and the calling test goes
    // on.
    f->Press(DPAD_LEFT);
    ASSERT_TRUE(f->RunUntil(UpdateDeckMenuDeckGrid));
    f->Press(DPAD_LEFT);
    f->Press(DPAD_LEFT);
    ASSERT_EQ(f->W()->cursorCol, 0);
    ASSERT_EQ(f->W()->cursorRow, 0);
}

TEST_F(DeckEditorTest, PickingUpAndPuttingDownMovesCardsAndTogglesGaps) {
    Give(0, {ATTACK_V1, ATTACK_V5, MAGIC_V1});
    Deck* d = GetDeck(0);
    // Deck slots hold indexes into the collection, not card ids. Remembering the three values lets
    // the later checks follow single cards through the moves.
    const u16 a = d->cards[0], b = d->cards[1], c = d->cards[2];
    ASSERT_TRUE(Open());
    ToGridOrigin(this);

    // Onto another cell: the two slots change places.
    Press(A_BUTTON);
    EXPECT_EQ(W()->holding, 1);
    Press(DPAD_RIGHT);
    Press(A_BUTTON);
    EXPECT_EQ(W()->holding, 0);
    EXPECT_EQ(d->cards[0], b);
    EXPECT_EQ(d->cards[1], a);

    // Onto its own cell: a gap opens before the card and the cursor moves on.
    Press(A_BUTTON);
    Press(A_BUTTON);
    EXPECT_EQ(d->cards[1], DECK_SLOT_HOLE);
    EXPECT_EQ(d->cards[2], a);
    EXPECT_EQ(d->cards[3], c);
    EXPECT_EQ(W()->cursorCol, 2);
    EXPECT_EQ(d->cardCount, 3);

    // The gap picked up and put back on itself closes, emptying slot 98.
    Press(DPAD_LEFT);
    Press(A_BUTTON);
    Press(A_BUTTON);
    EXPECT_EQ(d->cards[1], a);
    EXPECT_EQ(d->cards[2], c);
    EXPECT_EQ(d->cards[98], DECK_SLOT_HOLE);

    // The cards follow their slots: the grid shows the deck in slot order.
    std::vector<DeckCard2Work*> cards = Cards();
    ASSERT_EQ(cards.size(), 99u);
    for (u16 i = 0; i < 3; i++) {
        EXPECT_EQ(cards[i]->args.slot.get(), &d->cards[i]);
        EXPECT_EQ(cards[i]->args.cardId, DeckSlotCardId(d->cards[i]));
    }
}

TEST_F(DeckEditorTest, PutDownWithoutAGapAfterTheCardIsRefused) {
    Give(0, {ATTACK_V1});
    Deck* d = GetDeck(0);
    // Starts at 1 because Give has already placed one card; 98 more fill the deck to 99. With no
    // hole left, opening a gap would have to push the last card out of the deck.
    for (u16 i = 1; i < DECK_CARD_CAPACITY; i++) AddCardToDeck(Collect({ATTACK_V1}), 0);
    ASSERT_EQ(d->cardCount, 99);
    Deck before = *d;
    ASSERT_TRUE(Open());
    ToGridOrigin(this);
    Press(A_BUTTON);
    Press(A_BUTTON);
    EXPECT_EQ(W()->holding, 1) << "refused: still holding";
    EXPECT_EQ(memcmp(d->cards, before.cards, sizeof d->cards), 0);
}

TEST_F(DeckEditorTest, UpAtTheTopOpensTheFilterButNotWhileHolding) {
    Give(0, {ATTACK_V1});
    ASSERT_TRUE(Open());
    ToGridOrigin(this);
    // A held card changes what two keys do: up on row 0 stays in the grid, and B ends the hold
    // instead of going back to the deck list.
    Press(A_BUTTON);
    Press(DPAD_UP);
    EXPECT_TRUE(In(UpdateDeckMenuDeckGrid));
    Press(B_BUTTON);  // drop
    Press(DPAD_UP);
    EXPECT_TRUE(In(UpdateDeckMenuDeckFilter));
    EXPECT_EQ(W()->view, DECK_MENU_VIEW_DECK_FILTER);
}

TEST_F(DeckEditorTest, FilterPacksItsCategoryOverManyRowsAndStillScrolls33Rows) {
    // 40 cards: attack and magic in turn, with holes between some.
    for (u16 i = 0; i < 40; i++) Give(0, {u16(i % 2 ? MAGIC_V1 : ATTACK_V1)});
    Deck* d = GetDeck(0);
    // Even slots hold attack cards, 20 of them, so removing slot 4 leaves the 19 expected below.
    // Filtered cards close up across the hole and the magic cards: the last, n = 18, sits at
    // column 0 of row 6.
    RemoveCardFromDeck(&d->cards[4], 0);  // an attack card leaves a hole
    ASSERT_TRUE(Open());
    ToGridOrigin(this);
    Press(DPAD_UP);
    ASSERT_TRUE(In(UpdateDeckMenuDeckFilter));
    Press(DPAD_RIGHT);  // filter 1: attack
    EXPECT_EQ(W()->categoryFilter, 1);
    std::vector<DeckCard2Work*> cards = Cards();
    ASSERT_EQ(cards.size(), 19u);
    for (u16 n = 0; n < cards.size(); n++) {
        EXPECT_EQ(cards[n]->args.col, n % 3);
        EXPECT_EQ(cards[n]->args.row, n / 3);
        EXPECT_EQ(GetCardDef(cards[n]->args.cardId)->category, CARD_CATEGORY_ATTACK);
    }
    Press(DPAD_DOWN);
    ASSERT_TRUE(RunUntil(UpdateDeckMenuDeckGrid));
    // More presses than the 33 rows, so the scroll must stop at its limit. Four rows are visible,
    // which leaves 33 - 4 = 29 scroll steps. A step is 84 * 256 / 29 = 741, 29 of them make 21489,
    // and that is 83 whole pixels, so the thumb ends at 123.
    for (int i = 0; i < 40; i++) Press(DPAD_DOWN);
    EXPECT_EQ(W()->scrollRowEnd, DECK_GRID_ROWS) << "empty rows past the last card scroll too";
    EXPECT_EQ(W()->thumbY >> 8, 40 + 84 * 256 / 29 * 29 / 256) << "8.8 steps of 84 / 29";
}

TEST_F(DeckEditorTest, CardSpritesHoldGraphicsOnlyOnVisibleRows) {
    for (u16 i = 0; i < 20; i++) Give(0, {ATTACK_V1});
    ASSERT_TRUE(Open());
    ToGridOrigin(this);
    // The sprite list is fetched again on each call, so the flag is the current one. Without a
    // filter the index equals the slot: 0 to 11 fill visible rows 0 to 3, 12 starts row 4, and 30
    // lies past the 20 cards.
    auto loaded = [&](u16 index) { return (Cards()[index]->flags & DECK_CARD2_FLAG_GFX_LOADED) != 0; };
    EXPECT_TRUE(loaded(0));
    EXPECT_TRUE(loaded(11));
    EXPECT_FALSE(loaded(12)) << "row 4 is off screen";
    EXPECT_FALSE(loaded(30)) << "empty slots never load";
    for (int i = 0; i < 4; i++) Press(DPAD_DOWN);  // to row 3, then one scroll
    EXPECT_EQ(W()->scrollRowEnd, 5);
    EXPECT_FALSE(loaded(0)) << "scrolled to row -1: released at once";
    EXPECT_TRUE(loaded(12));
    for (int i = 0; i < 4; i++) Press(DPAD_UP);
    EXPECT_TRUE(loaded(0)) << "loaded again after scrolling back";
}

TEST_F(DeckEditorTest, ClearEmptiesTheShownDeckAndKeepsItsCards) {
    Give(0, {ATTACK_V1});
    Give(1, {ATTACK_V1, MAGIC_V1});
    // Taken before clearing, since the deck slot is emptied and the collection entry could not be
    // found from it afterwards.
    u16 slot = GetDeck(1)->cards[0];
    ASSERT_TRUE(Open());
    Press(DPAD_DOWN);
    Press(A_BUTTON);  // commands
    ASSERT_EQ(W()->view, DECK_MENU_VIEW_COMMANDS);
    Press(DPAD_DOWN);
    Press(DPAD_DOWN);
    Press(A_BUTTON);  // clear
    EXPECT_EQ(Popup(), &gTaskDescDeckClear);
    EXPECT_EQ(W()->promptChoice, 1) << "opens on no";
    // The prompt opens on no, so left is needed to reach yes before A confirms.
    Press(DPAD_LEFT);
    Press(A_BUTTON);
    EXPECT_EQ(GetDeck(1)->cardCount, 0);
    EXPECT_EQ(GetDeck(1)->cpCost, 0);
    EXPECT_EQ(gCardCollection[slot] & CARD_FLAG_IN_DECK_2, 0);
    EXPECT_EQ(gCardCollection[slot] & CARD_INDEX_MASK, ATTACK_V1) << "the card stays in the collection";
    EXPECT_EQ(GetDeck(1)->name[0], 'D') << "the name is kept";
    EXPECT_EQ(W()->popupActive, 0);
}

TEST_F(DeckEditorTest, ADeckFromADamagedSaveIsShownAndEditedWithinBounds) {
    Give(0, {ATTACK_V1, MAGIC_V1});
    u16 shared = GetDeck(0)->cards[0];
    AddCardToDeck(shared, 1);  // one card in two decks
    Deck* d1 = GetDeck(1);
    // These writes go past AddCardToDeck, so cardCount stays at the 1 it counted. That is why
    // removing the single real card at slot 50 must bring it to 0.
    d1->cards[50] = d1->cards[0];  // a hole at 0, the card far on
    d1->cards[0] = DECK_SLOT_HOLE;
    d1->cards[60] = 998;                    // past the collection's capacity
    memset(d1->name, 'X', DECK_NAME_SIZE);  // 20 bytes, no terminator
    RepairLoadedDecks();
    EXPECT_EQ(d1->cards[60], DECK_SLOT_HOLE);
    EXPECT_EQ(d1->name[DECK_NAME_KEPT], 0);

    ASSERT_TRUE(Open());
    EXPECT_LE(W()->textSlotCount2, DECK_NAME_SLOTS);
    Press(DPAD_DOWN);
    ASSERT_EQ(W()->deckIndex, 1);
    Press(L_BUTTON);  // remove mode
    ASSERT_TRUE(RunUntil(UpdateDeckMenuRemoveGrid));
    for (int i = 0; i < 16; i++) Press(DPAD_DOWN);  // slot 50: row 16, column 2
    // Two rights complete the walk to slot 16 * 3 + 2 = 50. The remove grid keeps cards at their
    // own slots, so the holes before it are walked over.
    Press(DPAD_RIGHT);
    Press(DPAD_RIGHT);
    Press(A_BUTTON);
    EXPECT_EQ(d1->cards[50], DECK_SLOT_HOLE);
    EXPECT_EQ(d1->cardCount, 0);
    EXPECT_TRUE(gCardCollection[shared] & CARD_FLAG_IN_DECK_1) << "still in the first deck";
    EXPECT_FALSE(gCardCollection[shared] & CARD_FLAG_IN_DECK_2);
}

}  // namespace
