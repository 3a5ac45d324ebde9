#pragma once
// Art of world inspect and world warp on a synthetic cartridge (placeholder
// addresses 0x09550000-0x0958FFFF): a backdrop, bordered boxes and their
// connectors, floor labels and number glyphs, world icons, and one sprite
// sheet with its frame table. Box palettes: bank 1 plain, 2 floor, 3 current.
#include <cstdint>

#include "synthetic_cart.h"

void PutWorldTowerArt(SyntheticCart& cart);

// Tiles of the tower's BG art (BG0 tiles 1-16 take the floor number glyphs).
enum : uint16_t { WORLD_TILE_BOX = 20, WORLD_TILE_LABEL = 30, WORLD_TILE_TITLE = 31 };
// Colours of the box palette banks 1-3 (index 1, the box fill).
constexpr uint16_t kWorldBoxFill[4] = {0, 0x001F, 0x03E0, 0x7C00};
