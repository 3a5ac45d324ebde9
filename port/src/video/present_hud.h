#pragma once
// A mostly clear layer's pixels over the window (the HUD layer, the screen
// panel's layer).
#include <SDL.h>

#include <cstdint>

// The staging texture of one layer: each layer keeps its own, so that one
// frame's copies of two layers never share it.
struct PortLayerStaging {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
};

// Draws `tex` (the lw x lh layer whose pixels are `buf`, blended) scaled by
// the whole number `s` to `d` in a W x H viewport: the same window pixels as
// one scaled copy. rows: per layer row the columns [x0, x1) that may hold
// pixels (PortPpuHudRows), all others clear; null: any may. groups: with
// rows, per row the groups of kPortHudGroup columns that may hold pixels
// (PortPpuHudRowGroups); null: all between the row's columns.
void PortDrawLayerSpans(SDL_Renderer* r, PortLayerStaging* staging, SDL_Texture* tex, const uint32_t* buf, int lw,
                        int lh, int s, const SDL_Rect& d, int W, int H, const int* rows = nullptr,
                        const uint64_t* groups = nullptr);
