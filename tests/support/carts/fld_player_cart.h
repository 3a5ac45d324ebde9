#pragma once
// The field players' animation families on a synthetic cartridge, at the
// addresses of their animation tables, with known frame counts.
#include <cstdint>

#include "synthetic_cart.h"

// Frames of each action's animation (every frame lasts kFldPlayerCartFrameTime).
constexpr uint16_t kFldPlayerCartFrames[15] = {1, 4, 8, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 5, 6};
constexpr uint16_t kFldPlayerCartFrameTime = 2;

void PutFldPlayerAnims(SyntheticCart& cart);
// Colour 1 of the common sprite palette (BGR555): the field's shadow.
constexpr uint16_t kFieldCartShadowColour = 0x2108;
// The field's shadow (tiles, frame, animation), the common sprite palette and
// the gimmicks' art (gmk_cart.h).
void PutFieldSprites(SyntheticCart& cart);
