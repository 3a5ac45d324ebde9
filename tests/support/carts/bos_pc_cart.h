#pragma once
// The pit-lurker's records on a synthetic cartridge: its 14 step lists with
// their durations and events, 96 sprite-command lists, 43 pictures, sprite
// pieces, palettes, the arena picture and the platforms' and splash's
// animations (every going-under chain ends on frame 0).
#include <cstdint>

#include "synthetic_cart.h"

void PutBosPcArt(SyntheticCart& cart);
// The boss's flat colour and the arena's, 5 bits a channel.
constexpr uint16_t kBosPcColour = 0x7C10;
constexpr uint16_t kBosPcStageColour = 0x1D4A;
// Where the command lists sit (the idle poses', the attack poses'), and
// their body-marked commands' x.
constexpr uint32_t kBosPcCmdList = 0x09918000, kBosPcAttackCmdList = 0x09918400;
constexpr int kBosPcBodyCmdX = -40, kBosPcAttackBodyCmdX = -8;
