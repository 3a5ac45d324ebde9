// Reloads of the player side: the charged reload and its deal (last card
// first), the quick reload, the automatic reload and its hit points, the
// reload counts under the effects that change them, item restores, king
// reloads, the item cards' removal and cards picked up in battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "btl/btl_obj.h"
#include "btl/btl_work.h"
#include "btl_cards.h"
#include "btl_recorders.h"
#include "card/card_battle.h"
#include "card/card_request.h"
#include "card_rules.h"
#include "game_state.h"

namespace {

// True if the song number was recorded at least once; neither order nor repeats matter.
bool Played(const SoundRecorder& r, u16 song) {
    return std::find(r.songs.begin(), r.songs.end(), song) != r.songs.end();
}

// CardFight holds the battle and the player's side. Tests that fight several times end each fight
// in their loop, and TearDown calls End once more after the last.
struct CardReload : testing::Test {
    CardFight f;
    void TearDown() override { f.End(); }

    // Plays every card of the ring until the reload card is selected.
    void PlayAll() {
        // Both loops are bounded, so a ring that does not reach its reload card stops after 40
        // plays. The caller then has to check which card is selected, as the first test does.
        for (int i = 0; i < 40 && !IsKeldanReloadCardSelected(); i++) {
            f.Post(RequestKeldanCardUse);
            for (int j = 0; j < 30 && (gBtlWork->flags & BTL_FLAG_CARD_ACTIVE); j++) f.battle.Step();
            f.Settle();
        }
    }
    // The reload card's gauge is full, as its display reports it.
    void ChargeSelected() { sKeldanSelectedCard->flags |= CARD_DISP_FLAG_RELOAD_GAUGE | CARD_DISP_FLAG_RELOAD_DONE; }
};

TEST_F(CardReload, AChargedReloadDealsTheListLastCardFirst) {
    ASSERT_TRUE(f.Fight({0x0003, 0x0004, 0x0005}));
    PlayAll();
    ASSERT_TRUE(IsKeldanReloadCardSelected());
    // The reload card is counted among the cards left, so an emptied list stands at 1 and a full
    // list of three cards at 4.
    EXPECT_EQ(f.side->cardsLeft[0], 1);
    ChargeSelected();
    SoundRecorder sounds;
    std::vector<s32> dealt;
    // Any value but 0 serves here: it lets the check below see that starting the reload clears the
    // gauge.
    gCardBattleState->keldanReloadGauge = 9;
    f.battle.Step();
    EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_RELOAD_DEAL);
    EXPECT_EQ(f.side->reloadCounts[0], 1);
    EXPECT_EQ(gCardBattleState->keldanReloadCounter, 1);
    EXPECT_EQ(gCardBattleState->keldanReloadGauge, 0u);
    RequestKeldanNextCard();  // waits while the deal runs, then is dropped
    for (int i = 0; i < 100 && (gBtlWork->flags & BTL_FLAG_RELOAD_DEAL); i++) {
        // Samples the selection each frame of the deal and keeps only the changes, so the list
        // shows the order of the cards whatever number of frames each one stays.
        if (dealt.empty() || dealt.back() != f.Selected()) dealt.push_back(f.Selected());
        f.battle.Step();
    }
    EXPECT_EQ(sKeldanCardRequest, CARD_REQUEST_NONE);
    EXPECT_EQ(dealt, (std::vector<s32>{3, 2, 1, 0})) << "the reload card first, the first card last";
    EXPECT_TRUE(Played(sounds, 145));
    EXPECT_EQ(f.side->cardsLeft[0], 4);
    f.Settle();
    // The view has slot 0, the last one dealt, at place 1. Slot 1 follows at place 2, and the ring
    // wraps round to the reload card, slot 3, at place 0.
    RingView ring = ViewRing(f.side, 0);
    EXPECT_EQ(ring.at[1], 0);
    EXPECT_EQ(ring.at[2], 1);
    EXPECT_EQ(ring.at[0], 3);
    for (s16 i = 0; i < 3; i++) EXPECT_FALSE(f.Slot(i).used) << i;
    f.Post(RequestKeldanNextCard, 6);
    EXPECT_EQ(f.Selected(), 1) << "requests are handled again";
}

