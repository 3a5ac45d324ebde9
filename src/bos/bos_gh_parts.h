#pragma once
// The dragon's sub-tasks: its stage map, the fires its breath leaves on the
// floor, the platform stack of the gimmick and the debris a quake knocks off it.
#include "bos/bos_gh.h"
#include "taskpool.h"

extern const TaskDesc sTaskDescBosGhMap;    // argument: const BosMapConfig*
extern const TaskDesc sTaskDescBosGhFire;   // argument: const GhFireArg*
extern const TaskDesc sTaskDescBosGhDai;    // argument: const GhDaiArg*
extern const TaskDesc sTaskDescBosGhHahen;  // argument: const GhHahenArg*

// Fire placement for fire `index` of `pattern`: position (8.8), centre and start timer.
void BosGhFirePlace(GhFireWork* f);
// One motion step; false once the fire has vanished.
bool BosGhFireUpdateMotion(GhFireWork* f);
