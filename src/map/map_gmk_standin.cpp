// Stand-ins for the gimmicks, the doors' tasks and the world set-up until
// they land: no gimmick is placed, the main pool updates plainly, no door
// task shows a door, a floor's world is entered at its entry room and a hall
// at its door.
// Weak; the owner deletes this file.
#include "map/fld_scene.h"
#include "map/map_fld_neighbours.h"
#include "map/map_floor.h"
#include "port/port.h"

#define WEAK __attribute__((weak))

WEAK void MapGmkInitRoom() {}
WEAK void MapGmkCreateTasks() {}
WEAK void MapGmkFreePlacements() {}
WEAK void PortMapUpdateFieldTasks() { TaskPoolUpdate(&gFieldState->tasks); }
WEAK void UpdateGameWorld() {}
WEAK Task* CreateMapDoorTask(TaskPool*, u8) { return nullptr; }

// Enters the floor's entry room without a door and creates its record.
WEAK void EnterFloorWorld() {
    const MapFloorDef* def = GetMapFloorDef(u8(gGameState.floor));
    if (!def) return;
    u8 room = def->entryRoom;
    if (room >= MAP_FLOOR_ROOM_COUNT) {
        PortLog("field: the floor's entry room %u is not a generated room", room);
        return;
    }
    CreateMapRoom(room, nullptr);
    gMapFloorState.room = room;
    gMapFloorState.entrySide = MAP_DOOR_SIDE_NONE;
}

// The halls' story events come later: entering a hall puts the player at its
// door and requests the map, so the game goes on.
WEAK void EnterExitHall() {
    gMapFloorState.room = MAP_ROOM_EXIT_HALL;
    gMapFloorState.entrySide = 1;
    RequestMapMode();
}
WEAK void EnterEntranceHall() {
    gMapFloorState.room = MAP_ROOM_ENTRANCE_HALL;
    gMapFloorState.entrySide = 0;
    RequestMapMode();
}
