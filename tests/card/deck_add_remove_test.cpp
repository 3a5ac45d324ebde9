// Add, remove and delete mode through the main loop: the kind list and its
// order, adding by value until a kind is used up, the full deck, removing the
// last attack card, and deleting with the last-attack-card rule.
#include "deck_fixture.h"
#include "frame_wait.h"

namespace {

// The helpers drive the real menu by key presses and return false when a screen is not reached, so
// tests wrap them in ASSERT_TRUE.
struct DeckModesTest : DeckFixture {
    bool OpenAdd() {
        if (!Open()) return false;
        Press(R_BUTTON);
        // Either screen counts as opened: the grid is waited for first, then the tabs. A test that
        // needs the grid itself has to check for it.
        if (!RunUntil(UpdateDeckMenuAddGrid) && !RunUntil(UpdateDeckMenuCollectionFilter)) return false;
        // The grid's first frames ignore input.
        RunFramesWhile([&] { return In(UpdateDeckMenuAddGrid) && W()->step > 0; }, [&] { Frame(); }, 60,
                       "in the add grid's first frames");
        return true;
    }
    // A opens the deck's own menu, where delete is five entries down. As with add mode, the tabs
    // are accepted in place of the grid.
    bool OpenDelete() {
        if (!Open()) return false;
        Press(A_BUTTON);
        for (int i = 0; i < 5; i++) Press(DPAD_DOWN);
        Press(A_BUTTON);
        return RunUntil(UpdateDeckMenuDeleteGrid) || RunUntil(UpdateDeckMenuCollectionFilter);
    }
    // Reads the menu's own list, which is held only while a mode that uses it is open; after
    // leaving add mode the pointer is null.
    std::vector<u16> ListedKinds() {
        std::vector<u16> v;
        for (u16 i = 0; i < W()->entryCount; i++) v.push_back(W()->entries.get()[i].kind);
        return v;
    }
};

TEST_F(DeckModesTest, AddListOrdersKindsAndLeavesOutWhatIsNotOffered) {
    Give(0, {ATTACK_V1});  // in the shown deck: not offered
    Collect({ITEM_V1, u16(MAGIC_V1 | CARD_FLAG_PREMIUM), MAGIC_V1, u16(ATTACK_V5 | CARD_FLAG_PREMIUM), ATTACK_G1_V1,
             ENEMY_450, u16(ITEM_V1 | CARD_FLAG_PREMIUM), u16(ENEMY_450 | CARD_FLAG_PREMIUM), 660});
    // Collect returns the card's slot in the collection, which is what puts it into the second
    // deck (index 1).
    u16 inDeck2 = Collect({ATTACK_V5});
    AddCardToDeck(inDeck2, 1);  // in another deck: offered
    ASSERT_TRUE(OpenAdd());
    // Plain attack, premium attack, magic, premium magic, the rest; kind 17
    // (catalog 660), premium items and premium enemy cards are left out.
    const std::vector<u16> order = {0, 1, 143, 18, 161, 32, 47};
    // The cards were collected out of order, so this order is the menu's own. A premium kind is
    // its plain kind plus 143: 0 gives 143 and 18 gives 161.
    EXPECT_EQ(ListedKinds(), order);
    const CardKindEntry& attack = W()->entries.get()[0];
    EXPECT_EQ(attack.count, 1) << "the shown deck's own card is not offered";
    EXPECT_EQ(attack.valueCounts[5], 1);
    EXPECT_EQ(W()->entries.get()[6].valueCounts[0], 1) << "enemy cards sit under value 0";
    EXPECT_EQ(Cards().size(), order.size());
    // The four are the premium card, the G1 card, catalog 660 and the value-5 card in the other
    // deck. The shown deck's own card is not among them.
    EXPECT_EQ(W()->collectionCategoryCounts[CARD_CATEGORY_ATTACK], 4) << "kind 17 is counted, not listed";
}

// Opens the grid by hand, because OpenAdd would wait out the very frames this test measures.
TEST_F(DeckModesTest, AddGridIgnoresInputForItsFirstFrames) {
    Collect({ATTACK_V1, ATTACK_G1_V1});
    ASSERT_TRUE(Open());
    Press(R_BUTTON, 0);
    RunFramesWhile([&] { return !In(UpdateDeckMenuAddGrid); }, [&] { Frame(); }, 400, "short of the add grid");
    int ignored = 0;
    // Each round holds right for one frame and releases it for one, so every round is a new press.
    // The count includes the press that finally moves the cursor, and the cap of 20 ends the loop
    // if none does.
    while (W()->cursorCol == 0 && ignored < 20) {
        Frame(DPAD_RIGHT);
        Frame();
        ignored++;
    }
    EXPECT_GE(ignored, 3);
    EXPECT_EQ(W()->cursorCol, 1);
}

// Kind 0 has two cards of value 1 and one of value 5. The card already in the deck is of another
// kind, so it does not affect the list.
TEST_F(DeckModesTest, AddingTakesValuesUntilTheKindIsUsedUp) {
    Give(0, {ATTACK_G1_V1});
    Collect({ATTACK_V1, ATTACK_V1, ATTACK_V5, MAGIC_V1});
    ASSERT_TRUE(OpenAdd());
    ASSERT_EQ(ListedKinds(), (std::vector<u16>{0, 18}));
    Press(A_BUTTON);  // kind 0: the value cursor rests on value 1
    ASSERT_TRUE(In(UpdateDeckMenuAddValueSelect));
    // The value under the cursor is column x 5 + row, so value 5 is the top of the second column.
    EXPECT_EQ(W()->cursorCol * 5 + W()->cursorRow, 1);
    Deck* d = GetDeck(0);
    u16 cost = d->cpCost;
    Press(A_BUTTON);
    EXPECT_EQ(d->cardCount, 2);
    EXPECT_EQ(d->cpCost, cost + GetCardCpCost(ATTACK_V1));
    Press(A_BUTTON);
    EXPECT_EQ(d->cardCount, 3);
    EXPECT_EQ(W()->cursorCol * 5 + W()->cursorRow, 5) << "value 1 used up: on to value 5";
    EXPECT_EQ(Cards().size(), 2u) << "the kind stays while values remain";
    Press(A_BUTTON);
    EXPECT_EQ(d->cardCount, 4);
    EXPECT_TRUE(In(UpdateDeckMenuAddGrid)) << "the kind is used up";
    ASSERT_EQ(ListedKinds(), (std::vector<u16>{18}));
    std::vector<DeckCard2Work*> cards = Cards();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0]->args.col, 0) << "the following kind moves up a cell";
    EXPECT_EQ(cards[0]->args.cardId, GetCardIdForKindEntry(18));
    // Counts the flags in the collection as a check on the deck's own count: the first card plus
    // the three added make 4.
    u16 inDeck = 0;
    for (u16 i = 0; i < gCardCount; i++)
        if (gCardCollection[i] & CARD_FLAG_IN_DECK_1) inDeck++;
    EXPECT_EQ(inDeck, 4);
}

