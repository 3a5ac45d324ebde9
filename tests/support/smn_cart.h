#pragma once
// The summons' and friends' sprite animations on the synthetic battle
// cartridge, at the addresses the game reads them from. Every animation has
// kSmnCartFrames frames of kSmnCartFrameLength display frames; frame i shows
// graphics i modulo the table's room.
#include <cstdint>

#include "synthetic_cart.h"

constexpr uint16_t kSmnCartFrames = 16;
constexpr uint16_t kSmnCartFrameLength = 4;
constexpr int kSmnCartAnimLength = kSmnCartFrames * kSmnCartFrameLength;

void PutSummonArt(SyntheticCart& cart);
