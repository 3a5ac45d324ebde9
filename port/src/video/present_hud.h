#pragma once
// The HUD layer's pixels over the window.
#include <SDL.h>

#include <cstdint>

// Draws `tex` (the hw x hh HUD layer whose pixels are `buf`, blended) scaled
// by `s` to `d` in a W x H viewport: the same window pixels as one scaled copy.
void PortDrawHudPixels(SDL_Renderer* r, SDL_Texture* tex, const uint32_t* buf, int hw, int hh, int s,
                       const SDL_Rect& d, int W, int H);
