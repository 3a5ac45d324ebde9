// Battle 149's arena clamp. The arena's own shape (its holes and steps) is
// not built: the clamp keeps a body inside the battle's rectangle on a level
// floor and reports whether it moved.
#include "bos/bos.h"

static bool Clamp(s32* v, s32 lo, s32 hi) {
    if (*v < lo) return *v = lo, true;
    if (*v > hi) return *v = hi, true;
    return false;
}

u8 ClampBosZqBounds(s32* x, s32* y, s32*, s32* floorZ) {
    const BtlWork* w = gBtlWork;
    if (floorZ) *floorZ = 0;
    if (!w || !x || !y) return 0;
    bool moved = Clamp(x, s32(w->xMin) << 8, s32(w->xMax) << 8);
    moved |= Clamp(y, s32(w->yMin) << 8, s32(w->yMax) << 8);
    return moved ? 1 : 0;
}
