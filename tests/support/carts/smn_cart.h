#pragma once
// The summons' and friends' sprite animations on the synthetic battle
// cartridge, at the addresses the game reads them from. Every summon animation
// has kSmnCartFrames frames of kSmnCartFrameLength display frames, every
// friend animation kFrdCartFrames of kFrdCartFrameLength (the knight's of
// kFrdCartKnightFrameLength); frame i shows
// graphics i modulo the table's room.
#include <cstdint>

#include "synthetic_cart.h"

constexpr uint16_t kSmnCartFrames = 16;
constexpr uint16_t kSmnCartFrameLength = 4;
constexpr int kSmnCartAnimLength = kSmnCartFrames * kSmnCartFrameLength;
constexpr uint16_t kFrdCartFrames = 8;
constexpr uint16_t kFrdCartFrameLength = 2;
constexpr uint16_t kFrdCartKnightFrameLength = 8;

void PutSummonArt(SyntheticCart& cart);
