#pragma once
// The player battle actor's records on a synthetic cartridge: every sprite
// set's frame table, animation table and tiles at the addresses the game
// reads, each animation `frames` long with `duration` display frames a frame,
// drawn as one 32x32 block in the actor's palette (green and red, colours the
// stage never shows).
#include <cstdint>

#include "synthetic_cart.h"

// The actor's colours 1 and 2 (BGR555): green, and red along each tile's top row.
constexpr uint16_t kKeldanCartColours[2] = {0x03E0, 0x001F};

void PutKeldanAnims(SyntheticCart& cart, uint16_t frames = 10, uint16_t duration = 4);
// The header address of animation `animId` of an animation table.
uint32_t KeldanAnimHeader(const SyntheticCart& cart, uint32_t animTable, uint16_t animId);
