#pragma once
// Enemy cards: an ordinary enemy or a monster boss plays one card of its
// kind's list against the card or stock in play. The card flies to the play
// position and becomes the card in play, breaks it, ties with it, or is
// thrown away.
#include "card/card_battle.h"
#include "gba/types.h"
#include "taskpool.h"

#define ENEMY_KIND_CARD_LISTS 54

// Per enemy kind: its list of catalog indices and the list's length (data layer).
extern const s32* const gEnemyCardIds[ENEMY_KIND_CARD_LISTS];
extern const u8 gEnemyCardCounts[ENEMY_KIND_CARD_LISTS];
// A kind's list: the cartridge's own when its table was found, else the data
// layer's; null for a kind without cards.
const s32* EnemyCardIdsOf(u16 kind);
// The list table's shape in the cartridge.
extern const struct RomTableShape gEnemyCardListTableShape;

extern const TaskDesc gTaskDescEnemyUsecard;
extern const TaskDesc gTaskDescEnemyUsecardByIndex;
extern const TaskDesc gTaskDescEnemyUsecardRandom;

void UseEnemyCard(u16 kind);
// Older forms with their own break rules; nothing in the game calls them.
void UseEnemyCardByIndex(u16 kind, u16 index);
void UseRandomEnemyCard(u16 kind, u16 count);

// The display's states (argument: CardDisplayArgs, `variant` the kind).
void EnemyUsecard_0(void* work, const void* arg);
void EnemyUsecardByIndexInit(void* work, const void* arg);
void EnemyUsecardRandomInit(void* work, const void* arg);
u8 EnemyUsecard_1(void* work, Task* task);
u8 EnemyCardWaitPlayEnd(void* work, Task* task);
u8 EnemyCardShrinkAway(void* work, Task* task);
u8 EnemyCardBreakFall(void* work, Task* task);
u8 EnemyCardFlyOff(void* work, Task* task);
void EnemyCardDraw(void* work);
void EnemyCardDestroy(void* work);
// Thrown out of play with a random angle and spin.
void ThrowEnemyCard(CardDisplayWork* work);

// The enemy's card ring (argument: CardDisplayArgs of a slot list): dealt at
// (220, 132) onto a ring round (272, 188), closed toward (260, 184). Nothing in
// the game creates it.
#define ENEMY_CARD_RING_CENTER_X (272 << 8)
#define ENEMY_CARD_RING_CENTER_Y (188 << 8)
#define ENEMY_CARD_CLOSED_X (260 << 8)
#define ENEMY_CARD_CLOSED_Y (184 << 8)
extern const TaskDesc gTaskDescCardEnemy;
const CardDef* LookupEnemyCardDef(const CardSlot* slot);
void LinkEnemyCardDisplay(CardDisplayWork* work);
void card_enemy_0(void* work, const void* arg);
u8 card_enemy_1(void* work, Task* task);
void UpdateEnemyCardRingPosition(CardDisplayWork* work);
u8 DispatchEnemyCardCommand(CardDisplayWork* work, Task* task);
u8 EnemyCardDeal(void* work, Task* task);
u8 EnemyCardClosed(void* work, Task* task);
u8 EnemyStockMoveToSlot(void* work, Task* task);
u8 EnemyCardSlideOut(void* work, Task* task);
u8 EnemyCardSlideBack(void* work, Task* task);
