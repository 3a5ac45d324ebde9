// Enemy cards against the card or stock in play: entering play, breaking,
// tying, losing, the player's protecting effects, the room's value change,
// the card drawn next, and the display's way out of play.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "btl/btl_work.h"
#include "btl_cards.h"
#include "btl_fixture.h"
#include "btl_recorders.h"
#include "card/boss_card.h"
#include "card/card_battle.h"
#include "card/enemy_card.h"
#include "game_state.h"

namespace {

const std::vector<u16> kDeck = {0x0003, 0x000C, 0x0015, 0x00B4};

// An ordinary kind and list position whose card has catalog value `value`.
struct Pick {
    u16 kind;
    u8 index;
};
// Kinds with a single card are passed over, and the first match in kind order wins. When nothing
// matches, the test is marked failed but goes on with kind 0, index 0.
Pick PickForValue(u8 value) {
    for (u16 kind = 0; kind < 32; kind++)
        for (u8 i = 0; i < gEnemyCardCounts[kind]; i++)
            if (gEnemyCardCounts[kind] > 1 && GetCardDef(u16(gEnemyCardIds[kind][i]))->value == value) return {kind, i};
    ADD_FAILURE() << "no enemy card of value " << int(value);
    return {0, 0};
}

// Enemy plays are told apart from other tasks in the battle's pool by their descriptor. The walk
// does not stop at a match, so with several displays alive it returns the one latest in the list,
// and null when there is none.
CardDisplayWork* LastEnemyCard() {
    CardDisplayWork* found = nullptr;
    TaskPool* pool = &gCardBattleState->tasks;
    for (Task* t = static_cast<Task*>(ListPoolFirst(&pool->head)); t; t = static_cast<Task*>(ListPoolNext(&t->node)))
        if (t->desc.get() == &gTaskDescEnemyUsecard) found = static_cast<CardDisplayWork*>(t->work.get());
    return found;
}

// Runs a real battle up to the point where cards can be played, then lets a test set the player's
// play by hand and answer it with a chosen enemy card. Fight has to come first, since the other
// helpers use the battle state that it creates.
struct EnemyCard : testing::Test {
    BattleStepper battle;
    CardBattleWork* side = nullptr;

