#pragma once
// The event tasks and calls that other pieces own and that are not built yet:
// the mini-game's map animation and the bosses' cut-scene signals. Their stand-ins (evt_standin.cpp,
// evt_field_standin.cpp, evt_bos_standin.cpp) do nothing.
#include "gba/types.h"
#include "taskpool.h"

struct EventCharaWork;

extern const TaskDesc gTaskDescBrmMapanime;


void BosPcStartEventAnim(Task* bossTask);
void BosLstAdvanceEventStep(Task* bossTask);
