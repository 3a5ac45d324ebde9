// Stand-ins for the fixed halls' cells, front layer and sub-states until they
// land: a fixed room has no cells; leaving the entrance hall enters the
// world. Weak; the owner deletes this file.
#include "map/fld_scene.h"
#include "map/map_fld_neighbours.h"

#define WEAK __attribute__((weak))

WEAK MapCell* MapFixCellAt(s16, s16) { return nullptr; }
WEAK void MapFixRestoreBg1() {}
WEAK void MapFixSetUpdate(void (*f)()) {
    if (f) f();
}
WEAK void MapFixLeaveEntranceHall() {
    EnterFloorWorld();
    RequestMapMode();
}
