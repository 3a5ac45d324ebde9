#pragma once
// The cartridge's card-back records (the card backs and the enemy card backs).
#include "gba/types.h"

// A card back: frame, full back, a third frame, and their tiles.
struct CardBackRecord {
    u32 gfx, gfx2, gfx3;
    u32 tiles, tiles2, tiles3;
};
static_assert(sizeof(CardBackRecord) == 24);
