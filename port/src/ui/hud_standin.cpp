// The redrawn HUD: nothing to shut down until it is built.
#include "ui/ui.h"

void PortHdHudShutdown() {}
