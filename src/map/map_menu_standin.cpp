// Stand-ins for the field pause menu, the room decor and the background tile
// animation until they land. The menu closes at once;
// the others do nothing. Weak; the owner deletes this file.
#include "map/fld_scene.h"
#include "map/map_fld_neighbours.h"

#define WEAK __attribute__((weak))

static u8 MenuStandinUpdate(void*, Task*) {
    gFieldState->flags &= ~u32(FIELD_FLAG_MENU_OPEN);
    return 0;
}
static u8 IdleUpdate(void*, Task*) { return 1; }

WEAK extern const TaskDesc gTaskDescMapMenu = {"Task_MapMenu", nullptr, MenuStandinUpdate, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescMapAnm = {"Task_MapAnm", nullptr, IdleUpdate, nullptr, nullptr, 0};
WEAK void MapApplyLayer1DecorRule(const void*) {}
WEAK void MapApplyLayer2DecorRule(const void*) {}