    void Fight(const GameStateBuilder& state = {}) {
        battle.withFades = true;
        battle.Begin(0, state);
        SetEquippedDeck(kDeck);
        // The wait is capped at 200 frames so that a battle which never gets idle fails the
        // assertion instead of hanging the test.
        for (int i = 0; i < 200 && gBtlWork->phase != BTL_PHASE_IDLE; i++) battle.Step();
        ASSERT_EQ(gBtlWork->phase, BTL_PHASE_IDLE);
        side = FindKeldanCardSide();
        ASSERT_NE(side, nullptr);
        battle.Step(2);
    }
    // The player's selected card in play with value `a` (a stock when `stock`).
    CardDisplayWork* PlayerInPlay(s16 a, bool stock = false) {
        // The play is put in force directly, without the player's own card animation. The list,
        // count, value, owner and active flag describe one play and must agree; a stock is given
        // only its total, such as 27, with one display standing for it.
        CardDisplayWork* p = sKeldanSelectedCard;
        gCardBattleState->activeCards[0] = p;
        gCardBattleState->activeCardCount = 1;
        gCardBattleState->activeValue = a;
        gCardBattleState->keldanStockActive = stock ? 1 : 0;
        gBtlWork->keldanOwnsPlay = 1;
        gBtlWork->flags |= BTL_FLAG_CARD_ACTIVE;
        return p;
    }
    CardDisplayWork* Play(u8 value) {
        Pick pick = PickForValue(value);
        // UseEnemyCard plays the index drawn earlier, so it must be set before the call to get the
        // wanted value.
        gCardBattleState->nextEnemyCardIndex = pick.index;
        UseEnemyCard(pick.kind);
        return LastEnemyCard();
    }
    void TearDown() override {
        // A test may already have ended its battle, as the loop over the cases below does.
        if (gBtlWork) battle.End();
    }
};

TEST_F(EnemyCard, ResolvesAgainstThePlayInForce) {
    struct Case {
        const char* name;
        s16 inPlay;  // -1: no card in play
        u8 enemy;
        s32 effect;  // the player's effect in force
        bool stock;
        bool enemyInPlay;
        bool playerBroken;
        s16 activeValue;
        s8 breakDifference;
        s32 sound;  // -1: none
    };
    // The difference is the negated distance between the values: 4 against 7 gives -3, and 0
    // against 27 gives -27. With effect 48 the 7 still breaks the 4 and is then in force as 3,
    // while the difference stays -3. In the tie both cards are out, yet activeValue keeps its 5.
    const Case cases[] = {
        {"no card in play", -1, 5, 0, false, true, false, 5, 0, -1},
        {"a higher card breaks", 4, 7, 0, false, true, true, 7, -3, 203},
        {"a 0 breaks a full stock of nines", 27, 0, 0, true, true, true, 0, -27, 203},
        {"an equal card ties", 5, 5, 0, false, false, true, 5, 0, 204},
        {"a lower card loses", 5, 3, 0, false, false, false, 5, 0, -1},
        {"effect 48 lowers the breaker", 4, 7, 48, false, true, true, 3, -3, 203},
        {"effect 2 keeps a single attack card", 4, 7, 2, false, false, false, 4, 0, -1},
        {"effect 2 does not keep a stock", 4, 7, 2, true, true, true, 7, -3, 203},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fight();
        // A failed ASSERT inside Fight only returns from Fight, so the loop has to stop itself
        // before it uses a missing battle or card side.
        if (HasFatalFailure()) return;
        gBtlWork->ucEffect = c.effect;
        gBtlWork->ucEffectCount = 5;
        CardDisplayWork* player = c.inPlay >= 0 ? PlayerInPlay(c.inPlay, c.stock) : nullptr;
        SoundRecorder sounds;
        CardDisplayWork* e = Play(c.enemy);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->value, c.effect == 48 ? 3 : c.enemy);
        EXPECT_EQ(bool(e->flags & CARD_DISP_FLAG_IN_PLAY), c.enemyInPlay);
        // Of the outcomes in the table only the tie clears this flag: the player's card is broken
        // and the enemy's does not take its place.
        EXPECT_EQ(bool(gBtlWork->flags & BTL_FLAG_CARD_ACTIVE), c.inPlay < 0 || c.enemyInPlay || !c.playerBroken);
        if (player) {
            EXPECT_EQ(bool(player->flags & CARD_DISP_FLAG_BROKEN), c.playerBroken);
        }
        EXPECT_EQ(bool(gBtlWork->flags & BTL_FLAG_CARD_BREAK), c.playerBroken);
        EXPECT_EQ(gCardBattleState->activeValue, c.activeValue);
        if (c.enemyInPlay) {
            EXPECT_EQ(gCardBattleState->activeCards[0].get(), e);
            EXPECT_EQ(gBtlWork->keldanOwnsPlay, 0);
            EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_CARD_PLAY_START);
        }
        // A tie breaks the player's card too, but there the difference is not checked, as no enemy
        // card enters play.
        if (c.playerBroken && c.enemyInPlay) {
            EXPECT_EQ(gBtlWork->breakDifference, c.breakDifference);
        }
        if (c.effect == 48) {
            EXPECT_EQ(gBtlWork->ucEffectCount, 4);
        }
        EXPECT_EQ(sounds.songs, c.sound < 0 ? std::vector<u16>{} : std::vector<u16>{u16(c.sound)});
        // The opponent is busy even when the card loses or ties, because its display still has to
        // leave the screen.
        EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_OPPONENT_CARD_BUSY);
        EXPECT_EQ(gCardBattleState->enemyCardUsed, 1);
        battle.End();
    }
}

TEST_F(EnemyCard, ARoomThatLowersEnemyCardsTurnsAZeroIntoAOne) {
    Fight(GameStateBuilder().RoomEffect(2));
    PlayerInPlay(5);
    // An unchanged 0 would break the 5, as it breaks a stock of 27 in the table above. The room's
    // change therefore has to be applied before the values are compared.
    CardDisplayWork* e = Play(0);
    EXPECT_EQ(e->value, 1);
    EXPECT_EQ(e->valueModified, 1);
    EXPECT_FALSE(e->flags & CARD_DISP_FLAG_IN_PLAY) << "a 1 no longer breaks a 5";
    EXPECT_EQ(gCardBattleState->activeValue, 5);
}

TEST_F(EnemyCard, EachPlayDrawsTheIndexOfTheNextCard) {
    Fight();
    const u16 kind = 0;
    std::vector<u8> seen;
    for (int i = 0; i < 12; i++) {
        // Read before the play, because UseEnemyCard both plays this index and replaces it with a
        // new one.
        u8 next = gCardBattleState->nextEnemyCardIndex;
        // Without this the previous enemy card would still count as in play and the new one would
        // be matched against it.
        gBtlWork->flags &= ~BTL_FLAG_CARD_ACTIVE;
        UseEnemyCard(kind);
        EXPECT_EQ(LastEnemyCard()->cardDef.get(), GetCardDef(u16(gEnemyCardIds[kind][next])));
        seen.push_back(gCardBattleState->nextEnemyCardIndex);
        EXPECT_LT(gCardBattleState->nextEnemyCardIndex, gEnemyCardCounts[kind]);
        battle.Step(30);  // the displays leave and free the state's pool
    }
    // std::unique drops only neighbouring repeats, so the indexes are sorted first; what remains
    // is the number of different ones among the 12 draws.
    std::sort(seen.begin(), seen.end());
    EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 1) << "the next index is drawn anew";
}

