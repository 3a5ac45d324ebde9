// Stand-ins for the gimmicks and the doors' tasks until they land: no gimmick
// is placed, the main pool updates plainly and no door task shows a door.
// Weak; the owner deletes this file.
#include "map/fld_scene.h"
#include "map/map_fld_neighbours.h"

#define WEAK __attribute__((weak))

WEAK void MapGmkInitRoom() {}
WEAK void MapGmkCreateTasks() {}
WEAK void MapGmkFreePlacements() {}
WEAK void PortMapUpdateFieldTasks() { TaskPoolUpdate(&gFieldState->tasks); }
WEAK Task* CreateMapDoorTask(TaskPool*, u8) { return nullptr; }

