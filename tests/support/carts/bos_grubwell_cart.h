#pragma once
// The dice boss's records on a synthetic cartridge: the boss, fence, dice and
// face-task sprite sets, their palettes, the stage picture and the three
// animated pieces' tile frames.
#include <cstdint>

#include "synthetic_cart.h"

void PutBosGrubwellArt(SyntheticCart& cart);
// The boss's flat colour and the stage's, 5 bits a channel.
constexpr uint16_t kBosGrubwellColour = 0x0DFC;
constexpr uint16_t kBosGrubwellStageColour = 0x2A46;
