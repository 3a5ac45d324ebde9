#pragma once
// Animations of the field menus' sprites on a synthetic cartridge: each
// loops over two entries of its screen's frame table, the second showing the
// sprite in another colour or shape, so that a shot tells the frames apart.
#include <cstdint>

#include "synthetic_cart.h"

// Display frames each animation frame lasts.
constexpr int kMenuAnimStep = 8;

// Writes a two-frame looping animation header at `at` (frame-table entries
// `first` and `second`, `step` display frames each) and points entry `id` of
// the table at `table` to it.
void PutMenuAnim(SyntheticCart& cart, uint32_t table, uint32_t id, uint32_t at, uint16_t first, uint16_t second,
                 uint16_t step = kMenuAnimStep);
