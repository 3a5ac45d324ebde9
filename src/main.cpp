// The game's main loop.
#include "gba/bios.h"
#include "port/game.h"

void AgbMain() {
    for (;;) VBlankIntrWait();
}
