// The player card side in a running battle: its lists from the equipped deck,
// the ring turned by posted requests, list changes, opening and closing, and
// the queries once the side is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "btl/btl_work.h"
#include "btl_cards.h"
#include "btl_cart.h"
#include "btl_fixture.h"
#include "btl_recorders.h"
#include "card/card_battle.h"
#include "card/card_request.h"
#include "card/deck.h"
#include "game_state.h"
#include "heap.h"

namespace {

// An id is a catalog index with flag bits above it: 0x8015 is index 21 with the premium bit,
// 0x00B4 is 180 among the magic cards, and 0x01C2 and 0x01D0 are 450 and 464, which the lists
// treat as enemy cards.
constexpr u16 kAttack = 0x0003, kPremium = 0x8015, kMagic = 0x00B4, kEnemyA = 0x01C2, kEnemyB = 0x01D0;
// The enemy cards stand third and last, so the split into lists has to close the gap they leave:
// the other five must come out as slots 0 to 4 in deck order.
const std::vector<u16> kFiveAndTwo = {kAttack, 0x000C, kEnemyA, kPremium, 0x0020, kMagic, kEnemyB};

struct CardSide : testing::Test {
    BattleStepper battle;
    CardBattleWork* side = nullptr;

    // Runs the intro until the fight and the player side are up, and the
    // opened cards have settled.
    void Fight(const std::vector<u16>& deck, u32 battleId = 0, const GameStateBuilder& state = {}) {
        battle.withFades = true;
        battle.Begin(battleId, state);
        SetEquippedDeck(deck);  // the game state's reset gives the new-game decks
        for (int i = 0; i < 200 && gBtlWork->phase != BTL_PHASE_IDLE; i++) battle.Step();
        ASSERT_EQ(gBtlWork->phase, BTL_PHASE_IDLE);
        side = FindKeldanCardSide();
        ASSERT_NE(side, nullptr);
        battle.Step(2);
        // The selected display can still be null here, so the pointer is tested before its flags.
        // Waiting for the settled flag matters because a turn request is dropped while the
        // selected card is moving.
        for (int i = 0; i < 30 && !(sKeldanSelectedCard && (sKeldanSelectedCard->flags & CARD_DISP_FLAG_SETTLED)); i++)
            battle.Step();
        HoldArenaEnemyCards();  // only the player's cards come into play
    }
    // Runs enough frames by default for the side to read the code and for a turn, two frames plus
    // one to settle, to finish. Tests pass 1 to look at the state in the middle.
    void Post(void (*request)(), int frames = 6) {
        request();
        battle.Step(frames);
    }
    // Answers -2 when there is no display at all, a value apart from the -1 that ViewRing gives
    // for an empty place.
    s32 Selected() const { return sKeldanSelectedCard ? s32(sKeldanSelectedCard->args.index) : -2; }
    void TearDown() override {
        if (gBtlWork) battle.End();
    }
};

TEST_F(CardSide, ListsFromAFiveCardDeckWithTwoEnemyCards) {
    Fight(kFiveAndTwo);
    // List 0 has 20 slots: the five cards and 15 more, the first of which takes the reload card.
    // cardsLeft counts what can still be turned to, so it is 5 + 1 = 6.
    EXPECT_EQ(std::vector<s16>(side->slotCounts, side->slotCounts + 4), (std::vector<s16>{20, 0, 0, 2}));
    EXPECT_EQ(std::vector<s16>(side->cardsLeft, side->cardsLeft + 4), (std::vector<s16>{6, 0, 0, 2}));
    EXPECT_EQ(side->cursors[0], 0);
    EXPECT_EQ(side->cursors[3], 0);
    const CardSlot* main = side->slots[0];
    const u32 ids[] = {kAttack, 0x000C, kPremium, 0x0020, kMagic, CARD_ID_RELOAD};
    for (u16 i = 0; i < 6; i++) {
        EXPECT_EQ(main[i].cardId, ids[i]) << "slot " << i;
        EXPECT_EQ(main[i].index, i);
        EXPECT_TRUE(IsCardSlotAvailable(&main[i])) << "slot " << i;
    }
    for (u16 i = 6; i < 20; i++) {
        EXPECT_EQ(main[i].cardId, CARD_ID_NONE) << "slot " << i;
        EXPECT_FALSE(IsCardSlotAvailable(&main[i])) << "reserved slot " << i << " stays out of the ring";
    }
    EXPECT_EQ(side->slots[3][0].cardId, kEnemyA);
    EXPECT_EQ(side->slots[3][1].cardId, kEnemyB);
    // The first card in front, the next beside it, the reload card behind.
    RingView ring = ViewRing(side, 0);
    EXPECT_EQ(ring.at[1], 0);
    EXPECT_EQ(ring.at[2], 1);
    // Going back from slot 0 wraps to the last available slot, 5, and not to slot 19, because
    // reserved slots are left out.
    EXPECT_EQ(ring.at[0], 5);
    EXPECT_EQ(Selected(), 0);
    EXPECT_TRUE(sKeldanSelectedCard->flags & CARD_DISP_FLAG_OPEN);
    EXPECT_EQ(gCardBattleState->pickedFriendCardId, 950u);
    EXPECT_EQ(gCardBattleState->keldanStockName, STOCK_NONE);
}

TEST_F(CardSide, TheRingTurnsOnlyWhenTheSelectedCardHasSettled) {
    Fight(kFiveAndTwo);
    // One posted request, the frames it is given and the ring expected afterwards. Each row starts
    // where the one before it stopped, so rows cannot be moved or dropped alone.
    struct Step {
        void (*post)();
        int frames;
        s32 selected;
        s32 prev, next;
    };
    const Step steps[] =
        {
            {RequestKeldanNextCard, 6, 1, 0, 2},
            {RequestKeldanNextCard, 6, 2, 1, 3},
            {RequestKeldanPrevCard, 6, 1, 0, 2},
            {RequestKeldanPrevCard, 6, 0, 5, 1},
            {RequestKeldanPrevCard, 6, 5, 4, 0},  // the reload card comes round like any card
            {RequestKeldanNextCard, 1, 0, 5, 1},
            {RequestKeldanNextCard, 6, 0, 5, 1},  // dropped: the last turn is still moving
            {RequestKeldanNextCard, 6, 1, 0, 2},
        };
    int row = 0;
    for (const Step& s : steps) {
        Post(s.post, s.frames);
        RingView ring = ViewRing(side, 0);
        EXPECT_EQ(Selected(), s.selected) << "row " << row;
        EXPECT_EQ(ring.at[1], s.selected) << "row " << row;
        EXPECT_EQ(ring.at[0], s.prev) << "row " << row;
        EXPECT_EQ(ring.at[2], s.next) << "row " << row;
        // The one-frame row stops in mid-turn, where the angles are still moving and the leaving
        // card may still be listed, so the resting values are checked after the longer rows only.
        if (s.frames > 4) {
            EXPECT_EQ(sKeldanSelectedCard->ringAngle, 0) << "row " << row;
            EXPECT_EQ(sKeldanSelectedCard->ringAngleTarget, 0) << "row " << row;
            EXPECT_EQ(sKeldanSelectedCard->priority, 50) << "row " << row;
            EXPECT_EQ(ring.at[3], -1) << "row " << row << ": the card turned to the back has left";
        }
        row++;
    }
}

TEST_F(CardSide, OnlyTheLastOfTwoPostsInAFrameIsHandled) {
    Fight(kFiveAndTwo);
    // Both functions write the same request variable, so the second post replaces the first. From
    // slot 0, handling both would end on 0 and handling the first alone on 1; 5 proves that the
    // last one won.
    RequestKeldanNextCard();
    RequestKeldanPrevCard();
    battle.Step(6);
    EXPECT_EQ(Selected(), 5);
    EXPECT_EQ(sKeldanCardRequest, CARD_REQUEST_NONE);
}

TEST_F(CardSide, TwoCardsSwapAndOneCardStays) {
    Fight({kAttack, kEnemyA});  // one card and the reload card
    EXPECT_EQ(side->cardsLeft[0], 2);
    RingView ring = ViewRing(side, 0);
    // With two cards the other one takes the previous place only, since its single display cannot
    // stand on both sides.
    EXPECT_EQ(ring.at[1], 0);
    EXPECT_EQ(ring.at[0], 1);
    EXPECT_EQ(ring.at[2], -1);
    Post(RequestKeldanNextCard);
    ring = ViewRing(side, 0);
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(ring.at[1], 1);
    EXPECT_EQ(ring.at[0], 0);
    Post(RequestKeldanPrevCard);
    EXPECT_EQ(Selected(), 0);
    // With a single card left nothing turns.
    side->cardsLeft[0] = 1;
    // Only the count was lowered; both slots are as they were. So it is cardsLeft, not the number
    // of filled slots, that stops the turn.
    Post(RequestKeldanNextCard);
    EXPECT_EQ(Selected(), 0);
}

TEST_F(CardSide, ADeckWithoutEnemyCardsShowsNoCardOnListThree) {
    Fight({kAttack, 0x000C, 0x0020});
    EXPECT_EQ(side->slotCounts[3], 1);
    EXPECT_EQ(side->slots[3][0].cardId, u32(CARD_NO_ENEMY_CARD));
    EXPECT_EQ(side->cursors[3], -1);
    Post(RequestKeldanNextCard);  // turn to slot 1 so the cursor has something to keep
    Post(RequestSwitchKeldanCardList);
    EXPECT_EQ(side->listIndex, CARD_LIST_ENEMY);
    EXPECT_EQ(GetKeldanCardListIndex(), CARD_LIST_ENEMY);
    ASSERT_NE(sKeldanSelectedCard, nullptr);
    // An empty list shows a no-card display, so the selected pointer is set and emptiness has to
    // be asked for separately.
    EXPECT_TRUE(IsKeldanSelectionEmpty());
    EXPECT_EQ(ViewRing(side, 0).at[1], -1) << "list 0's displays are gone";
    Post(RequestKeldanNextCard);
    Post(RequestKeldanPrevCard);
    EXPECT_TRUE(IsKeldanSelectionEmpty());
    Post(RequestSwitchKeldanCardList);
    EXPECT_EQ(side->listIndex, CARD_LIST_MAIN);
    EXPECT_EQ(Selected(), 1) << "list 0 comes back where it was left";
    EXPECT_FALSE(IsKeldanSelectionEmpty());
}

TEST_F(CardSide, AListWaitingForItsReloadKeepsItsCardWhileAnotherIsShown) {
    Fight(kFiveAndTwo);
    Post(RequestSwitchKeldanCardList);
    ASSERT_EQ(side->listIndex, CARD_LIST_ENEMY);
    CardDisplayWork* kept = sKeldanSelectedCard;
    ASSERT_NE(kept, nullptr);
    // Called between frames, so that no reload deal starts meanwhile.
    side->reloadPending[CARD_LIST_ENEMY] = 1;
    // The mark decides what becomes of the outgoing card: with a reload pending for its list, it
    // stays in selectedCards and merely swings aside, while sKeldanSelectedCard moves on to list
    // 0.
    SwitchKeldanCardList(side);
    EXPECT_EQ(side->listIndex, CARD_LIST_MAIN);
    EXPECT_EQ(side->selectedCards[CARD_LIST_ENEMY].get(), kept);
    EXPECT_FALSE(kept->flags & CARD_DISP_FLAG_SELECTED);
    EXPECT_EQ(kept->swingAngleTarget, 0x6000);
    EXPECT_EQ(kept->command, CARD_DISP_COMMAND_NONE) << "not sent away";
    battle.Step(6);
    EXPECT_EQ(Selected(), 0);
    SwitchKeldanCardList(side);
    EXPECT_EQ(sKeldanSelectedCard, kept) << "the same display comes back";
    EXPECT_TRUE(kept->flags & CARD_DISP_FLAG_SELECTED);
    EXPECT_EQ(kept->swingAngleTarget, 8192);
    side->reloadPending[CARD_LIST_ENEMY] = 0;
}

TEST_F(CardSide, CyclingVisitsTheListsInItsOrder) {
    Fight(kFiveAndTwo);
    const u8 order[] = {2, 3, 1, 0};
    for (u8 list : order) {
        Post(RequestCycleKeldanCardList, 14);
        EXPECT_EQ(side->listIndex, list);
        EXPECT_EQ(gCardBattleState->keldanListIndex, list);
        ASSERT_NE(sKeldanSelectedCard, nullptr);
        EXPECT_EQ(bool(IsKeldanSelectionEmpty()), list == 1 || list == 2) << "list " << int(list);
    }
    EXPECT_EQ(Selected(), 0);
}

TEST_F(CardSide, ClosedCardsHandleNothingMoreAndKeepTheEffectInForce) {
    Fight(kFiveAndTwo);
    // Closing clears the card battle's own copy of the effect and leaves the one in BtlWork in
    // force. Both start at 12 so that the difference shows.
    gCardBattleState->keldanUcEffect = 12;
    gBtlWork->ucEffect = 12;
    Post(RequestCloseCards, 1);
    EXPECT_TRUE(side->cardsClosed);
    EXPECT_FALSE(gCardBattleState->cardsOpen);
    EXPECT_EQ(gCardBattleState->keldanUcEffect, 0);
    EXPECT_EQ(gBtlWork->ucEffect, 12);
    EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_CARD_PLAY_ENDED);
    EXPECT_FALSE(sKeldanSelectedCard->flags & CARD_DISP_FLAG_OPEN);
    EXPECT_EQ(sKeldanCardRequest, CARD_REQUEST_CLOSE_CARDS) << "the code stays in its slot";
    Post(RequestKeldanNextCard);
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(sKeldanCardRequest, CARD_REQUEST_NEXT_CARD) << "a closed side reads no request";
}

