#pragma once
// What the field scene and the generated-room mode call of the field parts
// built later and of neighbouring screens. Until their owners land, weak
// stand-ins in src/map/*_standin.cpp answer (listed in docs/ARCHITECTURE.md).
#include "gba/types.h"
#include "taskpool.h"

struct MapCell;

// Gimmicks and world set-up: placements, their tasks, the main pool's update,
// the world of the floor, the halls.
void MapGmkInitRoom();
void MapGmkCreateTasks();
void MapGmkFreePlacements();
void PortMapUpdateFieldTasks();
void UpdateGameWorld();
void SetFloorPipwickFlags();
void EnterFloorWorld();
void EnterExitHall();
void EnterEntranceHall();
Task* CreateMapDoorTask(TaskPool* pool, u8 side);

// Fixed halls: their cell table and front layer (map/map_fix.h).
MapCell* MapFixCellAt(s16 x, s16 y);
void MapFixRestoreBg1();

// Lock-on (map/fld_lockon.h).
extern const TaskDesc gTaskDescLockon;

// Hall characters and the floor banner.
extern const TaskDesc gTaskDescMapFloor;
extern const TaskDesc gTaskDescMapCorvin;
extern const TaskDesc gTaskDescMapQuillan;
extern const TaskDesc gTaskDescMapTumbrel;
extern const TaskDesc gTaskDescMapElowen;
extern const TaskDesc gTaskDescMapMirdorran;

// Menu, decor, tile animation, tutorial.
extern const TaskDesc gTaskDescMapMenu;
extern const TaskDesc gTaskDescMapAnm;
extern const TaskDesc gTaskDescMapTutorial;
void MapApplyLayer1DecorRule(const void* rule);
void MapApplyLayer2DecorRule(const void* rule);

// Story presentation and field screens: the world logo (ends by itself after
// a few frames) and the all-map overlay of the room.
extern const TaskDesc gTaskDescWLogo;
Task* CreateAllmapRoomTask(TaskPool* pool);
