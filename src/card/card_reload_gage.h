#pragma once
// The stand-alone reload gauge: a card of a side's list on that side's ring
// that charges from the side's reload-charging byte and counts reload steps
// down, with up to three small card sprites circling it. Nothing in play
// creates it.
#include <cstddef>

#include "card/card_display.h"

#define RELOAD_GAGE_SWING 8192
#define RELOAD_GAGE_TIMER 16
#define RELOAD_GAGE_PRIORITY 4
#define RELOAD_GAGE_STEP_PRIORITY 10
#define RELOAD_GAGE_COUNTER_MAX 18
#define RELOAD_GAGE_CHILD_COUNT 3
#define RELOAD_CHILD_ABSORB 128  // child indices from here grow into the card

enum ReloadChildFlag : u8 {
    RELOAD_CHILD_FLAG_SHIFTED = 1,  // at the retracted offset
    RELOAD_CHILD_FLAG_IDLE = 2,     // counting idle frames
};

struct ReloadChildArgs {
    GbaPtr<CardDisplayWork> parent;
    u8 index;  // 0-3 an offset slot; RELOAD_CHILD_ABSORB and up grows into the card
    u8 side;   // 1 or 2
    u16 pad;
};
static_assert(sizeof(ReloadChildArgs) == 8);

struct ReloadChildWork {
    GbaPtr<CardDisplayWork> parent;
    s32 x, y;  // 24.8 screen position
    s32 scale;
    u8 index;
    u8 side;
    u8 flags;  // ReloadChildFlag
    u8 idleFrames;
};
static_assert(sizeof(ReloadChildWork) == 20);

// Argument: CardDisplayArgs with `variant` the side (1 or 2), `index` the
// reload steps (at most 18, negative: none left), `listIndex` the list.
Task* CreateReloadGageTask(TaskPool* pool, const CardDisplayArgs* args);
extern const TaskDesc gTaskDescReloadGage;
extern const TaskDesc gTaskDescReloadChildren;
#define RELOAD_CHILDREN gTaskDescReloadChildren

void Reload_Gage_0(void* work, const void* arg);
u8 Reload_Gage_1(void* work, Task* task);
void Reload_Gage_2(void* work);
void Reload_Gage_3(void* work);

// Single steps of the gauge.
void InitReloadGageAnims(CardDisplayWork* work);
void InitReloadGageCounterAnim(CardDisplayWork* work);
void AdvanceReloadGageAnim(CardDisplayWork* work);  // the full mark's animation, up to 4
void ResetReloadGageAnim(CardDisplayWork* work);
void UpdateReloadGageAnims(CardDisplayWork* work);
void SetReloadGageIdleFrames(CardDisplayWork* work);
void UpdateReloadGageSlide(CardDisplayWork* work, s32 x, s32 y);
void SetReloadGageCounterAnim(CardDisplayWork* work);
void StepReloadGageSine(CardDisplayWork* work);
void UpdateReloadGageRingPosition(CardDisplayWork* work);
void UpdateReloadGageIdle(CardDisplayWork* work);

// The children's offsets from the gauge by side and slot, px (placeholder rows in data/).
extern const s8 sKeldanReloadChildOffsetX[4];
extern const s8 sDorranReloadChildOffsetX[4];
extern const s8 sReloadChildOffsetY[4];
void UpdateReloadChildRetracted(ReloadChildWork* work);
u8 UpdateReloadChildAbsorb(ReloadChildWork* work);
