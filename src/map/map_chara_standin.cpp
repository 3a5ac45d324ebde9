// Stand-ins for the hall characters and the floor banner until they land:
// tasks that idle. Weak; the owner deletes this file.
#include "map/map_fld_neighbours.h"

#define WEAK __attribute__((weak))

static u8 CharaStandinUpdate(void*, Task*) { return 1; }
static u8 BannerStandinUpdate(void*, Task*) { return 0; }

WEAK extern const TaskDesc gTaskDescMapFloor = {"Task_MapFloor", nullptr, BannerStandinUpdate, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescMapCorvin = {"Task_MapCorvin", nullptr, CharaStandinUpdate, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescMapQuillan = {"Task_MapQuillan", nullptr, CharaStandinUpdate, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescMapTumbrel = {"Task_MapTumbrel", nullptr, CharaStandinUpdate, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescMapElowen = {"Task_MapElowen", nullptr, CharaStandinUpdate, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescMapMirdorran = {
    "Task_MapMirdorran", nullptr, CharaStandinUpdate, nullptr, nullptr, 0};