TEST_F(CardSide, UnknownCodesAndTheItemSlotAreConsumed) {
    Fight(kFiveAndTwo);
    for (u32 code : {8u, 14u, 50u, 99u}) {
        // Both variables are written directly, with different values (8 goes with 108), so that
        // one frame has to clear each of them.
        sKeldanCardRequest = code;
        sKeldanCardReloadRequest = code + 100;
        battle.Step();
        EXPECT_EQ(sKeldanCardRequest, 0u) << code;
        EXPECT_EQ(sKeldanCardReloadRequest, 0u) << code;
        EXPECT_EQ(Selected(), 0) << code;
    }
}

TEST_F(CardSide, AnAutoCycleTurnsBackwardForItsFramesAndReadsNoRequest) {
    Fight(kFiveAndTwo);
    // One frame lets the side take up the cycle. The turn request posted next then has to wait in
    // the variable.
    Post(RequestKeldanAutoCycle60, 1);
    RequestKeldanNextCard();
    SoundRecorder sounds;
    battle.Step(60);
    EXPECT_EQ(sKeldanCardRequest, CARD_REQUEST_NEXT_CARD) << "kept while the cycle runs";
    // A turn of 2 frames, settled on the frame after, taken as soon as the
    // side sees it settled: one every 3 frames.
    EXPECT_EQ(std::count(sounds.songs.begin(), sounds.songs.end(), CARD_SOUND_TURN), 20);
    battle.Step();
    EXPECT_EQ(sKeldanCardRequest, CARD_REQUEST_NONE) << "read again after 60 frames";
}

