#pragma once
// The bosses' records on a synthetic cartridge: a palette of one flat colour
// per boss record (they share the enemies' animation set), the humanoids'
// reload flash palettes and the boss prize card's sparkles.
#include <cstdint>
#include <vector>

#include "asset_addresses.h"

#include "synthetic_cart.h"

void PutBosArt(SyntheticCart& cart);
// An opponent's own animation set, copied to the table addresses the game reads.
void PutOwnAnims(SyntheticCart& cart, uint32_t scratch, AssetId anims, AssetId gfx, AssetId tiles,
                 const std::vector<uint16_t>& lengths, uint32_t tileBytes = 4 * 32);
// The third group of humanoid bosses' rows (hum_boss3_cart.cpp).
void PutHumBoss3Art(SyntheticCart& cart);

// The test colour of record n (monster bosses 0-8, then the humanoids in
// HumDefId order), 5 bits a channel, and whether a shot's 8-bit pixel shows it.
struct BosRgb {
    int r, g, b;
};
BosRgb BosTestColour(int n);
bool IsBosTestColour(int n, uint32_t r, uint32_t g, uint32_t b);

// The arena villain's enraged palette: one flat colour of half value, which no
// other record has.
BosRgb MorvathRageColour();
bool IsMorvathRageColour(uint32_t r, uint32_t g, uint32_t b);
