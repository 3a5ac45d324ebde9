// Stand-in for the field's prizes until they land: no random prize card is
// made. Weak; the owner deletes this file.
#include "map/map_fld_neighbours.h"

#define WEAK __attribute__((weak))

WEAK u8 TryCreateRandomPrzCard(u8, s32, s32, s32) { return 0; }
