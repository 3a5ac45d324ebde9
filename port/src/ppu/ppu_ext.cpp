// Picture renderer: the full sprite positions the game's OAM builder records,
// and the hooks of the HD-layer capture, which is not built yet: no sprite is
// left to another layer and no HUD layer is drawn.
#include "ppu/ppu_internal.h"

// The full position is used only while OAM still holds its low bits, so a
// direct OAM write falls back to the GBA's 9-bit/8-bit position.
int ExtObjExtPosition(int slot, uint16_t a0, uint16_t a1, int* x, int* y) {
    const OamExt& e = sOamExt[slot];
    if ((e.x & 0x1FF) != (a1 & 0x1FF) || (e.y & 0xFF) != (a0 & 0xFF)) return 0;
    *x = e.x;
    *y = e.y;
    return 1;
}

int ExtHudLayer() { return 0; }
int ExtObjSkip(int) { return 0; }
int ExtObjSmallText(int) { return 0; }
