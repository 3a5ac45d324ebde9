#pragma once
// The second playable actor's records on a synthetic cartridge: each sprite
// set's frame table (graphic g of every animation is frame g), animation
// table and tiles, each animation `frames` long with `duration` display
// frames a frame, and its three palettes.
#include <cstdint>

#include "synthetic_cart.h"

void PutDorranAnims(SyntheticCart& cart, uint16_t frames = 12, uint16_t duration = 3);