TEST_F(CardReload, ClosingTheCardsDuringADealClosesThem) {
    ASSERT_TRUE(f.Fight({0x0003, 0x0004, 0x0005}));
    PlayAll();
    ChargeSelected();
    // Three frames start the deal but do not finish it; the next line makes sure the close request
    // really meets a running deal.
    f.battle.Step(3);
    ASSERT_TRUE(gBtlWork->flags & BTL_FLAG_RELOAD_DEAL);
    f.Post(RequestCloseCards);
    EXPECT_EQ(gCardBattleState->cardsOpen, 0);
    EXPECT_TRUE(f.side->cardsClosed);
    EXPECT_EQ(sKeldanCardRequest, CARD_REQUEST_CLOSE_CARDS) << "the code stays in its slot";
}

// Unlike the charged reload above, a single step has to do it all: by its end the ring is full,
// slot 0 is selected, and neither a deal nor a pending reload remains.
TEST_F(CardReload, AQuickReloadRebuildsTheRingInTheSameFrame) {
    ASSERT_TRUE(f.Fight({0x0003, 0x0004, 0x0005}));
    PlayAll();
    gBtlWork->ucEffect = 9;
    // Started above 1 so that the reload's countdown, 3 to 2, can be told from the count being
    // cleared.
    gBtlWork->ucEffectCount = 3;
    ChargeSelected();
    f.battle.Step();
    EXPECT_FALSE(gBtlWork->flags & BTL_FLAG_RELOAD_DEAL);
    EXPECT_EQ(f.side->reloadPending[0], 0);
    EXPECT_EQ(f.side->reloadShown, 0) << "no RELOAD banner";
    EXPECT_EQ(f.Selected(), 0);
    EXPECT_EQ(f.side->cardsLeft[0], 4);
    EXPECT_EQ(f.side->reloadCounts[0], 1);
    EXPECT_EQ(gBtlWork->ucEffectCount, 2) << "counted down as at a reload";
}

// With no effect the count goes 1, 2 and then holds at 2; under effects 25 and 10 it stays 0
// through all three reloads.
TEST_F(CardReload, ReloadCountsUnderTheEffectsThatChangeThem) {
    struct Case {
        s32 effect;
        std::vector<s16> counts;  // after each of three reloads
    };
    for (const Case& c : {Case{0, {1, 2, 2}}, Case{25, {0, 0, 0}}, Case{10, {0, 0, 0}}}) {
        SCOPED_TRACE(c.effect);
        ASSERT_TRUE(f.Fight({0x0003, 0x0004}));
        gBtlWork->ucEffect = c.effect;
        std::vector<s16> counts;
        for (int i = 0; i < 3; i++) {
            // No card is played beforehand. ChargeSelected puts its flags on whichever display is
            // selected, and that is enough to start a reload with cards still in the list.
            ChargeSelected();
            f.battle.Step();
            // Read in the frame the reload starts, before the deal runs, since the count changes
            // at the start and not at the end.
            counts.push_back(f.side->reloadCounts[0]);
            f.FinishDeal();
        }
        EXPECT_EQ(counts, c.counts);
        f.End();
    }
}

TEST_F(CardReload, AnEmptySelectionReloadsForTwoHitPoints) {
    struct Case {
        s16 hp, after;
    };
    // The rows stand on both sides of the limit: 10 pays 2 and becomes 8, 4 still pays and becomes
    // 2, while 3 pays nothing and the reload happens all the same.
    for (const Case& c : {Case{10, 8}, Case{4, 2}, Case{3, 3}}) {
        SCOPED_TRACE(c.hp);
        ASSERT_TRUE(f.Fight({0x0003, 0x0004, 0x0005}));
        gBtlWork->actor->hp = c.hp;
        ShowKeldanNoCard(f.side, 0);  // the ring shows no card while cards are left
        // The reload starts once the no-card display has settled.
        for (int i = 0; i < 30 && !(gBtlWork->flags & BTL_FLAG_RELOAD_DEAL); i++) f.battle.Step();
        EXPECT_EQ(gBtlWork->actor->hp, c.after);
        EXPECT_EQ(f.side->reloadCounts[0], 1);
        f.FinishDeal();
        // Once the deal is over the selected display must hold a real card again, or the empty
        // selection could start another reload.
        EXPECT_FALSE(sKeldanSelectedCard->flags & CARD_DISP_FLAG_NO_CARD);
        f.End();
    }
}

