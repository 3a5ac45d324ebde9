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
Pick PickForValue(u8 value) {
    for (u16 kind = 0; kind < 32; kind++)
        for (u8 i = 0; i < gEnemyCardCounts[kind]; i++)
            if (gEnemyCardCounts[kind] > 1 && GetCardDef(u16(gEnemyCardIds[kind][i]))->value == value) return {kind, i};
    ADD_FAILURE() << "no enemy card of value " << int(value);
    return {0, 0};
}

CardDisplayWork* LastEnemyCard() {
    CardDisplayWork* found = nullptr;
    TaskPool* pool = &gCardBattleState->tasks;
    for (Task* t = static_cast<Task*>(ListPoolFirst(&pool->head)); t; t = static_cast<Task*>(ListPoolNext(&t->node)))
        if (t->desc.get() == &gTaskDescEnemyUsecard) found = static_cast<CardDisplayWork*>(t->work.get());
    return found;
}

struct EnemyCard : testing::Test {
    BattleStepper battle;
    CardBattleWork* side = nullptr;

    void Fight(const GameStateBuilder& state = {}) {
        battle.withFades = true;
        battle.Begin(0, state);
        SetEquippedDeck(kDeck);
        for (int i = 0; i < 200 && gBtlWork->phase != BTL_PHASE_IDLE; i++) battle.Step();
        ASSERT_EQ(gBtlWork->phase, BTL_PHASE_IDLE);
        side = FindKeldanCardSide();
        ASSERT_NE(side, nullptr);
        battle.Step(2);
    }
    // The player's selected card in play with value `a` (a stock when `stock`).
    CardDisplayWork* PlayerInPlay(s16 a, bool stock = false) {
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
        gCardBattleState->nextEnemyCardIndex = pick.index;
        UseEnemyCard(pick.kind);
        return LastEnemyCard();
    }
    void TearDown() override {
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
        if (HasFatalFailure()) return;
        gBtlWork->ucEffect = c.effect;
        gBtlWork->ucEffectCount = 5;
        CardDisplayWork* player = c.inPlay >= 0 ? PlayerInPlay(c.inPlay, c.stock) : nullptr;
        SoundRecorder sounds;
        CardDisplayWork* e = Play(c.enemy);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->value, c.effect == 48 ? 3 : c.enemy);
        EXPECT_EQ(bool(e->flags & CARD_DISP_FLAG_IN_PLAY), c.enemyInPlay);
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
        if (c.playerBroken && c.enemyInPlay) {
            EXPECT_EQ(gBtlWork->breakDifference, c.breakDifference);
        }
        if (c.effect == 48) {
            EXPECT_EQ(gBtlWork->ucEffectCount, 4);
        }
        EXPECT_EQ(sounds.songs, c.sound < 0 ? std::vector<u16>{} : std::vector<u16>{u16(c.sound)});
        EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_OPPONENT_CARD_BUSY);
        EXPECT_EQ(gCardBattleState->enemyCardUsed, 1);
        battle.End();
    }
}

TEST_F(EnemyCard, ARoomThatLowersEnemyCardsTurnsAZeroIntoAOne) {
    Fight(GameStateBuilder().RoomEffect(2));
    PlayerInPlay(5);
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
        u8 next = gCardBattleState->nextEnemyCardIndex;
        gBtlWork->flags &= ~BTL_FLAG_CARD_ACTIVE;
        UseEnemyCard(kind);
        EXPECT_EQ(LastEnemyCard()->cardDef.get(), GetCardDef(u16(gEnemyCardIds[kind][next])));
        seen.push_back(gCardBattleState->nextEnemyCardIndex);
        EXPECT_LT(gCardBattleState->nextEnemyCardIndex, gEnemyCardCounts[kind]);
        battle.Step(30);  // the displays leave and free the state's pool
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 1) << "the next index is drawn anew";
}

TEST_F(EnemyCard, TheBossCardValueNamesTheCard) {
    Fight();
    struct Case {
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
    battle.Step(7);
    EXPECT_EQ(LastEnemyCard(), e) << "still approaching";
    EXPECT_GT(e->priority, 0);
    battle.Step(1);
    EXPECT_EQ(e->timer, 256) << "thrown once its timer reached 2";
    for (int i = 0; i < 120 && LastEnemyCard(); i++) battle.Step();
    EXPECT_EQ(LastEnemyCard(), nullptr);
    EXPECT_FALSE(gBtlWork->flags & BTL_FLAG_OPPONENT_CARD_BUSY);
    EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_CARD_ACTIVE) << "the player's card stays in play";
}

// The battle turns the enemy card's play start into its owner's action and
// ends the play; the card then shrinks away and frees the opponent.
TEST_F(EnemyCard, AWinningCardStaysInPlayUntilThePlayEnds) {
    Fight();
    HoldArenaEnemyCards();  // else one plays its own card as soon as this one is gone
    CardDisplayWork* e = Play(6);
    bool reachedPlay = false, busyUntilEnd = true;
    for (int i = 0; i < 120 && LastEnemyCard(); i++) {
        if (e->x == (120 << 8) && e->y == (132 << 8)) reachedPlay = true;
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
    UseEnemyCard(53);
    UseEnemyCard(200);
    EXPECT_EQ(LastEnemyCard(), nullptr);
    EXPECT_FALSE(gBtlWork->flags & (BTL_FLAG_OPPONENT_CARD_BUSY | BTL_FLAG_CARD_ACTIVE));
}

}  // namespace
