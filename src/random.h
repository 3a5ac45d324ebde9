#pragma once
// The game's deterministic random number generators.
#include "gba/types.h"

void SeedRandom(u32 seed);
// Seeds from the frame counter, or from the developer seed ("TAVRO_SEED") when
// one was given at start-up.
void SeedRandomFromFrame();
// The frame counter, moved by the developer seed when one was given: what
// seeds are made from where the frame counter itself would be stored.
u32 FrameSeedValue();
// The next value, 0 to 0x7FFF.
u16 GetRandom();
void SeedRand(u32 seed);
u32 Rand();
