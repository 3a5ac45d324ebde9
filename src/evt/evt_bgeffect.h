#pragma once
// The background effect: full-screen overlays on BG0 scheduled by the event's
// effect list, some animated, with fades around them.
#include "evt/evt_data.h"
#include "gba/ptr.h"
#include "taskpool.h"

#define EVENT_BG_EFFECT_FADE_FRAMES 16  // a fade entry with x <= 0
#define EVENT_BG_EFFECT_PALETTE_BANK 14

struct EventBgEffectWork {
    GbaPtr<const EventBgEffectEntry> entries;
    u16 frameTimer;
    u16 frame;
    u8 effect;
    u8 eventId;
    u8 entry;
    u8 animating;
    u8 fadingIn;
};

extern const TaskDesc gTaskDescEVBGEFFECT;

void EV_BG_EFFECT_0(void* work, const void* arg);
u8 EV_BG_EFFECT_1(void* work, Task* task);
void EV_BG_EFFECT_2(void* work);
void EV_BG_EFFECT_3(void* work);
u8 UpdateEventBgEffectAnim(void* work, Task* task);
// One game frame of the animation; 1 when it showed a new frame.
u8 StepEventBgEffectAnim(EventBgEffectWork* work);
void LoadEventBgEffect(EventBgEffectWork* work, const EventBgEffectEntry* entry);
void ClearEventBgEffect(EventBgEffectWork* work);
void StartEventBgEffectFadeOut(EventBgEffectWork* work, const EventBgEffectEntry* entry);
void StartEventBgEffectFadeIn(EventBgEffectWork* work, const EventBgEffectEntry* entry);
Task* CreateEVBGEFFECTTask(TaskPool* pool, const u16* eventId);
