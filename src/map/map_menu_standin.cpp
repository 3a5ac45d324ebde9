// Stand-ins for the field pause menu, the room decor, the background tile
// animation and the field tutorial until they land. The menu is open for one
// frame; the others do nothing. Weak; the owner deletes this file.
#include "map/fld_scene.h"
#include "map/map_fld_neighbours.h"

#define WEAK __attribute__((weak))

static void MenuStandinInit(void*, const void*) { gFieldState->flags |= FIELD_FLAG_MENU_OPEN; }
static u8 MenuStandinUpdate(void*, Task*) {
    gFieldState->flags &= ~u32(FIELD_FLAG_MENU_OPEN);
    return 0;
}
static u8 IdleUpdate(void*, Task*) { return 1; }

WEAK extern const TaskDesc gTaskDescMapMenu = {"Task_MapMenu", MenuStandinInit, MenuStandinUpdate, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescMapAnm = {"Task_MapAnm", nullptr, IdleUpdate, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescMapTutorial = {"Task_MapTutorial", nullptr, IdleUpdate, nullptr, nullptr, 0};
WEAK void MapApplyLayer1DecorRule(const void*) {}
WEAK void MapApplyLayer2DecorRule(const void*) {}