TEST_F(CardSide, UsingACardPlaysItAndTurnsTheNextOneIn) {
    Fight(kFiveAndTwo);
    Post(RequestKeldanCardUse, 1);
    EXPECT_EQ(side->cardsLeft[0], 5);
    // The used mark takes slot 0 out of the ring while slot numbers stay the same: afterwards 1 is
    // in front, 2 follows, and going back reaches the reload card in 5.
    EXPECT_TRUE(side->slots[0][0].used);
    EXPECT_EQ(gBtlWork->phase, BTL_PHASE_CARD_PLAY);
    EXPECT_EQ(Selected(), 1);
    battle.Step(60);  // the actor's swing of the played card
    EXPECT_EQ(gBtlWork->phase, BTL_PHASE_IDLE);
    RingView ring = ViewRing(side, 0);
    EXPECT_EQ(ring.at[1], 1);
    EXPECT_EQ(ring.at[2], 2);
    EXPECT_EQ(ring.at[0], 5);
}

TEST_F(CardSide, TheReloadCardReloadsAtOnceOnlyInTheSecondStory) {
    for (bool dorran : {false, true}) {
        Fight(kFiveAndTwo, 0, GameStateBuilder().Dorran(dorran));
        Post(RequestKeldanPrevCard);
        ASSERT_TRUE(IsKeldanReloadCardSelected());
        Post(RequestKeldanCardUse);
        // The reload starts without charging; the list is dealt again, ending on its first card.
        for (int i = 0; i < 120 && (gBtlWork->flags & BTL_FLAG_RELOAD_DEAL); i++) battle.Step();
        EXPECT_EQ(Selected(), dorran ? 0 : 5) << dorran;
        EXPECT_EQ(gBtlWork->phase, BTL_PHASE_IDLE) << "no card was played";
        battle.End();
    }
}

