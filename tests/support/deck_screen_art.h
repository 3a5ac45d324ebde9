#pragma once
// Pictures for the deck editor on a synthetic cartridge, over the deck
// records (deck_records.h): menu and panel backgrounds whose maps show the
// counters' character cells, and number strips drawn as digits in the
// indices their text styles name, so the counters read as numbers.
#include "synthetic_cart.h"

// Writes the deck records and the pictures over them, with the pop-ups' art.
// The hand is a 4 x 6 block of the menu palette's colour kDeckHandColour
// that its odd frames show kDeckHandStep pixels further right; the button
// labels are 8 x 4 white blocks two rows down their 8 x 8 cell.
constexpr int kDeckHandColour = 2, kDeckHandStep = 3;
void PutDeckScreenArt(SyntheticCart& cart);