TEST_F(CardReload, ItemRequestsRestoreChosenKindsAndRedeal) {
    // Slots: 0 attack used, 1 premium attack removed, 2 magic used, 3 magic removed, 4 item
    // removed; an enemy card for list 3.
    const std::vector<u16> deck = {0x0003, 0x8004, 0x00B4, 0x00B5, 0x0183, 0x01C2};
    struct Case {
        std::string name;
        void (*request)();
        std::vector<bool> available;  // slots 0-4 afterwards
        bool gaugeReset;
        // Starts the request from another list, to show that the restore brings the side back to
        // the main list.
        bool fromListThree = false;
    };
    const Case cases[] = {
        {"potion", RequestKeldanPotion, {1, 0, 0, 0, 0}, false},
        {"hi-potion", RequestKeldanHiPotion, {1, 1, 0, 0, 0}, false},
        {"mega potion", RequestKeldanMegaPotion, {1, 1, 0, 0, 0}, true},
        {"ether", RequestKeldanEther, {0, 0, 1, 0, 0}, false},
        {"mega ether", RequestKeldanMegaEther, {0, 0, 1, 1, 0}, true},
        {"elixir", RequestKeldanElixir, {1, 1, 1, 1, 0}, false},
        {"grandtonic", RequestKeldanGrandtonic, {1, 1, 1, 1, 0}, true},
        {"potion from list 3", RequestKeldanPotion, {1, 0, 0, 0, 0}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(f.Fight(deck));
        if (c.fromListThree) f.Post(RequestSwitchKeldanCardList, 2);
        // Used and removed are separate marks. A potion clears only the used attack in slot 0,
        // while a hi-potion also brings back the removed one in slot 1; slots 2 and 3 test the
        // same split for magic.
        f.Slot(0).used = f.Slot(2).used = 1;
        f.Slot(1).removed = f.Slot(3).removed = f.Slot(4).removed = 1;
        // Both start above 0, so a row that leaves them alone (2 and 5) differs from one that
        // resets them (0 and 0).
        f.side->reloadCounts[0] = 2;
        gCardBattleState->keldanReloadGauge = 5;
        f.Post(c.request);
        // Slot 4, the removed item card, is expected to stay unavailable in every row, including
        // those that restore both attacks and magic.
        for (s16 i = 0; i < 5; i++) EXPECT_EQ(IsCardSlotAvailable(&f.Slot(i)), c.available[i]) << "slot " << i;
        EXPECT_EQ(f.side->listIndex, CARD_LIST_MAIN);
        // Adds one for the reload card: a potion leaves 1 + 1 = 2, an elixir 4 + 1 = 5.
        s16 available = s16(std::count(c.available.begin(), c.available.end(), true) + 1);
        EXPECT_EQ(f.side->cardsLeft[0], available) << "the reload card counted";
        EXPECT_EQ(f.side->reloadCounts[0], c.gaugeReset ? 0 : 2);
        EXPECT_EQ(gCardBattleState->keldanReloadGauge, c.gaugeReset ? 0u : 5u);
        ASSERT_NE(sKeldanSelectedCard, nullptr);
        // The restore changes which slots are available, so the display that remains selected must
        // refer to one of them.
        EXPECT_TRUE(IsCardSlotAvailable(sKeldanSelectedCard->args.slot));
        f.End();
    }
}

TEST_F(CardReload, KingReloadsDealAtOnce) {
    for (void (*king)() : {RequestKeldanKingReload0, RequestKeldanKingReload1, RequestKeldanKingReload2}) {
        ASSERT_TRUE(f.Fight({0x0003, 0x0004, 0x0005, 0x01C2}));
        // Spends slot 0 first, so its return after the deal proves that the king reload restored
        // it.
        f.Post(RequestKeldanCardUse);
        f.Post(RequestSwitchKeldanCardList, 2);
        SoundRecorder sounds;
        f.Post(king);
        EXPECT_TRUE(Played(sounds, 202));
        EXPECT_TRUE(Played(sounds, 145)) << "the deal starts in the same frame";
        EXPECT_EQ(f.side->listIndex, CARD_LIST_MAIN);
        EXPECT_EQ(f.side->dealtCount, 1);
        f.FinishDeal();
        // Three main cards and the reload card; 0x01C2 belongs to the enemy list and is not
        // counted here.
        EXPECT_EQ(f.side->cardsLeft[0], 4);
        EXPECT_FALSE(f.Slot(0).used);
        f.End();
    }
}

// Runs the same deck with both values of the Dorran setting. The deal happens either way; the
// setting decides whether the item card in slot 1 stays out afterwards.
TEST_F(CardReload, ItemCardsRemovedForGoodOnlyInTheFirstStory) {
    for (bool dorran : {false, true}) {
        SCOPED_TRACE(dorran);
        ASSERT_TRUE(f.Fight({0x0003, 0x0183, 0x0004}, 0, GameStateBuilder().Dorran(dorran)));
        f.side->reloadCounts[0] = 2;
        f.Post(RequestKeldanRemoveItemCards);
        EXPECT_EQ(f.side->reloadCounts[0], 0);
        EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_RELOAD_DEAL);
        f.FinishDeal();
        EXPECT_EQ(f.Slot(1).removed, !dorran);
        EXPECT_EQ(f.Slot(1).restoreOnReload, !dorran);
        // Two attacks and the reload card make 3; with the item card back in the ring it is 4.
        EXPECT_EQ(f.side->cardsLeft[0], dorran ? 4 : 3);
        f.End();
    }
}

