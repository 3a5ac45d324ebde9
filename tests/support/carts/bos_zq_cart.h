#pragma once
// The sorcerer boss's records on a synthetic cartridge: the stage and its
// pillar maps by level, the giant's 49 pictures, the sprite sheet with its
// frame and animation tables, the bird frames and the palettes.
#include <cstdint>

#include "synthetic_cart.h"

void PutBosZqArt(SyntheticCart& cart);
// The giant's flat colour, the stage's and the pillars', 5 bits a channel.
constexpr uint16_t kBosZqColour = 0x5C17;
constexpr uint16_t kBosZqStageColour = 0x1063;
constexpr uint16_t kBosZqPillarColour = 0x3DEF;
// Map entries of the synthetic stage: open sky and pillar stone.
constexpr uint16_t kBosZqSkyEntry = 1000 | (2 << 12), kBosZqPillarEntry = 1001 | (3 << 12);
