#pragma once
// The art of the battle's small tasks, the continue screen and the tutorial
// on a synthetic cartridge: sprite frame tables, language tables, animation
// sets, tiles and palettes at their asset addresses.
#include "synthetic_cart.h"

void PutBattleEdgeArt(SyntheticCart& cart);
