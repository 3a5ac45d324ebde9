// Stand-in for the mini-game's map animation; weak, so its owner's replaces it.
#include "evt/evt_standin.h"

#define WEAK __attribute__((weak))

static void NoInit(void*, const void*) {}
static u8 KeepRunning(void*, Task*) { return 1; }

WEAK extern const TaskDesc gTaskDescBrmMapanime = {"brm_mapanime", NoInit, KeepRunning, nullptr, nullptr, 0};
