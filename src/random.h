#pragma once
// The game's deterministic random number generators.
#include "gba/types.h"

void SeedRandom(u32 seed);
// The next value, 0 to 0x7FFF.
u16 GetRandom();
void SeedRand(u32 seed);
u32 Rand();
