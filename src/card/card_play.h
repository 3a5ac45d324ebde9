#pragma once
// The player side's card rules: playing a card, breaking the play in force,
// enemy and gimmick cards, the enemy-card effects they grant, dark points,
// and the stock (up to three cards played as one).
#include "card/card_battle.h"
#include "gba/types.h"

struct BtlWork;

// Enemy-card effects the card rules read (UcEffectId, 0-54).
enum UcEffectId : s32 {
    UC_EFFECT_NONE = 0,
    UC_EFFECT_VALUE_UP = 1,
    UC_EFFECT_GUARD_ATTACK = 2,  // the opponent's single attack card cannot be broken
    UC_EFFECT_QUICK_RELOAD = 9,
    UC_EFFECT_RELOAD_DISCOUNT = 10,
    UC_EFFECT_KEEP_FIRST_STOCKED = 15,
    UC_EFFECT_QUICK_RECOVERY = 18,  // the hurt pose ends at once, one use a hit
    UC_EFFECT_GUARD_CURE = 20,
    UC_EFFECT_VALUE_DOWN = 21,
    UC_EFFECT_FREE_RELOAD = 25,
    UC_EFFECT_GUARD_ITEMS = 29,
    UC_EFFECT_AUTO_LIFE = 27,  // a defeat revives once
    UC_EFFECT_HIDE_SLEIGHTS = 28,
    UC_EFFECT_WARP_BREAK = 32,  // PLACEHOLDER id: the rock boss's finisher warps; one use a combo
    UC_EFFECT_RANDOM = 37,
    UC_EFFECT_NO_SUMMONS = 38,
    UC_EFFECT_NO_PLAIN_MAGIC = 39,
    UC_EFFECT_INSTANT_RELOAD = 40,
    UC_EFFECT_DISPEL = 41,
    UC_EFFECT_SLOW_RELOAD = 43,
    UC_EFFECT_MIMIC = 45,
    UC_EFFECT_DOUBLE_SLEIGHT = 47,
    UC_EFFECT_VALUE_BREAK = 48,
    UC_EFFECT_COUNT_PER_PLAY = 50,
    UC_EFFECT_DASH = 50,  // faster running; the count falls with every play
    UC_EFFECT_LAST = 54,
};
#define UC_RANDOM_EFFECT_COUNT 47
#define DARK_POINTS_MAX 999
#define DARK_POINTS_READY 30
#define CARD_VALUE_MAX 9

// Sounds of the card rules.
#define CARD_SOUND_ENEMY_CARD 120
#define CARD_SOUND_STOCK 140
#define CARD_SOUND_DEAL 145
#define CARD_SOUND_RELOAD 202
#define CARD_SOUND_TIE 204
#define CARD_SOUND_BREAK 531

// Playing and breaking.
void UseKeldanCard(CardBattleWork* work);
void TryKeldanCardBreak();
void UseKeldanUmbralsCard(CardBattleWork* work);
void UseKeldanGimmickCard(CardBattleWork* work);
void ApplyKeldanUcEffect(CardBattleWork* work);
void SyncKeldanUcEffect();
s32 GetRandomUcEffect();
s32 GetNextRandomUcEffect(u16* cursor);
void TickKeldanUcEffectOnReload();
void TickKeldanUcEffectOnCardUse();
u8 AddBreakDarkPoints();
void ApplyJestgiantToKeldanCard();
void ApplyJestgiantToKeldanStock(CardBattleWork* work);

// Shared by the play, stock and reload rules.
// The value rule of the side's effect in force; a popup when the value rises
// and was at most `popupMax`.
void ApplyCardValueEffect(CardDisplayWork* card, s32 effect, u8 popupMax);
// The opponent's effect in force protects the cards in play from a break.
bool IsPlayProtectedFromKeldan();
// The player's break: the dark points the difference feeds.
void AddKeldanBreakDarkPoints();
// The count an effect starts with, from its definition (0 past the table).
u16 GetUcEffectStartCount(s32 effect);
// The effect 37 draw: a new random effect made the side's own.
void DrawRandomKeldanUcEffect(CardBattleWork* work);
// The effect-40 reload when only the reload card is left; `dealFlag` also
// marks the battle's reload deal.
void ReloadKeldanIfOnlyReloadCard(CardBattleWork* work, u8 li, bool dealFlag);
bool IsHumOrVsBattle();
// The battle trace's line for what a card rule did.
void TraceCardRule(const char* what, s32 value);
s32 OpponentUcEffect();
// Effects that run out with reloads; the rest last, or count on other events.
bool UcEffectCountsDownOnReload(s32 e);
// One use of a side's effect in force; the count stops at 0.
void CountDownUcEffect(BtlWork* w);
void CountDownOpponentUcEffect();

// Stocking.
void StockKeldanCard(CardBattleWork* work);
void UseKeldanStock(CardBattleWork* work);
void TryKeldanStockBreak(CardBattleWork* work);
void UnstockKeldanCards(CardBattleWork* work);
void ClearStockedCardSlots(CardBattleWork* work);
// After a stock break: a stock named the value-sum sleight 52 takes the
// broken cards that were played from a slot out of the battle.
void TakeCardsBrokenBySleight52(CardBattleWork* work, CardDisplayWork* const* before, u8 beforeCount, s32 linkSide);
// Settles the stock's sleight name once a stock has changed.
void UpdateKeldanStockName(CardBattleWork* work);