TEST_F(CardSide, TheTutorialDeckComesFromTheCartridge) {
    // The equipped deck is empty, so the ids below can only have come from the tutorial table. It
    // gives four cards, the second id twice; with the reload card five are left.
    Fight({}, 178);
    EXPECT_EQ(side->slotCounts[0], 4 + 15);
    EXPECT_EQ(side->cardsLeft[0], 5);
    const u32 ids[] = {kBattleCartTutorialIds[0], kBattleCartTutorialIds[1], kBattleCartTutorialIds[2],
                       kBattleCartTutorialIds[1], CARD_ID_RELOAD};
    for (u16 i = 0; i < 5; i++) EXPECT_EQ(side->slots[0][i].cardId, ids[i]) << i;
    EXPECT_EQ(side->cursors[3], -1);
    EXPECT_EQ(side->slots[3][0].cardId, u32(CARD_NO_ENEMY_CARD));
}

TEST_F(CardSide, BadDeckEntriesNeverReachTheLists) {
    // A hole, an id past the catalog and an empty mark among three good cards.
    battle.withFades = true;
    // Fight is not used because the deck has to be spoiled between SetEquippedDeck and the frames
    // that build the lists from it.
    battle.Begin(0);
    SetEquippedDeck({kAttack, 0x0BAD, kEnemyA, CARD_ID_EMPTY_SLOT, 0x000C});
    // Deck entries are collection slot numbers, not card ids. 0xFFFF lies far beyond the
    // collection's 999 slots.
    GetActiveDeck()->cards[5] = 0xFFFF;
    GetActiveDeck()->cards[6] = 998;  // a collection slot holding the empty mark
    for (int i = 0; i < 200 && gBtlWork->phase != BTL_PHASE_IDLE; i++) battle.Step();
    side = FindKeldanCardSide();
    ASSERT_NE(side, nullptr);
    // Of the seven entries only kAttack and 0x000C reach list 0, and they move up to slots 0 and
    // 1; kEnemyA is the one entry of list 3.
    EXPECT_EQ(side->slotCounts[0], 2 + 15);
    EXPECT_EQ(side->slots[0][0].cardId, kAttack);
    EXPECT_EQ(side->slots[0][1].cardId, 0x000Cu);
    EXPECT_EQ(side->slotCounts[3], 1);
}

