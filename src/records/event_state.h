#pragma once
// What a boss in an event reads of the running event: the event's state (its
// camera shake) and the event object a boss is placed at. Records only; the
// events (evt/) own and fill them.
#include <cstddef>

#include "anim.h"
#include "gba/ptr.h"
#include "gba/types.h"
#include "taskpool.h"

#define EVENT_TRACK_MAX 16

struct EvtObjAnim;

struct EvtObj {
    GbaPtr<const EvtObjAnim> animEntry;
    s32 x, y, z;
    s32 groundZ;             // the shadow is drawn at this height
    u16 flags;               // EvtObjFlag
    u16 drawFlags;           // sprite attributes: mirror, semi-transparent, priority
    GbaPtr<AnimState> anim;  // the task's, once it runs
    u16 paletteIndex;
    s32 scaleX, scaleY;  // 256 = 1
    u8 angle;
};
static_assert(offsetof(EvtObj, flags) == 20);
static_assert(offsetof(EvtObj, anim) == 24);
static_assert(offsetof(EvtObj, scaleX) == 32);
static_assert(sizeof(EvtObj) == 44);

// The running event (EWRAM): gEventState, null while no event plays.
struct EventState {
    GbaPtr<EvtObj> charaObjs[EVENT_TRACK_MAX];
    GbaPtr<Task> bossTask;
    s32 mapAnim;
    s32 cameraX, cameraY;  // view origin before shaking
    s32 centerX, centerY;
    s32 x, y;  // view origin after shaking
    s32 bossChara;
    u32 flags;  // EventFlag
    s16 shakeX, shakeY;
    u16 frame;
    u16 bldCnt, bldAlpha;
    s32 eventId;
    u8 hasBg2Map, hasBg1Map;
    u8 running;
    u8 talking;
    u8 focusSpeaker, msgWaitActive, fadedOut, bgEffectActive, msgWinOpen;
    u8 ending;
    u8 endRequest;
    u8 answerYes, askedYesNo;
    u8 particleCount;
    u8 msgWinPosition, speaker, focusSteps;
    u8 skipHoldTime;
    u8 msgWinCentered;
};
static_assert(offsetof(EventState, bossTask) == 64);
static_assert(offsetof(EventState, flags) == 100);
static_assert(offsetof(EventState, frame) == 108);
static_assert(offsetof(EventState, eventId) == 116);
static_assert(offsetof(EventState, running) == 122);
static_assert(sizeof(EventState) == 140);

extern EventState* gEventState;
