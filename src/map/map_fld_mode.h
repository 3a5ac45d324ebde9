#pragma once
// The generated-room field mode: one run shows one room of the floor, from
// its build (or its return from a battle or screen) to the hand-over to a
// battle, a screen, a story event or the next room.
#include "gba/types.h"
#include "mode.h"
#include "taskpool.h"

extern const TaskDesc gTaskDescMapRnd;

void MapFldSetUpdate(ModeFunc f);
void MapFldSetUpdateAndRun(ModeFunc f);
void StartWorldBossBattle();
void MapFldCreateWorldLogo();
void MapFldDestroyAllmapRoom();
void MapFldRestart();
u8 MapFldWorldLogoId(u8 world);
// The boss battle of a world, 0 for a world without one.
u8 GetWorldBossBattle(u8 world);

// The sub-states (exposed for the developer trace and tests).
void MapFldShowWorldLogo();
void MapFldMain();
void MapFldStartBattle();
void MapFldOpenAllmap();
void MapFldExitRoom();
void MapFldWaitMenu();
void MapFldWaitRoomCreate();
ModeFunc MapFldGetUpdate();

// A "trace: field ..." line when TAVRO_TRACE_FIELD is set.
void FldTrace(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