TEST_F(EnemyCard, TheBossCardValueNamesTheCard) {
    Fight();
    struct Case {
        // The value is one more than the position in the kind's list, so 3 plays index 2. With 10
        // the test accepts any of the first ten cards.
        s16 value;
        s32 index;  // -1: any
    } cases[] = {{1, 0}, {3, 2}, {10, -1}};
    for (const Case& c : cases) {
        sBossCardValue = c.value;
        gBtlWork->flags &= ~BTL_FLAG_CARD_ACTIVE;
        UseEnemyCard(32);
        const CardDef* def = LastEnemyCard()->cardDef;
        const s32* ids = gEnemyCardIds[32];
        if (c.index >= 0) {
            EXPECT_EQ(def, GetCardDef(u16(ids[c.index]))) << c.value;
        } else {
            EXPECT_TRUE(std::any_of(ids, ids + 10, [def](s32 id) { return GetCardDef(u16(id)) == def; }));
        }
        battle.Step(30);
    }
}

TEST_F(EnemyCard, ALosingCardIsThrownAndFreesTheOpponentWhenOffScreen) {
    Fight();
    PlayerInPlay(8);
    CardDisplayWork* e = Play(3);
    // The card is still on its way after seven frames and is thrown on the eighth, when the timer
    // changes to 256.
    battle.Step(7);
    EXPECT_EQ(LastEnemyCard(), e) << "still approaching";
    EXPECT_GT(e->priority, 0);
    battle.Step(1);
    EXPECT_EQ(e->timer, 256) << "thrown once its timer reached 2";
    for (int i = 0; i < 120 && LastEnemyCard(); i++) battle.Step();
    EXPECT_EQ(LastEnemyCard(), nullptr);
    // The flag is cleared only as the display goes, not when the comparison is lost, so the
    // opponent cannot play again while the losing card is still flying.
    EXPECT_FALSE(gBtlWork->flags & BTL_FLAG_OPPONENT_CARD_BUSY);
    EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_CARD_ACTIVE) << "the player's card stays in play";
}

// The battle turns the enemy card's play start into its owner's action and
// ends the play; the card then shrinks away and frees the opponent.
TEST_F(EnemyCard, AWinningCardStaysInPlayUntilThePlayEnds) {
    Fight();
    HoldArenaEnemyCards();  // else one plays its own card as soon as this one is gone
    CardDisplayWork* e = Play(6);
    // One flag needs a single sighting and starts false; the other must hold throughout and starts
    // true.
    bool reachedPlay = false, busyUntilEnd = true;
    // The display's memory belongs to its task, so e is read only while LastEnemyCard still finds
    // a display.
    for (int i = 0; i < 120 && LastEnemyCard(); i++) {
        // Positions are fixed point with 256 units to the pixel, so this is the point (120, 132).
        if (e->x == (120 << 8) && e->y == (132 << 8)) reachedPlay = true;
        // The opponent has to stay busy as long as a card is in play; frames after the play has
        // ended are not held to this.
        if (gCardBattleState->activeCardCount && !(gBtlWork->flags & BTL_FLAG_OPPONENT_CARD_BUSY)) busyUntilEnd = false;
        battle.Step();
    }
    EXPECT_TRUE(reachedPlay);
    EXPECT_TRUE(busyUntilEnd);
    EXPECT_EQ(LastEnemyCard(), nullptr) << "shrunk away";
    EXPECT_FALSE(gBtlWork->flags & (BTL_FLAG_CARD_ACTIVE | BTL_FLAG_OPPONENT_CARD_BUSY | BTL_FLAG_CARD_PLAY_ENDED));
    EXPECT_EQ(gCardBattleState->activeCardCount, 0);
}

TEST_F(EnemyCard, AKindWithoutCardsPlaysNothing) {
    Fight();
    // Neither call may set the busy flag: it is the leaving display that clears it, and here there
    // is no display to do so.
    UseEnemyCard(53);
    UseEnemyCard(200);
    EXPECT_EQ(LastEnemyCard(), nullptr);
    EXPECT_FALSE(gBtlWork->flags & (BTL_FLAG_OPPONENT_CARD_BUSY | BTL_FLAG_CARD_ACTIVE));
}

}  // namespace

