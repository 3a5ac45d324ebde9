// Stand-ins for the gimmicks, the doors' tasks and the world set-up until
// they land: no gimmick is placed, the main pool updates plainly, no door
// task shows a door, and a floor's world is entered at its entry room.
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

WEAK void EnterExitHall() { PortLog("field: the exit hall is not built yet"); }
WEAK void EnterEntranceHall() { PortLog("field: the entrance hall is not built yet"); }
