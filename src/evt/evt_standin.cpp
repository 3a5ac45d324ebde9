// Stand-ins for the fairy's sparkles (the effect tasks) and the mini-game's
// map animation. Weak: each owner's definition replaces its own.
#include "evt/evt_standin.h"

#define WEAK __attribute__((weak))

static void NoInit(void*, const void*) {}
static u8 KeepRunning(void*, Task*) { return 1; }

WEAK extern const TaskDesc gTaskDescBrmMapanime = {"brm_mapanime", NoInit, KeepRunning, nullptr, nullptr, 0};

WEAK Task* CreateFizzleTask(EventCharaWork*) { return nullptr; }