TEST_F(CardSide, EveryQueryAnswersItsNoStateValueAfterTheSideIsGone) {
    Fight(kFiveAndTwo);
    battle.End();
    EXPECT_EQ(EwramGetFreeTotal(), battle.ewramBaseline) << "lists, state and displays are freed";
    EXPECT_EQ(gCardBattleState, nullptr);
    EXPECT_EQ(sKeldanSelectedCard, nullptr);
    struct Query {
        const char* name;
        u32 (*ask)();
        u32 expected;
    };
    // Answers without a state differ and callers cannot test for one common value: the Keldan list
    // index gives 255 where the Dorran one gives 0, moves give 145, and both CanUse queries give
    // 1. The u32 casts bring the different return types to one function pointer type.
    const Query queries[] = {
        {"IsKeldanReloadCardSelected", [] { return u32(IsKeldanReloadCardSelected()); }, 0},
        {"IsDorranReloadCardSelected", [] { return u32(IsDorranReloadCardSelected()); }, 0},
        {"IsKeldanSelectionEmpty", [] { return IsKeldanSelectionEmpty(); }, 0},
        {"IsDorranSelectionEmpty", [] { return IsDorranSelectionEmpty(); }, 0},
        {"GetKeldanCardListIndex", [] { return u32(GetKeldanCardListIndex()); }, 255},
        {"GetDorranCardListIndex", [] { return u32(GetDorranCardListIndex()); }, 0},
        {"GetKeldanStockCount", [] { return u32(GetKeldanStockCount()); }, 0},
        {"GetDorranStockCount", [] { return u32(GetDorranStockCount()); }, 0},
        {"GetDorranCardsLeft", [] { return u32(GetDorranCardsLeft()); }, 0},
        {"GetActiveCardValue", [] { return u32(GetActiveCardValue()); }, 0},
        {"GetDorranSelectedCardValue", [] { return u32(GetDorranSelectedCardValue()); }, 255},
        {"GetDorranSelectedMove", [] { return GetDorranSelectedMove(); }, 145},
        {"GetDorranSelectedCardMoveRaw", [] { return GetDorranSelectedCardMoveRaw(); }, 145},
        {"CanUseKeldanSelectedCard", [] { return u32(CanUseKeldanSelectedCard()); }, 1},
        {"CanUseDorranSelectedCard", [] { return u32(CanUseDorranSelectedCard()); }, 1},
        {"GetCardBattleAlwaysZero", [] { return u32(GetCardBattleAlwaysZero()); }, 0},
    };
    for (const Query& q : queries) EXPECT_EQ(q.ask(), q.expected) << q.name;
    SetKeldanReloadCharging();  // no state: nothing to write
    SetDorranReloadCharging();
}

}  // namespace
