// Stand-in for the doors' tasks until they land: no door task shows a door.
// Weak; the owner deletes this file.
#include "map/fld_scene.h"
#include "map/map_fld_neighbours.h"

#define WEAK __attribute__((weak))

WEAK Task* CreateMapDoorTask(TaskPool*, u8) { return nullptr; }
