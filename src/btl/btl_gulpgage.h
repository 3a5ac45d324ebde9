#pragma once
// The acid gauge of the hundred-foes battle: defeats fill it, quiet spells
// drain it, and a full gauge wins the battle once the field is clear.
#include "gba/ptr.h"
#include "gba/types.h"
#include "taskpool.h"

struct ObjTiles;
struct ObjPalette;

enum GulpgageState : u32 {
    GULPGAGE_STATE_HOLD = 0,
    GULPGAGE_STATE_DRAIN = 1,
    GULPGAGE_STATE_FULL = 2,
};

#define GULPGAGE_VALUE_FULL 256

struct GulpgageWork {
    GbaPtr<ObjTiles> tiles;   // the frame, 512 bytes
    GbaPtr<ObjTiles> tiles2;  // the bar, 128 bytes
    GbaPtr<ObjPalette> palette;
    s32 value;       // 0-256
    s32 shownValue;  // follows value
    GbaPtr<const u16> gfx, gfx2;
    s16 timer;
    u32 state;  // GulpgageState
    u8 visible;
};
static_assert(sizeof(GulpgageWork) == 40);

extern const TaskDesc gTaskDescGulpgage;
