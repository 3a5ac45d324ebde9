// Stand-ins for the field pause menu and the field tutorial until they land.
// The menu closes at once; the tutorial does nothing. Weak; the owner deletes this file.
#include "map/fld_scene.h"
#include "map/map_fld_neighbours.h"

#define WEAK __attribute__((weak))

static u8 MenuStandinUpdate(void*, Task*) {
    gFieldState->flags &= ~u32(FIELD_FLAG_MENU_OPEN);
    return 0;
}
static u8 IdleUpdate(void*, Task*) { return 1; }

WEAK extern const TaskDesc gTaskDescMapMenu = {"Task_MapMenu", nullptr, MenuStandinUpdate, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescMapTutorial = {"Task_MapTutorial", nullptr, IdleUpdate, nullptr, nullptr, 0};
