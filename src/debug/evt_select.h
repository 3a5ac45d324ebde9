#pragma once
// The event select mode: a developer screen with the two stories' event lists
// that plays the chosen event in the developer variant of the event mode,
// and the event clock overlay (a developer task).
#include "gba/types.h"
#include "taskpool.h"

#define EVENT_SELECT_KELDAN_COUNT 146
#define EVENT_SELECT_DORRAN_COUNT 48

enum EventSelectList : u8 {
    EVENT_SELECT_LIST_KELDAN = 0,
    EVENT_SELECT_LIST_DORRAN = 1,
};

extern u8 sEventSelectList;
extern s16 sEventSelectIndex;
extern const s16 sKeldanEventIds[EVENT_SELECT_KELDAN_COUNT + 1];
extern const s16 sDorranEventIds[EVENT_SELECT_DORRAN_COUNT + 1];
extern const TaskDesc gTaskDescEventDebug;

void PortEventSelectPreset(int list, int index);
s32 GetEventListLength(s32 list);
// The event id of the chosen entry (after the index was brought in range).
s16 GetEventSelectId();
