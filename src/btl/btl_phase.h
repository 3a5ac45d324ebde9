#pragma once
// The battle's phase machine and card keys, and the services enemies and
// bosses use around card plays: asking to play a card, the random card-use
// chance, the aim point and the gimmick-card flags.
#include "btl/btl_obj.h"
#include "gba/types.h"

void UpdateBattleState();
void HandleKeldanCardInput();
void HandleDorranCardInput();
void HandleTutorialCardInput();
// The keys the opponent's card logic pressed (BtlWork::dorranKeys) as requests
// of the second card side: all of them, or in a tutorial only its plays.
void HandleDorranAiCardInput();
void HandleDorranTutorialCardInput();
void UpdateEnemyCardUse();
void RequestEnemyCardUse(BtlObj* body);
void TryEnemyCardUse(BtlObj* body);
void GetEnemyTargetPosition(BtlObj* body, s32* x, s32* y, s32* z);
void EndCardPlay();

#define GIMMICK_CARD_FIRST 655
#define GIMMICK_CARD_COUNT 5
void DropGimmickCard(u8 index, s32 x, s32 y, s32 z);
void SetGimmickTarget(s32 x, s32 y, s32 z);
void SetGimmickFlag(u8 index);
u8 ConsumeGimmickFlag(u8 index);
void SetBattleActorPosition(s32 x, s32 y, s32 z);

// The battle ids whose victory hands out the boss prize card.
#define BATTLE_PRIZE_CARD_A 120
#define BATTLE_PRIZE_CARD_B 124
