#include "menu/menu_harness.h"

#include "game_state.h"
#include "map/map_floor.h"
#include "menu/menu_trace.h"
#include "menu/mode_worldselect.h"
#include "port/port.h"

int MenuHarnessStatusNew(int arg) {
    PlayerProgression& p = gGameState.progression;
    p.learnedStocks = ~u64(0);
    p.learnedStocks2 = ~u64(0);
    u64 marks = arg ? ~u64(0) : 0;
    p.newStocks = marks;
    p.newStocks2 = marks;
    PortLog("harness: statusnew %d", arg);
    return 1;
}

int MenuHarnessWorldFloors(int arg) {
    if (arg < 0 || arg > GAME_FLOOR_COUNT) {
        PortLog("harness: worldfloors %d refused: floors 0-%d", arg, GAME_FLOOR_COUNT);
        return 0;
    }
    for (int i = 0; i < arg; i++)
        if (!gGameState.floors[i].world) gGameState.floors[i].world = u8(i % 10 + 1);
    gGameState.availableWorlds |= 0x800 | 0x1000 | 0x400;
    // Those floors' worlds were chosen at world select, whose lessons come
    // only on the game's first visit (with the opening's one world): left
    // unseen, they would run beside five cards whose pictures leave the
    // sprite tiles room for eleven letters.
    if (arg > 0) gGameState.progression.tutorialFlags |= TUTORIAL_FLAG_WORLDSELECT;
    PortLog("harness: worldfloors %d", arg);
    return 1;
}
