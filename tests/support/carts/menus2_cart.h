#pragma once
// Plain art of the status screen, the card-pack shop and its opening, the
// shop top menu, the effect viewer, the map-card inspect screen and the card
// selling screen on a synthetic cartridge: single-colour
// tiles and palettes, maps that show them, sprite sheets and frame tables.
#include "synthetic_cart.h"

void PutMenus2Art(SyntheticCart& cart);
