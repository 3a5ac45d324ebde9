#pragma once
// The bosses' records on a synthetic cartridge: a palette of one flat colour
// per boss record (they share the enemies' animation set), the humanoids'
// reload flash palettes and the boss prize card's sparkles.
#include <cstdint>

#include "synthetic_cart.h"

void PutBosArt(SyntheticCart& cart);

// The test colour of record n (monster bosses 0-8, then the humanoids in
// HumDefId order), 5 bits a channel, and whether a shot's 8-bit pixel shows it.
struct BosRgb {
    int r, g, b;
};
BosRgb BosTestColour(int n);
bool IsBosTestColour(int n, uint32_t r, uint32_t g, uint32_t b);

// The arena villain's enraged palette: one flat colour of half value, which no
// other record has.
BosRgb MorvathRageColour();
bool IsMorvathRageColour(uint32_t r, uint32_t g, uint32_t b);
