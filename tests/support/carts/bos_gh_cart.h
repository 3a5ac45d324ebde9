#pragma once
// The dragon boss's records on a synthetic cartridge: its poses' background
// tiles and screen blocks, sprite frames and sprite tile sources, its fires'
// animation, the platform stack's and debris' frames, its palettes and its
// stage picture, at the addresses the game reads.
#include <cstdint>

#include "synthetic_cart.h"

void PutBosGhArt(SyntheticCart& cart);
// The dragon's flat colour and the stage's, 5 bits a channel.
constexpr uint16_t kBosGhColour = 0x03E0;  // green
constexpr uint16_t kBosGhStageColour = 0x4210;
// Where the fire's animation header sits (written by PutBosGhArt).
constexpr uint32_t kBosGhFireHeader = 0x09630000;
