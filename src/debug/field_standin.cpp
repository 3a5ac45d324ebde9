// Stand-ins for the field calls of the developer modes (field_standin.h):
// the floor record keeps what is written to it, a form loads from the
// cartridge table, and nothing is generated until the field lands.
#include "field_standin.h"

#include <cstring>

#include "game_state.h"
#include "gba/memory.h"

#define WEAK __attribute__((weak))

WEAK MapFloorState gMapFloorState;
WEAK MapFormDef gMapForm;

WEAK void AdvanceFloorStory() {}

WEAK u8 LoadMapForm(u8 form) {
    if (form >= MAP_FORM_COUNT) return 0;
    memcpy(&gMapForm, GBA_PTR(const void, MAP_FORM_DEFS_ADDR + 8u * form), sizeof gMapForm);
    return 1;
}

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
