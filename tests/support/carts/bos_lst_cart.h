#pragma once
// The final boss's records on a synthetic cartridge: its sprite sets (upper
// body, scythes, sub-objects) in the boss test colour of its record, the
// space pictures (each mode's map in its own colours) and the lower body.
#include "synthetic_cart.h"

void PutBosLstArt(SyntheticCart& cart);

// The space pictures' colours by mode (HORIZON 0 .. STAR_STREAM 3), 5 bits a channel.
struct BosLstRgb {
    int r, g, b;
};
BosLstRgb BosLstFieldColour(int mode);
