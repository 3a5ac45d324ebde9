#pragma once
// Field calls and records of the developer modes that the field has not
// built yet: weak defaults in field_standin.cpp until their owners land.
// The floor record and its moves are the field's own (map/map_floor.h), and
// so are the room forms (map/map_grid.h).
#include <cstddef>

#include "gba/types.h"
#include "map/map_floor.h"
#include "map/map_grid.h"

void AdvanceFloorStory();
void EnterFloorWorld();
void UpdateWorldFriendFlags();
