#pragma once
// The boss card: in a monster-boss battle a value 1-9 that the boss's next
// enemy card is chosen by. It changes at random moments or on request, and
// slides in anew after each enemy card. It draws nothing.
#include <cstddef>

#include "card/card_def.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "taskpool.h"

struct CardBackRecord;

enum BossCardRequest : u8 {
    BOSS_CARD_REQUEST_NONE = 0,
    BOSS_CARD_REQUEST_VALUE = 1,
    BOSS_CARD_REQUEST_RANDOM = 2,
    BOSS_CARD_REQUEST_CLOSE = 7,
};
#define BOSS_CARD_NO_VALUE (-1)  // sBossCardValue while none was shown

struct BossCardWork {
    GbaPtr<const CardDef> cardDef;  // first card of the boss's list
    GbaPtr<const CardBackRecord> cardBack;
    GbaPtr<const s32> cardIds;
    s32 enemyKind;
    s16 x;          // px
    u16 y;          // px
    s16 flipScale;  // 2 edge on .. 256 face on
    u8 bobAngle;
    u8 slideSteps;
    u8 flipShrinking;
    u8 flipTimer;
    u8 flipDelay;
};
static_assert(offsetof(BossCardWork, x) == 16);
static_assert(offsetof(BossCardWork, flipDelay) == 26);
static_assert(sizeof(BossCardWork) == 28);

extern u8 gBossCardRequest;
extern u8 gBossCardRequestValue;
extern s16 sBossCardValue;

extern const TaskDesc gTaskDescBosscard;
void Bosscard_0(void* work, const void* arg);  // arg: the enemy kind
u8 Bosscard_1(void* work, Task* task);
u8 BosscardSlideOut(void* work, Task* task);
void Bosscard_2(void* work);
void Bosscard_3(void* work);
// One flip step; shows the requested value (or a new random one) at the
// edge. 1 on the frame the widening completes.
u8 FlipBossCard(BossCardWork* work, u8 requested);

void RequestBossCardValue(u8 value);
void RequestBossCardRandom();
void RequestBossCardClose();
void RequestBossCardOpen();
s32 GetBossCardShownValue();
u16 GetBossCardValue();
void SetBossCardValue(u16 value);
void ResetBossCardValue();
