#pragma once
// The jointed boss's records on a synthetic cartridge: its shared body tiles
// and frame tables, the joint and club-head animations, the upper legs'
// pictures, its palettes, its stage and the table's maps, at the addresses the
// game reads.
#include <cstdint>

#include "synthetic_cart.h"

void PutBosJgArt(SyntheticCart& cart);
// The boss's flat colour, the stage's and the table's, 5 bits a channel.
constexpr uint16_t kBosJgColour = 0x03E0;  // green
constexpr uint16_t kBosJgStageColour = 0x2108;
constexpr uint16_t kBosJgTableColour = 0x001F;
// Where the joint sprites' animation header lies (a test may break it).
constexpr uint32_t kBosJgJointHeader = 0x096D0100;
