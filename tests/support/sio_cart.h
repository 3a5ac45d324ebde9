#pragma once
// The link screens' records in a synthetic cartridge: a Latin font whose
// glyphs are solid blocks (frame records at 0x09A00000-0x09A007FF) and a
// white text palette, so the screens' texts show in pictures.
#include "synthetic_cart.h"

#define SIO_CART_FONT_FRAMES 0x09A00000u

void PutLinkScreenText(SyntheticCart& cart);
