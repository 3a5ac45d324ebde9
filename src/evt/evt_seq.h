#pragma once
// The sequence task: loads the event's background, creates one task per
// character track and the camera, message, sound, effect and map tasks, runs
// the event clock and ends the event at its end frame or on a held Start.
#include <cstddef>

#include "evt/evt_data.h"
#include "gba/ptr.h"
#include "taskpool.h"

#define EVENT_SKIP_HOLD_FRAMES 64  // Start held longer than this skips

struct EventSeqWork {
    TaskPool tasks;   // characters, camera, sounds, effect, map tasks
    TaskPool tasks2;  // the message window, drawn under the characters
    GbaPtr<Task> task;
    u16 eventId;
    u8 fromGame;
    u8 ending;
    u8 hasBoss;
    GbaPtr<const EventSequenceDef> seqDef;
    u16 timer;
    u8 bg3MapUnpacked, bg2MapUnpacked, bg1MapUnpacked;
    u8 hasMapAnim;
};
static_assert(offsetof(EventSeqWork, task) == 40);
static_assert(offsetof(EventSeqWork, seqDef) == 52);
static_assert(sizeof(EventSeqWork) == 64);

extern const TaskDesc gTaskDescEventSeq;

void event_seq_0(void* work, const void* arg);
u8 event_seq_1(void* work, Task* task);
u8 UpdateEventSeq(void* work, Task* task);
u8 UpdateEventSeqSkip(void* work, Task* task);
void event_seq_2(void* work);
void event_seq_3(void* work);

u8 LoadEventBg3(EventSeqWork* work);
u8 LoadEventBg2Map(EventSeqWork* work);
u8 LoadEventBg1(EventSeqWork* work);
void InitEventState(EventSeqWork* work);
