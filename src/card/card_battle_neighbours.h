#pragma once
// What the card sides call of the card battle's parts that are built later:
// the card displays and their graphics, the counters and banners, the boss
// card, playing, stocking and reloading, enemy cards, sleights and prizes.
// Until an owner lands its entries have weak stand-ins in
// card_battle_standin.cpp; the owner's header then takes over its section.
#include "card/card_battle.h"
#include "gba/types.h"
#include "taskpool.h"

// Graphics of the state and the side (card backs, digits, premium frames).
void LoadCardBattleStateGfx(CardBattleState* state);
void FreeCardBattleStateGfx(CardBattleState* state);
void StepCardBattleStateGfx(CardBattleState* state);
void LoadCardSideGfx(CardBattleWork* work);
void FreeCardSideGfx(CardBattleWork* work);
void DrawStockValue(CardBattleWork* work);

// Card displays (argument: CardDisplayArgs). A display moves to its ring
// target over `timer` frames, sets SETTLED on arrival and acts on `command`.
extern const TaskDesc gTaskDescCardKeldan;
extern const TaskDesc gTaskDescCardReload;
extern const TaskDesc gTaskDescCardNotHave;

// Counters, banners and the boss card.
Task* CreateREVCOUNTTask(TaskPool* pool, s8* shownList, s16* count, u8* visible, u8 side);
extern const TaskDesc gTaskDescDarkPoint;
extern const TaskDesc gTaskDescBosscard;
void ResetBossCardValue();
void RequestBossCardOpen();
void RequestBossCardClose();

// Playing, breaking, stocking.
void UseKeldanCard(CardBattleWork* work);
void UseKeldanUmbralsCard(CardBattleWork* work);
void UseKeldanGimmickCard(CardBattleWork* work);
void StockKeldanCard(CardBattleWork* work);
void UseKeldanStock(CardBattleWork* work);
void UnstockKeldanCards(CardBattleWork* work);
void UpdateKeldanStockName(CardBattleWork* work);

// Reloads, item restores and picked-up cards.
// The charged reload card starts its reload; 1 when the quick-reload effect
// rebuilt the ring at once.
u8 StartKeldanChargedReload(CardBattleWork* work);
void HandleKeldanItemRequest(CardBattleWork* work, u32 code);
void AddPickedCardToKeldanDeck(CardBattleWork* work);
void AddPickedGimmickCardToKeldanDeck(CardBattleWork* work);
// Starts a pending reload deal of the list shown; 1 when it started.
u8 BeginKeldanReloadDeal(CardBattleWork* work, Task* task);
void CheckKeldanAutoReload(CardBattleWork* work);

// Enemy cards, sleights, gimmick cards and prizes (battle core side).
void UseEnemyCard(u16 kind);
u8 GetStockMoveCount();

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
