#pragma once
// What the card sides call of the card battle's parts that are built later:
// the card displays and their graphics, the counters and banners, the boss
// card, playing, stocking and reloading, enemy cards, sleights and prizes.
#include "card/boss_card.h"
#include "card/card_battle.h"
#include "card/card_display.h"
#include "card/card_play.h"
#include "card/card_reload.h"
#include "card/card_sleight.h"
#include "card/enemy_card.h"
#include "gba/types.h"
#include "taskpool.h"

// Graphics of the state and the side (card backs, digits, premium frames).
void LoadCardBattleStateGfx(CardBattleState* state);
void FreeCardBattleStateGfx(CardBattleState* state);
void StepCardBattleStateGfx(CardBattleState* state);
void LoadCardSideGfx(CardBattleWork* work);
void FreeCardSideGfx(CardBattleWork* work);
// The stock-value digit (card_stock_value.cpp): image `stockValue` - 1 of
// the digit art, values clamped to 1..STOCK_VALUE_IMAGES; drawn at (x, 4).
#define STOCK_VALUE_IMAGES 27
void DrawStockValue(CardBattleWork* work);
void ShowDorranStockValue(CardBattleWork* work);
u8 GetStockValueImage(s32 value);

// Card displays (argument: CardDisplayArgs). A display moves to its ring
// target over `timer` frames, sets SETTLED on arrival and acts on `command`.
extern const TaskDesc gTaskDescCardKeldan;
extern const TaskDesc gTaskDescCardReload;
extern const TaskDesc gTaskDescCardNotHave;

// Counters, banners and the boss card (card_hud.h: the counters and banners).
#include "card/card_hud.h"
Task* CreateREVCOUNTTask(TaskPool* pool, s8* shownList, s16* count, u8* visible, u8 side);
extern const TaskDesc gTaskDescDarkPoint;

// Playing, stocking and reloading (card_play.h, card_reload.h), and what they
// call of the displays, popups and banners.
#include "card/card_play.h"
#include "card/card_reload.h"
extern const TaskDesc gTaskDescNumberPlus;       // argument: &display->cardDef
extern const TaskDesc gTaskDescStockNameKeldan;
extern const TaskDesc gTaskDescRELOAD;           // argument: ReloadArgs
// The stock-value digit shows the side's stockValue.
void ShowKeldanStockValue(CardBattleWork* work);
// A stocked display's states: on its way to its stock slot, holding there.
u8 KeldanStockMoveToSlot(void* work, Task* task);
u8 KeldanStockHold(void* work, Task* task);

// Sleights, gimmick cards and prizes (battle core side).
u8 GetStockMoveCount();  // card_sleight.cpp
void CreateGimmickCardTask(TaskPool* pool, s16 x, s16 y, s16 z, u16 cardId);
void CreateBossPrizeCardTask(TaskPool* pool, const void* src);
extern const TaskDesc gTaskDescPremireChance;

// What the enemy cards and the second side call of the player side's rules
// and displays: card_display.h, card_play.h, card_reload.h, card_sleight.h.
// The RELOAD banner (argument: list, side, the side's shown flag).
extern const TaskDesc gTaskDescRELOAD;
extern const TaskDesc gTaskDescStockNameDorran;
extern const TaskDesc gTaskDescNumberPlus;
// The effect-name banner (argument: the side).
extern const TaskDesc gTaskDescUCEffectName;

// Card name displays: a name shown at the screen centre (a text in the game's
// encoding, or null), and the roulette's result message.
Task* CreateCardNameDisplay(TaskPool* pool, const void* name);
extern const TaskDesc gTaskDescCardName;
// Field: 1 when every world prize has been obtained.
u8 AreWorldPrizesCollected();
// Status screens: the sleight help-text window.
Task* CreateStockMesDispTask(TaskPool* pool, u16 helpIndex, u16 textIndex, s16 x, s16 y);

// Dropped and prize cards, the roulette.
#include "card/pickup_card.h"
#include "card/premire_chance.h"
#include "card/prize_card.h"
