#pragma once
// The event mode: sets the layers up for the event, runs its sequence task,
// then shows the closing notice, grants, saves where the story asks and
// requests the next mode itself.
#include "gba/types.h"
#include "mode_table.h"  // RequestEventMode
#include "taskpool.h"

enum EventEndStep : u8 {
    EVENT_END_STEP_SHOW_MESSAGE = 0,
    EVENT_END_STEP_WAIT_MESSAGE = 1,
};

void Event_0(s32 arg);
void EventUpdate();
void EventDebugUpdate();
void Event_2();

// After-event steps: each reads the mode's event id and does nothing for an
// event it does not list.
void ShowEventEndMessage();
void SetFriendsAfterEvent();
void GrantRewardsAfterEvent();
void UnlockCardKindsAfterEvent();
void SetPipwickFlagsAfterEvent();
void SaveAfterEvent();
void EnterExitHallAfterEvent();
void HandleYesAnswerAfterEvent();
u8 HandleNoAnswerAfterEvent();
// The mode request that follows the grants (steps 7-10).
void RouteAfterEvent();

// The closing notice of an event: its message id, 0 for none.
u16 GetEventEndMessage(u32 eventId);
