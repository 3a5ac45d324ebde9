// The redrawn HUD: nothing to shut down until it is built.
#include "ui.h"

void PortHdHudShutdown() {}
