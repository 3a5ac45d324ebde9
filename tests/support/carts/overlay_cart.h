#pragma once
// The options overlay's records on a synthetic cartridge: the Latin font the
// overlay draws with, and the menu picture beside the options.
#include "synthetic_cart.h"

// Each glyph is a box as wide as its advance (less one column), a face
// inside a shadow edge with a few holes that depend on the code, so that
// text extents, clipping and overlaps show in a picture.
void PutOverlayFont(SyntheticCart& cart);
// An 8-bit tile picture (LZ77 tiles and map) and its palette at the data
// layer's addresses: bands of three colours with flipped tiles.
void PutMenuArt(SyntheticCart& cart);
