// Stand-in for the field lock-on cursor until it lands: a task that never
// locks on. Weak; the owner deletes this file.
#include "map/map_fld_neighbours.h"

#define WEAK __attribute__((weak))

static u8 LockonStandinUpdate(void*, Task*) { return 1; }
WEAK extern const TaskDesc gTaskDescLockon = {"Task_Lockon", nullptr, LockonStandinUpdate, nullptr, nullptr, 0};