// ---- The enemy's card ring ------------------------------------------------------

namespace {

// Game memory (below 4 GiB), as the tasks keep 32-bit pointers to them.
TaskPool pool;
ListPool list;
CardSlot slot;

// Puts ring cards in a pool and list of their own, so Frames moves just these cards while the
// battle around them stands still. The battle is still started, as the base fixture's set-up is
// part of this one.
struct EnemyCardRing : EnemyCard {
    void SetUp() override {
        Fight();
        // These objects are globals shared by the tests, so they are cleared before each one.
        pool = TaskPool{};
        list = ListPool{};
        slot = CardSlot{};
        TaskPoolInit(&pool, 4);
        ListPoolInit(&list);
        slot.cardId = u32(gEnemyCardIds[0][0]);
    }
    void TearDown() override {
        // The ring's tasks are destroyed while the battle they were created in still exists.
        TaskPoolDestroy(&pool);
        EnemyCard::TearDown();
    }
    Task* Create(u8 stockIndex = 0) {
        CardDisplayArgs args = {&list, &slot, 0, 0, CARD_LIST_MAIN, 0};
        Task* t = TaskCreate(&pool, &gTaskDescCardEnemy, &args);
        EXPECT_NE(t, nullptr);
        // The stock index is not passed through the creation arguments; it is written afterwards,
        // before the first frame can use it.
        Work(t)->stockIndex = stockIndex;
        return t;
    }
    static CardDisplayWork* Work(Task* t) { return static_cast<CardDisplayWork*>(t->work.get()); }
    // A card's state is the function its task runs next, so comparing that pointer tells which
    // state it is in.
    static bool In(Task* t, TaskUpdateFunc state) { return t->update.get() == state; }
    void Frames(int n) {
        for (int i = 0; i < n; i++) TaskPoolUpdate(&pool);
    }
};
double Px(s32 v) { return v / 256.0; }

TEST_F(EnemyCardRing, IsDealtFromItsPlaceOntoItsRingAndClosesTowardTheDeckCorner) {
    Task* t = Create();
    CardDisplayWork* d = Work(t);
    EXPECT_EQ(d->x, 220 << 8);
    EXPECT_EQ(d->y, 132 << 8);
    EXPECT_EQ(d->priority, 80);
    EXPECT_EQ(d->ringCenterX, 272 << 8);
    EXPECT_EQ(d->ringCenterY, 188 << 8);
    EXPECT_EQ(d->cardDef.get(), GetCardDef(u16(slot.cardId)));
    EXPECT_EQ(d->value, d->cardDef->value);
    EXPECT_EQ(ListPoolFirst(&list), d);

    // Dealt over 8 frames after the frame that starts the deal.
    d->flags |= CARD_DISP_FLAG_DEALING;
    // The first frame only takes up the deal, so the card reaches the ring on frame 1 + 8 = 9, and
    // the dealing flag is dropped with it.
    Frames(1);
    EXPECT_TRUE(In(t, EnemyCardDeal));
    Frames(7);
    EXPECT_TRUE(In(t, EnemyCardDeal));
    Frames(1);
    EXPECT_TRUE(In(t, card_enemy_1));
    EXPECT_FALSE(d->flags & CARD_DISP_FLAG_DEALING);

    // On the ring: up and left of its centre (angle offset 224), about 36 px out.
    Frames(4);
    EXPECT_TRUE(d->flags & CARD_DISP_FLAG_SETTLED);
    // 36 * 0.7071 is about 25.5, which puts the card near (246.5, 162.5). The tolerance of 1.5
    // leaves room for the rounding of the fixed-point angle steps.
    EXPECT_NEAR(Px(d->x), 272 - 36 * 0.7071, 1.5);
    EXPECT_NEAR(Px(d->y), 188 - 36 * 0.7071, 1.5);

    // Closed: halves its way to (260, 184) each frame; opened again, back on the ring.
    d->flags &= ~CARD_DISP_FLAG_OPEN;
    // From the ring the card is at most about 21.5 px away on either axis, and a dozen halvings
    // bring that far below the 0.1 px allowed.
    Frames(12);
    EXPECT_TRUE(In(t, EnemyCardClosed));
    EXPECT_NEAR(Px(d->x), 260, 0.1);
    EXPECT_NEAR(Px(d->y), 184, 0.1);
    d->flags |= CARD_DISP_FLAG_OPEN;
    // The state changes within one frame, but the card needs the following frames to travel back
    // to the ring.
    Frames(1);
    EXPECT_TRUE(In(t, card_enemy_1));
    Frames(6);
    EXPECT_NEAR(Px(d->x), 272 - 36 * 0.7071, 1.5);

    // Hidden while loaded: its graphics go and it turns face down.
    d->flags |= CARD_DISP_FLAG_GFX_LOADED;
    d->flags &= ~CARD_DISP_FLAG_VISIBLE;
    // Only the flag was set, no graphics were loaded, so this checks the bookkeeping: a hidden
    // card must not go on claiming graphics that it has given up.
    Frames(1);
    EXPECT_FALSE(d->flags & CARD_DISP_FLAG_GFX_LOADED);
    EXPECT_TRUE(d->flags & CARD_DISP_FLAG_FACE_DOWN);
}

TEST_F(EnemyCardRing, CommandsLeaveTheRing) {
    struct Case {
        u8 command;
        TaskUpdateFunc state;
        u16 timer;
        bool linked;
    };
    // A card that slides out stays in the ring's list because it comes back; the other four
    // commands unlink it. Flying off and removal share one state and timer.
    const Case cases[] = {
        {CARD_DISP_COMMAND_PLAY, EnemyUsecard_1, 16, false},
        {CARD_DISP_COMMAND_STOCK, EnemyStockMoveToSlot, 8, false},
        {CARD_DISP_COMMAND_FLY_OFF, EnemyCardFlyOff, 256, false},
        {CARD_DISP_COMMAND_REMOVE, EnemyCardFlyOff, 256, false},
        {CARD_DISP_COMMAND_SLIDE_OUT, EnemyCardSlideOut, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.command));
        Task* t = Create();
        Work(t)->command = c.command;
        CardDisplayWork* d = Work(t);
        // The dispatcher is called directly, without running a frame, so the timers seen are the
        // starting values, before any countdown.
        DispatchEnemyCardCommand(d, t);
        EXPECT_TRUE(In(t, c.state));
        EXPECT_EQ(d->timer, c.timer);
        EXPECT_EQ(d->node.flags & LIST_NODE_ACTIVE ? true : false, c.linked);
        TaskDestroy(&pool, t);
        // This holds for both kinds of case: destroying a card that is still linked must unlink
        // it, and one already unlinked must not disturb the list.
        EXPECT_EQ(ListPoolFirst(&list), nullptr);  // a destroyed ring card leaves its list
    }
}

