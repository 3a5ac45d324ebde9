// Stand-ins for the field enemies until they land: no enemy is placed,
// spawned or brought back from the cache. Weak; the owner deletes this file.
#include "map/map_fld_neighbours.h"

#define WEAK __attribute__((weak))

WEAK void MapEnmInitRoom() {}
WEAK void MapEnmUpdateSpawner() {}
WEAK void MapEnmRestoreFromCache() {}
