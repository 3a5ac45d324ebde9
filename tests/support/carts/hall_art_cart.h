#pragma once
// The halls' characters, the tutorial's barrel and the floor banner as plain
// sprites on a synthetic cartridge: every family's animations 0-2 show one
// 32x32 block of its own colour for kHallArtFrames frames of
// kHallArtFrameTime display frames; the banner's bar is a 64x32 block.
#include <cstdint>

#include "synthetic_cart.h"

constexpr uint16_t kHallArtFrames = 2;
constexpr uint16_t kHallArtFrameTime = 4;
constexpr uint16_t kHallArtAnims = 3;

void PutHallArt(SyntheticCart& cart);

// The colours (BGR555) of a family's block (its slot of map_hall_art.h) and of
// the banner's bar.
uint16_t HallArtBlockColour(uint32_t slot);
uint16_t HallArtBannerColour();
