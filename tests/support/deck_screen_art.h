#pragma once
// Pictures for the deck editor on a synthetic cartridge, over the deck
// records (deck_records.h): menu and panel backgrounds whose maps show the
// counters' character cells, and number strips drawn as digits in the
// indices their text styles name, so the counters read as numbers.
#include "synthetic_cart.h"

// Writes the deck records and the pictures over them.
void PutDeckScreenArt(SyntheticCart& cart);
