// Stand-ins for what the halls call of the gimmicks and the floor's story
// until they land: the hall kinds' records and idle tasks, the replacement
// step that ends those tasks as the owner will, and no journal flags.
// Weak; the owners' definitions replace them and the last one deletes this file.
#include "map/fld_scene.h"
#include "map/map_fld_neighbours.h"
#include "map/map_gmk.h"
#include "taskpool.h"

#define WEAK __attribute__((weak))

static u8 GmkStandinUpdate(void*, Task*) { return 1; }

WEAK MapGmkPlacement* gMapGmkPlacements;
WEAK extern const TaskDesc gTaskDescMapGmk00 = {"Task_MapGmk00", nullptr, GmkStandinUpdate, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescMapGmk04 = {"Task_MapGmk04", nullptr, GmkStandinUpdate, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescMapGmk06 = {"Task_MapGmk06", nullptr, GmkStandinUpdate, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescMapGmkTutorial = {
    "Task_MapGmkTutorial", nullptr, GmkStandinUpdate, nullptr, nullptr, 0};
WEAK extern const MapGmkDef gMapGmkDefs[MAP_GMK_KIND_COUNT] = {};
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

WEAK void SetFloorPipwickFlags() {}
