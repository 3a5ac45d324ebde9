#pragma once
// State that start-up creates and the frame cycle and presentation use.
#include <SDL.h>

#include <cstdint>

// Creates the window of the given size, the canvas and presentation buffers
// and the renderer, and applies the window mode (start-up steps 9-13).
void PortVideoCreate(int windowW, int windowH);
SDL_Window* PortWindow();
SDL_Renderer* PortRenderer();
// The two 2560x1440 presentation buffers.
uint32_t* PortCompositeBuffer();
uint32_t* PortHudBuffer();
// Shows a fatal message in a window of its own until a key, a click or a
// close; false when no window a person could see can be opened.
bool PortFatalWindow(const char* title, const char* text);
