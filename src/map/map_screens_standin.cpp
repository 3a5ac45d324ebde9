// Stand-in for what the field shows of the field screens until they land: the
// all-map overlay of the room is an empty task. Weak; the owner deletes this file.
#include "map/map_fld_neighbours.h"

#define WEAK __attribute__((weak))

static u8 AllmapRoomStandinUpdate(void*, Task*) { return 1; }
static const TaskDesc kAllmapRoomStandin = {"Task_AllmapRoom", nullptr, AllmapRoomStandinUpdate, nullptr, nullptr, 0};
WEAK Task* CreateAllmapRoomTask(TaskPool* pool) { return TaskCreate(pool, &kAllmapRoomStandin, nullptr); }
