#pragma once
// The three-body boss's records on a synthetic cartridge: the body frames'
// maps and tiles, the tile sets copied in steps, the overlay, circle,
// platform, rock and marker sprites, the palettes and the stage picture.
#include <cstdint>

#include "synthetic_cart.h"

void PutBosGcsArt(SyntheticCart& cart);
// The body's flat colour and the stage's, 5 bits a channel.
constexpr uint16_t kBosGcsColour = 0x02BF;
constexpr uint16_t kBosGcsStageColour = 0x4C63;
// Where the shared body tiles lie (712 tiles: tile 0 clear, the others solid colour 1).
constexpr uint32_t kBosGcsBodyTiles = 0x09770000;
