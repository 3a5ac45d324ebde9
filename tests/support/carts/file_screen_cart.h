#pragma once
// The file screens' records on a synthetic cartridge: the Latin font and the
// palettes their labels are drawn with, and plain background art (a checked
// backdrop, slot boxes and a message panel) behind them. Header bars, the
// slot cursor and the characters stay out: the screens skip missing sprites.
#include "synthetic_cart.h"

void PutFileScreenArt(SyntheticCart& cart);
SyntheticCart MakeFileScreenCart();
