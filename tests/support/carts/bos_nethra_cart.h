#pragma once
// The sea-witch's records on a synthetic cartridge: the sea and the body
// tiles, the pose maps, the body animation frames, the border, tentacle and
// bubble sprites and their palettes.
#include <cstdint>

#include "synthetic_cart.h"

void PutBosNethraArt(SyntheticCart& cart);
// The body's flat colour and the sea's, 5 bits a channel.
constexpr uint16_t kBosNethraColour = 0x5386;
constexpr uint16_t kBosNethraStageColour = 0x5902;
