#pragma once
// The art of a battle's end on a synthetic cartridge: the premium-card
// pickup's animations and the level-up screen's cursor.
#include "synthetic_cart.h"

// Throws when a record would overwrite another one.
void PutBattleEndArt(SyntheticCart& cart);
