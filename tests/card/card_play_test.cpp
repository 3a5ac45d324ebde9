// Playing cards of the player side: breaks, ties and spent cards against the
// other side's play, the value rules and protections of enemy-card effects,
// removals of played cards, enemy and gimmick cards, the effects they grant,
// and dark points.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "btl/btl_work.h"
#include "btl_recorders.h"
#include "card/card_battle.h"
#include "card/card_play.h"
#include "card/card_request.h"
#include "card_rules.h"
#include "game_state.h"
#include "random.h"

namespace {

// Looks for the song anywhere in what the recorder has heard, whatever the order or the number of
// times. A recorder hears only what plays during its lifetime, so the tests create it just before
// the request they check.
bool Played(const SoundRecorder& r, u16 song) {
    return std::find(r.songs.begin(), r.songs.end(), song) != r.songs.end();
}

// TearDown ends the fight even when a failed ASSERT leaves a test early. Tests that loop over
// fights also call End themselves, so End must bear being called twice in a row and without any
// fight.
struct CardPlay : testing::Test {
    CardFight f;
    void TearDown() override { f.End(); }
};

// BREAK puts the player's card in play instead of the other side's, TIE removes both, and SPENT
// uses up the player's card while the other side's play goes on.
enum Outcome { BREAK, TIE, SPENT };

TEST_F(CardPlay, BreakTieAndSpentAgainstThePlayInForce) {
    struct Case {
        std::string name;
        // Used unchanged as the deck entry, so value 7 is card 0x0007.
        u8 value;         // the played card (attack, kind 0)
        TestCard active;  // the other side's card in play
        s32 effect = 0;   // the player's effect in force
        u32 battle = 0;   // 157: a humanoid battle
        // A row that sets this also needs battle 157, because the effect is written into
        // gDorranBtlWork, which must exist.
        s32 opponentEffect = 0;
        bool opponentStock = false;
        Outcome outcome = BREAK;
        // The size of the gap without a sign, taken after the effects: 0 breaking 7 gives 7, and a
        // 5 raised to 6 against 5 gives 1. Spent rows leave it unchecked.
        s8 difference = 0;
        s16 valueAfter = 0;  // the value in play after a break or tie
    };
    const TestCard item = Item(33, 4), friendCard = Friend(41, 4);
    TestCard cure = Spell(21, 1);
    cure.move = 22;
    const Case cases[] = {
        {"0 against 0 ties", 0, Weapon(1, 0), 0, 0, 0, false, TIE, 0, 0},
        {"7 against 7 ties", 7, Weapon(1, 7), 0, 0, 0, false, TIE, 0, 7},
        {"0 breaks 7", 0, Weapon(1, 7), 0, 0, 0, false, BREAK, 7, 0},
        {"9 breaks 1 by 8", 9, Weapon(1, 1), 0, 0, 0, false, BREAK, 8, 9},
        {"9 breaks 0 by 9", 9, Weapon(1, 0), 0, 0, 0, false, BREAK, 9, 9},
        {"5 against 7 is spent", 5, Weapon(1, 7), 0, 0, 0, false, SPENT, 0, 7},
        {"effect 21: a 1 becomes 0 and breaks", 1, Weapon(1, 7), 21, 0, 0, false, BREAK, 7, 0},
        {"effect 1: a 9 stays 9 and ties", 9, Weapon(1, 9), 1, 0, 0, false, TIE, 0, 9},
        {"effect 1: a 5 breaks 5 as 6", 5, Weapon(1, 5), 1, 0, 0, false, BREAK, 1, 6},
        {"effect 2 guards an attack card", 9, Weapon(1, 1), 0, 157, 2, false, SPENT, 0, 1},
        {"effect 2 does not guard a stock", 9, Weapon(1, 1), 0, 157, 2, true, BREAK, 8, 9},
        {"effect 29 guards an item", 9, item, 0, 157, 29, false, SPENT, 0, 4},
        {"effect 29 does not guard a friend", 9, friendCard, 0, 157, 29, false, BREAK, 5, 9},
        {"effect 20 guards the first cure", 9, cure, 0, 157, 20, false, SPENT, 0, 1},
        {"effect 48 lowers the breaking card", 9, Weapon(1, 4), 0, 157, 48, false, BREAK, 5, 5},
        {"effect 48 on a tie leaves 0", 4, Weapon(1, 4), 0, 157, 48, false, TIE, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second card keeps the player's list from running out, so that the play does not set
        // off a reload.
        ASSERT_TRUE(f.Fight({u16(c.value), 0x0013}, c.battle));
        gBtlWork->ucEffect = c.effect;
        if (c.opponentEffect) {
            ASSERT_NE(gDorranBtlWork, nullptr);
            gDorranBtlWork->ucEffect = c.opponentEffect;
            // Starts at 3 so that a use shows as 2, while a guard that costs nothing leaves 3.
            gDorranBtlWork->ucEffectCount = 3;
        }
        CardDisplayWork* active = f.OpponentPlays(c.active);
        gCardBattleState->dorranStockActive = c.opponentStock;
        // Taken before the request, since playing a card can move the selection on to another one.
        CardDisplayWork* played = sKeldanSelectedCard;
        // Created after the other side has played, so the sounds of that play cannot be mistaken
        // for the result.
        SoundRecorder sounds;
        f.Post(RequestKeldanCardUse);
        // A tie breaks the other side's card just as a win does; only a spent card leaves it
        // whole.
        EXPECT_EQ(bool(active->flags & CARD_DISP_FLAG_BROKEN), c.outcome != SPENT);
        EXPECT_EQ(Played(sounds, 531), c.outcome == BREAK);
        EXPECT_EQ(Played(sounds, 204), c.outcome == TIE);
        // Under effect 48 the player's card loses 4 in both rows: the 9 that breaks a 4 stays in
        // play as 5, and the 4 that ties ends at 0. The break difference is still 9 - 4 = 5, so it
        // is taken before the lowering.
        EXPECT_EQ(gCardBattleState->activeValue, c.valueAfter);
        // The player is marked as owner after a tie as well, although nothing is left in play
        // then.
        EXPECT_EQ(gBtlWork->keldanOwnsPlay, c.outcome == SPENT ? 0 : 1);
        EXPECT_TRUE(f.Slot(0).used) << "the card is spent whatever happens";
        // The reload card counts too: two cards and the reload card make 3, and one play leaves 2.
        EXPECT_EQ(f.side->cardsLeft[0], 2);
        if (c.outcome != SPENT) {
            EXPECT_EQ(gBtlWork->breakDifference, c.difference);
        }
        if (c.outcome == BREAK) {
            EXPECT_TRUE(played->flags & CARD_DISP_FLAG_IN_PLAY);
            EXPECT_EQ(gBtlWork->phase, BTL_PHASE_CARD_PLAY) << "the break starts the player's play";
        } else {
            // A tie leaves nothing in play; a spent card leaves the other side's play.
            EXPECT_EQ(bool(gBtlWork->flags & BTL_FLAG_CARD_ACTIVE), c.outcome == SPENT);
        }
        // Only effect 48 uses up a count here, and only when its card was broken or tied. The
        // guards of effects 2, 20 and 29 stay at 3 even when they have just stopped a card.
        bool counted = c.opponentEffect == 48 && c.outcome != SPENT;
        if (c.opponentEffect) {
            EXPECT_EQ(gDorranBtlWork->ucEffectCount, counted ? 2 : 3);
        }
        f.End();
    }
}

// With no card of the other side in play, the value rules show on their own. Effect 1 adds one up
// to 9 (8 becomes 9, 9 stays 9) and effect 21 takes one off down to 0 (3 becomes 2, 0 stays 0).
TEST_F(CardPlay, ACardEnteringPlayTakesItsValueUnderTheEffects) {
    struct Case {
        u8 value;
        s32 effect;
        u8 inPlay;
        // Set whenever such an effect applies, even if the limit leaves the number as it was, as
        // with 9 under effect 1.
        bool modified;
    };
    for (const Case& c :
         {Case{4, 0, 4, false}, Case{8, 1, 9, true}, Case{9, 1, 9, true}, Case{0, 21, 0, true}, Case{3, 21, 2, true}}) {
        SCOPED_TRACE(testing::Message() << "value " << int(c.value) << " effect " << c.effect);
        ASSERT_TRUE(f.Fight({u16(c.value), 0x0013}));
        gBtlWork->ucEffect = c.effect;
        CardDisplayWork* p = sKeldanSelectedCard;
        f.Post(RequestKeldanCardUse);
        EXPECT_EQ(gCardBattleState->activeValue, c.inPlay);
        // The value is written to the displayed card as well as to the battle state, and the two
        // must agree.
        EXPECT_EQ(p->value, c.inPlay);
        EXPECT_EQ(p->valueModified, c.modified);
        EXPECT_EQ(gCardBattleState->activeCards[0].get(), p);
        EXPECT_EQ(gBtlWork->phase, BTL_PHASE_CARD_PLAY);
        f.End();
    }
}

// Used and removed are separate marks: every card played here becomes used, but only some are
// removed too. Comparing the rows, the top bit of an entry makes it premium, and a premium attack
// card is removed only if another attack card remains in the deck.
TEST_F(CardPlay, PlayedCardsLeaveTheListWhenTheyAreItemsFriendsOrPremium) {
    struct Case {
        std::string name;
        std::vector<u16> deck;  // the first card is played
        bool removed;
    };
    const Case cases[] = {
        {"an attack card stays", {0x0003, 0x0013}, false},
        {"a premium card with another attack card goes", {0x8003, 0x0013}, true},
        {"the last premium attack card stays", {0x8003, 0x00B4}, false},
        {"a friend card goes", {0x00F3, 0x0013}, true},
        {"an item card used in play goes", {0x0182, 0x0013}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(f.Fight(c.deck));
        f.Post(RequestKeldanCardUse);
        EXPECT_EQ(f.Slot(0).removed, c.removed);
        EXPECT_TRUE(f.Slot(0).used);
        f.End();
    }
}

TEST_F(CardPlay, EffectsAtEachPlay) {
    // Effect 40: the last card played leaves only the reload card, which reloads at once.
    ASSERT_TRUE(f.Fight({0x0003}));
    gBtlWork->ucEffect = 40;
    {
        SoundRecorder sounds;
        f.Post(RequestKeldanCardUse);
        EXPECT_TRUE(Played(sounds, 202));
        EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_RELOAD_DEAL);
    }
    // The reload is only under way after the play; the deal has to run to its end before the slot
    // can be checked as unused.
    f.FinishDeal();
    EXPECT_FALSE(f.Slot(0).used) << "the card came back";
    // The returned card and the reload card.
    EXPECT_EQ(f.side->cardsLeft[0], 2);
    f.End();

    // Effect 50 is counted down by each play; effect 37 draws a new effect.
    ASSERT_TRUE(f.Fight({0x0003, 0x0004, 0x0005}));
    gBtlWork->ucEffect = 50;
    gBtlWork->ucEffectCount = 5;
    f.Post(RequestKeldanCardUse);
    EXPECT_EQ(gBtlWork->ucEffectCount, 4);
    f.End();

    ASSERT_TRUE(f.Fight({0x0003, 0x0004, 0x0005}));
    // A fixed seed makes the draw repeatable. The checks below still accept any effect that can be
    // drawn, so they do not depend on which one the seed gives.
    SeedRandom(7);
    gBtlWork->ucEffect = 37;
    f.Post(RequestKeldanCardUse);
    u16 drawn = gCardBattleState->keldanUcEffect;
    EXPECT_TRUE(drawn >= 1 && drawn <= 53 && drawn != 22 && drawn != 32 && drawn != 33 && drawn != 37 && drawn != 45 &&
                drawn != 52)
        << drawn;
    // keldanUcEffect keeps the drawn number, but a drawn 41 leaves nothing in force, because this
    // is not a duel and dispel has no effect there.
    EXPECT_EQ(gBtlWork->ucEffect, drawn == 41 ? 0 : drawn);
    // The count belongs to the newly drawn effect, or to effect 0 after a drawn 41, and not to
    // effect 37.
    EXPECT_EQ(gBtlWork->ucEffectCount, GetUcEffectStartCount(gBtlWork->ucEffect));
}

TEST_F(CardPlay, TheRandomEffectsAreTheFortySevenThatCanBeDrawn) {
    std::vector<s32> seen;
    u16 cursor = 0;
    // The cursor is the only state between calls. One call more than there are effects shows the
    // wrap: 1 to 53 without the six left out gives 47, so the 48th call returns 1 again.
    for (int i = 0; i < UC_RANDOM_EFFECT_COUNT + 1; i++) seen.push_back(GetNextRandomUcEffect(&cursor));
    EXPECT_EQ(seen.front(), 1);
    EXPECT_EQ(seen[UC_RANDOM_EFFECT_COUNT - 1], 53);
    EXPECT_EQ(seen.back(), 1) << "the cursor wraps after 47";
    for (s32 e : {22, 32, 33, 37, 45, 52})
        EXPECT_EQ(std::find(seen.begin(), seen.end(), e), seen.end()) << e << " is never drawn";
}

TEST_F(CardPlay, AnEnemyCardGrantsItsEffectAndLeavesTheBattle) {
    ASSERT_TRUE(f.Fight({0x0003, 0x01C2, 0x01D0}));
    f.Post(RequestSwitchKeldanCardList, 2);
    // The switch of lists takes time; until it has settled, the selected card is not yet one of
    // the enemy list.
    f.Settle();
    ASSERT_EQ(f.side->listIndex, CARD_LIST_ENEMY);
    TestCard effect21 = {60, CARD_CATEGORY_ENEMY, 0, 451, 21, 0};
    // Replaces the definition of the card already selected, so that the test decides which effect
    // is granted, whatever the deck's own card carries.
    sKeldanSelectedCard->cardDef = MakeCardDef(effect21);
    {
        SoundRecorder sounds;
        f.Post(RequestKeldanCardUse);
        EXPECT_TRUE(Played(sounds, 120));
    }
    EXPECT_EQ(gCardBattleState->keldanUcEffect, 21);
    EXPECT_EQ(gBtlWork->ucEffect, 21);
    // Nothing was in force before the first enemy card, so nothing counts as replaced; the second
    // card below finds effect 21 and sets the mark.
    EXPECT_EQ(gCardBattleState->keldanUcEffectReplaced, 0);
    EXPECT_TRUE(f.Slot(0, 3).removed && f.Slot(0, 3).used);
    // There is no reload card in this list: two enemy cards less one leaves 1, and the second play
    // empties it.
    EXPECT_EQ(f.side->cardsLeft[3], 1);
    EXPECT_EQ(f.Selected(), 1);
    f.Settle();
    effect21.move = 9;
    sKeldanSelectedCard->cardDef = MakeCardDef(effect21);
    f.Post(RequestKeldanCardUse);
    EXPECT_EQ(gBtlWork->ucEffect, 9);
    EXPECT_EQ(gCardBattleState->keldanUcEffectReplaced, 1);
    ASSERT_NE(sKeldanSelectedCard, nullptr);
    EXPECT_TRUE(sKeldanSelectedCard->flags & CARD_DISP_FLAG_NO_CARD) << "the last enemy card leaves no card";
}

TEST_F(CardPlay, EffectApplicationInDuelsAndOrdinaryBattles) {
    // The effect fields are the numbers both sides hold before the call. Afterwards inForce is the
    // player's active effect, own and opponentsOwn are the numbers kept in the battle state, and
    // opponentAfter is the opponent's active effect. Active and kept numbers can differ: a dispel
    // leaves 0 in force while the state still holds 41.
    struct Case {
        std::string name;
        bool duel;
        s32 effect, opponentEffect;
        bool opponentAction;
        s32 inForce;
        u16 own, opponentsOwn;
        s32 opponentAfter;
        s16 reloads;
    };
    const Case cases[] = {
        {"ordinary", false, 5, 0, false, 5, 5, 0, 0, 0},
        {"dispel outside duels is nothing", false, 41, 0, false, 0, 41, 0, 0, 0},
        {"mimic outside duels is nothing", false, 45, 0, false, 0, 45, 0, 0, 0},
        {"the opponent's dispel blanks a new effect", true, 5, 41, false, 0, 0, 41, 41, 0},
        {"dispel clears both sides", true, 41, 12, false, 0, 41, 0, 0, 0},
        {"mimic takes the opponent's effect", true, 45, 12, false, 12, 12, 12, 12, 0},
        {"mimic without an opponent's effect", true, 45, 0, false, 0, 45, 0, 0, 0},
        {"47 sets both reload counts in duels", true, 47, 0, false, 47, 47, 0, 0, 2},
        {"47 outside duels", false, 47, 0, false, 47, 47, 0, 0, 0},
    };
    static CardBattleWork work;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandaloneCardBattle b(true);
        // Cleared for each row, or the reload counts of 2 that effect 47 sets in a duel would
        // still be there in the next row.
        work = CardBattleWork{};
        // This flag alone makes the battle a duel; dispel, mimic and the reload counts of effect
        // 47 depend on it.
        if (c.duel) b.work.flags |= BTL_FLAG_HUM_BATTLE;
        b.dorranWork.ucEffect = c.opponentEffect;
        b.dorranWork.ucEffectCount = 4;
        b.state.dorranUcEffect = u16(c.opponentEffect);
        // ApplyKeldanUcEffect takes the new effect from the battle state and not as an argument,
        // so it must be stored before the call.
        b.state.keldanUcEffect = u16(c.effect);
        ApplyKeldanUcEffect(&work);
        // With 45 against 12, the player ends with 12 both in force and in the state, and the
        // opponent keeps 12. With 41 against 12, both of the opponent's numbers drop to 0.
        EXPECT_EQ(b.work.ucEffect, c.inForce);
        EXPECT_EQ(b.state.keldanUcEffect, c.own);
        EXPECT_EQ(b.state.dorranUcEffect, c.opponentsOwn);
        EXPECT_EQ(b.dorranWork.ucEffect, c.opponentAfter);
        EXPECT_EQ(work.reloadCounts[0], c.reloads);
        EXPECT_EQ(work.reloadCounts[1], c.reloads);
    }
    // A dispel during the opponent's doubled sleight ends its sequence.
    StandaloneCardBattle b(true);
    b.work.flags |= BTL_FLAG_HUM_BATTLE | BTL_FLAG_OPPONENT_CARD_ACTION;
    b.dorranWork.ucEffect = 47;
    b.dorranWork.flags |= BTL_FLAG_STOCK_SEQUENCE;
    b.state.keldanUcEffect = 41;
    ApplyKeldanUcEffect(&work);
    EXPECT_FALSE(b.dorranWork.flags & BTL_FLAG_STOCK_SEQUENCE);
    EXPECT_EQ(b.dorranWork.ucEffectCount, 0);
}

// Points change by the signed break difference and are then held between 0 and 999: 995 + 9 stops
// at 999 and 3 - 7 stops at 0. In dark mode gains are dropped but losses count, so 40 stays 40 on
// +5 and becomes 35 on -5.
TEST_F(CardPlay, DarkPointsStayInRangeAndOnlyMoveInTheSecondStory) {
    struct Case {
        std::string name;
        bool dorran, locked, darkMode;
        s16 points;
        s8 difference;
        s16 after;
        // Set when the points reach 30 outside dark mode, as 25 + 7 = 32 does. In dark mode it
        // stays 0 even with 35 or 40 points.
        u8 ready;
        u8 answer;  // AddBreakDarkPoints, which ignores the lock
        s16 answerPoints;
    };
    const Case cases[] = {
        {"first story", false, false, false, 10, 7, 10, 0, 0, 10},
        {"second story reaches 30", true, false, false, 25, 7, 32, 1, 1, 32},
        {"capped at 999", true, false, false, 995, 9, 999, 1, 1, 999},
        {"never below 0", true, false, false, 3, -7, 0, 0, 0, 0},
        {"dark mode keeps gains out", true, false, true, 40, 5, 40, 0, 0, 40},
        {"dark mode lets losses in", true, false, true, 40, -5, 35, 0, 0, 35},
        {"locked", true, true, false, 25, 7, 25, 0, 1, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row runs twice from the same starting points, in a battle built anew, because both
        // functions change the points they are given.
        for (bool viaAnswer : {false, true}) {
            // The story and the lock are read from the game state, while points, difference and
            // dark mode belong to the battle work set below.
            GameStateBuilder().Dorran(c.dorran).Flags(c.locked ? u32(GAME_FLAG_DARK_POINTS_LOCKED) : 0u).Apply();
            StandaloneCardBattle b;
            b.work.darkPoints = c.points;
            b.work.breakDifference = c.difference;
            if (c.darkMode) b.work.flags |= BTL_FLAG_DARK_MODE;
            if (viaAnswer) {
                EXPECT_EQ(AddBreakDarkPoints(), c.answer);
                EXPECT_EQ(b.work.darkPoints, c.answerPoints);
                EXPECT_EQ(b.state.darkModeReady, 0) << "the answer never sets the mark";
            } else {
                AddKeldanBreakDarkPoints();
                EXPECT_EQ(b.work.darkPoints, c.after);
                EXPECT_EQ(b.state.darkModeReady, c.ready);
            }
        }
    }
}

TEST_F(CardPlay, AGimmickCardFliesAndLeavesTheRing) {
    ASSERT_TRUE(f.Fight({0x028F, 0x0003}));  // gimmick card 655 first
    // Set by hand to 1 so that the play can be seen to take the card off the count.
    gCardBattleState->gimmickCardCount = 1;
    f.Post(RequestKeldanCardUse);
    EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_GIMMICK_CARD_FLYING);
    EXPECT_TRUE(f.Slot(0).removed && f.Slot(0).used);
    EXPECT_EQ(gCardBattleState->gimmickCardCount, 0);
    // The selection has moved on to the attack card, since the gimmick card's slot is now removed.
    EXPECT_EQ(f.Selected(), 1);
    EXPECT_FALSE(gBtlWork->flags & BTL_FLAG_CARD_ACTIVE) << "a gimmick card is not a play";
}

}  // namespace