TEST_F(DeckModesTest, AFullDeckRefusesTheCardWithTheDeckFullNotice) {
    for (int i = 0; i < 99; i++) Give(0, {ATTACK_V1});
    Collect({MAGIC_V1});
    ASSERT_TRUE(OpenAdd());
    Press(A_BUTTON);
    ASSERT_TRUE(In(UpdateDeckMenuAddValueSelect));
    Press(A_BUTTON);
    EXPECT_EQ(Popup(), &gTaskDescDeckErrorDeckFull);
    EXPECT_EQ(GetDeck(0)->cardCount, 99);
    EXPECT_TRUE(In(UpdateDeckMenuAddValueSelect)) << "the selector stays open";
    Press(B_BUTTON);
    EXPECT_EQ(W()->popupActive, 0);
}

// One A opens the selector and 98 more bring the deck from 1 to 99. With 99 copies collected one
// is still left, so the last press is refused by the full deck and not by a used-up kind.
TEST_F(DeckModesTest, FillingADeckTo99ByKeys) {
    Give(0, {ATTACK_V1});
    for (int i = 0; i < 99; i++) Collect({ATTACK_G1_V1});
    ASSERT_TRUE(OpenAdd());
    Press(A_BUTTON);
    for (int i = 0; i < 98; i++) Press(A_BUTTON);
    EXPECT_EQ(GetDeck(0)->cardCount, 99);
    Press(A_BUTTON);
    EXPECT_EQ(Popup(), &gTaskDescDeckErrorDeckFull);
}

// The CP limit is tested on leaving, not on adding: the deck may stand at 24 against 15 while it
// is edited, and START then raises the pop-up and keeps the screen open.
TEST_F(DeckModesTest, AddingPastTheCpLimitIsAllowedButLeavingIsNot) {
    Give(0, {ATTACK_V1});
    Collect({ATTACK_V5});
    gGameState.progression.cp = 15;
    ASSERT_TRUE(OpenAdd());
    Press(A_BUTTON);
    Press(A_BUTTON);
    EXPECT_EQ(GetDeck(0)->cpCost, 24);
    Press(START_BUTTON);
    EXPECT_EQ(Popup(), &gTaskDescDeckErrorCp);
    Run(20);
    EXPECT_EQ(gCurrentMode, &gModeDeck);
}

// Removing is not held to the attack-card rule; both ways of leaving are, START from the grid and
// B from the deck list.
TEST_F(DeckModesTest, TheLastAttackCardCanBeRemovedButTheScreenNotLeft) {
    Give(0, {ATTACK_V1, MAGIC_V1});
    ASSERT_TRUE(Open());
    Press(L_BUTTON);
    ASSERT_TRUE(RunUntil(UpdateDeckMenuRemoveGrid));
    Press(A_BUTTON);
    EXPECT_EQ(GetDeck(0)->cardCount, 1);
    EXPECT_EQ(CountDeckCardsOfCategory(CARD_CATEGORY_ATTACK, 0), 0);
    Press(DPAD_RIGHT);
    Press(DPAD_RIGHT);
    Press(A_BUTTON);  // an empty slot: refused
    EXPECT_EQ(GetDeck(0)->cardCount, 1);
    Press(START_BUTTON);
    EXPECT_EQ(Popup(), &gTaskDescDeckErrorNoAttackCard);
    // The pop-up has to be closed first, so that the B after it acts on the grid.
    Press(A_BUTTON);
    Press(B_BUTTON);  // back to the list, then B leaves the screen
    ASSERT_TRUE(RunUntil(UpdateDeckMenuDeckSelect));
    Press(B_BUTTON);
    EXPECT_EQ(Popup(), &gTaskDescDeckErrorNoAttackCard);
}

