// Stand-ins for what the field shows of the story presentation and the field
// screens until they land: the world logo ends after a few frames, the
// all-map overlay of the room is an empty task. Weak; the owners delete this file.
#include "map/map_fld_neighbours.h"

#define WEAK __attribute__((weak))
#define WLOGO_STANDIN_FRAMES 8

struct WLogoStandinWork {
    u16 timer;
};

static void WLogoStandinInit(void* work, const void*) { static_cast<WLogoStandinWork*>(work)->timer = 0; }
static u8 WLogoStandinUpdate(void* work, Task*) {
    return ++static_cast<WLogoStandinWork*>(work)->timer < WLOGO_STANDIN_FRAMES;
}
WEAK extern const TaskDesc gTaskDescWLogo = {"Task_WLogo", WLogoStandinInit, WLogoStandinUpdate, nullptr, nullptr,
                                             sizeof(WLogoStandinWork)};

static u8 AllmapRoomStandinUpdate(void*, Task*) { return 1; }
static const TaskDesc kAllmapRoomStandin = {"Task_AllmapRoom", nullptr, AllmapRoomStandinUpdate, nullptr, nullptr, 0};
WEAK Task* CreateAllmapRoomTask(TaskPool* pool) { return TaskCreate(pool, &kAllmapRoomStandin, nullptr); }
