#pragma once
// The latched world in the wide margins with a split menu panel over it, as
// the field shows one: shared by the renderer's tests and its benchmark.
#include "video_state.h"

// Adjusts `s` (BG0 on, 256x256 maps, sprites from 32 on hidden) and loads it;
// BG1-3 become world maps of `blocksW` x `blocksH` blocks, each block the
// layer's own screen block, latched at (`x0`, `y0`) plus the layer's scroll;
// BG0 is a 286-pixel screen panel split at column 120 into the overlay.
void LoadWorldUnderPanel(VideoState& s, int blocksW, int blocksH, int x0, int y0);
