// The redrawn HUD: not built yet, so it is never on and shuts down nothing.
#include "port/hd_hud.h"
#include "ui/ui.h"

void PortHdHudShutdown() {}
int PortHdHudEnemy(int, int, int) { return 0; }
int PortHdHudPlayerFrameReady() { return 0; }