TEST_F(DeckModesTest, DeleteRefusesTheCollectionsLastAttackCard) {
    struct Case {
        const char* name;
        bool secondAttackInDeck;  // a second attack card exists, in a deck
        bool deleted;
    } cases[] = {
        {"only attack card", false, false},
        {"another attack card in a deck", true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The rows share one test body, so the fixture is set up again to keep a row from starting
        // with the cards of the one before.
        SetUp();
        Give(0, {MAGIC_V1});
        // An attack card in a deck is not offered for deletion, yet it counts as a remaining one
        // and so allows the other to be deleted.
        if (k.secondAttackInDeck) Give(0, {ATTACK_G1_V1});
        u16 slot = Collect({ATTACK_V1});
        ASSERT_TRUE(OpenDelete());
        ASSERT_TRUE(In(UpdateDeckMenuDeleteGrid));
        Press(A_BUTTON);
        ASSERT_TRUE(In(UpdateDeckMenuDeleteValueSelect));
        Press(A_BUTTON);
        if (!k.deleted) {
            EXPECT_EQ(Popup(), &gTaskDescDeckErrorLastAttackCard);
            Press(A_BUTTON);
            Press(A_BUTTON);  // ignored for 8 frames after the pop-up
            EXPECT_EQ(Popup(), nullptr);
            EXPECT_EQ(gCardCollection[slot], ATTACK_V1);
            continue;
        }
        ASSERT_EQ(Popup(), &gTaskDescDeckYesNo);
        EXPECT_EQ(W()->promptChoice, 1) << "opens on no";
        Press(DPAD_LEFT);
        Press(A_BUTTON);
        EXPECT_EQ(gCardCollection[slot], CARD_ID_EMPTY_SLOT);
        EXPECT_EQ(gCardCount, CARD_COLLECTION_START_COUNT);
        EXPECT_TRUE(In(UpdateDeckMenuCollectionFilter)) << "the last kind gone: back to the tabs";
    }
}

// Unlike add mode, delete mode leaves out a card that is in any deck, here the second. A boss kind
// is handled differently: it stays in the list and the totals but gets no card on the grid.
TEST_F(DeckModesTest, DeleteOffersNoDeckCardsAndNoBossKinds) {
    Give(1, {ATTACK_V1});
    u16 boss = 0;
    // Finds the first catalog entry in this range whose kind is 78 or higher; the ASSERT below
    // stops the test if there is none.
    for (u16 i = 450; i < 655; i++)
        if (gCardDefs[i].kind >= 78) {
            boss = i;
            break;
        }
    ASSERT_NE(boss, 0);
    Collect({MAGIC_V1, boss});
    ASSERT_TRUE(OpenDelete());
    std::vector<DeckCard2Work*> cards = Cards();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0]->args.cardId, GetCardIdForKindEntry(18));
    EXPECT_EQ(W()->entryCount, 2) << "the boss kind stays in the list";
    EXPECT_EQ(W()->collectionCategoryCounts[CARD_CATEGORY_ENEMY], 1) << "and counts in the totals";
    EXPECT_EQ(W()->collectionCategoryCounts[CARD_CATEGORY_ATTACK], 0);
}

TEST_F(DeckModesTest, TheKindListIsFreedOnEveryWayOut) {
    Give(0, {ATTACK_V1});
    Collect({ATTACK_V5, MAGIC_V1});
    ASSERT_TRUE(Open());
    // Taken with the deck screen open but before the list exists, so the final comparison shows
    // whether both visits to add mode gave their memory back.
    u32 before = EwramGetFreeTotal();
    Press(R_BUTTON);
    ASSERT_TRUE(RunUntil(UpdateDeckMenuAddGrid));
    Run(6);
    EXPECT_NE(W()->entries.get(), nullptr);
    Press(L_BUTTON);  // to remove mode
    ASSERT_TRUE(RunUntil(UpdateDeckMenuRemoveGrid));
    EXPECT_EQ(W()->entries.get(), nullptr);
    Press(R_BUTTON);
    ASSERT_TRUE(RunUntil(UpdateDeckMenuAddGrid));
    Run(6);
    Press(B_BUTTON);
    ASSERT_TRUE(RunUntil(UpdateDeckMenuDeckSelect));
    EXPECT_EQ(W()->entries.get(), nullptr);
    Run(2);
    EXPECT_EQ(EwramGetFreeTotal(), before);
}

}  // namespace
