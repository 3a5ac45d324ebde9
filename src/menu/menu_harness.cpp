#include "menu/menu_harness.h"

#include "game_state.h"
#include "menu/menu_trace.h"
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
