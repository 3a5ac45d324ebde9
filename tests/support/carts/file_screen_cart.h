#pragma once
// The file screens' records on a synthetic cartridge: the Latin font and the
// palettes their labels are drawn with, and plain background art (a checked
// backdrop, slot boxes and a message panel) behind them. Header bars, the
// slot cursor and the characters stay out: the screens skip missing sprites.
#include "synthetic_cart.h"

// The slot rows' play time starts at this column of the picture (its tens
// of hours, tile column 19), on the line of the world name.
constexpr int kFileSlotTimeX = 152;

void PutFileScreenArt(SyntheticCart& cart);
SyntheticCart MakeFileScreenCart();
