#pragma once
// The armour boss's records on a synthetic cartridge: its six parts' and the
// overlay's animation headers, frame tables and tiles, its palettes and its
// stage picture, at the addresses the game reads.
#include <cstdint>

#include "synthetic_cart.h"

void PutBosGaArt(SyntheticCart& cart);
// The parts' flat colour and the stage's, 5 bits a channel.
constexpr uint16_t kBosGaColour = 0x7C1F;  // magenta
constexpr uint16_t kBosGaStageColour = 0x0150;
