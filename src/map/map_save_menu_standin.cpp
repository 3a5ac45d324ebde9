// Stand-in for the save-point menu until it lands: it opens and closes at
// once, giving the player back. Weak; the owner deletes this file.
#include "map/fld_scene.h"
#include "map/map_gmk.h"

#define WEAK __attribute__((weak))

static u8 SaveStandinUpdate(void*, Task*) {
    gFieldState->flags &= ~u32(FIELD_FLAG_FREEZE_PLAYER);
    return 0;
}

WEAK extern const TaskDesc gTaskDescMapSave = {"Task_MapSave", nullptr, SaveStandinUpdate, nullptr, nullptr, 0};