TEST_F(EnemyCardRing, AStockedCardMovesToItsSlot) {
    // The slots are 20 px apart, 48 + 20 * i, all at the x where the card started.
    const s32 slotY[] = {48, 68, 88};
    for (u8 i = 0; i < 3; i++) {
        SCOPED_TRACE(int(i));
        Task* t = Create(i);
        CardDisplayWork* d = Work(t);
        d->command = CARD_DISP_COMMAND_STOCK;
        Frames(1);
        ASSERT_TRUE(In(t, EnemyStockMoveToSlot));
        // The command is cleared once it has been taken up, so the remaining frames test the move
        // alone. The move's timer starts at 8, and nine frames are enough to finish and settle.
        d->command = CARD_DISP_COMMAND_NONE;
        Frames(9);
        EXPECT_EQ(d->x, 220 << 8);
        EXPECT_EQ(d->y, slotY[i] << 8);
        EXPECT_TRUE(d->flags & CARD_DISP_FLAG_SETTLED);
        TaskDestroy(&pool, t);
    }
}

TEST_F(EnemyCardRing, SlidesOutSidewaysAndBack) {
    Task* t = Create();
    CardDisplayWork* d = Work(t);
    d->timer = 0;
    d->command = CARD_DISP_COMMAND_SLIDE_OUT;
    Frames(1);
    // Measured after the frame that takes up the command, so the distances below are those of the
    // slide alone.
    const s32 x0 = d->x;
    Frames(16);  // half a sine turn at 3 px: about 3 * 16 * 2 / pi px out
    EXPECT_TRUE(In(t, EnemyCardSlideBack));
    EXPECT_NEAR(Px(d->x - x0), 30.5, 1.0);
    Frames(16);
    // The match is exact, with no tolerance: the steps back have to cancel the steps out, or the
    // card would drift a little with each slide.
    EXPECT_EQ(d->x, x0);
    EXPECT_TRUE(In(t, card_enemy_1));
    // The command is cleared on return, as the ring state would otherwise find it again and start
    // another slide.
    EXPECT_EQ(d->command, CARD_DISP_COMMAND_NONE);
}

}  // namespace
