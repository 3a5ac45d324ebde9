// Stand-in for the field tutorial until it lands: it does nothing.
// Weak; the owner deletes this file.
#include "map/fld_scene.h"
#include "map/map_fld_neighbours.h"

#define WEAK __attribute__((weak))

static u8 IdleUpdate(void*, Task*) { return 1; }

WEAK extern const TaskDesc gTaskDescMapTutorial = {"Task_MapTutorial", nullptr, IdleUpdate, nullptr, nullptr, 0};
