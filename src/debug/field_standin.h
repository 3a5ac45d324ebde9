#pragma once
// Field calls and records of the developer modes. Until the field lands they
// are weak defaults in field_standin.cpp; the field's own header replaces
// this one (and its full records these heads).
#include <cstddef>

#include "gba/types.h"
#include "map/map_grid.h"

// The head of the floor record, as far as the developer modes use it.
struct MapFloorState {
    u8 progress;
    u8 pad_01;
    u16 flags;
    u8 world;
    u8 eventStep;
    u8 room;
    u8 entrySide;
};
static_assert(offsetof(MapFloorState, flags) == 2);
static_assert(offsetof(MapFloorState, room) == 6);

#define FLOOR_FLAG_LOGO_SHOWN 0x10
#define MAP_ROOM_TUTORIAL 252
#define MAP_ROOM_EXIT_HALL 253
#define MAP_ROOM_ENTRANCE_HALL 254

extern MapFloorState gMapFloorState;

void AdvanceFloorStory();
void GoToFloor(u8 floor);
void SetFloorWorld(u8 world);
void EnterFloorWorld();
