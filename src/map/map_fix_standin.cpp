// Stand-ins for the fixed halls' cells and front layer until they land: a
// fixed room has no cells. Weak; the owner deletes this file.
#include "map/map_fld_neighbours.h"

#define WEAK __attribute__((weak))

WEAK MapCell* MapFixCellAt(s16, s16) { return nullptr; }
WEAK void MapFixRestoreBg1() {}
