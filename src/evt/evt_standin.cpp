// Stand-ins for the event tasks of the story's later pieces (camera, message
// window, sound cues, effects, character sounds and routines) and of the
// mini-game's map animation. Weak: each owner's definition replaces its own.
#include "evt/evt_standin.h"

#include "evt/evt_chara.h"

#define WEAK __attribute__((weak))

static void NoInit(void*, const void*) {}
static u8 KeepRunning(void*, Task*) { return 1; }

WEAK extern const TaskDesc gTaskDescView = {"view", NoInit, KeepRunning, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescEvtMsgwin = {"msgwin", NoInit, KeepRunning, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescEvSound = {"evSound", NoInit, KeepRunning, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescBrmMapanime = {"brm_mapanime", NoInit, KeepRunning, nullptr, nullptr, 0};

WEAK void* gEventSoundMix = nullptr;

WEAK Task* CreateFizzleTask(EventCharaWork*) { return nullptr; }
WEAK void PlayEventCharaAnimSounds(EventCharaWork*) {}

// Player control hands the character back at once, so that the clock runs on.
WEAK u8 UpdateEventCharaPlayerControl(void* work, Task* task) {
    if (gEventState) gEventState->flags &= ~u32(EVENT_FLAG_PAUSED | EVENT_FLAG_PLAYER_CONTROL);
    SetTaskUpdate(task, event_chara_1);
    return event_chara_1(work, task);
}
