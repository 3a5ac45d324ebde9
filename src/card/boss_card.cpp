// The boss card task and its requests.
#include "card/boss_card.h"

#include "asset_addresses.h"
#include "card/card_battle.h"
#include "card/deck_menu.h"
#include "card/enemy_card.h"
#include "engine_math.h"
#include "random.h"

// Keeps a card value that changes by flipping: requests arrive through two globals, which
// Bosscard_1 reads once a frame. A flip narrows the card, publishes the new value at the edge and
// widens the card again. Bosscard_0 starts in random mode, so the value keeps changing until
// another request is written. A close request hands the task to BosscardSlideOut, which no longer
// looks at requests.
u8 gBossCardRequest;
u8 gBossCardRequestValue;
s16 sBossCardValue = BOSS_CARD_NO_VALUE;

#define BOSS_CARD_X_OUT 256
#define BOSS_CARD_X_IN 220
#define BOSS_CARD_Y 132
#define BOSS_CARD_SLIDE_STEPS 8
#define BOSS_CARD_FLIP_STEP 51
#define BOSS_CARD_FLIP_EDGE 2
#define BOSS_CARD_FLIP_FACE 256
#define BOSS_CARD_VALUES 9

void RequestBossCardValue(u8 value) {
    gBossCardRequest = BOSS_CARD_REQUEST_VALUE;
    gBossCardRequestValue = value;
}
void RequestBossCardRandom() { gBossCardRequest = BOSS_CARD_REQUEST_RANDOM; }
void RequestBossCardClose() { gBossCardRequest = BOSS_CARD_REQUEST_CLOSE; }
void RequestBossCardOpen() {}  // the card runs from its creation

u16 GetBossCardValue() {
    if (sBossCardValue != BOSS_CARD_NO_VALUE) return u16(sBossCardValue);
    // Before the first flip publishes a value, readers get the random list index that Bosscard_0
    // stored, or 0 when there is no shared state.
    return gCardBattleState ? gCardBattleState->nextEnemyCardIndex : 0;
}
s32 GetBossCardShownValue() { return GetBossCardValue(); }
// 0xFFFF would turn into -1 here and read as no value.
void SetBossCardValue(u16 value) { sBossCardValue = s16(value); }
void ResetBossCardValue() { sBossCardValue = BOSS_CARD_NO_VALUE; }

static void SlideToward(BossCardWork* work, s32 target) {
    if (work->slideSteps == 0) return;
    s32 x = work->x;
    ApproachValue(&x, target, work->slideSteps);
    work->x = s16(x);
    work->slideSteps--;
}

// A full flip takes ten calls. The scale falls 256, 205, 154, 103, 52, 1 and is held at 2, where
// the value changes; then it rises 53, 104, 155, 206, 257 and is held at 256.
u8 FlipBossCard(BossCardWork* work, u8 requested) {
    if (work->flipShrinking) {
        work->flipScale = s16(work->flipScale - BOSS_CARD_FLIP_STEP);
        if (work->flipScale <= BOSS_CARD_FLIP_EDGE) {
            work->flipScale = BOSS_CARD_FLIP_EDGE;
            work->flipShrinking = 0;
            if (!requested) gBossCardRequestValue = u8(GetRandom() % BOSS_CARD_VALUES + 1);
            SetBossCardValue(gBossCardRequestValue);
        }
        return 0;
    }
    work->flipScale = s16(work->flipScale + BOSS_CARD_FLIP_STEP);
    if (work->flipScale < BOSS_CARD_FLIP_FACE) return 0;
    work->flipScale = BOSS_CARD_FLIP_FACE;
    work->flipShrinking = 1;
    return 1;
}

void Bosscard_0(void* w, const void* arg) {
    BossCardWork* work = static_cast<BossCardWork*>(w);
    // The kind travels as the pointer's own value; arg is not dereferenced.
    work->enemyKind = s32(reinterpret_cast<uintptr_t>(arg));
    gBossCardRequest = BOSS_CARD_REQUEST_RANDOM;
    gBossCardRequestValue = u8(GetRandom() % BOSS_CARD_VALUES);
    work->x = BOSS_CARD_X_OUT;
    work->y = BOSS_CARD_Y;
    work->flipScale = BOSS_CARD_FLIP_FACE;
    work->bobAngle = 0;
    work->flipShrinking = 1;
    work->flipTimer = 0;
    work->flipDelay = u8(GetRandom() % 100);
    work->slideSteps = BOSS_CARD_SLIDE_STEPS;
    u32 kind = u32(work->enemyKind);
    // As unsigned, a negative kind also fails the bound and leaves the card without a list.
    const s32* ids = kind < ENEMY_KIND_CARD_LISTS ? EnemyCardIdsOf(u16(kind)) : nullptr;
    u8 count = ids ? gEnemyCardCounts[kind] : 0;
    work->cardIds = ids;
    work->cardDef = ids && count ? GetCardDef(u16(ids[0])) : nullptr;
    const auto* backs = static_cast<const CardBackRecord*>(DeckAsset(ASSET_ENEMY_CARD_BACKS));
    const CardDef* def = work->cardDef;
    work->cardBack = backs && def ? &backs[def->kind >> 12] : nullptr;
    // count is tested first because a remainder by zero is undefined.
    if (gCardBattleState && count) gCardBattleState->nextEnemyCardIndex = u8(GetRandom() % count);
}

u8 Bosscard_1(void* w, Task* task) {
    BossCardWork* work = static_cast<BossCardWork*>(w);
    work->bobAngle = u8(work->bobAngle + 4);
    // The flag is cleared here so that one used card restarts the slide just once.
    if (gCardBattleState && gCardBattleState->enemyCardUsed == 1) {
        gCardBattleState->enemyCardUsed = 0;
        work->x = BOSS_CARD_X_OUT;
        work->slideSteps = BOSS_CARD_SLIDE_STEPS;
    }
    SlideToward(work, BOSS_CARD_X_IN);
    switch (gBossCardRequest) {
        case BOSS_CARD_REQUEST_CLOSE:
            work->slideSteps = BOSS_CARD_SLIDE_STEPS;
            SetTaskUpdate(task, BosscardSlideOut);
            break;
        case BOSS_CARD_REQUEST_VALUE:
            if (FlipBossCard(work, 1)) gBossCardRequest = BOSS_CARD_REQUEST_NONE;
            break;
        case BOSS_CARD_REQUEST_RANDOM:
            // Once the timer meets the delay the two stay equal, so the flip advances a step each
            // frame until it completes; then a new wait of 0-99 frames is drawn.
            if (work->flipTimer != work->flipDelay) {
                work->flipTimer++;
                break;
            }
            if (FlipBossCard(work, 0)) {
                work->flipTimer = 0;
                work->flipDelay = u8(GetRandom() % 100);
            }
            break;
        default: break;
    }
    return 1;
}

u8 BosscardSlideOut(void* w, Task*) {
    SlideToward(static_cast<BossCardWork*>(w), BOSS_CARD_X_OUT);
    return 1;
}

void Bosscard_2(void*) {}
void Bosscard_3(void*) {}

const TaskDesc gTaskDescBosscard = {"Bosscard", Bosscard_0, Bosscard_1, Bosscard_2, Bosscard_3, sizeof(BossCardWork)};
