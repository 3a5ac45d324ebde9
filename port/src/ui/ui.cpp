// Options overlay and HD layers: closed and idle until they are built.
#include "ui/ui.h"

void PortUiInit() {}
int PortUiActive() { return 0; }
void PortUiNotice(const char*) {}
void PortHdHudShutdown() {}
int PortUiHandleEvent(const SDL_Event*) { return 0; }
void PortUiDraw(uint32_t*, int, int) {}
void PortUiOpenOptions() {}
void PortUiForceClose() {}
void PortUiHarnessToggle() {}
