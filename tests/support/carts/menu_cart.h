#pragma once
// Plain art of the field menu screens on a synthetic cartridge (placeholder
// addresses 0x09AA0000-0x09AAFFFF): the sleight help window's name banner and
// arrows as single-colour sprites.
#include "synthetic_cart.h"

void PutFieldMenuScreensArt(SyntheticCart& cart);
// Colour indices the banner and the arrows are filled with.
constexpr int kMenuBannerInk = 3;
constexpr int kMenuArrowInk = 5;
// The all-map's cursor (a 16 x 16 sprite) and door arrows: colour 2 of its sprite palette.
constexpr uint16_t kAllmapCursorColour = 0x03FF;
