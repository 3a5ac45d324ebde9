#pragma once
// The second card side: a humanoid opponent's fixed deck (or the link
// partner's) played against the player side with the same rules. It shows
// only its selected card, at a fixed place on the right; its enemy-card
// effect lives in gDorranBtlWork, the play and the battle flags in gBtlWork.
#include "card/card_battle.h"
#include "card/deck.h"
#include "gba/types.h"
#include "taskpool.h"

#define DORRAN_DECK_COUNT 21
#define DORRAN_LIST_SPARE_SLOTS 15  // list 0: unavailable slots after the counted ones
#define DORRAN_NO_CARD_ID(list) (255u + 4096u * (list))
#define DORRAN_SWING 0xE000

// The fixed decks (data layer) and the x of the stock-value digit by stock
// size.
extern const Deck sDorranDecks[DORRAN_DECK_COUNT];
extern const s16 sDorranStockValueX[CARD_STOCK_MAX];

// The battle's deck: a fixed deck and the number of its entries read, or the
// link partner's deck (99 entries). Null when there is none.
const Deck* GetDorranBattleDeck(u32 battleId, u16* entries);

// The side's task (init, update, draw, destroy) and its reload-deal update.
void cardbattleDorran_0(void* work, const void* arg);
u8 cardbattleDorran_1(void* work, Task* task);
void cardbattleDorran_2(void* work);
void cardbattleDorran_3(void* work);
u8 UpdateDorranReloadDeal(void* work, Task* task);

// Lists.
void InitDorranCardList(CardBattleWork* work, u8 list);
s16 LoadDorranDeckCardSlots(CardBattleWork* work, CardSlot* slots, u8 list);
s16 FillCardSlotsFromIds(CardSlot* out, const u16* ids, s16 count, u8 list);
void ShuffleCardSlots(CardSlot* slots, s16 count);

// The shown card and list changes.
void CreateDorranCardDisplay(CardBattleWork* work, u8 list);
// The next available slot after `index` (wrapping) as the new selected card;
// none when the list has nothing left.
CardDisplayWork* ShowNextDorranCard(CardBattleWork* work, u8 list, s16 index);
void SelectNextDorranCard(CardBattleWork* work, u8 list);
void SelectPrevDorranCard(CardBattleWork* work, u8 list);
void SwitchDorranCardList(CardBattleWork* work);
void CycleDorranCardList(CardBattleWork* work);
void OpenDorranCards(CardBattleWork* work);
void CloseDorranCards(CardBattleWork* work);

// Plays (card_play_dorran.cpp).
void UseDorranCard(CardBattleWork* work);
void TryDorranCardBreak(CardBattleWork* work);
void StockDorranCard(CardBattleWork* work);
void UseDorranStock(CardBattleWork* work);
void TryDorranStockBreak(CardBattleWork* work);
void UseDorranUmbralsCard(CardBattleWork* work);
void ApplyDorranUcEffect(CardBattleWork* work);
void SyncDorranUcEffect();
void TickDorranUcEffectOnReload();
void TickDorranUcEffectOnCardUse();
void ApplyDorranReloadCountRule(CardBattleWork* work);
// Lists reload at once when only the reload card is left under effect 40.
void ReloadDorranListNow(CardBattleWork* work, u8 list);

// Reload.
void BeginDorranReloadDeal(CardBattleWork* work);
void ResetDorranReloadGauge();

// The second side's displays (card_dorran.cpp).
extern const TaskDesc gTaskDescCardDorran;
extern const TaskDesc gTaskDescNOCard;
extern const TaskDesc gTaskDescReloadCard;
#define DORRAN_CARD_X (216 << 8)
#define DORRAN_CARD_Y (128 << 8)
#define DORRAN_DECK_CORNER_X (260 << 8)
#define DORRAN_DECK_CORNER_Y (184 << 8)
void UpdateDorranCardValue(CardDisplayWork* work);
