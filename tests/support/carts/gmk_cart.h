#pragma once
// The gimmicks' and orbs' plain art on a synthetic cartridge: a palette per
// palette group, one block of single-colour tiles under every kind's tile
// address, and four animations of two 32x32 frames each.
#include "synthetic_cart.h"

constexpr uint16_t kGmkCartFrameTime = 4;  // display frames of each animation frame

void PutGmkArt(SyntheticCart& cart);
