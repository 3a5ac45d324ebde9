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

// The sub-state of a field mode: the function run each frame and the names
// its trace lines give the states ("<trace> <name>", "?" for one unnamed).
struct MapSubStateName {
    ModeFunc f;
    const char* name;
};
struct MapSubState {
    ModeFunc update;
    const char* trace;
    const MapSubStateName* names;
    u8 nameCount;
};
// Sets the state, with a trace line when it changes to a state (not to none).
void MapSubStateSet(MapSubState* s, ModeFunc f);
void MapSubStateSetAndRun(MapSubState* s, ModeFunc f);

// The room scene of the generated-room modes: the game world, the field
// backgrounds (`dimmed`: with the half blend), the field, the room's
// gimmicks, enemies and decor, the player, lock-on and tile animations.
// Returns the room's definition, null for none.
struct MapRoomDef;
const MapRoomDef* MapSetUpRoomScene(bool dimmed);
// Ends the room scene: the field, the gimmick placements unless the field
// resumes, and the two field records.
void MapFreeRoomScene();

// The field menu or the save menu is open.
bool MapMenuOpen();
// While `waiting` (a menu open, the room being made) the field runs and
// draws on its own; returns `waiting`.
bool MapRunFieldWhile(bool waiting);
// Background 0 back to the field's after a menu closed.
void MapRestoreBg0();
// The room after its creation: the blend off, background 0 in front, the
// gimmicks and the cached enemies back.
void MapRestoreCreatedRoom();
