// The second card side: its lists from the opponent's deck (shuffled in
// humanoid battles, repaired from a partner deck), its one shown card, the
// ways its dispatch differs from the player side's, its plays and breaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "btl/btl_work.h"
#include "btl_cards.h"
#include "btl_cart.h"
#include "btl_fixture.h"
#include "btl_recorders.h"
#include "card/card_battle.h"
#include "card/card_battle_dorran.h"
#include "card/card_display.h"
#include "card/card_hud.h"
#include "card/card_request.h"
#include "card_rules.h"
#include "uc_effect_defs.h"
#include "card/deck.h"
#include "child_process.h"
#include "deck_records.h"
#include "heap.h"
#include "temp_dir.h"

namespace {

// The player's own deck. The second side's cards come from the battle's deck, so the tests do not
// look for these ids in its lists.
const std::vector<u16> kDeck = {0x0003, 0x000C, 0x0015, 0x00B4};

// Looks through the HUD pool for the task whose descriptor belongs to the second side and returns
// its work, or null if the battle has no such side. The pointer holds only for the current battle,
// so Fight looks it up again each time.
CardBattleWork* FindDorranCardSide() {
    const TaskPool* pool = &gBtlWork->taskPools[BTL_POOL_HUD];
    for (Task* t = static_cast<Task*>(ListPoolFirst(&pool->head)); t; t = static_cast<Task*>(ListPoolNext(&t->node)))
        if (t->desc.get() == &gTaskDescCardBattleDorran) return static_cast<CardBattleWork*>(t->work.get());
    return nullptr;
}

// The main-set and enemy ids a fixed deck gives, in deck order.
void DeckIds(u32 battleId, std::vector<u32>* main, std::vector<u32>* enemy) {
    // Holes and ids without a card definition are passed over, and the rest split by category. The
    // vectors are added to and not cleared, so the caller passes empty ones.
    u16 entries = 0;
    const Deck* deck = GetDorranBattleDeck(battleId, &entries);
    for (u16 i = 0; i < entries; i++) {
        const CardDef* def = deck->cards[i] == DECK_SLOT_HOLE ? nullptr : GetCardDef(deck->cards[i]);
        if (def) (def->category == CARD_CATEGORY_ENEMY ? enemy : main)->push_back(deck->cards[i]);
    }
}

// The caller chooses how many slots to read. Passing the number of deck cards instead of
// slotCounts leaves out the reload card that follows them.
std::vector<u32> ListIds(const CardBattleWork* side, u8 list, s16 count) {
    std::vector<u32> ids;
    for (s16 i = 0; i < count; i++) ids.push_back(side->slots[list][i].cardId);
    return ids;
}

// Starts a battle with an opponent's card side and keeps a pointer to that side. With no actor to
// act for the opponent, a request in these tests comes from the test itself, and a card turns or
// is played only when asked.
struct DorranSide : testing::Test {
    BattleStepper battle;
    CardBattleWork* side = nullptr;

