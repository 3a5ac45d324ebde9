#pragma once
// The art of a battle's end on a synthetic cartridge: the premium-card
// pickup's animations and the level-up screen's cursors and bars.
#include <cstdint>

#include "synthetic_cart.h"

// Throws when a record would overwrite another one.
void PutBattleEndArt(SyntheticCart& cart);
// Colour `index` (1-15) of the level-up screen's chosen-row cursor.
uint16_t LevelUpChosenCursorColour(uint32_t index);
