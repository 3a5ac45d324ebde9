#pragma once
// Doors of a generated room: upper doors in back walls (sides 0 and 3),
// lower doors in rims over the void (sides 1 and 2), one per side.
#include "gba/types.h"
#include "map_grid.h"

#define ROOM_TYPE_GUARDED_CHEST 3  // every door on the last platform

void MapPlaceDoors();
void MapPlaceDoorOnPlatform(MapPlatform* p, u8 side);
void MapPlaceDoorsOnLastPlatform();
u8 MapPlaceLastPlatformDoor();  // the side placed, 5 for none
u8 MapPlaceFirstPlatformDoor(u8 side);
void MapPlaceRightPlatformDoor(u8 side);
void MapPlaceLeftPlatformDoor(u8 side);
