// The player side's stock: stocking sums the values, a played stock breaks or
// ties like a card with its sum, plays unopposed otherwise, loses its first
// card, is named by its sleight, and can be given back unless refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "btl/btl_work.h"
#include "btl_recorders.h"
#include "card/card_battle.h"
#include "card/card_battle_dorran.h"
#include "card/card_display.h"
#include "card/card_play.h"
#include "card/card_request.h"
#include "card_rules.h"
#include "game_state.h"
#include "player_progression.h"

namespace {

// Looks for one request of the song in the recorder's whole list, ignoring order and repeats. A
// caller creates the recorder just before the request it tests, so sounds from the setup do not
// count.
bool Played(const SoundRecorder& r, u16 song) {
    return std::find(r.songs.begin(), r.songs.end(), song) != r.songs.end();
}

// Holds one fight per test. The table tests start and end a fight for every row, and TearDown ends
// it once more, which also covers a failed ASSERT that leaves the test in the middle of a row.
struct CardStock : testing::Test {
    CardFight f;
    void TearDown() override { f.End(); }
    // Stocks the next `n` cards of the ring, each once the ring has settled.
    void StockCards(int n) {
        for (int i = 0; i < n; i++) {
            f.Settle();
            // No card is named here: the request takes the selected card and the selection then
            // moves on. After n rounds cards 0 to n-1 are stocked and card n is selected.
            f.Post(RequestKeldanCardStock);
        }
        f.battle.Step(10);  // the stocked cards reach their slots
    }
};

// The deck has a fourth card so that a request can still be made once the stock holds three.
TEST_F(CardStock, StockingSumsTheValuesAndAFullStockIsPlayed) {
    ASSERT_TRUE(f.Fight({0x0003, 0x0002, 0x0004, 0x0005}));
    StockCards(3);
    CardBattleWork* w = f.side;
    EXPECT_EQ(w->stockValue, 9);
    EXPECT_EQ(w->stockCount, 3);
    EXPECT_EQ(gCardBattleState->keldanStockedCount, 3);
    EXPECT_EQ(GetKeldanStockCount(), 3);
    // Four cards dealt and three stocked would leave 1, but the count expected is 2. It runs one
    // above the deck's own remaining cards.
    EXPECT_EQ(w->cardsLeft[0], 2);
    for (u8 i = 0; i < 3; i++) {
        EXPECT_TRUE(f.Slot(i).stocked && f.Slot(i).used) << int(i);
        EXPECT_EQ(w->stock[i]->stockIndex, i);
        // Stocked at 38 + 4i; the display takes 4 off as it leaves the ring.
        EXPECT_EQ(w->stock[i]->priority, 38 + 4 * i - 4);
        EXPECT_TRUE(w->stock[i]->flags & CARD_DISP_FLAG_STOCKED);
    }
    EXPECT_EQ(f.Selected(), 3);
    f.Post(RequestKeldanCardStock);  // a fourth: the full stock is played
    // The fourth card does not join the play: three cards are active, and the value stays 3+2+4 =
    // 9 rather than 14 with the 5 added.
    EXPECT_EQ(gCardBattleState->activeCardCount, 3);
    EXPECT_EQ(gCardBattleState->activeValue, 9);
    EXPECT_EQ(w->stockCount, 0);
    EXPECT_EQ(gBtlWork->phase, BTL_PHASE_CARD_PLAY);
}

// Nothing is in play when the stock is used, so no values are compared. The rows vary only what
// decides whether the first stocked card is lost for the rest of the battle.
TEST_F(CardStock, AStockPlaysUnopposedAndLosesItsFirstCard) {
    struct Case {
        std::string name;
        std::vector<u16> deck;
        s32 effect;
        bool firstRemoved;
    };
    // The rows rank the rules: the first card normally goes, effect 15 spares it unless it is an
    // item card, and without any effect it still stays when it is the only attack card in the
    // deck.
    const Case cases[] = {
        {"the first card is lost", {0x0003, 0x0002, 0x0004}, 0, true},
        {"effect 15 keeps it", {0x0003, 0x0002, 0x0004}, 15, false},
        {"an item card goes even under effect 15", {0x0183, 0x0002, 0x0004}, 15, true},
        {"the last attack card stays", {0x0003, 0x00B4, 0x00B5}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(f.Fight(c.deck));
        gBtlWork->ucEffect = c.effect;
        StockCards(2);
        // Both displays are taken down now because using the stock empties it; the checks below
        // still need them.
        CardDisplayWork* first = f.side->stock[0];
        CardDisplayWork* second = f.side->stock[1];
        f.Post(RequestKeldanStockUse);
        CardBattleState* s = gCardBattleState;
        EXPECT_EQ(s->activeCardCount, 2);
        EXPECT_EQ(s->activeCards[0].get(), first);
        EXPECT_EQ(s->activeValue, first->value + second->value);
        EXPECT_EQ(s->keldanStockActive, 1);
        constexpr u32 kPlayed = CARD_DISP_FLAG_IN_PLAY | CARD_DISP_FLAG_UNOPPOSED;
        // Comparing the masked value with the whole mask demands both flags; a plain truth test
        // would pass with only one set.
        EXPECT_EQ(first->flags & kPlayed, kPlayed);
        // Played at 50 + 4i; in play the display takes its place's priority.
        EXPECT_EQ(second->priority, 40);
        // Only the first stocked card can be removed. Both slots lose their stocked mark either
        // way, so the second card is merely used.
        EXPECT_EQ(f.Slot(0).removed, c.firstRemoved);
        EXPECT_FALSE(f.Slot(1).removed);
        EXPECT_FALSE(f.Slot(0).stocked || f.Slot(1).stocked);
        EXPECT_EQ(f.side->stockCount, 0);
        EXPECT_EQ(gBtlWork->phase, BTL_PHASE_CARD_PLAY);
        f.End();
    }
}

// The opponent's card is already in play when the stock is used, giving three outcomes: the stock
// breaks it and enters, ties and breaks it without entering, or is spent and leaves it standing.
TEST_F(CardStock, AStockBreaksTiesOrIsSpentByItsSum) {
    struct Case {
        std::string name;
        std::vector<u16> stock;  // the values stocked, in order
        u8 active;
        u32 battle = 0;
        s32 opponentEffect = 0;
        s8 difference = 0;  // 99: spent
        bool tie = false;
        s16 inPlay = 0;
        std::vector<u8> valuesAfter = {};
    };
    // The recorded difference is held to 9: 27 against 5 would be 22. Three zeros against 7 record
    // 7. In the last row 3+2 = 5 beats 4 by 1, then effect 48 takes the broken 4 off the stock
    // from the front: 3 becomes 0, 2 becomes 1, and 1 is left in play.
    const Case cases[] = {
        {"three zeros break anything", {0, 0, 0}, 7, 0, 0, 7, false, 0},
        {"9+9+9 against 5", {9, 9, 9}, 5, 0, 0, 9, false, 27},
        {"a sum equal to the card in play ties", {3, 2, 4}, 9, 0, 0, 0, true, 9},
        {"a lower sum is spent", {1, 1, 1}, 5, 0, 0, 99, false, 5},
        {"effect 48 lowers the stock by what it broke", {3, 2}, 4, 157, 48, 1, false, 1, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<u16> deck(c.stock.begin(), c.stock.end());
        // One more card than will be stocked, so the ring still holds a card after the whole stock
        // has been taken from it.
        deck.push_back(0x0013);
        ASSERT_TRUE(f.Fight(deck, c.battle));
        if (c.opponentEffect) gDorranBtlWork->ucEffect = c.opponentEffect;
        StockCards(int(c.stock.size()));
        // Copied out before the stock is used, since that empties the side's own array and the
        // displays are checked afterwards.
        std::vector<CardDisplayWork*> stocked(f.side->stock, f.side->stock + c.stock.size());
        CardDisplayWork* active = f.OpponentPlays(Weapon(1, c.active));
        // Created after the opponent's play, so only sounds caused by using the stock are
        // recorded.
        SoundRecorder sounds;
        f.Post(RequestKeldanStockUse);
        bool spent = c.difference == 99;
        EXPECT_EQ(bool(active->flags & CARD_DISP_FLAG_BROKEN), !spent);
        // Song 531 goes with a clean break and 204 with a tie; a spent stock plays neither.
        EXPECT_EQ(Played(sounds, 531), !spent && !c.tie);
        EXPECT_EQ(Played(sounds, 204), c.tie);
        // For a spent stock 99 is only a marker in the table, not a difference the game records,
        // so there is nothing to compare.
        if (!spent) {
            EXPECT_EQ(gBtlWork->breakDifference, c.difference);
        }
        EXPECT_EQ(gCardBattleState->activeValue, c.inPlay);
        // A tie breaks the opponent's card too, but the stock does not become the active play.
        // Ownership of the play still passes to the player's side, unlike when the stock is spent.
        bool entered = !spent && !c.tie;
        EXPECT_EQ(gCardBattleState->keldanStockActive, entered);
        EXPECT_EQ(gBtlWork->keldanOwnsPlay, spent ? 0 : 1);
        EXPECT_TRUE(f.Slot(0).removed) << "the first stocked card is lost in every case";
        if (entered) {
            EXPECT_EQ(gCardBattleState->activeCardCount, c.stock.size());
            EXPECT_TRUE(stocked[0]->flags & CARD_DISP_FLAG_IN_PLAY);
        }
        for (size_t i = 0; i < c.valuesAfter.size(); i++) EXPECT_EQ(stocked[i]->value, c.valuesAfter[i]) << i;
        f.End();
    }
}

// A row that stops early keeps refused = true, so only the first two rows expect no refusal. The
// empty stock is a third outcome: neither the refusal sound 105 nor the give-back sound 202 is
// heard.
TEST_F(CardStock, GivingTheStockBackAndItsRefusals) {
    struct Case {
        std::string name;
        bool dorran = false;
        s32 effect = 0;
        bool onListThree = false;
        bool stillFlying = false;
        bool noStock = false;
        bool refused = true;
    };
    const Case cases[] = {
        {"given back", false, 0, false, false, false, false},
        {"nothing stocked: silently nothing", false, 0, false, false, true, false},
        {"the second story", true},
        {"effect 1", false, 1},
        {"effect 21", false, 21},
        {"effect 37", false, 37},
        {"list 3 shown", false, 0, true},
        {"a card still flying to its slot", false, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(f.Fight({0x0003, 0x0002, 0x0004, 0x01C2}, 0, GameStateBuilder().Dorran(c.dorran)));
        if (!c.noStock) StockCards(2);
        // Set once the cards are stocked, so the effect bears on giving them back and not on
        // stocking them.
        gBtlWork->ucEffect = c.effect;
        if (c.onListThree) {
            // The argument counts lists from 0, so 2 is the third list. The ASSERT makes sure the
            // switch took place, or the refusal below would prove nothing.
            f.Post(RequestSwitchKeldanCardList, 2);
            ASSERT_EQ(f.side->listIndex, CARD_LIST_ENEMY);
        }
        // StockCards has already let both cards land. Putting the second card's task back on its
        // first update function recreates the moment before; one such card is enough to refuse the
        // whole stock.
        if (c.stillFlying) {
            // The display has not yet taken up its stock command.
            for (Task* t = static_cast<Task*>(ListPoolFirst(&f.side->tasks.head)); t;
                 t = static_cast<Task*>(ListPoolNext(&t->node)))
                if (t->work.get() == f.side->stock[1].get()) SetTaskUpdate(t, gTaskDescCardKeldan.update);
        }
        SoundRecorder sounds;
        f.Post(RequestKeldanUnstock);
        EXPECT_EQ(Played(sounds, 105), c.refused);
        // An empty stock shares this branch although it is not refused: in both cases the stock
        // must stay as it was.
        if (c.refused || c.noStock) {
            EXPECT_EQ(f.side->stockCount, c.noStock ? 0 : 2);
            EXPECT_FALSE(Played(sounds, 202));
        } else {
            EXPECT_TRUE(Played(sounds, 202));
            EXPECT_EQ(f.side->stockCount, 0);
            EXPECT_EQ(f.side->stockValue, 0);
            EXPECT_EQ(f.side->cardsLeft[0], 4);
            for (s16 i = 0; i < 2; i++) EXPECT_FALSE(f.Slot(i).stocked || f.Slot(i).used) << i;
            EXPECT_EQ(f.Selected(), 2) << "the ring is rebuilt at the card that was selected";
            // Checked again after ten frames, because the rebuilt ring must hold its selection
            // once its tasks have run and not only at the moment of the request.
            f.battle.Step(10);
            EXPECT_EQ(f.Selected(), 2);
        }
        f.End();
    }
}

// The name is settled while stocking, so no stock is played here. Sleight 0 is a real name, which
// is why "no name" needs STOCK_NONE and the table carries a separate named flag.
TEST_F(CardStock, AStockIsNamedByItsSleight) {
    struct Case {
        std::string name;
        std::vector<u16> deck;
        int stocked;
        u16 name_;
        bool named;
    };
    const Case cases[] = {
        {"three fires", {0x00AB, 0x00AC, 0x00AD, 0x0013}, 3, 7, true},
        {"two fires", {0x00AB, 0x00AC, 0x0013}, 2, 0, true},
        {"fire, fire, blizzard: the pair names it", {0x00AB, 0x00AC, 0x00B5, 0x0013}, 3, 0, true},
        {"three weapons, nothing learned", {0x0003, 0x0004, 0x0005, 0x0013}, 3, STOCK_NONE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(f.Fight(c.deck));
        StockCards(c.stocked);
        EXPECT_EQ(gCardBattleState->keldanStockName, c.name_);
        EXPECT_EQ(bool(f.side->stock[0]->flags & CARD_DISP_FLAG_STOCK_NAMED), c.named);
        EXPECT_EQ(gCardBattleState->keldanStockNameShown, c.named);
        // The check counts as done even when it finds no name.
        EXPECT_EQ(f.side->stockNameChecked, 1);
        f.End();
    }
}

}  // namespace

// A stock named sleight 52 (three attack cards summing 27, learned 3) that
// breaks the play takes the broken cards that were played from a slot out of
// the battle; the player side only in humanoid and versus battles.
namespace sleight52 {

CardSlot sSlots[3];    // the broken cards' slots (program data, below 4 GiB)
CardBattleWork sSide;  // the breaking side's stock

// Calls the break functions directly on a stock filled by hand, without a running fight. Every row
// breaks the play; only whether the broken cards are also taken out differs.
TEST(CardStockBreak, ASleight52StockTakesTheBrokenCardsOutOfTheBattle) {
    struct Case {
        std::string name;
        bool dorran;  // the second side breaks
        u64 battle;   // battle-kind flags
        u8 value;     // each stocked card's value
        bool taken;
    };
    const Case cases[] = {
        {"player, humanoid battle", false, BTL_FLAG_HUM_BATTLE, 9, true},
        {"player, ordinary battle", false, 0, 9, false},
        {"second side, ordinary battle", true, 0, 9, true},
        {"second side, another sleight (sum 24)", true, 0, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameStateBuilder().Apply();
        LearnStock(3);
        LearnStock(4);
        StandaloneCardBattle b(true);
        b.work.flags = c.battle;
        // The side that is not breaking must own the play, so this is 1 when the second side
        // breaks.
        b.work.keldanOwnsPlay = c.dorran ? 1 : 0;
        memset(sSlots, 0, sizeof sSlots);
        std::vector<CardDisplayWork*> broken;
        for (int i = 0; i < 3; i++) {
            CardDisplayWork* d = MakeCardDisplay(Weapon(3, 2));
            d->args.slot = &sSlots[i];
            broken.push_back(d);
        }
        sSlots[0].used = sSlots[1].used = 1;  // the third was never marked used
        // A broken display without a slot has to be passed over rather than followed.
        broken[2]->args.slot = nullptr;       // nor has the third a slot here
        b.SetActive(broken);
        memset(&sSide, 0, sizeof sSide);
        for (int i = 0; i < 3; i++) sSide.stock[i] = MakeCardDisplay(Weapon(i < 2 ? 1 : 2, c.value));
        sSide.stockCount = 3;
        // No stocking request runs here, so the sum is written by hand: 3 x 9 = 27 makes the
        // sleight, 3 x 8 = 24 does not.
        sSide.stockValue = u8(3 * c.value);
        if (c.dorran)
            TryDorranStockBreak(&sSide);
        else
            TryKeldanStockBreak(&sSide);
        // Without this a stock that failed to break anything would pass the rows that expect no
        // card to be taken.
        ASSERT_TRUE(broken[0]->flags & CARD_DISP_FLAG_BROKEN) << "the stock broke the play";
        for (int i = 0; i < 2; i++) {
            EXPECT_EQ(bool(sSlots[i].removed), c.taken) << i;
            // The display's top flag bit is set together with the slot's removed mark, and neither
            // appears without the other.
            EXPECT_EQ(bool(broken[i]->flags & (1u << 31)), c.taken) << i;
        }
        EXPECT_FALSE(sSlots[2].removed) << "a slot that was not used stays";
    }
}

}  // namespace sleight52
