#pragma once
// The cartridge's card-back table (five six-word records by colour) and its
// art, written by every synthetic cartridge that shows a card back.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "synthetic_cart.h"

// Where the backs' art ends; art placed after it does not overlap.
uint32_t CardBackArtEnd();

using CardBackPut = std::function<void(uint32_t at, const void* bytes, size_t n)>;
// Each colour c: a 32x32 frame and a full-back frame at tile 0, 20 tiles of
// colours 4 + c on and 20 tiles of colours 9 + c on; the third frame and
// tiles repeat the first.
void PutCardBacks(const CardBackPut& put);
void PutCardBacks(SyntheticCart& cart);
