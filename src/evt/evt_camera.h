#pragma once
// The event camera: follows the camera track (fixed points or characters,
// eased, approached in an exact number of frames or kept), starts each
// keyframe's flash, fade, shake, sway and background wave, turns to a speaker
// the message window names, follows the player under player control, and
// scrolls the event's layers (or the battle view) to the result.
#include <cstddef>

#include "evt/evt_data.h"
#include "gba/ptr.h"
#include "taskpool.h"

#define EVENT_SCANLINES 160
#define EVENT_CAMERA_NO_TRACK 255

enum EventCameraSong : u16 {
    SE_EVENT_FLASH = 335,
    SE_EVENT_FADE_OUT_WHITE = 345,
    SE_EVENT_HALF_FLASH = 332,
};

struct EventScanlineScroll {
    u8 enabled;
    u16 scrollX[EVENT_SCANLINES];
};

struct EventCameraWork {
    s32 targetX, targetY;
    u8 eventId, keyframe;
    GbaPtr<const EventCameraKeyframe> keyframes;
    u16 steps;
    u16 angle;
    u8 approachMode;
    u8 effectStarted;
    u16 wavePhase;
    EventScanlineScroll scanline;
};
static_assert(offsetof(EventCameraWork, keyframes) == 12);
static_assert(offsetof(EventCameraWork, scanline) == 24);

extern const TaskDesc gTaskDescView;
extern EventScanlineScroll* gEventScanlineScroll;

void view_0(void* work, const void* arg);
u8 view_1(void* work, Task* task);
u8 UpdateEventCameraFollowPlayer(void* work, Task* task);

// Track index of the current keyframe's target chara (or of any chara), 255 if none.
u8 FindEventCameraTarget(EventCameraWork* work);
u8 FindEventCharaTrack(EventCameraWork* work, u8 chara);
void EventCameraApproach(EventCameraWork* work);
void EventCameraFollow(EventCameraWork* work);
void EventCameraSnap(EventCameraWork* work);
void SetEventCameraCenter(EventCameraWork* work);
void UpdateEventScanlineWave(EventCameraWork* work);
void ClearEventObjPaletteExclusions();

void HBlankIntrEventBgWave();
void HBlankIntrEventScanlineScroll();