    void Fight(u32 battleId = 157) {
        battle.withFades = true;
        battle.Begin(battleId);
        // The opponent's body stays a bystander: these tests post the side's requests themselves.
        if (gDorranBtlWork) gDorranBtlWork->actor = nullptr;
        gBtlWork->actor3 = nullptr;
        SetEquippedDeck(kDeck);
        for (int i = 0; i < 200 && gBtlWork->phase != BTL_PHASE_IDLE; i++) battle.Step();
        // A failure here or below leaves only Fight, not the test that called it. Tests that fight
        // in a loop therefore check HasFatalFailure before they read side.
        ASSERT_EQ(gBtlWork->phase, BTL_PHASE_IDLE);
        side = FindDorranCardSide();
        // Battle 0 may run without a second side, and side then stays null; the only test that
        // uses it builds a work of its own.
        if (battleId != 0) {
            ASSERT_NE(side, nullptr);
        }
        battle.Step(6);  // opened and settled
    }
    // The slot index of the shown card, or -1 when there is no display, so a missing card fails a
    // comparison instead of being read through null.
    s32 Shown() const { return sDorranSelectedCard ? s32(sDorranSelectedCard->args.index) : -1; }
    // Several tests end their battles themselves, so there may be nothing left to end here.
    void TearDown() override {
        if (gBtlWork) battle.End();
    }
};

TEST_F(DorranSide, ListsFromTheOpponentsDeckShuffledInHumanoidBattles) {
    std::vector<u32> main, enemy;
    DeckIds(157, &main, &enemy);
    ASSERT_FALSE(main.empty());
    ASSERT_FALSE(enemy.empty());
    // Gathered over four battles, because a single shuffle could by chance give back the deck's
    // own order.
    bool reordered = false;
    for (u32 battleId : {157u, 179u, 157u, 157u}) {
        SCOPED_TRACE(battleId);
        // The seed moves on by one once a changed order has been seen, so a later battle 157 runs
        // from seed 158 and not 157.
        SeedBattleRandom(battleId + u32(reordered));
        Fight(battleId);
        if (HasFatalFailure()) return;
        s16 n = s16(main.size());
        // The deck's main cards and one reload card. The opponent's enemy cards go to their own
        // list, which is checked further down.
        EXPECT_EQ(side->slotCounts[CARD_LIST_MAIN], n + 1);
        EXPECT_EQ(side->cardsLeft[CARD_LIST_MAIN], n + 1);
        std::vector<u32> dealt = ListIds(side, CARD_LIST_MAIN, n);
        // Has to be compared before the sort below, which destroys the dealt order.
        reordered |= dealt != main;
        std::sort(dealt.begin(), dealt.end());
        std::vector<u32> sorted = main;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(dealt, sorted) << "the same cards (battle 179 deals battle 157's deck)";
        // The index field is the card's place in the shuffled list and not its place in the deck,
        // so it has to run 0, 1, 2 and so on after the shuffle.
        for (s16 i = 0; i < n; i++) EXPECT_EQ(side->slots[CARD_LIST_MAIN][i].index, u16(i));
        // The reload card stays behind the shuffled cards, at slot n.
        EXPECT_EQ(side->slots[CARD_LIST_MAIN][n].cardId, u32(CARD_ID_RELOAD));
        for (s16 i = 1; i <= DORRAN_LIST_SPARE_SLOTS; i++)
            EXPECT_FALSE(IsCardSlotAvailable(&side->slots[CARD_LIST_MAIN][n + i])) << "spare slot " << i;
        std::vector<u32> enemies = ListIds(side, CARD_LIST_ENEMY, side->slotCounts[CARD_LIST_ENEMY]);
        std::sort(enemies.begin(), enemies.end());
        std::vector<u32> expectedEnemies = enemy;
        std::sort(expectedEnemies.begin(), expectedEnemies.end());
        EXPECT_EQ(enemies, expectedEnemies);
        ASSERT_NE(sDorranSelectedCard, nullptr);
        EXPECT_EQ(Shown(), 0) << "the first card shows";
        EXPECT_TRUE(sDorranSelectedCard->flags & CARD_DISP_FLAG_SETTLED);
        // A scale of 256 is full width, so the card has finished opening as well as settled.
        EXPECT_EQ(sDorranSelectedCard->scaleX, 256);
        battle.End();
    }
    EXPECT_TRUE(reordered) << "humanoid battles shuffle the deck";
}

// Seven entries go in. 0x0003 stays, both holes and 0x0FF0 drop out, 0x01C2 goes to the enemy
// list, 0x1005 is kept as 0x0005, and 0x8007 keeps its high bit. Three main cards and the reload
// card make 4.
TEST_F(DorranSide, APartnerDeckWithHolesAndAnIdPastTheCatalogIsRepaired) {
    Fight(0);                                    // an ordinary battle: no shuffle
    gBtlWork->battleId = BATTLE_TUTORIAL_FIRST;  // no fixed deck: the partner's
    Deck* partner = CreateLinkPartnerDeck();
    ASSERT_NE(partner, nullptr);
    const u16 entries[] = {0x0003, DECK_SLOT_HOLE, 0x0FF0, 0x01C2, 0x1005, DECK_SLOT_HOLE, 0x8007};
    std::copy(std::begin(entries), std::end(entries), partner->cards);
    // A zeroed work outside the battle's tasks, so the two lists are built without disturbing a
    // running side.
    CardBattleWork work{};
    InitDorranCardList(&work, CARD_LIST_MAIN);
    InitDorranCardList(&work, CARD_LIST_ENEMY);
    EXPECT_EQ(work.slotCounts[CARD_LIST_MAIN], 4);
    EXPECT_EQ(ListIds(&work, CARD_LIST_MAIN, 4), (std::vector<u32>{0x0003, 0x0005, 0x8007, CARD_ID_RELOAD}));
    // The enemy list gets no reload card, so its single card makes a count of 1.
    EXPECT_EQ(work.slotCounts[CARD_LIST_ENEMY], 1);
    EXPECT_EQ(work.slots[CARD_LIST_ENEMY][0].cardId, 0x01C2u);
    // The list set-up allocates the slot arrays. No task owns this work, so they have to be
    // released by hand.
    for (GbaPtr<CardSlot>& slots : work.slots)
        if (slots) EwramFree(slots.get());
    FreeLinkPartnerDeck();
}

TEST_F(DorranSide, RequestsAreHandledWhileItsCardsAreClosed) {
    Fight();
    RequestCloseDorranCards();
    battle.Step(2);
    EXPECT_EQ(sDorranCardRequest, u32(CARD_REQUEST_CLOSE_CARDS)) << "stays in the slot";
    EXPECT_FALSE(sDorranSelectedCard->flags & CARD_DISP_FLAG_OPEN);
    s16 left = side->cardsLeft[CARD_LIST_MAIN];
    // Posted while the close code still stands in the request variable. The new code replaces it
    // and must be carried out although the cards remain closed.
    RequestDorranCardUse();
    battle.Step();
    EXPECT_EQ(side->cardsLeft[CARD_LIST_MAIN], left - 1) << "played though closed";
    // Passes if at least one of the two flags is set, since the mask joins them.
    EXPECT_TRUE(gBtlWork->flags & (BTL_FLAG_CARD_ACTIVE | BTL_FLAG_OPPONENT_CARD_ACTION));
}

TEST_F(DorranSide, CodesItDoesNotHandle) {
    Fight();
    struct Case {
        // Selects which of the side's two request variables gets the code: the one for item
        // restores and reloads, or the one for everything else.
        bool itemSlot;
        u32 code;
        // An unhandled code is cleared from the general variable but remains in the item variable.
        // Both ways the shown card and the number of cards left must not change.
        bool stays;
    };
    const Case cases[] = {
        {false, CARD_REQUEST_NOP, false},
        {false, CARD_REQUEST_AUTO_CYCLE_60, false},
        {false, CARD_REQUEST_AUTO_CYCLE_180, false},
        {false, CARD_REQUEST_AUTO_CYCLE_300, false},
        {false, CARD_REQUEST_UNSTOCK, false},
        {false, 57, false},
        {true, CARD_REQUEST_KING_RELOAD_0, true},
        {true, CARD_REQUEST_REMOVE_ITEM_CARDS, true},
        {true, 30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        s32 shown = Shown();
        s16 left = side->cardsLeft[CARD_LIST_MAIN];
        (c.itemSlot ? sDorranCardReloadRequest : sDorranCardRequest) = c.code;
        // Three frames, so that a code acted on late would still be noticed.
        battle.Step(3);
        EXPECT_EQ(c.itemSlot ? sDorranCardReloadRequest : sDorranCardRequest, c.stays ? c.code : 0u);
        EXPECT_EQ(Shown(), shown);
        EXPECT_EQ(side->cardsLeft[CARD_LIST_MAIN], left);
        // The codes that stay would otherwise still be waiting when the next row runs.
        sDorranCardReloadRequest = CARD_REQUEST_NONE;
    }
}

TEST_F(DorranSide, AnItemRestoreRedealsListZero) {
    Fight();
    // Moves off the first card, so the cursor's return to 0 below is a real change.
    RequestDorranNextCard();
    battle.Step(6);
    side->slots[CARD_LIST_MAIN][0].used = 1;  // as if played
    // Marking a slot by hand does not touch the running count, so the two are kept in step here as
    // a real play would do.
    side->cardsLeft[CARD_LIST_MAIN]--;
    RequestDorranPotion();
    battle.Step();
    EXPECT_EQ(sDorranCardReloadRequest, 0u);
    EXPECT_EQ(side->cursors[CARD_LIST_MAIN], 0);
    // Compares the side's running count with a fresh count of the slots, which also shows that the
    // restored card was added back.
    EXPECT_EQ(side->cardsLeft[CARD_LIST_MAIN], CountAvailableCardSlots(side, CARD_LIST_MAIN));
    EXPECT_FALSE(side->slots[CARD_LIST_MAIN][0].used);
    EXPECT_EQ(Shown(), 0) << "list 0's first card shows again";
}

TEST_F(DorranSide, TurningShowsTheNextAvailableCard) {
    Fight();
    // Slot 1 is taken out, so the turn forward has to go from 0 to 2 and the turn back from 2 to
    // 0, passing over it both ways.
    side->slots[CARD_LIST_MAIN][1].used = 1;
    RequestDorranNextCard();
    battle.Step(6);
    EXPECT_EQ(Shown(), 2) << "slot 1 is not available";
    RequestDorranPrevCard();
    battle.Step(6);
    EXPECT_EQ(Shown(), 0);
    RequestSwitchDorranCardList();
    battle.Step(6);
    EXPECT_EQ(side->listIndex, CARD_LIST_ENEMY);
    EXPECT_EQ(GetDorranCardListIndex(), CARD_LIST_ENEMY);
    // Makes sure the enemy list has a single card, since the last check depends on there being
    // nothing to turn to.
    ASSERT_EQ(side->cardsLeft[CARD_LIST_ENEMY], 1);
    RequestDorranNextCard();
    battle.Step(6);
    EXPECT_EQ(Shown(), 0) << "one card left: no turn";
}

// Puts a player's card in play by hand, then plays the second side's first card against it. In
// every row that card is spent and the next one shows; the rows differ in whether the player's
// card breaks and whether the new card takes its place.
TEST_F(DorranSide, PlaysAgainstThePlayersCard) {
    struct Case {
        const char* name;
        s16 inPlay;
        u8 value;
        // Broken is about the player's card, enters about the second side's. Equal values give the
        // one case where the first is true and the second false.
        bool broken;
        bool enters;
        // The gap between the values, negative whichever is higher: 0 against 7 gives -7, and 9
        // against 1 gives -8.
        s8 difference;
        u16 sound;
    };
    const Case cases[] = {
        {"a 0 breaks a 7", 7, 0, true, true, -7, 531},
        {"a 9 breaks a 1", 1, 9, true, true, -8, 531},
        {"equal values break each other", 5, 5, true, false, 0, 204},
        {"a lower card is spent", 5, 3, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fight();
        if (HasFatalFailure()) return;
        CardDisplayWork* player = sKeldanSelectedCard;
        // Everything a running play needs: the card, the count, its value, the owner and the
        // active flag. Without them the request would meet no opposing card and simply enter play.
        gCardBattleState->activeCards[0] = player;
        gCardBattleState->activeCardCount = 1;
        gCardBattleState->activeValue = c.inPlay;
        gBtlWork->keldanOwnsPlay = 1;
        gBtlWork->flags |= BTL_FLAG_CARD_ACTIVE;
        CardDisplayWork* card = sDorranSelectedCard;
        s16 left = side->cardsLeft[CARD_LIST_MAIN];
        SoundRecorder sounds;
        // Overrides the value from the deck, which is shuffled, so the outcome depends on the row
        // alone.
        card->value = c.value;
        RequestDorranCardUse();
        battle.Step();
        EXPECT_EQ(bool(player->flags & CARD_DISP_FLAG_BROKEN), c.broken);
        EXPECT_EQ(bool(card->flags & CARD_DISP_FLAG_IN_PLAY), c.enters);
        if (c.broken) {
            EXPECT_EQ(gBtlWork->breakDifference, c.difference);
            EXPECT_EQ(gBtlWork->keldanOwnsPlay, 0);
        }
        // A break hands over the value in play even when the new card does not enter; in the equal
        // row both numbers are 5. A card that is merely spent leaves the old value standing.
        EXPECT_EQ(gCardBattleState->activeValue, c.broken ? c.value : c.inPlay);
        EXPECT_EQ(std::count(sounds.songs.begin(), sounds.songs.end(), c.sound), c.sound ? 1 : 0);
        EXPECT_EQ(side->cardsLeft[CARD_LIST_MAIN], left - 1);
        EXPECT_TRUE(side->slots[CARD_LIST_MAIN][0].used);
        EXPECT_EQ(Shown(), 1) << "the next card shows";
        battle.End();
    }
}

TEST_F(DorranSide, AStockPlaysUnopposedWithItsSum) {
    Fight();
    // Read from the display because the deck is shuffled and the first two values differ with the
    // seed. It must be read before the stock request moves on to the next card.
    u8 first = sDorranSelectedCard->value;
    RequestDorranCardStock();
    // Twelve frames let the stocked card leave and the next one settle, so the second request
    // finds a card ready to take.
    battle.Step(12);
    ASSERT_EQ(side->stockCount, 1);
    u8 second = sDorranSelectedCard->value;
    RequestDorranCardStock();
    battle.Step(12);
    ASSERT_EQ(side->stockCount, 2);
    EXPECT_EQ(side->stockValue, first + second);
    EXPECT_EQ(GetDorranStockCount(), 2);
    // Two cards have gone into the stock, so slot 2 is the one showing.
    EXPECT_EQ(Shown(), 2);
    RequestDorranStockUse();
    battle.Step();
    EXPECT_EQ(side->stockCount, 0);
    EXPECT_EQ(gCardBattleState->activeCardCount, 2);
    EXPECT_EQ(gCardBattleState->activeValue, first + second);
    EXPECT_EQ(gBtlWork->keldanOwnsPlay, 0);
    // Only the first stocked card is marked removed, so a reload that brings back used cards alone
    // would return the second and not this one.
    EXPECT_TRUE(side->slots[CARD_LIST_MAIN][0].removed) << "the first card of a stock is lost";
    EXPECT_FALSE(side->slots[CARD_LIST_MAIN][1].removed);
}

TEST_F(DorranSide, ChargingItsReloadCardReloadsTheListQuietly) {
    Fight();
    // Taken before any slot is marked, as the number the finished reload has to reach again.
    s16 available = CountAvailableCardSlots(side, CARD_LIST_MAIN);
    for (s16 i = 0; i < 3; i++) side->slots[CARD_LIST_MAIN][i].used = 1;  // as if played
    side->cardsLeft[CARD_LIST_MAIN] = s16(available - 3);
    // The next request turns backwards from slot 0, and the reload card is reached by wrapping
    // round the ring, so no card needs to be played.
    RequestDorranPrevCard();  // back from the first card to the reload card
    battle.Step(6);
    ASSERT_TRUE(IsDorranReloadCardSelected());
    SoundRecorder sounds;
    bool dealt = false;
    int frames = 0;
    for (; frames < 200 && !dealt; frames++) {
        // The charge is asked for again before each step; the gauge test further down shows that
        // it stops growing once this is left out.
        SetDorranReloadCharging();
        battle.Step();
        dealt = gDorranBtlWork->flags & BTL_FLAG_RELOAD_DEAL;
    }
    ASSERT_TRUE(dealt);
    // Seventeen ticks at one every two frames come to about 34 frames. A deal before frame 30
    // would mean that the full mark's run or part of the charge had been skipped.
    EXPECT_GT(frames, 30) << "eleven ticks fill the gauge, six more run its full mark";
    EXPECT_EQ(side->reloadCounts[CARD_LIST_MAIN], 1);
    for (int i = 0; i < 100 && (gDorranBtlWork->flags & BTL_FLAG_RELOAD_DEAL); i++) battle.Step();
    EXPECT_FALSE(gDorranBtlWork->flags & BTL_FLAG_RELOAD_DEAL) << "the deal ended";
    EXPECT_EQ(side->cardsLeft[CARD_LIST_MAIN], available) << "the used cards came back";
    EXPECT_FALSE(side->slots[CARD_LIST_MAIN][0].used);
    EXPECT_EQ(Shown(), 0) << "dealt from the last to the first";
    // Songs 200, 201 and 145 accompany the player side's charge, gauge step and deal; the same
    // events on this side must play none of them.
    for (u16 song : sounds.songs) EXPECT_TRUE(song != 200 && song != 201 && song != 145) << song;
}

// Three cards fill the stock. A fourth stock request adds nothing and plays the three as they are,
// which empties the stock in the same step.
TEST_F(DorranSide, AFullStockIsNamedOnceSettledAndPlayedByTheNextStock) {
    Fight();
    for (int i = 0; i < 3; i++) {
        RequestDorranCardStock();
        battle.Step(12);
    }
    ASSERT_EQ(side->stockCount, 3);
    // The flag says only that the look-up has been done. It is set although no name was found, so
    // the side does not search again each frame.
    EXPECT_TRUE(side->stockNameChecked) << "settled once the stock had";
    EXPECT_EQ(gCardBattleState->dorranStockName, STOCK_NONE) << "no sleight names here yet";
    for (u8 i = 0; i < 3; i++) EXPECT_FALSE(side->stock[i]->flags & CARD_DISP_FLAG_STOCK_NAMED);
    RequestDorranCardStock();  // a full stock is played
    battle.Step();
    EXPECT_EQ(side->stockCount, 0);
    EXPECT_EQ(gCardBattleState->activeCardCount, 3);
}

// Searches the card state's own task pool by name. Names are compared as strings, because two
// equal texts need not share an address.
bool StateHasTask(const char* name) {
    const TaskPool* pool = &gCardBattleState->tasks;
    for (Task* t = static_cast<Task*>(ListPoolFirst(&pool->head)); t; t = static_cast<Task*>(ListPoolNext(&t->node)))
        if (std::string(GetTaskName(t)) == name) return true;
    return false;
}

// Effect 1 raises a stocked value by one and stops at 9; effect 21 lowers it by one and stops at
// 0. So 8 becomes 9 and 9 stays, 4 becomes 3 and 0 stays.
TEST_F(DorranSide, ItsOwnEffectChangesTheValuesItStocks) {
    struct Case {
        s32 effect;
        u8 value, stocked;
        bool popup;
    };
    const Case cases[] = {{1, 8, 9, true}, {1, 9, 9, true}, {21, 0, 0, false}, {21, 4, 3, false}, {0, 4, 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "effect " << c.effect << " value " << int(c.value));
        Fight();
        if (HasFatalFailure()) return;
        gDorranBtlWork->ucEffect = c.effect;
        CardDisplayWork* card = sDorranSelectedCard;
        card->value = c.value;
        RequestDorranCardStock();
        battle.Step();
        EXPECT_EQ(card->value, c.stocked);
        EXPECT_EQ(side->stockValue, c.stocked);
        // Marks that an effect applied and not that the number moved: it is set for 9 staying 9
        // and for 0 staying 0 as well.
        EXPECT_EQ(card->valueModified, c.effect ? 1 : 0);
        // The pop-up belongs to the raising effect and appears even at the cap, where the value
        // does not change.
        EXPECT_EQ(StateHasTask("NumberPlus"), c.popup);
        battle.End();
    }
}

// Draws of one frame at the second side's card place.
size_t DrawsAtTheCardPlace(BattleStepper& battle) {
    // Records while it is in scope, so it takes in exactly the one step below.
    SpriteDrawRecorder draws;
    battle.Step();
    // Allows one pixel either way around y = 128, while x has to match exactly.
    return size_t(std::count_if(draws.draws.begin(), draws.draws.end(),
                                [](const SpriteDraw& d) { return d.x == 216 && d.y >= 127 && d.y <= 129; }));
}

TEST_F(DorranSide, EffectSevenHidesItsShownCardWhichKeepsRunning) {
    Fight();
    InstallDeckRecordsIntoRom();  // card backs and digit frames
    // Shows that the card does draw at this place, without which the counts of 0 below would prove
    // nothing.
    EXPECT_GT(DrawsAtTheCardPlace(battle), 0u);
    gDorranBtlWork->ucEffect = 7;
    EXPECT_EQ(DrawsAtTheCardPlace(battle), 0u);
    RequestDorranNextCard();
    battle.Step(6);
    // Effect 7 suppresses only the drawing; the side's state has to move on as usual while the
    // card is hidden.
    EXPECT_EQ(Shown(), 1) << "it still turns";
    EXPECT_EQ(DrawsAtTheCardPlace(battle), 0u);
    gDorranBtlWork->ucEffect = 0;
    // Ending the effect brings the drawing back with no new request, so the display was kept and
    // not rebuilt.
    EXPECT_GT(DrawsAtTheCardPlace(battle), 0u);
}

// A card kept for a list with a pending reload narrows away once it is left;
// the side forgets it rather than showing freed memory when the list returns.
TEST_F(DorranSide, AKeptCardThatEndedIsForgotten) {
    Fight();
    // A pending reload is what makes the side keep this list's display when it switches away, so
    // the test sets it by hand.
    side->reloadPending[CARD_LIST_MAIN] = 1;
    RequestSwitchDorranCardList();
    battle.Step();  // kept, deselected, and ended in the same frame
    // The pointer has to be cleared in the frame the display ends. If it stayed, the switch back
    // below would take it for a display still in use.
    EXPECT_EQ(side->selectedCards[CARD_LIST_MAIN].get(), nullptr);
    battle.Step(2);
    RequestSwitchDorranCardList();
    battle.Step(2);
    EXPECT_EQ(side->listIndex, CARD_LIST_MAIN);
    ASSERT_NE(sDorranSelectedCard, nullptr);
    EXPECT_TRUE(sDorranSelectedCard->flags & CARD_DISP_FLAG_SELECTED) << "a live display shows list 0";
}

// The reload card's sprites at the card place in one frame: the card, the
// counter digit, the gauge strip, the full mark (in drawing order).
std::vector<SpriteDraw> ReloadCardDraws(BattleStepper& battle) {
    SpriteDrawRecorder rec;
    battle.Step();
    std::vector<SpriteDraw> out;
    // Keeps the drawing order, so callers can tell the sprites apart by position: 0 is the card, 1
    // the digit, 2 the strip and 3 the full mark. Draws without a frame are left out and do not
    // shift the positions.
    for (const SpriteDraw& d : rec.draws)
        if (d.x == 216 && d.frame != nullptr) out.push_back(d);
    return out;
}

TEST_F(DorranSide, ItsReloadCardShowsItsGaugeAndNarrowsAwayWhenLeft) {
    Fight();
    RequestDorranPrevCard();  // from the first card back to the reload card
    battle.Step(6);
    ASSERT_TRUE(IsDorranReloadCardSelected());
    // One tick in every two frames gives three ticks in seven, and 3 * 25 = 75 is the gauge value
    // checked next.
    for (int f = 0; f < 7; f++) {  // three charge ticks
        SetDorranReloadCharging();
        battle.Step();
    }
    ASSERT_EQ(gCardBattleState->dorranReloadGauge, 75u);
    std::vector<SpriteDraw> d = ReloadCardDraws(battle);  // released: the gauge stays
    ASSERT_EQ(d.size(), 3u) << "card, counter digit, strip";
    // Identifies the first draw as the reload card by its picture; the later frames use the same
    // comparison to tell it from the card that follows.
    EXPECT_EQ(d[0].frame, GetCardBackArt(3).gfx2);
    // The digit sits two priority steps from the card and the strip one, so the three have
    // distinct places in the drawing order.
    EXPECT_EQ(d[1].priority, d[0].priority - 2);
    EXPECT_EQ(d[2].y, d[0].y + 17);
    // The gauge value is used directly as the vertical scale, so 75 of 256 is a little under a
    // third of the full height.
    EXPECT_EQ(d[2].scaleY, 75) << "the strip grows with the gauge";
    EXPECT_EQ(d[2].flags, 0x400);
    EXPECT_EQ(d[2].priority, d[0].priority - 1);
    // Index 1 is the second side. The mark is switched on by hand, so its sprite can be checked
    // without charging the gauge to the end.
    gCardBattleState->reloadGaugeFull[1] = 1;
    d = ReloadCardDraws(battle);
    ASSERT_EQ(d.size(), 4u) << "and the full mark";
    EXPECT_EQ(d[3].y, d[0].y + 17);
    // Switched off again, so the frames below contain only the card, the digit and the strip.
    gCardBattleState->reloadGaugeFull[1] = 0;
    RequestDorranNextCard();
    std::vector<s32> widths;
    for (int f = 0; f < 8; f++) {
        d = ReloadCardDraws(battle);
        // Frames with nothing drawn here, or in which another card is drawn first, say nothing
        // about the reload card's width and are skipped.
        if (d.empty() || d[0].frame != GetCardBackArt(3).gfx2) continue;
        widths.push_back(d[0].scaleX);
        EXPECT_EQ(d[1].scaleX, d[0].scaleX) << "the digit narrows with the card";
        EXPECT_EQ(d[0].scaleY, 256);
    }
    ASSERT_GE(widths.size(), 2u) << "it narrows in sight";
    EXPECT_GT(widths.front(), 0);
    EXPECT_LT(widths.front(), 256);
    // Sorted from back to front, so no width may exceed the one before it; equal neighbours are
    // allowed.
    EXPECT_TRUE(std::is_sorted(widths.rbegin(), widths.rend())) << "narrowing";
    EXPECT_FALSE(IsDorranReloadCardSelected());
}

// Under its effect 37 each card the side plays draws a new effect, which
// starts with the count its definition gives.
TEST_F(DorranSide, ARandomlyDrawnEffectStartsWithItsDefinedCount) {
    Fight();
    for (int play = 0; play < 3; play++) {
        SCOPED_TRACE(play);
        // The effect is held in two places, the battle work and the card state, and both are put
        // back to 37 so that each round draws afresh.
        gDorranBtlWork->ucEffect = 37;
        gCardBattleState->dorranUcEffect = 37;
        // A number that would show up at once if the draw kept the old count instead of taking the
        // defined one.
        gDorranBtlWork->ucEffectCount = 99;
        RequestDorranCardUse();
        battle.Step();
        s32 drawn = gDorranBtlWork->ucEffect;
        EXPECT_EQ(gCardBattleState->dorranUcEffect, drawn);
        // Fatal, because the drawn number is used as an index into gUcEffectDefs on the next line.
        ASSERT_TRUE(drawn > 0 && drawn < UC_EFFECT_DEF_COUNT && drawn != 37) << drawn;
        EXPECT_EQ(gDorranBtlWork->ucEffectCount, gUcEffectDefs[drawn].count - (drawn == 50 ? 1 : 0))
            << "effect " << drawn << " (50 also counts the play)";
        gBtlWork->flags &= ~BTL_FLAG_CARD_ACTIVE;  // let the next card enter play unopposed
        battle.Step(12);
    }
}

// Effect 50 counts each card the side plays; a count already at 0 stays there
// (a wrapped count would keep the effect in force for good).
TEST_F(DorranSide, EffectFiftyCountsPlaysDownToZeroAndNoFurther) {
    // From 2 the play leaves 1; from 0 it leaves 0.
    for (u16 before : {2, 0}) {
        SCOPED_TRACE(before);
        Fight();
        if (HasFatalFailure()) return;
        gDorranBtlWork->ucEffect = 50;
        gDorranBtlWork->ucEffectCount = before;
        RequestDorranCardUse();
        battle.Step();
        EXPECT_EQ(gDorranBtlWork->ucEffectCount, before ? before - 1 : 0);
        battle.End();
    }
}

// An enemy card of the second side flies to its show place; there its effect
// takes the count of its definition and the effect's name banner comes up on
// the second side's half.
TEST_F(DorranSide, ItsEnemyCardSetsTheCountAndShowsTheBannerOnItsSide) {
    Fight();
    RequestSwitchDorranCardList();
    // Waits until the enemy list's card has come up, since the request plays whatever display is
    // selected.
    battle.Step(8);
    ASSERT_EQ(side->listIndex, CARD_LIST_ENEMY);
    ASSERT_NE(sDorranSelectedCard, nullptr);
    CardDisplayWork* card = sDorranSelectedCard;
    card->cardDef = MakeCardDef({47, CARD_CATEGORY_ENEMY, 0, 451, 12, 0});  // grants effect 12
    gDorranBtlWork->ucEffectCount = 99;
    RequestDorranCardUse();
    battle.Step();
    EXPECT_EQ(gDorranBtlWork->ucEffect, 12);
    // After one step the effect is already in force and the card has its flight command. The count
    // and the banner follow only when the card arrives, so they are checked after the loop.
    EXPECT_EQ(card->command, CARD_DISP_COMMAND_UMBRALS);
    const UcEffectNameWork* banner = nullptr;
    // Stops at the first banner found and gives up after 20 frames, so a card that does not arrive
    // fails the check below instead of looping on.
    for (int i = 0; i < 20 && !banner; i++) {
        battle.Step();
        const TaskPool* pool = &gCardBattleState->tasks;
        for (Task* t = static_cast<Task*>(ListPoolFirst(&pool->head)); t;
             t = static_cast<Task*>(ListPoolNext(&t->node)))
            if (t->desc.get() == &gTaskDescUCEffectName) banner = static_cast<UcEffectNameWork*>(t->work.get());
    }
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->side, CARD_SIDE_DORRAN);
    EXPECT_EQ(banner->effect, 12);
    // The 99 set above must be gone by now, replaced by the count that effect 12 is defined with.
    EXPECT_EQ(gDorranBtlWork->ucEffectCount, gUcEffectDefs[12].count);
}

// A humanoid opponent's battle with its own card side, run by the program.
TEST(DorranSideRun, AHumanoidBattleRunsWithTheOpponentsCards) {
    // The child process gets a directory of its own with a made-up cartridge image in it, so the
    // run needs no files from outside the test.
    TempDir dir;
    ASSERT_TRUE(MakeBattleCart().WriteFile(dir.File("baserom.gba")));
    ChildOptions o = HeadlessGameOptions(dir.path);
    o.env["TAVRO_BATTLE"] = "186";  // the launcher's row of battle 158
    o.env["TAVRO_KEYS"] = "30:A,200-201:A,260-261:R,300-301:A,0";
    o.env["TAVRO_TRACE_BATTLE"] = "1";
    // The frame limit ends a normal run; the timeout below is only for a child that hangs.
    o.env["TAVRO_QUIT"] = "600";
    o.timeoutSeconds = 90;
    ChildResult r = RunChild(TavroPath(), o);
    // A crash shows as a signal and an orderly failure as an exit status, so both are checked,
    // with the child's log as the message.
    EXPECT_EQ(r.signal, 0) << r.stderrText;
    EXPECT_EQ(r.exitStatus, 0) << r.stderrText;
    EXPECT_NE(r.stderrText.find("mode: mode_battle arg 158"), std::string::npos) << r.stderrText;
    // Code 6 in the trace shows that the opponent acted on its own cards here, unlike in the tests
    // above, where its actor is taken away.
    EXPECT_NE(r.stderrText.find("second side request 6"), std::string::npos) << "the opponent's cards opened";
    // The program can report a problem and still exit with 0, so its log is searched for these
    // words too.
    for (const char* bad : {"FATAL", "error", "could not", "no memory", "no room", "name no card"})
        EXPECT_EQ(r.stderrText.find(bad), std::string::npos) << bad << "\n" << r.stderrText;
}

}  // namespace
