// Stand-ins for the event tasks of the story's later pieces (effects and
// character routines) and of the mini-game's map animation. Weak: each owner's definition replaces its own.
#include "evt/evt_standin.h"

#include "evt/evt_chara.h"

#define WEAK __attribute__((weak))

static void NoInit(void*, const void*) {}
static u8 KeepRunning(void*, Task*) { return 1; }

WEAK extern const TaskDesc gTaskDescBrmMapanime = {"brm_mapanime", NoInit, KeepRunning, nullptr, nullptr, 0};

WEAK Task* CreateFizzleTask(EventCharaWork*) { return nullptr; }

// Without player control the character stands where it is and the clock runs
// on, so that the event still reaches its end.
WEAK u8 UpdateEventCharaPlayerControl(void* work, Task*) {
    if (gEventState) gEventState->flags &= ~u32(EVENT_FLAG_PAUSED | EVENT_FLAG_PLAYER_CONTROL);
    TaskPoolUpdate(&static_cast<EventCharaWork*>(work)->tasks);
    return 1;
}
