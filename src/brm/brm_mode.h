#pragma once
// The picture-book world's mode and the services it gives its objects.
#include "btl/btl_collider.h"
#include "gba/types.h"
#include "taskpool.h"

#define BRM_EVENT_ENTRANCE_HALL 195  // an exit to the hall instead of an event
#define BRM_EVENT_LEAVE_ALONE 146
#define BRM_MESSAGE_NONE 179
#define BRM_MESSAGE_LEAVE_UPPER 0xFFFE  // the leave question at the upper exit
#define BRM_MESSAGE_LEAVE_LOWER 0xFFFD  // the same at the lower exit, Bramble out of view
#define BRM_MESSAGE_LEAVE_QUESTION 69
#define BRM_PRIZE_SLOTS 12
#define BRM_LOGO_INDEX 0

enum BrmModeArg : s32 {
    BRM_MODE_START = 0,
    BRM_MODE_RESUME = 1,
    BRM_MODE_REENTER = 2,
};

extern u8 gBrmAttackActive;

// Begins leaving towards a story event or the hall; false when an exit is
// already under way or the event is out of range, so the caller sets no marks.
bool ExitBrambleMode(u32 event);
bool IsBrambleModeExiting();
void OpenBrambleModeMessage(u16 message);
u16 GetBrambleModeMessage();
u32 SpawnBrmPrizes(u32 kind, u32 count, s32 x, s32 y, s32 z);
u32 CountBrmPrizes();
void SetBrmAttackPoint(s32 x, s32 y, s32 z);
bool BrmAttackHitsCollider(const Collider* collider);
void SetBrmMapBeeVisible(u8 v);
bool IsBrmMapBeeVisible();
// The main pool, in update order.
TaskPool* GetBrambleModeTasks();
// 1 when the world's trace lines are on.
bool BrmTraceOn();

// The talk registry.
void InitBrambleInteractions();
void FreeBrambleInteractions();
// The talk registry's answer for the current attack point (179: nobody).
u16 FindBrambleInteractionMessage();
// The world logo is playing (the map's tasks stand still meanwhile).
bool IsBrmLogoShowing();
