#pragma once
// The art of a battle's end on a synthetic cartridge: the orbs, the
// premium-card pickup's animations and the level-up screen's cursor.
#include <cstdint>

#include "synthetic_cart.h"

// The colour index (of the battle status palette) of every pixel of the
// premium card's frames.
constexpr uint8_t kPremireCardColour = 8;

// Throws when a record would overwrite another one.
void PutBattleEndArt(SyntheticCart& cart);
