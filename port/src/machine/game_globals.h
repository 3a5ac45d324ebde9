#pragma once
// The game's globals the platform reads, through the game's record (zero or
// none while the record leaves them out).
#include "port/game.h"

inline uint32_t PortGameFrameCounter() {
    const PortGame* g = gPortGameCalls;
    return g && g->frameCounter ? *g->frameCounter : 0;
}

inline uint32_t PortGameVBlankCounter() {
    const PortGame* g = gPortGameCalls;
    return g && g->vblankCounter ? *g->vblankCounter : 0;
}

// The game's handler in interrupt-table slot `slot`, or null.
inline IntrFunc PortGameIntrHandler(int slot) {
    const PortGame* g = gPortGameCalls;
    return g && g->intrTable ? (*g->intrTable)[slot] : nullptr;
}
