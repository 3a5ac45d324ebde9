#pragma once
// The event tasks and calls that other pieces own and that are not built yet:
// the map tile animations, the fairy's sparkles, the player-control update and
// the bosses' cut-scene signals. Their stand-ins (evt_standin.cpp,
// evt_field_standin.cpp, evt_bos_standin.cpp) do nothing.
#include "gba/types.h"
#include "taskpool.h"

struct EventCharaWork;

extern const TaskDesc gTaskDescMapAnim;
extern const TaskDesc gTaskDescBrmMapanime;

Task* CreateFizzleTask(EventCharaWork* work);
u8 UpdateEventCharaPlayerControl(void* work, Task* task);

void BosPcStartEventAnim(Task* bossTask);
void BosLstAdvanceEventStep(Task* bossTask);
