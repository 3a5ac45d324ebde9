// Picture renderer: the hooks of the HD-layer capture, which is not built yet:
// no sprite is left to another layer and no HUD layer is drawn.
#include "ppu/ppu_internal.h"

int ExtHudLayer() { return 0; }
int ExtObjSkip(int) { return 0; }
int ExtObjSmallText(int) { return 0; }
