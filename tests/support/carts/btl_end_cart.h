#pragma once
// The art of a battle's end on a synthetic cartridge: the orbs, the
// premium-card pickup's animations and the level-up screen's cursors and bars.
#include <cstdint>

#include "synthetic_cart.h"

// The colour index (of the battle status palette) of every pixel of the
// premium card's frames.
constexpr uint8_t kPremireCardColour = 8;

// Throws when a record would overwrite another one.
void PutBattleEndArt(SyntheticCart& cart);
// Colour `index` (1-15) of the level-up screen's chosen-row cursor.
uint16_t LevelUpChosenCursorColour(uint32_t index);
