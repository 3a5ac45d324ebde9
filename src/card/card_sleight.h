#pragma once
// Sleights and moves: the cards in play become one move, a sleight, or a
// sequence of up to six moves. A stock of two or three cards is named by its
// sleight key (the cards' catalog numbers in stocking order), then by the
// recipe chain, then by a pair of equal neighbours.
#include "card/card_battle.h"
#include "gba/types.h"

// Move numbers (signed; packed sleight keys compare as unsigned).
enum MoveId : s32 {
    MOVE_NONE = -1,
    MOVE_BOSS_A = 36,
    MOVE_BOSS_B = 37,
    MOVE_BOSS_C = 38,
    MOVE_BOSS_D = 39,
    MOVE_DARK_MODE = 46,
    MOVE_SLEIGHT_6 = 100,
    MOVE_GIMMICK_0 = 140,
    MOVE_GIMMICK_4 = 144,
    // MOVE_STOCK_SEQUENCE (145): play the six move slots one after another.
};
#define MOVE_SLEIGHT_OFFSET 55            // sleights 46-84 move as id + 55
#define MOVE_UNNAMED_SLEIGHT 0x8002ACABu  // a sleight without a move: the fire pair's key
#define STOCK_MOVE_SLOTS 6
#define STOCK_KEY_COUNT 6
#define STOCK_PAIR_SLEIGHT_COUNT 22

// Cards and the sleight key.
#define SLEIGHT_KEY(count, c0, c1, c2) ((u32(count) << 30) | (u32(c2) << 20) | (u32(c1) << 10) | u32(c0))

struct StockKeys {
    s32 keys[STOCK_KEY_COUNT];
};

enum LinkSide : s32 {
    LINK_SIDE_SELF = 0,
    LINK_SIDE_PARTNER = 1,
};

// The cards in play as a move; fills out[0..5] and the state's stockMoveCount.
s32 ResolveActiveCardsMove(s32* out);
s32 ResolveLinkActiveCardsMove(s32* out, s32 side);

// The sleight `count` cards (1-3) with value sum `value` form; STOCK_NONE (and
// *flag = 0) when none. STOCK_DARK_MODE consumes the state's darkModeReady.
u16 LookupStockName(CardDisplayWork* const* cards, u8 count, u8 value, StockKeys* stockKeys, u8* flag);
u16 LookupLinkStockName(CardDisplayWork* const* cards, u8 count, u8 value, StockKeys* stockKeys, u8* flag, s32 side);
// The pair sleight of the first equal neighbouring pair of three catalog numbers.
u16 LookupStockPairName(StockKeys* cards, u8* output, u8 count);
// The pair rule on three cards in play: keys 0 or 1 may become pair keys.
u8 FindStockPairsInCombo(s32* keys, u8* found);
s32 GetStockMove(s32 stock);
u8 GetStockMoveCount();
u8 IsLinkSideStockLearned(s32 stock, s32 side);
// True when the state's stock name is one of the two-card sleights.
bool IsPairStockName(u16 stock);

// Recipe tests of three cards in stocking order (false unless count is 3).
bool IsTwoSummonsThenKind(CardDisplayWork* const* cards, u8 count, u16 kind);
bool IsKindThenTwoAttackCards(CardDisplayWork* const* cards, u16 kind, u8 count);
bool IsKindThenTwoOfCategory(CardDisplayWork* const* cards, u16 kind, u8 category, u8 count);
bool IsKindPairThenNonSummonOfCategory(CardDisplayWork* const* cards, u8 count, u16 firstKind, u16 secondKind,
                                       u8 category);
bool IsKindPairThenSummon(CardDisplayWork* const* cards, u8 count, u16 firstKind, u16 secondKind);
bool IsThreeDistinctAttackCards(CardDisplayWork* const* cards, u8 count);
bool AreThreeCardValuesEqual(CardDisplayWork* const* cards, u8 count);
