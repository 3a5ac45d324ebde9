#pragma once
// Keyboard and gamepad input mapped to the GBA keys.
#include <SDL.h>

void PortInputInit();
// Offers one SDL event to the input mapping.
void PortInputHandleEvent(const SDL_Event* e);
// The platform key word for this frame (GBA key bits, 1 = held).
unsigned PortInputKeys();
