// Options overlay and HD layers: closed and idle until they are built.
#include "ui.h"

void PortUiInit() {}
int PortUiActive() { return 0; }
void PortUiNotice(const char*) {}
void PortHdHudShutdown() {}
