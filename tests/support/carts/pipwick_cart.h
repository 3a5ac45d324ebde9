#pragma once
// Plain art of the journal on a synthetic cartridge (placeholder addresses
// 0x09440000-0x0947FFFF): bordered boxes for its maps, single-colour sprites
// for the title, bands, arrows, marks, cursor, portrait and pictures.
#include <cstdint>

#include "synthetic_cart.h"

void PutPipwickArt(SyntheticCart& cart);
// The lists' and the detail page's text: colour 1 (the face) and 2 (its
// shadow) of both list palettes.
constexpr uint16_t kPipwickTextColour = 0x7FFF;
