#pragma once
// The battle's records on a synthetic cartridge: every stage picture of the
// stage table at its address (tiles raw or as a small LZ77 stream, an LZ77
// map, a palette), each a plain pattern that shows on screen.
#include "synthetic_cart.h"

// Writes every stage row's tiles, map and palette. Throws when a stream would
// not fit before the next asset.
void PutBattleStages(SyntheticCart& cart);

// A cartridge with the battle's records, ready to load or write.
SyntheticCart MakeBattleCart();
