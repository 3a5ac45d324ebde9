#pragma once
// The final boss's records on a synthetic cartridge: its sprite sets (upper
// body, scythes, sub-objects) in the boss test colour of its record, the
// space pictures (each mode's map in its own colours) and the lower body.
#include <cstdint>

#include "synthetic_cart.h"

void PutBosLstArt(SyntheticCart& cart);

// Frames of 64x32 (32 tiles) among the 16x16 ones: the upper body's dash's
// last frame and a scythe's right-facing idle frame of the first set.
constexpr uint32_t kLstWideBodyFrame = 97;
constexpr uint32_t kLstWideSubFrame = 3;

// The space pictures' colours by mode (HORIZON 0 .. STAR_STREAM 3), 5 bits a channel.
struct BosLstRgb {
    int r, g, b;
};
BosLstRgb BosLstFieldColour(int mode);
