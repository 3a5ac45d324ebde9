#pragma once
// Plain art of the journal on a synthetic cartridge (placeholder addresses
// 0x09440000-0x0947FFFF): bordered boxes for its maps, single-colour sprites
// for the title, bands, arrows, marks, cursor, portrait and pictures.
#include "synthetic_cart.h"

void PutPipwickArt(SyntheticCart& cart);
