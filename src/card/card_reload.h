#pragma once
// The player side's reloads: the charged, quick and automatic reload starts,
// the reload deal, item restores, king reloads and picked-up cards.
#include "card/card_battle.h"
#include "gba/types.h"
#include "taskpool.h"

void IncrementReloadCount(CardBattleWork* work);
void ResetKeldanReloadGauge();
void ResetCardSlotsForReload(CardBattleWork* work, u8 list);
void ClearUsedCardSlots(CardBattleWork* work, u8 list);
// The flash of an immediate reload, unless a fade is running.
void StartReloadFade();

// The charged reload card starts its reload; 1 when the quick-reload effect
// rebuilt the ring at once (the request dispatch then runs as usual).
u8 StartKeldanChargedReload(CardBattleWork* work);
// The selection shows no card while cards are available: reload (2 HP).
void CheckKeldanAutoReload(CardBattleWork* work);
// Starts a pending deal of the list shown; 1 when it started (the frame ends).
u8 BeginKeldanReloadDeal(CardBattleWork* work, Task* task);
u8 UpdateKeldanReloadDeal(void* work, Task* task);

// Item requests (codes 14-24 of the item slot).
void HandleKeldanItemRequest(CardBattleWork* work, u32 code);
void RestoreCardsForPotion(CardBattleWork* work);
void RestoreCardsForHiPotion(CardBattleWork* work);
void RestoreCardsForMegaPotion(CardBattleWork* work);
void RestoreCardsForEther(CardBattleWork* work);
void RestoreCardsForMegaEther(CardBattleWork* work);
void RestoreCardsForElixir(CardBattleWork* work);
void RemoveItemCards(CardBattleWork* work);

// Cards picked up in battle join list 0.
void AddPickedCardToKeldanDeck(CardBattleWork* work);
void AddPickedGimmickCardToKeldanDeck(CardBattleWork* work);
