// Stand-in for the level-up screen until it lands: the task takes one
// pending level-up of the battle each frame and ends when none is left.
// Weak; the owner deletes this file.
#include "btl/btl_neighbours.h"
#include "game_state_services.h"

#define WEAK __attribute__((weak))

static u8 LevelUpUpdate(void*, Task*) {
    u8* pending = BtlPendingLevelUps();
    if (!pending || *pending == 0) return 0;
    --*pending;
    return *pending != 0;
}

WEAK extern const TaskDesc gTaskDescLevelUp = {"task_level_up", nullptr, LevelUpUpdate, nullptr, nullptr, 0};
