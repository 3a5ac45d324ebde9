#pragma once
// Plain art of the field's pause and save-point menus on a synthetic
// cartridge: one sprite sheet of single-colour tile groups, the frames of
// every panel, digit tiles and the two dialogs' backgrounds.
#include "synthetic_cart.h"

void PutMapMenuArt(SyntheticCart& cart);
// The colour index a tile group of the sheet is filled with (group + 1).
constexpr int kMapMenuBarGroup = 1;
