// Input mapping.
#include "input.h"

// Ignores every event and reports no key as held.
void PortInputInit() {}
void PortInputHandleEvent(const SDL_Event*) {}
unsigned PortInputKeys() { return 0; }
