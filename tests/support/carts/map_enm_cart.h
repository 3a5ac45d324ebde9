#pragma once
// The field enemies' placeholder animation families and the hit spark's on a
// synthetic cartridge: every animation has kMapEnmCartFrames frames of
// kMapEnmCartFrameTime display frames, each a 16x16 sprite that shows.
#include <cstdint>

#include "synthetic_cart.h"

constexpr uint16_t kMapEnmCartFrames = 3;
constexpr uint16_t kMapEnmCartFrameTime = 4;

void PutMapEnmAnims(SyntheticCart& cart);
