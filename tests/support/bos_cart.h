#pragma once
// The bosses' records on a synthetic cartridge: the one placeholder palette
// every boss body draws with (they share the enemies' animation set), the
// humanoids' reload flash palettes and the boss prize card's sparkles.
#include "synthetic_cart.h"

void PutBosArt(SyntheticCart& cart);
