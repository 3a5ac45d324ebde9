#pragma once
// What the field scene and the generated-room mode call of the other field
// parts and of neighbouring screens.
#include "gba/types.h"
#include "taskpool.h"

struct MapCell;

// Gimmicks: placements, their tasks, the main pool's update.
void MapGmkInitRoom();
void MapGmkCreateTasks();
void MapGmkFreePlacements();
void PortMapUpdateFieldTasks();
void SetFloorPipwickFlags();

// Prizes: a random prize card at a point; 1 when one was made.
u8 TryCreateRandomPrzCard(u8 worldPrize, s32 x, s32 y, s32 z);

// Fixed halls: their cell table and front layer (map/map_fix.h), the hall
// mode's sub-state setter and its way out of the entrance hall into the world.
MapCell* MapFixCellAt(s16 x, s16 y);
void MapFixRestoreBg1();
void MapFixSetUpdate(void (*f)());
void MapFixLeaveEntranceHall();

// Lock-on (map/fld_lockon.h).
extern const TaskDesc gTaskDescLockon;

// Hall characters and the floor banner.
extern const TaskDesc gTaskDescMapFloor;
extern const TaskDesc gTaskDescMapCorvin;
extern const TaskDesc gTaskDescMapQuillan;
extern const TaskDesc gTaskDescMapTumbrel;
extern const TaskDesc gTaskDescMapElowen;
extern const TaskDesc gTaskDescMapMirdorran;

// Tutorial.
extern const TaskDesc gTaskDescMapTutorial;

// Story presentation and field screens: the world logo (ends by itself after
// a few frames) and the all-map overlay of the room.
extern const TaskDesc gTaskDescWLogo;
Task* CreateAllmapRoomTask(TaskPool* pool);
