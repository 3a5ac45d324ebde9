// Stand-ins for the field calls of the developer modes (field_standin.h):
// the floor record keeps what is written to it and nothing is generated
// until the field lands.
#include "field_standin.h"

#include "game_state.h"

#define WEAK __attribute__((weak))

WEAK MapFloorState gMapFloorState;

WEAK void AdvanceFloorStory() {}

WEAK void GoToFloor(u8 floor) {
    gGameState.floor = s8(floor);
    gMapFloorState.room = MAP_ROOM_ENTRANCE_HALL;
    gMapFloorState.entrySide = 0;
}

WEAK void SetFloorWorld(u8 world) {
    gMapFloorState.world = world;
    if (u8(gGameState.floor) < GAME_FLOOR_COUNT) gGameState.floors[u8(gGameState.floor)].world = world;
}

WEAK void EnterFloorWorld() {}
