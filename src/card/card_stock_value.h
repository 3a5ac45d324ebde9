#pragma once
// The stock-value digit of each card side and the side's graphics.
#include "card/card_battle.h"
#include "gba/types.h"

// Image `value` - 1 of the digit art, values clamped to 1..STOCK_VALUE_IMAGES;
// drawn at (x, 4).
#define STOCK_VALUE_IMAGES 27
void DrawStockValue(CardBattleWork* work);
void ShowKeldanStockValue(CardBattleWork* work);
void ShowDorranStockValue(CardBattleWork* work);
u8 GetStockValueImage(s32 value);

// The side's graphics (the stock-value digit sprite).
void LoadCardSideGfx(CardBattleWork* work);
void FreeCardSideGfx(CardBattleWork* work);
