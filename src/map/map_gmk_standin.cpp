// Stand-ins for the gimmicks, the doors' tasks and the world set-up until
// they land: no gimmick is placed (the hall kinds idle), the main pool updates plainly, no door
// task shows a door, a floor's world is entered at its entry room and a hall
// at its door.
// Weak; the owner deletes this file.
#include "map/fld_scene.h"
#include "map/map_fld_neighbours.h"
#include "map/map_floor.h"
#include "map/map_gmk.h"
#include "port/port.h"

#define WEAK __attribute__((weak))

WEAK void MapGmkInitRoom() {}
WEAK void MapGmkCreateTasks() {}
WEAK void MapGmkFreePlacements() {}
WEAK void PortMapUpdateFieldTasks() { TaskPoolUpdate(&gFieldState->tasks); }
WEAK void UpdateGameWorld() {}
WEAK void SetFloorPipwickFlags() {}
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

// Gimmick records and tasks the halls place: empty kinds whose tasks idle;
// the replacement step ends the hall kinds' tasks as the owner will.
static u8 GmkStandinUpdate(void*, Task*) { return 1; }
WEAK MapGmkPlacement* gMapGmkPlacements;
WEAK extern const TaskDesc gTaskDescMapGmk00 = {"Task_MapGmk00", nullptr, GmkStandinUpdate, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescMapGmk04 = {"Task_MapGmk04", nullptr, GmkStandinUpdate, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescMapGmk06 = {"Task_MapGmk06", nullptr, GmkStandinUpdate, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescMapGmkTutorial = {"Task_MapGmkTutorial", nullptr, GmkStandinUpdate, nullptr,
                                                      nullptr, 0};
WEAK extern const MapGmkDef gMapGmkDefs[MAP_GMK_DEF_COUNT] = {};
WEAK extern const MapGmkDef gMapGmk04Def = {};
WEAK extern const MapGmkDef gMapGmk06Def = {};
WEAK void PortMapReplaceFixedGimmicks() {
    if (!gFieldState) return;
    TaskPool* pool = &gFieldState->tasks;
    for (Task* t = static_cast<Task*>(ListPoolFirst(&pool->head)); t;) {
        const TaskDesc* d = t->desc;
        bool hall = d == &gTaskDescMapGmk00 || d == &gTaskDescMapGmk04 || d == &gTaskDescMapGmk06;
        t = hall ? TaskDestroy(pool, t) : static_cast<Task*>(ListPoolNext(&t->node));
    }
}
