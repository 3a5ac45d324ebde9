#pragma once
// State that start-up creates and the frame cycle and presentation use.
#include <SDL.h>

#include <cstdint>

SDL_Window* PortWindow();
SDL_Renderer* PortRenderer();
// The two 2560x1440 presentation buffers.
uint32_t* PortCompositeBuffer();
uint32_t* PortHudBuffer();