TEST_F(CardReload, PickedUpCardsJoinTheList) {
    ASSERT_TRUE(f.Fight({0x0003, 0x0004, 0x0005}));
    s16 n = f.side->slotCounts[0];
    // Three deck cards and 15 further slots. Slot 3 holds the reload card, and the places of the
    // picked-up cards below are counted back from this total of 18.
    ASSERT_EQ(n, 3 + 15);
    gCardBattleState->pickedFriendCardId = 0x00F5;
    f.battle.Step();
    // With n = 18 this is slot 4, just behind the reload card. The second friend card goes to n -
    // 13 = 5 and the gimmick card to n - 5 = 13, so the two kinds fill separate ranges.
    EXPECT_EQ(f.Slot(n - 14).cardId, 0x00F5u);
    EXPECT_TRUE(IsCardSlotAvailable(&f.Slot(n - 14)));
    // The field goes to 950 once the card has been taken in, so the same pick-up is not added
    // again on the next frame.
    EXPECT_EQ(gCardBattleState->pickedFriendCardId, 950u);
    EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_TUTORIAL_CARD_USED);
    EXPECT_EQ(f.side->cardsLeft[0], 5);
    EXPECT_EQ(f.Selected(), 0) << "the ring is rebuilt where it was";
    gCardBattleState->pickedFriendCardId = 0x0101;
    f.battle.Step();
    EXPECT_EQ(f.Slot(n - 13).cardId, 0x0101u) << "the second friend card goes after the first";
    EXPECT_EQ(gCardBattleState->addedFriendCards[0], 2);
    // Every gimmick card that can drop joins as a gimmick card.
    gCardBattleState->pickedGimmickCardId = 657;
    f.battle.Step();
    EXPECT_EQ(f.Slot(n - 5).cardId, 657u);
    EXPECT_EQ(gCardBattleState->pickedGimmickCardId, 950u);
    // The gimmick card does not raise the friend count, which decides where the next friend card
    // goes.
    EXPECT_EQ(gCardBattleState->addedFriendCards[0], 2);
    // Four at the start, two friend cards and one gimmick card.
    EXPECT_EQ(f.side->cardsLeft[0], 7);
}

}  // namespace
