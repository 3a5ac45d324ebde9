#pragma once
// The options overlay and the HD layers as the rest of the platform sees them.
#include <SDL.h>

#include "port/ui.h"

void PortUiInit();
int PortUiActive();
void PortUiNotice(const char* text);
void PortHdHudShutdown();
// Offers an event to the overlay; 1 when it took it.
int PortUiHandleEvent(const SDL_Event* e);
// Draws the overlay into the canvas copy being presented.
void PortUiDraw(uint32_t* pixels, int width, int height);
// Developer switches: close the overlay at once, or toggle it (opening it:
// PortUiOpenOptions, port/ui.h).
void PortUiForceClose();
void PortUiHarnessToggle();
