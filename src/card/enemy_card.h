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
